/*
 * Receives the online library's peer, session and network callbacks and turns them into dispatcher
 * events, queued migration entries and registry operations. The manager registers itself with the
 * event dispatcher, the session services and the network core when constructed, and unregisters
 * when destroyed, so those objects have to exist around its lifetime. Interface methods forward to
 * free functions that take the manager, and most of the work happens there. Callbacks that need an
 * operation leave a count or a record behind, which the step functions later start or poll. The
 * session state in the user manager and the operation kinds still pending decide whether an event
 * is raised, delayed or dropped.
 */
#include "online/service/notification_manager.h"

#include "engine/core/log_lines.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/request_bodies.h"
#include "online/root/online_instance.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"
#include "online/service/operation_bodies.h"
#include "online/session/session_peer_manager.h"
#include "online/session_info.h"
#include "online/session_services.h"
#include "online/values/id_values.h"
#include "online/values/session_address_record.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xnotify.h"

namespace {

OnlineSingletonSlot<NotificationManager> gNotificationManager;

constexpr uint64_t kNotifyAreas = 3;

// A failed handle can be null or INVALID_HANDLE_VALUE depending on the call that made it, so both
// count as dead.
bool HandleLive(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// The migration reset shared by OnPeerDropped and the two resets.
void MigrationReset(NotificationManager* nm) {
  // Dropping the counter cancels member changes not yet started by PendingActionStep. An operation
  // already started keeps its record and is still polled there.
  nm->actionCounter = 0;
  ResetMigrationFields(nm);
  MigrationQueueFree(nm);
}

}  // namespace

// ---------------------------------------------------------------------------
// Data listener host

DataListenerHost::~DataListenerHost() { ListClear(&dataListeners); }

uint32_t BroadcastDataListeners(DataListenerHost* host, uint32_t a, const Id64* senderId, uint32_t b,
                                const uint8_t* block, uint32_t length) {
  // The next node is read before the call so that a listener may remove itself while it handles
  // the data. The first listener to return nonzero takes the data and the later ones do not see
  // it.
  for (auto* node = host->dataListeners.head; node != nullptr;) {
    auto* next = node->next;
    if (node->value->OnPeerData(a, senderId, b, block, length) != 0) return 1;
    node = next;
  }
  return 0;
}

uint32_t AddDataListener(DataListenerHost* host, DataListener* listener) {
  if (listener == nullptr) return 0;
  return ListAddUnique(&host->dataListeners, listener);
}

uint32_t RemoveDataListener(DataListenerHost* host, DataListener* listener) {
  if (listener == nullptr) return 0;
  return ListRemoveFirstMatch(&host->dataListeners, listener);
}

// ---------------------------------------------------------------------------
// Object

NotificationManager::NotificationManager() {
  // Assume success, then clear the flag when a registration with an existing dispatcher or network
  // core does not take. An absent dispatcher or core does not clear it. CreateNotificationManager
  // reads the flag to decide whether to keep the object.
  listening = 1;
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher()) {
    AddEventListenerA(d, static_cast<PeerMessageListener*>(this));
    AddEventListenerB(d, static_cast<OnlineEventListener*>(this));
    if (!HasEventListenerA(d, this) || !HasEventListenerB(d, this)) listening = 0;
  }
  ClearTriple(&migrationTimer);
  ClearOperationRecord(&pendingActionRecord);
  ClearOperationRecord(&migrationJoinRecord);
  ClearOperationRecord(&hostSelectionRecord);
  ClearOperationRecord(&reapedRecord);
  hostCandidate = 0;
  alternativeCandidate = 0;
  candidateEventCode = 0;
  // The session services are already there at this point, because CreateNotificationManager makes
  // them before it constructs the manager.
  if (SessionServices* sessionServices = GetSessionServices()) {
    sessionServices->SessionServicesRegisterDataHost(static_cast<DataListenerHost*>(this));
    sessionServices->SessionServicesListenerAdd(static_cast<SessionEventSink*>(this));
  }
  listenerHandle = XNotifyCreateListener(kNotifyAreas);
  if (NetworkCoreManager* core = GetNetworkCoreManager()) {
    if (!NetworkListenersForwardB(core, static_cast<NetworkListener*>(this))) listening = 0;
  }
  TimerStop(&hostWaitTimer);
  ClearTriple(&hostWaitTimer);
  localClock = 0;
  transportValue = 0;
}

