// The network session manager's operations on a running transport, its
// session phases and its per-frame update.
#include <cmath>
#include <cstring>

#include "engine/core/log_lines.h"
#include "online/lockstep/service_manager_d08.h"
#include "online/net/network_platform.h"
#include "online/net/service_manager_cfc.h"
#include "online/net/service_manager_d04.h"
#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "online/root/online_log.h"

namespace {

NetworkPlatform* D04Platform() { return GetNetworkPlatform(); }
ServiceManagerD08* D04Transport() { return GetServiceManagerD08(); }
ServiceManagerCFC* D04Listeners() { return GetServiceManagerCFC(); }

uint32_t D04PlatformState() {
  const NetworkPlatform* p = D04Platform();
  return p != nullptr ? p->status.platformState.load() : 0u;
}

// Returns a reference, so assigning to the call changes the phase; the platform must exist. Phases
// come in fours of step, wait, done and failed: 1 to 4 set up, 5 to 8 join, 9 to 12 are
// SessionStartStep and its wait, 13 to 16 leave. Phase 0 is outside these groups.
uint32_t& SessionState() { return D04Platform()->status.sessionState; }

const NetworkEntryListConfig& Entries() { return D04Platform()->entryList; }

uint32_t EntryCount() { return Entries().settings[kEntryParticipants] + Entries().settings[kEntryObservers]; }

uint8_t LocalPeerId() { return uint8_t(Entries().settings[kEntryLocalId]); }

// ReconcilePeers uses this list to stop reporting an id once its departure is recorded.
bool InDeparted(uint32_t id) {
  const WordArray& d = D04Platform()->status.departedIds;
  for (uint32_t i = 0; i < d.count; ++i)
    if (d.data[i] == id) return true;
  return false;
}

void AddDeparted(uint32_t id) { PtrVectorPushBack(&D04Platform()->status.departedIds, &id); }

// Clearing the pointer lets the failure paths and the leave path each call this without freeing a
// block twice.
void FreeBlock(ServiceManagerD04* d04) {
  if (d04->transportBlock != nullptr) HookFree2(d04->transportBlock);
  d04->transportBlock = nullptr;
}

void SetReason(uint32_t reason) { D04Platform()->status.failureReason = reason; }

}  // namespace

// In an entry, words[0] is the key and words[1] the peer id. The first match wins, and -1 stands
// for both no platform and no such id.
int32_t KeyOfPeerId(uint32_t id) {
  const NetworkPlatform* p = D04Platform();
  if (p == nullptr) return -1;
  for (uint32_t i = 0; i < p->entryList.entries.count; ++i)
    if (p->entryList.entries.data[i].words[1] == id) return int32_t(p->entryList.entries.data[i].words[0]);
  return -1;
}

int32_t PeerIdOfKey(uint32_t key) {
  const NetworkPlatform* p = D04Platform();
  if (p == nullptr) return -1;
  for (uint32_t i = 0; i < p->entryList.entries.count; ++i)
    if (p->entryList.entries.data[i].words[0] == key) return int32_t(p->entryList.entries.data[i].words[1]);
  return -1;
}

// Several codes share a reason, for example -30009 and -30002 both give 5. Zero means the code has
// no reason of its own.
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

// An unmapped code leaves the earlier reason in place, which is why callers add SetReason(2)
// themselves when the transport's error code is 0.
uint32_t MapTransportErrorToReason(ServiceManagerD04*) {
  const ServiceManagerD08* d08 = D04Transport();
  if (d08 == nullptr || D04Platform() == nullptr) return 0;
  const uint32_t reason = TransportErrorReason(d08->errorCode);
  if (reason != 0) SetReason(reason);
  return reason;
}

// The values are kept in d04 even when the transport cannot take them yet and the result is 0;
// SessionSetupStep applies them again.
uint32_t SetLinkParameters(ServiceManagerD04* d04, uint32_t adaptiveOn, uint32_t maxDelayAt60,
                           uint32_t stallThreshold, uint32_t adjustPeriodMs, uint32_t spare,
                           uint32_t delayStep) {
  d04->adaptiveDelayOn = adaptiveOn;
  d04->maxDelayAt60 = uint16_t(maxDelayAt60);
  d04->stallThreshold = stallThreshold;
  d04->adjustPeriodMs = adjustPeriodMs;
  d04->spareLinkParameter = spare;
  d04->delayStep = uint16_t(delayStep);
  // Holds the 60-per-second delay limit within 20 to 34: 10 is stored as 20, and 50 as 34.
  if (d04->maxDelayAt60 > 34) d04->maxDelayAt60 = 34;
  if (d04->maxDelayAt60 < 20) d04->maxDelayAt60 = 20;
  return ApplyLinkParameters(d04);
}

