/*
 * Drives a request through its phases and ties it to the tasks of the session service. StateAnswer
 * runs RequestStep, which calls RequestStart, then RequestUpdate until it returns non-zero, then
 * RequestFinish and, for a failure, FilterFinalStatus. The task helpers start a task, poll it and
 * turn its result code into the request's status through CompleteRequest. A cancel only signals
 * the work; the request still ends through the same phases.
 */
#include "online/requests/request_base.h"

#include <cmath>

#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/session_services.h"
#include "online/transport_bridge.h"

RequestBase::RequestBase(void* argument, uint32_t kind, uint32_t mode)
    : OnlineRequest(kind, mode, argument), operation(argument), timeLimit(kDefaultRequestTimeLimit) {
  ClearTriple(&pauseTimer);
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher()) {
    // The casts select the two listener bases, and the destructor must pass the same two pointers
    // to remove them.
    AddEventListenerA(dispatcher, static_cast<PeerMessageListener*>(this));
    AddEventListenerB(dispatcher, static_cast<OnlineEventListener*>(this));
  }
}

RequestBase::~RequestBase() {
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher()) {
    RemoveEventListenerA(dispatcher, static_cast<PeerMessageListener*>(this));
    RemoveEventListenerB(dispatcher, static_cast<OnlineEventListener*>(this));
  }
}

uint32_t RequestBase::RequestStep() {
  // While paused, the phase stands still and no hook runs. The comparison is strict, so a pause of
  // 5 still holds at exactly 5 elapsed. Disarming it afterwards lets later steps skip the timer.
  if (pause > kRequestDisarmedDelay) {
    if (!(TimerElapsed(&pauseTimer) > pause)) return lifecyclePhase;
    TimerStop(&pauseTimer);
    pause = kRequestDisarmedDelay;
  }
  // Moves at most one phase per call. A request whose start and first update succeed answers 2, 2,
  // 2, then 4; one refused at its start and left with a non-zero status answers 2, 2, then 5.
  switch (lifecyclePhase) {
    case kRequestStateBuilt:
      lifecyclePhase = kRequestStateReady;
      break;
    case kRequestStateReady:
      lifecyclePhase = RequestStart() != 0 ? kRequestStateWorking : kRequestStateWorkOver;
      break;
    case kRequestStateWorking:
      if (RequestUpdate() != 0) lifecyclePhase = kRequestStateWorkOver;
      break;
    case kRequestStateWorkOver:
      // Runs before the status is read, so the hook can still change the outcome.
      RequestFinish();
      if (status == 0) {
        lifecyclePhase = kRequestStateSucceeded;
      } else {
        status = FilterFinalStatus(status);
        // The filter may turn a failure into 0. The phase still becomes kRequestStateEnded, yet
        // StateAnswer reports 4 because it tests the status.
        if (status == 0) value = 0;
        lifecyclePhase = kRequestStateEnded;
      }
      break;
    case kRequestStateSucceeded:
    case kRequestStateEnded:
      break;
    default:
      status = kRequestStatusUnusable;
      value = 0;
      break;
  }
  return lifecyclePhase;
}

uint32_t RequestBase::RequestMapReplyCode(uint32_t code) { return MapLiveReplyCode(code); }

// Replaces the scripted countdown, so framesLeft plays no part. Once ended is set, no further step
// runs.
uint32_t RequestBase::StateAnswer() {
  if (!ended) {
    RequestStep();
    ended = lifecyclePhase == kRequestStateSucceeded || lifecyclePhase == kRequestStateEnded ? 1 : 0;
  }
  return stateWord = !ended ? 2u : status == 0 ? 4u : 5u;
}

uint32_t RequestBase::RequestFire(uint32_t reason) {
  if (cancelRequested) return 0;
  // Stored before the hook runs, because a hook may pass it on, as CancelNetworkThenTask does.
  cancelReason = reason == kRequestStatusTimedOut ? 2 : reason == kRequestStatusServiceDown ? 3 : 1;
  // A refusal leaves cancelRequested clear, so a later call can try again with its own reason;
  // after an accepted cancel, further calls do nothing.
  if (RequestCancelHook(reason) == 0) return 0;
  cancelRequested = 1;
  return 1;
}

// Only records the outcome; the phase moves when the calling hook returns. The value is kept for
// failures alone: status 0 with value 7 stores 0.
void CompleteRequest(RequestBase* request, uint32_t status, uint32_t value) {
  request->status = status;
  request->value = status != 0 ? value : 0;
}

void ScaleRequestTimeLimit(RequestBase* request, uint32_t participants) {
  const UserManager* users = GetUserManager();
  if (users != nullptr && users->floatAChanged != 0) {
    // A changed user setting replaces the limit outright and is not held to the maximum.
    request->timeLimit = OnlineGetFloatA(users);
    return;
  }
  // Also keeps the unsigned subtraction below from wrapping for 0 or 1 participants.
  if (participants <= 2) return;
  // In single precision, the product and the sum fused.
  const float scaled = std::fmaf(float(participants - 2), kRequestTimeLimitStep, request->timeLimit);
  request->timeLimit = scaled < kMaxRequestTimeLimit ? scaled : kMaxRequestTimeLimit;
}

