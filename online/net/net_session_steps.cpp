// The network session manager's operations on a running transport, its
// session phases and its per-frame update.
#include <cmath>
#include <cstring>

#include "engine/core/log_lines.h"
#include "online/lockstep/lockstep_manager.h"
#include "online/net/net_session_manager.h"
#include "online/net/network_listeners.h"
#include "online/net/network_platform.h"
#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "online/root/online_log.h"

namespace {

NetworkPlatform* NetSessionPlatform() { return GetNetworkPlatform(); }
LockstepManager* NetSessionTransport() { return GetLockstepManager(); }
NetworkListeners* NetSessionListeners() { return GetNetworkListeners(); }

uint32_t NetSessionPlatformState() {
  const NetworkPlatform* p = NetSessionPlatform();
  return p != nullptr ? p->status.platformState.load() : 0u;
}

// Returns a reference, so callers can assign the state as well as read it. The platform is not
// tested for null here: NetSessionManagerUpdate does that before it runs a step, and other callers
// must do the same.
uint32_t& SessionState() { return NetSessionPlatform()->status.sessionState; }

const NetworkEntryListConfig& Entries() { return NetSessionPlatform()->entryList; }

// Participants and observers together, which is also the number of peer ids the per-frame loops go
// through.
uint32_t EntryCount() { return Entries().settings[kEntryParticipants] + Entries().settings[kEntryObservers]; }

uint8_t LocalPeerId() { return uint8_t(Entries().settings[kEntryLocalId]); }

bool InDeparted(uint32_t id) {
  const WordArray& d = NetSessionPlatform()->status.departedIds;
  for (uint32_t i = 0; i < d.count; ++i)
    if (d.data[i] == id) return true;
  return false;
}

// The list grows by one entry per call without a duplicate test; ReconcilePeers calls InDeparted
// first, so an id is added once.
void AddDeparted(uint32_t id) { PtrVectorPushBack(&NetSessionPlatform()->status.departedIds, &id); }

// Clears the pointer after freeing, so the call can be repeated and the destructor will not free
// the block twice.
void FreeBlock(NetSessionManager* netSession) {
  if (netSession->transportBlock != nullptr) OnlineFree(netSession->transportBlock);
  netSession->transportBlock = nullptr;
}

void SetReason(uint32_t reason) { NetSessionPlatform()->status.failureReason = reason; }

}  // namespace

// In an entry, words[0] is the key the game uses and words[1] the peer id the transport uses. The
// first match wins, and -1 stands for no platform or no such entry.
int32_t KeyOfPeerId(uint32_t id) {
  const NetworkPlatform* p = NetSessionPlatform();
  if (p == nullptr) return -1;
  for (uint32_t i = 0; i < p->entryList.entries.count; ++i)
    if (p->entryList.entries.data[i].words[1] == id) return int32_t(p->entryList.entries.data[i].words[0]);
  return -1;
}

int32_t PeerIdOfKey(uint32_t key) {
  const NetworkPlatform* p = NetSessionPlatform();
  if (p == nullptr) return -1;
  for (uint32_t i = 0; i < p->entryList.entries.count; ++i)
    if (p->entryList.entries.data[i].words[0] == key) return int32_t(p->entryList.entries.data[i].words[1]);
  return -1;
}

// Several codes share one reason, so the reason cannot be turned back into the code: -30010 and
// -10002 both give 1. A code not listed gives 0.
uint32_t TransportErrorReason(int32_t errorCode) {
  switch (errorCode) {
    case -30010:
      return 1;
    case -30009:
      return 5;
    case -30008:
      return 5;
    case -30007:
      return 1;
    case -30006:
      return 5;
    case -30005:
      return 1;
    case -30004:
      return 5;
    case -30003:
      return 5;
    case -30002:
      return 5;
    case -30001:
      return 2;
    case -30000:
      return 4;
    case -10008:
      return 12;
    case -10005:
      return 11;
    case -10003:
      return 4;
    case -10002:
      return 1;
    case -10001:
      return 2;
    case -10000:
      return 3;
    default:
      return 0;
  }
}

uint32_t MapTransportErrorToReason(NetSessionManager*) {
  const LockstepManager* lockstep = NetSessionTransport();
  if (lockstep == nullptr || NetSessionPlatform() == nullptr) return 0;
  const uint32_t reason = TransportErrorReason(lockstep->errorCode);
  // An unmapped code leaves the stored reason alone, so a reason set earlier is not wiped by a
  // later call without an error.
  if (reason != 0) SetReason(reason);
  return reason;
}

