// The match's 'S4AT' task: the event receiver of an actor of the match,
// which the builders give the actors of task variants 1 and 5. This form is
// the receiver itself; the match's own event operations belong to the
// motion tasks, which are not built yet.
#pragma once

#include <new>

#include "match/events/task_s4at.h"

class MatchS4atTask : public TaskS4AT {
 public:
  explicit MatchS4atTask(TaskBase* taskRoot) : TaskS4AT(taskRoot) {}
};

inline MatchS4atTask* ConstructS4atFor(void* task, TaskBase* taskRoot) {
  return task != nullptr ? new (task) MatchS4atTask(taskRoot) : nullptr;
}
