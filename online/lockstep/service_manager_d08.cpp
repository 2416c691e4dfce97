/*
 * Runs the life cycle of a lockstep session manager that exists as a single shared instance.
 * ServiceD08Configure checks the id counts and the memory block, ServiceD08Start divides that
 * block among the containers and registers the local peer, and ServiceD08Stop brings the manager
 * back to a state that can be configured again. Peers are owned and deleted here, while
 * connections are plain pointers that ServiceD08ForgetConnection withdraws. The message helpers
 * tie a sender's id to the connection its peer was registered with.
 */
#include "online/lockstep/service_manager_d08.h"

#include <cstring>

#include "online/lockstep/detail/d08_internal.h"
#include "online/online_data.h"
#include "online/root/online_instance.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"

namespace {
OnlineSingletonSlot<ServiceManagerD08> gServiceManagerD08;

// Zeroing the count keeps a later call from deleting the same peers twice. The array itself stays
// allocated until PtrVectorFree.
void DeleteAllPeers(ServiceManagerD08* d08) {
  for (uint32_t i = 0; i < d08->peers.count; ++i) OnlineDelete(d08->peers.data[i], 1);
  d08->peers.count = 0;
}
}  // namespace

namespace d08_detail {

// Returns the given size so that a handler can count a message as dropped and step over it in one
// statement.
int32_t Drop(ServiceManagerD08* d08, const char* why, int32_t consumed) {
  ++d08->droppedMessages;
  OnlineLog().debug("lockstep: dropped a peer message ({})", why);
  return consumed;
}

// With two participants, one observer and local id 0, ids 1 and 2 pass, while 0 and 3 are refused.
bool SenderIdValid(const ServiceManagerD08* d08, const uint8_t* holder) {
  const uint8_t id = HolderSender(holder);
  return id < kLockstepMaxIds && id < d08->participantCount + d08->observerCount && id != d08->localId;
}

// An id without a peer passes, since a first message has to be accepted before its peer exists. A
// known id must also come over its peer's connection.
bool SenderConsistent(ServiceManagerD08* d08, const uint8_t* holder) {
  if (!SenderIdValid(d08, holder)) return false;
  SessionPeer* peer = ServiceD08FindPeer(d08, HolderSender(holder));
  return peer == nullptr || TrustedSender(d08, holder) != nullptr;
}

// The index at offset 8 is looked up in the connection list and must give the pointer stored in
// the peer, so a matching id alone is not enough. An unknown sender gives null.
SessionPeer* TrustedSender(ServiceManagerD08* d08, const uint8_t* holder) {
  if (!SenderIdValid(d08, holder)) return nullptr;
  SessionPeer* peer = ServiceD08FindPeer(d08, HolderSender(holder));
  if (peer == nullptr) return nullptr;
  const uint32_t index = LoadLE32(holder + 8);
  PeerConnection* via = index < d08->connections.count ? d08->connections.data[index] : nullptr;
  if (peer->connection != via) return nullptr;
  return peer;
}

// Returns 255 when no participant qualifies; the except id is left out even if it is the lowest.
uint8_t LowestActiveParticipant(const ServiceManagerD08* d08, uint8_t except) {
  uint8_t lowest = 255;
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    const SessionPeer* p = d08->peers.data[i];
    if (p->id == except || !SessionPeerIsParticipant(p) || SessionPeerIsClosed(p) ||
        p->peerState == kPeerLeaving)
      continue;
    if (p->id < lowest) lowest = p->id;
  }
  return lowest;
}

SessionPeer* LocalPeer(const ServiceManagerD08* d08) { return ServiceD08FindPeer(d08, d08->localId); }

}  // namespace d08_detail

ServiceManagerD08::ServiceManagerD08() {
  // Frame 0 is a possible value, so an unused slot needs a negative one. ServiceD08Reset does not
  // touch these slots, and ServiceD08Start fills them again.
  for (int32_t& f : pendingSwitchFrames) f = -1;
  ServiceD08Reset(this);
}

ServiceManagerD08::~ServiceManagerD08() { ServiceD08Teardown(this); }

// Repeated calls return the same instance. If creation gave null, the slot stays empty and the
// next call tries again.
ServiceManagerD08* CreateServiceManagerD08() {
  if (gServiceManagerD08.value == nullptr) gServiceManagerD08.value = OnlineNew<ServiceManagerD08>(5);
  return gServiceManagerD08.value;
}

void DestroyServiceManagerD08() { OnlineDestroySingleton(gServiceManagerD08.value); }

ServiceManagerD08* GetServiceManagerD08() { return gServiceManagerD08.value; }

void ServiceD08Teardown(ServiceManagerD08* d08) {
  // The peers are owned: a manager destroyed mid-session frees them too.
  DeleteAllPeers(d08);
  PtrVectorFree(&d08->connections);
  PtrVectorFree(&d08->peers);
}