uint32_t SetLinkParameters(NetSessionManager* netSession, uint32_t adaptiveOn, uint32_t maxDelayAt60Hz,
                           uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                           uint32_t delayStep) {
  netSession->adaptiveDelayOn = adaptiveOn;
  netSession->maxDelayAt60Hz = uint16_t(maxDelayAt60Hz);
  netSession->stallThreshold = stallThreshold;
  netSession->adjustPeriodMs = adjustPeriodMs;
  netSession->spareLinkParameter = spare;
  netSession->delayStep = uint16_t(delayStep);
  // Brings the stored value into 20..34, so 50 becomes 34 and 10 becomes 20. The limits count
  // frames at 60 Hz; ApplyLinkParameters converts them to the real frame rate.
  if (netSession->maxDelayAt60Hz > 34) netSession->maxDelayAt60Hz = 34;
  if (netSession->maxDelayAt60Hz < 20) netSession->maxDelayAt60Hz = 20;
  return ApplyLinkParameters(netSession);
}

uint32_t ApplyLinkParameters(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  // With the transport in state 0 or 10 the settings stay in the manager only. SessionSetupStep
  // applies them again after it has configured the transport, so settings made early are not lost.
  if (lockstep == nullptr || lockstep->lockstepState == 0 || lockstep->lockstepState == 10) return 0;
  lockstep->delayStep = netSession->delayStep;
  lockstep->adaptiveOn = netSession->adaptiveDelayOn;
  // Keeps the same time span at other frame rates: 34 frames at 60 Hz become 34 * 30 / 60 = 17
  // frames at 30 Hz. A frame rate of 0 uses the value unscaled.
  lockstep->maxDelay = (netSession->frameRate != 0 && netSession->frameRate != 60)
                           ? uint16_t(uint32_t(netSession->maxDelayAt60Hz) * netSession->frameRate / 60u)
                           : netSession->maxDelayAt60Hz;
  lockstep->adjustPeriod = netSession->adjustPeriodMs;
  lockstep->stallThreshold = netSession->stallThreshold;
  return 1;
}

// Only requests the leave by writing state 13; SessionLeaveStep and SessionLeaveWait carry it out
// in later updates.
uint32_t EndSession(NetSessionManager* netSession) {
  if (NetSessionPlatformState() != kPlatformRunning || SessionState() == 0) return kNetworkBusy;
  uint32_t& s = SessionState();
  // When a running session is left, the local participant's departure is announced here at once.
  // Marking the slot done makes WatchPeers pass over it, so the listeners are not told a second
  // time.
  if (s == 7) {
    const uint8_t i = LocalPeerId();
    if (i < kNetSessionPeerSlots && netSession->slots[i].participant) {
      netSession->slots[i].participant = 0;
      netSession->slots[i].done = 1;
      NotifyParticipantLeft(NetSessionListeners(), KeyOfPeerId(i), 0);
    }
  }
  // A leave already under way is refused, while a session that has already ended in state 15 is
  // accepted with nothing more to do than clearing the reason.
  if (s == 13 || s == 14) return kNetworkBusy;
  SetReason(0);
  if (s == 15) return 0;
  s = 13;
  return 0;
}

uint32_t IsLocalParticipant(NetSessionManager*) {
  const LockstepManager* lockstep = NetSessionTransport();
  // The transport's own peer is looked up only in transport states 5 and 7; in other states the
  // answer is 0, even for a console configured as a participant.
  if (lockstep == nullptr || (lockstep->lockstepState != 5 && lockstep->lockstepState != 7)) return 0;
  const SessionPeer* own = LockstepFindPeer(lockstep, lockstep->localId);
  return own != nullptr && SessionPeerIsParticipant(own) ? 1 : 0;
}

uint32_t SetLocalSwitch(NetSessionManager*, uint32_t bit, uint32_t value) {
  LockstepManager* lockstep = NetSessionTransport();
  if (lockstep == nullptr || (lockstep->lockstepState != 5 && lockstep->lockstepState != 7)) return 0;
  return LockstepSetSwitch(lockstep, bit, value);
}

uint32_t GetPeerSwitch(NetSessionManager*, uint32_t key, uint32_t bit) {
  const LockstepManager* lockstep = NetSessionTransport();
  if (lockstep == nullptr || (lockstep->lockstepState != 5 && lockstep->lockstepState != 7)) return 0;
  const int32_t id = PeerIdOfKey(key);
  // The id is narrowed to 8 bits for the lookup, so an id of 256 would find peer 0 without this
  // test. The -1 for an unknown key is caught here too.
  if (id < 0 || id > 255) return 0;
  const SessionPeer* peer = LockstepFindPeer(lockstep, uint8_t(id));
  return peer != nullptr ? SessionPeerTestSwitch(peer, bit) : 0;
}

