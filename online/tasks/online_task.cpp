/*
 * Drives a task through Validate, Start, Process and Finish, one phase call per Update, and
 * supplies the helpers the task classes share. Phases answer 0 to be called again, 1 to move on
 * and 2 to complete at once, while the result code and detail are kept apart from the state.
 * Cancelling a platform request can block, so CancelOnTimeOut hands it to a TaskWorkItem thread
 * and later calls poll that thread. The worker fields are written before the thread starts and its
 * answer is read after it has stopped, so they need no lock.
 */
#include "online/tasks/online_task.h"

#include <cstring>

#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/task_message.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/services/notification_hub.h"
#include "online/tasks/live_result_map.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xprofile.h"

OnlineTaskCore::OnlineTaskCore(TaskMessage* p, float seconds) : params(p), timeoutSeconds(seconds) {
  ClearTriple(&timer);
}

// The task owns its parameters and deletes them here, so whoever passed them in must not.
OnlineTaskCore::~OnlineTaskCore() {
  if (params != nullptr) {
    TaskMessage* owned = params;
    params = nullptr;
    OnlineDelete(owned, 1);
  }
}

uint32_t OnlineTaskCore::TranslateError(uint32_t hr) {
  // The hub translates; before it exists (or after it went) the same map.
  if (NotificationHub* hub = GetNotificationHub()) return hub->TranslateError(hr);
  return LiveResultMap(hr);
}

uint32_t OnlineTaskCore::IsComplete() { return state == kTaskStateComplete ? 1 : 0; }
uint32_t OnlineTaskCore::IsCancelled() { return cancelled; }
uint32_t OnlineTaskCore::GetResultCode() { return resultCode; }
uint32_t OnlineTaskCore::GetResultDetail() { return resultDetail; }

// Moves on by at most one state per call, so a task that overrides no phase needs four updates to
// complete. Process is called again on every update for as long as it answers 0.
void OnlineTaskCore::Update() {
  switch (state) {
    case kTaskStateValidate:
      state = Validate() != 0 ? kTaskStateStart : kTaskStateComplete;
      return;
    case kTaskStateStart: {
      const uint32_t answer = Start();
      if (answer == 1) state = kTaskStateProcess;
      if (answer == 2) state = kTaskStateComplete;
      return;
    }
    case kTaskStateProcess: {
      const uint32_t answer = Process();
      if (answer == 1) state = kTaskStateFinish;
      if (answer == 2) state = kTaskStateComplete;
      return;
    }
    case kTaskStateFinish: {
      const uint32_t answer = Finish();
      if (answer == 1 || answer == 2) state = kTaskStateComplete;
      // Only a finished attempt is retried; the flag word is not consulted.
      if (state == kTaskStateComplete && retries.count > 0 && (resultCode != 0 || resultDetail != 0)) {
        --retries.count;
        resultCode = 0;
        resultDetail = 0;
        state = kTaskStateValidate;
      }
      return;
    }
    case kTaskStateComplete:
      return;
    default:
      resultCode = kTaskResultFailed;
      resultDetail = 0;
      return;
  }
}

uint32_t OnlineTaskCore::GetResults(void*) { return 0; }
uint32_t OnlineTaskCore::HandlePeerEvent(const HubEvent*) { return 0; }
uint32_t OnlineTaskCore::HandleEvent(const HubEvent*) { return 0; }
// The classes that override none of the four phases complete at once with 0.
uint32_t OnlineTaskCore::Validate() { return 1; }
uint32_t OnlineTaskCore::Start() { return 1; }
uint32_t OnlineTaskCore::Process() { return 1; }
uint32_t OnlineTaskCore::Finish() { return 1; }
uint32_t OnlineTaskCore::Release() { return 0; }
uint32_t OnlineTaskCore::HandleMessage(const TaskMessage*) { return 0; }
uint32_t OnlineTaskCore::Cancel() { return 0; }
uint32_t OnlineTaskCore::ClassSpecific() { return 0; }

void OnlineTaskCore::SetResult(uint32_t code, uint32_t detail) {
  resultCode = code;
  // The detail is dropped on success, since a leftover detail beside code 0 would make Update
  // retry a task that succeeded.
  resultDetail = code != 0 ? detail : 0;
}

void OnlineTaskCore::StartTimer() { TimerStart(&timer); }

uint32_t OnlineTaskCore::IsTimedOut() const { return TimerElapsed(&timer) > timeoutSeconds ? 1 : 0; }

uint32_t OnlineTaskCore::ParamsKind() const { return params != nullptr ? params->typeCode : 0; }

uint32_t OnlineTaskCore::ValidateParamsAndManager(bool paramsFit, const void* manager) {
  // Wrong parameters take precedence when the manager is missing too.
  const uint32_t code = !paramsFit ? kTaskResultBadParams : manager == nullptr ? kTaskResultFailed : 0;
  if (code == 0) return 1;
  SetResult(code, 0);
  return 0;
}

OnlineTask::OnlineTask(TaskMessage* p, float seconds) : OnlineTaskCore(p, seconds) {}

uint32_t OnlineTaskRelease(OnlineTaskCore* task) { return task != nullptr ? task->Release() : 0; }

