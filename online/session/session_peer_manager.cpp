#include "online/session/session_peer_manager.h"

#include <cmath>
#include <new>

#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/net/network_platform.h"
#include "online/online_data.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/tagged_buffer.h"
#include "online/values/id_values.h"
#include "online/values/online_value.h"

namespace {

OnlineSingletonSlot<SessionPeerManager> gSessionPeerManager;

// Counted arrays: one block whose first 16 bytes hold the element count, so
// the destroying code knows how many elements to destroy.
constexpr uint32_t kCountedArrayHeader = 16;

template <typename T>
T* NewCountedArray(uint32_t count) {
  const uint64_t bytes = uint64_t(kCountedArrayHeader) + uint64_t(count) * sizeof(T);
  // A size that does not fit in 32 bits is never asked for.
  if (bytes > 0xFFFFFFFFu) return nullptr;
  SetOnlineAllocTag(1);
  auto* block = static_cast<uint8_t*>(OnlineAlloc(uint32_t(bytes)));
  SetOnlineAllocTag(0);
  if (block == nullptr) return nullptr;
  *reinterpret_cast<uint32_t*>(block) = count;
  T* elements = reinterpret_cast<T*>(block + kCountedArrayHeader);
  for (uint32_t i = 0; i < count; ++i) new (&elements[i]) T();
  return elements;
}

template <typename T>
void DeleteCountedArray(T* elements) {
  if (elements == nullptr) return;
  uint8_t* block = reinterpret_cast<uint8_t*>(elements) - kCountedArrayHeader;
  const uint32_t count = *reinterpret_cast<uint32_t*>(block);
  for (uint32_t i = count; i > 0; --i) elements[i - 1].~T();
  OnlineFree(block);
}

uint32_t* NewWords(uint32_t count) {
  const uint64_t bytes = uint64_t(count) * 4;
  if (bytes > 0xFFFFFFFFu) return nullptr;
  SetOnlineAllocTag(1);
  auto* words = static_cast<uint32_t*>(OnlineAlloc(uint32_t(bytes)));
  SetOnlineAllocTag(0);
  if (words != nullptr) OnlineMemZero(words, uint32_t(bytes));
  return words;
}

// Seconds to the transport's whole milliseconds, truncated toward zero; a
// value beyond the 64-bit range (or not a number) gives 0.
int64_t TruncateToInt64(double value) {
  if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18) return 0;
  return int64_t(value);
}

}  // namespace

SessionPeerManager::SessionPeerManager(uint32_t peers, uint32_t slotBytes)
    : timeLimit(kSessionDefaultTimeLimit), peerCount(peers), slotBufferSize(slotBytes) {
  listening = 1;
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher()) {
    AddEventListenerB(dispatcher, static_cast<OnlineEventListener*>(this));
    AddEventListenerA(dispatcher, static_cast<PeerMessageListener*>(this));
    if (!HasEventListenerB(dispatcher, this) || !HasEventListenerA(dispatcher, this)) listening = 0;
  }
  if (NetworkCoreManager* core = GetNetworkCoreManager()) {
    if (!NetworkListenersForwardB(core, static_cast<NetworkListener*>(this))) listening = 0;
  }
  // The user manager is prepared for a new session.
  if (UserManager* users = GetUserManager()) {
    users->memberModeState = 0;
    users->memberModeChangePending = 0;
    users->pendingActionWord = 0;
    ClearUserFlagBits(users);
    ClearUserBytes(users);
    for (UserEntry& e : users->entries) e = UserEntry{};
    ClearActivePeerList(users);
  }
}

SessionPeerManager::~SessionPeerManager() { SessionPeersTeardown(this); }