uint32_t IsPeerWatched(NetSessionManager* netSession, uint32_t key) {
  const LockstepManager* lockstep = NetSessionTransport();
  const int32_t id = PeerIdOfKey(key);
  // An id must lie within both the transport's peer count and the slot array before it may index
  // slots. The -1 for an unknown key is tested before the unsigned casts, which would turn it into
  // a huge number.
  if (lockstep == nullptr || id < 0 || uint32_t(id) >= lockstep->participantCount + lockstep->observerCount ||
      uint32_t(id) >= kNetSessionPeerSlots)
    return 0;
  return netSession->slots[id].done == 0 ? 1 : 0;
}

// Works only for a local peer that is currently not a participant, in transport state 7 and
// sub-state 0. RequestWithdraw has the same conditions with the opposite role, so at most one of
// the two can go through at a given moment.
uint32_t RequestLateJoin(NetSessionManager*) {
  LockstepManager* lockstep = NetSessionTransport();
  if (lockstep == nullptr || lockstep->lockstepState != 7 || lockstep->subState != 0) return 0;
  const SessionPeer* own = LockstepFindPeer(lockstep, lockstep->localId);
  if (own == nullptr || SessionPeerIsParticipant(own)) return 0;
  return LockstepLateJoin(lockstep);
}

uint32_t RequestWithdraw(NetSessionManager*) {
  LockstepManager* lockstep = NetSessionTransport();
  if (lockstep == nullptr || lockstep->lockstepState != 7 || lockstep->subState != 0) return 0;
  const SessionPeer* own = LockstepFindPeer(lockstep, lockstep->localId);
  if (own == nullptr || !SessionPeerIsParticipant(own)) return 0;
  return LockstepWithdraw(lockstep);
}

// Checks a message and copies it into the queue; FlushGameData sends it later. The caller's buffer
// is not needed after the call. The result is the queued length, so a record of length 0 also
// answers 0.
uint32_t QueueGameData(NetSessionManager* netSession, uint8_t channel, const uint8_t* data, uint8_t length) {
  LockstepManager* lockstep = NetSessionTransport();
  if (NetSessionPlatformState() != kPlatformRunning || lockstep == nullptr || lockstep->lockstepState != 7 ||
      lockstep->subState != 0)
    return 0;
  // Channels above 100 carry at most 127 bytes, lower ones up to the full 255.
  if (channel > 100 && length >= 128) return 0;
  const SessionPeer* own = LockstepFindPeer(lockstep, lockstep->localId);
  // A local peer that is not a participant may send only on channels above 100.
  if (own != nullptr && !SessionPeerIsParticipant(own) && channel <= 100) return 0;
  if (!LockstepCanSendGameData(lockstep, channel, data, length)) return 0;
  GameDataRecord record;
  record.channel = channel;
  record.length = length;
  if (data != nullptr) std::memcpy(record.data, data, length);
  return GameDataQueuePush(&netSession->gameDataQueue, &record) ? length : 0;
}

uint32_t ReadPeerGameData(NetSessionManager* netSession, uint8_t channel, uint32_t key, uint8_t* buffer,
                          uint8_t size) {
  LockstepManager* lockstep = NetSessionTransport();
  if (NetSessionPlatformState() != kPlatformRunning || lockstep == nullptr || lockstep->lockstepState != 7)
    return 0;
  int32_t id = -1;
  for (uint32_t i = 0; i < Entries().entries.count; ++i) {
    // Only the low byte of the key is compared here, unlike in PeerIdOfKey, and the first matching
    // entry decides.
    if ((Entries().entries.data[i].words[0] & 0xFF) == (key & 0xFF)) {
      id = int32_t(Entries().entries.data[i].words[1]);
      break;
    }
  }
  // Nothing is read during warm-up, which NetSessionManagerUpdate ends once the simulation has
  // passed frame 9. An id whose low byte is 255 is treated as no peer.
  if (id < 0 || (id & 0xFF) == 255 || netSession->warmup) return 0;
  return LockstepReadGameData(lockstep, channel, uint8_t(id), buffer, size);
}

