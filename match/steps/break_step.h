// Match-flow kind 10: the break between rounds around its BreakSequence,
// with the picture faded in and out. A session that ends meanwhile finishes
// the step at once with kind 15 next. Game thread.
#pragma once

#include <cstdint>

#include "match/steps/break_sequence.h"
#include "match/steps/flow_state_machine.h"

// Constructed finished with next kind 8; entered into kBreakAwaitBlack, then
// through its phases in order.
class RoundBreakStep : public FlowState {
 public:
  enum Phase : int32_t {
    kBreakAwaitBlack = 3,     // the fade to black ends: the fade in starts
    kBreakAwaitFadeIn = 4,    // the fade in ends: the flow active again
    kBreakAwaitSequence = 5,  // the break sequence done: the round reset
    kBreakDone = 6,
  };
  RoundBreakStep();            // ConstructBreakStep
  ~RoundBreakStep() override;  // DeleteBreakStep's clean-up
  void Enter() override;       // EnterBreakStep
  void Update() override;      // UpdateBreakStep
  int32_t Finished() override { return phase == kBreakDone ? 1 : 0; }
  int32_t ChosenNextId() override { return nextKind; }

  int32_t nextKind = 8;
  BreakSequence* breakSequence = nullptr;
};
void ConstructBreakStep(RoundBreakStep* step);
void EnterBreakStep(RoundBreakStep* step);
void UpdateBreakStep(RoundBreakStep* step);
void DeleteBreakStep(RoundBreakStep* step, uint32_t flags);
