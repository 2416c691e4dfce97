// Match-flow kind 20: the results. The entry books the match (and, in the
// ladder sequence, counts down the win counter that unlocks content); then
// the in-game flow's results screen runs and the player's choice picks the
// result code and the next kind (15, or 13 to play again). Game thread.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

// Constructed finished with next kind 15; entered into kResultsAwaitInterim
// (a network match showing the interim screen first) or kResultsAwaitChoice.
class ResultsStep : public FlowState {
 public:
  enum Phase : int32_t {
    kResultsAwaitInterim = 0,  // the interim screen's ready word
    kResultsAwaitChoice = 1,   // the results screen's choice
    kResultsDone = 2,
    kResultsSaving = 3,  // the retry's records save runs
  };
  ResultsStep() : FlowState(20) { phase = kResultsDone; }
  void Enter() override;   // EnterResultsStep
  void Update() override;  // UpdateResultsStep
  int32_t Finished() override { return phase == kResultsDone ? 1 : 0; }
  int32_t ChosenNextId() override { return nextKind; }

  int32_t nextKind = 15;
};
void EnterResultsStep(ResultsStep* step);
void UpdateResultsStep(ResultsStep* step);
void ResultsBookkeeping();
void CountDownUnlock();
int32_t ResultsWaitReady(ResultsStep* step);
int32_t ResultsTakeChoice(ResultsStep* step);
