/*
 * Keeps the one lockstep session manager and takes it through its life: create, configure, start,
 * stop and reset. LockstepConfigure checks the id counts and the caller's memory block and only
 * records them. LockstepStart then divides that block among the containers, adds the local peer
 * and enters the announcing state. LockstepStop returns a left or merely configured session to a
 * state that can be configured again. The lockstep_detail helpers decide whether a message's
 * sender is believable, from the session's id range, the peer list and the connection list.
 */
#include "online/lockstep/lockstep_manager.h"

#include <cstring>

#include "online/lockstep/detail/lockstep_internal.h"
#include "online/online_data.h"
#include "online/root/online_instance.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"

namespace {
OnlineSingletonSlot<LockstepManager> gLockstepManager;

// Deletes the peer objects but keeps the array's storage for the next session. Zeroing the count
// makes a second call harmless.
void DeleteAllPeers(LockstepManager* lockstep) {
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) OnlineDelete(lockstep->peers.data[i], 1);
  lockstep->peers.count = 0;
}
}  // namespace

namespace lockstep_detail {

// Hands `consumed` back unchanged, so a handler can end with one return statement that counts the
// drop and still tells the intake how many bytes to step over.
int32_t Drop(LockstepManager* lockstep, const char* why, int32_t consumed) {
  ++lockstep->droppedMessages;
  OnlineLog().debug("lockstep: dropped a peer message ({})", why);
  return consumed;
}

// Ids run from 0 to participants + observers - 1, and the local id is refused because no other
// console may speak under it. With two participants, one observer and local id 0, only 1 and 2
// pass.
bool SenderIdValid(const LockstepManager* lockstep, const uint8_t* holder) {
  const uint8_t id = HolderSender(holder);
  return id < kLockstepMaxIds && id < lockstep->participantCount + lockstep->observerCount &&
         id != lockstep->localId;
}

// The looser check: a valid id that has no peer yet is accepted. Once the peer exists, the message
// must also pass TrustedSender.
bool SenderConsistent(LockstepManager* lockstep, const uint8_t* holder) {
  if (!SenderIdValid(lockstep, holder)) return false;
  SessionPeer* peer = LockstepFindPeer(lockstep, HolderSender(holder));
  return peer == nullptr || TrustedSender(lockstep, holder) != nullptr;
}

SessionPeer* TrustedSender(LockstepManager* lockstep, const uint8_t* holder) {
  if (!SenderIdValid(lockstep, holder)) return nullptr;
  SessionPeer* peer = LockstepFindPeer(lockstep, HolderSender(holder));
  if (peer == nullptr) return nullptr;
  // The receive word behind the 8 header bytes is used as an index into `connections`. Comparing
  // that entry with the peer's own connection ties the claimed id to a link, so the sender byte
  // alone proves nothing.
  const uint32_t index = LoadLE32(holder + 8);
  PeerConnection* via = index < lockstep->connections.count ? lockstep->connections.data[index] : nullptr;
  if (peer->connection != via) return nullptr;
  return peer;
}

// Gives 255 when no participant qualifies. With participants 0, 1 and 3, where 0 is leaving and
// `except` is 1, the result is 3.
uint8_t LowestActiveParticipant(const LockstepManager* lockstep, uint8_t except) {
  uint8_t lowest = 255;
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    const SessionPeer* p = lockstep->peers.data[i];
    if (p->id == except || !SessionPeerIsParticipant(p) || SessionPeerIsClosed(p) ||
        p->peerState == kPeerLeaving)
      continue;
    if (p->id < lowest) lowest = p->id;
  }
  return lowest;
}

SessionPeer* LocalPeer(const LockstepManager* lockstep) {
  return LockstepFindPeer(lockstep, lockstep->localId);
}

}  // namespace lockstep_detail

LockstepManager::LockstepManager() {
  // -1 means that no change is pending; zero cannot serve because 0 is a real frame number.
  // LockstepReset leaves this array alone, so LockstepStart fills it again.
  for (int32_t& f : pendingSwitchFrames) f = -1;
  LockstepReset(this);
}

LockstepManager::~LockstepManager() { LockstepTeardown(this); }

LockstepManager* CreateLockstepManager() {
  if (gLockstepManager.value == nullptr) gLockstepManager.value = OnlineNew<LockstepManager>(5);
  return gLockstepManager.value;
}

void DestroyLockstepManager() { OnlineDestroySingleton(gLockstepManager.value); }

LockstepManager* GetLockstepManager() { return gLockstepManager.value; }

void LockstepTeardown(LockstepManager* lockstep) {
  // The peers are owned: a manager destroyed mid-session frees them too.
  DeleteAllPeers(lockstep);
  // The connections are only referenced here: the pointer array is freed, not the objects it
  // points to.
  PtrVectorFree(&lockstep->connections);
  PtrVectorFree(&lockstep->peers);
}

