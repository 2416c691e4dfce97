// Match-flow kinds 18 and 19: the judging screen between two fades, then
// the winner's victory action with its music and the final wait. Game
// thread, inside the runner's update.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

class Actor;

// Kind 18: constructed finished (phase 4), entered into phase 0, then
// 0 -> 1 -> 2 -> 3 -> 4.
class JudgingStep : public FlowState {
 public:
  JudgingStep() : FlowState(18) { phase = 4; }
  void Enter() override;   // EnterJudgingStep
  void Update() override;  // UpdateJudgingStep
  int32_t Finished() override { return phase == 4 ? 1 : 0; }
  int32_t ChosenNextId() override { return 19; }
};
void EnterJudgingStep(JudgingStep* step);
void UpdateJudgingStep(JudgingStep* step);

// Kind 19: constructed finished (phase 5), entered into phase 1, then
// 1 -> 2 -> 3 -> 4 -> 5. VictoryStepWord is 1 from the entry until phase 5
// or the step's deletion.
class VictoryStep : public FlowState {
 public:
  VictoryStep() : FlowState(19) { phase = 5; }
  ~VictoryStep() override;  // DeleteVictoryStep's clean-up
  void Enter() override;    // EnterVictoryStep
  void Update() override;   // UpdateVictoryStep
  int32_t Finished() override { return phase == 5 ? 1 : 0; }
  int32_t ChosenNextId() override { return 20; }

  Actor* winner = nullptr;
  Actor* loser = nullptr;
  int32_t countdown = 0;
};
void EnterVictoryStep(VictoryStep* step);
void UpdateVictoryStep(VictoryStep* step);
// 1 once the winner's action has played far enough or a player skips.
int32_t VictoryHoldDone(VictoryStep* step);
// 1 when the final second has passed or a fighter presses.
int32_t VictoryPadWait(VictoryStep* step);
void DeleteVictoryStep(VictoryStep* step, uint32_t flags);

// Clears the `StoreWordAtG` word of both fighters' embedded records.
void ClearFighterWordsG();
