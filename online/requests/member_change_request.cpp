/*
 * Brings the session's membership into line with the peers actually present, as a request that
 * advances one stage per update. RequestStart rebuilds the record's two lists, joiners in
 * secondList and leavers in firstList, by comparing the peer manager with the user manager.
 * RequestUpdate then waits for the session to be idle where asked, checks the lists again, sends
 * the change as a service task and waits for its reply. Requests with more work may go on to send
 * a mode notice to the peers and publish the mode locally. From an update, 0 means call again and
 * 1 means the request is over.
 */
#include "online/requests/member_change_request.h"

#include "online/managers/event_dispatcher.h"
#include "online/managers/user_manager.h"
#include "online/requests/session_task_records.h"
#include "online/service/operation_registry.h"
#include "online/session/session_peer_manager.h"
#include "online/session_payloads.h"
#include "online/session_services.h"
#include "online/transport_bridge.h"

namespace {

// The operation kinds the wait for an idle session waits out.
constexpr uint32_t kMemberChangeWaitKinds[2] = {15, 20};

// Cleared between stop and start so that time spent in an earlier stage does not count against the
// time limit of the next.
void RestartMemberChangeTimer(MemberChangeRequest* request) {
  TimerStop(&request->stepTimer);
  ClearTriple(&request->stepTimer);
  TimerStart(&request->stepTimer);
}

// The common guards of the mode operations: the time limit, then the
// argument. 1 after completing the request.
uint32_t MemberChangeExpired(MemberChangeRequest* request) {
  // Time exactly equal to the limit still passes. Callers rely on the argument check that follows:
  // after a 0 from here they use the record without testing it for null.
  if (TimerElapsed(&request->stepTimer) > request->timeLimit) {
    CompleteRequest(request, kRequestStatusTimedOut, 0);
    return 1;
  }
  if (MemberChangeArgument(request) == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 1;
  }
  return 0;
}

// Returns a pointer into the user manager's own array, so it is good only until those records
// change.
const SessionMemberRecord* UserMemberWithKey(const UserManager* users, uint32_t key) {
  for (uint32_t i = 0; i < users->userRecords.count; ++i) {
    if (users->userRecords.data[i].slotWord == key) return &users->userRecords.data[i];
  }
  return nullptr;
}

bool IsDepartedPeer(const UserManager* users, uint32_t key) {
  for (uint32_t n = 0; n < users->departedPeers.count; ++n) {
    if (users->departedPeers.data[n] == key) return true;
  }
  return false;
}

}  // namespace

// Fetched again in every stage rather than kept. A null result ends the request as
// kRequestStatusUnusable, in the caller itself or in MemberChangeExpired before it.
IdSessionRecordB* MemberChangeArgument(RequestBase* request) {
  return RequestArgumentOf<IdSessionRecordB>(request, kIdSessionRecordBType);
}

uint32_t MemberChangeFlags(const IdSessionRecordB* record) { return IdSessionRecordBGetWord(record); }

// Outside the working phase there is no task to stop, and that counts as success.
uint32_t AbortTask(TaskRequest* request) {
  if (request->lifecyclePhase != kRequestStateWorking) return 1;
  return SignalTaskStop(request, &request->task, 0);
}

