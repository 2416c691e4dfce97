/*
 * Owns one heap state at a time and swaps it for the next by id.
 */
#include "match/steps/flow_state_machine.h"

#include "engine/core/heap_object.h"

void DeleteFlowState(FlowState* state, uint32_t flags) { DeleteHeapObject(state, flags); }

FlowStateMachine::~FlowStateMachine() {
  DeleteFlowState(currentState, 1);
  currentState = nullptr;
}

void FlowStateMachine::SetFlowState(int32_t id) {
  DeleteFlowState(currentState, 1);
  // Cleared before the create call, so CreateFlowState never sees the deleted state through
  // currentState.
  currentState = nullptr;
  currentState = CreateFlowState(id);
  if (currentState != nullptr) currentState->Enter();
}

void FlowStateMachine::UpdateFlowMachine() {
  if (currentState == nullptr) return;
  currentState->Update();
  // The next id is read from the finished state before SetFlowState deletes it.
  if (currentState->Finished() != 0) SetFlowState(NextFlowStateId());
}
