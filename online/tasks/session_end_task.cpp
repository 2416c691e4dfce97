/*
 * Ends play in the current session with a step machine that does one step for each Process call.
 * Issue sends the request, Wait polls or cancels it, ReadResult judges the answer, and the later
 * steps reset the members' states in the registry. The session handle is only read, never closed,
 * so the session itself remains. With a request that is finished at the first poll, a good run
 * takes seven calls from issue to done.
 */
#include "online/tasks/session_end_task.h"

#include "online/online_data.h"
#include "online/requests/task_message.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/session_services.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {
// Steps of Process.
constexpr uint32_t kEndIssue = 0;
constexpr uint32_t kEndWait = 1;
constexpr uint32_t kEndResult = 2;
constexpr uint32_t kEndSettled = 3;
constexpr uint32_t kEndResetMembers = 4;
constexpr uint32_t kEndReset = 5;
constexpr uint32_t kEndDone = 6;
}  // namespace

SessionEndTask::SessionEndTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t SessionEndTask::GetResults(void* results) {
  const auto* out = static_cast<const TaskMessage*>(results);
  if (out == nullptr || out->typeCode != kSessionEndTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t SessionEndTask::Validate() {
  const MemberRegistry* registry = GetMemberRegistry();
  if (!ValidateParamsAndManager(ParamsKind() == kSessionEndTaskKind, registry)) return 0;
  // This read relies on the check above having turned away a missing registry.
  if (registry->sessionHandle != kNoSessionHandle) return 1;
  SetResult(kTaskResultNoSession, 0);
  return 0;
}

uint32_t SessionEndTask::Start() {
  if (IsCancelled()) {
    SetResult(kTaskResultCancelled, 0);
    return 2;
  }
  SetStep(kEndIssue);
  return 1;
}

// Goes straight to the last step, so the members keep their states. Process still returns 1 after
// a failure, and only the result code tells the difference.
void SessionEndTask::Fail(uint32_t hr) {
  SetResult(TranslateError(hr), hr);
  SetStep(kEndDone);
}

void SessionEndTask::Issue() {
  MemberRegistry* registry = GetMemberRegistry();
  if (GetSessionServices() == nullptr || registry == nullptr) {
    // Without its managers the task ends (waiting for them would never end
    // a synchronous run).
    SetResult(kTaskResultBadParams, 0);
    SetStep(kEndDone);
    return;
  }
  // A session that exists but is not in play gets the same code as no session at all.
  if (registry->inPlay == 0) {
    SetResult(kTaskResultNoSession, 0);
    SetStep(kEndDone);
    return;
  }
  request = OVERLAPPED{};
  const uint32_t hr = SendSessionRequest(kXmsgSessionEnd, registry->sessionHandle, &request);
  if (hr == ERROR_IO_PENDING || hr == 0) {
    StartTimer();
    SetStep(kEndWait);
  } else if (SessionResultTolerated(hr)) {
    // The service has nothing left to end, so both the wait and the reading of the result are
    // skipped.
    SetStep(kEndSettled);
  } else {
    Fail(hr);
  }
}

void SessionEndTask::Wait() {
  CapTimeoutWhileHubChecks(this);
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, false);
  // After a cancel the request's own result still decides the outcome, so the step goes to
  // ReadResult and not to the end.
  if (cancel == CancelState::Ended) SetStep(kEndResult);
  if (cancel != CancelState::None) return;
  if (RequestPending(request)) return;
  if (MemberRegistry* registry = GetMemberRegistry()) registry->inPlay = 0;
  SetStep(kEndResult);
}

void SessionEndTask::ReadResult() {
  const uint32_t hr = SessionRequestResult(&request);
  if (hr == 0 || SessionResultTolerated(hr))
    SetStep(kEndSettled);
  else
    Fail(hr);
}

uint32_t SessionEndTask::Process() {
  switch (GetStep()) {
    case kEndDone:
      return 1;
    case kEndIssue:
      Issue();
      break;
    case kEndWait:
      Wait();
      break;
    case kEndResult:
      ReadResult();
      break;
    // This step and kEndReset do no work of their own; each costs one more Process call.
    case kEndSettled:
      SetStep(kEndResetMembers);
      break;
    case kEndResetMembers:
      if (MemberRegistry* registry = GetMemberRegistry()) {
        // The members stay listed and only their state is reset; removing them is the work of the
        // leave task.
        for (uint32_t i = 0; i < registry->MemberCount(); ++i) registry->SetMemberState(i, 0);
      }
      SetStep(kEndReset);
      break;
    case kEndReset:
      SetStep(kEndDone);
      break;
    default:
      break;
  }
  return 0;
}
