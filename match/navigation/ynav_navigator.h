// The 'YNav' navigator (`YNavNavigator`, the 'YNav' task's navigation
// object): puts its actor on its base motion, caches four of the actor's
// objects, owns the six states of the state family and runs them each frame
// around its steering step, which turns the pad stick into direction codes
// relative to the actor's facing. Game thread (the task's visit).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class Actor;
class Character;
class TaskBase;
class TaskCHP;
class TaskgPAD;
class TasklMoG;
class YNavState;
struct ChannelBlock;

class YNavNavigator {
 public:
  // ConstructYNavNavigator.
  explicit YNavNavigator(Actor* actor);
  // DestroyYNavNavigator.
  virtual ~YNavNavigator();
  // Slot 1 (the task's restart).
  virtual void ResetYNavNavigator();
  // Slot 2 (the task's visit, with the task): the last state result.
  virtual int32_t UpdateYNavNavigator(TaskBase* task);

  YNavNavigator(const YNavNavigator&) = delete;
  YNavNavigator& operator=(const YNavNavigator&) = delete;

  YNavState* outsideState = nullptr;
  YNavState* layerStates[3] = {};
  YNavState* currentState = nullptr;
  YNavState* closingState = nullptr;
  Actor* actor;
  TaskCHP* blockerObject = nullptr;
  TaskgPAD* pad = nullptr;
  TasklMoG* motionTask = nullptr;
  int32_t directionOffset = 0;
  float stickLength = 0.0f;
  int32_t directionCode = 0;
  int32_t nextDirectionCode = 0;
  float blendPosition = 1.0f;
  float directionBlend = 0.0f;
  uint32_t motionWord = 0;
  int32_t directionBase;
  Vector4 stickVector{0.0f, 0.0f, 0.0f, 1.0f};
  // The actor's character part, which outlives the actor's own part while
  // the character's task lists (and so this navigator) are destroyed.
  Character* actorCharacter = nullptr;
};

// Deleting destructor: bit 0 of flags frees the navigator.
YNavNavigator* DeleteYNavNavigator(YNavNavigator* navigator, uint32_t flags);

// The motion layer k (0..2) of the navigator's 'lMoG' task, or null.
ChannelBlock* NavigatorLayer(YNavNavigator* navigator, int32_t k);
// `NavigatorUnscaledStep`: the actor's unscaled-step word.
uint32_t NavigatorUnscaledStep(const YNavNavigator* navigator);
// `NavigatorTurnToTarget`: turns the facing toward the wanted facing by the
// turn step when value > threshold.
void NavigatorTurnToTarget(YNavNavigator* navigator, float value, float threshold);
// `NavigatorTimeStep`: the frame step, times the 'CHP ' task's step scale
// unless the actor's step is unscaled (or it has no 'CHP ' task).
float NavigatorTimeStep(const YNavNavigator* navigator);
// `NavigatorSettleLayers`: the three layers' marks and weights.
void NavigatorSettleLayers(YNavNavigator* navigator);
// `NavigatorSteer`: the steering step.
void NavigatorSteer(YNavNavigator* navigator);
