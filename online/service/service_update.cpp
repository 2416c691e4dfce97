// The notification manager's per-frame service update: the session service
// object's step, the manager's own steps in their order (with the two
// host-migration steps), the two values from the network core, at most one
// system notification, the sign-in re-check and the sign-out hold.
#include <cmath>

#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/request_bodies.h"
#include "online/service/notification_manager.h"
#include "online/service/operation_bodies.h"
#include "online/session/session_peer_manager.h"
#include "online/session_services.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"

namespace {

int32_t HostIndex() { return GetSessionPeerManager() != nullptr ? int32_t(GetPeerKeysAnnouncedKey()) : -1; }

// With host 2, peer 2 gives 0x2000000B whatever the caller passed, while peer 3 gives the caller's
// own code. Two -1 values also compare equal.
uint32_t HostCode(int32_t host, int32_t peer, uint32_t otherwise) {
  return host == peer ? 0x2000000B : otherwise;
}

}  // namespace

// Leaves migrationJoinRecord, hostSelectionRecord and the queue alone, so an operation already
// started is still collected by its own step.
void ResetMigrationFields(NotificationManager* nm) {
  nm->migrationTarget = -1;
  nm->nextMigrationTarget = -1;
  ClearTriple(&nm->migrationTimer);
  nm->migrationStartFlag = 0;
  nm->quietFailureFlag = 0;
  nm->candidateNoted = 0;
  nm->startOnCandidate = 0;
}

void ServiceUpdate(NotificationManager* nm) {
  if (nm == nullptr) return;
  UserManager* users = GetUserManager();
  SessionServices* sessionServices = users != nullptr ? users->sessionServices : nullptr;
  if (sessionServices != nullptr) sessionServices->SessionServicesNotifyTasks();
  PendingActionStep(nm);
  // Runs before HostSelectionStep, so a candidate chosen there is acted on in the next update at
  // the earliest.
  MigrationJoinStep(nm);
  HostSelectionStep(nm);
  ReapOperationStep(nm);
  ClockSyncStep(nm);
  NoPeersStep(nm);
  if (users != nullptr && users->serviceStepEnabled != 0) SessionIdleStep(nm);
  if (NetworkCoreManager* core = GetNetworkCoreManager()) {
    nm->localClock = NetworkCoreForwardLockstepB(core);
    nm->transportValue = NetworkCoreForwardNetSessionC(core);
  }
  // Fetched again so that a change the steps above made to users->sessionServices is seen here.
  sessionServices = users != nullptr ? users->sessionServices : nullptr;
  if (sessionServices == nullptr) return;
  if (nm->listenerHandle != nullptr && nm->listenerHandle != INVALID_HANDLE_VALUE) {
    DWORD id = 0;
    uintptr_t parameter = 0;
    if (XNotifyGetNext(nm->listenerHandle, 0, &id, &parameter) && id == XN_SYS_SIGNINCHANGED) {
      uint32_t signedIn = 0;
      for (DWORD user = 0; user < 4; ++user) signedIn += XUserGetSigninState(user) != 0 ? 1 : 0;
      // The hold begins when none of the four user slots is signed in. Clearing the timer first
      // makes a repeated sign-out wait the full kOnlineHoldLimit again.
      if (signedIn == 0) {
        ClearTriple(&nm->signOutHoldTimer);
        TimerStart(&nm->signOutHoldTimer);
        sessionServices->readyWord = 0;
      }
    }
  }
  if (sessionServices->readyWord == 0 && TimerElapsed(&nm->signOutHoldTimer) > kOnlineHoldLimit) {
    TimerStop(&nm->signOutHoldTimer);
    sessionServices->readyWord = 1;
  }
}

void MigrationJoinStep(NotificationManager* nm) {
  OperationRegistry* registry = GetOperationRegistry();
  UserManager* users = GetUserManager();
  if (registry == nullptr || users == nullptr) return;
  OperationRecord& r = nm->migrationJoinRecord;
  if (OperationStarted(&r)) {
    if (OperationRegistryIsPending(registry, &r)) return;
    // When the game ended the operation, or quietFailureFlag is set, a failure skips the full
    // reset and nextMigrationTarget is kept, so another candidate can still be tried.
    if (!OperationSucceeded(&r) && OperationResultCode(&r) != kOpEndedByGame && nm->quietFailureFlag == 0)
      ResetMigrationState(nm);
    nm->migrationTarget = -1;
    nm->quietFailureFlag = 0;
    ClearTriple(&nm->migrationTimer);
    ClearOperationRecord(&r);
  }
  const float joinLimit = kOnlineBaseJoinLimit + (users->sessionState == 1 ? users->floatA : users->floatB);
  // Not reached while a handover is pending, so the limit bounds the wait before one starts,
  // counted from the TimerStart in HostSelectionStep.
  if (TimerElapsed(&nm->migrationTimer) > joinLimit) {
    ResetMigrationState(nm);
    return;
  }
  // These operations merely postpone the step: the plan is kept, but the timer goes on towards
  // joinLimit.
  if (AnyOperationPending({13, 18, 21, 20, 44, 47, 25})) return;
  if (AnyOperationPending({19, 14}) || users->sessionState == 0) {
    ResetMigrationFields(nm);
    return;
  }
  if (nm->nextMigrationTarget == -1 || nm->migrationStartFlag == 0) return;
  // Cleared before the approval checks, so one request gets one attempt and the dispatcher is not
  // asked again on every update.
  nm->migrationStartFlag = 0;
  uint32_t allowed = IsUserStateAllowedBySession(users);
  if (allowed == 0) {
    ResetMigrationState(nm);
    return;
  }
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher()) d->AskJoinApproval(&allowed);
  if (allowed == 0) {
    ResetMigrationState(nm);
    return;
  }
  // The candidate is taken out of the field before it is tested. If candidate 4 has no peer
  // record, the loop goes round once more, reads the -1 just stored and resets the migration;
  // otherwise the handover to it begins.
  while (true) {
    const int32_t c = nm->nextMigrationTarget;
    nm->nextMigrationTarget = -1;
    if (c == -1) {
      ResetMigrationState(nm);
      return;
    }
    if (FindPeerKeysRecordThunk(GetTransportBridge(), uint32_t(c)) == 0) continue;
    r = BeginSessionHandover(&r, uint32_t(c), 0);
    ClearTriple(&nm->migrationTimer);
    nm->migrationTarget = c;
    nm->candidateNoted = 0;
    nm->startOnCandidate = 0;
    return;
  }
}