namespace {

// The delay adjustment and the frame window's lists, which a reset and a new
// configuration both start afresh.
void ClearFrameWindow(ServiceManagerD08* d08) {
  ClearTriple(&d08->adjustTimer);
  d08->frameWindow = 0;
  d08->confirmList.Clear();
  d08->lateInputList.Clear();
  d08->missingInputList.Clear();
  d08->observerSendBusy = 0;
  std::memset(d08->lastDeliveredFrame, 0, sizeof(d08->lastDeliveredFrame));
}

}  // namespace

// Writes the states directly, without ServiceD08SetState. Peers and connections are not released
// here, so ServiceD08Stop does that first.
void ServiceD08Reset(ServiceManagerD08* d08) {
  d08->participantCount = d08->observerCount = 0;
  d08->peerTimeLimit = d08->startTimeLimit = kLockstepDefaultTimeLimit;
  d08->bufferAddress = nullptr;
  d08->bufferSize = 0;
  d08->simFrame[0] = d08->inputFrame[0] = 0;
  d08->inputDelay = d08->proposedDelay = d08->sendPeriod = d08->sendTag = 0;
  d08->timingMode = 1;
  d08->localId = 0;
  d08->flushOnlyWhenPending = d08->outgoingPending = 0;
  d08->lockstepState = d08->subState = d08->previousState = d08->previousSubState = 0;
  ClearTriple(&d08->sessionTimer);
  d08->advanceCallback = nullptr;
  d08->stallCallback = nullptr;
  d08->rawDataCallback = nullptr;
  d08->stallThreshold = d08->stallCount = d08->adjustPeriod = d08->adaptiveOn = d08->adaptiveDefault = 0;
  d08->delayStep = d08->maxDelay = 0;
  ClearFrameWindow(d08);
  d08->suspended = 0;
}

// The terms mirror the regions taken in ServiceD08PartitionBuffer and must change with them; the
// last is the minimum for the store that receives the remainder. The sum is made in 64 bits and
// capped, because a wrapped total would let a block that is too small pass.
uint32_t ServiceD08BufferBytes(uint32_t participantCount, uint32_t observerCount) {
  const uint64_t ids = uint64_t(participantCount) + observerCount;
  const uint64_t bytes = kLockstepFrameInputBytes * uint64_t(participantCount) + kLockstepOutgoingBytes +
                         kLockstepIncomingBytes * ids + kLockstepGameDataBytes + kLockstepDeliveredBytes +
                         kLockstepSettledBytes * uint64_t(participantCount) + 3 * kLockstepPairListBytes +
                         kLockstepReceivedMinBytes * ids;
  return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes);
}

// The refusals come before the first write, so a refused call leaves the manager as it was.
uint32_t ServiceD08Configure(ServiceManagerD08* d08, uint32_t participantCount, uint32_t observerCount,
                             uint32_t timingMode, uint8_t* bufferAddress, uint32_t bufferSize) {
  if (d08->lockstepState != kLockstepIdle && d08->lockstepState != kLockstepStopped) return 0;
  // The set-up masks are 16 bits: more ids could never complete the set-up.
  if (uint64_t(participantCount) + observerCount > kLockstepMaxIds) {
    OnlineLog().debug("lockstep: configure refused: {} ids", participantCount + observerCount);
    return 0;
  }
  // A block too small would put containers outside it.
  if (bufferAddress == nullptr || (bufferSize & ~3u) < ServiceD08BufferBytes(participantCount, observerCount))
    return 0;
  d08->participantCount = participantCount;
  d08->observerCount = observerCount;
  d08->timingMode = timingMode;
  d08->bufferAddress = bufferAddress;
  d08->bufferSize = bufferSize;
  if (d08->peerTimeLimit == 0) d08->peerTimeLimit = kLockstepDefaultTimeLimit;
  ClearTriple(&d08->sessionTimer);
  d08->readyMask = d08->helloMask = d08->reportMask = 0;
  ClearTriple(&d08->keepAliveTimer);
  ServiceD08SetState(d08, kLockstepConfigured, 0);
  ClearFrameWindow(d08);
  d08->reportLow = d08->reportHigh = d08->reportMinLow = d08->reportMinHigh = 0;
  d08->reportOwner = 255;
  // A time-out frame left from an earlier session would otherwise look like a repeat at the same
  // frame.
  d08->timeoutFrame = d08->timedOutAtFrame = 0;
  return 1;
}

