/*
 * Carries a request through sign-in and content scan as a state machine driven from the frame run.
 * StartFlowRequest arms the task, and each FlowRequestRun call then executes one state, so a
 * change of state or subStep takes effect on the next frame. The two fields work as a pair: a
 * state expects to be entered with subStep at start. A failed sign-in takes the closing-scan path
 * instead of the scanning one, and both meet in the finishing state, which settles the result.
 */
#include "screens/flow_request/flow_request_task.h"

#include "engine/game_root.h"
#include "match/motion/scene_resync.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/hub_content.h"

namespace {

inline constexpr int32_t kPadCount = 4;
inline constexpr uint32_t kNoUser = 0xFFFFFFFFu;

// Without the game root this gives the same value as a root that holds no user, so callers have
// one "no user" case to handle.
uint32_t ActiveUserWord() {
  return gGameRoot != nullptr ? gGameRoot->head.words[RootHeadWord::kActiveUser] : kNoUser;
}

void SetActiveUserWord(uint32_t value) {
  if (gGameRoot != nullptr) gGameRoot->head.words[RootHeadWord::kActiveUser] = value;
}

uint32_t IsSignedInOn(int32_t pad) {
  return gProfileManager != nullptr ? IsProfileUserSignedIn(gProfileManager, pad) : 0;
}

// For kind 1 the controller set here is provisional: FindSignedInUser sets it again once it has
// found the single signed-in pad.
void StartFlowRequest(FlowRequestTask* task, int32_t kind) {
  task->requestKind = kind;
  task->result = kFlowRequestNone;
  const uint32_t user = ActiveUserWord();
  SetSystemTaskController(user);
  task->subStep = FlowRequestTask::kSubStepStart;
  task->state = FlowRequestTask::kStarting;
  task->userIndex = static_cast<int32_t>(user);
  task->finished = 0;
}

// The scan states need the hub; without it (it is boot-made) the request ends.
void RunScanStates(FlowRequestTask* task, SystemServiceHub* hub) {
  if (task->state == FlowRequestTask::kScanning) {
    switch (task->subStep) {
      case FlowRequestTask::kSubStepStart:
        // The mask is taken before the scan is begun. When HubBeginScan returns 0 the sub-step
        // stays at start, so both calls are repeated on the next frame.
        task->keyMask = HubEntryKeyMask(hub);
        if (HubBeginScan(hub, task->requestKind == 2 ? 1 : 0) != 0)
          task->subStep = FlowRequestTask::kSubStepWait;
        break;
      case FlowRequestTask::kSubStepWait:
        if (CallSystemTaskManager(hub) != 0) task->subStep = FlowRequestTask::kSubStepDone;
        break;
      // Reached one frame after the wait ended. The result is still none here, which the finishing
      // state turns into done.
      default:
        task->state = FlowRequestTask::kFinishing;
        task->subStep = FlowRequestTask::kSubStepStart;
        break;
    }
    return;
  }
  // Closing scan: there is something to wait for only if the hub's scan is in state 2 and
  // HubEndScan accepts the call; otherwise the request finishes directly. The failed result stored
  // before entry is left alone.
  if (task->subStep == FlowRequestTask::kSubStepStart) {
    if (hub->scanState == 2 && HubEndScan(hub) != 0) {
      task->subStep = FlowRequestTask::kSubStepWait;
    } else {
      task->state = FlowRequestTask::kFinishing;
      task->subStep = FlowRequestTask::kSubStepStart;
    }
  } else if (CallSystemTaskManager(hub) != 0) {
    task->state = FlowRequestTask::kFinishing;
    task->subStep = FlowRequestTask::kSubStepStart;
  }
}

}  // namespace

FlowRequestTask::FlowRequestTask() : ServiceHandlerPair(kFlowRequestFrameGroup, kFlowRequestJobGroup) {}

FlowRequestTask::~FlowRequestTask() = default;