uint32_t GameDataQueuePush(GameDataQueue* queue, const GameDataRecord* record) {
  return PtrVectorPushBack(queue, record);
}
uint32_t GameDataQueueGrow(GameDataQueue* queue, uint32_t n) { return PtrVectorGrow(queue, n); }
void GameDataQueueRemoveAt(GameDataQueue* queue, uint32_t index) { PtrVectorRemoveAt(queue, index); }

// The first term counts the other peers, hence the minus one; two participants and no observer
// need 4096 + 23206 + 24834 = 52136 bytes. At least one id is required, or the unsigned
// subtraction wraps; SessionSetupStep refuses that case beforehand.
uint32_t TransportBlockBytes(uint32_t p, uint32_t o) {
  return 4096u * (p + o - 1) + 11603u * p + 8993u * o + 24834u;
}

// ---------------------------------------------------------------------------

void ClearInputWaiting() {
  if (NetworkPlatform* p = NetSessionPlatform()) p->status.inputWaiting = 0;
}
void SetInputWaiting() {
  if (NetworkPlatform* p = NetSessionPlatform()) p->status.inputWaiting = 1;
}

void SessionSetupStep(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  const uint32_t p = Entries().settings[kEntryParticipants];
  const uint32_t o = Entries().settings[kEntryObservers];
  for (PeerSlot& slot : netSession->slots) slot = PeerSlot{};
  // At least the local console, at most one slot per id (and the transport's
  // 16 ids): anything else cannot be set up.
  if (lockstep == nullptr || p + o < 1 || p + o > kNetSessionPeerSlots || p > kNetSessionPeerSlots) {
    SessionState() = 4;
    SetReason(2);
    OnlineLog().debug("network session: {} participants and {} observers refused", p, o);
    return;
  }
  const uint32_t size = TransportBlockBytes(p, o);
  // A block can be left over from a set-up that failed in SessionSetupWait, so it is released
  // before its pointer is overwritten.
  FreeBlock(netSession);
  SetOnlineAllocTag(1);
  netSession->transportBlock = static_cast<uint8_t*>(OnlineAllocFlags(size, 4));
  SetOnlineAllocTag(0);
  if (netSession->transportBlock == nullptr) {
    SessionState() = 4;
    MapTransportErrorToReason(netSession);
    // Written after the mapping, so a failed allocation is reported as reason 1 whatever error the
    // transport holds.
    SetReason(1);
    return;
  }
  if (!LockstepConfigure(lockstep, p, o, 1, netSession->transportBlock, size) ||
      lockstep->lockstepState == -1) {
    SessionState() = 4;
    MapTransportErrorToReason(netSession);
    FreeBlock(netSession);
    // Reason 2 is a fallback for a refusal without an error code; with a code set, the mapped
    // reason stands.
    if (lockstep->errorCode == 0) SetReason(2);
    OnlineLog().debug("network session: the transport refused {} ids", p + o);
    return;
  }
  if (Entries().rawDataCallback != nullptr) lockstep->rawDataCallback = Entries().rawDataCallback;
  // Must follow LockstepConfigure, since the settings are not passed on while the transport is in
  // state 0 or 10.
  ApplyLinkParameters(netSession);
  lockstep->sendPeriod = netSession->sendPeriod;
  lockstep->proposedDelay = kLockstepDefaultProposedDelay;
  // The connection list covers the other peers only, so its length is one less than the number of
  // ids. Without a list the length passed is 0.
  if (LockstepStart(lockstep, Entries().connections, Entries().connections != nullptr ? p + o - 1 : 0,
                    LocalPeerId())) {
    SessionState() = 2;
  } else {
    SessionState() = 4;
    MapTransportErrorToReason(netSession);
    if (lockstep->errorCode == 0) SetReason(2);
    FreeBlock(netSession);
  }
}