// Undoes each registration of the constructor, so no service keeps a pointer to the dead object,
// and then frees the migration queue and the reap backlog. Each service is fetched again and
// skipped when it no longer exists.
NotificationManager::~NotificationManager() {
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher()) {
    RemoveEventListenerA(d, static_cast<PeerMessageListener*>(this));
    RemoveEventListenerB(d, static_cast<OnlineEventListener*>(this));
  }
  if (SessionServices* sessionServices = GetSessionServices()) {
    sessionServices->SessionServicesUnregisterDataHost();
    sessionServices->SessionServicesListenerRemove(static_cast<SessionEventSink*>(this));
  }
  if (HandleLive(listenerHandle) && CloseHandle(listenerHandle)) listenerHandle = nullptr;
  if (NetworkCoreManager* core = GetNetworkCoreManager())
    NetworkListenersForwardA(core, static_cast<NetworkListener*>(this));
  TimerStop(&clockTimer);
  ClearTriple(&clockTimer);
  MigrationQueueFree(this);
  PtrVectorFree(&reapBacklog);
}

NotificationManager* GetNotificationManager() { return gNotificationManager.value; }

// Makes the session services first, because the manager's constructor registers with them, and
// hands them to the user manager. Calling it again returns the existing manager. Without a user
// manager nothing is created, and a failure later on tears down both the manager and the services.
NotificationManager* CreateNotificationManager() {
  UserManager* users = GetUserManager();
  if (users == nullptr) return nullptr;
  SessionServices* sessionServices = CreateSessionServices();
  if (sessionServices == nullptr) {
    DestroyNotificationManager();
    return nullptr;
  }
  users->sessionServices = sessionServices;
  if (gNotificationManager.value != nullptr) return gNotificationManager.value;
  gNotificationManager.value = OnlineNew<NotificationManager>(1);
  // A manager that could not register everywhere would miss its messages.
  if (gNotificationManager.value == nullptr || gNotificationManager.value->listening == 0) {
    DestroyNotificationManager();
    return nullptr;
  }
  return gNotificationManager.value;
}

void DestroyNotificationManager() {
  // The manager goes first, while the session services still exist, so its destructor can
  // unregister from them. The user manager's pointer is cleared before the services are destroyed,
  // so it never points at a dead object.
  OnlineDestroySingleton(gNotificationManager.value);
  if (UserManager* users = GetUserManager()) {
    users->sessionServices = nullptr;
    DestroySessionServices();
  }
}

// ---------------------------------------------------------------------------
// The interfaces' operations

uint32_t NotificationManager::OnJoinRequestEvent(const uint8_t*, uint32_t, uint32_t* verdict,
                                                 uint32_t* reason) {
  return RefuseWhileKind42To47Pending(this, 0, 0, verdict, reason);
}

uint32_t NotificationManager::OnGameEndCode(uint32_t value) { return SetUserStatusWordB(this, value); }

uint32_t NotificationManager::OnPeerRemoved(uint32_t peer, uint32_t) { return OnPeerDropped(this, peer); }

uint32_t NotificationManager::OnRemotePeerReady(uint32_t) { return CountPendingAction(this); }

uint32_t NotificationManager::OnSessionJoined(uint32_t) { return ResetUserIntervalAndBlockB(this); }

uint32_t NotificationManager::OnPeerError(uint32_t peer, uint32_t code) {
  return QueueMigrationCandidate(this, peer, code);
}

uint32_t NotificationManager::OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                               uint32_t length) {
  return DispatchPeerMessage(this, sender, type, data, length);
}

