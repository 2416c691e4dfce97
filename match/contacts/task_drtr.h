// The 'DRTR' task: the job handler (group 34) through which an actor's
// per-frame job-phase work runs, created disabled; its task-list member
// (tag 'DRTR', payload the task) follows the handler, then the actor.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

class Actor;

inline constexpr HandlerGroup kDRTRJobGroup = 34;

class TaskDRTR : public JobHandler, public TaskBase {
 public:
  explicit TaskDRTR(Actor* actor);
  ~TaskDRTR() override;
  // While enabled: the actor's job-phase work (its Direct operation).
  void Run() override;

  Actor* actor;
};

TaskDRTR* ConstructTaskDRTR(void* block, Actor* actor);
// The task-list member of a 'DRTR' task (what joins the actor's list).
inline TaskBase* TaskDRTRMember(TaskDRTR* task) { return task; }
// The 'DRTR' task of the member found by tag; null for null.
TaskDRTR* TaskDRTROf(TaskBase* member);
