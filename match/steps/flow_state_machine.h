// The flow state machine bases: a machine owns one current state, creates
// the next by number and moves on when the state is finished. The match
// flow (match/arena/bout/match_flow_machine.h) builds on them. Game thread.
#pragma once

#include <cstdint>

class FlowState {
 public:
  explicit FlowState(int32_t id) : stateId(id) {}
  virtual ~FlowState() = default;
  virtual void Enter() { phase = kFlowStateEnteredPhase; }
  virtual void Update() {}
  // Non-zero when the state is done: its phase reached kFlowStateDonePhase.
  virtual int32_t Finished() { return phase == kFlowStateDonePhase ? 1 : 0; }
  // The id the state picks to follow it.
  virtual int32_t ChosenNextId() { return 0; }
  virtual int32_t Id() { return stateId; }

  // The phases the base gives a state: new, entered and done; each state
  // names its own steps between them.
  static constexpr int32_t kFlowStateNewPhase = 0;
  static constexpr int32_t kFlowStateEnteredPhase = 1;
  static constexpr int32_t kFlowStateDonePhase = 4;
  int32_t stateId;
  int32_t phase = kFlowStateNewPhase;
};

// Deleting destructor: bit 0 of flags frees the state's block.
void DeleteFlowState(FlowState* state, uint32_t flags);

class FlowStateMachine {
 public:
  virtual ~FlowStateMachine();
  // Deletes the current state, creates the state of the id and enters it.
  virtual void SetFlowState(int32_t id);
  // The current state's update, then its finished test; when finished, the
  // state of NextFlowStateId follows.
  virtual void UpdateFlowMachine();
  virtual int32_t IsFlowMachineIdle() { return currentState == nullptr ? 1 : 0; }
  virtual int32_t NextFlowStateId() { return currentState != nullptr ? currentState->ChosenNextId() : 0; }
  // A new state of the id, or null.
  virtual FlowState* CreateFlowState(int32_t id) {
    (void)id;
    return nullptr;
  }

  FlowState* currentState = nullptr;
};
