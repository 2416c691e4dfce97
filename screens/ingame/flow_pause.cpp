// The controller watch and the pause menu of the in-game flow.
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/task_list.h"
#include "engine/foundation/button_state.h"
#include "engine/indexed_registry.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/pad/task_gpad.h"
#include "match/task_tags.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/menus/pause_menu_controller.h"
#include "ui/input/feedback_table.h"

namespace {

// A controller without a registry entry reports 0, the same value that the watch treats as a loss.
uint32_t ControllerStatusOf(int32_t c) {
  const ButtonState* entry = GetRegistryEntry(static_cast<uint32_t>(c));
  return entry != nullptr ? entry->ControllerStatus() : 0;
}

uint32_t PauseBlocked() { return GetGameStatics()->U32(FlowStaticsLayout::kPauseBlockWord); }

// Opens the menu but leaves the flow's state code alone, so each caller has to set the pause state
// itself.
void OpenMenuFor(InGameFlowTask* flow, int32_t c, int32_t groupFlag, int32_t localIndex, int32_t all,
                 int32_t reference) {
  EngineLog().debug(LOGLINE_PAUSE_OPENED_AT({}) "{}", c, MatchClockFrames);
  if (flow->pauseMenu != nullptr) flow->pauseMenu->OpenPauseMenu(c, groupFlag, localIndex, all, reference);
}

}  // namespace

// Empty slots and actors with role code 3 are skipped, so a list with nobody else in it counts as
// automatic and gives 1.
uint32_t AllFlowActorsAutomatic(InGameFlowTask* flow) {
  for (Actor* actor : flow->actorList) {
    if (actor == nullptr || actor->roleCode == 3) continue;
    if (actor->IsComputerActor() == 0) return 0;
  }
  return 1;
}

// Gives 0 when neither slot is present, so callers can use the result as an array index without a
// test.
int32_t FirstActiveRootSlot() {
  for (int32_t k = 0; k < 2; ++k) {
    if (FlowPresenceWord(k) != 0) return k;
  }
  return 0;
}

// One zero status is enough to fail the watch. A group word in the record counts only while the
// matching flow group is in use.
uint32_t ControllerWatchOk(const ControllerWatchRecord* record) {
  for (uint32_t status : record->status) {
    if (status == 0) return 0;
  }
  for (int32_t g = 0; g < 2; ++g) {
    if (FlowGroupWord(g) != 0 && record->groupWords[g] == 0) return 0;
  }
  return 1;
}

// Refills the watch record that ControllerWatchOk and CheckControllerLoss read. Statuses start at
// 1, real ones are fetched for the controllers in play, and only marked controllers pass theirs
// on. With two human fighters on controllers 0 and 1 and the second one silent, the record holds
// 1, 0 and then ones, which fails the watch.
void OverlayPauseState(InGameFlowTask* flow, ControllerWatchRecord* record) {
  if (FlowNextSequenceCode() == kSequenceSuspend || GameModeWord == kFlowModeReplay) return;
  ++flow->watchCounter;
  uint32_t status[kControllerCount];
  bool marks[kControllerCount] = {};
  for (uint32_t& s : status) s = 1;
  const uint32_t all = AllFlowActorsAutomatic(flow);
  const uint32_t localOnly = FlowLocalOnlyWord();
  const int32_t local = FlowLocalParticipant();
  for (uint32_t i = 0; i < flow->actorCount && i < 2; ++i) {
    Actor* actor = flow->actorList[i];
    if (actor == nullptr || actor->IsComputerActor() != 0) continue;
    const int32_t c = actor->controllerWord;
    if (localOnly != 0 && local != c) continue;
    if (static_cast<uint32_t>(c) <= 1) status[c] = ControllerStatusOf(c);
  }
  // With no human fighter there is no actor to take a controller from, so the first present slot
  // is watched instead.
  if (all == 1) {
    const int32_t f = FirstActiveRootSlot();
    status[f] = ControllerStatusOf(f);
  }
  bool marked = false;
  for (uint32_t i = 0; i < 2; ++i) {
    Actor* actor = flow->actorList[i];
    if (actor == nullptr) continue;
    if (localOnly != 0 && local != actor->controllerWord) continue;
    int32_t c;
    if (all == 1) {
      // All-automatic play has one watched controller, so the first fighter's pass marks it and
      // the second has nothing to add.
      if (i != 0) continue;
      c = FirstActiveRootSlot();
    } else {
      if (actor->IsComputerActor() != 0) continue;
      c = actor->controllerWord;
    }
    if (static_cast<uint32_t>(c) < kControllerCount) {
      marks[c] = true;
      marked = true;
    }
  }
  if (!marked) {
    for (uint32_t k = 0; k < kControllerCount; ++k) {
      if (FlowPresenceWord(static_cast<int32_t>(k)) != 0) {
        marks[k] = true;
        break;
      }
    }
  }
  // Controllers nobody plays with are written as 1, so that their absence is not taken for a loss.
  for (uint32_t j = 0; j < kControllerCount; ++j) record->status[j] = marks[j] ? status[j] : 1;
  // With both words at 1, the group test in ControllerWatchOk cannot fail on a record filled here.
  record->groupWords[0] = 1;
  record->groupWords[1] = 1;
}

