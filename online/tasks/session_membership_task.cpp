/*
 * Runs one membership change as a step machine driven by repeated Process calls. Start sorts the
 * record's add and remove lists into four groups; each group with users in it then has its request
 * sent, its answer awaited and its outcome entered in the registry and announced to the hub. The
 * modify request follows the last leave. Sent and Wait end the run at the first failed request, so
 * groups already announced stay in the registry and later ones are not sent. Only one request is
 * in flight at a time, which is why all of them can share the single `request` record.
 */
#include "online/tasks/session_membership_task.h"

#include "engine/core/log_lines.h"
#include "online/online_data.h"
#include "online/online_thread.h"
#include "online/requests/session_task_records.h"
#include "online/root/online_alloc.h"
#include "online/root/online_log.h"
#include "online/services/member_records.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/voice_chat_manager.h"
#include "online/tasks/session_requests.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xprofile.h"

namespace {
constexpr uint32_t kMembershipDone = 16;
constexpr uint32_t kMembershipLocalUsers = 4;  // controller indices tried for a local user

// The record's fields as the task reads them: the three words (hosting,
// public and private slots), the add list, the remove list, then the voice
// word and the option word.
const SessionMembershipMessage& MembershipRecord(const OnlineTaskCore* task) {
  // The cast is unchecked: Validate has confirmed the record's type with a dynamic_cast, so this
  // must not be called on a record that did not pass there.
  return *static_cast<const SessionMembershipMessage*>(task->GetParams());
}
uint32_t MembershipHosting(const SessionMembershipMessage& r) { return r.wordsA[0]; }
uint32_t MembershipPublicSlots(const SessionMembershipMessage& r) { return r.wordsA[1]; }
uint32_t MembershipPrivateSlots(const SessionMembershipMessage& r) { return r.wordsA[2]; }
const UserAddressEntryVector& MembershipAddList(const SessionMembershipMessage& r) { return r.listA; }
const UserAddressEntryVector& MembershipRemoveList(const SessionMembershipMessage& r) { return r.listB; }
uint32_t MembershipOptionWord(const SessionMembershipMessage& r) { return r.wordsB[1]; }
uint32_t MembershipVoiceWord(const SessionMembershipMessage& r) { return r.wordsB[0]; }

template <typename T>
void FreeMembershipList(OnlineArrayHead<T>* list) {
  // The pointer and both counts are cleared as well, so freeing a list twice does nothing and a
  // freed list can be filled again.
  if (list->data != nullptr) OnlineFreeAlt(list->data);
  list->data = nullptr;
  list->count = 0;
  list->capacity = 0;
}
}  // namespace

SessionMembershipTask::SessionMembershipTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

SessionMembershipTask::~SessionMembershipTask() {
  // The worker is stopped before the request goes.
  StopTaskWorkItem(&cancelWorker);
  FreeLists();
}

void SessionMembershipTask::FreeLists() {
  FreeMembershipList(&leaveRemoteIds);
  FreeMembershipList(&leaveLocalIds);
  FreeMembershipList(&leaveLocalIndices);
  FreeMembershipList(&joinRemotePrivate);
  FreeMembershipList(&joinRemoteIds);
  FreeMembershipList(&joinLocalPrivate);
  FreeMembershipList(&joinLocalIds);
  FreeMembershipList(&joinLocalIndices);
}