uint32_t ApplyLinkParameters(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  if (d08 == nullptr || d08->lockstepState == 0 || d08->lockstepState == 10) return 0;
  d08->delayStep = d04->delayStep;
  d08->adaptiveOn = d04->adaptiveDelayOn;
  // The limit is stated for 60 frames a second and scaled to the real rate, rounding down: 25 at
  // 30 frames becomes 12. A rate of 0 is treated like 60.
  d08->maxDelay = (d04->frameRate != 0 && d04->frameRate != 60)
                      ? uint16_t(uint32_t(d04->maxDelayAt60) * d04->frameRate / 60u)
                      : d04->maxDelayAt60;
  d08->adjustPeriod = d04->adjustPeriodMs;
  d08->stallThreshold = d04->stallThreshold;
  return 1;
}

// Only requests the end: it sets phase 13, and the following update calls SessionLeaveStep. It
// returns busy when no session is running or one is already leaving.
uint32_t EndSession(ServiceManagerD04* d04) {
  if (D04PlatformState() != kPlatformRunning || SessionState() == 0) return kNetworkBusy;
  uint32_t& s = SessionState();
  if (s == 7) {
    const uint8_t i = LocalPeerId();
    if (i < kD04PeerSlots && d04->slots[i].participant) {
      // Marking the slot done as well keeps WatchPeers from reporting the same departure again.
      d04->slots[i].participant = 0;
      d04->slots[i].done = 1;
      NotifyParticipantLeft(D04Listeners(), KeyOfPeerId(i), 0);
    }
  }
  if (s == 13 || s == 14) return kNetworkBusy;
  SetReason(0);
  // A session that has already finished leaving just gets its failure reason cleared.
  if (s == 15) return 0;
  s = 13;
  return 0;
}

// States 5 and 7 are the ones SessionSetupWait and SessionJoinWait wait for; in other states the
// answer is 0, whatever the peer's role.
uint32_t IsLocalParticipant(ServiceManagerD04*) {
  const ServiceManagerD08* d08 = D04Transport();
  if (d08 == nullptr || (d08->lockstepState != 5 && d08->lockstepState != 7)) return 0;
  const SessionPeer* own = ServiceD08FindPeer(d08, d08->localId);
  return own != nullptr && SessionPeerIsParticipant(own) ? 1 : 0;
}

uint32_t SetLocalSwitch(ServiceManagerD04*, uint32_t bit, uint32_t value) {
  ServiceManagerD08* d08 = D04Transport();
  if (d08 == nullptr || (d08->lockstepState != 5 && d08->lockstepState != 7)) return 0;
  return ServiceD08SetSwitch(d08, bit, value);
}

uint32_t GetPeerSwitch(ServiceManagerD04*, uint32_t key, uint32_t bit) {
  const ServiceManagerD08* d08 = D04Transport();
  if (d08 == nullptr || (d08->lockstepState != 5 && d08->lockstepState != 7)) return 0;
  const int32_t id = PeerIdOfKey(key);
  // Checked before the narrowing below, so that an id such as 256 cannot turn into peer 0.
  if (id < 0 || id > 255) return 0;
  const SessionPeer* peer = ServiceD08FindPeer(d08, uint8_t(id));
  return peer != nullptr ? SessionPeerTestSwitch(peer, bit) : 0;
}

// A peer is watched until its slot is marked done. The negative id test must come before the
// unsigned comparisons, and the id must fit both the transport's peer count and the slot array.
uint32_t IsPeerWatched(ServiceManagerD04* d04, uint32_t key) {
  const ServiceManagerD08* d08 = D04Transport();
  const int32_t id = PeerIdOfKey(key);
  if (d08 == nullptr || id < 0 || uint32_t(id) >= d08->participantCount + d08->observerCount ||
      uint32_t(id) >= kD04PeerSlots)
    return 0;
  return d04->slots[id].done == 0 ? 1 : 0;
}