// Answers the controller that may pause for fighter i, or -1 for none. With all fighters
// automatic, only the index of the first present slot gets an answer, and a present local
// participant is preferred: with slot 0 present and local participant 2, index 0 gives 2 and index
// 1 gives -1. Local-only play turns every controller but the local one into -1.
int32_t PauseControllerFor(InGameFlowTask* flow, uint32_t i) {
  const int32_t f = FirstActiveRootSlot();
  const uint32_t all = AllFlowActorsAutomatic(flow);
  const int32_t local = FlowLocalParticipant();
  int32_t c;
  if (all == 1) {
    if (static_cast<int32_t>(i) != f) return -1;
    c = f;
    if (local >= 0 && FlowPresenceWord(local) != 0) c = local;
  } else {
    Actor* actor = i < 2 ? flow->actorList[i] : nullptr;
    if (actor == nullptr || actor->IsComputerActor() != 0) return -1;
    c = actor->controllerWord;
  }
  if (FlowLocalOnlyWord() != 0) return c == local ? c : -1;
  return c;
}

void MapPadIndex(InGameFlowTask*, int32_t c, int32_t* groupFlag, int32_t* localIndex) {
  const uint32_t groups[2] = {FlowGroupWord(0), FlowGroupWord(1)};
  SplitPadIndex(c, groups, groupFlag, localIndex);
}

uint32_t InGameFlowTask::QueryPadPause(ButtonState* controller, int32_t) {
  return controller != nullptr ? controller->PauseQuery() : 0;
}

// Fighters are asked in order and the first pause request ends the search, so when both press in
// the same frame the first fighter gets the menu.
void CheckPauseButton(InGameFlowTask* flow) {
  if (FlowNextSequenceCode() == kSequenceSuspend || GameModeWord == kFlowModeReplay || FightActiveWord == 0 ||
      MatchHoldWord != 0 || PauseBlocked() != 0) {
    return;
  }
  for (uint32_t i = 0; i < flow->actorCount && i < 2; ++i) {
    const int32_t c = PauseControllerFor(flow, i);
    if (c == -1) continue;
    int32_t flag = 0;
    int32_t index = 0;
    MapPadIndex(flow, c, &flag, &index);
    // Controller indexes outside the table have no object and never pause.
    ButtonState* controller = c >= 0 ? GetFeedbackTableWord(static_cast<uint32_t>(c)) : nullptr;
    if (flow->QueryPadPause(controller, c) == 0) continue;
    const int32_t all = static_cast<int32_t>(AllFlowActorsAutomatic(flow));
    // Local-only play passes the fighter's index as the reference, otherwise the controller
    // number, as StepInterruptOverlay does.
    const int32_t reference = FlowLocalOnlyWord() != 0 ? static_cast<int32_t>(i) : c;
    OpenMenuFor(flow, c, flag, index, all, reference);
    // Gives the menu its first update within this call, before the state code changes.
    if (flow->pauseMenu != nullptr) flow->pauseMenu->Update();
    flow->stateCode = kFlowPause;
    return;
  }
}

