// Kinds 1 and 2: switch the library's online activity on and off for a
// local user. The start task activates the notification hub, waits until it
// is active, starts voice chat and, when its results are collected, names
// the user and raises the session manager's online word. The stop task
// deactivates the hub, waits until it is inactive, stops voice chat and
// lowers the online word. Neither issues a platform request; both wait for
// the hub's word only until their time-out.
#pragma once

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"

// The last word handed to the voice chat manager's start.
inline constexpr uint32_t kOnlineStartVoiceLast = 5;
// The voice chat manager could not be started.
inline constexpr uint32_t kTaskResultNoVoice = 0x20001;
// The buffer the user's name is read into (15 characters and the end).
inline constexpr uint32_t kOnlineStartNameBytes = 16;

// 1 once the hub's active word is as wanted; 2 (with the result set)
// without a hub or past the task's time-out; 0 while waiting.
uint32_t OnlineTaskWaitForHub(OnlineTaskCore* task, uint32_t wanted);

class OnlineStartTask : public OnlineTaskCore {
 public:
  explicit OnlineStartTask(TaskMessage* params);
  uint32_t Validate() override;
  uint32_t Start() override;
  uint32_t Process() override;
  uint32_t GetResults(void* results) override;
};

class OnlineStopTask : public OnlineTaskCore {
 public:
  explicit OnlineStopTask(TaskMessage* params);
  uint32_t Start() override;
  uint32_t Process() override;
  uint32_t GetResults(void* results) override;
};