// Open only to a local peer that is present and not a participant; RequestWithdraw is the opposite
// case. Both need state 7 with sub-state 0.
uint32_t RequestLateJoin(ServiceManagerD04*) {
  ServiceManagerD08* d08 = D04Transport();
  if (d08 == nullptr || d08->lockstepState != 7 || d08->subState != 0) return 0;
  const SessionPeer* own = ServiceD08FindPeer(d08, d08->localId);
  if (own == nullptr || SessionPeerIsParticipant(own)) return 0;
  return ServiceD08LateJoin(d08);
}

uint32_t RequestWithdraw(ServiceManagerD04*) {
  ServiceManagerD08* d08 = D04Transport();
  if (d08 == nullptr || d08->lockstepState != 7 || d08->subState != 0) return 0;
  const SessionPeer* own = ServiceD08FindPeer(d08, d08->localId);
  if (own == nullptr || !SessionPeerIsParticipant(own)) return 0;
  return ServiceD08Withdraw(d08);
}

// Copies the data into a queued record, so the caller may reuse its buffer at once; FlushGameData
// does the sending. The result is the length when queued and 0 when refused.
uint32_t QueueGameData(ServiceManagerD04* d04, uint8_t channel, const uint8_t* data, uint8_t length) {
  ServiceManagerD08* d08 = D04Transport();
  if (D04PlatformState() != kPlatformRunning || d08 == nullptr || d08->lockstepState != 7 ||
      d08->subState != 0)
    return 0;
  // Channels above 100 carry at most 127 bytes but are open to observers; channels up to 100 are
  // refused when the local peer is known not to be a participant.
  if (channel > 100 && length >= 128) return 0;
  const SessionPeer* own = ServiceD08FindPeer(d08, d08->localId);
  if (own != nullptr && !SessionPeerIsParticipant(own) && channel <= 100) return 0;
  if (!ServiceD08CanSendGameData(d08, channel, data, length)) return 0;
  GameDataRecord record;
  record.channel = channel;
  record.length = length;
  if (data != nullptr) std::memcpy(record.data, data, length);
  return GameDataQueuePush(&d04->gameDataQueue, &record) ? length : 0;
}

uint32_t ReadPeerGameData(ServiceManagerD04* d04, uint8_t channel, uint32_t key, uint8_t* buffer,
                          uint8_t size) {
  ServiceManagerD08* d08 = D04Transport();
  if (D04PlatformState() != kPlatformRunning || d08 == nullptr || d08->lockstepState != 7) return 0;
  int32_t id = -1;
  for (uint32_t i = 0; i < Entries().entries.count; ++i) {
    // Only the low byte of the key is compared, unlike in PeerIdOfKey, so 0x105 and 0x005 select
    // the same entry, and the first match wins.
    if ((Entries().entries.data[i].words[0] & 0xFF) == (key & 0xFF)) {
      id = int32_t(Entries().entries.data[i].words[1]);
      break;
    }
  }
  // During warm-up nothing is read, so PollPeerHeartbeats counts nothing then either.
  if (id < 0 || (id & 0xFF) == 255 || d04->warmup) return 0;
  return ServiceD08ReadGameData(d08, channel, uint8_t(id), buffer, size);
}

uint32_t GameDataQueuePush(GameDataQueue* queue, const GameDataRecord* record) {
  return PtrVectorPushBack(queue, record);
}
uint32_t GameDataQueueGrow(GameDataQueue* queue, uint32_t n) { return PtrVectorGrow(queue, n); }
void GameDataQueueRemoveAt(GameDataQueue* queue, uint32_t index) { PtrVectorRemoveAt(queue, index); }

// Needs p + o to be at least 1, because the unsigned subtraction would wrap. Two participants and
// one observer take 4096 * 2 + 11603 * 2 + 8993 + 24834 = 65225 bytes.
uint32_t TransportBlockBytes(uint32_t p, uint32_t o) {
  return 4096u * (p + o - 1) + 11603u * p + 8993u * o + 24834u;
}

// ---------------------------------------------------------------------------

