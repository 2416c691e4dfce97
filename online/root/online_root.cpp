/*
 * Starts and stops the online library and forwards the game's calls to its managers.
 * FrameworkStartup brings up the platform's network layers, then the network core, the root and
 * the remaining managers; a failed creation is undone through FrameworkShutdown. The entry methods
 * look their managers up at call time, so they work on whichever instance is current. Those that
 * begin work hand a local OperationRecord to a Begin function and return the result by value, and
 * OnlineServicesUpdate then moves that work along. The ObjectArrayHolder functions at the end
 * manage an array that lives on the engine heap.
 */
#include "online/root/online_root.h"

#include <cmath>

#include "engine/foundation/heap_new.h"
#include "online/managers/event_dispatcher.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/request_bodies.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/service/notification_manager.h"
#include "online/service/operation_bodies.h"
#include "online/session/session_peer_manager.h"
#include "online/user_service.h"
#include "online/values/session_descriptor.h"
#include "runtime/xapi/xnet.h"

namespace {

// The root pointer is a registered instance word, so entering another OnlineInstance replaces it,
// and FrameworkStartup there can build a second root.
OnlineSingletonSlot<OnlineRoot> gOnlineRoot;

UserManager* Users() { return GetUserManager(); }
NetworkCoreManager* Core() { return GetNetworkCoreManager(); }
OperationRegistry* PendingRegistry() { return GetOperationRegistry(); }

}  // namespace

// Answers the low 32 bits of the scaled value truncated toward zero. The step through int64_t
// keeps negative products defined: -1.5 truncates to -1 and comes out as 0xFFFFFFFF, while a
// product of 4294967296 comes out as 0. NaN, infinities and products beyond the 64-bit range give
// 0.
uint32_t OnlineScaledTimeValue(float value) {
  const double product = double(value * kSessionTransportTimeFactor);
  // The limit of 9.2e18 lies just under 2^63 (about 9.223e18), so the cast to int64_t below cannot
  // overflow.
  if (!std::isfinite(product) || product >= 9.2e18 || product <= -9.2e18) return 0;
  return uint32_t(uint64_t(int64_t(product)));
}

// ---------------------------------------------------------------------------
// Lifecycle

OnlineRoot* FrameworkStartup() {
  // A repeated call answers the existing root and starts nothing again. Startups are not counted,
  // so a single FrameworkShutdown ends the library for every caller.
  if (gOnlineRoot.value != nullptr) return gOnlineRoot.value;
  XNetStartupParams params{};
  params.cfgSizeOfStruct = kNetStartupRecordSize;
  params.cfgQosDataLimitDiv4 = kNetStartupQosDataLimitWords;
  if (XNetStartup(&params) != 0) return nullptr;
  // Only XNet is up at this point, so it alone is undone. FrameworkShutdown would also call
  // XOnlineCleanup for a layer that did not start.
  if (XOnlineStartup() != 0) {
    XNetCleanup();
    return nullptr;
  }
  // From here both platform layers are up and failures go through FrameworkShutdown. It calls
  // every destroy function, including those of managers not created yet, so each of them has to
  // accept an absent manager.
  if (CreateNetworkCore() == nullptr) {
    FrameworkShutdown();
    return nullptr;
  }
  // Tag 1 is kOnlineTagLibrary. OnlineNew gives null while no allocate hook is installed, and
  // registering heap slot 0 installs one, so the game registers its heaps before startup.
  if (gOnlineRoot.value == nullptr) gOnlineRoot.value = OnlineNew<OnlineRoot>(1);
  if (gOnlineRoot.value == nullptr) {
    FrameworkShutdown();
    return nullptr;
  }
  // The chain stops at the first failure, so later managers are not created. A manager added here
  // also needs its destroy call in FrameworkShutdown.
  if (CreateUserManager() == nullptr || CreateOnlineEventDispatcher() == nullptr ||
      CreateOperationRegistry() == nullptr || CreateNotificationManager() == nullptr) {
    FrameworkShutdown();
    return nullptr;
  }
  return gOnlineRoot.value;
}