// Builds both lists from scratch: a peer with no user record is a joiner, a user record whose peer
// is gone is a leaver. A 0 can leave the lists half filled. RequestStart tests both managers
// beforehand, so there a 0 stands for a member that could not be added.
uint32_t RebuildMemberLists(RequestBase*, IdSessionRecordB* record) {
  UserManager* users = GetUserManager();
  SessionPeerManager* peers = GetSessionPeerManager();
  if (users == nullptr || peers == nullptr) return 0;
  SessionMemberListClear(&record->secondList);
  for (uint32_t i = 0; i < peers->peerCount; ++i) {
    NameAndId identity;
    // A slot that yields no identity is passed over. The slot index i is handed on as the joiner's
    // key, and MemberChangeCheckMembers later looks the peer up by it.
    if (!SessionPeersFillRecord(peers, i, &identity)) continue;
    PeerAddressValue address;
    SessionPeersGetPeerAddress(peers, i, &address);
    if (SessionMemberListFindId(&users->userRecords, &identity.id) >= 0) continue;
    if (!IdSessionRecordBAddSecondMember(record, i, &identity, &address)) return 0;
  }
  SessionMemberListClear(&record->firstList);
  WordArray& keys = users->departedPeers;
  // keys refers to the live list, so the walk runs from the end: if RemoveUserMemberId takes the
  // current entry out, the lower indices still to come stay valid.
  for (uint32_t n = keys.count; n > 0; --n) {
    const uint32_t key = keys.data[n - 1];
    const SessionMemberRecord* member = UserMemberWithKey(users, key);
    if (member == nullptr) {
      // A departed key without a user record has no identity or address to report, so it is
      // dropped instead of becoming a leaver.
      RemoveUserMemberId(users, key);
      continue;
    }
    if (!IdSessionRecordBAddFirstMember(record, key, &member->identity, &member->address)) return 0;
  }
  // Mended: a member whose peer slot the session no longer holds, or holds
  // for another player, has left as well (a guest that left the lobby).
  // Only the network core's departures reach departedPeers, and in the
  // lobby it reports none: the member's slot stayed filled, and every later
  // join of the session was refused as full.
  for (uint32_t i = 0; i < users->userRecords.count; ++i) {
    const SessionMemberRecord& member = users->userRecords.data[i];
    // The local player is never listed as a leaver by this loop, and the departed peers were
    // already added above; adding them again would count them twice in the fills.
    if (member.slotWord == GetPeerKeysLocalKey() || IsDepartedPeer(users, member.slotWord)) continue;
    NameAndId present;
    // The id is compared as well as the slot, because a slot can be reused: if the record for slot
    // 2 holds id 7 and the peer there now has id 9, id 7 is a leaver.
    if (SessionPeersFillRecord(peers, member.slotWord, &present) &&
        present.id.value == member.identity.id.value)
      continue;
    if (!IdSessionRecordBAddFirstMember(record, member.slotWord, &member.identity, &member.address)) return 0;
  }
  return 1;
}

// The lists date from RequestStart and the wait may have taken many updates, so they are tested
// again just before use. A joiner must still be in the same slot under the same id and have no
// user record yet; a leaver must still have one. Empty lists pass.
uint32_t MemberChangeCheckMembers(const IdSessionRecordB* record) {
  UserManager* users = GetUserManager();
  SessionPeerManager* peers = GetSessionPeerManager();
  if (users == nullptr || peers == nullptr) return 0;
  for (uint32_t i = 0; i < record->secondList.count; ++i) {
    const SessionMemberRecord& joiner = record->secondList.data[i];
    NameAndId known;
    if (!SessionPeersFillRecord(peers, joiner.slotWord, &known) || known.id.value != joiner.identity.id.value)
      return 0;
    if (SessionMemberListFindId(&users->userRecords, &joiner.identity.id) >= 0) return 0;
  }
  for (uint32_t i = 0; i < record->firstList.count; ++i) {
    if (SessionMemberListFindId(&users->userRecords, &record->firstList.data[i].identity.id) < 0) return 0;
  }
  return 1;
}

// The order matters: the managers are tested before the lists are rebuilt from them, and the timer
// starts only once the lists stand. Each refusal thus has its own status, and no stage is chosen
// for a request that was refused.
uint32_t MemberChangeRequest::RequestStart() {
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  IdSessionRecordB* record = MemberChangeArgument(this);
  if (record == nullptr || taskService == nullptr) return RefuseStart(this, kRequestStatusUnusable);
  if (GetUserManager() == nullptr || GetSessionPeerManager() == nullptr)
    return RefuseStart(this, kRequestManagerGone);
  if (!RebuildMemberLists(this, record)) return RefuseStart(this, kRequestStatusNoStorage);
  RestartMemberChangeTimer(this);
  return MemberChangeSelectStage(this);
}

