// Match-flow kinds 18 and 19: the judging screen between two fades, then
// the winner's victory action with its music and the final wait. Game
// thread, inside the runner's update.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"
#include "match/steps/match_awards.h"

class Actor;

// Kind 18: constructed finished, entered into kJudgingEntered, then through
// its phases in order.
class JudgingStep : public FlowState {
 public:
  enum Phase : int32_t {
    kJudgingEntered = 0,      // a frame for the screen to come up
    kJudgingAwaitScreen = 1,  // the screen's result word
    kJudgingFadeOut = 2,
    kJudgingAwaitFade = 3,
    kJudgingDone = kFlowStateDonePhase,
  };
  JudgingStep() : FlowState(18) { phase = kJudgingDone; }
  void Enter() override;   // EnterJudgingStep
  void Update() override;  // UpdateJudgingStep
  int32_t Finished() override { return phase == kJudgingDone ? 1 : 0; }
  int32_t ChosenNextId() override { return 19; }
};
void EnterJudgingStep(JudgingStep* step);
void UpdateJudgingStep(JudgingStep* step);

// Kind 19: constructed finished, entered into kVictoryAwaitBlack, then
// through its phases in order. VictoryStepWord is 1 from the entry until
// kVictoryDone or the step's deletion.
class VictoryStep : public FlowState {
 public:
  enum Phase : int32_t {
    kVictoryAwaitBlack = 1,   // the fade to black ends: the fade in starts
    kVictoryAwaitFadeIn = 2,  // the fade in ends: the fade cleared
    kVictoryHold = 3,         // the winner's action or a skip
    kVictoryPadWait = 4,      // the final second or a press
    kVictoryDone = 5,
  };
  VictoryStep() : FlowState(19) { phase = kVictoryDone; }
  ~VictoryStep() override;  // DeleteVictoryStep's clean-up
  void Enter() override;    // EnterVictoryStep
  void Update() override;   // UpdateVictoryStep
  int32_t Finished() override { return phase == kVictoryDone ? 1 : 0; }
  int32_t ChosenNextId() override { return 20; }

  Actor* winner = nullptr;
  Actor* loser = nullptr;
  int32_t countdown = 0;
  // The match is decided as the step is entered: its entry finds the local
  // player's slot and hands a win's awards to the profile manager, once.
  MatchAwardReporter awards;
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