void FrameworkShutdown() {
  // The registry's operations hold requests whose tasks run on the
  // notification manager's task service: they go first, while it is there.
  DestroyOperationRegistry();
  // Apart from the operation registry, which goes first although it was created before the
  // notification manager, the teardown reverses the creation order of FrameworkStartup.
  DestroyNotificationManager();
  DestroyOnlineEventDispatcher();
  DestroyUserManager();
  // The slot is cleared before the destructor runs, so RootServiceGet already answers null while
  // the root is being destroyed.
  OnlineDestroySingleton(gOnlineRoot.value);
  DestroyNetworkCore();
  // The platform layers close after the last manager is gone, and in reverse of their start:
  // XOnline, then XNet.
  XOnlineCleanup();
  XNetCleanup();
}

// Each manager is looked up just before its own update, so one that is absent, or was destroyed
// during an earlier update in the same call, is skipped. The registry comes last and sees whatever
// the other three changed in this call.
void OnlineServicesUpdate(OnlineRoot*) {
  if (NetworkCoreManager* core = Core()) NetworkCoreUpdate(core);
  if (SessionPeerManager* sessionPeers = GetSessionPeerManager()) SessionPeersUpdate(sessionPeers);
  if (NotificationManager* nm = GetNotificationManager()) ServiceUpdate(nm);
  if (OperationRegistry* registry = PendingRegistry()) OperationRegistryUpdate(registry);
}

OnlineRoot* RootServiceGet() { return gOnlineRoot.value; }

uint32_t GetOnlineLibraryVersion() { return kOnlineLibraryVersion; }

// ---------------------------------------------------------------------------
// Entry methods

void OnlineRoot::ApiSetActiveUserIndex(uint8_t index) { SetUserIndexByte(Users(), index); }

uint32_t OnlineRoot::ApiSetUserManagerFloat(float value) { return SetUserFloatD(Users(), value); }

OnlineString* OnlineRoot::ApiGetActiveUserName() { return GetActiveUserName(); }

void OnlineRoot::ApiSetUserFloatA(float value) { SetUserFloatA(Users(), value); }

uint32_t OnlineRoot::ApiSessionPeersQueryNetSession(uint32_t peer) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  return sessionPeers != nullptr ? SessionPeersQueryNetSession(sessionPeers, peer) : 0;
}

uint16_t OnlineRoot::ApiNetworkCoreQuery() { return NetworkCoreForwardLockstepA(Core()); }

uint32_t OnlineRoot::ApiUserRecordQueryA(uint32_t value, uint32_t key) {
  return UserRecordQueryA(value, key);
}
uint32_t OnlineRoot::ApiUserRecordQueryB(uint32_t key) { return UserRecordQueryB(key); }
uint32_t OnlineRoot::ApiUserRecordQueryC(uint32_t key) { return UserRecordQueryC(key); }

void OnlineRoot::ApiAddEventListener(OnlineEventListener* listener) {
  if (listener != nullptr) AddEventListenerC(GetOnlineEventDispatcher(), listener);
}

uint32_t OnlineRoot::ApiRemoveEventListener(OnlineEventListener* listener) {
  return listener != nullptr ? RemoveEventListenerC(GetOnlineEventDispatcher(), listener) : 0;
}

// The local record only gives the Begin function a place to write. The caller receives its own
// copy and passes that to ApiOperationRegistryCheck, ApiOperationSucceeded or
// ApiClearOperationRecord later. The other begin methods have the same shape.
OperationRecord OnlineRoot::ApiBeginOnlineStart(const OnlineConfig* config) {
  OperationRecord record;
  return BeginOnlineStart(&record, config);
}

OperationRecord OnlineRoot::ApiBeginSessionReset() {
  OperationRecord record;
  return BeginSessionReset(&record);
}

OperationRecord OnlineRoot::ApiBeginNewSession(const SessionDescriptor* session, const void* data,
                                               uint32_t length) {
  OperationRecord record;
  return BeginNewSession(&record, session, data, length);
}

