// The online library's tasks: one object per asynchronous request, created
// by kind, stepped once per library update on the game thread (Validate,
// Start, Process, Finish), polling its platform request instead of waiting
// for it and reporting one library result code with the platform error
// beside it. OnlineTaskCore is the scheduler's class; OnlineTask is the base
// of almost every task class. TaskWorkItem cancels a platform request on a
// short-lived worker thread so the game thread never blocks on a cancel.
#pragma once

#include <cstdint>

#include "online/online_thread.h"
#include "online/online_timer.h"
#include "runtime/xapi/xapi_types.h"

class TaskMessage;
class HubEvent;

// Library result codes of the task family (LiveReplyCode values).
inline constexpr uint32_t kTaskResultOk = 0;
inline constexpr uint32_t kTaskResultNoMemory = 0x10001;
inline constexpr uint32_t kTaskResultFailed = 0x10003;
inline constexpr uint32_t kTaskResultTooMany = 0x10004;
inline constexpr uint32_t kTaskResultNoTask = 0x10005;
inline constexpr uint32_t kTaskResultNotCreated = 0x10006;
inline constexpr uint32_t kTaskResultWrongKind = 0x10009;
inline constexpr uint32_t kTaskResultBadParams = 0x40001;
inline constexpr uint32_t kTaskResultTimedOut = 0x100001;
inline constexpr uint32_t kTaskResultNotFinished = 0x100002;
inline constexpr uint32_t kTaskResultCancelled = 0x100003;

// Core states.
inline constexpr uint32_t kTaskStateValidate = 0;
inline constexpr uint32_t kTaskStateStart = 1;
inline constexpr uint32_t kTaskStateProcess = 2;
inline constexpr uint32_t kTaskStateFinish = 3;
inline constexpr uint32_t kTaskStateComplete = 4;

// The retry budget: a signed count and a has-value flag.
struct TaskRetries {
  int32_t count = 0;
  uint32_t flag = 0;
};

// The eighteen operations, in slot order (the deleting destructor is the
// virtual destructor with OnlineDelete).
class OnlineTaskCore {
 public:
  OnlineTaskCore(TaskMessage* params, float timeoutSeconds);
  virtual ~OnlineTaskCore();
  OnlineTaskCore(const OnlineTaskCore&) = delete;
  OnlineTaskCore& operator=(const OnlineTaskCore&) = delete;

  virtual uint32_t TranslateError(uint32_t hr);
  virtual uint32_t IsComplete();
  virtual uint32_t IsCancelled();
  virtual uint32_t GetResultCode();
  virtual uint32_t GetResultDetail();
  virtual void Update();
  virtual uint32_t GetResults(void* results);
  virtual uint32_t HandlePeerEvent(const HubEvent* event);
  virtual uint32_t HandleEvent(const HubEvent* event);
  virtual uint32_t Validate();
  virtual uint32_t Start();
  virtual uint32_t Process();
  virtual uint32_t Finish();
  virtual uint32_t Release();
  virtual uint32_t HandleMessage(const TaskMessage* message);
  virtual uint32_t Cancel();
  virtual uint32_t ClassSpecific();

  // code, and detail only beside a non-zero code.
  void SetResult(uint32_t code, uint32_t detail);
  void SetTimeout(float seconds) { timeoutSeconds = seconds; }
  void SetStep(uint32_t n) { step = n; }
  uint32_t GetStep() const { return step; }
  float GetTimeout() const { return timeoutSeconds; }
  void StartTimer();
  // 1 when the timer's elapsed seconds are strictly above the time-out.
  uint32_t IsTimedOut() const;
  TaskMessage* GetParams() const { return params; }
  // The kind word of the parameter object, 0 without one.
  uint32_t ParamsKind() const;
  // A Validate's first checks: 0 with the result bad-params when the params
  // are not the task's, 0 with the result failed without the manager the
  // task works through, else 1.
  uint32_t ValidateParamsAndManager(bool paramsFit, const void* manager);

