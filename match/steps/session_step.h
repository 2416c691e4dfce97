// Match-flow kind 7: the introduction step. Its construction configures a
// network match's session; its update closes the opening overlay, runs the
// match introduction to its end, waits for the in-game flow to finish the
// introduction's screen, counts a few frames down and opens the fight.
// Game thread, inside the runner's update.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

// `phase` is the frame countdown of the fight's opening; `state` runs
// through the states below in order, or from kIntroCloseOverlay to
// kIntroAwaitScreen without an introduction.
// BreakActiveWord is 1 from the construction until the deletion.
class IntroductionStep : public FlowState {
 public:
  IntroductionStep();            // ConstructSessionStep
  ~IntroductionStep() override;  // DeleteIntroductionStep's clean-up
  void Enter() override;         // EnterSessionStep
  void Update() override;        // Step7Update
  enum State : int32_t {
    kIntroNew = 0,
    kIntroCloseOverlay = 1,  // entered: the opening overlay closed
    kIntroRunIntro = 2,      // the match introduction runs to its end
    kIntroAwaitScreen = 3,   // the flow's introduction screen ends
    kIntroOpenFight = 4,     // the countdown, then the fight opened
    kIntroDone = 5,
  };
  int32_t Finished() override { return state == kIntroDone ? 1 : 0; }
  // Operation 6.
  virtual int32_t Step7AwaitIntroScreen();

  int32_t state = kIntroNew;
};
void ConstructSessionStep(IntroductionStep* step);
void EnterSessionStep(IntroductionStep* step);
void Step7Update(IntroductionStep* step);
int32_t Step7OpenFight(IntroductionStep* step);
void DeleteIntroductionStep(IntroductionStep* step, uint32_t flags);
// The network limit of a session of `count` members.
uint32_t SessionNetLimit(uint32_t count);
