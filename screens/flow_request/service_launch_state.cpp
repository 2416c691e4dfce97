/*
 * Ends a boot step according to the launch record's kind. The constructor starts the locator
 * preload for the kinds that need it, and the idle update then waits for the overlay and, for
 * those kinds, for the locator list.
 */
#include "screens/flow_request/service_launch_state.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/launch_data.h"
#include "engine/text/record_locator.h"
#include "match/steps/front_end_services.h"
#include "screens/services/boot/service_overlay.h"

namespace {

bool LaunchKindPreloads(uint32_t kind) {
  return kind == kLaunchKindUser || kind == kLaunchKindAlert || kind == kLaunchKindNotice;
}

}  // namespace

ServiceLaunchState::ServiceLaunchState() : StateObject(kServiceLaunchStateGroup) {
  EnsureServiceOverlay(gServiceOverlayHolder);
  if (LaunchKindPreloads(GetLaunchRecord()->kind)) LoadLocatorSet(kServiceLaunchLocatorSet, -1);
}

void ServiceLaunchState::OnIdleState() { ServiceLaunchStateDispatch(this); }

ServiceLaunchState* CreateServiceLaunchState() {
  SetThreadHeap(0);
  return NewHeapObject<ServiceLaunchState>();
}

void ServiceLaunchStateDispatch(ServiceLaunchState* state) {
  const ServiceOverlayHolder* holder = gServiceOverlayHolder;
  // Nothing is decided until the overlay exists, whatever the kind.
  if (holder == nullptr || holder->overlay == nullptr) return;
  const uint32_t kind = GetLaunchRecord()->kind;
  uint32_t outcome = 4;
  if (kind == kLaunchKindOnline) {
    SetObjectClosingDismissed(state);
  } else if (LaunchKindPreloads(kind)) {
    if (IsManagerListNonEmpty() == 0) return;
    // The outcome is set before SetObjectClosed ends the step; the 3 or 4 kept beside it only goes
    // to the log line.
    SetObjectClosingConfirmed(state);
    outcome = 3;
  } else {
    return;
  }
  EngineLog().info(LOGLINE_LAUNCH_STATE_ENDS({}, {}), kind, outcome);
  SetObjectClosed(state);
}
