// Kind 38: the task that refuses every request, so a kind the library does
// not offer is still queued, run and reported like any other.
#pragma once

#include "online/tasks/online_task.h"

class UnsupportedOperationTask : public OnlineTaskCore {
 public:
  explicit UnsupportedOperationTask(TaskMessage* params);
  uint32_t Validate() override;
};
