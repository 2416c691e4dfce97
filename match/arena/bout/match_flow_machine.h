// The match flow: the states 1 to 20 of a match (set-up, the start gate, the
// bout, its end, the results), one current state at a time, in the single
// MatchFlowMachine held in gMatchFlowMachine. The set-up state (2) and the
// start gate (6) are built here, the scene start sequence (13) beside it
// (scene_start_sequence.h), the others in match/steps/. Game thread, inside
// the update of the scene sequencer that owns the machine.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

// Globals the flow reads and writes.
// (The game mode word and the kind-8 branch word are the scene globals'
// GameModeWord and LocalFightWord, match/flow_statics.h.)
extern uint32_t flowHoldFlag;  // cleared by the set-up state
extern uint32_t setupPendingFlag;
extern int32_t modeOptionWord;  // raised to 65535 by the bout placement

class MatchFlowMachine : public FlowStateMachine {
 public:
  int32_t NextFlowStateId() override;
  FlowState* CreateFlowState(int32_t id) override;
  virtual void EnterSceneStartState();
  // Clears the hold, marks the set-up pending and enters a fresh state 2.
  virtual void ReturnToSetupState();
};

// Null while no match sequencer exists.
extern MatchFlowMachine* gMatchFlowMachine;

MatchFlowMachine* ConstructMatchFlowMachine(void* storage);
void DestroyMatchFlowMachine(MatchFlowMachine* machine, uint32_t flags);
// The runner's creation, update and deletion: match/steps/match_flow_runner.h.
// The current state's id; 0 for an idle machine (or none).
int32_t CurrentFlowStateId(const MatchFlowMachine* machine);
// The fight's state (match/steps/fight_step.h).
inline constexpr int32_t kFightFlowStateId = 9;

// State 2: waits for the set-up data and places the actors for the bout.
class SetupFlowState : public FlowState {
 public:
  enum Phase : int32_t {
    kSetupLoaders = kFlowStateEnteredPhase,  // the staged pack loaders made
    kSetupAwaitData = 2,                     // the set-up data ready
    kSetupPlaceActors = 3,
    kSetupDone = kFlowStateDonePhase,
  };
  SetupFlowState();
  ~SetupFlowState() override;
  void Update() override;           // SetupFlowStateUpdate
  int32_t ChosenNextId() override;  // SetupFlowStateNext: 3 offline, 4 online
};

// 1 when the statics' data-ready byte is set or the item list is ready.
int32_t IsSetupDataReady();
// The bout placement: placement run, arena manager step, placement flags
// cleared, the mode option raised, the slot manager's first walk.
void PlaceActorsForBout();

// State 6: counts frames; once the scene store has loaded (and at least
// three frames went by) it switches the actors and the stage on.
class StartGate : public FlowState {
 public:
  StartGate();             // InitStartGate
  void Update() override;  // StartGateStep
  // What the gate does once open; the flow's start-gate state does nothing more.
  virtual void OnGateOpen() {}
  // The flow moves on once the gate has opened.
  int32_t Finished() override { return openedFlag != 0 ? 1 : 0; }

  uint32_t openedFlag = 0;
  uint32_t flagA = 1;
  uint32_t flagB;  // 1 unless the next sequence code is 9
  // Frames waited for the scene store's build; set once the wait ran out.
  int32_t storeWaitFrames = 0;
  uint32_t storeGivenUp = 0;
};

// The match flow's start-gate state: entering it presents the match's
// introduction (its scene reset switches the actors and the stage off, which
// the gate's opening switches on again; the next state runs it).
class StartGateState : public StartGate {
 public:
  void Enter() override;
  // The opening is finished with the render thread's frame hook
  // (FinishWithRenderHook): the gate's own opening step, then the hook
  // handed over when it is due.
  void OnGateOpen() override;
};

// The slot manager's two walks with 1, then the stage's update and draw on.
void EnableActorsAndStage();