uint32_t ServiceD08PartitionBuffer(ServiceManagerD08* d08, uint8_t* address, uint32_t size) {
  size &= ~3u;
  const uint32_t p = d08->participantCount;
  const uint32_t ids = d08->participantCount + d08->observerCount;
  if (address == nullptr || size < ServiceD08BufferBytes(p, d08->observerCount)) {
    // Nothing outside the block: every container stays without memory.
    address = nullptr;
    size = 0;
  }
  uint32_t top = size;
  // Each container's own Init binds it to its region from the top down.
  auto take = [&](auto* c, uint32_t bytes, auto init) {
    if (address == nullptr) {
      init(c, nullptr, 0);
      return;
    }
    // Regions are cut downwards from the end: with 1000 bytes, a first region of 200 starts at
    // offset 800 and the next one ends there. The size check above keeps top from dropping below
    // zero.
    top -= bytes;
    init(c, address + top, bytes);
  };
  const auto storeInit = [](LockstepContainer* c, uint8_t* storage, uint32_t capacity) {
    c->GiveMemory(storage, capacity);
    return 1u;
  };
  take(&d08->frameInputList, kLockstepFrameInputBytes * p, PeerListInit);
  take(&d08->outgoingQueue, kLockstepOutgoingBytes, PeerPacketInit);
  take(&d08->incomingQueue, kLockstepIncomingBytes * ids, PeerBufferInit);
  take(&d08->gameDataStore, kLockstepGameDataBytes, storeInit);
  take(&d08->deliveredStore, kLockstepDeliveredBytes, storeInit);
  take(&d08->settledInputStore, kLockstepSettledBytes * p, storeInit);
  take(&d08->confirmList, kLockstepPairListBytes, PeerListInit);
  take(&d08->lateInputList, kLockstepPairListBytes, PeerListInit);
  take(&d08->missingInputList, kLockstepPairListBytes, PeerListInit);
  // Must stay last, because it takes the bytes that the other regions left over.
  take(&d08->ReceivedStore, top, storeInit);
  return 1;
}

void ServiceD08ForgetConnection(ServiceManagerD08* d08, const PeerConnection* connection) {
  if (d08 == nullptr || connection == nullptr) return;
  // Going backwards, a removal cannot shift an entry that is still to be checked.
  for (uint32_t i = d08->connections.count; i-- > 0;)
    if (d08->connections.data[i] == connection) PtrVectorRemoveAt(&d08->connections, i);
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    SessionPeer* p = d08->peers.data[i];
    if (p == nullptr || p->connection != connection) continue;
    p->connection = nullptr;
    // A closed peer keeps its state; another one turns silent, as nothing more can arrive over
    // this connection.
    if (!SessionPeerIsClosed(p)) p->peerState = kPeerSilent;
  }
}

uint32_t ServiceD08Start(ServiceManagerD08* d08, PeerConnection* const* connections, uint32_t count,
                         uint8_t localId) {
  DeleteAllPeers(d08);
  d08->connections.count = 0;
  for (uint32_t i = 0; i < count; ++i) {
    PeerConnection* c = connections[i];
    // Null entries are skipped and later ones move up: a, null, b leaves b at index 1, the index
    // that message lookups use.
    if (c != nullptr) PtrVectorPushBack(&d08->connections, &c);
  }
  d08->localId = localId;
  for (int32_t& f : d08->pendingSwitchFrames) f = -1;
  // Uses the block and counts stored by ServiceD08Configure, which therefore has to succeed first.
  ServiceD08PartitionBuffer(d08, d08->bufferAddress, d08->bufferSize);
  ServiceD08AddPeer(d08, localId, nullptr);
  if (d08->lockstepState == kLockstepAnnouncing && d08->subState == 1) {
    TimerStart(&d08->sessionTimer);
  } else {
    ServiceD08SetState(d08, kLockstepAnnouncing, 1);
    TimerStart(&d08->sessionTimer);
  }
  return 1;
}

// Accepted only once the session has fully left, or when it was configured but not started;
// otherwise it returns 0 and changes nothing.
uint32_t ServiceD08Stop(ServiceManagerD08* d08) {
  const bool left = d08->lockstepState == kLockstepLeft && d08->subState == 0;
  if (!left && d08->lockstepState != kLockstepConfigured) return 0;
  DeleteAllPeers(d08);
  TimerStop(&d08->sessionTimer);
  TimerStop(&d08->keepAliveTimer);
  PtrVectorFree(&d08->peers);
  PtrVectorFree(&d08->connections);
  ServiceD08Reset(d08);
  // Comes after the reset, which would put the state back to 0.
  ServiceD08SetState(d08, kLockstepStopped, 0);
  return 1;
}

// The low half counts in 15 bits and carries into the high half: 0x7FFF with a high half of 2
// becomes 0 with 3.
void LockstepFrameAdvance(uint16_t* halves) {
  const uint16_t low = halves[0];
  halves[0] = uint16_t((low + 1) & 0x7FFF);
  if (low == 0x7FFF) ++halves[1];
}

uint32_t ServiceD08FrameCount(const ServiceManagerD08* d08) {
  return LockstepFrameCount(d08->simFrame[0], d08->simFrame[1]);
}
