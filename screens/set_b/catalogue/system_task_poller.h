// The system task poller of a set-B registry panel (`SystemTaskPoller`):
// it starts one operation of the system service hub's system task for a
// registry entry and turns its end into a state the panel reads once a
// frame: 0 idle or ended with result 0, 1 running, 2 ended with result 1 or
// 2, 3 failed. A frame handler of group 3; deleting it while its operation
// runs releases the result word, so the operation's end writes nothing.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class SystemTaskPoller : public FrameHandler {
 public:
  // SystemTaskPollerInit.
  SystemTaskPoller();
  // SystemTaskPollerDelete's destructor: the result word released.
  ~SystemTaskPoller() override;
  void Run() override;  // SystemTaskPollerRun
  // The class's empty operation.
  virtual void Idle() {}

  // Idle (also once a task answered 0), running, completed (it answered 1
  // or 2), failed (the task manager reported a failure).
  enum : int32_t { kIdle = 0, kRunning = 1, kCompleted = 2, kFailed = 3 };
  int32_t state = kIdle;
  int32_t result = 0;
};

// The operation started for the subject (a refused start still sets state
// 1: the state then follows the operation that runs).
void SystemTaskPollerStart(SystemTaskPoller* poller, void* subject, int32_t flag);
void SystemTaskPollerRun(SystemTaskPoller* poller);
void SystemTaskPollerPoll(SystemTaskPoller* poller);
SystemTaskPoller* SystemTaskPollerDelete(SystemTaskPoller* poller, uint32_t flags);
