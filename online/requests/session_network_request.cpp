/*
 * Runs each network request as a state machine that RequestUpdate advances by at most one step
 * function per call. RequestStart picks the first step from subKind and notes the own role. A step
 * function fetches the managers it needs afresh, then returns to be called again, moves netStep
 * on, or ends the request through NetEnd. stepTimer, held against the request's time limit, bounds
 * several of the waits and is restarted where a new one begins. RequestFinish updates the user
 * flags after a success, and SessionNetworkMapStatus narrows the final codes by kind.
 */
#include "online/requests/session_network_request.h"

#include "engine/core/log_lines.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/root/online_log.h"
#include "online/service/notification_manager.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/transport_bridge.h"

namespace {

// Besides completing the request this moves netStep to kDone, so the next RequestUpdate answers 1.
// A bare CompleteRequest leaves the step alone, and its caller must set one if the flow is to
// move.
void NetEnd(SessionNetworkRequest* request, uint32_t status) {
  CompleteRequest(request, status, 0);
  request->netStep = SessionNetworkStep::kDone;
}

// Reaching the limit exactly is still in time; only a larger elapsed value counts as timed out.
bool NetTimedOut(const SessionNetworkRequest* request) {
  return TimerElapsed(&request->stepTimer) > GetRequestTimeLimit(request);
}

// Clearing first drops the time measured so far, so the next wait gets the whole limit and not the
// rest of the last one.
void NetRestartTimer(SessionNetworkRequest* request) {
  ClearTriple(&request->stepTimer);
  TimerStart(&request->stepTimer);
}

uint32_t OwnKey() { return GetPeerKeysLocalKey(); }
// The own member entry is in state 1 (check A) or in state 2 (check B).
bool OwnPassesPeerCheckA(const UserManager* users) { return UserManagerPeerCheckA(users, OwnKey()) != 0; }
bool OwnPassesPeerCheckB(const UserManager* users) { return UserManagerPeerCheckB(users, OwnKey()) != 0; }

// The network core and the user manager, or the request ends with the
// manager-gone code.
bool NetManagers(SessionNetworkRequest* request, NetworkCoreManager** core, UserManager** users) {
  *core = GetNetworkCoreManager();
  *users = GetUserManager();
  // Both pointers are written even if one is null, so a caller must return at once on false and
  // use neither; the request has then already ended.
  if (*core != nullptr && *users != nullptr) return true;
  NetEnd(request, kRequestManagerGone);
  return false;
}

uint32_t NetPhase(NetworkCoreManager* core) { return NetworkPlatformSubState(core); }

// The members whose session service reports them, and of those the ones in
// state 1.
uint32_t ReportingPeers(const UserManager* users, uint32_t* passingCheckA) {
  // Without a peer manager the loop does not run and both counts are 0. The state 1 count covers
  // reporting members only, so it never exceeds the returned one.
  SessionPeerManager* peers = GetSessionPeerManager();
  uint32_t n = 0, m = 0;
  for (uint32_t i = 0; peers != nullptr && i < kUserPeerCount; ++i) {
    if (SessionPeersQueryNetSession(peers, i) == 0) continue;
    ++n;
    if (UserManagerPeerCheckA(users, i)) ++m;
  }
  if (passingCheckA != nullptr) *passingCheckA = m;
  return n;
}

// The record buffer's mode word C, or the request completes with the
// unusable code (the step stays).
bool NetModeC(SessionNetworkRequest* request, uint32_t* modeC) {
  const SessionInfoBuffer* buffer = SessionNetworkArgument(request);
  if (buffer == nullptr) {
    CompleteRequest(request, kRequestStatusUnusable, 0);
    return false;
  }
  *modeC = SessionNetworkModeC(buffer);
  return true;
}

}  // namespace

SessionInfoBuffer* SessionNetworkArgument(RequestBase* request) {
  return RequestArgumentOf<SessionInfoBuffer>(request, kSessionInfoBufferType);
}

uint32_t SessionNetworkModeC(const SessionInfoBuffer* buffer) { return buffer->wordC; }

void FreeUserKeyListB(UserManager* users) {
  if (users == nullptr) return;
  // The members' announcements are taken once: the next start waits for
  // fresh ones.
  PtrVectorFree(&users->messagePeers);
  users->messagePeers.count = 0;
}

