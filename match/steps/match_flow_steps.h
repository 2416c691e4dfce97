// The match-flow step kinds this folder builds, created by kind for the
// runner's factory (MatchFlowMachine::CreateFlowState). Game thread.
#pragma once

#include <cstdint>

class FlowState;

// 1 for the kinds CreateMatchFlowStep makes.
int32_t IsMatchFlowStepKind(int32_t kind);
// A new step of the kind on the calling thread's current heap; null for a
// kind this folder does not make or a failed allocation.
FlowState* CreateMatchFlowStep(int32_t kind);
