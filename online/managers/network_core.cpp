/*
 * Brings the network layer up and down as one unit and relays the library's calls to the manager
 * that carries out each one. CreateNetworkCore has to succeed first, because most forwards use the
 * manager they fetch without a null check. Starting, stopping and the session phase requests pass
 * a busy guard that reads the platform, and a start or stop raises a request flag in the platform
 * before the network thread is asked to act. NetworkCoreUpdate then moves the layer forward once
 * per call. The record list is the only data of the core object that this code touches.
 */
#include "online/managers/network_core.h"

#include "online/lockstep/lockstep_manager.h"
#include "online/net/net_session_manager.h"
#include "online/net/network_listeners.h"
#include "online/net/network_platform.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"

namespace {

OnlineSingletonSlot<NetworkCoreManager> gNetworkCoreManager;

// The argument's type selects the platform's overload of IsNetworkBusy, not the one below that
// takes the core.
bool Busy() { return IsNetworkBusy(GetNetworkPlatform()) != 0; }

NetSessionManager* NetSession() { return GetNetSessionManager(); }
LockstepManager* Lockstep() { return GetLockstepManager(); }
NetworkPlatform* Platform() { return GetNetworkPlatform(); }

// A start the thread refuses (the platform is up already) withdraws the
// start request, or the platform would read as starting for ever.
uint32_t StartOrWithdraw(NetworkPlatform* platform) {
  const uint32_t result = StartNetworkThread(GetNetworkThread());
  // Both callers have raised startRequested and stored their settings by now. A result of 0 means
  // the start was accepted, and the flag stays up.
  if (result != 0) platform->startRequested = 0;
  return result;
}

// Appends a record of a key, a port word and 16 bytes, with the given last
// word and transport.
uint32_t PushNetworkCoreRecord(NetworkCoreManager* core, uint32_t valueA, uint16_t value16,
                               const uint8_t* bytes16, uint32_t valueB, void* transport) {
  NetworkCoreRecord record;
  record.valueA = valueA;
  record.value16 = value16;
  // Copies 16 bytes whatever the length of the text, so the caller's buffer must hold at least
  // that many. A text that fills all 16 has no terminator in the record.
  OnlineMemCopy(record.bytes, bytes16, 16);
  record.valueB = valueB;
  record.transport = transport;
  return PtrVectorPushBack(&core->records, &record);
}
}  // namespace

NetworkCoreManager::~NetworkCoreManager() {
  // The records need no clean-up of their own, so dropping the count is enough before the storage
  // goes. The transports they point to are not released here.
  records.count = 0;
  PtrVectorFree(&records);
}

NetworkCoreManager* GetNetworkCoreManager() { return gNetworkCoreManager.value; }

// A second call returns the existing core and creates nothing. Otherwise each manager is created
// only after the getter of the one before it has answered, and a gap anywhere ends in the common
// teardown.
NetworkCoreManager* CreateNetworkCore() {
  if (gNetworkCoreManager.value != nullptr) return gNetworkCoreManager.value;
  // The teardown destroys whatever the getters return, so starting beside managers that already
  // exist would let a later failure take down objects this call did not create.
  if (GetNetworkPlatform() != nullptr || GetNetworkListeners() != nullptr || GetNetworkThread() != nullptr ||
      GetNetSessionManager() != nullptr)
    return nullptr;
  // The slot is filled first, so the core can already be fetched while its managers are being
  // created.
  gNetworkCoreManager.value = OnlineNew<NetworkCoreManager>(5);
  if (gNetworkCoreManager.value == nullptr) return nullptr;
  CreateNetworkPlatform();
  if (GetNetworkPlatform() != nullptr) {
    CreateNetworkListeners();
    if (GetNetworkListeners() != nullptr) {
      CreateNetworkThread();
      if (GetNetworkThread() != nullptr) {
        CreateNetSessionManager();
        if (GetNetSessionManager() != nullptr) {
          CreateLockstepManager();
          if (GetLockstepManager() != nullptr) return gNetworkCoreManager.value;
        }
      }
    }
  }
  // Reached with part of the chain built. If the thread could not be created, for example, the
  // platform and the listeners exist, and these two and the core are removed.
  DestroyNetworkCore();
  return nullptr;
}