OperationRecord OnlineRoot::ApiBeginPendingDrain() {
  OperationRecord record;
  if (GetSessionPeerManager() != nullptr) return BeginPendingDrain(&record, OnlineFieldAddrA(Users()));
  // Without the session peer manager a refused record of kind 14.
  OperationRegistry* registry = PendingRegistry();
  // Registering and finishing at once gives the caller a record that can be queried like any
  // other, with kOpNotNow as its result, instead of a special value to test for.
  record = OperationRegistryRegister(registry, 14);
  OperationRegistryFinish(registry, &record, kOpNotNow, 0);
  return record;
}

OperationRecord OnlineRoot::ApiBeginNewSessionB(const SessionDescriptor* session, const void* data,
                                                uint32_t length) {
  OperationRecord record;
  return BeginNewSessionB(&record, session, data, length);
}

OperationRecord OnlineRoot::ApiBeginPendingDrainB() {
  OperationRecord record;
  return BeginPendingDrainB(&record);
}

OperationRecord OnlineRoot::ApiBeginSessionSearch(const PropertyList* query, RequestCountObject* object,
                                                  uint32_t count) {
  OperationRecord record;
  return BeginSessionSearch(&record, query, object, count);
}

OperationRecord OnlineRoot::ApiBeginSessionSearchWithBlock(const OpaqueBlock* block,
                                                           RequestCountObject* object) {
  OperationRecord record;
  return BeginSessionSearchWithBlock(&record, block, object);
}

OperationRecord OnlineRoot::ApiBeginFriendList(uint32_t a, uint32_t b, uint32_t c, OnlineArray* results) {
  OperationRecord record;
  return BeginFriendList(&record, a, b, c, results);
}

OperationRecord OnlineRoot::ApiBeginStatsWriteOne(uint32_t owner, const PayloadElement* element) {
  OperationRecord record;
  return BeginStatsWriteOne(&record, owner, element);
}

OperationRecord OnlineRoot::ApiBeginStatsWriteList(uint32_t owner, PayloadElement* const* elements,
                                                   uint32_t count) {
  OperationRecord record;
  return BeginStatsWriteList(&record, owner, elements, count, 1);
}

OperationRecord OnlineRoot::ApiBeginStatsRead(uint32_t owner, const IdList* ids, TypedValueTarget* target) {
  OperationRecord record;
  return BeginStatsRead(&record, owner, ids, target);
}

OperationRecord OnlineRoot::ApiBeginGameStart(uint32_t value) {
  // Hold frames are cleared before the operation begins, so a hold left from earlier is already
  // gone when BeginGameStart runs.
  ClearHoldFrames(GetNotificationManager());
  OperationRecord record;
  return BeginGameStart(&record, value, 0);
}

void OnlineRoot::ApiNetworkCoreA(uint16_t value) {
  if (NetworkCoreManager* core = Core()) NetworkCoreSetLockstepShortA(core, value);
}

uint16_t OnlineRoot::ApiNetworkCoreB() {
  NetworkCoreManager* core = Core();
  return core != nullptr ? NetworkCoreForwardNetSessionC(core) : 0;
}

uint32_t OnlineRoot::ApiNetworkCoreC(uint32_t s1, uint32_t s2, uint32_t s3, uint32_t s4, uint32_t s5,
                                     uint32_t s6) {
  return NetworkCoreConfigureNetSession(Core(), s1, s2, s3, s4, s5, s6);
}

// Only the low 16 bits are passed on: 0x12345 arrives as 0x2345.
void OnlineRoot::ApiNetworkCoreD(uint32_t value) { NetworkCoreSetNetSessionShortA(Core(), uint16_t(value)); }
void OnlineRoot::ApiNetworkCoreE(uint32_t value) { NetworkCoreSetNetSessionValueD(Core(), value); }
uint32_t OnlineRoot::ApiNetworkCoreF() { return NetworkCoreGetNetSessionValueD(Core()); }
uint32_t OnlineRoot::ApiNetworkCoreG() { return NetworkCoreForwardNetSessionS(Core()); }
uint32_t OnlineRoot::ApiNetworkCoreH(uint32_t first, uint32_t second) {
  return NetworkCoreForwardNetSessionT(Core(), first, second);
}
void OnlineRoot::ApiNetworkCoreI(uint16_t value) { NetworkCoreSetLockstepShortB(Core(), value); }

