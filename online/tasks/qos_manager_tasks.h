// Kinds 31-33: the quality-of-service manager's operations queued as
// tasks, each done within its Start: a lookup of the hosts named by the
// parameters, the release of every lookup, new listen reply data. Without
// the manager they fail with the general code.
#pragma once

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"

class QosLookupStartTask : public OnlineTask {
 public:
  explicit QosLookupStartTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Start() override;
};

class QosLookupReleaseTask : public OnlineTask {
 public:
  explicit QosLookupReleaseTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Start() override;
};

class QosListenDataTask : public OnlineTask {
 public:
  explicit QosListenDataTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Start() override;
};