// Goes from the last manager created to the first, so none outlives one that was there before it.
// The null checks let the same code undo a partial creation.
void DestroyNetworkCore() {
  if (GetLockstepManager() != nullptr) DestroyLockstepManager();
  if (GetNetSessionManager() != nullptr) DestroyNetSessionManager();
  if (GetNetworkThread() != nullptr) DestroyNetworkThread();
  if (GetNetworkListeners() != nullptr) DestroyNetworkListeners();
  if (GetNetworkPlatform() != nullptr) DestroyNetworkPlatform();
  OnlineDestroySingleton(gNetworkCoreManager.value);
}

// The thread step comes first, so the session update of the same call works on the state that step
// has left.
void NetworkCoreUpdate(NetworkCoreManager*) {
  NetworkThreadStep(GetNetworkThread());
  NetSessionUpdate(NetSession());
}

uint32_t AddNetworkCoreRecord(NetworkCoreManager* core, uint32_t valueA, uint16_t value16,
                              const uint8_t* bytes16, uint32_t valueB) {
  return PushNetworkCoreRecord(core, valueA, value16, bytes16, valueB, nullptr);
}

// Only the count drops; the storage stays for the next records.
void ClearNetworkCoreRecords(NetworkCoreManager* core) { core->records.count = 0; }

// Unlike AddNetworkCoreRecord, which stores a null transport, this keeps the given one and sets
// the last word to 0.
uint32_t NetworkCoreAddAddress(NetworkCoreManager* core, uint32_t key, uint16_t port,
                               const uint8_t* addressText, void* transport) {
  return PushNetworkCoreRecord(core, key, port, addressText, 0, transport);
}

// This is the adding half of the pair; NetworkListenersForwardA removes the listener again.
uint32_t NetworkListenersForwardB(NetworkCoreManager*, NetworkListener* listener) {
  return NetworkListenersAddEntry(GetNetworkListeners(), listener);
}

uint32_t NetworkListenersForwardA(NetworkCoreManager*, NetworkListener* listener) {
  return NetworkListenersRemoveEntry(GetNetworkListeners(), listener);
}

// The busy code comes back through the same return value as the phase's own result, so a caller
// has to tell the two apart. The next three requests work alike.
uint32_t NetworkCoreForwardNetSessionD(NetworkCoreManager*) {
  return Busy() ? kNetworkBusy : NetSessionPhaseA(NetSession());
}
uint32_t NetworkCoreForwardNetSessionE(NetworkCoreManager*) {
  return Busy() ? kNetworkBusy : NetSessionPhaseB(NetSession());
}
uint32_t NetworkCoreForwardNetSessionF(NetworkCoreManager*) {
  return Busy() ? kNetworkBusy : NetSessionPhaseC(NetSession());
}
uint32_t IsNetworkAndNetSessionReady(NetworkCoreManager*) {
  return Busy() ? kNetworkBusy : NetSessionPhaseD(NetSession());
}

// There is no busy guard here. The length is 8 bits wide, so a message has at most 255 bytes, and
// a caller's 300 would arrive as 44.
uint32_t NetworkCoreForwardNetSessionA(NetworkCoreManager*, uint8_t kind, const void* data, uint8_t length) {
  if (data == nullptr || length == 0) return 0;
  return NetSessionQueueMessage(NetSession(), kind, data, length);
}

uint32_t NetworkCoreForwardNetSessionG(NetworkCoreManager*, uint32_t channel, uint32_t key, uint8_t* buffer,
                                       uint32_t size) {
  if (buffer == nullptr || size == 0) return 0;
  return NetSessionPeerCall(NetSession(), channel, key, buffer, size);
}

uint32_t NetworkCoreForwardNetSessionG(NetworkCoreManager*, uint32_t, uint32_t, uint32_t, uint32_t) {
  return 0;
}