// The subtraction is unsigned, so a kind below 42 wraps: 41 gives 4294967295, which RequestStart
// refuses by the same test for more than 4 that stops kind 47 with its sub-kind 5.
SessionNetworkRequest::SessionNetworkRequest(void* argument, uint32_t kind)
    : RequestBase(argument, kind), subKind(kind - 42) {
  ClearTriple(&stepTimer);
  if (UserManager* users = GetUserManager()) {
    const SessionInfo* session = OnlineFieldAddrA(users);
    ScaleRequestTimeLimit(this, OnlineGetFieldB(session) + OnlineGetFieldC(session));
  }
  ClearTriple(&stepTimer);
  // The timer runs from construction on. The first steps of kinds 43 and 44 are measured from
  // here, while kinds 45 and 46 restart it in their first step.
  TimerStart(&stepTimer);
}

// The role is a snapshot that kCheckPhase and kTidyAfterPhase rely on later; other steps test the
// member entry live. The answer can be 1 while ownRole stays 0, when only the recipient test held.
// RequestStart ignores the answer, so a role of 0 does not stop the start.
uint32_t DetermineOwnRole(SessionNetworkRequest* request) {
  const UserManager* users = GetUserManager();
  if (users == nullptr || GetSessionPeerManager() == nullptr) return 0;
  request->ownRole = 0;
  if (OwnPassesPeerCheckB(users)) {
    request->ownRole = 2;
    return 1;
  }
  if (OwnPassesPeerCheckA(users)) {
    request->ownRole = 1;
    return 1;
  }
  return IsUserEntryRecipient(users, OwnKey()) != 0 ? 1 : 0;
}

uint32_t SessionNetworkRequest::RequestStart() {
  if (cancelRequested) return RefuseStart(this, kRequestStatusCancelled);
  if (SessionNetworkArgument(this) == nullptr || subKind > 4)
    return RefuseStart(this, kRequestStatusUnusable);
  DetermineOwnRole(this);
  switch (subKind) {
    case 0:
      netStep = SessionNetworkStep::kAnnounce;
      break;
    case 1:
      netStep = SessionNetworkStep::kSendSessionMessage;
      break;
    case 2:
      netStep = SessionNetworkStep::kSetSwitch;
      // This replaces the limit scaled in the constructor; the first step of kinds 44 to 46 then
      // sets kMaxRequestTimeLimit.
      timeLimit = kDefaultRequestTimeLimit;
      break;
    default:
      // Only sub-kinds 3 and 4 get here, as larger ones were refused above. The flag selects both
      // the core call and the direction of the final wait.
      waitForClear = subKind == 4 ? 1 : 0;
      netStep = SessionNetworkStep::kStartMembershipChange;
      timeLimit = kDefaultRequestTimeLimit;
      break;
  }
  return 1;
}

// The answer is 0 even when the step just run reached kDone, so the end shows one call later. Kind
// 42 alone in the session takes three calls: kAnnounce to kAnnounceFlowEnd, that to kDone, and
// then the 1.
uint32_t SessionNetworkRequest::RequestUpdate() {
  switch (netStep) {
    case SessionNetworkStep::kAnnounce:
      SessionNetworkAnnounce(this);
      break;
    case SessionNetworkStep::kStartWhenAnnounced:
      SessionNetworkStartWhenAnnounced(this);
      break;
    case SessionNetworkStep::kWaitPlatformReady:
      SessionNetworkWaitPlatformReady(this);
      break;
    case SessionNetworkStep::kSendSessionMessage:
      SessionNetworkSendSessionMessage(this);
      break;
    case SessionNetworkStep::kWaitMessageSettled:
      SessionNetworkWaitMessageSettled(this);
      break;
    case SessionNetworkStep::kCheckPhase:
      SessionNetworkCheckPhase(this);
      break;
    case SessionNetworkStep::kTidyAfterPhase:
      SessionNetworkTidyAfterPhase(this);
      break;
    case SessionNetworkStep::kChooseNotice:
      SessionNetworkChooseNotice(this);
      break;
    case SessionNetworkStep::kTellSession:
      SessionNetworkTellSession(this);
      break;
    case SessionNetworkStep::kSetSwitch:
      SessionNetworkSetSwitch(this);
      break;
    case SessionNetworkStep::kWaitSwitchReported:
      SessionNetworkWaitSwitchReported(this);
      break;
    case SessionNetworkStep::kStartMembershipChange:
      SessionNetworkStartMembershipChange(this);
      break;
    case SessionNetworkStep::kJoinOrWithdraw:
      SessionNetworkJoinOrWithdraw(this);
      break;
    case SessionNetworkStep::kWaitTakingPart:
      SessionNetworkWaitTakingPart(this);
      break;
    case SessionNetworkStep::kAnnounceFlowEnd:
    case SessionNetworkStep::kSwitchFlowEnd:
    case SessionNetworkStep::kMembershipFlowEnd:
      netStep = SessionNetworkStep::kDone;
      break;
    case SessionNetworkStep::kDone:
      return 1;
    default:
      break;
  }
  return 0;
}

