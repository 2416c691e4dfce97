/*
 * Maps a step kind to a newly allocated step object for the match flow. IsMatchFlowStepKind
 * answers from the number alone, while CreateMatchFlowStep does the allocation, and the two
 * switches must list the same kinds: one named in only the first would be announced as buildable
 * and then come back as null.
 */
#include "match/steps/match_flow_steps.h"

#include "engine/core/heap_object.h"
#include "match/steps/break_step.h"
#include "match/steps/early_steps.h"
#include "match/steps/fight_end_steps.h"
#include "match/steps/fight_step.h"
#include "match/steps/flow_step_support.h"
#include "match/steps/opening_step.h"
#include "match/steps/results_step.h"
#include "match/steps/session_step.h"
#include "match/steps/victory_steps.h"

int32_t IsMatchFlowStepKind(int32_t kind) {
  switch (kind) {
    case kStagePreparationKind:
    case kActorPlacementKind:
    case kSceneFadeClearKind:
    case kIntroductionKind:
    case kFightStartKind:
    case kFightKind:
    case kRoundBreakKind:
    case kLocalFightClockKind:
    case kOpeningStepKind:
    case kFightEndKind:
    case kPassKind:
    case kTallyKind:
    case kJudgingKind:
    case kVictoryKind:
    case kResultsKind:
      return 1;
    default:
      return 0;
  }
}

FlowState* CreateMatchFlowStep(int32_t kind) {
  switch (kind) {
    case kStagePreparationKind:
      return NewHeapObject<StagePreparationStep>();
    case kActorPlacementKind:
      return NewHeapObject<ActorPlacementStep>();
    case kSceneFadeClearKind:
      return NewHeapObject<SceneFadeClearStep>(0);
    case kIntroductionKind:
      return NewHeapObject<IntroductionStep>();
    case kFightStartKind:
      return NewHeapObject<FightStartStep>();
    case kFightKind:
      // The network variant when the network match word is exactly 1.
      if (NetworkMatchWord() == 1) return NewHeapObject<NetworkFightStep>();
      // Reached for 0 and also for a word such as 2, which FighterRequestsSkip in the introduction
      // treats as a network match.
      return NewHeapObject<LocalFightStep>();
    case kRoundBreakKind:
      return NewHeapObject<RoundBreakStep>();
    case kLocalFightClockKind:
      return NewHeapObject<LocalFightClockStep>();
    case kOpeningStepKind:
      return NewHeapObject<MatchOpeningStep>();
    case kFightEndKind:
      return NewHeapObject<FightEndStep>();
    case kPassKind:
      return NewHeapObject<PassStep>();
    case kTallyKind:
      return NewHeapObject<TallyStep>();
    case kJudgingKind:
      return NewHeapObject<JudgingStep>();
    case kVictoryKind:
      return NewHeapObject<VictoryStep>();
    case kResultsKind:
      return NewHeapObject<ResultsStep>();
    // Kinds 2, 4, 6, 13 and 14 end up here, as do numbers outside 1 to 20, so a caller has to
    // handle null even without an allocation failure.
    default:
      return nullptr;
  }
}