// The restarted stages share their handlers with the plain ones; they differ only in having had
// the timer started anew.
uint32_t MemberChangeRequest::RequestUpdate() {
  switch (stage) {
    case kMemberChangeWaitIdle:
    case kMemberChangeRestartedWait:
      return MemberChangeWaitIdle(this);
    case kMemberChangeApply:
      return MemberChangeApplyChange(this);
    case kMemberChangeWaitReply:
      return MemberChangeWaitReply(this);
    case kMemberChangeCheckStage: {
      const uint32_t answer = MemberChangeCheckStage(this);
      // The notice gets a time limit of its own.
      if (answer == 0 && stage == kMemberChangeNotice) MemberChangeRestartNotice(this);
      return answer;
    }
    case kMemberChangeNotice:
    case kMemberChangeRestartedNotice:
      return MemberChangeNoticeMode(this);
    default:
      return 0;
  }
}

uint32_t MemberChangeRequest::RequestCancelHook(uint32_t) { return AbortTask(this); }

// A missing peer manager counts as not ready, in which case MemberChangeCheckStage ends the
// request without a notice.
uint32_t MemberChangeRequest::ReadyForNotice() {
  const SessionPeerManager* peers = GetSessionPeerManager();
  return peers != nullptr && peers->state == kSessionActive ? 1 : 0;
}

// Requests without more work skip the idle wait and go straight to applying the change. Here 1
// means a stage was set, and 0 that the request has already been completed.
uint32_t MemberChangeSelectStage(MemberChangeRequest* request) {
  const IdSessionRecordB* record = MemberChangeArgument(request);
  if (record == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 0;
  }
  request->stage =
      (MemberChangeFlags(record) & kMemberChangeMoreWork) != 0 ? kMemberChangeWaitIdle : kMemberChangeApply;
  return 1;
}

// Holds back while the user manager has a pending action, for requests with more work, or while an
// operation of the listed kinds is registered. Once clear it only sets the stage, so the change
// itself is applied on the next update. Without a registry there is nothing further to wait for.
uint32_t MemberChangeWaitIdle(MemberChangeRequest* request) {
  if (MemberChangeExpired(request)) return 1;
  const IdSessionRecordB* record = MemberChangeArgument(request);
  const UserManager* users = GetUserManager();
  if ((MemberChangeFlags(record) & kMemberChangeMoreWork) != 0 && users != nullptr &&
      users->pendingActionWord != 0)
    return 0;
  if (OperationRegistry* registry = GetOperationRegistry()) {
    for (uint32_t kind : kMemberChangeWaitKinds) {
      if (OperationRegistryHasEntry(registry, kind)) return 0;
    }
  }
  request->stage = kMemberChangeApply;
  return 0;
}

