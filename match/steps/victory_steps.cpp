/*
 * Runs two consecutive match-flow steps as phase machines: entry sets up the scene and the first
 * phase, then each update handles one phase and moves on when its condition holds. Judging brings
 * up its screen, waits for a result word and fades to black. Victory fades back in, plays the
 * winner's action, and ends on a countdown or a press. Both steps share the scene's fade task and
 * the global fight and clock words, so the fade one step leaves behind is the one the next picks
 * up.
 */
#include "match/steps/victory_steps.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "match/actors/actor.h"
#include "match/actors/display_record.h"
#include "match/arena/bout/bout_result.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/fighter/forwarders.h"
#include "match/flow_statics.h"
#include "match/motion/actor_lookups.h"
#include "match/pad/task_gpad.h"
#include "match/steps/break_sequence.h"
#include "match/steps/flow_fades.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "match/view/managed_object_host.h"
#include "render/display_timing.h"
#include "runtime/xapi/xtest_state.h"

void ClearFighterWordsG() {
  for (int32_t i = 0; i < 2; ++i) {
    if (Actor* fighter = ActorAt(i)) StoreWordAtG(&fighter->statusRecord, 0);
  }
}

void JudgingStep::Enter() { EnterJudgingStep(this); }
void JudgingStep::Update() { UpdateJudgingStep(this); }

// The step is constructed in its finished phase, so the phase written here is what makes the
// updates run.
void EnterJudgingStep(JudgingStep* step) {
  TaskFADE* fade = SceneFadeTask();
  FightActiveWord = 0;
  ClockHoldWord = 1;
  if (NetworkMatchWord() != 0) ClearFighterWordsG();
  FadeInFromBlack(fade);
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().SwitchToJudgingScreen(flow);
  step->phase = JudgingStep::kJudgingEntered;
}

// At most one phase advances per call. Even with no flow to wait for, the step takes at least four
// updates: entered, await screen, fade out, await fade.
void UpdateJudgingStep(JudgingStep* step) {
  switch (step->phase) {
    case JudgingStep::kJudgingEntered:
      step->phase = JudgingStep::kJudgingAwaitScreen;
      break;
    case JudgingStep::kJudgingAwaitScreen: {
      // `judgingDone` is the flow's first result word. Without a flow there
      // is no screen to wait for.
      const InGameFlowTask* flow = InGameFlow().Current();
      if (flow == nullptr || InGameFlow().ResultWord(flow, 0) == 1)
        step->phase = JudgingStep::kJudgingFadeOut;
      break;
    }
    case JudgingStep::kJudgingFadeOut:
      FadeOutToBlack(SceneFadeTask());
      step->phase = JudgingStep::kJudgingAwaitFade;
      break;
    case JudgingStep::kJudgingAwaitFade:
      if (FadeFinished(SceneFadeTask()) != 0) step->phase = JudgingStep::kJudgingDone;
      break;
    default:
      break;
  }
}

// Covers a step deleted before its last phase, which would otherwise leave the word at 1.
VictoryStep::~VictoryStep() { VictoryStepWord = 0; }
void VictoryStep::Enter() { EnterVictoryStep(this); }
void VictoryStep::Update() { UpdateVictoryStep(this); }

void DeleteVictoryStep(VictoryStep* step, uint32_t flags) { DeleteFlowState(step, flags); }

