// The start-up service flow: the step object that carries the game from the
// boot screens into the game proper. It settles what the launch data asks
// for, waits for the game manager's root and the records service, and then
// runs its service steps one per frame: the profile's settings, the
// title-storage download, the flow request, the rejected-content message,
// the system flows, and finally the overlay, the root slot's category and
// the game-mode word. It reaches state 5 when done.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/flow_request/flow_request_task.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/service_request.h"

inline constexpr HandlerGroup kServiceStartupFlowGroup = 14;

class ServiceStartupFlow final : public StateObject {
 public:
  ServiceStartupFlow();
  ~ServiceStartupFlow() override = default;
  void OnIdleState() override;    // the waiting handler
  void OnActiveState() override;  // ServiceUpdateStep

  // The finished flag is the state object's stateFlag.
  FlowRequestTask requester;
  SystemFlowController controller;
  // The flow's steps once active (`ServiceUpdateStep`): the settings read,
  // the title-storage download, the flow request (when the store has a
  // record), the rejected-content notice, the automatic load, the game's
  // sequence parts.
  enum class Step : int32_t {
    kStartSettingsRead = 0,
    kAwaitSettingsRead = 1,
    kBeginDownload = 2,
    kAwaitDownload = 3,
    kAwaitRequester = 4,
    kCheckContent = 5,
    kAwaitRejectedNotice = 6,
    kStartAutoLoad = 7,
    kAwaitAutoLoad = 8,
    kEnterGame = 12,
    kRunParts = 13,  // until the stage side is up
    kPartsUp = 14,   // one frame
    kFinish = 15,
  };
  // The waiting handler's (`OnIdleState`): the game manager's root, the
  // records service and the paired host, then the flow is active.
  enum class Wait : int32_t { kAwaitRoot = 0, kAwaitRecordsService = 1, kStarted = 2 };
  Step stepState = Step::kStartSettingsRead;
  Wait waitState = Wait::kAwaitRoot;
  // The rejected-content message handed to the request hub; it stays here
  // while the hub shows it.
  ServiceRequest rejectedRequest{};
};

// A step-table creator: heap 0 is selected for the calling thread and left
// selected; null when the allocation fails.
ServiceStartupFlow* CreateServiceStartupFlow();

void ServiceStartupWait(ServiceStartupFlow* flow);
void ServiceUpdateStep(ServiceStartupFlow* flow);
