// The motion-control task 'MCTL': the link between an actor's current action
// and its motion machinery. This is the part the action requests and the
// motion object use; the root-height scaling, the direct requests and the
// other fields and constructors belong to the motion control, which is not
// built yet.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/foundation/action_banks.h"

class Actor;
class TaskCMMD;

class TaskMCTL : public TaskBase {
 public:
  // Tag 'MCTL', payload the task itself.
  TaskMCTL(Actor* actor, TaskCMMD* boneMap);

  // Cleared by every action request (the word before the height scale).
  int32_t motionProgress = 0;
  // The motion entry of the current action (`motionEntry`,
  // `referenceEntry`): the cached entry of the action's three words, or null.
  const ActionRecord* auxWordA = nullptr;
  TaskCMMD* boneMap;  // the actor's bone map (`commandTask`)
  Actor* actor;       // the actor this task drives (`owner`); may be null
};

// The third constructor: the actor and its bone map given directly.
TaskMCTL* ConstructTaskMCTL(void* storage, Actor* actor, TaskCMMD* boneMap);
// The payload of the 'MCTL' task found from `list` by tag, or null.
TaskMCTL* GetTaskMCTL(TaskBase* list);