// Polled in state 2 until the transport reaches state 5 or fails with -1. On success it turns the
// agreed delay into the one used for play and derives the send period from it.
void SessionSetupWait(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  if (lockstep->lockstepState == -1) {
    SessionState() = 4;
    MapTransportErrorToReason(netSession);
    return;
  }
  if (lockstep->lockstepState != 5) return;
  SessionState() = 3;
  const uint16_t agreed = lockstep->inputDelay;
  // The transport reports through these two callbacks whether it advances or stalls, and they
  // clear or set the inputWaiting flag in the platform status.
  lockstep->advanceCallback = ClearInputWaiting;
  lockstep->stallCallback = SetInputWaiting;
  lockstep->peerTimeLimit = netSession->setupTimeLimitMs;
  const float rate = float(agreed) * float(netSession->frameRate);
  const float scaled = float(double(rate) * kDelayRateFactor) * kDelayScaleFactor;
  uint32_t d = scaled > 0.0f ? uint32_t(std::trunc(scaled)) : 0;
  // Raises the delay to at least 6 frames. The cap comes afterwards and wins at low frame rates:
  // at 30 Hz it is 34 * 30 / 60 = 17, at 5 Hz only 2.
  if (d < 7) d = 6;
  const uint32_t cap = 34u * netSession->frameRate / 60u;
  if (d > cap) d = cap;
  lockstep->inputDelay = uint16_t(d);
  // Three sends fit into one delay, so a delay of 6 sends every 2 frames. A delay below 3 would
  // give 0 and is raised to 1.
  netSession->sendPeriod = uint16_t(d / 3);
  if (netSession->sendPeriod == 0) netSession->sendPeriod = 1;
  lockstep->sendPeriod = netSession->sendPeriod;
  OnlineLog().debug("network session: input delay {} frames (agreed {}), send period {}", d, agreed,
                    lockstep->sendPeriod);
}

void SessionJoinStep(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  // The transport is restarted on the memory and connections of the set-up, so nothing is
  // allocated here. A refusal leads to state 8.
  if (LockstepRestart(lockstep)) {
    SessionState() = 6;
  } else {
    SessionState() = 8;
    MapTransportErrorToReason(netSession);
    if (lockstep->errorCode == 0) SetReason(2);
  }
}

void SessionJoinWait(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  if (lockstep->lockstepState == 7) {
    SessionState() = 7;
    // From here on the limit for a running session replaces the set-up limit.
    lockstep->peerTimeLimit = netSession->sessionTimeLimitMs;
    // Drops records still queued from an earlier run, so they are not sent into the new one.
    PtrVectorFree(&netSession->gameDataQueue);
  } else if (lockstep->lockstepState == -1) {
    SessionState() = 8;
    MapTransportErrorToReason(netSession);
  }
}

// Entered from state 9, which NetSessionPhaseC writes. It asks the transport to finish the run,
// and SessionStartWait then waits for transport state 8 before it moves to 11.
void SessionStartStep(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  if (LockstepFinish(lockstep)) {
    SessionState() = 10;
  } else {
    SessionState() = 12;
    MapTransportErrorToReason(netSession);
    if (lockstep->errorCode == 0) SetReason(2);
  }
}

void SessionStartWait(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  if (lockstep->lockstepState == 8) {
    SessionState() = 11;
    NotifySessionStarted(NetSessionListeners());
  } else if (lockstep->lockstepState == -1) {
    SessionState() = 12;
    MapTransportErrorToReason(netSession);
  }
}

void SessionLeaveStep(NetSessionManager*) {
  LockstepManager* lockstep = NetSessionTransport();
  const int32_t t = lockstep->lockstepState;
  // In transport states 0, 1 and 10 no leave is sent. The session still moves to 14, where
  // SessionLeaveWait sees to the stop.
  if (t != 0 && t != 1 && t != 10) LockstepLeave(lockstep);
  SessionState() = 14;
}

// Runs each frame in state 14 until the transport is down. State 10 finishes at once; states -1,
// 0, 1 and 9 first ask for a stop, and of these only state 0 can finish in the same call, when
// LockstepStop answers 0. In other states it just waits.
void SessionLeaveWait(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  const int32_t t = lockstep->lockstepState;
  bool finish = t == 10;
  if (t == -1 || t == 0 || t == 1 || t == 9) {
    if (LockstepStop(lockstep) == 0 && t == 0) finish = true;
  }
  if (!finish) return;
  SessionState() = 15;
  // The transport works in this block, so it may be freed only after the transport has stopped.
  FreeBlock(netSession);
}