uint32_t MapLiveReplyCode(uint32_t code) {
  struct Pair {
    uint32_t code, status;
  };
  static constexpr Pair kTable[] = {
      {0, 0},
      {0x00010001, 0x10000001},
      {0x00010002, 0x1000000B},
      {0x00010004, 0x10000002},
      {0x00010005, 0x40000002},
      {0x00010006, 0x1000000A},
      {0x00010007, 0x20000009},
      {0x00010009, 0x10000007},
      {0x00020001, 0x40000001},
      {0x00020002, 0x40000007},
      {0x00020003, 0x40000007},
      {0x00020004, 0x10000004},
      {0x00020005, 0x20000007},
      {0x00020006, 0x20000009},
      {0x00040001, 0x10000005},
      {0x00040002, 0x40000006},
      {0x00080001, 0x10000003},
      {0x00080002, 0x20000008},
      {0x00080003, 0x40000003},
      {0x00080004, 0x2000000A},
      {0x00080005, 0x20000002},
      {0x00100001, 0x10000006},
      {0x00100003, 0x10000009},
      {0x00100004, 0x40000009},
      {0x00100005, 0x20000003},
      {0x00100006, 0x20000004},
      {0x00100007, 0x40000008},
      {0x00100008, 0x40000004},
      {0x00100009, 0x40000005},
      {0x0010000A, 0x40000006},
  };
  // Matches whole codes only: 0x00010001 gives 0x10000001, while the unlisted 0x00010003 falls
  // through to the generic failure.
  for (const Pair& p : kTable) {
    if (p.code == code) return p.status;
  }
  return kRequestGenericFailure;
}

TaskRequest::~TaskRequest() {
  if (taskService == nullptr || !TaskHandleIsSet(task)) return;
  if (taskService->IsTaskRunning(&task)) {
    // A running task is told to stop before its handle is released, since the message needs the
    // handle.
    const TaskSignalMessage stop(0);
    taskService->SendTaskMessage(&task, &stop);
  }
  taskService->ReleaseTask(&task);
}

uint32_t TaskRequestStart(TaskRequest* request, uint32_t kind, const TaskMessage* message) {
  // A cancel can be accepted before the start; checking it first avoids launching a task only to
  // stop it. The 0 can serve as RequestStart's answer and sends the request to its finish.
  if (request->cancelRequested) {
    CompleteRequest(request, kRequestStatusCancelled, 0);
    return 0;
  }
  if (request->taskService == nullptr || message == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 0;
  }
  return StartRequestTask(request, kind, message);
}

uint32_t StartRequestTask(TaskRequest* request, uint32_t kind, const TaskMessage* message) {
  // Uses taskService unchecked, so the caller must have tested it. The time limit is handed over
  // here; scaling it has to come earlier.
  request->task = request->taskService->StartTask(kind, message, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->task)) {
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    return 0;
  }
  return 1;
}

uint32_t TaskRequestPoll(TaskRequest* request, TaskMessage* reply) {
  SessionServices* service = request->taskService;
  if (service == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 1;
  }
  if (service->IsTaskRunning(&request->task)) return 0;
  // A fetched reply ends the request with its status untouched. Without one, or with a null reply,
  // the task's result code decides, and code 0 still means success under the default map.
  if (reply != nullptr && service->FetchTaskReply(&request->task, reply)) return 1;
  CompleteWithTaskResult(request, &request->task);
  return 1;
}

void CompleteWithTaskResult(RequestBase* request, TaskHandle* task) {
  SessionServices* service = request->taskService;
  const uint32_t value = service->GetTaskResultValue(task);
  const uint32_t code = service->GetTaskResultCode(task);
  // The mapping is a virtual call, so a request class can read the codes its own way. The service
  // must not be null here.
  CompleteRequest(request, request->RequestMapReplyCode(code), value);
}

uint32_t SignalTaskStop(RequestBase* request, const TaskHandle* task, uint32_t reason) {
  if (request->taskService == nullptr) return 0;
  // A task that no longer runs counts as stopped, so the answer is 1 without a message.
  if (!request->taskService->IsTaskRunning(task)) return 1;
  const TaskSignalMessage stop(reason);
  return request->taskService->SendTaskMessage(task, &stop) != 0 ? 1 : 0;
}

uint32_t CancelNetworkThenTask(RequestBase* request, const TaskHandle* task) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return 0;
  if (IsNetworkBusy(core)) {
    NetworkCoreSetNetSessionValueA(core, 1);
    // Returned by a cancel hook, this 0 keeps the cancel open, so a later attempt can reach the
    // task once the network is idle.
    return 0;
  }
  return SignalTaskStop(request, task, request->cancelReason);
}

// The order decides: the first range is kept even if a turn lists one of its codes, and a code in
// both lists is kept, not turned.
uint32_t MapListedStatus(uint32_t status, std::initializer_list<uint32_t> kept,
                         std::initializer_list<StatusTurn> turned) {
  if (status >= 0x10000001 && status <= 0x1000000A) return status;
  for (uint32_t code : kept) {
    if (code == status) return status;
  }
  for (const StatusTurn& turn : turned) {
    for (uint32_t code : turn.codes) {
      if (code == status) return turn.result;
    }
  }
  return kRequestGenericFailure;
}

bool KeepsSessionStatus(uint32_t status) {
  // The library's own codes but the time-out and the cancel, which each map reads for itself.
  if (status >= 0x10000001 && status <= 0x1000000A) return status != 0x10000006 && status != 0x10000009;
  return status == 0x40000001 || status == 0x40000002 || status == 0x40000007;
}

uint32_t CancelOnMemberFailure(RequestBase* request, uint32_t key, uint32_t code) {
  // A failure of the local peer passes its code on as the reason; another peer's counts as a
  // time-out, giving cancelReason 2. The qualified call bypasses any override of RequestFire.
  request->RequestBase::RequestFire(key == GetPeerKeysLocalKey() ? code : kRequestStatusTimedOut);
  return 0;
}