uint32_t DeliverTaskMessage(OnlineTaskCore* task, const TaskMessage* message) {
  if (task == nullptr || message == nullptr) return 0;
  if (task->IsComplete() || task->IsCancelled()) return 0;
  if (message->typeCode == kTaskSignalType) {
    // A type-1 record that is not a signal carries no argument.
    const auto* signal = dynamic_cast<const TaskSignalMessage*>(message);
    // The argument is stored before Cancel runs so that an override can read it. The base Cancel
    // answers 0, so a class that does not override it is never marked cancelled by this message.
    task->cancelArgument = signal != nullptr ? signal->value : 0;
    const uint32_t answer = task->Cancel();
    if (answer != 0) task->cancelled = 1;
    return answer;
  }
  return task->HandleMessage(message);
}

uint32_t StartAtStepOne(OnlineTaskCore* task) {
  task->SetStep(1);
  return 1;
}

TaskWorkItem::~TaskWorkItem() { StopTaskWorkItem(this); }

void StopTaskWorkItem(TaskWorkItem* item) {
  if (OnlineThreadIsCreated(&item->thread) && OnlineThreadIsRunning(&item->thread))
    OnlineThreadRequestStop(&item->thread);
  OnlineThreadStop(&item->thread);
}

// Polled once per update; the caller may read the request only on None. After Ended the caller
// must leave its waiting step, because the time-out still holds and another call would cancel
// again.
CancelState CancelOnTimeOut(OnlineTaskCore* task, TaskWorkItem* worker, OVERLAPPED* request,
                            bool cancelEnds) {
  // A running worker is serviced before the time-out is looked at, so one time-out starts one
  // cancel. The result was set when the worker started; a failed cancel replaces it with
  // kTaskResultFailed.
  if (worker->started) {
    const uint32_t outcome = ServiceTaskWorkItem(worker);
    if (outcome == kWorkItemPending) return CancelState::Running;
    if (outcome == kWorkItemError) task->SetResult(kTaskResultFailed, 0);
    return CancelState::Ended;
  }
  if (!task->IsTimedOut() && !(cancelEnds && task->IsCancelled())) return CancelState::None;
  // The time-out wins when the task is both late and cancelled.
  task->SetResult(task->IsTimedOut() ? kTaskResultTimedOut : kTaskResultCancelled, 0);
  // Without a worker the cancel runs on the calling thread, which may block until it is through.
  if (EnsureOnlineWorker(worker, request, nullptr)) return CancelState::Running;
  XCancelOverlapped(request);
  return CancelState::Ended;
}

uint8_t* AllocTaskBuffer(uint32_t size) {
  SetOnlineAllocTag(kOnlineTagRequests);
  auto* block = static_cast<uint8_t*>(OnlineAllocFlags(size, 16));
  SetOnlineAllocTag(0);
  if (block != nullptr) std::memset(block, 0, size);
  return block;
}

uint32_t AnswerProgressQuery(OnlineTaskCore* task, const TaskMessage* message, OVERLAPPED* request,
                             RequestProgress where, DWORD (*percentOf)(const OVERLAPPED*, DWORD*)) {
  // The answer is written into the caller's own message, so the query object must not really be
  // constant. A null message fails the cast and is answered 0.
  auto* query = const_cast<TaskProgressQuery*>(dynamic_cast<const TaskProgressQuery*>(message));
  if (query == nullptr || query->command != 2) return 0;
  if (where == RequestProgress::Pending) {
    if (request->Internal == ERROR_IO_PENDING) {
      DWORD percent = 0;
      if (percentOf(request, &percent) != 0) return 0;
      query->result = percent;
      return 1;
    }
    // The request has ended but the task has not yet noticed. FALSE keeps this from waiting, and a
    // request that failed gives no percentage.
    DWORD transferred = 0;
    if (XGetOverlappedResult(request, &transferred, FALSE) != 0) return 0;
    query->result = 100;
    return 1;
  }
  if (where == RequestProgress::Ended) {
    if (task->GetResultCode() != 0) return 0;
    query->result = 100;
    return 1;
  }
  query->result = 0;
  return 1;
}

// Runs on the worker thread and touches only the overlapped pointer and cancelResult; started and
// outcome belong to the polling side.
uint32_t TaskWorkItemThreadProc(void* context, uint32_t, uint32_t*) {
  if (context != nullptr) {
    auto* item = static_cast<TaskWorkItem*>(context);
    item->cancelResult = XCancelOverlapped(item->overlapped);
  }
  return 0;
}

uint32_t EnsureOnlineWorker(TaskWorkItem* item, OVERLAPPED* overlapped, const char* name) {
  if (item->started) return 0;
  item->outcome = kWorkItemPending;
  if (overlapped == nullptr) {
    item->started = 0;
    return 0;
  }
  // Set before the thread starts, because the worker may read them at once.
  item->overlapped = overlapped;
  item->cancelResult = 0;
  if (OnlineThreadStart(&item->thread, TaskWorkItemThreadProc, item, kTaskWorkerPriority,
                        kTaskWorkerStackBytes, name, kTaskWorkerIntervalMs)) {
    item->started = 1;
    return 1;
  }
  item->started = 0;
  return 0;
}

uint32_t ServiceTaskWorkItem(TaskWorkItem* item) {
  if (OnlineThreadIsRunning(&item->thread)) {
    item->outcome = kWorkItemPending;
    return kWorkItemPending;
  }
  // The thread is stopped before cancelResult is read. Clearing started then lets the item be used
  // for another cancel.
  OnlineThreadStop(&item->thread);
  item->outcome = item->cancelResult == 0 ? kWorkItemDone : kWorkItemError;
  item->started = 0;
  return item->outcome;
}