void ClearInputWaiting() {
  // SessionSetupWait installs this as the transport's advance callback and SetInputWaiting as its
  // stall callback, so the flag follows whether the transport is moving.
  if (NetworkPlatform* p = D04Platform()) p->status.inputWaiting = 0;
}
void SetInputWaiting() {
  if (NetworkPlatform* p = D04Platform()) p->status.inputWaiting = 1;
}

// Phase 1: sizes and allocates the transport's memory, configures it, then starts it. Success
// leads to phase 2; every failure leads to phase 4 with a reason, and failures after the
// allocation also release the block.
void SessionSetupStep(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  const uint32_t p = Entries().settings[kEntryParticipants];
  const uint32_t o = Entries().settings[kEntryObservers];
  for (PeerSlot& slot : d04->slots) slot = PeerSlot{};
  // At least the local console, at most one slot per id (and the transport's
  // 16 ids): anything else cannot be set up.
  if (d08 == nullptr || p + o < 1 || p + o > kD04PeerSlots || p > kD04PeerSlots) {
    SessionState() = 4;
    SetReason(2);
    OnlineLog().debug("network session: {} participants and {} observers refused", p, o);
    return;
  }
  const uint32_t size = TransportBlockBytes(p, o);
  // A block left from an earlier set-up is released before its pointer is overwritten.
  FreeBlock(d04);
  // The tag is set for this one allocation and put back to 0 straight after it.
  SetOnlineAllocTag(1);
  d04->transportBlock = static_cast<uint8_t*>(OnlineAllocFlags(size, 4));
  SetOnlineAllocTag(0);
  if (d04->transportBlock == nullptr) {
    SessionState() = 4;
    MapTransportErrorToReason(d04);
    // Set last, so a failed allocation ends with reason 1 whatever the transport's error code
    // mapped to.
    SetReason(1);
    return;
  }
  if (!ServiceD08Configure(d08, p, o, 1, d04->transportBlock, size) || d08->lockstepState == -1) {
    SessionState() = 4;
    MapTransportErrorToReason(d04);
    FreeBlock(d04);
    // Reason 2 is the fallback for when the transport refused without giving an error code.
    if (d08->errorCode == 0) SetReason(2);
    OnlineLog().debug("network session: the transport refused {} ids", p + o);
    return;
  }
  if (Entries().rawDataCallback != nullptr) d08->rawDataCallback = Entries().rawDataCallback;
  // Link values set while the transport could not accept them reach it here.
  ApplyLinkParameters(d04);
  d08->sendPeriod = d04->sendPeriod;
  d08->proposedDelay = kLockstepDefaultProposedDelay;
  // The connection table has one entry for each id except the local one, hence p + o - 1; without
  // a table the count is 0.
  if (ServiceD08Start(d08, Entries().connections, Entries().connections != nullptr ? p + o - 1 : 0,
                      LocalPeerId())) {
    SessionState() = 2;
  } else {
    SessionState() = 4;
    MapTransportErrorToReason(d04);
    if (d08->errorCode == 0) SetReason(2);
    FreeBlock(d04);
  }
}

// Phase 2: waits for transport state 5, then turns the agreed delay into the input delay and send
// period used from here on.
void SessionSetupWait(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  if (d08->lockstepState == -1) {
    SessionState() = 4;
    MapTransportErrorToReason(d04);
    return;
  }
  if (d08->lockstepState != 5) return;
  SessionState() = 3;
  const uint16_t agreed = d08->inputDelay;
  d08->advanceCallback = ClearInputWaiting;
  d08->stallCallback = SetInputWaiting;
  // The set-up time limit applies for now; the session limit replaces it on entry to phase 7.
  d08->peerTimeLimit = d04->setupTimeLimitMs;
  const float rate = float(agreed) * float(d04->frameRate);
  const float scaled = float(double(rate) * kDelayFactorC1) * kDelayFactorC2;
  // A product that is zero, negative or not a number becomes 0 and is then raised to the minimum
  // below.
  uint32_t d = scaled > 0.0f ? uint32_t(std::trunc(scaled)) : 0;
  // Any value from 0 to 6 becomes 6.
  if (d < 7) d = 6;
  const uint32_t cap = 34u * d04->frameRate / 60u;
  // The cap comes after the minimum and wins at low rates: at 30 frames it is 34 * 30 / 60 = 17,
  // at 10 frames it is 5, which is below 6.
  if (d > cap) d = cap;
  d08->inputDelay = uint16_t(d);
  // One send for about every three frames of delay: a delay of 12 gives 4. The check below keeps
  // the period from being 0 when the delay is under 3.
  d04->sendPeriod = uint16_t(d / 3);
  if (d04->sendPeriod == 0) d04->sendPeriod = 1;
  d08->sendPeriod = d04->sendPeriod;
}