// Checks that the request can still go ahead, then fills one message with the leavers and joiners
// while updating the record's fills, and starts the task. The guards are repeated from
// RequestStart because a cancel or the loss of a manager may have come in between.
uint32_t MemberChangeApplyChange(MemberChangeRequest* request) {
  if (request->cancelRequested) {
    CompleteRequest(request, kRequestStatusCancelled, 0);
    return 1;
  }
  IdSessionRecordB* record = MemberChangeArgument(request);
  if (record == nullptr || request->taskService == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 1;
  }
  UserManager* users = GetUserManager();
  if (users == nullptr || GetSessionPeerManager() == nullptr) {
    CompleteRequest(request, kRequestManagerGone, 0);
    return 1;
  }
  if (!MemberChangeCheckMembers(record)) {
    CompleteRequest(request, kMemberChangeCheckFailed, 0);
    return 1;
  }
  // A reference into the record, not a copy: the fills set below are written to the request's own
  // argument.
  SessionInfo& d = record->session;
  SessionMembershipMessage message;
  message.userByte = record->userIndex;
  message.wordsA[0] = record->word;
  message.wordsA[1] = OnlineGetFieldB(&d);
  message.wordsA[2] = OnlineGetFieldC(&d);
  message.wordsB[0] = users->sessionState == 1 ? 1 : 0;
  message.sessionValue = OnlineGetFieldK(OnlineFieldAddrA(users));
  message.flagWord = OnlineGetFieldH(&d);

  auto fail = [&]() {
    // The fills changed before the failure stay changed.
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 1u;
  };
  uint32_t privateLeavers = 0;
  // Leavers are handled before joiners, so that the places they give up are available to the
  // joiners in the same change.
  for (uint32_t i = 0; i < record->firstList.count; ++i) {
    const SessionMemberRecord& leaver = record->firstList.data[i];
    const uint32_t privateWord = leaver.identity.flag;
    if (!SessionMembershipMessageAddLeaver(&message, leaver.identity.id, leaver.address, privateWord))
      return fail();
    // A fill never drops below 0 (the session keeps these fills).
    if (privateWord == 0) {
      if (OnlineGetFieldD(&d) != 0) OnlineSetFieldC(&d, OnlineGetFieldD(&d) - 1);
    } else {
      if (OnlineGetFieldE(&d) != 0) OnlineSetFieldD(&d, OnlineGetFieldE(&d) - 1);
      ++privateLeavers;
    }
  }
  // Whatever was not counted as private is public: 3 leavers with 1 private make 2 public.
  const uint32_t publicLeavers = record->firstList.count - privateLeavers;
  for (uint32_t i = 0; i < record->secondList.count; ++i) {
    SessionMemberRecord& joiner = record->secondList.data[i];
    // Read anew for each joiner, since the grants before it change the fills. A joiner asking for
    // a private slot falls back to a public one: with flag 1, 0 private slots, 4 public slots, 2
    // filled and no leavers, the first test fails, 4 > 2 passes, and the public fill is set to 3.
    const uint32_t privateSlots = OnlineGetFieldC(&d), privateFilled = OnlineGetFieldE(&d);
    const uint32_t publicSlots = OnlineGetFieldB(&d), publicFilled = OnlineGetFieldD(&d);
    uint32_t granted;
    // The leavers count twice against the fills: in the lowered fill and in
    // the subtraction.
    if (joiner.identity.flag != 0 && privateSlots != 0 && privateSlots > privateFilled - privateLeavers) {
      OnlineSetFieldD(&d, privateFilled + 1);
      granted = 1;
    } else if (publicSlots > publicFilled - publicLeavers) {
      OnlineSetFieldC(&d, publicFilled + 1);
      granted = 0;
    } else {
      return fail();
    }
    // Records the kind of slot actually given, which may differ from the one asked for, so the
    // record and the message agree.
    joiner.identity.flag = granted;
    if (!SessionMembershipMessageAddJoiner(&message, joiner.identity.id, joiner.address, granted))
      return fail();
  }

  // Picks what the second and third words carry. They were set to the slot counts above and keep
  // those unless one of the two cases below replaces them with fills.
  const uint32_t flags = MemberChangeFlags(record);
  if ((flags & kMemberChangeMoreWork) == 0) {
    // The fills as this change leaves them.
    if (users->fillReport != 0) {
      message.wordsA[1] = OnlineGetFieldD(&d);
      message.wordsA[2] = OnlineGetFieldE(&d);
    }
  } else if ((flags & kMemberChangeTakeUserFills) != 0) {
    // These fills come from the user manager's session, not from d, so the joiners and leavers
    // counted into d above do not show in them.
    SessionInfo copy;
    SessionDescriptorAssign(&copy, OnlineFieldAddrA(users));
    message.wordsA[1] = OnlineGetFieldD(&copy);
    message.wordsA[2] = OnlineGetFieldE(&copy);
  }

  request->task =
      request->taskService->StartTask(kSessionMembershipTaskKind, &message, GetRequestTimeLimit(request));
  if (!TaskHandleIsSet(request->task)) {
    // Nothing would ever end a task that was not started.
    CompleteRequest(request, kRequestStatusNoStorage, 0);
    return 1;
  }
  request->stage = kMemberChangeWaitReply;
  return 0;
}

