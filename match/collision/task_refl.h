// The 'REFL' task (an actor's collision bodies). This form holds the tag it
// was given, the task root, the owning actor and the number of shape
// elements; the bodies belong to the collision code, which is not built yet.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/task_list.h"
#include "match/joints/refl_shape_defs.h"

class Actor;

class TaskREFL : public TaskBase {
 public:
  TaskREFL(TaskBase* taskList, Actor* actor, uint32_t shapeCount, uint32_t tag)
      : TaskBase(tag), taskList(taskList), actor(actor), shapeCount(shapeCount) {
    payload = this;
  }

  TaskBase* taskList;                           // the actor's task root
  Actor* actor;                                 // the owning actor
  uint32_t shapeCount;                          // 21 for a fighter
  ReflShapeDef shapeDefs[kReflShapeDefs] = {};  // filled by FillReflShapeDefs
  uint32_t activeWord = 0;                      // set once the bout's start walk restarted the task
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