// Phase 5: a restart the transport accepts leads to the wait in phase 6, a refused one to failure
// phase 8.
void SessionJoinStep(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  if (ServiceD08Restart(d08)) {
    SessionState() = 6;
  } else {
    SessionState() = 8;
    MapTransportErrorToReason(d04);
    if (d08->errorCode == 0) SetReason(2);
  }
}

void SessionJoinWait(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  if (d08->lockstepState == 7) {
    SessionState() = 7;
    d08->peerTimeLimit = d04->sessionTimeLimitMs;
    // Records still queued from before are dropped as play begins.
    PtrVectorFree(&d04->gameDataQueue);
  } else if (d08->lockstepState == -1) {
    SessionState() = 8;
    MapTransportErrorToReason(d04);
  }
}

// Phase 9: asks the transport to finish. SessionStartWait then looks for transport state 8 before
// moving to phase 11 and telling the listeners.
void SessionStartStep(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  if (ServiceD08Finish(d08)) {
    SessionState() = 10;
  } else {
    SessionState() = 12;
    MapTransportErrorToReason(d04);
    if (d08->errorCode == 0) SetReason(2);
  }
}

void SessionStartWait(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  if (d08->lockstepState == 8) {
    SessionState() = 11;
    NotifySessionStarted(D04Listeners());
  } else if (d08->lockstepState == -1) {
    SessionState() = 12;
    MapTransportErrorToReason(d04);
  }
}

// Phase 13: transport states 0, 1 and 10 skip the leave call, but the phase moves to 14 in every
// case.
void SessionLeaveStep(ServiceManagerD04*) {
  ServiceManagerD08* d08 = D04Transport();
  const int32_t t = d08->lockstepState;
  if (t != 0 && t != 1 && t != 10) ServiceD08Leave(d08);
  SessionState() = 14;
}

// Phase 14: can take several updates. It ends when the transport was in state 10 on entry, or in
// state 0 with the stop call returning 0. From state 9, for example, this call only requests the
// stop and a later one completes the phase.
void SessionLeaveWait(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  const int32_t t = d08->lockstepState;
  bool finish = t == 10;
  if (t == -1 || t == 0 || t == 1 || t == 9) {
    if (ServiceD08Stop(d08) == 0 && t == 0) finish = true;
  }
  if (!finish) return;
  SessionState() = 15;
  // The block was handed to the transport at configuration, so it is released only once the
  // transport has stopped.
  FreeBlock(d04);
}

// Turns transport peer states into listener events. The departed list and the done flags keep a
// state that persists over many frames from being reported in each of them.
void ReconcilePeers(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  NetworkStatus& status = D04Platform()->status;
  const uint8_t local = LocalPeerId();
  // Once the local peer has departed, no further peer events are sent from here.
  if (InDeparted(local)) return;
  if (status.failureReason == kFailureLinkLost) {
    AddDeparted(local);
    NotifyPeerEvent(D04Listeners(), KeyOfPeerId(local), 11);
    // The count is unsigned, so the test keeps it from wrapping below 0.
    if (status.participantsLeft > 0) --status.participantsLeft;
    MapTransportErrorToReason(d04);
    return;
  }
  const uint32_t n = d08->participantCount + d08->observerCount;
  for (uint32_t i = 0; i < n && i < kD04PeerSlots; ++i) {
    const int32_t k = KeyOfPeerId(i);
    const SessionPeer* peer = ServiceD08FindPeer(d08, uint8_t(i));
    if (peer == nullptr || InDeparted(i)) continue;
    if (SessionPeerIsClosed(peer)) {
      // In phase 7 the slot stays open, so that WatchPeers can still report a closed participant
      // as having left.
      if (SessionState() != 7) d04->slots[i].done = 1;
      AddDeparted(i);
      NotifyPeerEvent(D04Listeners(), k, 5);
      MapTransportErrorToReason(d04);
    } else if (peer->peerState == kPeerLeaving) {
      // Code 6 means the peer is leaving while its connection is still up; code 5 means the
      // connection is gone.
      uint32_t code = 6;
      if (peer->connection == nullptr || peer->connection->connectionState != kConnectionConnected) {
        AddDeparted(i);
        code = 5;
        // Reopening the slot lets the block below run even if code 6 was already sent, so one peer
        // can produce 6 and later 5. The departed entry then stops any repeat.
        d04->slots[i].done = 0;
      }
      if (d04->slots[i].done == 0) {
        d04->slots[i].done = 1;
        NotifyPeerEvent(D04Listeners(), k, code);
        MapTransportErrorToReason(d04);
        if (!SessionPeerIsParticipant(peer)) NotifyObserverLeft(D04Listeners(), k);
      }
    }
  }
}