// These plain forwards skip the busy guard, so they reach the session manager during a start or
// stop too.
uint32_t NetworkCoreForwardNetSessionH(NetworkCoreManager*) { return NetSessionTransportCallD(NetSession()); }
uint32_t NetworkCoreForwardNetSessionI(NetworkCoreManager*) { return NetSessionTransportCallE(NetSession()); }
uint32_t NetworkCoreForwardNetSessionJ(NetworkCoreManager*) { return NetSessionTestTransport(NetSession()); }
uint32_t NetworkCoreForwardNetSessionK(NetworkCoreManager*, uint32_t first, uint32_t second) {
  return NetSessionTransportCallA(NetSession(), first, second);
}
uint32_t NetworkCoreForwardNetSessionL(NetworkCoreManager*, uint32_t peer, uint32_t bit) {
  return NetSessionTestPeerFlag(NetSession(), peer, bit);
}
uint32_t NetworkCoreGetNetSessionValueF(NetworkCoreManager*) { return NetSessionGetValueF(NetSession()); }
// Passes on the platform's own value, while IsNetworkChangePending reduces it to 0 or 1.
uint32_t IsNetworkBusy(NetworkCoreManager*) {
  return IsNetworkBusy(static_cast<const NetworkPlatform*>(Platform()));
}

// Returns the argument itself, not a value read back from the session manager.
uint32_t NetworkCoreSetNetSessionValueA(NetworkCoreManager*, uint32_t value) {
  NetSessionSetValueA(NetSession(), value);
  return value;
}

uint32_t NetworkCoreGetNetSessionValueA(NetworkCoreManager*) { return NetSessionGetValueA(NetSession()); }
void NetworkCoreSetLockstepShortA(NetworkCoreManager*, uint16_t value) {
  NetSessionSetLockstepShortA(NetSession(), value);
}
uint16_t NetworkCoreForwardNetSessionC(NetworkCoreManager*) {
  return NetSessionGetLockstepShortA(NetSession());
}

uint32_t NetworkCoreConfigureNetSession(NetworkCoreManager*, uint32_t s1, uint32_t s2, uint32_t s3,
                                        uint32_t s4, uint32_t s5, uint32_t s6) {
  return NetSessionConfigure(NetSession(), s1, s2, s3, s4, s5, s6);
}

uint32_t NetworkCoreForwardNetSessionQ(NetworkCoreManager*, uint32_t peer) {
  return NetSessionTestPeerRecord(NetSession(), peer);
}
void NetworkCoreSetNetSessionValueB(NetworkCoreManager*, uint32_t value) {
  NetSessionSetValueB(NetSession(), value);
}

// Flushes only while inlineNetworkStep is on, which NetworkCoreSetNetSessionValueD controls.
uint32_t NetworkCoreForwardNetSessionS(NetworkCoreManager*) {
  NetSessionManager* netSession = NetSession();
  return netSession->inlineNetworkStep == 0 ? 0 : NetSessionFlush(netSession);
}

// The call goes to the session manager, but only while a lockstep manager exists.
uint32_t NetworkCoreForwardNetSessionT(NetworkCoreManager*, uint32_t first, uint32_t second) {
  return Lockstep() != nullptr ? NetSessionTransportCallC(NetSession(), first, second) : 0;
}

void NetworkCoreSetLockstepShortB(NetworkCoreManager*, uint16_t value) {
  NetSessionSetLockstepShortB(NetSession(), value);
}
void NetworkCoreSetNetSessionShortA(NetworkCoreManager*, uint16_t value) {
  NetSessionSetShortA(NetSession(), value);
}

uint32_t NetworkCoreStartNetwork(NetworkCoreManager*, const uint32_t* settings) {
  // A second start ends here, before it could overwrite the settings of the one under way.
  if (Busy()) return kNetworkBusy;
  NetworkPlatform* platform = Platform();
  platform->startRequested = 1;
  CopyNetworkStartSettings(platform, settings);
  return StartOrWithdraw(platform);
}

uint32_t NetworkCoreStartWithConfig(NetworkCoreManager*, const NetworkStartConfig* config) {
  if (Busy()) return kNetworkBusy;
  NetworkPlatform* platform = Platform();
  platform->startRequested = 1;
  NetworkStartConfigAssign(&platform->startConfig, config);
  return StartOrWithdraw(platform);
}