// The peer key is dropped; just the code goes on, where it serves as the reason that picks the end
// code.
uint32_t NotificationManager::NotifyPeerEvent(int32_t, uint32_t code) {
  return BeginPeerStateOperation(this, code);
}

uint32_t NotificationManager::NotifyPeerBecameParticipant(int32_t key) {
  return AnnouncePeerParticipant(this, uint32_t(key));
}

uint32_t NotificationManager::NotifyParticipantLeft(int32_t key, uint32_t closed) {
  return AnnouncePeerRemovedEvent(this, uint32_t(key), closed);
}

uint32_t NotificationManager::NotifyObserverLeft(int32_t key) {
  return AnnouncePeerRemoved(this, uint32_t(key));
}

// Picks the handler by the record's kind. The casts are unchecked, so a record must really be of
// the type its kind stands for. An unknown kind returns 0, as an unhandled event does.
uint32_t NotificationManager::DispatchSessionEvent(SessionEventRecord* record) {
  switch (record->kind) {
    case 1:
      return OnSessionIdBlockEvent(this, static_cast<SessionIdBlockEvent*>(record));
    case 2:
      return OnSessionStatusEvent(this, static_cast<SessionStatusEvent*>(record));
    case 3:
      return OnSessionListEvent(this, static_cast<SessionListEvent*>(record));
    case 4:
      return OnSessionAddressEvent(this, static_cast<SessionAddressEvent*>(record));
    case 5:
      return OnHostCandidateEvent(this, static_cast<HostCandidateEvent*>(record));
    case 6:
      return OnSessionModeEvent(this, static_cast<SessionModeEvent*>(record));
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Migration queue

uint32_t QueueMigrationCandidate(NotificationManager* nm, uint32_t peer, uint32_t code) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  // The local key means something just while the session is active; otherwise the entry carries
  // -1, and the failure path below then raises no event.
  const int32_t own =
      sessionPeers != nullptr && sessionPeers->state == kSessionActive ? int32_t(GetPeerKeysLocalKey()) : -1;
  const MigrationEntry entry{own, int32_t(peer), code};
  // When the queue cannot grow, the whole migration is abandoned instead of continuing with an
  // entry missing, and the local peer is reported as left with 0x20000002.
  if (!MigrationQueuePush(&nm->migrationQueue, &entry)) {
    MigrationReset(nm);
    if (own != -1) {
      if (OnlineEventDispatcher* d = GetOnlineEventDispatcher())
        d->RaisePeerLeftEvent(uint32_t(own), 0x20000002);
    }
  }
  return 0;
}

uint32_t MigrationQueuePush(MigrationQueue* queue, const MigrationEntry* entry) {
  return PtrVectorPushBack(queue, entry);
}

uint32_t MigrationQueueGrow(MigrationQueue* queue, uint32_t n) { return PtrVectorGrow(queue, n); }

// Copies the front entry without removing it. An empty queue gives an all-zero entry, so a caller
// that must tell the two apart has to look at the queue's count.
void MigrationQueuePeek(MigrationEntry* destination, const NotificationManager* nm) {
  *destination = MigrationEntry{0, 0, 0};
  if (nm->migrationQueue.count != 0) *destination = nm->migrationQueue.data[0];
}

void MigrationQueueRemoveAt(MigrationQueue* queue, uint32_t position) { PtrVectorRemoveAt(queue, position); }

void MigrationQueueFree(NotificationManager* nm) { PtrVectorFree(&nm->migrationQueue); }

// ---------------------------------------------------------------------------
// Per-frame steps

void PendingActionStep(NotificationManager* nm) {
  OperationRegistry* registry = GetOperationRegistry();
  UserManager* users = GetUserManager();
  if (registry == nullptr || users == nullptr) return;
  OperationRecord& r = nm->pendingActionRecord;
  if (OperationStarted(&r)) {
    if (OperationRegistryIsPending(registry, &r)) return;
    if (!OperationSucceeded(&r)) {
      // One failure cancels all the counted actions. The error event is held back while an
      // operation of kind 19 or 14 is pending or when the session state is already 0.
      nm->actionCounter = 0;
      if (!AnyOperationPending({19, 14}) && users->sessionState != 0 && GetSessionPeerManager() != nullptr) {
        if (OnlineEventDispatcher* d = GetOnlineEventDispatcher())
          d->RaisePeerErrorEvent(GetPeerKeysLocalKey(), 0x20000002);
      }
    }
    // A chosen action holds for one operation; the next one falls back to case 0, the plain member
    // change.
    nm->pendingAction = 0;
    if (nm->actionCounter == 0) users->pendingActionWord = 0;
    ClearOperationRecord(&r);
  }
  if (nm->actionCounter != 0 && users->sessionState != 2 && users->sessionState != 3) {
    // These two kinds cancel the counted actions, while the longer list below merely delays them:
    // the counter is kept and the next call tries again.
    if (AnyOperationPending({19, 14})) {
      nm->actionCounter = 0;
      return;
    }
    if (AnyOperationPending({13, 23, 18, 21, 25, 44, 47})) return;
    if (users->sessionState == 0) {
      nm->actionCounter = 0;
      return;
    }
    // The copy is built in raw storage, so the compiler will not destroy it; every path after this
    // point must reach SessionInfoDtor. Case 0 is the one that uses it.
    alignas(SessionInfo) unsigned char storage[sizeof(SessionInfo)];
    SessionInfo* copy = SessionInfoCopyCtor(storage, &users->sessionInfo);
    switch (nm->pendingAction) {
      case 0:
        r = BeginMemberChange(&r, copy);
        break;
      case 1:
        r = BeginMemberModeChange(&r, 1, nullptr);
        break;
      case 2:
        r = BeginMemberModeChange(&r, 0, nullptr);
        break;
      default:
        break;
    }
    // One count is spent per pass, even when the action matches no case and nothing was started.
    if (nm->actionCounter != 0) --nm->actionCounter;
    SessionInfoDtor(copy);
  }
}

// Polls the newest record and then the backlog that BeginPeerStateOperation fills. Finished
// records are cleared or removed.
void ReapOperationStep(NotificationManager* nm) {
  OperationRegistry* registry = GetOperationRegistry();
  if (registry == nullptr) return;
  OperationRecord& r = nm->reapedRecord;
  if (OperationStarted(&r) && !OperationRegistryIsPending(registry, &r)) ClearOperationRecord(&r);
  // Every earlier record is polled until it is finished.
  for (uint32_t i = 0; i < nm->reapBacklog.count;) {
    // After a removal the index stays put, because another entry may now sit at that position;
    // advancing would skip it.
    if (!OperationRegistryIsPending(registry, &nm->reapBacklog.data[i]))
      PtrVectorRemoveAt(&nm->reapBacklog, i);
    else
      ++i;
  }
}

// Flag 6 arms this check. As soon as no peer slot passes the test, the event is raised once and
// the flag is cleared, so the event does not repeat until something sets the flag again.
void NoPeersStep(NotificationManager*) {
  UserManager* users = GetUserManager();
  if (users == nullptr || !TestUserFlagBit(users, 6)) return;
  for (uint32_t peer = 0; peer < kUserPeerCount; ++peer) {
    if (UserManagerPeerCheckA(users, peer)) return;
  }
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher()) d->RaiseNoPeersEvent();
  SetUserFlagBit(users, 6, 0);
}