void OnlineRoot::ApiClearOperationRecord(OperationRecord* record) { ClearOperationRecord(record); }

// The code passed is fixed to kOpEndedByGame, so the game cannot supply a result of its own
// through this method.
uint32_t OnlineRoot::ApiOperationRegistryDispatch(OperationRecord* record) {
  return OperationRegistryDispatch(PendingRegistry(), record, kOpEndedByGame);
}

uint32_t OnlineRoot::ApiOperationRegistryCheck(OperationRecord* record) {
  return OperationRegistryIsPending(PendingRegistry(), record);
}

uint32_t OnlineRoot::ApiOperationSucceeded(OperationRecord* record) { return OperationSucceeded(record); }

uint32_t OnlineRoot::ApiOperationResultCode(OperationRecord* record) { return OperationResultCode(record); }

// Reads the record directly, so it must not be null.
uint32_t OnlineRoot::ApiRequestKind(const OperationRecord* record) { return record->kind; }

// A length of exactly kUserDataMaxBytes is accepted; a longer one answers 0 before anything is
// sent.
uint32_t OnlineRoot::ApiUserServiceOpA(const void* data, uint32_t length) {
  return length <= kUserDataMaxBytes ? UserServiceSendData(data, length) : 0;
}

uint32_t OnlineRoot::ApiUserServiceOpB(const SessionCollection* collection, uint32_t) {
  return UserServiceReportSessions(collection);
}

uint32_t OnlineRoot::ApiUserServiceOpC() { return UserServiceSignal(); }

uint32_t OnlineRoot::ApiSessionPeersA(uint32_t type, const void* data, uint32_t length, uint32_t inlineFlag) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  return sessionPeers != nullptr ? SessionPeersSendDataAll(sessionPeers, type, data, length, inlineFlag) : 0;
}

uint32_t OnlineRoot::ApiSessionPeersB(uint32_t peer, uint32_t type, const void* data, uint32_t length,
                                      uint32_t inlineFlag) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  return sessionPeers != nullptr ? SessionPeersSendDataTo(sessionPeers, peer, type, data, length, inlineFlag)
                                 : 0;
}

uint32_t OnlineRoot::ApiSessionPeersC(uint32_t type, const void* data, uint32_t length, uint32_t inlineFlag) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  return sessionPeers != nullptr ? SessionPeersSendDataHost(sessionPeers, type, data, length, inlineFlag) : 0;
}

// Sends a raw message only when the registry, the session peer manager and the network core all
// exist, no operation of kind 47 is registered and NetworkCoreForwardNetSessionB answers 0. Each
// refusal answers 0 with nothing sent.
uint32_t OnlineRoot::ApiSessionPeersD(uint32_t kind, const void* data, uint32_t length) {
  OperationRegistry* registry = PendingRegistry();
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  NetworkCoreManager* core = Core();
  if (registry == nullptr || sessionPeers == nullptr || core == nullptr) return 0;
  // Tested on the full 32-bit value, before the narrowing below: 251 passes and 252 is refused,
  // and 300 is refused too instead of wrapping to 44.
  if (kind > 251) return 0;
  if (OperationRegistryHasEntry(registry, 47)) return 0;
  if (NetworkCoreForwardNetSessionB(core) != 0) return 0;
  // A raw message is at most one length byte long.
  if (length > 0xFF) return 0;
  // Both casts are lossless thanks to the checks above. Without the length check, 256 bytes would
  // be announced as 0.
  return SessionPeersSendRaw(sessionPeers, uint8_t(kind), data, uint8_t(length));
}

uint32_t OnlineRoot::ApiSessionPeersE(uint32_t a, uint32_t b, void* data, uint32_t size) {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  // The first argument has the same upper limit of 251 as the kind of a raw message in
  // ApiSessionPeersD.
  if (sessionPeers == nullptr || a > 251) return 0;
  return SessionPeersPeerCall(sessionPeers, a, b, static_cast<uint8_t*>(data), size);
}