namespace {

// The delay adjustment and the frame window's lists, which a reset and a new
// configuration both start afresh.
void ClearFrameWindow(LockstepManager* lockstep) {
  ClearTriple(&lockstep->adjustTimer);
  lockstep->frameWindow = 0;
  lockstep->confirmList.Clear();
  lockstep->lateInputList.Clear();
  lockstep->missingInputList.Clear();
  lockstep->observerSendBusy = 0;
  std::memset(lockstep->lastDeliveredFrame, 0, sizeof(lockstep->lastDeliveredFrame));
}

}  // namespace

// Resets fields only and does not touch the peer or connection arrays, so a caller ending a
// session must delete the peers itself, as LockstepStop does.
void LockstepReset(LockstepManager* lockstep) {
  lockstep->participantCount = lockstep->observerCount = 0;
  lockstep->peerTimeLimit = lockstep->startTimeLimit = kLockstepDefaultTimeLimit;
  lockstep->bufferAddress = nullptr;
  lockstep->bufferSize = 0;
  lockstep->simFrame[0] = lockstep->inputFrame[0] = 0;
  lockstep->inputDelay = lockstep->proposedDelay = lockstep->sendPeriod = lockstep->sendTag = 0;
  lockstep->inputHeld = 0;
  lockstep->timingMode = 1;
  lockstep->localId = 0;
  lockstep->flushOnlyWhenPending = lockstep->outgoingPending = 0;
  lockstep->lockstepState = lockstep->subState = lockstep->previousState = lockstep->previousSubState = 0;
  ClearTriple(&lockstep->sessionTimer);
  // The callbacks go too, so they have to be set again after a reset or a stop.
  lockstep->advanceCallback = nullptr;
  lockstep->stallCallback = nullptr;
  lockstep->rawDataCallback = nullptr;
  lockstep->stallThreshold = lockstep->stallCount = lockstep->adjustPeriod = lockstep->adaptiveOn =
      lockstep->adaptiveDefault = 0;
  lockstep->delayStep = lockstep->maxDelay = 0;
  ClearFrameWindow(lockstep);
  lockstep->suspended = 0;
}

// The sum is made in 64 bits so that huge counts cannot wrap round to a small size. A result that
// does not fit becomes 0xFFFFFFFF, which no size rounded down to a multiple of 4 can reach, so
// LockstepConfigure refuses it.
uint32_t LockstepBufferBytes(uint32_t participantCount, uint32_t observerCount) {
  const uint64_t ids = uint64_t(participantCount) + observerCount;
  const uint64_t bytes = kLockstepFrameInputBytes * uint64_t(participantCount) + kLockstepOutgoingBytes +
                         kLockstepIncomingBytes * ids + kLockstepGameDataBytes + kLockstepDeliveredBytes +
                         kLockstepSettledBytes * uint64_t(participantCount) + 3 * kLockstepPairListBytes +
                         kLockstepReceivedMinBytes * ids;
  return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes);
}

// Every refusal returns 0 before the first field is written, so the manager stays as it was. The
// size is compared after rounding down to a multiple of 4, as LockstepPartitionBuffer does: 1003
// bytes count as 1000.
uint32_t LockstepConfigure(LockstepManager* lockstep, uint32_t participantCount, uint32_t observerCount,
                           uint32_t timingMode, uint8_t* bufferAddress, uint32_t bufferSize) {
  // A session that is already configured must go through LockstepStop before it can be configured
  // anew.
  if (lockstep->lockstepState != kLockstepIdle && lockstep->lockstepState != kLockstepStopped) return 0;
  // The set-up masks are 16 bits: more ids could never complete the set-up.
  if (uint64_t(participantCount) + observerCount > kLockstepMaxIds) {
    OnlineLog().debug("lockstep: configure refused: {} ids", participantCount + observerCount);
    return 0;
  }
  // A block too small would put containers outside it.
  if (bufferAddress == nullptr || (bufferSize & ~3u) < LockstepBufferBytes(participantCount, observerCount))
    return 0;
  lockstep->participantCount = participantCount;
  lockstep->observerCount = observerCount;
  lockstep->timingMode = timingMode;
  lockstep->bufferAddress = bufferAddress;
  lockstep->bufferSize = bufferSize;
  // Zero stands for an unset limit; a value chosen after the reset is kept.
  if (lockstep->peerTimeLimit == 0) lockstep->peerTimeLimit = kLockstepDefaultTimeLimit;
  ClearTriple(&lockstep->sessionTimer);
  lockstep->readyMask = lockstep->helloMask = lockstep->reportMask = 0;
  ClearTriple(&lockstep->keepAliveTimer);
  LockstepSetState(lockstep, kLockstepConfigured, 0);
  ClearFrameWindow(lockstep);
  lockstep->reportLow = lockstep->reportHigh = lockstep->reportMinLow = lockstep->reportMinHigh = 0;
  // 255 marks that there is no report, since 0 is a valid console id.
  lockstep->reportOwner = 255;
  lockstep->timeoutFrame = lockstep->timedOutAtFrame = 0;
  return 1;
}