// Reports the link state to the session services. While the link word is nonzero the idle timer
// restarts on each call, so it measures the time since the word was last seen set. Once the word
// has been zero for longer than kOnlineHoldLimit, the state changes to 1.
void SessionIdleStep(NotificationManager* nm) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  const UserManager* users = GetUserManager();
  if (sessionPeers == nullptr || users == nullptr) return;
  SessionServices* sessionServices = users->sessionServices;
  if (SessionPeersGetLinkWord(sessionPeers) == 0) {
    if (!(TimerElapsed(&nm->idleTimer) > kOnlineHoldLimit)) return;
    ClearTriple(&nm->idleTimer);
    if (sessionServices != nullptr) sessionServices->SessionServicesSetLinkState(1, 1);
  } else {
    ClearTriple(&nm->idleTimer);
    TimerResume(&nm->idleTimer);
    if (sessionServices != nullptr) sessionServices->SessionServicesSetLinkState(0, 1);
  }
}

// ---------------------------------------------------------------------------
// Session events

uint32_t OnSessionIdBlockEvent(NotificationManager*, SessionIdBlockEvent* record) {
  // The id and the block are locals handed over by pointer, so they are valid just until the event
  // call returns.
  NameAndId id;
  id.id.value = record->id.value;
  OpaqueBlock block(record->data);
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher()) d->RaiseIdBlockEvent(&id, &block);
  return 1;
}