// Without a session peer manager the answer is 1, blocked, so a caller that asks before sending
// holds back.
uint32_t OnlineRoot::ApiSessionPeersF() {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  return sessionPeers != nullptr ? SessionPeersIsRawBlocked(sessionPeers) : 1;
}

// 0xFFFFFFFF means there is no key, which leaves 0 distinguishable from a missing manager.
// ApiGetLocalPeerKey uses the same value.
uint32_t OnlineRoot::ApiGetAnnouncedPeerKey() {
  return GetSessionPeerManager() != nullptr ? GetPeerKeysAnnouncedKey() : 0xFFFFFFFFu;
}

uint32_t OnlineRoot::ApiGetLocalPeerKey() {
  return GetSessionPeerManager() != nullptr ? GetPeerKeysLocalKey() : 0xFFFFFFFFu;
}

uint32_t OnlineRoot::ApiIsLocalHost() {
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  return sessionPeers != nullptr ? sessionPeers->localIsHost : 0;
}

// States 1 to 3 answer 1; 0 and anything above 3 answer 0. The user manager is read directly, so
// the library must be started.
uint32_t OnlineRoot::ApiGetUserStateA() {
  const uint32_t state = Users()->sessionState;
  return state >= 1 && state <= 3 ? 1 : 0;
}

uint32_t OnlineRoot::ApiGetUserStateB() { return Users()->sessionState == 3 ? 1 : 0; }

// When the manager, the destination or the session info is missing, the answer is 0 and the
// destination is left as it was.
uint32_t OnlineRoot::ApiCopyUserSessionDescriptor(SessionDescriptor* destination) {
  UserManager* users = Users();
  if (users == nullptr || destination == nullptr || !HasUserSessionInfo(users)) return 0;
  return SessionDescriptorAssign(destination, &users->sessionInfo);
}

// The value is stored in every state but passed on only in states 2 and 3; in other states just
// floatB changes. The network core receives the scaled integer, the session peers the plain float,
// so NaN reaches the core as 0 but the peers unchanged.
void OnlineRoot::ApiSetUserFloatB(float value) {
  UserManager* users = Users();
  users->floatB = value;
  if (users->sessionState == 2 || users->sessionState == 3) {
    NetworkCoreSetNetSessionValueA(Core(), OnlineScaledTimeValue(value));
    if (SessionPeerManager* sessionPeers = GetSessionPeerManager())
      SessionPeersSetTimeLimit(sessionPeers, value);
  }
}

// Clears the previous result and flag bits 4 and 5, which the two request methods below set,
// before the operation begins. That way BeginMemberChangeB starts without marks left by an earlier
// request.
OperationRecord OnlineRoot::ApiBeginMemberChangeB(uint32_t first, uint32_t second) {
  UserManager* users = Users();
  const uint32_t count = MembershipForward();
  users->resultWord = 0;
  SetUserFlagBit(users, 4, 0);
  SetUserFlagBit(users, 5, 0);
  OperationRecord record;
  return BeginMemberChangeB(&record, 1, count, 0, first, second, users->intervalWord, users->blockA,
                            users->blockALength);
}

// Sets flag bit 5 where ApiBeginRequestVarKindB sets bit 4. Neither touches the other's bit;
// ApiBeginMemberChangeB clears both.
OperationRecord OnlineRoot::ApiBeginRequestVarKindA() {
  UserManager* users = Users();
  users->resultWord = 0;
  SetUserFlagBit(users, 5, 1);
  OperationRecord record;
  return BeginRequestVarKindA(&record, 0);
}

OperationRecord OnlineRoot::ApiBeginRequestVarKindB() {
  UserManager* users = Users();
  users->resultWord = 0;
  SetUserFlagBit(users, 4, 1);
  OperationRecord record;
  return BeginRequestVarKindB(&record);
}