// Takes at most one 4-byte message on channel 253 from each open slot per call. The bytes are
// discarded; only the count matters.
void PollPeerHeartbeats(ServiceManagerD04* d04) {
  const ServiceManagerD08* d08 = D04Transport();
  if (d08->lockstepState != 7 || d08->subState != 0) return;
  const uint32_t n = EntryCount();
  for (uint32_t i = 0; i < n && i < kD04PeerSlots; ++i) {
    if (d04->slots[i].done) continue;
    uint8_t scratch[4];
    if (ReadPeerGameData(d04, 253, uint32_t(KeyOfPeerId(i)), scratch, 4) == 4) {
      ++d04->heartbeatCount;
      OnlineLog().debug(LOGLINE_NETWORK_SESSION_MESSAGE({}) LOGLINE_NETWORK_SESSION_MESSAGES_SO_FAR({}), i,
                        d04->heartbeatCount);
    }
  }
}

// Tries to send the queued records, then runs the transport's send phase. The result is non-zero
// when no record was held back or dropped, or when the send phase itself returns non-zero.
uint32_t FlushGameData(ServiceManagerD04* d04) {
  ServiceManagerD08* d08 = D04Transport();
  GameDataQueue& q = d04->gameDataQueue;
  uint32_t allSent = 1;
  uint32_t i = 0;
  while (i < q.count) {
    if (q.data == nullptr) return 0;
    GameDataRecord& r = q.data[i];
    const int32_t n = int32_t(ServiceD08SendGameData(d08, r.channel, r.data, r.length));
    if (n > 0) {
      GameDataQueueRemoveAt(&q, i);
      // Starting again from the front gives earlier blocked records another try, so a record's
      // attempts can rise more than once in one call.
      i = 0;
    } else if (n < 0) {
      // A negative result keeps the record without counting an attempt, so it does not bring the
      // record closer to being dropped.
      allSent = 0;
      ++i;
    } else {
      allSent = 0;
      if (d08->lockstepState == 7 && d08->subState != 5) ++r.attempts;
      // Records that keep returning 0 are given up: with an input delay of 6, a record is dropped
      // once its count reaches 13.
      if (r.attempts > 2u * d08->inputDelay) {
        GameDataQueueRemoveAt(&q, i);
        i = 0;
      } else {
        ++i;
      }
    }
  }
  const uint32_t result = allSent | ServiceD08SendPhase(d08);
  if (d04->inlineNetworkStep) NetworkThreadStep(GetNetworkThread());
  return result;
}

uint32_t FlushGameDataIfInline(ServiceManagerD04* d04) {
  // When the network step is not inline, ServiceManagerD04Update flushes the queue itself, so this
  // does nothing and returns 0.
  return d04->inlineNetworkStep != 0 ? FlushGameData(d04) : 0;
}