void SessionNetworkRequest::RequestFinish() {
  UserManager* users = GetUserManager();
  // Announcements are dropped on every outcome, so leftovers of a failed request cannot count for
  // the next one. The flags below change only on status 0, and kinds 45 and 46 change none.
  FreeUserKeyListB(users);
  if (status != 0 || users == nullptr) return;
  if (subKind == 0) SetUserFlagBit(users, kUserFlagSessionNetwork, 1);
  if (subKind == 1) SetUserFlagBit(users, kUserFlagSessionNetwork, 0);
  if (subKind == 2) SetUserFlagBit(users, kUserFlagSwitchSet, 1);
}

uint32_t SessionNetworkRequest::FilterFinalStatus(uint32_t status) {
  return SessionNetworkMapStatus(this, status);
}

uint32_t SessionNetworkRequest::RequestFire(uint32_t reason) {
  // The address of aborted goes along because SessionNetworkMapStatus reads that field to report
  // 0x10000009 as a time-out.
  return AbortViaVirtual(this, &aborted, reason);
}

uint32_t SessionNetworkMapStatus(const SessionNetworkRequest* request, uint32_t code) {
  if (request->subKind > 4) return code;
  // Kind 43 has its own reading of many codes. 0x2000000C becomes 0 for it while the other kinds
  // keep it; 0x20000001 becomes the generic failure while the others keep it; 0x20000007 is 0 for
  // it and the generic failure for the others. Codes that KeepsSessionStatus accepts never reach
  // this switch.
  const bool lobbyReturn = request->subKind == 1;
  const uint32_t g = kRequestGenericFailure;
  if (KeepsSessionStatus(code)) return code;
  switch (code) {
    case 0x10000006:
    case 0x20000001:
      return lobbyReturn ? g : code;
    case 0x10000009:
      if (lobbyReturn) return g;
      return request->aborted != 0 ? kRequestStatusTimedOut : code;
    case 0x20000002:
    case 0x2000000C:
    case 0x40000008:
      return lobbyReturn ? 0 : code;
    case 0x20000007:
    case 0x20000008:
    case 0x20000009:
    case 0x2000000B:
      return lobbyReturn ? 0 : g;
    default:
      return g;
  }
}

void SessionNetworkAnnounce(SessionNetworkRequest* request) {
  if (request->cancelRequested) return NetEnd(request, kRequestStatusCancelled);
  if (MembershipForward() < 2) {
    // Alone in the session: nothing to announce.
    request->netStep = SessionNetworkStep::kAnnounceFlowEnd;
    return;
  }
  NetworkCoreManager* core;
  UserManager* users;
  if (!NetManagers(request, &core, &users)) return;
  // An old failure reason must go before the operation starts, because kWaitPlatformReady takes
  // any reason it finds as a failure of this request.
  ClearNetworkFailureReason(core);
  if (!OwnPassesPeerCheckA(users) && !OwnPassesPeerCheckB(users))
    return NetEnd(request, kRequestStatusTimedOut);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return NetEnd(request, kRequestManagerGone);
  const uint8_t body[4] = {};
  if (!SessionPeersSendA(peers, kSessionNetworkAnnounce, body, 4, 1, 1, 0))
    return NetEnd(request, 0x20000005);
  TimerStart(&request->stepTimer);
  request->netStep = SessionNetworkStep::kStartWhenAnnounced;
}

