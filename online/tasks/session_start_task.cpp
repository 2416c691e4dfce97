/*
 * Runs a session start as a numbered state machine: Process passes the stored step to Step once
 * per call, and a step either stays where it is to be polled again or stores the next number. A
 * request is sent by one step, waited for by the next and read by the one after, so the shared
 * `request` carries one request at a time. Steps 0 to 14 are the start itself, 15 to 20 undo it,
 * and 21 is the finish. The member registry supplies the session handle, the in-play mark and the
 * member states that the steps test and change.
 */
#include "online/tasks/session_start_task.h"

#include <cstring>

#include "online/online_data.h"
#include "online/online_thread.h"
#include "online/requests/session_start_record.h"
#include "online/root/online_alloc.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/tasks/session_end_task.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {
constexpr uint32_t kStartDone = 21;
// First step of the undo path: the give-up target from step 12 on, when the start has succeeded.
// Earlier steps give up straight to kStartDone.
constexpr uint32_t kStartEnd = 15;
constexpr uint32_t kConsentBeforeStart = 8;
constexpr uint32_t kConsentBeforeFinalWait = 9;

// The cast is unchecked and relies on Validate having tested the record's real type.
const SessionStartMessage& StartRecord(const OnlineTaskCore* task) {
  return *static_cast<const SessionStartMessage*>(task->GetParams());
}

// A plain function, so that Wait can take it as its `completed` pointer.
void MarkInPlay() {
  if (MemberRegistry* registry = GetMemberRegistry()) registry->inPlay = 1;
}

void ClearInPlay() {
  if (MemberRegistry* registry = GetMemberRegistry()) registry->inPlay = 0;
}
}  // namespace

SessionStartTask::SessionStartTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

SessionStartTask::~SessionStartTask() {
  // The worker is stopped before the request and the buffer go.
  StopTaskWorkItem(&cancelWorker);
  // The handle goes before the buffer it was registered for, so it never names freed memory.
  if (resultHandle != 0) zorn::xapi::ReleaseMessageBlock(resultHandle);
  resultHandle = 0;
  if (resultBuffer != nullptr) OnlineFreeAlt(resultBuffer);
  resultBuffer = nullptr;
}

uint32_t SessionStartTask::Validate() {
  return ValidateParamsAndManager(ParamsKind() == kSessionStartTaskKind &&
                                      dynamic_cast<const SessionStartMessage*>(GetParams()) != nullptr,
                                  GetMemberRegistry());
}

uint32_t SessionStartTask::GetResults(void* results) {
  const auto* out = static_cast<const TaskMessage*>(results);
  if (out == nullptr || out->typeCode != kSessionStartTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

// The session handle is tested here once; the later steps send it without testing it again. A
// return of 2 comes with a result code set, 1 with step 0 stored.
uint32_t SessionStartTask::Start() {
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    return 2;
  }
  const MemberRegistry* registry = GetMemberRegistry();
  if (registry == nullptr || registry->sessionHandle == kNoSessionHandle) {
    SetResult(kTaskResultNoSession, 0);
    return 2;
  }
  SetStep(0);
  return 1;
}

// Cancellation is tested first and wins when both hold. On true the next step is already stored,
// so the caller must return without setting another.
bool SessionStartTask::GaveUp(uint32_t target, bool withTimeout) {
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
  } else if (withTimeout && IsTimedOut()) {
    SetResult(kTaskResultTimedOut, 0);
  } else {
    return false;
  }
  SetStep(target);
  return true;
}

uint32_t SessionStartTask::AskConsent(uint32_t code) {
  NotificationHubBase* hub = GetNotificationHub();
  // Without a hub the answer is 0, the same as a refusal, so the asking step polls on until its
  // time-out.
  return hub != nullptr ? hub->AskGameHandler(code, nullptr, 0, 1, 1, 0) : 0;
}

void SessionStartTask::Fail(uint32_t hr, uint32_t next) {
  SetResult(TranslateError(hr), hr);
  SetStep(next);
}

// Counts the members that are flagged or have a nonzero state, each once even when both hold. With
// 4 expected, two flagged members and one other with state 1 give 3 and the step stays; one more
// gives 4 and it moves on. The match is exact, so a higher count keeps waiting too.
void SessionStartTask::MemberWait(uint32_t ready, uint32_t gaveUp) {
  if (GaveUp(gaveUp, true)) return;
  MemberRegistry* registry = GetMemberRegistry();
  if (registry == nullptr) return;
  for (uint32_t i = 0; i < registry->ValueCount(); ++i) {
    uint32_t member = 0;
    if (registry->GetValueAt(i, &member)) registry->SetMemberState(member, 1);
  }
  const uint8_t flags = StartRecord(this).memberFlags;
  uint32_t count = 0;
  for (uint32_t i = 0; i < registry->MemberCount(); ++i) {
    const bool flagged = registry->GetMemberKind(i) != 0 && registry->GetMemberFlags(i) == flags;
    if (flagged || registry->GetMemberState(i) != 0) ++count;
  }
  if (count != StartRecord(this).expectedMembers) return;
  // Emptied so that the second member wait, in step 14, does not apply the same values again.
  registry->ClearValues();
  SetStep(ready);
}

