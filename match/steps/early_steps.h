// Match-flow kinds 1, 3, 5 and 8: the stage preparation, the actor
// placement, the clearing of the scene fade and the start of a fight. Game
// thread, inside the runner's update.
#pragma once

#include <cstdint>

#include "match/arena/bout/handler_chain.h"
#include "match/steps/flow_state_machine.h"

class Actor;

// Kind 1: the preparation runs in the second update after the entry.
class StagePreparationStep : public FlowState {
 public:
  enum Phase : int32_t {
    kPrepareEntered = 0,  // a frame's wait after the entry
    kPrepareStage = 1,
    kPrepareDone = 2,
  };
  StagePreparationStep() : FlowState(1) {}
  void Enter() override;                                                 // Step1Enter
  void Update() override;                                                // Step1Update
  int32_t Finished() override { return phase == kPrepareDone ? 1 : 0; }  // Step1IsFinished
};
void Step1Enter(StagePreparationStep* step);
void Step1Update(StagePreparationStep* step);
void Step1PrepareStage(StagePreparationStep* step);

// The visitor the stage preparation hands to the round handler list: its
// operation 1 runs once when the list is empty. What it does is data of the
// game image; nothing here.
class StageVisitor : public HandlerNode {};

// Kind 3: the placement is its whole work, done in its entry, so it has
// finished at its first update.
class ActorPlacementStep : public FlowState {
 public:
  ActorPlacementStep() : FlowState(3) {}
  void Enter() override;  // Step3Enter
  void Update() override {}
  int32_t Finished() override { return 1; }
};
void Step3Enter(ActorPlacementStep* step);

// Kind 5: the first update clears the scene fade; finished once it did and
// no staged intro's fixed shot still holds the screen (the match session's
// scene handler ends its intro when the flow leaves this step).
class SceneFadeClearStep : public FlowState {
 public:
  enum Phase : int32_t {
    kFadeClearPending = 0,
    kFadeCleared = 1,
  };
  explicit SceneFadeClearStep(int32_t spare = 0) : FlowState(5), spareWord(spare) {}
  void Enter() override {}
  void Update() override;  // Step5Update
  int32_t Finished() override;

  int32_t spareWord;
};
void Step5Update(SceneFadeClearStep* step);
// 1 while the fixed-shot camera is the one on screen and its shot has not
// held its frames yet.
int32_t IsFixedShotHolding();

// Kind 8: kAwaitRoundGate until the round gate lets the fight start, then
// kFightStarted (the runner's table decides what follows).
class FightStartStep : public FlowState {
 public:
  enum Phase : int32_t {
    kAwaitRoundGate = 0,
    kFightStarted = 1,
  };
  FightStartStep() : FlowState(8) {}
  void Enter() override;   // kAwaitRoundGate, then FightStart
  void Update() override;  // FightStart while the gate holds
  int32_t Finished() override { return phase == kFightStarted ? 1 : 0; }
};
void FightStart(FightStartStep* step);
// Both fighters: `breakFactor` 0.0 and a new 'DmyP' task in their second
// task list.
// Debug line per fighter at the fight's start: its position, facing,
// heading and the world places of its hips and its leading fist (B slots);
// then its pose: its action, its condition and every B slot's bone relative
// to its position.
inline constexpr int32_t kLoggedHipsSlot = 0;
inline constexpr int32_t kLoggedFistSlot = 24;
void LogFightersAtStart();
void AddStandbyTasks();