// Stores the value as the slot buffer size and answers 1, but only in session state 0 with no
// operation of the listed kinds registered; otherwise the size stays as it was. Kind 14 is the one
// ApiBeginPendingDrain registers. A missing registry counts as having no such operation.
uint32_t OnlineRoot::ApiUserAndOperationRegistryQuery(uint32_t value) {
  UserManager* users = Users();
  OperationRegistry* registry = PendingRegistry();
  if (users == nullptr || users->sessionState != 0) return 0;
  if (registry != nullptr) {
    for (uint32_t kind : {13u, 14u, 18u, 19u}) {
      if (OperationRegistryHasEntry(registry, kind)) return 0;
    }
  }
  users->slotBufferSize = value;
  return 1;
}

// The user manager's records are searched first, and the first one whose slotWord equals the key
// wins. The session peers are asked only when none matches, so a key known to both is answered
// from the user records.
uint32_t OnlineRoot::ApiUserRecordLookup(uint32_t key, NameAndId* destination) {
  UserManager* users = Users();
  if (users != nullptr) {
    for (uint32_t i = 0; i < users->userRecords.count; ++i) {
      const SessionMemberRecord& record = users->userRecords.data[i];
      if (record.slotWord == key) {
        NameAndIdAssign(destination, &record.identity);
        return 1;
      }
    }
  }
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  return sessionPeers != nullptr ? SessionPeersFillRecord(sessionPeers, key, destination) : 0;
}

// ---------------------------------------------------------------------------
// ObjectArrayHolder

ObjectArrayHolder::~ObjectArrayHolder() { ReleaseObjectArray(this); }

// The old array is released first, so its elements are gone even when the new allocation fails.
// Capacity 0 succeeds and leaves the holder without an array. The capacity is written only once
// the array exists, so a failure leaves it at 0 and ElementAt answers null.
uint32_t ObjectArrayHolderAllocate(ObjectArrayHolder* holder, uint32_t capacity) {
  ReleaseObjectArray(holder);
  if (capacity == 0) return 1;
  // The array comes from the engine heap, not from OnlineAlloc, so it has to go back through
  // HeapDeleteArray.
  holder->elements = HeapNewArray<ObjectArrayElement>(capacity);
  if (holder->elements == nullptr) return 0;
  holder->capacity = capacity;
  return 1;
}

// Bounds are checked against the capacity, not the filled count, so elements can be written before
// ObjectArrayHolderSetFilled is called. With a capacity of 4, index 3 is valid and 4 gives null.
ObjectArrayElement* ObjectArrayHolderElementAt(ObjectArrayHolder* holder, uint32_t index) {
  return index < holder->capacity && holder->elements != nullptr ? &holder->elements[index] : nullptr;
}

void ObjectArrayHolderSetFilled(ObjectArrayHolder* holder, uint32_t count) { holder->filled = count; }

void SetObjectArrayTotal(ObjectArrayHolder* holder, uint32_t value) { holder->total = value; }

void ObjectArrayElementSetFirst(ObjectArrayElement* element, uint32_t value) { element->firstValue = value; }

void ObjectArrayElementSetSecond(ObjectArrayElement* element, uint32_t value) {
  element->secondValue = value;
}

// Copies the 64-bit value, so the source need not outlive the call; it must not be null.
void ObjectArrayElementSetId(ObjectArrayElement* element, const Id64* id) { element->id.value = id->value; }

uint32_t ObjectArrayElementSetText(ObjectArrayElement* element, const char* text) {
  return OnlineStringAssign(&element->text, text);
}

// Nulling the pointer makes a second release do nothing, which matters because the destructor
// releases again after an explicit call.
void ReleaseObjectArray(ObjectArrayHolder* holder) {
  if (holder->elements != nullptr) HeapDeleteArray(holder->elements);
  holder->elements = nullptr;
  holder->capacity = 0;
  holder->total = 0;
}

// Two allocators meet here: the destructor returns the elements to the engine heap, then bit 0 of
// flags returns the holder itself through OnlineFree. Pass the bit only for a holder that came
// from the online allocation hooks, and 0 for one embedded in another object.
void ObjectArrayHolderDeletingDtor(ObjectArrayHolder* holder, uint32_t flags) { OnlineDelete(holder, flags); }
