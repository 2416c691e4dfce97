// Match-flow kinds 11, 15, 16 and 17: the local fight's clock, the fight
// end, the pass step and the tally. Game thread, inside the runner's update.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

// Kind 11: counts the local fight's frames until a fight-end code or an end
// request. Its phase stays 0; `state` runs 0, 1 (entered), 2, 3 (finished).
class LocalFightClockStep : public FlowState {
 public:
  LocalFightClockStep() : FlowState(11) {}
  void Enter() override { state = 1; }
  void Update() override;  // UpdateFightClockStep
  int32_t Finished() override { return state == 3 ? 1 : 0; }
  int32_t ChosenNextId() override;  // ReturnFifteen

  int32_t state = 0;
};
void UpdateFightClockStep(LocalFightClockStep* step);
// 1 while the fight goes on.
int32_t FightClockRunning();
void CountFightTicks();
int32_t PollFightEndQuery();
// Answers 15: the kind after the local fight clock.
int32_t ReturnFifteen();

// Kind 15: the fight end (cue, music stopped, every 'COPE' task off). Its
// work is done once its phase is 1.
class FightEndStep : public FlowState {
 public:
  FightEndStep() : FlowState(15) {}
  void Enter() override;   // EnterFightEndStep
  void Update() override;  // UpdateFightEndStep
  int32_t Finished() override { return phase == 1 ? 1 : 0; }
};
void EnterFightEndStep(FightEndStep* step);
void UpdateFightEndStep(FightEndStep* step);
// Always answers 1.
int32_t FightEndCue();

// Kinds 16 and 17 share their fields: phase, two counts and the kind that
// follows.
class PassStep : public FlowState {
 public:
  PassStep() : FlowState(16) { phase = 0; }
  void Enter() override {}
  void Update() override;  // UpdatePassStep
  int32_t Finished() override { return phase == 2 ? 1 : 0; }
  int32_t ChosenNextId() override { return followKind; }

  int32_t firstCount = 5;
  int32_t secondCount = 2;
  int32_t followKind = 17;
};
void UpdatePassStep(PassStep* step);

class TallyStep : public FlowState {
 public:
  TallyStep() : FlowState(17) {}
  void Enter() override;   // EnterTallyStep
  void Update() override;  // UpdateTallyStep
  int32_t Finished() override { return phase == 4 ? 1 : 0; }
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