// A call does one of three things: collects a finished selection, starts the one at the head of
// the queue, or, in sessionState 3, watches the host wait timer. The first two return early, so
// one selection runs at a time.
void HostSelectionStep(NotificationManager* nm) {
  OperationRegistry* registry = GetOperationRegistry();
  UserManager* users = GetUserManager();
  if (registry == nullptr || users == nullptr) return;
  OperationRecord& r = nm->hostSelectionRecord;
  if (OperationStarted(&r)) {
    if (OperationRegistryIsPending(registry, &r)) return;
    const uint32_t ok = OperationSucceeded(&r);
    ClearOperationRecord(&r);
    if (GetSessionPeerManager() == nullptr) {
      nm->actionCounter = 0;
      ResetMigrationFields(nm);
      MigrationQueueFree(nm);
      return;
    }
    const int32_t c = nm->hostCandidate;
    const int32_t a = nm->alternativeCandidate;
    const uint32_t e = nm->candidateEventCode;
    nm->hostCandidate = -1;
    nm->alternativeCandidate = -1;
    nm->candidateEventCode = 0;
    const int32_t host = HostIndex();
    if (!ok) {
      ResetMigrationStateAndLeave(nm, c, HostCode(host, c, 0x20000002));
      return;
    }
    // The flag was zeroed before BeginHostSelection received its address. If it is still zero, the
    // session is left even though the operation succeeded.
    if (nm->retryFlag == 0) {
      ResetMigrationStateAndLeave(nm, c, HostCode(host, c, 0x20000007));
      return;
    }
    // The entry pushed by the host wait timer, {local key, -1, 0}, ends here: its success needs no
    // follow-up.
    if (a == -1 && e == 0) return;
    if (c == a) {
      ResetMigrationStateAndLeave(nm, c, HostCode(host, a, e));
      return;
    }
    const int32_t h = HostIndex();
    if (nm->nextMigrationTarget == a) nm->nextMigrationTarget = -1;
    const bool distinct =
        a != h && a != nm->migrationTarget && (a != nm->nextMigrationTarget || nm->nextMigrationTarget == -1);
    // Reached when the lost peer is the host or the current target, so a replacement is needed. If
    // host 2 is lost and FindOtherPeer gives 5, nextMigrationTarget becomes 5 and the start flag
    // lets MigrationJoinStep begin the handover; with no other peer the session is left.
    if (!distinct) {
      if (!nm->migrationTimer.running) TimerStart(&nm->migrationTimer);
      int32_t other = -1;
      if (!FindOtherPeer(nm, a, &other) || other == -1) {
        ResetMigrationStateAndLeave(nm, c, HostCode(host, c, 0x20000002));
        return;
      }
      if (other != nm->nextMigrationTarget && other != nm->migrationTarget) {
        nm->nextMigrationTarget = other;
        nm->migrationStartFlag = 1;
      }
    }
    ++nm->actionCounter;
    if (OnlineEventDispatcher* d = GetOnlineEventDispatcher())
      d->RaisePeerLeftEvent(uint32_t(a), HostCode(h, a, e));
    return;
  }
  if (nm->migrationQueue.count != 0) {
    if (AnyOperationPending({19, 14}) || (GetSessionPeerManager() == nullptr && users->sessionState == 0)) {
      MigrationQueueFree(nm);
      return;
    }
    MigrationEntry entry;
    MigrationQueuePeek(&entry, nm);
    nm->hostCandidate = entry.first;
    nm->alternativeCandidate = entry.second;
    nm->candidateEventCode = entry.code;
    // Two different peers need a selection operation, and the three fields carry the entry until
    // it finishes. Equal peers mean leaving at once.
    if (entry.first != entry.second) {
      MigrationQueueRemoveAt(&nm->migrationQueue, 0);
      nm->retryFlag = 0;
      r = BeginHostSelection(&r, &nm->retryFlag);
      return;
    }
    ResetMigrationStateAndLeave(nm, entry.first, HostCode(HostIndex(), entry.first, entry.code));
    return;
  }
  if (users->sessionState != 3) return;
  if (TimerElapsed(&nm->hostWaitTimer) > kOnlineHoldLimit) {
    // The pushed entry is picked up by the queue branch above on a later update.
    if (!AnyOperationPending({60})) {
      const MigrationEntry entry{int32_t(GetPeerKeysLocalKey()), -1, 0};
      MigrationQueuePush(&nm->migrationQueue, &entry);
    }
    TimerStop(&nm->hostWaitTimer);
    ClearTriple(&nm->hostWaitTimer);
  }
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  // A zero link word discards the time counted so far, so the limit applies to an unbroken
  // stretch. After a timeout the timer starts afresh in this same call.
  if (sessionPeers == nullptr || SessionPeersGetLinkWord(sessionPeers) == 0) {
    TimerStop(&nm->hostWaitTimer);
    ClearTriple(&nm->hostWaitTimer);
  } else if (!nm->hostWaitTimer.running) {
    TimerStart(&nm->hostWaitTimer);
  }
}