void SessionPeersTeardown(SessionPeerManager* m) {
  if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher()) {
    RemoveEventListenerB(dispatcher, static_cast<OnlineEventListener*>(m));
    RemoveEventListenerA(dispatcher, static_cast<PeerMessageListener*>(m));
  }
  if (NetworkCoreManager* core = GetNetworkCoreManager())
    NetworkListenersForwardA(core, static_cast<NetworkListener*>(m));
  TransferListClear(&m->serviceChunkList);
  TransferListClear(&m->gameChunkList);
  BufferListClear(&m->receiveBuffers);
  PtrVectorFree(&m->pendingPeers);
  PtrVectorFree(&m->hostWorkList);
  ClearTriple(&m->sessionTimer);
}

SessionPeerManager* GetSessionPeerManager() { return gSessionPeerManager.value; }

SessionPeerManager* CreateSessionPeerManager(uint32_t peerCount, uint32_t slotBufferSize, float timeLimit) {
  if (peerCount == 0 || slotBufferSize == 0) return nullptr;
  if (gSessionPeerManager.value != nullptr) return gSessionPeerManager.value;
  gSessionPeerManager.value = OnlineNew<SessionPeerManager>(1, peerCount, slotBufferSize);
  SessionPeerManager* m = gSessionPeerManager.value;
  if (m == nullptr) return nullptr;
  TransportBridge* bridge = CreateTransportBridge(0);
  // A manager that could not register everywhere would not hear its peers.
  bool ok = m->listening != 0 && bridge != nullptr &&
            TransportBridgeAddPeerSlotSink(bridge, static_cast<PeerSlotSink*>(m)) != 0;
  if (ok) {
    TransportBridgeSetTimeLimit(bridge, SessionPeersTransportTimeLimit(timeLimit));
    m->readyFlags = NewWords(peerCount);
    m->statusWords = NewWords(peerCount);
    ok = m->readyFlags != nullptr && m->statusWords != nullptr;
  }
  if (ok) {
    m->slotBuffers = NewCountedArray<FragmentBuffer>(peerCount);
    ok = m->slotBuffers != nullptr;
    for (uint32_t i = 0; ok && i < peerCount; ++i)
      ok = FragmentBufferAllocate(&m->slotBuffers[i], i, slotBufferSize) != 0;
  }
  if (ok) {
    m->probeRecords = NewCountedArray<ProbeRecord>(peerCount);
    ok = m->probeRecords != nullptr;
  }
  if (!ok) {
    DestroySessionPeerManager();
    return nullptr;
  }
  const UserManager* users = GetUserManager();
  SessionPeersSetTimeLimit(m, users != nullptr ? OnlineGetFloatA(users) : timeLimit);
  return m;
}

void DestroySessionPeerManager() {
  SessionPeerManager* m = gSessionPeerManager.value;
  if (m != nullptr) {
    if (m->readyFlags != nullptr) OnlineFree(m->readyFlags);
    m->readyFlags = nullptr;
    if (m->statusWords != nullptr) OnlineFree(m->statusWords);
    m->statusWords = nullptr;
    DeleteCountedArray(m->slotBuffers);
    m->slotBuffers = nullptr;
    DeleteCountedArray(m->probeRecords);
    m->probeRecords = nullptr;
  }
  if (TransportBridge* bridge = GetTransportBridge())
    TransportBridgeRemovePeerSlotSink(bridge, m != nullptr ? static_cast<PeerSlotSink*>(m) : nullptr);
  DestroyTransportBridge();
  if (m != nullptr) OnlineDestroySingleton(gSessionPeerManager.value);
}

uint32_t SessionPeersTransportTimeLimit(float timeLimit) {
  return uint32_t(uint64_t(TruncateToInt64(double(timeLimit * kSessionTransportTimeFactor))));
}

void SessionPeersSetTimeLimit(SessionPeerManager* m, float limit) {
  m->timeLimit = limit;
  if (TransportBridge* bridge = GetTransportBridge())
    TransportBridgeSetTimeLimit(bridge, SessionPeersTransportTimeLimit(limit));
}

uint32_t SessionPeersQueryNetSession(SessionPeerManager*, uint32_t peer) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  return core != nullptr ? NetworkCoreForwardNetSessionQ(core, peer) : 0;
}