void FlowRequestTask::FrameRun() { FlowRequestRun(this); }

void RequestFlowForCurrentUser(FlowRequestTask* task) { StartFlowRequest(task, 0); }
void RequestFlowForOnlySignedInUser(FlowRequestTask* task) { StartFlowRequest(task, 1); }
void RequestFlowWithCarryOver(FlowRequestTask* task) { StartFlowRequest(task, 2); }
void RequestStartupFlow(FlowRequestTask* task) { StartFlowRequest(task, 3); }

// For kind 1 nothing is stored unless exactly one pad is signed in: with pads 0 and 2 the count is
// 2 and the result 0, with pad 2 alone the active user and the controller both become 2. The other
// kinds only test the active user.
uint32_t FindSignedInUser(FlowRequestTask* task) {
  if (task->requestKind == 1) {
    int32_t count = 0;
    int32_t last = -1;
    for (int32_t pad = 0; pad < kPadCount; ++pad) {
      if (IsSignedInOn(pad) != 0) {
        ++count;
        last = pad;
      }
    }
    if (count != 1) return 0;
    SetActiveUserWord(static_cast<uint32_t>(last));
    SetSystemTaskController(static_cast<uint32_t>(last));
    return 1;
  }
  return IsSignedInOn(static_cast<int32_t>(ActiveUserWord())) != 0 ? 1 : 0;
}

// The shortest successful request with a hub takes six calls: starting, sign-in, scan begin, scan
// wait, scan done, finishing.
void FlowRequestRun(FlowRequestTask* task) {
  switch (task->state) {
    case FlowRequestTask::kStarting:
      task->subStep = FlowRequestTask::kSubStepStart;
      task->state = FlowRequestTask::kSignIn;
      break;
    case FlowRequestTask::kSignIn:
      if (task->subStep == FlowRequestTask::kSubStepStart) {
        if (FindSignedInUser(task) == 1) {
          task->state = FlowRequestTask::kScanning;
        } else if (task->requestKind == 1) {
          // Kind 1 never opens the sign-in flow; zero or several signed-in pads fail it at once.
          task->result = kFlowRequestFailed;
          task->state = FlowRequestTask::kClosingScan;
        } else {
          if (IsPairedHostReady() == 0) NotifyPairedHandlers(1);
          // Refused only while another flow of this controller runs; the
          // next frame asks again.
          if (StartSignInCheckFlow(&task->flowController) != 0) task->subStep = FlowRequestTask::kSubStepWait;
        }
      } else if (IsFlowSettled(&task->flowController) != 0) {
        // Both possible next states begin with their start sub-step. A leftover wait value would
        // make them wait for a scan they had not begun or ended.
        task->subStep = FlowRequestTask::kSubStepStart;
        if (GetFlowResult(&task->flowController) == 0) {
          task->result = kFlowRequestFailed;
          task->state = FlowRequestTask::kClosingScan;
        } else {
          task->state = FlowRequestTask::kScanning;
        }
      }
      break;
    case FlowRequestTask::kScanning:
    case FlowRequestTask::kClosingScan:
      // A missing hub skips the scan without failing the request: after a good sign-in the result
      // still becomes done.
      if (gSystemServiceHub == nullptr) {
        task->state = FlowRequestTask::kFinishing;
        task->subStep = FlowRequestTask::kSubStepStart;
        break;
      }
      RunScanStates(task, gSystemServiceHub);
      break;
    case FlowRequestTask::kFinishing:
      // Only none is replaced, so an earlier failure survives. Kind 1 clears the active user on
      // failure too.
      if (task->result == kFlowRequestNone) task->result = kFlowRequestDone;
      if (task->requestKind == 1) SetActiveUserWord(kNoUser);
      SetHandlerPairFinished(task);
      task->state = FlowRequestTask::kIdle;
      task->subStep = FlowRequestTask::kSubStepStart;
      break;
    default:
      break;
  }
}