void SessionStartTask::Wait(uint32_t done, uint32_t giveUp, bool cancelTest, void (*completed)()) {
  // Once the worker runs, only its outcome counts: the step is held while it is pending, then goes
  // to `giveUp`, whether it succeeded or not.
  if (cancelWorker.started) {
    const uint32_t outcome = ServiceTaskWorkItem(&cancelWorker);
    if (outcome == kWorkItemPending) return;
    if (outcome == kWorkItemError) SetResult(kTaskResultFailed, 0);
    SetStep(giveUp);
    return;
  }
  const bool timedOut = IsTimedOut();
  const bool cancelled = cancelTest && IsCancelled();
  // The time-out is looked at before the request, so a request that finished late still counts as
  // timed out and `completed` does not run.
  if (!timedOut && !cancelled) {
    if (RequestPending(request)) return;
    if (completed != nullptr) completed();
    SetStep(done);
    return;
  }
  SetResult(timedOut ? kTaskResultTimedOut : kTaskResultCancelled, 0);
  // A true return keeps the step, so that later passes poll the worker; otherwise the request is
  // cancelled right here.
  if (EnsureOnlineWorker(&cancelWorker, &request, nullptr)) return;
  XCancelOverlapped(&request);
  SetStep(giveUp);
}

void SessionStartTask::PreStart() {
  if (GaveUp(kStartDone, false)) return;
  const MemberRegistry* registry = GetMemberRegistry();
  const SessionStartMessage& record = StartRecord(this);
  resultBufferSize = 0;
  uint32_t size = 0;
  // Called first with no buffer, only to learn the size. ERROR_INSUFFICIENT_BUFFER with a nonzero
  // size is the answer needed to go on.
  const uint32_t query =
      SessionPreStartRequest(registry->sessionHandle, 0, record.preStartValue, &size, 0, nullptr);
  if (query != ERROR_INSUFFICIENT_BUFFER || size == 0) {
    Fail(query, kStartDone);
    return;
  }
  if (resultHandle != 0) zorn::xapi::ReleaseMessageBlock(resultHandle);
  resultHandle = 0;
  if (resultBuffer != nullptr) OnlineFreeAlt(resultBuffer);
  SetOnlineAllocTag(kOnlineTagRequests);
  resultBuffer = static_cast<uint8_t*>(OnlineAllocFlags(size, 16));
  SetOnlineAllocTag(0);
  if (resultBuffer == nullptr) {
    SetResult(kTaskResultNoMemory, 0);
    SetStep(kStartDone);
    return;
  }
  resultBufferSize = size;
  std::memset(resultBuffer, 0, size);
  resultHandle = zorn::xapi::RegisterMessageBlock(resultBuffer, size);
  // The OVERLAPPED is shared by all requests of the task, so what the last one left is cleared
  // before each send.
  request = OVERLAPPED{};
  const uint32_t hr =
      SessionPreStartRequest(registry->sessionHandle, 0, record.preStartValue, &size, resultHandle, &request);
  if (hr == 0 || hr == ERROR_IO_PENDING) {
    StartTimer();
    SetStep(7);
  } else {
    Fail(hr, kStartDone);
  }
}

void SessionStartTask::SendStart() {
  if (GaveUp(kStartDone, false)) return;
  const MemberRegistry* registry = GetMemberRegistry();
  if (registry->inPlay != 0) {
    SetResult(kTaskResultNoSession, 0);
    SetStep(kStartDone);
    return;
  }
  request = OVERLAPPED{};
  const uint32_t hr = SessionStartRequest(registry->sessionHandle, 0, &request);
  if (hr == 0 || hr == ERROR_IO_PENDING) {
    StartTimer();
    SetStep(10);
  } else {
    Fail(hr, kStartDone);
  }
}

