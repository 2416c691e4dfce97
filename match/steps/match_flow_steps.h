// The match-flow step kinds this folder builds, created by kind for the
// runner's factory (MatchFlowMachine::CreateFlowState). Game thread.
#pragma once

#include <cstdint>

class FlowState;

// The kinds (the ids the runner creates steps by); kind 12 is the opening's
// kOpeningStepKind (match/steps/opening_step.h).
enum MatchFlowKind : int32_t {
  kStagePreparationKind = 1,
  kActorPlacementKind = 3,
  kSceneFadeClearKind = 5,
  kIntroductionKind = 7,
  kFightStartKind = 8,
  kFightKind = 9,
  kRoundBreakKind = 10,
  kLocalFightClockKind = 11,
  kFightEndKind = 15,
  kPassKind = 16,
  kTallyKind = 17,
  kJudgingKind = 18,
  kVictoryKind = 19,
  kResultsKind = 20,
};

// 1 for the kinds CreateMatchFlowStep makes.
int32_t IsMatchFlowStepKind(int32_t kind);
// A new step of the kind on the calling thread's current heap; null for a
// kind this folder does not make or a failed allocation.
FlowState* CreateMatchFlowStep(int32_t kind);
