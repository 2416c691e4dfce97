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
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
      return 1;
    default:
      return 0;
  }
}

FlowState* CreateMatchFlowStep(int32_t kind) {
  switch (kind) {
    case 1:
      return NewHeapObject<StagePreparationStep>();
    case 3:
      return NewHeapObject<ActorPlacementStep>();
    case 5:
      return NewHeapObject<SceneFadeClearStep>(0);
    case 7:
      return NewHeapObject<IntroductionStep>();
    case 8:
      return NewHeapObject<FightStartStep>();
    case 9:
      // The network variant when the network match word is exactly 1.
      if (NetworkMatchWord() == 1) return NewHeapObject<NetworkFightStep>();
      return NewHeapObject<LocalFightStep>();
    case 10:
      return NewHeapObject<RoundBreakStep>();
    case 11:
      return NewHeapObject<LocalFightClockStep>();
    case 12:
      return NewHeapObject<MatchOpeningStep>();
    case 15:
      return NewHeapObject<FightEndStep>();
    case 16:
      return NewHeapObject<PassStep>();
    case 17:
      return NewHeapObject<TallyStep>();
    case 18:
      return NewHeapObject<JudgingStep>();
    case 19:
      return NewHeapObject<VictoryStep>();
    case 20:
      return NewHeapObject<ResultsStep>();
    default:
      return nullptr;
  }
}