// There is no timer check here; the task was given the request's time limit when it started. The
// service pointer needs no test, as the stage is reached only after MemberChangeApplyChange has
// checked it.
uint32_t MemberChangeWaitReply(MemberChangeRequest* request) {
  SessionServices* service = request->taskService;
  if (service->IsTaskRunning(&request->task)) return 0;
  EmptyTaskReply reply(kSessionMembershipTaskKind);
  if (service->FetchTaskReply(&request->task, &reply)) {
    const IdSessionRecordB* record = MemberChangeArgument(request);
    if (record == nullptr) {
      CompleteRequest(request, kRequestStatusUnusable, 0);
      return 1;
    }
    // The reply has arrived. A request with more work goes on to the notice check; otherwise it is
    // over, with no failure status set here.
    if ((MemberChangeFlags(record) & kMemberChangeMoreWork) != 0) {
      request->stage = kMemberChangeCheckStage;
      return 0;
    }
    return 1;
  }
  // No reply could be fetched, so the task's own result code is mapped to a request status and its
  // result value is passed along.
  const uint32_t code = service->GetTaskResultCode(&request->task);
  CompleteRequest(request, request->RequestMapReplyCode(code), service->GetTaskResultValue(&request->task));
  return 1;
}

// Having no notice to send is not a failure: when the record does not ask for one or the session
// is not active, the request ends here and the mode is not published.
uint32_t MemberChangeCheckStage(MemberChangeRequest* request) {
  const IdSessionRecordB* record = MemberChangeArgument(request);
  if (record == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 1;
  }
  if ((MemberChangeFlags(record) & kMemberChangeNotify) == 0) return 1;
  if (request->ReadyForNotice() == 0) return 1;
  request->stage = kMemberChangeNotice;
  return 0;
}

// Returns 1 both when the notice was queued and when the request was completed with a failure; the
// caller tells them apart by the request's status. A 0 leaves the stage as it is, so a notice that
// could not be queued is tried again on the next update until the time limit ends it.
uint32_t MemberChangeSendNotice(MemberChangeRequest* request) {
  if (MemberChangeExpired(request)) return 1;
  const uint32_t flags = MemberChangeFlags(MemberChangeArgument(request));
  if ((flags & kMemberChangeNotify) == 0) return 0;
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) {
    CompleteRequest(request, kRequestManagerGone, 0);
    return 1;
  }
  const uint8_t body = 0;
  const uint32_t code = (flags & kMemberChangeTakeUserFills) != 0 ? kModeNoticeOn : kModeNoticeOff;
  return SessionPeersQueueServiceAll(peers, code, &body, 1, 1) != 0 ? 1 : 0;
}

// The user manager's state is brought up to date before the dispatcher is told, so a listener that
// reads it back finds the new mode. Without a dispatcher the state still changes and just the
// event is skipped.
uint32_t MemberChangePublishFlag(MemberChangeRequest* request) {
  const IdSessionRecordB* record = MemberChangeArgument(request);
  if (record == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return 0;
  }
  UserManager* users = GetUserManager();
  if (users == nullptr) {
    CompleteRequest(request, kRequestManagerGone, 0);
    return 0;
  }
  const uint32_t v = (MemberChangeFlags(record) & kMemberChangeTakeUserFills) != 0 ? 1 : 0;
  users->memberModeState = v;
  users->memberModeChangePending = 0;
  OnlineSetFieldG(OnlineFieldAddrA(users), v);
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher()) NotifyModeFlag(dispatcher, v);
  return 1;
}

uint32_t MemberChangeNoticeMode(MemberChangeRequest* request) {
  if (MemberChangeSendNotice(request) == 0) return 0;
  // A status already set means the notice failed and the request was completed, so the mode must
  // not be published as if the peers had been told.
  if (request->status != 0) return 1;
  MemberChangePublishFlag(request);
  return 1;
}

// Puts the request back into the idle wait with a fresh time limit. It runs the same handler as
// the first wait and so leads on to applying the change.
uint32_t MemberChangeRestartWait(MemberChangeRequest* request) {
  RestartMemberChangeTimer(request);
  request->stage = kMemberChangeRestartedWait;
  return 0;
}

// Gives the notice the full time limit, whatever the earlier stages used up. The 0 keeps the
// request running, and the notice goes out on the following update.
uint32_t MemberChangeRestartNotice(MemberChangeRequest* request) {
  RestartMemberChangeTimer(request);
  request->stage = kMemberChangeRestartedNotice;
  return 0;
}