  TaskRetries retries;
  TaskMessage* params;  // owned
  uint32_t handle = 0;
  uint32_t state = kTaskStateValidate;
  uint32_t cancelled = 0;
  uint32_t resultCode = 0;
  uint32_t resultDetail = 0;
  float timeoutSeconds;
  OnlineTimer timer;
  uint32_t step = 0;
  uint32_t cancelArgument = 0;
};

class OnlineTask : public OnlineTaskCore {
 public:
  OnlineTask(TaskMessage* params, float timeoutSeconds);
};

// The release call of the scheduler: the task's Release.
uint32_t OnlineTaskRelease(OnlineTaskCore* task);
// A cancel (type 1, a TaskSignalMessage: its value becomes cancelArgument,
// Cancel's non-zero answer marks the task cancelled) or another message
// (HandleMessage); 0 and nothing for a null message or a task already
// complete or cancelled.
uint32_t DeliverTaskMessage(OnlineTaskCore* task, const TaskMessage* message);
// The Start of the classes whose Process begins at step 1 with no check.
uint32_t StartAtStepOne(OnlineTaskCore* task);

// Outcomes of a work item.
inline constexpr uint32_t kWorkItemPending = 0;
inline constexpr uint32_t kWorkItemDone = 1;
inline constexpr uint32_t kWorkItemError = 2;

class TaskWorkItem {
 public:
  TaskWorkItem() = default;
  // Stops a still running worker (the overlapped block it cancels belongs to
  // the task and goes away after this).
  virtual ~TaskWorkItem();
  TaskWorkItem(const TaskWorkItem&) = delete;
  TaskWorkItem& operator=(const TaskWorkItem&) = delete;

  OVERLAPPED* overlapped = nullptr;
  uint32_t cancelResult = 0;
  OnlineThread thread;
  uint32_t started = 0;
  uint32_t outcome = kWorkItemPending;
};

// 1 when a worker was started to cancel the block; 0 when one is started
// already (nothing changes), the block is null or no thread could be made.
uint32_t EnsureOnlineWorker(TaskWorkItem* item, OVERLAPPED* overlapped, const char* name);
// 0 while the worker runs; else the worker is joined and 1 (cancel answered
// 0, or never started) or 2 (the cancel failed).
uint32_t ServiceTaskWorkItem(TaskWorkItem* item);
// Stops a still running worker and waits for its thread to end: a task calls
// it before it frees what the worker's cancel names.
void StopTaskWorkItem(TaskWorkItem* item);

// Where the cancel half of a wait on a task's platform request stands.
enum class CancelState {
  None,     // no time-out or cancel: the request is the caller's to look at
  Running,  // a cancel is under way on the worker
  Ended,    // the request is done with: its cancel ended, or it was cancelled here
};
// The cancel half of a wait on the task's platform request: a cancel that
// failed on the worker fails the task; a time-out (or a cancel message, when
// `cancelEnds`) sets its result and cancels the request on the worker, or
// here when no worker can be had.
CancelState CancelOnTimeOut(OnlineTaskCore* task, TaskWorkItem* worker, OVERLAPPED* request, bool cancelEnds);

// A zeroed block for a task's platform buffers, under the requests' allocation
// tag and aligned to 16; null when there is no memory.
uint8_t* AllocTaskBuffer(uint32_t size);
// Both forms in which the platform ends an enumeration; each counts as success.
inline bool IsEnumerationEnd(uint32_t r) { return r == ERROR_NO_MORE_FILES || r == 0x80070012; }

// Where a task's one platform request stands when a progress query comes.
enum class RequestProgress { NotIssued, Pending, Ended };
// Answers a progress query (TaskProgressQuery, command 2) about `request`:
// 0 before it is issued, the platform's percentage while it is pending (read
// by `percentOf`), 100 once it ended and the task holds no failure. Any other
// message, or a reading that fails, is not answered (0).
uint32_t AnswerProgressQuery(OnlineTaskCore* task, const TaskMessage* message, OVERLAPPED* request,
                             RequestProgress where, DWORD (*percentOf)(const OVERLAPPED*, DWORD*));
// The worker's one pass: the blocking cancel; 0 ends the loop.
uint32_t TaskWorkItemThreadProc(void* context, uint32_t stop, uint32_t* exitCode);
