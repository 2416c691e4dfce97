/*
 * Runs the system-flow check and a single flow request as state objects that never block. Each has
 * an idle handler, which returns without advancing until the game manager's root has settled and
 * then starts the work, and an active handler, which polls for the outcome and closes the object.
 * The outcome also decides whether the game root's system services stay enabled.
 */
#include "screens/flow_request/system_flow_steps.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/root_parts.h"
#include "engine/storage/storage_manager.h"
#include "match/motion/scene_resync.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/service_operations.h"
#include "screens/match_control/match_session.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/paired_handler_host.h"

int32_t StartupSkipFlag = 0;

uint32_t IsHmclRootSettled() { return IsHmclRootRunning() != 0 ? 1 : 0; }

SystemFlowStep::SystemFlowStep() : StateObject(kSystemFlowStepGroup) {
  if (IsHmclRootSettled() == 0) EnsureHmclRoot(0);
}

void SystemFlowStep::OnIdleState() { SystemFlowStepStart(this); }
void SystemFlowStep::OnActiveState() { SystemFlowStepFinish(this); }

FlowRequestStep::FlowRequestStep(int32_t stepMode) : StateObject(kFlowRequestStepGroup), mode(stepMode) {
  if (IsHmclRootSettled() == 0) EnsureHmclRoot(0);
  EnableSystemServices(GetGameRoot());
}

void FlowRequestStep::OnIdleState() { FlowRequestStepIssue(this); }
void FlowRequestStep::OnActiveState() { FlowRequestStepPoll(this); }

SystemFlowStep* CreateSystemFlowStep() {
  SetThreadHeap(0);
  return NewHeapObject<SystemFlowStep>();
}

FlowRequestStep* CreateFlowRequestStep() {
  SetThreadHeap(0);
  return NewHeapObject<FlowRequestStep>(0);
}

void SystemFlowStepStart(SystemFlowStep* step) {
  if (IsHmclRootSettled() == 0) return;
  if (IsPairedHostReady() != 0) {
    PrepareServiceOperation(&step->controller);
    SetObjectActive(step);
    return;
  }
  // Sent again on every idle call until the paired host reports ready; only then does the
  // controller's operation start.
  NotifyPairedHandlers(1);
}

// Closing takes two calls at least: the one that finds the flow settled handles the result and
// moves plainWord from 0 to 3, and the next sets finished and closes.
void SystemFlowStepFinish(SystemFlowStep* step) {
  if (step->plainWord == 0) {
    if (IsFlowSettled(&step->controller) == 0) return;
    if (GetFlowResult(&step->controller) != 0) {
      // The profile handler keeps a copy of the storage manager's content
      // block: the record's first word points at it.
      const uint8_t* record[2] = {reinterpret_cast<const uint8_t*>(StorageGetCurrentContent(gStorageManager)),
                                  nullptr};
      SetAchievementContent(gProfileManager, record);
    } else {
      DisableSystemServices(GetGameRoot());
      SetAchievementContent(gProfileManager, nullptr);
    }
    step->plainWord = 3;
    return;
  }
  if (step->plainWord == 3) {
    step->finished = 1;
    SetObjectClosed(step);
  }
}

void FlowRequestStepIssue(FlowRequestStep* step) {
  if (IsHmclRootSettled() == 0) return;
  switch (step->mode) {
    case 1:
      RequestFlowForOnlySignedInUser(&step->requester);
      break;
    case 2:
      RequestFlowWithCarryOver(&step->requester);
      break;
    // Mode 0, which CreateFlowRequestStep passes, lands here, as does any value other than 1 or 2.
    default:
      RequestFlowForCurrentUser(&step->requester);
      break;
  }
  // Must follow the request: a task that was never given one already reports finished, so the poll
  // would close the step at once.
  SetObjectActive(step);
}

void FlowRequestStepPoll(FlowRequestStep* step) {
  if (step->requester.IsFinished() == 0) return;
  // Only a failed request turns off the services the constructor enabled; the step closes either
  // way.
  if (step->requester.result == kFlowRequestFailed) DisableSystemServices(GetGameRoot());
  SetObjectClosingConfirmed(step);
  SetObjectClosed(step);
}
