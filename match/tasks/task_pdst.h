// The 'PDST' task and the level tracking of an actor's damage. For two
// bones of the actor's model the task keeps the bone's local matrix as it
// was at construction (the saved matrix) and a displaced one (the saved
// matrix turned about Z and moved to a point derived from the bone's own
// position). An actor keeps one level per level slot (0 at rest, raised
// only, 3 = the slot's break is applied); the level pass writes the
// displaced matrix into the model when the matching slot reaches 3, the
// task writes the saved ones back on request and when it goes. The level
// words are the condition's part-grade words (slot 0 `gradeWordC`, slot 1
// `gradeWordA`, slot 2 `gradeWordB`); the gauges are the condition's parts
// (the 'CHP ' task, the actor's counters block).
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "engine/math/math_types.h"

class Actor;

class TaskPDST : public TaskBase {
 public:
  // ConstructTaskPDST.
  explicit TaskPDST(Actor* actor);
  // DestroyTaskPDST: the saved matrices written back first.
  ~TaskPDST() override;
  // RestorePdstBones / PdstNoOp.
  void Restart() override;
  void Release() override {}

  Actor* actor;  // the owning actor
  int32_t boneIndex[2] = {-1, -1};
  Matrix4 saved[2];
  Matrix4 displaced[2];
  Matrix4* boneMatrix[2] = {};  // the bone's entry of the model's local matrices
};

// Builds the task in `task`; null when `task` is null (a failed allocation).
inline TaskPDST* ConstructTaskPDST(void* task, Actor* actor) {
  return task != nullptr ? new (task) TaskPDST(actor) : nullptr;
}
TaskPDST* DeleteTaskPDST(TaskPDST* task, uint32_t flags);
void RestorePdstBones(TaskPDST* task);

// The actor's level word of a slot 0..2 (null outside them or for null),
// and its condition word n (1..3: the level words of slots 0, 1, 2).
int32_t* ActorLevelWord(Actor* actor, int32_t slot);
int32_t ConditionWord(const Actor* actor, int32_t n);

// `UpdatePdstLevels` (`PdstRefresh`): levels 1 and 2 from the ratios of the
// gauges, raised only, applied when any rose.
void UpdatePdstLevels(TaskPDST* task);
inline void PdstRefresh(TaskPDST* task) {
  if (task != nullptr) UpdatePdstLevels(task);
}
// Stores the level when the actor's level of the slot is below it, then
// applies the levels; else nothing.
void RaisePdstLevel(TaskPDST* task, int32_t slot, int32_t level);
// Applies every slot that stands at 3 (the motion elements, the gauge, the
// bone, the shared flag, the body's refresh).
void ApplyPdstLevels(TaskPDST* task);
