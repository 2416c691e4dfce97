#include "match/steps/match_flow_runner.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"

MatchFlowMachine* CreateMatchFlowRunner() {
  if (gMatchFlowMachine != nullptr) return gMatchFlowMachine;
  gMatchFlowMachine =
      ConstructMatchFlowMachine(AllocHeapBlock(uint32_t(sizeof(MatchFlowMachine)), kAllocObject));
  if (gMatchFlowMachine != nullptr) gMatchFlowMachine->SetFlowState(1);
  return gMatchFlowMachine;
}

void UpdateMatchFlowRunner() {
  if (MatchFlowMachine* runner = gMatchFlowMachine) runner->UpdateFlowMachine();
}

void DestroyMatchFlowRunner() {
  // The global goes first, so a step's clean-up never reaches a runner
  // that is being deleted.
  MatchFlowMachine* runner = gMatchFlowMachine;
  gMatchFlowMachine = nullptr;
  if (runner != nullptr) DestroyMatchFlowMachine(runner, 1);
}