uint32_t SessionPeersFillRecord(SessionPeerManager* m, uint32_t peer, OnlineValue* value) {
  if (m == nullptr || value == nullptr || peer >= m->peerCount) return 0;
  if (FindPeerKeysRecordThunk(GetTransportBridge(), peer) == 0) return 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!TransportBridgeGetPeerRecordData(GetTransportBridge(), peer, &data, &size) || data == nullptr ||
      size == 0)
    return 0;
  TaggedBuffer buffer(1);
  if (!TaggedBufferAssign(&buffer, data, size)) return 0;
  return value->Read(&buffer) != 0 ? 1 : 0;
}

uint32_t SessionPeersGetPeerAddress(SessionPeerManager* m, uint32_t peer, PeerAddressValue* value) {
  if (peer >= m->peerCount || FindPeerKeysRecordThunk(GetTransportBridge(), peer) == 0) return 0;
  PeerAddress address;
  if (!TransportBridgeGetPeerAddress(GetTransportBridge(), peer, &address)) return 0;
  PeerAddressCopy(&value->address, &address);
  return 1;
}

uint32_t SessionPeersGetPeerFlag(SessionPeerManager* m, uint32_t peer) {
  if (m->state != kSessionActive || peer >= m->peerCount) return 0;
  if (FindPeerKeysRecordThunk(GetTransportBridge(), peer) == 0) return 0;
  return m->readyFlags[peer];
}

void SessionPeersSetPeerFlags(SessionPeerManager* m, uint32_t value) {
  if (m->state != kSessionActive) return;
  for (uint32_t i = 0; i < m->peerCount; ++i) {
    if (m->readyFlags[i] != 0) m->readyFlags[i] = value;
  }
}

uint32_t SessionPeersGetPeerWord(SessionPeerManager* m, uint32_t peer) {
  if (m->state != kSessionActive || peer >= m->peerCount) return 0;
  if (FindPeerKeysRecordThunk(GetTransportBridge(), peer) == 0) return 0;
  return m->statusWords[peer];
}

void SessionPeersClearPeerWords(SessionPeerManager* m) {
  for (uint32_t i = 0; i < m->peerCount; ++i) m->statusWords[i] = 0;
}

uint32_t SessionPeersBecomeHost(SessionPeerManager* m) {
  TransportBridge* bridge = GetTransportBridge();
  if (m->state != kSessionActive || bridge == nullptr) return 0;
  return TransportBridgeBecomeHost(bridge);
}

uint32_t SessionPeersIsRawBlocked(SessionPeerManager* m) {
  if (m->state != kSessionActive) return 1;
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr) return 1;
  const uint32_t subState = NetworkPlatformSubState(core);
  if (subState != 7) return subState == 11 ? 0 : 1;
  if (NetworkCoreGetNetSessionValueF(core) != 0) return 1;
  const UserManager* users = GetUserManager();
  if (users != nullptr && users->rawBlockWord != 0) return 1;
  if (NetworkCoreForwardNetSessionB(core) != 0) return 1;
  return NetworkCoreForwardPlatformA(core);
}

uint32_t SessionPeersGetLinkWord(SessionPeerManager*) {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr || NetworkPlatformSubState(core) != 7) return 0;
  return NetworkCoreForwardPlatformA(core);
}

uint32_t SessionPeersSendRaw(SessionPeerManager* m, uint8_t kind, const void* data, uint8_t length) {
  if (SessionPeersIsRawBlocked(m)) return 0;
  NetworkCoreManager* core = GetNetworkCoreManager();
  return NetworkCoreForwardNetSessionA(core, kind, data, length) == length ? 1 : 0;
}

uint32_t SessionPeersPeerCall(SessionPeerManager* m, uint32_t channel, uint32_t key, uint8_t* buffer,
                              uint32_t size) {
  if (SessionPeersIsRawBlocked(m)) return 0;
  return NetworkCoreForwardNetSessionG(GetNetworkCoreManager(), channel, key, buffer, size);
}

