// The 'DRTR' task: an actor's directing job. A job handler (job group 34)
// that hands each run on to the actor's `Direct` operation; it is built
// switched off, and the slot manager's directing setter switches it with the
// actor's `directed` word, so the directing runs on the job workers exactly
// while the actor is directed.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;

inline constexpr HandlerGroup kDirectingJobGroup = 34;

class TaskDRTR : public JobHandler, public TaskBase {
 public:
  // ConstructTaskDRTR: the job handler (group 34), the task 'DRTR' (payload
  // the whole task), the actor, then the handler's enabled word 0.
  explicit TaskDRTR(Actor* actor);
  // DestroyTaskDRTR's body: the member goes, then the handler leaves its
  // group (before the storage is freed).
  ~TaskDRTR() override;
  void Run() override;

  Actor* actor;
};

TaskDRTR* ConstructTaskDRTR(void* storage, Actor* actor);
// Deleting destructor: bit 0 of flags frees the task.
TaskDRTR* DestroyTaskDRTR(TaskDRTR* task, uint32_t flags);
// The job operation: the actor's Direct().
void RunDirecting(TaskDRTR* task);
// The payload of the 'DRTR' task found from list, or null.
TaskDRTR* GetTaskDRTR(TaskBase* list);