uint32_t SessionMembershipTask::GetResults(void* results) {
  // The task hands nothing back through the message; only its presence and its kind are checked.
  const auto* out = static_cast<const TaskMessage*>(results);
  if (out == nullptr || out->typeCode != kSessionMembershipTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t SessionMembershipTask::Validate() {
  if (!ValidateParamsAndManager(ParamsKind() == kSessionMembershipTaskKind &&
                                    dynamic_cast<const SessionMembershipMessage*>(GetParams()) != nullptr,
                                GetMemberRegistry()))
    return 0;
  // Applied during validation, before any request is sent, so the voice setting stays changed even
  // when the run fails later. Announce reads it back for its log line.
  if (VoiceChatManager* voice = GetVoiceChatManager())
    voice->SetVoiceAllowed(MembershipVoiceWord(MembershipRecord(this)));
  return 1;
}

// Fills the group lists once, before the first request, from the registry as it stands then. Users
// to add who are already members, and users to remove who are not, are passed over. Returns false
// only when a list cannot grow.
bool SessionMembershipTask::SortUsers() {
  const MemberRegistry* registry = GetMemberRegistry();
  const SessionMembershipMessage& record = MembershipRecord(this);
  const UserAddressEntryVector& add = MembershipAddList(record);
  for (uint32_t e = 0; e < add.count; ++e) {
    const UserAddressEntry& entry = add.data[e];
    if (registry->ContainsMember(entry.user)) continue;
    bool local = false;
    // A user counts as local when one of the controller indices 0 to 3 is signed in with the same
    // id. Index, id and private flag are pushed together, because the three lists are read in
    // parallel: entry i of each describes the same user.
    for (uint32_t u = 0; u < kMembershipLocalUsers && !local; ++u) {
      uint64_t xuid = 0;
      if (XUserGetXUID(u, &xuid) != 0 || xuid != entry.user.value) continue;
      local = true;
      if (!PtrVectorPushBack(&joinLocalIndices, &u) || !PtrVectorPushBack(&joinLocalIds, &xuid) ||
          !PtrVectorPushBack(&joinLocalPrivate, &entry.value))
        return false;
    }
    if (local) continue;
    if (!PtrVectorPushBack(&joinRemoteIds, &entry.user.value) ||
        !PtrVectorPushBack(&joinRemotePrivate, &entry.value))
      return false;
  }
  const UserAddressEntryVector& remove = MembershipRemoveList(record);
  for (uint32_t e = 0; e < remove.count; ++e) {
    const UserAddressEntry& entry = remove.data[e];
    if (!registry->ContainsMember(entry.user)) continue;
    const uint32_t i = registry->IndexOfMember(entry.user);
    // A nonzero kind marks a local member, whose flags hold the controller index: Announce stored
    // both when the member joined. The leave request needs the index, while the registry and the
    // event need the id, so both are kept.
    if (registry->GetMemberKind(i) != 0) {
      const uint32_t index = registry->GetMemberFlags(i);
      const Id64* id = registry->GetMemberUserId(i);
      const uint64_t value = id != nullptr ? id->value : 0;
      if (!PtrVectorPushBack(&leaveLocalIndices, &index) || !PtrVectorPushBack(&leaveLocalIds, &value))
        return false;
    } else if (!PtrVectorPushBack(&leaveRemoteIds, &entry.user.value)) {
      return false;
    }
  }
  return true;
}

uint32_t SessionMembershipTask::Start() {
  SetStep(1);
  // Lists left from an earlier start are dropped first; otherwise SortUsers would append to them
  // and the same users would be requested twice.
  FreeLists();
  if (GetMemberRegistry() == nullptr || !SortUsers()) {
    SetResult(kTaskResultNoMemory, 0);
    return 2;
  }
  return 1;
}

// The timer starts only once a request is accepted, so each request gets its own time-out. An
// immediate 0 also goes to the wait step, where the result is read from the request record like
// that of a pending one.
void SessionMembershipTask::Sent(uint32_t r, uint32_t wait) {
  if (r == 0 || r == ERROR_IO_PENDING) {
    StartTimer();
    SetStep(wait);
  } else {
    SetResult(TranslateError(r), r);
    SetStep(kMembershipDone);
  }
}

void SessionMembershipTask::Wait(uint32_t next) {
  // The last argument is false here and true in the search task, whose requests a cancel may stop.
  // Any state but None means the time-out is being dealt with, so the request's result is not read
  // in this pass.
  const CancelState cancel = CancelOnTimeOut(this, &cancelWorker, &request, false);
  if (cancel == CancelState::Ended) SetStep(kMembershipDone);
  if (cancel != CancelState::None) return;
  if (RequestPending(request)) return;
  const uint32_t r = SessionRequestResult(&request);
  if (r == 0) {
    SetStep(next);
  } else {
    SetResult(TranslateError(r), r);
    SetStep(kMembershipDone);
  }
}

// Records the outcome of one group. Registry changes for the whole group come first and the event
// is built afterwards, so listeners are told only when the registry already matches. A failed add
// ends the run without an event, and members added before it stay registered.
void SessionMembershipTask::Announce(bool join, bool local, uint32_t next) {
  MemberRegistry* registry = GetMemberRegistry();
  const OnlineArrayHead<uint64_t>& ids =
      join ? (local ? joinLocalIds : joinRemoteIds) : (local ? leaveLocalIds : leaveRemoteIds);
  const OnlineArrayHead<uint32_t>* indices =
      local ? (join ? &joinLocalIndices : &leaveLocalIndices) : nullptr;
  for (uint32_t i = 0; i < ids.count; ++i) {
    const Id64 id(ids.data[i]);
    if (!join) {
      registry->RemoveMember(id);
      continue;
    }
    // Local members are stored with kind 1 and their controller index, remote ones with kind 0 and
    // the remote marker. SortUsers relies on this to tell them apart when they are removed.
    const uint32_t added = local ? registry->AddMember(1, id, uint8_t(indices->data[i]))
                                 : registry->AddMember(0, id, kMemberRecordRemote);
    if (added == 0) {
      SetResult(kTaskResultFailed, 0);
      SetStep(kMembershipDone);
      return;
    }
  }
  MemberListEvent event;
  for (uint32_t i = 0; i < ids.count; ++i) {
    MemberRecord record;
    record.userIndex = local ? uint8_t(indices->data[i]) : kMemberRecordRemote;
    record.left = join ? 0 : 1;
    record.local = local ? 1 : 0;
    record.userId.value = ids.data[i];
    if (!ArrayPushBack(&event.members, record)) {
      SetResult(kTaskResultFailed, 0);
      SetStep(kMembershipDone);
      return;
    }
  }
  if (NotificationHub* hub = GetNotificationHub()) hub->DeliverEvent(&event);
  if (ids.count != 0) {
    const VoiceChatManager* voice = GetVoiceChatManager();
    OnlineLog().debug(LOGLINE_PLATFORM_MEMBERS({}, {}, {}, {}), ids.count, local ? "local" : "remote",
                      join ? "joined" : "left",
                      voice != nullptr && voice->voiceAllowed != 0 ? "allowed" : "not allowed");
  }
  SetStep(next);
}

void SessionMembershipTask::Modify() {
  MemberRegistry* registry = GetMemberRegistry();
  const SessionMembershipMessage& record = MembershipRecord(this);
  // The option flag is also kept in the registry, so later modifies carry it, while bit 0x1 is
  // added for this request alone. If the registry's flags already hold 0x800, the option makes
  // SessionModifyRequest answer 87 and the run ends with that error.
  uint32_t flags = registry->sessionFlags;
  if (MembershipOptionWord(record) != 0) {
    flags |= kSessionFlagOption;
    registry->sessionFlags |= kSessionFlagOption;
  }
  if (MembershipHosting(record) != 0) flags |= 0x1;
  // The record is cleared before each send so that RequestPending and the result read never see
  // the status of the previous request.
  request = OVERLAPPED{};
  Sent(SessionModifyRequest(registry->sessionHandle, flags, MembershipPublicSlots(record),
                            MembershipPrivateSlots(record), &request),
       14);
}

uint32_t SessionMembershipTask::Process() {
  MemberRegistry* registry = GetMemberRegistry();
  if (registry == nullptr) return GetStep() == kMembershipDone ? 1 : 0;
  const int32_t handle = registry->sessionHandle;
  switch (GetStep()) {
    case 1:
      // An empty group skips its three steps. With a single remote user to add, the steps run 1,
      // 4, 5, 6, 7, 10, 13, 14, 15, 16.
      if (joinLocalIds.count == 0) {
        SetStep(4);
        return 0;
      }
      request = OVERLAPPED{};
      Sent(SessionJoinLocalRequest(handle, joinLocalIndices.count, joinLocalIndices.data,
                                   joinLocalPrivate.data, &request),
           2);
      return 0;
    case 4:
      if (joinRemoteIds.count == 0) {
        SetStep(7);
        return 0;
      }
      request = OVERLAPPED{};
      Sent(SessionJoinRemoteRequest(handle, joinRemoteIds.count, joinRemoteIds.data, joinRemotePrivate.data,
                                    &request),
           5);
      return 0;
    case 7:
      if (leaveLocalIndices.count == 0) {
        SetStep(10);
        return 0;
      }
      request = OVERLAPPED{};
      Sent(SessionLeaveLocalRequest(handle, leaveLocalIndices.count, leaveLocalIndices.data, &request), 8);
      return 0;
    case 10:
      if (leaveRemoteIds.count == 0) {
        SetStep(13);
        return 0;
      }
      request = OVERLAPPED{};
      Sent(SessionLeaveRemoteRequest(handle, leaveRemoteIds.count, leaveRemoteIds.data, &request), 11);
      return 0;
    case 2:
    case 5:
    case 8:
    case 11:
    case 14:
      // Each wait step is followed by the step that handles its success: 2 leads to 3, 14 to 15. A
      // new step must keep this numbering.
      Wait(GetStep() + 1);
      return 0;
    case 3:
      Announce(true, true, 4);
      return 0;
    case 6:
      Announce(true, false, 7);
      return 0;
    case 9:
      Announce(false, true, 10);
      return 0;
    case 12:
      Announce(false, false, 13);
      return 0;
    case 13:
      Modify();
      return 0;
    case 15:
      SetStep(kMembershipDone);
      return 0;
    case kMembershipDone:
      return 1;
    default:
      return 0;
  }
}
