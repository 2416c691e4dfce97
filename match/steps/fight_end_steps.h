// Match-flow kinds 11, 15, 16 and 17: the local fight's clock, the fight
// end, the pass step and the tally. Game thread, inside the runner's update.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

// Kind 11: counts the local fight's frames until a fight-end code or an end
// request. Its phase stays 0; `state` runs through the clock's states.
class LocalFightClockStep : public FlowState {
 public:
  enum State : int32_t {
    kClockNew = 0,
    kClockRunning = 1,  // entered: the frames counted until the fight ends
    kClockEnded = 2,    // the local outcome marked
    kClockFinished = 3,
  };
  LocalFightClockStep() : FlowState(11) {}
  void Enter() override { state = kClockRunning; }
  void Update() override;  // UpdateFightClockStep
  int32_t Finished() override { return state == kClockFinished ? 1 : 0; }
  int32_t ChosenNextId() override;  // ReturnFifteen

  int32_t state = kClockNew;
};
void UpdateFightClockStep(LocalFightClockStep* step);
// 1 while the fight goes on.
int32_t FightClockRunning();
void CountFightTicks();
int32_t PollFightEndQuery();
// Answers 15: the kind after the local fight clock.
int32_t ReturnFifteen();

// Kind 15: the fight end (cue, music stopped, every 'COPE' task off). Its
// work is done once its phase is kFightEndDone.
class FightEndStep : public FlowState {
 public:
  enum Phase : int32_t {
    kFightEndPending = 0,  // the cue tried again every frame until it answers
    kFightEndDone = 1,
  };
  FightEndStep() : FlowState(15) {}
  void Enter() override;   // EnterFightEndStep
  void Update() override;  // UpdateFightEndStep
  int32_t Finished() override { return phase == kFightEndDone ? 1 : 0; }
};
void EnterFightEndStep(FightEndStep* step);
void UpdateFightEndStep(FightEndStep* step);
// Always answers 1.
int32_t FightEndCue();

// Kinds 16 and 17 share their fields: phase, two counts and the kind that
// follows.
class PassStep : public FlowState {
 public:
  enum Phase : int32_t {
    kPassWaiting = 0,  // kept by the empty entry: done at the first update
    kPassDone = 2,
  };
  PassStep() : FlowState(16) { phase = kPassWaiting; }
  void Enter() override {}
  void Update() override;  // UpdatePassStep
  int32_t Finished() override { return phase == kPassDone ? 1 : 0; }
  int32_t ChosenNextId() override { return followKind; }

  int32_t firstCount = 5;
  int32_t secondCount = 2;
  int32_t followKind = 17;
};
void UpdatePassStep(PassStep* step);

class TallyStep : public FlowState {
 public:
  enum Phase : int32_t {
    kTallyAwaitScreen = 0,  // the flow's screen, then the second count
    kTallyStoreResult = 1,  // the entry's phase: the result bytes stored
    kTallyCountFirst = 2,   // entered by nothing: the first count down
    kTallyCopyTicks = 3,
    kTallyDone = kFlowStateDonePhase,
  };
  TallyStep() : FlowState(17) {}
  void Enter() override;   // EnterTallyStep
  void Update() override;  // UpdateTallyStep
  int32_t Finished() override { return phase == kTallyDone ? 1 : 0; }
  int32_t ChosenNextId() override { return followKind; }

  int32_t firstCount = 5;
  int32_t secondCount = 2;
  int32_t followKind = 0;
};
void EnterTallyStep(TallyStep* step);
void UpdateTallyStep(TallyStep* step);

// Raises FlowActiveWord and clears FightActiveWord: the pass and tally
// steps' first work every frame.
void HoldFightInactive();