namespace {

// Compares each peer with what its slot remembers and notifies the listeners of changes. It runs
// in phase 7, before ReconcilePeers, and skips slots already done.
void WatchPeers(ServiceManagerD04* d04, uint32_t n) {
  ServiceManagerD08* d08 = D04Transport();
  const uint8_t local = LocalPeerId();
  for (uint32_t i = 0; i < n && i < kD04PeerSlots; ++i) {
    PeerSlot& slot = d04->slots[i];
    if (slot.done) continue;
    const SessionPeer* peer = ServiceD08FindPeer(d08, uint8_t(i));
    if (peer == nullptr) {
      slot.done = 1;
      continue;
    }
    if (SessionPeerIsDeparted(peer)) {
      // An observer is finished at once, a participant when the simulation is two frames past its
      // last one. The cast makes the sum wrap at 16 bits, so 65535 + 2 gives 1. Done is tested
      // only at the top of the loop, so role changes below are still reported in this pass.
      if (!SessionPeerIsParticipant(peer) || uint16_t(peer->lastFrame + 2) == d08->simFrame[0]) slot.done = 1;
      if (i != local && D04Platform()->status.participantsLeft == 1) slot.done = 1;
    }
    if (peer->flags & kPeerFlagDelay) ++slot.delayFlagFrames;
    const int32_t k = KeyOfPeerId(i);
    const uint32_t participant = SessionPeerIsParticipant(peer);
    if (!slot.seen) {
      // The first sighting only records the role, so peers present from the start cause no
      // notification.
      slot.seen = 1;
      slot.participant = participant;
    } else if (!slot.participant && participant) {
      slot.participant = 1;
      NotifyPeerBecameParticipant(D04Listeners(), k);
    } else if (slot.participant && !participant) {
      // A lost role is reported in one of three ways: closed peers as left with 1, leaving peers
      // as left with 0, and peers that are still there as lost.
      if (peer->peerState == kPeerLeaving) slot.done = 1;
      slot.participant = 0;
      if (SessionPeerIsClosed(peer))
        NotifyParticipantLeft(D04Listeners(), k, 1);
      else if (peer->peerState == kPeerLeaving)
        NotifyParticipantLeft(D04Listeners(), k, 0);
      else
        NotifyParticipantLost(D04Listeners(), k, 0);
    }
    const uint32_t b = SessionPeerTestSwitch(peer, 31);
    // Either change of switch 31 flips the one toggle all peers share. If two peers change in the
    // same pass, it flips twice and the listeners are told twice.
    if ((!slot.switchSeen && b) || (slot.switchSeen && !b)) {
      slot.switchSeen = b;
      d04->sharedToggle = d04->sharedToggle == 0 ? 1 : 0;
      NotifySharedToggle(D04Listeners(), d04->sharedToggle);
    }
  }
}

// Runs when the transport update returned -1. A waiting phase moves to the failed phase two above
// it, such as 2 to 4 or 14 to 16; phase 7 ends only for two error codes. What follows the switch
// handles timeouts.
bool FailureHandling(ServiceManagerD04* d04, uint32_t s2, uint32_t n) {
  ServiceManagerD08* d08 = D04Transport();
  NetworkStatus& status = D04Platform()->status;
  const int32_t key = KeyOfPeerId(LocalPeerId());
  switch (s2) {
    case 2:
      SessionState() = 4;
      MapTransportErrorToReason(d04);
      break;
    case 6:
      SessionState() = 8;
      MapTransportErrorToReason(d04);
      break;
    case 10:
      SessionState() = 12;
      MapTransportErrorToReason(d04);
      break;
    case 14:
      SessionState() = 16;
      MapTransportErrorToReason(d04);
      break;
    case 7:
      // No frames advance while the transport is failing, so input is marked as waiting.
      if (status.inputWaiting == 0) status.inputWaiting = 1;
      if (d08->errorCode == -30010 || d08->errorCode == -30005) {
        NotifyPeerEvent(D04Listeners(), key, 5);
        SessionState() = 8;
        MapTransportErrorToReason(d04);
      }
      break;
    default:
      break;
  }
  // The rest applies only to the timeout error, and only until a stop has begun.
  if (d04->stopBegun != 0 || d08->errorCode != kLockstepTimeoutError) return true;
  bool watched = false;
  for (uint32_t i = 0; i < n && i < kD04PeerSlots; ++i)
    if (!d04->slots[i].done && d04->slots[i].participant) watched = true;
  // With no participant left to watch, the loss is reported once; later calls go on to the timer.
  if (!watched && d04->lostNotified == 0) {
    OnlineLog().info("network session: the session timed out with no participant left to watch; it is lost");
    NotifyPeerEvent(D04Listeners(), key, 12);
    d04->lostNotified = 1;
    return false;
  }
  // The first timeout starts the timer and later ones compare it with kSessionStopWait, so a short
  // interruption does not stop the session.
  if (!d04->stopTimer.running) {
    ClearTriple(&d04->stopTimer);
    TimerStart(&d04->stopTimer);
  } else if (TimerElapsed(&d04->stopTimer) > kSessionStopWait) {
    d04->stopBegun = 1;
    OnlineLog().info(LOGLINE_NETWORK_SESSION_TIMED_OUT);
    ServiceD08BeginStop(d08);
    ClearTriple(&d04->stopTimer);
  }
  return true;
}

}  // namespace