void SessionStartTask::SendEnd() {
  const MemberRegistry* registry = GetMemberRegistry();
  // With nothing in play no request is sent, so the wait and read steps 16 and 17 are skipped.
  if (registry->inPlay == 0) {
    SetResult(kTaskResultNoSession, 0);
    SetStep(18);
    return;
  }
  request = OVERLAPPED{};
  const uint32_t hr = SendSessionRequest(kXmsgSessionEnd, registry->sessionHandle, &request);
  if (hr == 0 || hr == ERROR_IO_PENDING) {
    StartTimer();
    SetStep(16);
  } else if (SessionResultTolerated(hr)) {
    SetStep(18);
  } else {
    Fail(hr, kStartDone);
  }
}

// `benignEnds` lets tolerated errors pass as success; only the end request uses it.
void SessionStartTask::ReadResult(uint32_t next, bool benignEnds) {
  const uint32_t hr = SessionRequestResult(&request);
  if (hr == 0 || (benignEnds && SessionResultTolerated(hr)))
    SetStep(next);
  else
    Fail(hr, kStartDone);
}

// Process has already checked that the registry exists, so the cases use it without a test. A case
// that returns without storing a step runs again on the next call.
void SessionStartTask::Step(uint32_t step) {
  MemberRegistry* registry = GetMemberRegistry();
  const SessionStartMessage& record = StartRecord(this);
  switch (step) {
    case 0:
      if (GaveUp(kStartDone, false)) return;
      StartTimer();
      SetStep(1);
      return;
    case 1:
      if (GaveUp(kStartDone, true)) return;
      if (AskConsent(kConsentBeforeStart) != 0) {
        // A fresh timer gives the member check its full time. Steps 3 and 4 do not restart it, so
        // the member wait gets only what is left.
        StartTimer();
        SetStep(2);
      }
      return;
    case 2: {
      if (GaveUp(kStartDone, true)) return;
      for (uint32_t i = 0; i < registry->MemberCount(); ++i) {
        if (registry->GetMemberState(i) != 0) return;  // a member is still busy
      }
      // An unranked session without the member wait runs 2, 9, 10; a ranked one with it runs 2, 3,
      // 4, 5, 6, 7, 8, 9.
      SetStep(record.waitForMembers != 0 ? 3 : registry->ranked != 0 ? 6 : 9);
      return;
    }
    case 3:
      if (!GaveUp(kStartDone, false)) SetStep(4);
      return;
    case 4:
      MemberWait(5, kStartDone);
      return;
    case 5:
      if (!GaveUp(kStartDone, false)) SetStep(registry->ranked != 0 ? 6 : 9);
      return;
    case 6:
      PreStart();
      return;
    case 7:
      Wait(8, kStartDone, true, nullptr);
      return;
    case 8:
      ReadResult(9, false);
      return;
    case 9:
      SendStart();
      return;
    case 10:
      Wait(11, kStartDone, true, MarkInPlay);
      return;
    case 11:
      ReadResult(12, false);
      return;
    case 12:
      if (GaveUp(kStartEnd, false)) return;
      StartTimer();
      SetStep(13);
      return;
    case 13:
      if (GaveUp(kStartEnd, true)) return;
      if (AskConsent(kConsentBeforeFinalWait) != 0) {
        StartTimer();
        SetStep(14);
      }
      return;
    case 14:
      MemberWait(kStartDone, kStartEnd);
      return;
    case 15:
      SendEnd();
      return;
    case 16: {
      CapTimeoutWhileHubChecks(this);
      // Cancellation is not tested, because a cancelled task can be what led here and the end
      // request would be given up at once. Both targets are 17, so the result is read either way.
      Wait(17, 17, false, ClearInPlay);
      return;
    }
    case 17:
      ReadResult(18, true);
      return;
    case 18:
      StartTimer();
      SetStep(19);
      return;
    case 19:
      if (IsCancelled()) {
        SetResult(kTaskResultCancelled, 0);
        SetStep(20);
      } else if (IsTimedOut() || AskConsent(kConsentBeforeStart) != 0) {
        // A time-out moves on like consent does and leaves the stored result code as it was.
        SetStep(20);
      }
      return;
    case 20:
      // Step 2 waits for every state to be 0, so states left set here would hold up a later start.
      for (uint32_t i = 0; i < registry->MemberCount(); ++i) registry->SetMemberState(i, 0);
      SetStep(kStartDone);
      return;
    default:
      return;
  }
}

uint32_t SessionStartTask::Process() {
  const uint32_t step = GetStep();
  // Tested before the registry, so a finished task still reports 1 when the registry is gone.
  if (step == kStartDone) {
    if (MemberRegistry* registry = GetMemberRegistry()) registry->ClearValues();
    return 1;
  }
  if (step > kStartDone || GetMemberRegistry() == nullptr) return 0;
  Step(step);
  return 0;
}