void EnterVictoryStep(VictoryStep* step) {
  if (InGameFlowTask* flow = InGameFlow().Current()) InGameFlow().ResetFlowTimers(flow, 1);
  const BoutResult result = GetBoutResult();
  int32_t winnerSlot = result.winner;
  int32_t loserSlot = result.loser;
  // One missing slot replaces both: winner 1 with loser -1 becomes winner 0 and loser 1, so the
  // pair never names the same slot twice.
  if (winnerSlot == -1 || loserSlot == -1) {
    winnerSlot = 0;
    loserSlot = 1;
  }
  EngineLog().info(LOGLINE_VICTORY({}, {}), winnerSlot, loserSlot);
  zorn::xapi::StateRecord(zorn::xapi::state_record::kVictory)
      .Add("winner", winnerSlot)
      .Add("loser", loserSlot);
  // ActorAt answers null for a slot outside the table.
  Actor* winner = ActorAt(winnerSlot);
  Actor* loser = ActorAt(loserSlot);
  if (winner != nullptr) {
    uint32_t action = uint32_t(GetCproHalfword(winner, kVictoryActionEntry));
    // A zero entry means the fighter has no victory action of its own.
    if (action == 0) action = kDefaultVictoryAction;
    PostMotionRequestReset(winner, action);
  }
  if (loser != nullptr) StoreWordAt(&loser->statusRecord, 0);
  step->winner = winner;
  step->loser = loser;
  FightActiveWord = 0;
  ClockHoldWord = 0;
  step->phase = VictoryStep::kVictoryAwaitBlack;
  // `DisplayRate`: the refresh rate, so the wait lasts one second.
  step->countdown = int32_t(gDisplayTiming.frameRate);
  FacadeSelect(0, kFightMusicRequest, 1);
  FacadeSelect(1, kVictoryMusicRequest, 1);
  VictoryStepWord = 1;
  step->awards.FindLocalSlot();
  step->awards.CheckMatchAwards();
}

int32_t VictoryHoldDone(VictoryStep* step) {
  bool done = MotionEndReached(step->winner);
  if (!done && step->winner != nullptr)
    done = IsActionIdValueInRange(step->winner->actionId, kActionNavMotionFirst, kActionNavMotionLast) != 0;
  // A press on any of the six indices ends the hold, whoever controls the fighters; the loop stops
  // at the first one found.
  for (int32_t i = 0; !done && i < 6; ++i) done = RegistryPressQuery(i) != 0;
  if (!done) return 0;
  // Entry cleared this word, so it stays 0 until the hold ends.
  ClockHoldWord = 1;
  return 1;
}

int32_t VictoryPadWait(VictoryStep* step) {
  // The countdown moves only in this phase, so the fades and the hold use none of it. Starting
  // from 60, sixty calls bring it to 0 and the sixty-first returns 1 unless a press comes first.
  if (--step->countdown < 0) return 1;
  const bool network = NetworkMatchWord() != 0;
  for (int32_t i = 0; i < 2; ++i) {
    Actor* fighter = ActorAt(i);
    if (fighter == nullptr) continue;
    // In a network match the skip bit comes from each fighter's own pad task, and the
    // computer-player test below is not reached.
    if (network) {
      const TaskgPAD* pad = ActorPadTask(fighter);
      if (pad != nullptr && (pad->padWord & kPadSkipBit) != 0) return 1;
      continue;
    }
    // A fighter the computer plays cannot end the wait.
    if (fighter->IsComputerActor() != 0) continue;
    if (RegistryPressQuery(fighter->controllerWord) != 0) return 1;
  }
  return 0;
}

void UpdateVictoryStep(VictoryStep* step) {
  RaiseFlowActiveWord();
  switch (step->phase) {
    case VictoryStep::kVictoryAwaitBlack: {
      TaskFADE* fade = SceneFadeTask();
      if (FadeFinished(fade) != 0) {
        FadeInFromBlack(fade);
        step->phase = VictoryStep::kVictoryAwaitFadeIn;
      }
      break;
    }
    case VictoryStep::kVictoryAwaitFadeIn: {
      TaskFADE* fade = SceneFadeTask();
      if (FadeFinished(fade) != 0) {
        ClearFade(fade);
        step->phase = VictoryStep::kVictoryHold;
      }
      break;
    }
    case VictoryStep::kVictoryHold:
      if (VictoryHoldDone(step) == 1) {
        if (NetworkMatchWord() != 0) {
          ClearFighterWordsG();
          if (ManagedObjectHost* host = gCameraManager) host->enabled.store(0);
        }
        step->phase = VictoryStep::kVictoryPadWait;
      }
      break;
    case VictoryStep::kVictoryPadWait:
      if (VictoryPadWait(step) == 1) {
        // Cleared as the phase finishes, without waiting for the step's deletion.
        VictoryStepWord = 0;
        step->phase = VictoryStep::kVictoryDone;
      }
      break;
    default:
      break;
  }
}
