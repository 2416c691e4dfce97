// Match-flow kind 12: the opening of a match in the online sequences. Both
// fighters are put back into their slots, an object script plays (and with
// it the opening camera) until it ends or the player skips, then fighter 0
// starts its opening action. The game-manager facade and the match control
// act on a current kind-12 step directly. Game thread.
#pragma once

#include <cstdint>

#include "match/steps/flow_state_machine.h"

// Its phases start, wait, finish and done. The step stays current once done,
// for the facade and the match control still ask it, until the front end
// leaves: the front end's link flag set (the online menu's match start)
// finishes it in any phase and the runner goes idle, so the stage's
// sequence part winds down. Its entry clears the flag a leaving front end
// set before this opening began.
inline constexpr int32_t kOpeningStepKind = 12;
class MatchOpeningStep : public FlowState {
 public:
  enum Phase : int32_t {
    kOpeningStart = 1,   // the opening script and its camera started
    kOpeningWait = 2,    // the script's end or the player's skip
    kOpeningFinish = 3,  // fighter 0's opening action
    kOpeningDone = 4,
  };
  MatchOpeningStep() : FlowState(kOpeningStepKind) { phase = kOpeningStart; }
  ~MatchOpeningStep() override;  // DeleteOpeningStep's clean-up
  void Enter() override;         // EnterOpeningStep
  void Update() override;        // UpdateOpeningStep
  int32_t Finished() override;

  uint32_t soundHandle = 0xFFFF;
};
void EnterOpeningStep(MatchOpeningStep* step);
void UpdateOpeningStep(MatchOpeningStep* step);
void OpeningStart(MatchOpeningStep* step);
void OpeningWait(MatchOpeningStep* step);
void OpeningFinish(MatchOpeningStep* step);
void DeleteOpeningStep(MatchOpeningStep* step, uint32_t flags);
// 1 when the phase is kOpeningFinish or later (signed).
int32_t OpeningPastStart(const MatchOpeningStep* step);
// Completes a finishing overlay, switches the stage's parts on and runs the
// finish at once.
void StageLookupsAndFlow(MatchOpeningStep* step);
// Puts the fighter of `index` back into its slot and clears three words of
// both its records.
void ResetFighterSlot(int32_t index, uint32_t flag);
