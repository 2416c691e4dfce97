/*
 * Deletes the session in steps, one for each Process call, until the done step returns 1. Issue
 * stops the probe listener and sends the request, Wait polls it or has it cancelled, and Close
 * closes the handle and allows voice again. An error that is not tolerated skips Close, so the
 * handle stays in the registry, where a repeated run finds it. The task keeps no copy of the
 * handle and reads it from the registry at each use.
 */
#include "online/tasks/session_delete_task.h"

#include "engine/core/log_lines.h"
#include "online/online_data.h"
#include "online/requests/task_message.h"
#include "online/root/online_log.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/qos_manager.h"
#include "online/services/voice_chat_manager.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {
constexpr uint32_t kDeleteIssue = 1;
constexpr uint32_t kDeleteWait = 2;
constexpr uint32_t kDeleteClose = 3;
constexpr uint32_t kDeleteDone = 4;
}  // namespace

SessionDeleteTask::SessionDeleteTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {
  retries.count = kSessionDeleteRetries;
  retries.flag = 1;
}

// There is nothing to copy out; only the kind of the caller's record is checked.
uint32_t SessionDeleteTask::GetResults(void* results) {
  const auto* out = static_cast<const TaskMessage*>(results);
  if (out == nullptr || out->typeCode != kSessionDeleteTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t SessionDeleteTask::Validate() {
  return ValidateParamsAndManager(ParamsKind() == kSessionDeleteTaskKind, GetMemberRegistry());
}

uint32_t SessionDeleteTask::Start() {
  SetStep(kDeleteIssue);
  return 1;
}

void SessionDeleteTask::Issue() {
  MemberRegistry* registry = GetMemberRegistry();
  const int32_t handle = registry != nullptr ? registry->sessionHandle : kNoSessionHandle;
  // Having no session is not an error: the task ends without setting a result, and Close and its
  // voice change are skipped.
  if (handle == kNoSessionHandle) {
    SetStep(kDeleteDone);
    return;
  }
  // The listener stops before the request goes out, so that probes are not answered for a session
  // that is being deleted. This task does not start it again if the delete fails.
  QosListenStop(GetQosManager());
  request = OVERLAPPED{};
  const uint32_t r = SendSessionRequest(kXmsgSessionDelete, handle, &request);
  if (r == 0 || r == ERROR_IO_PENDING) {
    StartTimer();
    SetStep(kDeleteWait);
  } else if (SessionResultTolerated(r)) {
    // A tolerated answer leaves nothing to wait for, so the wait step is skipped.
    SetStep(kDeleteClose);
  } else {
    SetResult(TranslateError(r), r);
    SetStep(kDeleteDone);
  }
}

void SessionDeleteTask::Wait() {
  CapTimeoutWhileHubChecks(this);
  // Once the worker has started, it alone decides when this step ends. An error in it marks the
  // task as failed, but the handle is closed all the same.
  if (cancelWorker.started) {
    const uint32_t outcome = ServiceTaskWorkItem(&cancelWorker);
    if (outcome == kWorkItemPending) return;
    if (outcome == kWorkItemError) SetResult(kTaskResultFailed, 0);
    SetStep(kDeleteClose);
    return;
  }
  if (!IsTimedOut()) {
    if (RequestPending(request)) return;
    const uint32_t r = SessionRequestResult(&request);
    if (r == 0 || SessionResultTolerated(r)) {
      if (r != 0)
        OnlineLog().debug(LOGLINE_SESSION_DELETE_ANSWER "{:#x}" LOGLINE_SESSION_DELETE_COUNTS_DONE, r);
      SetStep(kDeleteClose);
    } else {
      OnlineLog().debug("online services: " LOGLINE_SESSION_DELETE_FAILED " with {:#x}", r);
      SetResult(TranslateError(r), r);
      SetStep(kDeleteDone);
    }
    return;
  }
  // A time-out sets no result: the handle is closed all the same.
  if (EnsureOnlineWorker(&cancelWorker, &request, nullptr)) return;
  // When the worker cannot take the cancel, it is made on this thread, before the handle is
  // closed.
  XCancelOverlapped(&request);
  SetStep(kDeleteClose);
}

void SessionDeleteTask::Close() {
  if (MemberRegistry* registry = GetMemberRegistry()) {
    // The session service's handles are the service's own numbers, not
    // kernel handles: the service closes them.
    if (registry->sessionHandle != kNoSessionHandle) XSessionCloseHandle(registry->sessionHandle);
    // Forgetting the number keeps later tasks from using a closed handle; another delete then ends
    // at its first step.
    registry->sessionHandle = kNoSessionHandle;
  }
  if (VoiceChatManager* voice = GetVoiceChatManager()) voice->SetVoiceAllowed(1);
  SetStep(kDeleteDone);
}

uint32_t SessionDeleteTask::Process() {
  switch (GetStep()) {
    case kDeleteIssue:
      Issue();
      return 0;
    case kDeleteWait:
      Wait();
      return 0;
    case kDeleteClose:
      Close();
      return 0;
    case kDeleteDone:
      return 1;
    default:
      return 0;
  }
}
