// The 'REFL' task: an actor's collision body. Its shape set is built with 21
// elements of which the first 14 are in use; they follow the owner's node
// matrices through the element table (the shape definitions). The scene's
// collision pass ('RCTL', task_rctl.h) lists the registered bodies, bounds
// the active ones each frame, lets each admitted pair resolve its contact
// (ResolveReflContact) and moves the owners (ShiftOwnerPositions). The
// task's active word (TaskBase::active) is both the task list's visit gate
// and the collision pass's: 0 after construction and every reset, 1 once
// the bout's start walk armed the body.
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
// The ground sphere: element 13, kept under the owner's feet.
inline constexpr int32_t kReflGroundElement = 13;

class TaskREFL : public TaskBase {
 public:
  // ConstructTaskREFL: the set's storage for shapeCount elements, the
  // element table from the owner's items, the construction flags, the
  // owner's 'SYNC' payload from the task list; inactive.
  TaskREFL(TaskBase* taskList, Actor* actor, uint32_t shapeCount, uint32_t tag);
  // DestroyTaskREFL: out of the collision pass's list, the storage freed.
  ~TaskREFL() override;
  // ResetTaskREFL: the in-use elements cleared, the ground height 0.0,
  // inactive.
  void Restart() override;
  // UpdateTaskREFL: the elements placed on the owner's skeleton.
  void Visit() override;
  // Contact with another body (the collision pass calls the earlier-listed
  // body of a pair with the later one).
  virtual void ResolveReflContact(TaskREFL* other);
  // The payload operation the level pass runs after it changed the owner's
  // motion elements (the body's sizes follow on its next frame).
  virtual void RefreshBody() {}

  Actor* actor;               // the owning actor
  Actor* modeZeroOwner;       // the owner when its mode word was 0 at construction, else null
  TaskSYNC* syncObject;       // the owner's 'SYNC' payload found at construction, or null
  ShapeSet shapes;            // capacity 21, in use 14
  float groundHeight = 0.0f;  // 0.0 after construction and reset
  ReflShapeDef shapeDefs[kReflShapeDefs] = {};  // the element table (ReflElementEntry)
  TaskBase* taskList;                           // the actor's task root
  uint32_t shapeCount;                          // the capacity asked for
};

// The task's element table from its owner's items.
inline int32_t FillReflShapeDefs(TaskREFL* task) {
  return task != nullptr ? FillReflShapeDefs(task->shapeDefs, task->actor) : 0;
}

// The tag is passed in ('REFL' for the actor's bodies).
inline TaskREFL* ConstructTaskREFL(void* task, TaskBase* taskList, Actor* actor, uint32_t shapeCount,
                                   uint32_t tag) {
  return task != nullptr ? new (task) TaskREFL(taskList, actor, shapeCount, tag) : nullptr;
}
// Deleting destructor: bit 0 of flags frees the block.
TaskREFL* DeleteTaskREFL(TaskREFL* body, uint32_t flags);
inline void ResetTaskREFL(TaskREFL* body) {
  if (body != nullptr) body->Restart();
}
inline void UpdateTaskREFL(TaskREFL* body) {
  if (body != nullptr) body->Visit();
}
inline void ResolveReflContact(TaskREFL* a, TaskREFL* b) {
  if (a != nullptr && b != nullptr) a->ResolveReflContact(b);
}

// Applies one share of a contact push to the body's owner (dropped or
// halved by the owner's state words), then records `other`'s owner as the
// frame's pusher past the first or second limit.
void ApplyReflCorrection(TaskREFL* body, const Vector4& push, TaskREFL* other);
// Adds the vector's x, y, z to the owner's position and frame push and to
// the body's shapes; unless noDrag, the owner's drag word or no 'SYNC' link
// forbids it, the actors linked through 'SYNC' follow on the ground plane
// (position and reference point x and z).
void ShiftOwnerPositions(TaskREFL* body, const Vector4& v, int32_t noDrag);
// Appends the body to the scene's 'RCTL' list (nothing without one).
void RegisterReflWithRctl(TaskREFL* body);