// Translates a service status code into two library codes: a for the result event and b for the
// peer error raised on the local key. Status 0x80004, for instance, gives the result 0x20000007
// and the peer error 0x2000000A. A code not listed keeps the two defaults. With the gate word at 0
// the event counts as handled and nothing is raised.
uint32_t OnSessionStatusEvent(NotificationManager*, SessionStatusEvent* record) {
  const UserManager* users = GetUserManager();
  if (users == nullptr || users->gateWord == 0) return 1;
  uint32_t a = 0x20000007;
  uint32_t b = 0x20000002;
  switch (record->statusCode) {
    case 0x80002:
      a = b = 0x20000008;
      break;
    case 0x80003:
      a = b = 0x40000003;
      break;
    case 0x80004:
      a = 0x20000007;
      b = 0x2000000A;
      break;
    case 0x100001:
      a = 0x10000006;
      b = 0x20000002;
      break;
    case 0x20002:
      a = b = 0x40000007;
      break;
    case 0x20005:
      a = b = 0x20000007;
      break;
    case 0x20006:
      a = b = 0x20000009;
      break;
    default:
      break;
  }
  OnlineEventDispatcher* d = GetOnlineEventDispatcher();
  // The result event goes out just for a valid record whose delivery word matches the services'
  // current state. The peer error below does not depend on that match.
  if (record->valid != 0 && users->sessionServices != nullptr &&
      users->sessionServices->SessionServicesStateQuery() == record->deliveryWord && d != nullptr)
    d->RaiseResultEvent(a);
  if (GetSessionPeerManager() != nullptr && d != nullptr) d->RaisePeerErrorEvent(GetPeerKeysLocalKey(), b);
  return 1;
}

uint32_t OnSessionListEvent(NotificationManager*, SessionListEvent*) {
  return GetSessionPeerManager() != nullptr ? 1 : 0;
}

// A short record carries address, id and key and raises event A; a full one adds four words and
// the data bytes and raises event B. The local record lives until the return, so listeners must
// not keep the pointer.
uint32_t OnSessionAddressEvent(NotificationManager*, SessionAddressEvent* record) {
  SessionAddressRecord local;
  SessionAddressRecordSetAddress(&local, &record->address);
  SessionAddressRecordSetId(&local, &record->sessionId);
  SessionAddressRecordSetKey(&local, &record->sessionKey);
  OnlineEventDispatcher* d = GetOnlineEventDispatcher();
  if (record->full == 0) {
    if (d != nullptr) d->RaiseSessionAddressEventA(&local);
  } else {
    local.value = record->value;
    local.secondWord = record->secondWord;
    local.thirdWord = record->thirdWord;
    local.firstWord = record->firstWord;
    SessionAddressRecordSetData(&local, record->data, record->dataSize);
    if (d != nullptr) d->RaiseSessionAddressEventB(&local);
  }
  return 1;
}