// Answers 1 when a fighter's controller is found lost. While the match is held, the search is
// skipped, the lost controller is reset to -1 and the answer is 0.
uint32_t CheckControllerLoss(InGameFlowTask* flow) {
  if (flow->lossCheckEnable == 0 || PauseBlocked() != 0 || FlowNextSequenceCode() == kSequenceSuspend ||
      GameModeWord == kFlowModeReplay || GameModeWord == kFlowModeOnline || FightActiveWord == 0) {
    return 0;
  }
  // The usual way out: the fighters are searched only after the record as a whole has failed.
  if (ControllerWatchOk(&flow->watchRecord) == 1) return 0;
  if (MatchHoldWord == 0) {
    for (uint32_t i = 0; i < flow->actorCount && i < 2; ++i) {
      const int32_t c = PauseControllerFor(flow, i);
      // Only the eight status words exist; other indexes are no loss.
      if (c < 0 || c >= static_cast<int32_t>(kControllerCount)) continue;
      if (flow->watchRecord.status[c] != 0) continue;
      int32_t flag = 0;
      int32_t index = 0;
      MapPadIndex(flow, c, &flag, &index);
      OpenFlowOverlay(flow, c, flag, index);
      return 1;
    }
  }
  flow->lostController = -1;
  return 0;
}

// Answers 1 whether or not a menu opens. It opens one only from the fight state outside local-only
// play, so a loss noticed while already paused does not reopen the menu.
uint32_t OpenFlowOverlay(InGameFlowTask* flow, int32_t c, int32_t groupFlag, int32_t localIndex) {
  if (flow->stateCode == kFlowFight && FlowLocalOnlyWord() == 0) {
    EngineLog().debug(LOGLINE_CONTROLLER_ANSWERS_NO_MORE({}), c);
    const int32_t all = static_cast<int32_t>(AllFlowActorsAutomatic(flow));
    OpenMenuFor(flow, c, groupFlag, localIndex, all, c);
    flow->stateCode = kFlowPause;
    flow->systemUiPauseFlag = 0;
    if (flow->pauseMenu != nullptr) flow->pauseMenu->Update();
  }
  return 1;
}

// Clears the system interface flag, so a caller pausing for that reason has to set it afterwards,
// as PumpFlowNotifications does.
void OpenPauseMenu(InGameFlowTask* flow, int32_t c, int32_t groupFlag, int32_t localIndex,
                   int32_t reference) {
  const int32_t all = static_cast<int32_t>(AllFlowActorsAutomatic(flow));
  OpenMenuFor(flow, c, groupFlag, localIndex, all, reference);
  flow->stateCode = kFlowPause;
  flow->systemUiPauseFlag = 0;
}

// Automatic actors are skipped, as are actors whose pad task is absent or has no payload.
void ClearHumanPadTasks(InGameFlowTask* flow) {
  for (Actor* actor : flow->actorList) {
    if (actor == nullptr || actor->IsComputerActor() != 0) continue;
    TaskBase* pad = FindTaskByTag(&actor->taskRoot, kTaggPAD);
    if (pad == nullptr || pad->payload == nullptr) continue;
    // Runs the pad task's frame work once, so that what the pad held while
    // the menu was open does not reach the fight.
    if (auto* component = dynamic_cast<TaskgPAD*>(static_cast<TaskBase*>(pad->payload))) component->Run();
  }
}

// The menu is updated first, so a choice made in this frame takes effect at once. States other
// than the three handled here leave the flow paused.
void StepPauseMenu(InGameFlowTask* flow) {
  if (GameModeWord == kFlowModeOnline || flow->pauseMenu == nullptr) return;
  flow->pauseMenu->Update();
  switch (static_cast<uint32_t>(flow->pauseMenu->state)) {
    case kPauseResume: {
      // The pads are run before the state returns to the fight, and only while this word is 0.
      if (FlowRootPartFirstWord() == 0) ClearHumanPadTasks(flow);
      flow->stateCode = kFlowFight;
      EngineLog().debug(LOGLINE_PAUSE_RESUMED_AT "{}", MatchClockFrames);
      break;
    }
    case kPauseQuitA:
    case kPauseQuitB:
      // Both exits share the steps below and differ only in the final state: A finishes the flow,
      // B quits it.
      flow->stateCode = flow->pauseMenu->state == int32_t(kPauseQuitA) ? kFlowFinished : kFlowQuit;
      PauseExitWord = 0;
      // The fight stands while the pause request does: the fight step that
      // ends the match on this exit must run.
      RequestGamePause(0);
      EngineLog().debug(LOGLINE_PAUSE_LEFT_AT_CLOCK({}) " {}", flow->stateCode, MatchClockFrames);
      break;
    default:
      break;
  }
}

// Closes the menu's pages only; the flow's state code is left as it is.
void ForwardToPauseMenu(InGameFlowTask* flow) {
  if (flow->pauseMenu != nullptr) flow->pauseMenu->ClosePauseMenuPages();
}