uint32_t IsNetworkChangePending(NetworkCoreManager*) { return Busy() ? 1 : 0; }
uint32_t NetworkCoreLastError(NetworkCoreManager*) { return Platform()->lastError; }
uint32_t NetworkCoreIsRunning(NetworkCoreManager*) {
  return Platform()->status.platformState == kPlatformRunning ? 1 : 0;
}
// Any state other than these two and the running one answers 0 both here and in
// NetworkCoreIsRunning, so the two are not opposites.
uint32_t NetworkCoreIsStopped(NetworkCoreManager*) {
  const uint32_t state = Platform()->status.platformState;
  return state == 0 || state == kPlatformStopped ? 1 : 0;
}

uint32_t NetworkCoreStopNetwork(NetworkCoreManager*) {
  if (Busy()) return kNetworkBusy;
  // A stop has no counterpart to StartOrWithdraw: the flag stands whatever the request returns.
  Platform()->stopRequested = 1;
  return RequestNetworkStop(GetNetworkThread());
}

// Begins a stop rather than advancing a step: the session manager is marked first, then the
// lockstep manager is told.
uint32_t NetworkCoreStepLockstep(NetworkCoreManager*) {
  NetSession()->stopBegun = 1;
  return LockstepBeginStop(Lockstep());
}

// Points into the live platform, so the values change under the caller and the pointer ends with
// the platform.
const NetworkStatus* GetNetworkStatus(NetworkCoreManager*) { return &Platform()->status; }

uint32_t NetworkPlatformSubState(NetworkCoreManager*) { return Platform()->status.sessionState; }

uint32_t NetworkCoreForwardPlatformA(NetworkCoreManager*) { return Platform()->status.inputWaiting; }

void NetworkCoreForwardPlatformB(NetworkCoreManager*, const NetworkEntryListConfig* table) {
  NetworkPlatformAssignTable(&Platform()->entryList, table);
}

uint32_t NetworkPlatformAccessor(NetworkCoreManager*) { return Platform()->status.failureReason; }
uint32_t HasNetworkFailureReason(NetworkCoreManager*) {
  return Platform()->status.failureReason != 0 ? 1 : 0;
}
void ClearNetworkFailureReason(NetworkCoreManager*) { Platform()->status.failureReason = 0; }
uint16_t NetworkCoreForwardLockstepA(NetworkCoreManager*) { return Lockstep()->simFrame[0]; }
uint32_t NetworkCoreForwardLockstepB(NetworkCoreManager*) { return LockstepFrameCount(Lockstep()); }

uint32_t NetworkCoreForwardNetSessionW(NetworkCoreManager*) {
  (void)NetSession();
  return 0;
}

uint32_t NetworkCoreForwardLockstepC(NetworkCoreManager*) { return Lockstep()->lockstepState == -1 ? 1 : 0; }
uint32_t NetworkCoreForwardNetSessionB(NetworkCoreManager*) { return NetSession()->suspendOnce; }
// Unlike the setters after it, this one accepts a missing session manager and then drops the
// value.
void NetworkCoreSetNetSessionOperationParam(NetworkCoreManager*, uint32_t value) {
  if (NetSessionManager* netSession = NetSession()) netSession->operationParam = value;
}
void NetworkCoreSetNetSessionValueC(NetworkCoreManager*, uint32_t value) { NetSession()->frameRate = value; }
void NetworkCoreSetNetSessionValueD(NetworkCoreManager*, uint32_t value) {
  NetSession()->inlineNetworkStep = value;
}
uint32_t NetworkCoreGetNetSessionValueD(NetworkCoreManager*) { return NetSession()->inlineNetworkStep; }
uint32_t NetworkCoreGetNetSessionValueE(NetworkCoreManager*) { return NetSession()->heartbeatCount; }
void NetworkCoreClearNetSessionValueE(NetworkCoreManager*) { NetSession()->heartbeatCount = 0; }
