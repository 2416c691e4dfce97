// The 'S4AT' task (an actor's motion-event receiver). This form holds the
// tag and the two tasks it finds from its task root; the event operations,
// the runner and the gate belong to the event receiver, which is not built
// yet.
#pragma once

#include <new>

#include "engine/core/task_list.h"
#include "match/motion/task_mctl.h"
#include "match/task_tags.h"

class Character;

class TaskS4AT : public TaskBase {
 public:
  // The motion control is the payload of the 'MCTL' task found from the
  // task root, the character the payload of its 'CHAR' root (each null when
  // not found).
  explicit TaskS4AT(TaskBase* taskList) : TaskBase(kTagS4AT) {
    payload = this;
    TaskBase* mctl = FindTaskByTag(taskList, kTagMCTL);
    motionControl = mctl != nullptr ? static_cast<TaskMCTL*>(mctl->payload) : nullptr;
    TaskBase* root = FindTaskByTag(taskList, kTagCHAR);
    character = root != nullptr ? static_cast<Character*>(root->payload) : nullptr;
  }

  TaskMCTL* motionControl;  // the actor's 'MCTL' task, or null
  Character* character;     // the actor, or null
};

inline TaskS4AT* ConstructTaskS4AT(void* task, TaskBase* taskList) {
  return task != nullptr ? new (task) TaskS4AT(taskList) : nullptr;
}