// The regions taken here must add up to what LockstepBufferBytes promises. Changing a container's
// size means changing both functions.
uint32_t LockstepPartitionBuffer(LockstepManager* lockstep, uint8_t* address, uint32_t size) {
  size &= ~3u;
  const uint32_t p = lockstep->participantCount;
  const uint32_t ids = lockstep->participantCount + lockstep->observerCount;
  if (address == nullptr || size < LockstepBufferBytes(p, lockstep->observerCount)) {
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
    // With 1000 bytes and a first region of 200, `top` becomes 800 and the region covers offsets
    // 800 to 999; the next one ends at 799.
    top -= bytes;
    init(c, address + top, bytes);
  };
  // Gives GiveMemory the same shape as the Init functions, so `take` can serve the stores as well.
  const auto storeInit = [](LockstepContainer* c, uint8_t* storage, uint32_t capacity) {
    c->GiveMemory(storage, capacity);
    return 1u;
  };
  take(&lockstep->frameInputList, kLockstepFrameInputBytes * p, PeerListInit);
  take(&lockstep->outgoingQueue, kLockstepOutgoingBytes, PeerPacketInit);
  take(&lockstep->incomingQueue, kLockstepIncomingBytes * ids, PeerBufferInit);
  take(&lockstep->gameDataStore, kLockstepGameDataBytes, storeInit);
  take(&lockstep->deliveredStore, kLockstepDeliveredBytes, storeInit);
  take(&lockstep->settledInputStore, kLockstepSettledBytes * p, storeInit);
  take(&lockstep->confirmList, kLockstepPairListBytes, PeerListInit);
  take(&lockstep->lateInputList, kLockstepPairListBytes, PeerListInit);
  take(&lockstep->missingInputList, kLockstepPairListBytes, PeerListInit);
  // This must stay last: it takes all that is left, so any surplus in the caller's block enlarges
  // the received store.
  take(&lockstep->ReceivedStore, top, storeInit);
  return 1;
}

void LockstepForgetConnection(LockstepManager* lockstep, const PeerConnection* connection) {
  if (lockstep == nullptr || connection == nullptr) return;
  // Walking backwards means a removal cannot make the loop skip an entry, and duplicates of the
  // connection go as well.
  for (uint32_t i = lockstep->connections.count; i-- > 0;)
    if (lockstep->connections.data[i] == connection) PtrVectorRemoveAt(&lockstep->connections, i);
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    SessionPeer* p = lockstep->peers.data[i];
    if (p == nullptr || p->connection != connection) continue;
    p->connection = nullptr;
    // The peer stays in the list and its id can still be found. A closed peer keeps its state
    // instead of turning silent.
    if (!SessionPeerIsClosed(p)) p->peerState = kPeerSilent;
  }
}

uint32_t LockstepStart(LockstepManager* lockstep, PeerConnection* const* connections, uint32_t count,
                       uint8_t localId) {
  DeleteAllPeers(lockstep);
  lockstep->connections.count = 0;
  for (uint32_t i = 0; i < count; ++i) {
    PeerConnection* c = connections[i];
    // Null entries are left out, so positions close up: {A, null, B} becomes A at 0 and B at 1.
    // TrustedSender indexes this list, not the caller's array.
    if (c != nullptr) PtrVectorPushBack(&lockstep->connections, &c);
  }
  lockstep->localId = localId;
  for (int32_t& f : lockstep->pendingSwitchFrames) f = -1;
  // Uses the counts and the block recorded by LockstepConfigure, which must therefore have run
  // first.
  LockstepPartitionBuffer(lockstep, lockstep->bufferAddress, lockstep->bufferSize);
  LockstepAddPeer(lockstep, localId, nullptr);
  if (lockstep->lockstepState == kLockstepAnnouncing && lockstep->subState == 1) {
    TimerStart(&lockstep->sessionTimer);
  } else {
    LockstepSetState(lockstep, kLockstepAnnouncing, 1);
    TimerStart(&lockstep->sessionTimer);
  }
  return 1;
}

// Works only from the configured state or once leaving has completed; a running session has to
// leave first.
uint32_t LockstepStop(LockstepManager* lockstep) {
  const bool left = lockstep->lockstepState == kLockstepLeft && lockstep->subState == 0;
  if (!left && lockstep->lockstepState != kLockstepConfigured) return 0;
  DeleteAllPeers(lockstep);
  TimerStop(&lockstep->sessionTimer);
  TimerStop(&lockstep->keepAliveTimer);
  PtrVectorFree(&lockstep->peers);
  PtrVectorFree(&lockstep->connections);
  // The reset sets the state to idle and forgets the caller's block, so it has to come before the
  // stopped state is set.
  LockstepReset(lockstep);
  LockstepSetState(lockstep, kLockstepStopped, 0);
  return 1;
}

// The low half counts in 15 bits and carries into the high half: (0x7FFF, 2) becomes (0, 3). Its
// top bit stays free for the confirm flag that frame messages carry.
void LockstepFrameAdvance(uint16_t* halves) {
  const uint16_t low = halves[0];
  halves[0] = uint16_t((low + 1) & 0x7FFF);
  if (low == 0x7FFF) ++halves[1];
}

uint32_t LockstepFrameCount(const LockstepManager* lockstep) {
  return LockstepFrameCount(lockstep->simFrame[0], lockstep->simFrame[1]);
}