// Runs the current phase's step, then the transport, then the peer checks, and last acts on the
// state the transport returned. Does nothing unless the manager, platform and transport all exist.
void ServiceManagerD04Update(ServiceManagerD04* d04) {
  if (d04 == nullptr || D04Platform() == nullptr || D04Transport() == nullptr) return;
  ServiceManagerD08* d08 = D04Transport();
  const uint32_t n = EntryCount();
  switch (SessionState()) {
    case 1:
      SessionSetupStep(d04);
      break;
    case 2:
      SessionSetupWait(d04);
      break;
    case 5:
      SessionJoinStep(d04);
      break;
    case 6:
      SessionJoinWait(d04);
      break;
    case 9:
      SessionStartStep(d04);
      break;
    case 10:
      SessionStartWait(d04);
      break;
    case 13:
      SessionLeaveStep(d04);
      break;
    case 14:
      SessionLeaveWait(d04);
      break;
    default:
      break;
  }
  // Read again after the step, so the rest of the update works with the phase the step has just
  // set.
  const uint32_t s2 = SessionState();
  int32_t r = 0;
  int32_t w = 0;
  // In phases 0, 4 and 15 the transport is not run; r stays 0 and none of the tests on it below
  // succeed.
  if (s2 != 0 && s2 != 4 && s2 != 15) {
    // Both flags must be set to skip the transport, and both are cleared below, so one request
    // skips one update.
    if (!(d04->suspendOnce && d08->suspended)) {
      if (d04->inlineNetworkStep == 0) FlushGameData(d04);
      r = ServiceD08Update(d08, &w);
      if (d04->inlineNetworkStep != 0) NetworkThreadStep(GetNetworkThread());
    }
    d04->suspendOnce = 0;
    d08->suspended = 0;
    PollPeerHeartbeats(d04);
    if (s2 == 7 && n != 0) WatchPeers(d04, n);
  }
  if (d04->warmup && r == 7) {
    // Warm-up holds input back through simulation frame 9 and ends at the first update that sees
    // frame 10 or later.
    if (d08->simFrame[0] <= 9) {
      D04Platform()->status.inputWaiting = 1;
    } else {
      D04Platform()->status.inputWaiting = 0;
      d04->warmup = 0;
    }
  }
  // Skips phases up to 2, phase 4 and the leaving phases 13 to 16. It runs before the failure
  // check, so peers that dropped out are still reported when the transport fails.
  if (!(s2 <= 2 || s2 == 4 || (s2 >= 13 && s2 <= 16))) ReconcilePeers(d04);
  if (r == -1) {
    FailureHandling(d04, s2, n);
    return;
  }
  // Reaching this point means the transport did not fail this time, so the wait before a stop
  // starts over.
  if (d04->stopTimer.running) ClearTriple(&d04->stopTimer);
  // A transport back in state 7 with w at 0 or 5 has recovered, which allows a later timeout to
  // begin a new stop.
  if (d04->stopBegun && r == 7 && (w == 0 || w == 5)) d04->stopBegun = 0;
  // When the transport reaches state 7 while the session is in phase 3, phases 5 and 6 are
  // skipped, so the session time limit has to be set here too.
  if (s2 == 3 && r == 7 && w == 0) {
    SessionState() = 7;
    d08->peerTimeLimit = d04->sessionTimeLimitMs;
  }
  // Likewise, transport state 8 during phase 7 leads straight to phase 11 with the notice
  // SessionStartWait would otherwise send.
  if (s2 == 7 && r == 8 && w == 0) {
    SessionState() = 11;
    NotifySessionStarted(D04Listeners());
  }
}
