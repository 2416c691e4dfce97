// The 'REFL' task: an actor's collision body. It holds the shape set the
// collision pass ('RCTL', task_rctl.h) resolves against the other bodies and
// the stage: 21 elements for a fighter, of which the first 14 are in use,
// the owner actor, the owner's synchronisation object (actors linked
// through it do not collide and follow one another) and the ground height
// its last landing left. The bodies' own per-frame work (the elements from
// the owner's bones, their sizes from the items) belongs to the body code,
// which keeps it in the shape definitions; the pair resolution here is its
// least form: the two bodies' deepest sphere overlap pushed apart, half
// each, on the ground plane.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/collision/shape_set.h"
#include "match/joints/refl_shape_defs.h"

class Actor;
class TaskSYNC;

inline constexpr int32_t kReflElementSlots = 21;
// A body built with 21 elements uses 14 of them.
inline constexpr int32_t kReflElementsInUse = 14;

class TaskREFL : public TaskBase {
 public:
  TaskREFL(TaskBase* taskList, Actor* actor, uint32_t shapeCount, uint32_t tag);
  // Takes the body out of the collision pass's list.
  ~TaskREFL() override;
  // The pair operation: resolves the overlap with the other body, moving
  // both owners (ShiftOwnerPositions).
  virtual void ResolvePair(TaskREFL* other);
  // The payload operation the level pass runs after it changed the owner's
  // motion elements (the body's sizes follow on its next frame).
  virtual void RefreshBody() {}

  TaskBase* taskList;                           // the actor's task root
  Actor* actor;                                 // the owning actor
  uint32_t shapeCount;                          // 21 for a fighter
  ReflShapeDef shapeDefs[kReflShapeDefs] = {};  // filled by FillReflShapeDefs
  // The body's active word: 0 after construction, set once the bout's
  // start walk restarted the task; the collision pass skips a body at 0.
  uint32_t activeWord = 0;
  TaskSYNC* syncObject = nullptr;
  ShapeElement elements[kReflElementSlots] = {};
  ShapeSet shapes;
  float groundHeight = 0.0f;
};

// The task's shape definitions from its owner's items.
inline void FillReflShapeDefs(TaskREFL* task) {
  if (task != nullptr) FillReflShapeDefs(task->shapeDefs, task->actor);
}

// The tag is passed in ('REFL' for the actor's bodies).
inline TaskREFL* ConstructTaskREFL(void* task, TaskBase* taskList, Actor* actor, uint32_t shapeCount,
                                   uint32_t tag) {
  return task != nullptr ? new (task) TaskREFL(taskList, actor, shapeCount, tag) : nullptr;
}

// Adds the vector's x, y, z to the owner's position and body correction;
// with mode 0 the other actors of the body's synchronisation group follow
// on the ground plane (x and z). Nothing without an owner.
void ShiftOwnerPositions(TaskREFL* body, const Vector4& v, int32_t mode);
// Appends the body to the scene's 'RCTL' list (nothing without one).
void RegisterReflWithRctl(TaskREFL* body);
