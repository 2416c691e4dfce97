/*
 * Takes all members out of the session, first the remote ones and then the local ones. Start sorts
 * the registry's members into lists, and Leave and WaitLeave run the same request cycle for each
 * group, after which Process removes that group from the registry. Finish announces the departures
 * from the lists, because the registry no longer has the members by then. An error that is not
 * tolerated goes straight to the done step, so a failed remote leave means that the local one is
 * not tried.
 */
#include "online/tasks/session_leave_task.h"

#include "online/online_data.h"
#include "online/requests/task_message.h"
#include "online/services/member_records.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {
constexpr uint32_t kLeaveRemote = 1;
constexpr uint32_t kLeaveRemoteWait = 2;
constexpr uint32_t kLeaveRemoteRemove = 3;
constexpr uint32_t kLeaveLocal = 4;
constexpr uint32_t kLeaveLocalWait = 5;
constexpr uint32_t kLeaveLocalRemove = 6;
constexpr uint32_t kLeaveDone = 7;
// The leave answer that counts as done: the members are gone already.
constexpr uint32_t kSessionMemberGone = 0x80155206;
}  // namespace

SessionLeaveTask::SessionLeaveTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {
  retries.count = kSessionLeaveRetries;
  retries.flag = 1;
}

// The lists go first; the worker (destroyed after them) stops before the
// request it cancels goes away.
SessionLeaveTask::~SessionLeaveTask() {
  PtrVectorFree(&remoteUserIds);
  PtrVectorFree(&localUserIds);
  PtrVectorFree(&localUserIndices);
}

uint32_t SessionLeaveTask::Validate() {
  return ValidateParamsAndManager(ParamsKind() == kSessionLeaveTaskKind, GetMemberRegistry());
}

uint32_t SessionLeaveTask::Start() {
  // A retried run starts from the members as they are now, not from the
  // lists of the run before.
  localUserIndices.count = 0;
  localUserIds.count = 0;
  remoteUserIds.count = 0;
  const MemberRegistry* registry = GetMemberRegistry();
  if (registry == nullptr) {
    SetResult(kTaskResultFailed, 0);
    return 2;
  }
  for (uint32_t i = 0; i < registry->MemberCount(); ++i) {
    const Id64* id = registry->GetMemberUserId(i);
    // A member without an id is still listed, with id 0, so that it is counted and removed like
    // the others.
    const uint64_t userId = id != nullptr ? id->value : 0;
    bool ok = true;
    // A kind other than 0 marks a local member, and for such a member GetMemberFlags gives the
    // user index that the local leave sends.
    if (registry->GetMemberKind(i) != 0) {
      const uint32_t index = registry->GetMemberFlags(i);
      // The two local lists must stay in step, since Finish reads both at the same position. If
      // either push fails, the run ends before the lists are used.
      ok = PtrVectorPushBack(&localUserIndices, &index) && PtrVectorPushBack(&localUserIds, &userId);
    } else {
      ok = PtrVectorPushBack(&remoteUserIds, &userId) != 0;
    }
    if (!ok) {
      SetResult(kTaskResultFailed, 0);
      return 2;
    }
  }
  SetStep(kLeaveRemote);
  return 1;
}

// Both groups share this code and differ only in their steps, list and request. With no remote and
// two local members the steps run 1, 3, 4, 5, 6, 7: the empty group skips its wait but still
// passes its remove step.
void SessionLeaveTask::Leave(bool remote) {
  const uint32_t empty = remote ? kLeaveRemoteRemove : kLeaveLocalRemove;
  const uint32_t wait = remote ? kLeaveRemoteWait : kLeaveLocalWait;
  const uint32_t count = remote ? remoteUserIds.count : localUserIndices.count;
  if (count == 0) {
    SetStep(empty);
    return;
  }
  const MemberRegistry* registry = GetMemberRegistry();
  const int32_t handle = registry != nullptr ? registry->sessionHandle : kNoSessionHandle;
  request = OVERLAPPED{};
  const uint32_t r = remote ? SessionLeaveRemoteRequest(handle, count, remoteUserIds.data, &request)
                            : SessionLeaveLocalRequest(handle, count, localUserIndices.data, &request);
  if (r == ERROR_IO_PENDING || r == 0) {
    StartTimer();
    SetStep(wait);
  } else if (r == kSessionMemberGone) {
    // Members that the service no longer has still need to leave the registry, so the remove step
    // runs as after a good answer.
    SetStep(empty);
  } else {
    SetResult(TranslateError(r), r);
    SetStep(kLeaveDone);
  }
}

// A finished cancel goes on to the remove step without reading the request's result, so a time-out
// does not keep members in the registry.
void SessionLeaveTask::WaitLeave(uint32_t next) {
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, false);
  if (cancel == CancelState::Ended) SetStep(next);
  if (cancel != CancelState::None) return;
  if (RequestPending(request)) return;
  const uint32_t r = SessionRequestResult(&request);
  if (r == 0 || r == kSessionMemberGone) {
    SetStep(next);
  } else {
    SetResult(TranslateError(r), r);
    SetStep(kLeaveDone);
  }
}

uint32_t SessionLeaveTask::Process() {
  MemberRegistry* registry = GetMemberRegistry();
  switch (GetStep()) {
    case kLeaveRemote:
      Leave(true);
      return 0;
    case kLeaveRemoteWait:
      WaitLeave(kLeaveRemoteRemove);
      return 0;
    case kLeaveRemoteRemove:
      // Kind 0 is the group that Start put in the remote list.
      if (registry != nullptr) registry->RemoveMembersOfKind(0);
      SetStep(kLeaveLocal);
      return 0;
    case kLeaveLocal:
      Leave(false);
      return 0;
    case kLeaveLocalWait:
      WaitLeave(kLeaveLocalRemove);
      return 0;
    case kLeaveLocalRemove:
      if (registry != nullptr) registry->RemoveMembersOfKind(1);
      SetStep(kLeaveDone);
      return 0;
    case kLeaveDone:
      return 1;
    default:
      return 0;
  }
}

uint32_t SessionLeaveTask::Finish() {
  // Listeners hear nothing about a failed run, even if the remote members have already been
  // removed.
  if (GetResultCode() != 0) return 1;
  MemberListEvent event;
  for (uint32_t i = 0; i < localUserIds.count; ++i) {
    MemberRecord record;
    record.userIndex = uint8_t(localUserIndices.data[i]);
    record.left = 1;
    record.local = 1;
    record.userId.value = localUserIds.data[i];
    // A record that cannot be added marks the task as failed, but the loop goes on, and the event
    // is delivered with the records that did fit.
    if (!ArrayPushBack(&event.members, record)) SetResult(kTaskResultFailed, 0);
  }
  for (uint32_t i = 0; i < remoteUserIds.count; ++i) {
    MemberRecord record;
    // Remote members have no local user index, so a fixed marker fills the field and the id alone
    // tells them apart.
    record.userIndex = kMemberRecordRemote;
    record.left = 1;
    record.local = 0;
    record.userId.value = remoteUserIds.data[i];
    if (!ArrayPushBack(&event.members, record)) SetResult(kTaskResultFailed, 0);
  }
  // The event lives in this call's frame, so the pointer handed over is good only until Finish
  // returns.
  if (NotificationHub* hub = GetNotificationHub()) hub->DeliverEvent(&event);
  return 1;
}