// Turns transport peer states into listener events, using departedIds and the done flags so that
// no event repeats each frame. Once the local id is listed as departed, the other peers are no
// longer examined.
void ReconcilePeers(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  NetworkStatus& status = NetSessionPlatform()->status;
  const uint8_t local = LocalPeerId();
  if (InDeparted(local)) return;
  if (status.failureReason == kFailureLinkLost) {
    AddDeparted(local);
    NotifyPeerEvent(NetSessionListeners(), KeyOfPeerId(local), 11);
    if (status.participantsLeft > 0) --status.participantsLeft;
    MapTransportErrorToReason(netSession);
    return;
  }
  const uint32_t n = lockstep->participantCount + lockstep->observerCount;
  for (uint32_t i = 0; i < n && i < kNetSessionPeerSlots; ++i) {
    const int32_t k = KeyOfPeerId(i);
    const SessionPeer* peer = LockstepFindPeer(lockstep, uint8_t(i));
    if (peer == nullptr || InDeparted(i)) continue;
    if (SessionPeerIsClosed(peer)) {
      // In state 7 the slot stays open, because WatchPeers skips done slots and would then miss
      // the participant's change.
      if (SessionState() != 7) netSession->slots[i].done = 1;
      AddDeparted(i);
      NotifyPeerEvent(NetSessionListeners(), k, 5);
      MapTransportErrorToReason(netSession);
    } else if (peer->peerState == kPeerLeaving) {
      // A leaving peer can cause two events: code 6 while it is still connected, then code 5 when
      // the connection is gone. The done flag holds back repeats of code 6, and clearing it in the
      // disconnected case lets the final code 5 through once.
      uint32_t code = 6;
      if (peer->connection == nullptr || peer->connection->connectionState != kConnectionConnected) {
        AddDeparted(i);
        code = 5;
        netSession->slots[i].done = 0;
      }
      if (netSession->slots[i].done == 0) {
        netSession->slots[i].done = 1;
        NotifyPeerEvent(NetSessionListeners(), k, code);
        MapTransportErrorToReason(netSession);
        if (!SessionPeerIsParticipant(peer)) NotifyObserverLeft(NetSessionListeners(), k);
      }
    }
  }
}

void PollPeerHeartbeats(NetSessionManager* netSession) {
  const LockstepManager* lockstep = NetSessionTransport();
  if (lockstep->lockstepState != 7 || lockstep->subState != 0) return;
  const uint32_t n = EntryCount();
  for (uint32_t i = 0; i < n && i < kNetSessionPeerSlots; ++i) {
    if (netSession->slots[i].done) continue;
    uint8_t scratch[4];
    // Reads at most one 4-byte message per peer and frame on channel 253; a result other than 4 is
    // not counted.
    if (ReadPeerGameData(netSession, 253, uint32_t(KeyOfPeerId(i)), scratch, 4) == 4) {
      ++netSession->heartbeatCount;
      OnlineLog().debug(LOGLINE_NETWORK_SESSION_MESSAGE({}) LOGLINE_NETWORK_SESSION_MESSAGES_SO_FAR({}), i,
                        netSession->heartbeatCount);
    }
  }
}

// Offers each queued record to the transport, then runs its send phase. The result is nonzero if
// all records went out or the send phase answers nonzero.
uint32_t FlushGameData(NetSessionManager* netSession) {
  LockstepManager* lockstep = NetSessionTransport();
  GameDataQueue& q = netSession->gameDataQueue;
  uint32_t allSent = 1;
  uint32_t i = 0;
  while (i < q.count) {
    if (q.data == nullptr) return 0;
    GameDataRecord& r = q.data[i];
    const int32_t n = int32_t(LockstepSendGameData(lockstep, r.channel, r.data, r.length));
    if (n > 0) {
      GameDataQueueRemoveAt(&q, i);
      // Removal shifts the later records down, and the scan starts again from the front, so
      // records kept earlier in this pass are offered again.
      i = 0;
    } else if (n < 0) {
      // A negative answer keeps the record without counting an attempt, so it never expires for
      // that reason.
      allSent = 0;
      ++i;
    } else {
      allSent = 0;
      // Attempts count only in transport state 7 and outside sub-state 5. With an input delay of 6
      // the limit is 12, so the record is dropped at its 13th counted attempt.
      if (lockstep->lockstepState == 7 && lockstep->subState != 5) ++r.attempts;
      if (r.attempts > 2u * lockstep->inputDelay) {
        GameDataQueueRemoveAt(&q, i);
        i = 0;
      } else {
        ++i;
      }
    }
  }
  const uint32_t result = allSent | LockstepSendPhase(lockstep);
  if (netSession->inlineNetworkStep) NetworkThreadStep(GetNetworkThread());
  return result;
}

uint32_t FlushGameDataIfInline(NetSessionManager* netSession) {
  return netSession->inlineNetworkStep != 0 ? FlushGameData(netSession) : 0;
}

