// The 'LOOK' task: an actor's head and facing. Each frame (its visit,
// LookUpdate) it turns the actor's facing toward a whole-unit facing
// request, or toward the wanted facing while it follows its opponent;
// decides whether the actor is engaged with its opponent; and, engaged,
// aims the head joint at the opponent's head with clamped, rate-limited
// yaw and pitch, or otherwise returns the head to rest.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/math_types.h"

class Actor;
class TaskMoHo;
class TaskCMMD;

class TaskLOOK : public TaskBase {
 public:
  // ConstructTaskLOOK: tag 'LOOK' (payload the task), both angle records
  // (0, 0, 0, 1), the head joint from the model, the actor's 'MoHo' and
  // 'CMMD' payloads, no facing request, counter 0.
  explicit TaskLOOK(Actor* actor);
  void Visit() override;  // LookUpdate
  // The operation the engagement task calls on its opponent's look task
  // when it starts: the head back to its rest pose (ResetLookPose).
  virtual void EngagementStart();

  uint32_t holdWord = 0;
  Vector4 current{0.0f, 0.0f, 0.0f, 1.0f};  // head yaw, pitch, 0, 1
  Vector4 target{0.0f, 0.0f, 0.0f, 1.0f};
  Actor* actor;             // the owning actor
  int32_t jointIndex = -1;  // -1: the model's root matrix
  TaskMoHo* motionHolder = nullptr;
  TaskCMMD* commandTask = nullptr;
  int32_t facingRequest = -1;  // -1 none; else the facing in whole angle units
  int32_t lookCounter = 0;
  uint32_t pitchFollowWord = 0;
};

inline TaskLOOK* ConstructTaskLOOK(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskLOOK(actor) : nullptr;
}
// Allocates (kind 1, current heap) and constructs the task; null when the
// allocation fails.
inline TaskLOOK* CreateTaskLOOK(Actor* actor) {
  return ConstructTaskLOOK(NewObjectBlock(sizeof(TaskLOOK)), actor);
}

void LookUpdate(TaskLOOK* task);
// The 'MoHo' second joint to identity, the current angles to rest, the
// counter 0 (the targets stay).
void ResetLookPose(TaskLOOK* task);
// Pitch-follow and hold words 0; the task active except in game mode 5.
void ActivateTaskLOOK(TaskLOOK* task);
void LookEaseToRest(TaskLOOK* task);
void ApplyLookRotation(TaskLOOK* task);
// `SetActorFacing`: the facing angle stored, then wrapped once.
void SetActorFacing(Actor* actor, float angle);
// The world matrix of the actor's bone map slot (its 'CMMD' task), or null.
const Matrix4* GetActorJointMatrix(Actor* actor, int32_t slot);
