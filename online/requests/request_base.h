// The base of every online request class: its life states (0 built, 1 ready
// to start, 2 working, 3 work over, 4 finished with status 0, 5 finished with
// a filtered status), the step that drives it, cancellation, completion with
// a status and a value, and the mapping of a task's result code to a status.
// A request listens on the event dispatcher's request list (its event
// interface) and its peer-message list (its message interface) while it
// lives. TaskRequest adds the task it works through.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "online/managers/event_dispatcher.h"
#include "online/online_data.h"
#include "online/online_timer.h"
#include "online/request_payload.h"
#include "online/requests/online_request.h"
#include "online/requests/task_message.h"

class SessionServices;

// The library's status codes the base itself produces.
inline constexpr uint32_t kRequestStatusNoStorage = 0x10000001;
inline constexpr uint32_t kRequestManagerGone = 0x10000003;
inline constexpr uint32_t kRequestStatusUnusable = 0x10000005;
inline constexpr uint32_t kRequestStatusTimedOut = 0x10000006;
inline constexpr uint32_t kRequestGenericFailure = 0x10000008;
inline constexpr uint32_t kRequestStatusCancelled = 0x10000009;
inline constexpr uint32_t kRequestStatusServiceDown = 0x20000002;

inline constexpr uint32_t kRequestStateBuilt = 0;
inline constexpr uint32_t kRequestStateReady = 1;
inline constexpr uint32_t kRequestStateWorking = 2;
inline constexpr uint32_t kRequestStateWorkOver = 3;
inline constexpr uint32_t kRequestStateSucceeded = 4;
inline constexpr uint32_t kRequestStateEnded = 5;

// A request class is an OnlineRequest: the operations drive it through the
// state answer (2 while it runs, then 4 or 5) and read its status and value.
class RequestBase : public OnlineRequest, public OnlineEventListener, public PeerMessageListener {
 public:
  // Registers both interfaces with the event dispatcher (when there is one).
  explicit RequestBase(void* argument, uint32_t kind = 0, uint32_t mode = 0);
  RequestBase(const RequestBase&) = delete;
  RequestBase& operator=(const RequestBase&) = delete;
  ~RequestBase() override;  // OnlineListenerDtor: both interfaces unregistered

  // The life step; answers the state after it.
  virtual uint32_t RequestStep();
  // The status a finished request ends with (called with a non-zero status).
  // The base keeps it.
  virtual uint32_t FilterFinalStatus(uint32_t status) { return status; }
  // The completion status for a task's result code (the base table).
  virtual uint32_t RequestMapReplyCode(uint32_t code);
  // Cancels once: 1 when this call cancelled the request.
  virtual uint32_t RequestFire(uint32_t reason);
  // The class's reaction to a cancellation; non-zero when it takes effect.
  virtual uint32_t RequestCancelHook(uint32_t /*reason*/) { return 1; }
  // 1 when work was started; 0 when the request cannot go on.
  virtual uint32_t RequestStart() { return 0; }
  // 0 while the work goes on, non-zero when it is over.
  virtual uint32_t RequestUpdate() { return 1; }
  virtual void RequestFinish() {}

  // One life step per state answer: 2 until the request has finished, then
  // 4 (status 0) or 5.
  uint32_t StateAnswer() override;
  uint32_t CompletionQuery() override { return ended; }

  // The pattern's other names for the same operations.
  uint32_t Update() { return RequestStep(); }
  uint32_t Cancel(uint32_t code) { return RequestFire(code); }
  uint32_t MapStatus(uint32_t code) { return RequestMapReplyCode(code); }

  uint32_t lifecyclePhase = kRequestStateBuilt;
  void* operation;  // the argument record (the operation body's); status and value are the OnlineRequest's
  float pause = kRequestDisarmedDelay;  // the start delay
  float timeLimit;
  OnlineTimer pauseTimer;
  uint32_t cancelRequested = 0;
  SessionServices* taskService = nullptr;
  uint32_t cancelReason = 0;
};