namespace {

// Compares each open slot with the peer's present state and tells the listeners about the
// differences. A slot marked done is not looked at again until something clears it.
void WatchPeers(NetSessionManager* netSession, uint32_t n) {
  LockstepManager* lockstep = NetSessionTransport();
  const uint8_t local = LocalPeerId();
  for (uint32_t i = 0; i < n && i < kNetSessionPeerSlots; ++i) {
    PeerSlot& slot = netSession->slots[i];
    if (slot.done) continue;
    const SessionPeer* peer = LockstepFindPeer(lockstep, uint8_t(i));
    if (peer == nullptr) {
      slot.done = 1;
      continue;
    }
    if (SessionPeerIsDeparted(peer)) {
      // A departed participant stays watched until the simulation is two frames past its last
      // frame; others are done at once. The cast keeps the sum in 16 bits, so a last frame of
      // 65535 gives 1.
      if (!SessionPeerIsParticipant(peer) || uint16_t(peer->lastFrame + 2) == lockstep->simFrame[0])
        slot.done = 1;
      // With a single participant left, a departed remote peer is not waited for any longer.
      if (i != local && NetSessionPlatform()->status.participantsLeft == 1) slot.done = 1;
    }
    if (peer->flags & kPeerFlagDelay) ++slot.delayFlagFrames;
    const int32_t k = KeyOfPeerId(i);
    const uint32_t participant = SessionPeerIsParticipant(peer);
    // The first sight of a peer only records its role, so those present from the start are not
    // announced as newly joined.
    if (!slot.seen) {
      slot.seen = 1;
      slot.participant = participant;
    } else if (!slot.participant && participant) {
      slot.participant = 1;
      NotifyPeerBecameParticipant(NetSessionListeners(), k);
    } else if (slot.participant && !participant) {
      // A peer that stops being a participant is reported in one of three ways: left with 1 if it
      // is closed, left with 0 if it is leaving, and lost if it stays in the session in another
      // role.
      if (peer->peerState == kPeerLeaving) slot.done = 1;
      slot.participant = 0;
      if (SessionPeerIsClosed(peer))
        NotifyParticipantLeft(NetSessionListeners(), k, 1);
      else if (peer->peerState == kPeerLeaving)
        NotifyParticipantLeft(NetSessionListeners(), k, 0);
      else
        NotifyParticipantLost(NetSessionListeners(), k, 0);
    }
    const uint32_t b = SessionPeerTestSwitch(peer, 31);
    // Acts only when switch 31 of a peer changes. Each change, on or off and from whichever peer,
    // flips the one shared value: on then off takes it from 0 to 1 and back to 0.
    if ((!slot.switchSeen && b) || (slot.switchSeen && !b)) {
      slot.switchSeen = b;
      netSession->sharedToggle = netSession->sharedToggle == 0 ? 1 : 0;
      NotifySharedToggle(NetSessionListeners(), netSession->sharedToggle);
    }
  }
}

// Called when the transport update answers -1. A waiting state moves to its failure state, 2 to 4,
// 6 to 8, 10 to 12 and 14 to 16, while a running session is ended only for certain errors and
// otherwise goes on to the timeout handling below.
bool FailureHandling(NetSessionManager* netSession, uint32_t s2, uint32_t n) {
  LockstepManager* lockstep = NetSessionTransport();
  NetworkStatus& status = NetSessionPlatform()->status;
  const int32_t key = KeyOfPeerId(LocalPeerId());
  switch (s2) {
    case 2:
      SessionState() = 4;
      MapTransportErrorToReason(netSession);
      break;
    case 6:
      SessionState() = 8;
      MapTransportErrorToReason(netSession);
      break;
    case 10:
      SessionState() = 12;
      MapTransportErrorToReason(netSession);
      break;
    case 14:
      SessionState() = 16;
      MapTransportErrorToReason(netSession);
      break;
    case 7:
      // Play cannot advance while the transport fails, so the game is told to wait for input.
      if (status.inputWaiting == 0) status.inputWaiting = 1;
      if (lockstep->errorCode == -30010 || lockstep->errorCode == -30005) {
        NotifyPeerEvent(NetSessionListeners(), key, 5);
        SessionState() = 8;
        MapTransportErrorToReason(netSession);
      }
      break;
    default:
      break;
  }
  // The rest deals with timeouts alone, and only until a stop has been begun.
  if (netSession->stopBegun != 0 || lockstep->errorCode != kLockstepTimeoutError) return true;
  bool watched = false;
  for (uint32_t i = 0; i < n && i < kNetSessionPeerSlots; ++i)
    if (!netSession->slots[i].done && netSession->slots[i].participant) watched = true;
  // With no open participant slot left, waiting would serve nothing, so the loss is reported at
  // once. lostNotified limits this to one event per session; NetSessionPhaseA resets it.
  if (!watched && netSession->lostNotified == 0) {
    OnlineLog().info("network session: the session timed out with no participant left to watch; it is lost");
    NotifyPeerEvent(NetSessionListeners(), key, 12);
    netSession->lostNotified = 1;
    return false;
  }
  // The first timeout starts the timer, and the stop begins only after failures have lasted longer
  // than kSessionStopWait. NetSessionManagerUpdate clears the timer on any update that does not
  // fail, so a short dropout starts the wait afresh.
  if (!netSession->stopTimer.running) {
    ClearTriple(&netSession->stopTimer);
    TimerStart(&netSession->stopTimer);
  } else if (TimerElapsed(&netSession->stopTimer) > kSessionStopWait) {
    netSession->stopBegun = 1;
    OnlineLog().info(LOGLINE_NETWORK_SESSION_TIMED_OUT);
    LockstepBeginStop(lockstep);
    ClearTriple(&netSession->stopTimer);
  }
  return true;
}

}  // namespace

