// The step that reacts to the kind of launch (`ServiceLaunchState`): it
// makes sure the service overlay exists and, for the launch kinds 1, 3 and
// 4, preloads locator set 56; while it runs, kind 2 ends it with the second
// outcome, and kinds 1, 3 and 4 end it with the first once the locator has
// entries. Other kinds never end it. A step of the boot's table.
#pragma once

#include <cstdint>

#include "screens/float_param.h"

inline constexpr HandlerGroup kServiceLaunchStateGroup = 3;
inline constexpr HandlerGroup kServiceLaunchStateJobGroup = 51;
inline constexpr int32_t kServiceLaunchLocatorSet = 56;

// The job part has no run of its own: it is not registered.
class ServiceLaunchJobPart : public JobHandler {
 public:
  ServiceLaunchJobPart() : JobHandler(kServiceLaunchStateJobGroup, 0, 1) {}
};

class ServiceLaunchState final : public StateObject, public ServiceLaunchJobPart {
 public:
  ServiceLaunchState();
  ~ServiceLaunchState() override = default;
  void OnIdleState() override;  // ServiceLaunchStateDispatch
};

// Heap 0 is selected for the calling thread and left selected; null when
// the allocation fails.
ServiceLaunchState* CreateServiceLaunchState();
void ServiceLaunchStateDispatch(ServiceLaunchState* state);
