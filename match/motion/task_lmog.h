// The 'lMoG' task: an actor's motion blender. This is the part that the
// action requests and the action-id predicates reach; its channels, layers,
// poses and per-frame update belong to the motion blender, which is not
// built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"

class Actor;
struct ActorMotionRecord;
class TaskS4AT;
class SkeletonModel;

// Bone roles the blender knows a bone for (roles 0..39).
inline constexpr uint32_t kLmogBoneRoleCount = 40;
inline constexpr uint32_t kLmogLayerCount = 5;

// A motion layer of the blender: of its fields, the pair of playback steps
// that the fighter's condition sets.
struct MotionLayer {
  float blendStep = 0.0f;
  float blendStep2 = 0.0f;
};

class TasklMoG : public TaskBase {
 public:
  // Tag 'lMoG', payload the task itself.
  explicit TasklMoG(Actor* actor);

  // IkSolveStep: the blender's reaction to a new action request (the 16-bit
  // request word, the two parameter bytes and the request's time). The
  // blender's reaction is not built yet: nothing here.
  virtual void SolveStep(uint32_t requestWord, uint32_t subState, uint32_t param, float time);
  // The blender's refresh for its actor (the one-shot refresh job of the
  // scene runs it). The refresh is not built yet: nothing here.
  virtual void Refresh(Actor* actor);

  Actor* actor;  // the owning actor
  // Kind codes of the blender's current motion (11, 13, 15 and 17 are asked
  // about by the linked-kind predicates).
  uint8_t kindFirst = 0;
  uint8_t kindSecond = 0;
  // The two timers that RequestLMoGMotion resets; the frame-setting event
  // operations set both to a frame count.
  float requestTimerA = 0.0f;
  float requestTimerB = 0.0f;
  // The float beside them that the same event operations set to
  // kLinkedPoseValue.
  float linkedPoseValue = 0.0f;
  // The blend toward the current pose and its rate; a paired action start
  // clears both.
  float blendWeight = 0.0f;
  float blendRate = 0.0f;
  // The record of the motion the blender plays (its count word is the
  // motion's length in data frames); null when none.
  const ActorMotionRecord* currentRecord = nullptr;
  // The actor's 'S4AT' task, which hears the blender's motion events; null
  // when the actor has none.
  TaskS4AT* s4at = nullptr;
  // The actor's skeleton model and the blender's bone index per bone role
  // (-1: the model has no bone for the role); the limb locks read them.
  SkeletonModel* model = nullptr;
  int32_t boneByRole[kLmogBoneRoleCount];
  MotionLayer blendBlocks[kLmogLayerCount];  // the five blend blocks
};

TasklMoG* ConstructTasklMoG(void* storage, Actor* actor, TaskS4AT* s4at = nullptr);
// The blender's settle before a motion reset (`FloatKernelG`); its blend
// is not built: nothing. Nothing for null.
inline void FloatKernelG(TasklMoG*) {}
// The 'lMoG' reaction to a request: lmog->SolveStep(...); nothing for null.
void IkSolveStep(TasklMoG* lmog, uint32_t requestWord, uint32_t subState, uint32_t param, float time);