// Runs once per frame: first the step for the current session state, then the transport, then the
// peer checks, and last the changes that follow from the transport's answer. A call without
// manager, platform or transport does nothing.
void NetSessionManagerUpdate(NetSessionManager* netSession) {
  if (netSession == nullptr || NetSessionPlatform() == nullptr || NetSessionTransport() == nullptr) return;
  LockstepManager* lockstep = NetSessionTransport();
  const uint32_t n = EntryCount();
  switch (SessionState()) {
    case 1:
      SessionSetupStep(netSession);
      break;
    case 2:
      SessionSetupWait(netSession);
      break;
    case 5:
      SessionJoinStep(netSession);
      break;
    case 6:
      SessionJoinWait(netSession);
      break;
    case 9:
      SessionStartStep(netSession);
      break;
    case 10:
      SessionStartWait(netSession);
      break;
    case 13:
      SessionLeaveStep(netSession);
      break;
    case 14:
      SessionLeaveWait(netSession);
      break;
    default:
      break;
  }
  // Read again because the step above may have changed the state; the rest of the update works on
  // this value even if a later call changes it.
  const uint32_t s2 = SessionState();
  // Both stay 0 when the transport is not updated, so none of the tests for 7, 8 or -1 below
  // applies in such a frame.
  int32_t r = 0;
  int32_t w = 0;
  if (s2 != 0 && s2 != 4 && s2 != 15) {
    if (!(netSession->suspendOnce && lockstep->suspended)) {
      // Without the inline step, queued data is flushed here every frame; with it, the game
      // flushes through NetSessionFlush and the network step runs right after the transport
      // update.
      if (netSession->inlineNetworkStep == 0) FlushGameData(netSession);
      r = LockstepUpdate(lockstep, &w);
      if (netSession->inlineNetworkStep != 0) NetworkThreadStep(GetNetworkThread());
    }
    netSession->suspendOnce = 0;
    lockstep->suspended = 0;
    PollPeerHeartbeats(netSession);
    if (s2 == 7 && n != 0) WatchPeers(netSession, n);
  }
  if (netSession->warmup && r == 7) {
    // Keeps the game waiting through frame 9; from frame 10 on warm-up ends and ReadPeerGameData
    // starts to deliver.
    if (lockstep->simFrame[0] <= 9) {
      NetSessionPlatform()->status.inputWaiting = 1;
    } else {
      NetSessionPlatform()->status.inputWaiting = 0;
      netSession->warmup = 0;
    }
  }
  // Peers are reconciled in states 3 and 5 to 12. During set-up, after its failure and while
  // leaving, no peer events are sent.
  if (!(s2 <= 2 || s2 == 4 || (s2 >= 13 && s2 <= 16))) ReconcilePeers(netSession);
  if (r == -1) {
    FailureHandling(netSession, s2, n);
    return;
  }
  if (netSession->stopTimer.running) ClearTriple(&netSession->stopTimer);
  // Once the transport runs again in sub-state 0 or 5, a later timeout may begin a new stop.
  if (netSession->stopBegun && r == 7 && (w == 0 || w == 5)) netSession->stopBegun = 0;
  // The transport can begin to run before NetSessionPhaseB is called here; the session then goes
  // from 3 straight to 7 and takes over the running time limit as SessionJoinWait does.
  if (s2 == 3 && r == 7 && w == 0) {
    SessionState() = 7;
    lockstep->peerTimeLimit = netSession->sessionTimeLimitMs;
  }
  // The transport can also finish without a local NetSessionPhaseC. The session then goes to 11
  // with the same notification that SessionStartWait sends.
  if (s2 == 7 && r == 8 && w == 0) {
    SessionState() = 11;
    NotifySessionStarted(NetSessionListeners());
  }
}
