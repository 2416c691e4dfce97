/*
 * Ends a local fight through four flow steps: a clock that ticks until an end is seen, a shutdown
 * of cue and music, a pass step, and a tally that stores the result bytes and copies the tick
 * count. The step methods forward to free functions that do a little work per update and leave a
 * state for Finished to read. The settled result, FightTickWord, sequenceMarkA and the game
 * statics carry the outcome from one step to the next.
 */
#include "match/steps/fight_end_steps.h"

#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/fighter/forwarders.h"
#include "match/flow_statics.h"
#include "match/sound/cue_state_service.h"
#include "match/stage/stage_load_sequence.h"
#include "match/steps/cope_handlers.h"
#include "match/steps/flow_fades.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_step_data.h"
#include "render/render_hook.h"
#include "render/render_thread.h"

// `FightOutcomeWord` / `FightOutcomeDetail` are the stage sequence's marks
// `sequenceMarkA` / `sequenceMarkB` (match/stage/stage_load_sequence.h).

void LocalFightClockStep::Update() { UpdateFightClockStep(this); }
int32_t LocalFightClockStep::ChosenNextId() { return ReturnFifteen(); }
int32_t ReturnFifteen() { return 15; }

void UpdateFightClockStep(LocalFightClockStep* step) {
  switch (step->state) {
    case LocalFightClockStep::kClockRunning:
      // The end is seen in one update and marked in the next, so sequenceMarkA is already 2 when
      // the step reports that it has finished.
      if (FightClockRunning() == 0) step->state = LocalFightClockStep::kClockEnded;
      break;
    case LocalFightClockStep::kClockEnded:
      sequenceMarkA = 2;
      step->state = LocalFightClockStep::kClockFinished;
      break;
    default:
      break;
  }
}

void CountFightTicks() {
  GameStatics* statics = GetGameStatics();
  // Once the result counts as ended, its code is replaced by kEndedLocally and the tick count is
  // stored without another tick.
  if (SettledResult::Ended()) {
    SettledResult::SetHow(RoundEnd::kEndedLocally);
    statics->SetU32(GameStaticsLayout::kFightTicks, uint32_t(FightTickWord.load()));
    return;
  }
  // A non-zero hold word stops both counters together, so they don't drift apart here.
  if (ClockHoldWord != 0) return;
  FightTickWord.fetch_add(1);
  ++MatchClockFrames;
}

int32_t PollFightEndQuery() {
  // With LocalFightWord at 0 no index is asked, and the clock can then end only through the
  // settled result.
  if (LocalFightWord == 0) return 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (RegistrySkipQuery(i) != 0 || RegistryEndQuery(i) != 0) return 1;
  }
  return 0;
}

int32_t FightClockRunning() {
  // Counting comes before the poll, so the frame that sees the end is included: 599 ticks before
  // this call, with no hold and an end request, are stored as 600.
  CountFightTicks();
  GameStatics* statics = GetGameStatics();
  if (PollFightEndQuery() == 1 || SettledResult::How() == RoundEnd::kEndedLocally) {
    SettledResult::SetHow(RoundEnd::kEndedLocally);
    statics->SetU32(GameStaticsLayout::kFightTicks, uint32_t(FightTickWord.load()));
    return 0;
  }
  return 1;
}

int32_t FightEndCue() {
  // A missing service or the mode without cues skips only the cue; the calls below run in either
  // case.
  if (CueStateService* service = GetCueService();
      service != nullptr && GameModeWord.load(std::memory_order_relaxed) != kNoCueGameMode)
    SetCueState(service, kFightEndCueState);
  FacadeCallB();
  FacadeSelect(0, kFightMusicRequest, 1);
  SetRenderObjectWordA(gRenderThread.load(), 0);
  RaiseFlowActiveWord();
  return 1;
}

void FightEndStep::Enter() { EnterFightEndStep(this); }
void FightEndStep::Update() { UpdateFightEndStep(this); }

namespace {
// Shared by the entry and the update. FightEndCue answers 1, so the entry already completes the
// step and the update finds nothing pending.
void FinishFightEnd(FightEndStep* step) {
  if (FightEndCue() == 0) return;
  SetCopeTasksActive(0);
  step->phase = FightEndStep::kFightEndDone;
}
}  // namespace

void EnterFightEndStep(FightEndStep* step) {
  step->phase = FightEndStep::kFightEndPending;
  FinishFightEnd(step);
}

void UpdateFightEndStep(FightEndStep* step) {
  if (step->phase == FightEndStep::kFightEndPending) FinishFightEnd(step);
}

void HoldFightInactive() {
  RaiseFlowActiveWord();
  FightActiveWord = 0;
}

void PassStep::Update() { UpdatePassStep(this); }

void UpdatePassStep(PassStep* step) {
  HoldFightInactive();
  // Phases 0 and 1 end the pass; any other stays.
  if (uint32_t(step->phase) <= 1) step->phase = PassStep::kPassDone;
}

void TallyStep::Enter() { EnterTallyStep(this); }
void TallyStep::Update() { UpdateTallyStep(this); }

void EnterTallyStep(TallyStep* step) {
  step->phase = TallyStep::kTallyStoreResult;
  // A 2 here skips kTallyStoreResult, and the two result bytes keep what they held.
  if (TestGlobalA() == 2) step->phase = TallyStep::kTallyAwaitScreen;
}

void UpdateTallyStep(TallyStep* step) {
  HoldFightInactive();
  switch (step->phase) {
    case TallyStep::kTallyAwaitScreen: {
      InGameFlowTask* flow = InGameFlow().Current();
      // Without a current flow there is no screen to wait for, and the count below starts at once.
      if (flow != nullptr && InGameFlow().ScreenHasChildA(flow) == 0) return;
      // With the default count of 2, two updates count down, the third moves to kTallyCopyTicks
      // and the fourth copies the ticks.
      if (step->secondCount != 0) {
        --step->secondCount;
        return;
      }
      step->phase = TallyStep::kTallyCopyTicks;
      return;
    }
    case TallyStep::kTallyStoreResult: {
      GameStatics* statics = GetGameStatics();
      statics->SetU8(GameStaticsLayout::kResultExtra, uint8_t(sequenceMarkB & 0xFF));
      statics->SetU8(GameStaticsLayout::kResultSpare, 0);
      step->phase = TallyStep::kTallyAwaitScreen;
      return;
    }
    case TallyStep::kTallyCountFirst:
      // Nothing enters this phase; it counts the first count down, and a
      // negative count stays.
      if (step->firstCount > 0) {
        --step->firstCount;
        return;
      }
      if (step->firstCount == 0) step->phase = TallyStep::kTallyCopyTicks;
      return;
    case TallyStep::kTallyCopyTicks:
      CopyFightTicks();
      step->phase = TallyStep::kTallyDone;
      return;
    default:
      return;
  }
}
