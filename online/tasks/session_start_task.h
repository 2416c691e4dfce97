// Kind 34: starts the library's current session. With the game's consent
// and once no member is busy it waits (when asked) for the ready members,
// sends the pre-start request for a ranked session, sends the start and
// marks the session in play, then waits for the members once more; when
// that wait is cancelled or runs out it ends the session again and resets
// the members. A request that outlives the time-out is cancelled on the
// task's own worker.
#pragma once

#include "online/requests/task_kinds.h"
#include "online/tasks/online_task.h"
#include "runtime/xapi/xapi_types.h"

class SessionStartTask : public OnlineTask {
 public:
  explicit SessionStartTask(TaskMessage* params);
  ~SessionStartTask() override;
  uint32_t Validate() override;
  uint32_t GetResults(void* results) override;
  uint32_t Start() override;
  uint32_t Process() override;

  TaskWorkItem cancelWorker;
  OVERLAPPED request{};
  uint8_t* resultBuffer = nullptr;
  uint32_t resultBufferSize = 0;

 private:
  // One step of Process.
  void Step(uint32_t step);
  // Cancelled or timed out (with the timed-out test): the code set and
  // `target` the next step; false when neither.
  bool GaveUp(uint32_t target, bool withTimeout);
  // The consent question `code`: 1 when the game agreed.
  uint32_t AskConsent(uint32_t code);
  // One pass of the member wait: `ready` or `gaveUp` as the next step.
  void MemberWait(uint32_t ready, uint32_t gaveUp);
  // The wait for `request`: `completed` runs when it is no longer pending.
  void Wait(uint32_t done, uint32_t giveUp, bool cancelTest, void (*completed)());
  void Fail(uint32_t hr, uint32_t next);
  void PreStart();
  void SendStart();
  void SendEnd();
  void ReadResult(uint32_t next, bool benignEnds);

  uint32_t resultHandle = 0;  // the result buffer's message-block handle
};