// Maps the record's two small numbers to a code and a sub-code: a = 2 with b = 1 gives 0x20000 and
// 1. Any a other than 1 or 2 gives 0 and 0, whatever b holds, and the event is still raised.
uint32_t OnSessionModeEvent(NotificationManager*, SessionModeEvent* record) {
  uint32_t code = 0;
  uint32_t subCode = 0;
  if (record->a == 1 || record->a == 2) {
    code = record->a == 1 ? 0x10000 : 0x20000;
    subCode = record->b == 1 ? 1 : (record->b == 2 ? 2 : 0);
  }
  if (OnlineEventDispatcher* d = GetOnlineEventDispatcher()) d->RaiseModeEvent(code, subCode);
  return 1;
}

// Notes a proposed migration target. It returns 0 without changing anything unless the session is
// active, the event's subject is another member, and the candidate matches a known peer that is
// not the announced one.
uint32_t OnHostCandidateEvent(NotificationManager* nm, HostCandidateEvent* record) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (GetOnlineEventDispatcher() == nullptr || GetUserManager() == nullptr || sessionPeers == nullptr ||
      sessionPeers->state != kSessionActive)
    return 0;
  NameAndId local;
  if (!SessionPeersFillRecord(sessionPeers, GetPeerKeysLocalKey(), &local)) return 0;
  if (Id64Equals(&local.id, &record->subject)) return 0;
  int32_t found = -1;
  for (uint32_t i = 0; i < sessionPeers->peerCount; ++i) {
    NameAndId other;
    if (SessionPeersFillRecord(sessionPeers, i, &other) && Id64Equals(&other.id, &record->candidate)) {
      found = int32_t(i);
      break;
    }
  }
  if (found < 0) return 0;
  if (uint32_t(found) == GetPeerKeysAnnouncedKey()) return 0;
  // A repeat of the current or next target changes nothing and still returns 1, so duplicate
  // events neither restart the timer nor set the flags again.
  if (nm->nextMigrationTarget != found && nm->migrationTarget != found) {
    nm->nextMigrationTarget = found;
    if (!nm->migrationTimer.running) TimerStart(&nm->migrationTimer);
    // Mode 2 starts the migration at once and marks its failure as quiet. Other modes record the
    // candidate and start just when startOnCandidate was set beforehand.
    if (record->mode == 2) {
      nm->quietFailureFlag = 1;
      nm->migrationStartFlag = 1;
    } else {
      nm->candidateNoted = 1;
      if (nm->startOnCandidate != 0) nm->migrationStartFlag = 1;
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Migration state

uint32_t OnPeerDropped(NotificationManager* nm, uint32_t peer) {
  UserManager* users = GetUserManager();
  if (users == nullptr) return 0;
  RemoveActiveUserEntry(users, peer);
  SetUserEntryFlag(users, peer, 1, 1);
  if (PtrVectorPushBack(&users->departedPeers, &peer)) return 0;
  MigrationReset(nm);
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  // The session is not left while kind 19 or 14 is pending, when there is no session, or when the
  // dropped peer is the local one.
  if (!AnyOperationPending({19, 14}) && users->sessionState != 0 && sessionPeers != nullptr &&
      GetPeerKeysLocalKey() != peer) {
    if (OnlineEventDispatcher* d = GetOnlineEventDispatcher())
      d->RaisePeerLeftEvent(GetPeerKeysLocalKey(), 0x20000002);
    SessionPeersLeave(sessionPeers);
    return 1;
  }
  return 0;
}

// Abandons the migration but stays in the session, reporting 0x20000002 as an error on the local
// key. The reset itself happens even when the event is held back.
void ResetMigrationState(NotificationManager* nm) {
  MigrationReset(nm);
  const UserManager* users = GetUserManager();
  OnlineEventDispatcher* d = GetOnlineEventDispatcher();
  if (!AnyOperationPending({19, 14}) && users != nullptr && users->sessionState != 0 &&
      GetSessionPeerManager() != nullptr && d != nullptr)
    d->RaisePeerErrorEvent(GetPeerKeysLocalKey(), 0x20000002);
}

// Like ResetMigrationState, but also leaves the session. A peer of -1 means there is no one to
// name: the left event is skipped and the session is still left.
void ResetMigrationStateAndLeave(NotificationManager* nm, int32_t peer, uint32_t code) {
  MigrationReset(nm);
  const UserManager* users = GetUserManager();
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (AnyOperationPending({19, 14}) || users == nullptr || users->sessionState == 0 ||
      sessionPeers == nullptr)
    return;
  if (peer != -1) {
    if (OnlineEventDispatcher* d = GetOnlineEventDispatcher()) d->RaisePeerLeftEvent(uint32_t(peer), code);
  }
  SessionPeersLeave(sessionPeers);
}

// Finds the lowest peer index that has a key record and is not the excluded one. With records for
// peers 0 and 2 and 0 excluded, it gives 2. When none fits, the destination holds -1; without a
// peer manager it is left unwritten.
uint32_t FindOtherPeer(NotificationManager*, int32_t excluded, int32_t* destination) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  if (sessionPeers == nullptr) return 0;
  *destination = -1;
  for (uint32_t i = 0; i < sessionPeers->peerCount; ++i) {
    if (FindPeerKeysRecordThunk(GetTransportBridge(), i) != 0 && int32_t(i) != excluded) {
      *destination = int32_t(i);
      return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Small operations

uint32_t RefuseWhileKind42To47Pending(NotificationManager*, uint32_t, uint32_t, uint32_t* status,
                                      uint32_t* code) {
  // A return of 0 means no objection, and both outputs stay as the caller set them. While one of
  // these kinds is pending, the request is answered with status 0 and code 0x20000001.
  if (!AnyOperationPending({42, 43, 44, 45, 46, 47})) return 0;
  if (status != nullptr) *status = 0;
  if (code != nullptr) *code = 0x20000001;
  return 1;
}

// Adds one action for PendingActionStep to start later. It counts when a session exists or when
// kind 13, 18 or 24 is pending; otherwise the call is ignored.
uint32_t CountPendingAction(NotificationManager* nm) {
  const UserManager* users = GetUserManager();
  if (AnyOperationPending({13, 18, 24}) || (users != nullptr && users->sessionState != 0))
    ++nm->actionCounter;
  return 0;
}

uint32_t ResetUserIntervalAndBlockB(NotificationManager*) {
  if (UserManager* users = GetUserManager()) {
    SetUserIntervalWord(users, 1000);
    ClearUserBlockB(users);
  }
  return 0;
}

uint32_t SetUserStatusWordB(NotificationManager*, uint32_t value) {
  if (UserManager* users = GetUserManager()) users->statusWordB = value;
  return 0;
}

// Begins the operation that ends the game after a peer event, just in session state 2 or 3. Reason
// 5 gives the code 0x20000001 and every other reason 0x10000006. The return is 0 whether or not an
// operation was begun.
uint32_t BeginPeerStateOperation(NotificationManager* nm, uint32_t reason) {
  UserManager* users = GetUserManager();
  if (users == nullptr || (users->sessionState != 2 && users->sessionState != 3)) return 0;
  const uint32_t code = reason == 5 ? 0x20000001 : 0x10000006;
  SetUserFlagBit(users, 5, 1);
  // A reaped record still running is kept and polled, not overwritten: its
  // entry would otherwise stay in the registry for good.
  if (OperationStarted(&nm->reapedRecord)) PtrVectorPushBack(&nm->reapBacklog, &nm->reapedRecord);
  nm->reapedRecord = BeginRequestVarKindA(&nm->reapedRecord, code);
  // While this end runs, an end the front end asks for is refused as not
  // now: the line tells such a refusal from a fault.
  OnlineLog().info(LOGLINE_PEER_EVENT_ENDS_GAME({}) " (code {:#x}): {:#x}", reason, code,
                   nm->reapedRecord.resultCode);
  return 0;
}