void SessionNetworkStartWhenAnnounced(SessionNetworkRequest* request) {
  if (request->cancelRequested) return NetEnd(request, kRequestStatusCancelled);
  NetworkCoreManager* core;
  UserManager* users;
  if (!NetManagers(request, &core, &users)) return;
  if (NetTimedOut(request)) {
    // The time-out completes the request; the rest of the step still runs.
    NetEnd(request, kRequestStatusTimedOut);
    // With the announcements gone, the count test below passes only if key list A alone covers
    // every counted member.
    FreeUserKeyListB(users);
  }
  // a counts active members in state 1, b those in state 1 or 2. With three in state 1 and one in
  // state 2, a is 3 and b is 4. Three announcements and one key in list A make 4, so the step goes
  // on; if that key is in state 1, a drops to 2, which is just enough to start.
  uint32_t a = 0, b = 0;
  for (uint32_t i = 0; i < users->activePeers.count; ++i) {
    const uint32_t key = users->activePeers.data[i];
    const uint32_t kind = key < kUserPeerCount ? users->entries[key].state : 0;
    if (kind == 1) ++a;
    if (kind == 1 || kind == 2) ++b;
  }
  // Every member announced (message 7) or is in key list A, whose members
  // in play do not count.
  if (users->messagePeers.count + users->keyListA.count < b) return;
  for (uint32_t i = 0; i < users->keyListA.count; ++i) {
    if (UserManagerPeerCheckA(users, users->keyListA.data[i])) --a;
  }
  if (a < 2) {
    CompleteRequest(request, kRequestManagerGone, 0);
    request->netStep = SessionNetworkStep::kAnnounceFlowEnd;
    return;
  }
  FreeUserKeyListB(users);
  // Only a member in state 1 issues the operation; one in state 2 goes straight to waiting for the
  // platform.
  if (OwnPassesPeerCheckA(users)) {
    if (NetworkCoreForwardNetSessionE(core) == 0) {
      request->netStep = SessionNetworkStep::kWaitPlatformReady;
      return;
    }
    ClearNetworkFailureReason(core);
    CompleteRequest(request, 0x20000001, 0);
  } else if (OwnPassesPeerCheckB(users)) {
    request->netStep = SessionNetworkStep::kWaitPlatformReady;
    return;
  } else {
    CompleteRequest(request, kRequestStatusTimedOut, 0);
  }
  request->netStep = SessionNetworkStep::kDone;
}

void SessionNetworkWaitPlatformReady(SessionNetworkRequest* request) {
  NetworkCoreManager* core;
  UserManager* users;
  if (!NetManagers(request, &core, &users)) return;
  // A cancel does not end this step. It is passed to the core, and the wait continues until the
  // platform has settled.
  if (request->cancelRequested) NetworkCoreSetNetSessionValueA(core, 1);
  bool ready;
  if (OwnPassesPeerCheckB(users)) {
    ready = NetPhase(core) == 7;
  } else if (OwnPassesPeerCheckA(users)) {
    ready = IsNetworkBusy(core) == 0;
  } else {
    return NetEnd(request, kRequestManagerGone);
  }
  if (!ready) return;
  // A reason found now arose after kAnnounce cleared it, so the settled platform counts as failed.
  if (HasNetworkFailureReason(core)) {
    ClearNetworkFailureReason(core);
    return NetEnd(request, kRequestStatusTimedOut);
  }
  request->netStep = SessionNetworkStep::kAnnounceFlowEnd;
}

