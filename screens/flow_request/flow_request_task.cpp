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

uint32_t ActiveUserWord() {
  return gGameRoot != nullptr ? gGameRoot->head.words[RootHeadWord::kActiveUser] : kNoUser;
}

void SetActiveUserWord(uint32_t value) {
  if (gGameRoot != nullptr) gGameRoot->head.words[RootHeadWord::kActiveUser] = value;
}

uint32_t IsSignedInOn(int32_t pad) {
  return gProfileManager != nullptr ? IsProfileUserSignedIn(gProfileManager, pad) : 0;
}

void StartFlowRequest(FlowRequestTask* task, int32_t kind) {
  task->requestKind = kind;
  task->result = kFlowRequestNone;
  const uint32_t user = ActiveUserWord();
  SetSystemTaskController(user);
  task->subStep = 0;
  task->state = 1;
  task->userIndex = static_cast<int32_t>(user);
  task->finished = 0;
}

// Step 3 and 4 need the hub; without it (it is boot-made) the request ends.
void RunScanStates(FlowRequestTask* task, SystemServiceHub* hub) {
  if (task->state == 3) {
    switch (task->subStep) {
      case 0:
        task->keyMask = HubEntryKeyMask(hub);
        if (HubBeginScan(hub, task->requestKind == 2 ? 1 : 0) != 0) task->subStep = 1;
        break;
      case 1:
        if (CallSystemTaskManager(hub) != 0) task->subStep = 2;
        break;
      default:
        task->state = 5;
        task->subStep = 0;
        break;
    }
    return;
  }
  if (task->subStep == 0) {
    if (hub->scanState == 2 && HubEndScan(hub) != 0) {
      task->subStep = 1;
    } else {
      task->state = 5;
      task->subStep = 0;
    }
  } else if (CallSystemTaskManager(hub) != 0) {
    task->state = 5;
    task->subStep = 0;
  }
}

}  // namespace

FlowRequestTask::FlowRequestTask() : ServiceHandlerPair(kFlowRequestFrameGroup, kFlowRequestJobGroup) {}

FlowRequestTask::~FlowRequestTask() = default;

void FlowRequestTask::FrameRun() { FlowRequestRun(this); }

void FlowRequestKind0(FlowRequestTask* task) { StartFlowRequest(task, 0); }
void FlowRequestKind1(FlowRequestTask* task) { StartFlowRequest(task, 1); }
void FlowRequestKind2(FlowRequestTask* task) { StartFlowRequest(task, 2); }
void FlowRequestKind3(FlowRequestTask* task) { StartFlowRequest(task, 3); }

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

void FlowRequestRun(FlowRequestTask* task) {
  switch (task->state) {
    case 1:
      task->subStep = 0;
      task->state = 2;
      break;
    case 2:
      if (task->subStep == 0) {
        if (FindSignedInUser(task) == 1) {
          task->state = 3;
        } else if (task->requestKind == 1) {
          task->result = kFlowRequestFailed;
          task->state = 4;
        } else {
          if (IsPairedHostReady() == 0) NotifyPairedHandlers(1);
          // Refused only while another flow of this controller runs; the
          // next frame asks again.
          if (StartSignInCheckFlow(&task->flowController) != 0) task->subStep = 1;
        }
      } else if (IsFlowSettled(&task->flowController) != 0) {
        task->subStep = 0;
        if (GetFlowResult(&task->flowController) == 0) {
          task->result = kFlowRequestFailed;
          task->state = 4;
        } else {
          task->state = 3;
        }
      }
      break;
    case 3:
    case 4:
      if (gSystemServiceHub == nullptr) {
        task->state = 5;
        task->subStep = 0;
        break;
      }
      RunScanStates(task, gSystemServiceHub);
      break;
    case 5:
      if (task->result == kFlowRequestNone) task->result = kFlowRequestDone;
      if (task->requestKind == 1) SetActiveUserWord(kNoUser);
      SetHandlerPairFinished(task);
      task->state = 0;
      task->subStep = 0;
      break;
    default:
      break;
  }
}
