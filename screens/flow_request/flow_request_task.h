// One system flow request of the front end: make sure the acting user is
// signed in (running the sign-in flow when no signed-in user is known), then
// scan the installed content through the hub, and report the outcome. Once
// a request operation started it, the task advances one step per frame as
// a frame handler (group 3) until its finished flag is 1 again.
#pragma once

#include <cstdint>

#include "screens/flow_request/service_handler_pair.h"
#include "screens/manager/system_flow_controller.h"

// Results.
inline constexpr int32_t kFlowRequestNone = 0;
inline constexpr int32_t kFlowRequestDone = 1;
inline constexpr int32_t kFlowRequestFailed = 2;  // no usable signed-in user

class FlowRequestTask final : public ServiceHandlerPair {
 public:
  FlowRequestTask();  // ConstructFlowRequestTask
  ~FlowRequestTask() override;
  // FlowRequestRun.
  void FrameRun() override;
  // Non-zero once the request has completed (and while idle).
  uint32_t IsFinished() const { return finished != 0 ? 1 : 0; }

  // The request's states (`state`).
  enum State : int32_t {
    kIdle = 0,
    kStarting = 1,
    kSignIn = 2,       // a signed-in user, else the sign-in check flow
    kScanning = 3,     // the hub's entry scan
    kClosingScan = 4,  // the scan of a failed sign-in is ended
    kFinishing = 5,
  };
  // The parts of a state (`subStep`): its first frame starts the work, the
  // frames after it wait for the work; a scan that ended is done.
  enum SubStep : int32_t {
    kSubStepStart = 0,
    kSubStepWait = 1,
    kSubStepDone = 2,
  };
  int32_t requestKind = 0;
  int32_t state = kIdle;
  int32_t subStep = kSubStepStart;
  int32_t result = kFlowRequestNone;
  uint32_t keyMask = 0;
  SystemFlowController flowController;
  int32_t phaseWord = 0;
};

// The four requests; they differ only in their kind. Kind 1 needs exactly
// one signed-in controller (which becomes the active user, cleared again at
// the end); kind 2 scans with the record carry-over parameter 1.
void RequestFlowForCurrentUser(FlowRequestTask* task);
void RequestFlowForOnlySignedInUser(FlowRequestTask* task);
void RequestFlowWithCarryOver(FlowRequestTask* task);
void RequestStartupFlow(FlowRequestTask* task);
void FlowRequestRun(FlowRequestTask* task);
uint32_t FindSignedInUser(FlowRequestTask* task);

inline constexpr HandlerGroup kFlowRequestFrameGroup = 3;
inline constexpr HandlerGroup kFlowRequestJobGroup = 51;