void SessionNetworkSendSessionMessage(SessionNetworkRequest* request) {
  NetworkCoreManager* core;
  UserManager* users;
  if (!NetManagers(request, &core, &users)) return;
  // The busy test comes before the time-out, so even an expired timer moves the flow on only when
  // the network is no longer busy. The time-out is no error here: it skips the message.
  if (IsNetworkBusy(core)) return;
  if (NetTimedOut(request)) {
    request->netStep = SessionNetworkStep::kCheckPhase;
    return;
  }
  uint32_t m = 0;
  const uint32_t n = ReportingPeers(users, &m);
  if (m != 0 && n != 1 && MembershipForward() != 1) {
    // The first pass only prepares. In state 2 it also sets a countdown that falls by one per
    // call: if the core answers 3, settleCount is 6, the next six calls use it up, and the one
    // after goes on to send. In state 1 there is no countdown.
    if (request->announced == 0) {
      if (OwnPassesPeerCheckB(users)) {
        SendClockMessage(GetNotificationManager(), 1);
        request->settleCount = 2u * NetworkCoreForwardNetSessionC(core);
      }
      request->announced = 1;
      return;
    }
    if (request->settleCount != 0) {
      --request->settleCount;
      return;
    }
    if (users->rawBlockWord != 0) {
      request->netStep = SessionNetworkStep::kCheckPhase;
      return;
    }
    const uint8_t body[4] = {};
    // Only the answer 4 moves the flow on; after any other the message is tried again on a later
    // call, until the timer runs out.
    if (NetworkCoreForwardNetSessionA(core, kSessionNetworkMessage, body, 4) == 4) {
      OnlineLog().debug(LOGLINE_SESSION_NETWORK_MESSAGE_QUEUED);
      NetRestartTimer(request);
      request->settleCount = 4u * NetworkCoreForwardNetSessionC(core);
      request->netStep = SessionNetworkStep::kWaitMessageSettled;
    }
    return;
  }
  // Reached when there is nobody to message. A nonzero answer ends the request; zero skips both
  // the message and the phase check.
  if (IsNetworkAndNetSessionReady(core)) {
    ClearNetworkFailureReason(core);
    return NetEnd(request, 0x20000001);
  }
  request->netStep = SessionNetworkStep::kTidyAfterPhase;
}

void SessionNetworkWaitMessageSettled(SessionNetworkRequest* request) {
  NetworkCoreManager* core;
  UserManager* users;
  if (!NetManagers(request, &core, &users)) return;
  // Three gates must open in this order: the core's call B answers 0, its value E reaches the
  // number of reporting members, and the countdown runs out. With four reporting members a value
  // of 3 still waits, and 4 lets the countdown begin. A time-out passes all three without an
  // error.
  if (!NetTimedOut(request)) {
    if (NetworkCoreForwardNetSessionB(core)) return;
    if (NetworkCoreGetNetSessionValueE(core) < ReportingPeers(users, nullptr)) return;
    if (request->settleCount != 0) {
      --request->settleCount;
      return;
    }
  }
  NetworkCoreClearNetSessionValueE(core);
  request->netStep = SessionNetworkStep::kCheckPhase;
}

void SessionNetworkCheckPhase(SessionNetworkRequest* request) {
  NetworkCoreManager* core;
  UserManager* users;
  if (!NetManagers(request, &core, &users)) return;
  if (IsNetworkBusy(core)) return;
  // Only phase 7 needs the checks and the tidying; any other phase goes directly to the notice.
  if (NetPhase(core) != 7) {
    request->netStep = SessionNetworkStep::kChooseNotice;
    return;
  }
  ClearNetworkFailureReason(core);
  if (request->ownRole == 0) return NetEnd(request, kRequestManagerGone);
  uint32_t modeC = 0;
  if (!NetModeC(request, &modeC)) return;
  uint32_t r;
  // A nonzero mode word uses the same call for both roles. With a zero word only role 1 has a call
  // to make, and role 2 moves on without one. A nonzero answer from either call is a failure.
  if (modeC != 0) {
    r = IsNetworkAndNetSessionReady(core);
  } else if (request->ownRole == 1) {
    r = NetworkCoreForwardNetSessionF(core);
  } else {
    request->netStep = SessionNetworkStep::kTidyAfterPhase;
    return;
  }
  if (r != 0) {
    ClearNetworkFailureReason(core);
    return NetEnd(request, 0x20000001);
  }
  request->netStep = SessionNetworkStep::kTidyAfterPhase;
}

void SessionNetworkTidyAfterPhase(SessionNetworkRequest* request) {
  uint32_t modeC = 0;
  if (!NetModeC(request, &modeC)) return;
  NetworkCoreManager* core;
  UserManager* users;
  if (!NetManagers(request, &core, &users)) return;
  // Each role waits for its own sign: role 2 until the phase leaves 10, role 1 until the network
  // is no longer busy. Nothing below may run before that.
  if (request->ownRole == 2 && NetPhase(core) == 10) return;
  if (request->ownRole == 1 && IsNetworkBusy(core)) return;
  if (modeC != 0) SetUserFlagBit(users, kUserFlagNetworkRuns, 0);
  // A failure reason left at this point is dropped, not reported, so the flow still goes on to its
  // end.
  if (HasNetworkFailureReason(core)) ClearNetworkFailureReason(core);
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers != nullptr && modeC != 0) SessionPeersRestartProbes(peers);
  request->netStep = SessionNetworkStep::kChooseNotice;
}