void ClearActivePeerList(UserManager* users) { PtrVectorFree(&users->activePeers); }

// ---------------------------------------------------------------------------
// PeerSlotSink operations

uint32_t SessionPeerManager::OnPeerSlotReady(uint32_t peer) {
  // Every member is announced once per session, the local console too.
  if (state == kSessionActive || peer >= peerCount || readyFlags[peer] == 1) return 1;
  SessionPeersAnnouncePeerReady(this, peer);
  return 1;
}

void SessionPeersAnnouncePeerReady(SessionPeerManager* m, uint32_t peer) {
  m->readyFlags[peer] = 1;
  OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher();
  if (dispatcher == nullptr) return;
  dispatcher->RaisePeerReadyEvent(peer);
  if (peer != GetPeerKeysLocalKey()) dispatcher->RaiseRemotePeerReadyEvent(peer);
}

uint32_t SessionPeerManager::OnSessionClosed() {
  state = kSessionIdle;
  return 1;
}

uint32_t SessionPeerManager::OnHostSlot(uint32_t peer) {
  localIsHost = peer == GetPeerKeysLocalKey() ? 1 : 0;
  return 1;
}

uint32_t SessionPeerManager::OnPeerStateChange(uint32_t, uint32_t value) {
  const UserManager* users = GetUserManager();
  if (users == nullptr || users->sessionState != 3 || value != 5) return 0;
  const uint32_t local = GetPeerKeysLocalKey();
  if (UserManagerPeerCheckA(users, local) || UserManagerPeerCheckB(users, local)) probesSuspended = 1;
  return 0;
}

uint32_t SessionPeerManager::OnSessionResult() {
  if (resultPending != 0) {
    const UserManager* users = GetUserManager();
    if (OnlineEventDispatcher* dispatcher = GetOnlineEventDispatcher())
      dispatcher->RaiseSessionResultEvent(users != nullptr ? users->resultWord : 0);
  }
  return 0;
}

uint32_t SessionPeerManager::OnPeerSlotDropped(uint32_t peer) {
  const int32_t at = PtrVectorFind(&pendingPeers, peer);
  if (at >= 0) PtrVectorRemoveAt(&pendingPeers, uint32_t(at));
  if (pendingPeers.count == 0) {
    if (UserManager* users = GetUserManager()) users->pendingActionWord = 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Lists and arrays

void BufferListClear(BufferList* list) { ListClear(list); }
void TransferListClear(TransferList* list) { ListClear(list); }
uint32_t BufferListPushBack(BufferList* list, const FragmentBuffer* element) {
  return ListPushBack(list, *element);
}
uint32_t TransferListPushBack(TransferList* list, const TransferRecord* element) {
  return ListPushBack(list, *element);
}
void BufferListPopFront(BufferList* list) { ListPopFront(list); }
void TransferListPopFront(TransferList* list) { ListPopFront(list); }
void BufferListPopBack(BufferList* list) { ListPopBack(list); }
void TransferListPopBack(TransferList* list) { ListPopBack(list); }
void BufferListErase(BufferList* list, BufferList::Node* node) { ListUnlinkAndDelete(list, node); }
void TransferListErase(TransferList* list, TransferList::Node* node) { ListUnlinkAndDelete(list, node); }

uint32_t SessionPeersAddReceiveBuffer(SessionPeerManager* m, uint32_t key, uint32_t size) {
  for (BufferList::Node* node = m->receiveBuffers.head; node != nullptr; node = node->next) {
    if (node->value.ownerWord == key) return 1;
  }
  FragmentBuffer temporary;
  if (!FragmentBufferAllocate(&temporary, key, size)) return 0;
  if (!BufferListPushBack(&m->receiveBuffers, &temporary)) return 0;
  // The copy in the node must have its storage too.
  if (m->receiveBuffers.tail->value.capacity < size) {
    BufferListPopBack(&m->receiveBuffers);
    return 0;
  }
  return 1;
}