// Status = status; value = the value when the status is non-zero, else 0.
void CompleteRequest(RequestBase* request, uint32_t status, uint32_t value);
// A start that refuses: the request completes with `status` (value 0) and
// does not go on running (0).
inline uint32_t RefuseStart(RequestBase* request, uint32_t status) {
  CompleteRequest(request, status, 0);
  return 0;
}
inline float GetRequestTimeLimit(const RequestBase* request) { return request->timeLimit; }
inline void SetRequestTimeLimit(RequestBase* request, float seconds) { request->timeLimit = seconds; }
// The user manager's time-limit setting, once set, is the limit; else each
// participant beyond two adds a step, up to the most a limit grows to.
void ScaleRequestTimeLimit(RequestBase* request, uint32_t participants);
// The base cancel entry that a class's own abort entry ends in: the base's
// cancel with the code (not the class's override again); answers 0.
inline uint32_t CancelViaVirtual(RequestBase* request, uint32_t code) {
  request->RequestBase::RequestFire(code);
  return 0;
}
// The abort entry of a class that remembers it was aborted (its final
// status reads the mark): sets the mark, then the base's cancel.
inline uint32_t AbortViaVirtual(RequestBase* request, uint32_t* aborted, uint32_t code) {
  *aborted = 1;
  return CancelViaVirtual(request, code);
}
// A cancelled request's mapped status as its cancel reason overrides it:
// reason 2 reads as a time-out, 3 as the service going down.
inline uint32_t StatusForCancelReason(const RequestBase* request, uint32_t mapped) {
  if (request->cancelRequested == 0) return mapped;
  if (request->cancelReason == 2) return kRequestStatusTimedOut;
  if (request->cancelReason == 3) return kRequestStatusServiceDown;
  return mapped;
}
// Codes a request's status map turns into one result.
struct StatusTurn {
  uint32_t result;
  std::initializer_list<uint32_t> codes;
};
// A request's final-status map written as lists: the library's own codes
// 0x10000001..0x1000000A and the `kept` ones stay, a `turned` code becomes
// its group's result, any other reads as the generic failure.
uint32_t MapListedStatus(uint32_t status, std::initializer_list<uint32_t> kept,
                         std::initializer_list<StatusTurn> turned = {});
// The codes every session request's status map keeps as they are.
bool KeepsSessionStatus(uint32_t status);
// The member-failure reaction: the base's cancel with the code when the
// failing member is the own console, else with a time-out; answers 0 so the
// dispatcher goes on offering the event.
uint32_t CancelOnMemberFailure(RequestBase* request, uint32_t key, uint32_t code);
// The stop signal (with `reason`) for the request's task: 1 when the task
// no longer runs or took the signal; 0 without the task service or when it
// refused the signal.
uint32_t SignalTaskStop(RequestBase* request, const TaskHandle* task, uint32_t reason);
// The cancel of a request that runs a network operation or a task: a busy
// network is asked to stop and the request goes on until it has (0); else
// the task is signalled with the request's cancel reason.
uint32_t CancelNetworkThenTask(RequestBase* request, const TaskHandle* task);
// The request's argument record as its payload class when it has `type`;
// null for none or another type.
template <typename Payload>
Payload* RequestArgumentOf(RequestBase* request, uint32_t type) {
  auto* record = static_cast<RequestPayload*>(request->operation);
  if (record == nullptr || record->typeCode != type) return nullptr;
  return static_cast<Payload*>(record);
}
// The same for a request that works through its task service: null too
// without the service.
template <typename Payload>
Payload* TaskArgumentOf(RequestBase* request, uint32_t type) {
  return request->taskService != nullptr ? RequestArgumentOf<Payload>(request, type) : nullptr;
}
// Answers 0 and does nothing: installed where an operation must answer.
inline uint32_t ReturnZero(const void*) { return 0; }
// The base table alone (LiveReplyCode -> status).
uint32_t MapLiveReplyCode(uint32_t code);

// A request that works through one task. A task still listed when the
// request goes is asked to stop and released, so that no table slot is
// lost to it.
class TaskRequest : public RequestBase {
 public:
  explicit TaskRequest(void* argument, uint32_t kind = 0, uint32_t mode = 0)
      : RequestBase(argument, kind, mode) {}
  ~TaskRequest() override;

  TaskHandle task;
};

// The common task start: cancelled -> 0x10000009; no task service -> the
// unusable code; a table that took no task -> 0x10000001; else 1.
uint32_t TaskRequestStart(TaskRequest* request, uint32_t kind, const TaskMessage* message);
// The request's task started and its handle kept: 1; a task table that took
// no task completes the request with kRequestStatusNoStorage (nothing would
// ever end a task that was not started): 0.
uint32_t StartRequestTask(TaskRequest* request, uint32_t kind, const TaskMessage* message);
// The common task update: 0 while the task runs; then the reply into
// `reply` (1, status 0) or the mapped result code and value (1).
uint32_t TaskRequestPoll(TaskRequest* request, TaskMessage* reply);
// A task that ended without a reply: the request completes with the task's
// result code, mapped by the request's class, and its result value.
void CompleteWithTaskResult(RequestBase* request, TaskHandle* task);