void SessionNetworkChooseNotice(SessionNetworkRequest* request) {
  uint32_t modeC = 0;
  if (!NetModeC(request, &modeC)) return;
  // With a nonzero mode word the flow ends without telling the session. Otherwise the timer is
  // restarted, so the notice gets a full limit of its own.
  if (modeC != 0) {
    request->netStep = SessionNetworkStep::kDone;
    return;
  }
  NetRestartTimer(request);
  request->netStep = SessionNetworkStep::kTellSession;
}

void SessionNetworkTellSession(SessionNetworkRequest* request) {
  SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr) return NetEnd(request, kRequestManagerGone);
  const UserManager* users = GetUserManager();
  // The notice is optional: if one of these conditions fails, the request still finishes without
  // an error. A refused send keeps the step, so it is retried until it succeeds or a condition,
  // such as the timer, stops it.
  if (users != nullptr && TestUserFlagBit(users, kUserFlagTellNetwork) && peers->state != kSessionIdle &&
      request->cancelRequested == 0 && !NetTimedOut(request)) {
    const uint8_t body = 0;
    if (!SessionPeersSendA(peers, kSessionNetworkNotice, &body, 1, 1, 1, 0)) return;
  }
  request->netStep = SessionNetworkStep::kDone;
}

void SessionNetworkSetSwitch(SessionNetworkRequest* request) {
  SetRequestTimeLimit(request, kMaxRequestTimeLimit);
  if (NetTimedOut(request)) return NetEnd(request, kRequestStatusTimedOut);
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return NetEnd(request, kRequestManagerGone);
  // linkToggle starts at 1, so refused calls try 1, 0, 1 and so on. The accepted value stays in
  // the field, and the next step waits for exactly that value to be reported.
  if (NetworkCoreForwardNetSessionK(core, kSessionNetworkSwitch, request->linkToggle) == 0) {
    // Refused: the next call tries the other value.
    request->linkToggle = request->linkToggle == 0 ? 1 : 0;
    return;
  }
  NetRestartTimer(request);
  request->netStep = SessionNetworkStep::kWaitSwitchReported;
}

void SessionNetworkWaitSwitchReported(SessionNetworkRequest* request) {
  if (NetTimedOut(request)) return NetEnd(request, kRequestStatusTimedOut);
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return NetEnd(request, kRequestManagerGone);
  if (NetworkCoreForwardNetSessionL(core, OwnKey(), kSessionNetworkSwitch) == request->linkToggle)
    request->netStep = SessionNetworkStep::kSwitchFlowEnd;
}

void SessionNetworkStartMembershipChange(SessionNetworkRequest* request) {
  NetRestartTimer(request);
  SetRequestTimeLimit(request, kMaxRequestTimeLimit);
  request->netStep = SessionNetworkStep::kJoinOrWithdraw;
}

void SessionNetworkJoinOrWithdraw(SessionNetworkRequest* request) {
  // The time-out completes the request; the operation is still tried.
  if (NetTimedOut(request)) NetEnd(request, kRequestStatusTimedOut);
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return NetEnd(request, kRequestManagerGone);
  const uint32_t r =
      request->waitForClear == 0 ? NetworkCoreForwardNetSessionH(core) : NetworkCoreForwardNetSessionI(core);
  // An answer of 0 leaves the step as it is: usually that means another try on the next call, but
  // after a time-out it is already kDone.
  if (r == 0) return;
  NetRestartTimer(request);
  request->netStep = SessionNetworkStep::kWaitTakingPart;
}

void SessionNetworkWaitTakingPart(SessionNetworkRequest* request) {
  const SessionPeerManager* peers = GetSessionPeerManager();
  if (peers == nullptr || peers->state == kSessionIdle) return NetEnd(request, kRequestManagerGone);
  if (NetTimedOut(request)) return NetEnd(request, kRequestStatusTimedOut);
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return NetEnd(request, kRequestManagerGone);
  const uint32_t taking = NetworkCoreForwardNetSessionJ(core);
  // The condition says when to keep waiting. For kind 45 an answer of 0 waits and 1 finishes; for
  // kind 46 it is the other way round.
  if (request->waitForClear == 0 ? taking == 0 : taking != 0) return;
  request->netStep = SessionNetworkStep::kMembershipFlowEnd;
}
