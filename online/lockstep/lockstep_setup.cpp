// Peers, session states, per-frame bookkeeping and the set-up handshake.
#include <vector>

#include "engine/core/log_lines.h"
#include "online/lockstep/detail/lockstep_internal.h"
#include "online/online_data.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"

using lockstep_detail::ControlMessage;
using lockstep_detail::LocalPeer;

// An unchanged pair returns early, so the previous state and sub-state keep the last real change
// instead of being overwritten with the current values. Two changes within a frame leave the
// middle state as the previous one.
void LockstepSetState(LockstepManager* lockstep, int32_t state, int32_t subState) {
  if (lockstep->lockstepState == state && lockstep->subState == subState) return;
  OnlineLog().debug("lockstep: state {}.{} -> {}.{}", lockstep->lockstepState, lockstep->subState, state,
                    subState);
  lockstep->previousState = lockstep->lockstepState;
  lockstep->previousSubState = lockstep->subState;
  lockstep->lockstepState = state;
  lockstep->subState = subState;
}

SessionPeer* LockstepFindPeer(const LockstepManager* lockstep, uint8_t id) {
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    if (lockstep->peers.data[i]->id == id) return lockstep->peers.data[i];
  }
  return nullptr;
}

// Null means the id is already present, the allocation failed or the append failed, so callers
// must test the result. LockstepOnHello relies on the first case to let a repeated hello change
// nothing.
SessionPeer* LockstepAddPeer(LockstepManager* lockstep, uint8_t id, PeerConnection* connection) {
  if (LockstepFindPeer(lockstep, id) != nullptr) return nullptr;
  SessionPeer* peer = OnlineNew<SessionPeer>(5);
  if (peer == nullptr) return nullptr;
  PeerEntryInit(peer, id);
  peer->timeLimit = lockstep->peerTimeLimit;
  peer->peerState = kPeerRegistered;
  peer->connection = connection;
  if (!PtrVectorPushBack(&lockstep->peers, &peer)) {
    // The list did not take the peer, so nothing else would free it.
    OnlineDelete(peer, 1);
    return nullptr;
  }
  // Ids below participantCount are participants and the rest observers: with two participants, ids
  // 0 and 1 get the flag and id 2 does not.
  SessionPeerSetFlag(peer, kPeerFlagParticipant, id < lockstep->participantCount);
  return peer;
}

uint32_t LockstepCountPeersInState(const LockstepManager* lockstep, uint32_t peerState) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) n += lockstep->peers.data[i]->peerState == peerState;
  return n;
}

// Closed or leaving peers and the local one are not waited on, so the answer is 1 when nobody else
// remains.
uint32_t LockstepOthersReady(const LockstepManager* lockstep) {
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    const SessionPeer* p = lockstep->peers.data[i];
    if (p->id == lockstep->localId || SessionPeerIsClosed(p) || p->peerState == kPeerLeaving) continue;
    if (!SessionPeerIsGranted(p)) return 0;
  }
  return 1;
}

// Unlike LockstepOthersReady, this includes the local peer, whose own stop report must be in as
// well.
uint32_t LockstepAllPeersSettled(const LockstepManager* lockstep) {
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    const SessionPeer* p = lockstep->peers.data[i];
    if (SessionPeerIsClosed(p) || p->peerState == kPeerLeaving) continue;
    if (!SessionPeerIsStopReported(p)) return 0;
  }
  return 1;
}

uint32_t LockstepConfirmListHas(const LockstepManager* lockstep, uint16_t frame) {
  return lockstep->confirmList.Has(frame);
}

// Clears what belongs to a single frame, so a previous state read later in the frame reflects
// changes made since this call.
uint32_t LockstepBeginFrame(LockstepManager* lockstep) {
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) SessionPeerBeginFrame(lockstep->peers.data[i]);
  lockstep->previousState = lockstep->previousSubState = 0;
  lockstep->sentThisFrame = 0;
  return 1;
}

namespace {

// Whether the received inputs hold one of this sender's for the frame the
// session waits on.
bool HasInputForFrame(LockstepManager* lockstep, uint8_t sender) {
  MessageStore& s = lockstep->ReceivedStore;
  for (uint32_t r = s.First(); r != kNoRecord; r = s.Next(r)) {
    if (s.Sender(r) != sender || s.MessageSize(r) < 4) continue;
    const uint8_t* msg = s.Message(r);
    const uint8_t category = PeekPeerMessageClass(msg);
    if (category != kMessageInputData && category != kMessageInputNone) continue;
    // The frame is in the low 15 bits of the field, so 0x8005 matches a simFrame[0] of 5. Either
    // of the two classes accepted above counts as an answer.
    if ((PeerMessageField(msg) & 0x7FFF) == lockstep->simFrame[0]) return true;
  }
  return false;
}

// The other participants that hold the running session up (no input for the
// frame it waits on, or no report of a stop under way) become silent; when
// none can be named, every other participant does, so the session cannot
// wait on them again.
void CountHoldersSilent(LockstepManager* lockstep) {
  std::vector<SessionPeer*> open, holders;
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    SessionPeer* p = lockstep->peers.data[i];
    if (p->id == lockstep->localId || !SessionPeerIsParticipant(p) || SessionPeerIsClosed(p) ||
        p->peerState == kPeerLeaving)
      continue;
    open.push_back(p);
    // If the session waits on frame 7 and peer 1 has sent its input but peer 2 has not, peer 2
    // alone is a holder. If both have sent it and sub-state 11 is not set, there is no holder and
    // the loop below takes both from the open list.
    if (!HasInputForFrame(lockstep, p->id) || (lockstep->subState == 11 && !SessionPeerIsStopReported(p)))
      holders.push_back(p);
  }
  for (SessionPeer* p : holders.empty() ? open : holders) {
    OnlineLog().warn(LOGLINE_PEER_SILENT_HELD({}) "{} up after a stop" LOGLINE_PEER_STATE_CHANGE({}, {}),
                     p->id, LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]), p->peerState,
                     kPeerSilent);
    p->peerState = kPeerSilent;
  }
}

}  // namespace

// The result is 1 on every path; a time-out shows in the failed state and in errorCode.
uint32_t LockstepCheckTimeout(LockstepManager* lockstep) {
  if (!lockstep->sessionTimer.running) return 1;
  uint32_t limit = lockstep->startTimeLimit;
  // Announcing is bounded by startTimeLimit and the other states by peerTimeLimit, where 0 means
  // no limit and stops the timer for good until it is started again.
  if (lockstep->lockstepState != kLockstepAnnouncing) {
    limit = lockstep->peerTimeLimit;
    if (limit == 0) {
      TimerStop(&lockstep->sessionTimer);
      return 1;
    }
  }
  if (TimerElapsedMs(&lockstep->sessionTimer) < limit) return 1;
  // With the timer stopped, later calls leave at the first test, so one expiry is reported once.
  TimerStop(&lockstep->sessionTimer);
  OnlineLog().info(LOGLINE_LOCKSTEP_TIMED_OUT_IN({}, {}, {}) " after {} ms", kLockstepTimeoutError,
                   lockstep->lockstepState, lockstep->subState, limit);
  for (uint32_t i = 0; i < lockstep->peers.count; ++i)
    OnlineLog().info("lockstep: console {} was in state {} (flags {:#x})", lockstep->peers.data[i]->id,
                     lockstep->peers.data[i]->peerState, lockstep->peers.data[i]->flags);
  if (lockstep->lockstepState == kLockstepRunning) {
    const uint32_t frame = LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]);
    // Mended: a peer that keeps the session's keep-alives coming but whose
    // inputs (or stop report) never arrive is never silent, so the stop
    // settled and the same frame stalled and timed out again, for good, or
    // the stop itself timed out and no other stop began. A time-out of the
    // stop, or a second time-out at the frame of the first with a stop
    // between them, counts those peers silent: the stop then settles without
    // them and the game judges their departure.
    if (lockstep->subState == 11 || (lockstep->timedOutAtFrame && lockstep->timeoutFrame == frame))
      CountHoldersSilent(lockstep);
    // Recorded after the test above: outside sub-state 11, a first time-out at frame 40 just notes
    // 40, a second at 40 silences the holders, and one at 41 replaces the note with 41.
    lockstep->timedOutAtFrame = 1;
    lockstep->timeoutFrame = frame;
  }
  // This has to follow the steps that read the state, because setting the sub-state to 0 earlier
  // would hide sub-state 11 from the test above and from CountHoldersSilent.
  LockstepSetState(lockstep, kLockstepFailed, 0);
  lockstep->errorCode = kLockstepTimeoutError;
  return 1;
}

// The interval comes from the last step of LockstepSetupAgree. When that step leaves the timer
// stopped, this returns at once and sends nothing.
uint32_t LockstepKeepAlive(LockstepManager* lockstep) {
  if (!lockstep->keepAliveTimer.running ||
      TimerElapsedMs(&lockstep->keepAliveTimer) < lockstep->keepAliveInterval)
    return 1;
  lockstep_detail::WireMessage m = ControlMessage(10, 12);
  StoreBE32(m.bytes + 8, uint32_t(lockstep->lockstepState));
  lockstep_detail::Send(lockstep, m);
  // Clearing before starting makes the next interval count from this send.
  ClearTriple(&lockstep->keepAliveTimer);
  TimerStart(&lockstep->keepAliveTimer);
  return 1;
}

// Leaving lasts until this is next called, which turns it into left. A running session has its
// per-frame send marks cleared instead, and other states are untouched.
uint32_t LockstepAdvanceLeaving(LockstepManager* lockstep) {
  if (lockstep->lockstepState == kLockstepRunning) {
    lockstep->sentThisFrame = 0;
    lockstep->controlQueued = 0;
  } else if (lockstep->lockstepState == kLockstepLeaving) {
    LockstepSetState(lockstep, kLockstepLeft, 0);
  }
  return 1;
}

// The active states are not one range: 6 lies between active values but counts as inactive.
uint32_t LockstepIsSessionActive(const LockstepManager* lockstep) {
  switch (lockstep->lockstepState) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
      return 1;
    default:
      return 0;
  }
}

// Sub-state 1 restarts the session timer and moves to 9, which then waits for the reports that
// LockstepOnReport collects.
uint32_t LockstepSetupAnnounce(LockstepManager* lockstep) {
  if (lockstep->subState == 1) {
    LockstepSetState(lockstep, kLockstepAnnouncing, 9);
    ClearTriple(&lockstep->sessionTimer);
    TimerStart(&lockstep->sessionTimer);
    return 1;
  }
  if (lockstep->subState != 9) return 1;
  const uint32_t ids = lockstep->participantCount + lockstep->observerCount;
  uint32_t mask = 0;
  // Builds the set of ids that must have reported, without the local one: three ids with local id
  // 1 give binary 101, or 5. A console on its own needs 0 and goes on at once. The bound of 32
  // keeps the shift within the mask.
  for (uint32_t id = 0; id < ids && id < 32; ++id) {
    if (id != lockstep->localId) mask |= 1u << id;
  }
  if (mask != lockstep->reportMask) return 1;
  lockstep_detail::Send(lockstep, ControlMessage(9, 8));
  LockstepSetState(lockstep, kLockstepAgreeing, 2);
  lockstep_detail::Send(lockstep, ControlMessage(0, 8));
  // The top bit marks an id as acknowledged and the low 15 bits carry its delay. The local entry
  // starts acknowledged with delay 0. Another entry starts at 1, becomes 0x8001 when LockstepOnAck
  // sets the bit, and is then read by LockstepSetupAgree as a delay of 1.
  for (uint32_t id = 0; id < ids && id < 17; ++id)
    lockstep->peerStatus[id] = id == lockstep->localId ? 0x8000 : 1;
  return 1;
}

// The local peer's own state selects the step, and a call advances it by one step at most. A step
// whose condition is not met returns without moving on, so this has to be called repeatedly.
uint32_t LockstepSetupAgree(LockstepManager* lockstep) {
  if (lockstep->subState != 2) return 1;
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr) return 1;
  const uint32_t total = lockstep->peers.count;
  switch (own->peerState) {
    case kPeerRegistered: {
      if (total != lockstep->participantCount + lockstep->observerCount) return 1;
      for (uint32_t i = 0; i < total; ++i) {
        SessionPeer* p = lockstep->peers.data[i];
        if (p == own) continue;
        // Ids from 17 up have no entry in peerStatus. Returning here may leave some delays already
        // copied; the next call copies them again.
        if (p->id >= 17 || !(lockstep->peerStatus[p->id] & 0x8000)) return 1;
        p->announcedDelay = uint16_t(lockstep->peerStatus[p->id] & 0x7FFF);
      }
      own->peerState = kPeerAnnounced;
      return 1;
    }
    case kPeerAnnounced: {
      // The three states together must account for the whole list, the local peer included, before
      // the step is taken.
      const uint32_t n = LockstepCountPeersInState(lockstep, 2) + LockstepCountPeersInState(lockstep, 3) +
                         LockstepCountPeersInState(lockstep, 4);
      if (n != total) return 1;
      for (uint32_t i = 0; i < total; ++i) {
        SessionPeer* p = lockstep->peers.data[i];
        if (p != own && p->peerState == kPeerAnnounced) p->peerState = kPeerAgreeing;
      }
      own->peerState = kPeerAgreeing;
      // The local wish enters the maximum through proposedDelay, so its own entry must not add to
      // it.
      own->announcedDelay = 0;
      return 1;
    }
    case kPeerAgreeing: {
      if (LockstepCountPeersInState(lockstep, 3) + LockstepCountPeersInState(lockstep, 4) != total) return 1;
      // The largest wish wins: a proposedDelay of 2 with announced delays of 1 and 4 gives 4, so
      // no console gets less delay than it asked for.
      uint16_t delay = lockstep->proposedDelay;
      for (uint32_t i = 0; i < total; ++i) {
        if (lockstep->peers.data[i]->announcedDelay > delay) delay = lockstep->peers.data[i]->announcedDelay;
      }
      lockstep->inputDelay = delay;
      OnlineLog().debug("lockstep: proposes an input delay of {} frames", delay);
      lockstep_detail::WireMessage m = ControlMessage(2, 12);
      SetPeerControlWord(&m, delay);
      lockstep_detail::Send(lockstep, m);
      // Leaving this state keeps the proposal from being sent again on the next call.
      own->peerState = kPeerAgreed;
      return 1;
    }
    case kPeerAgreed: {
      // Mended: a console that restarted has agreed before: its agreement and its
      // restart can come in one intake (a late datagram), and the restart
      // already made it playing. Not counting it would wait on it for good.
      if (LockstepCountPeersInState(lockstep, kPeerAgreed) +
              LockstepCountPeersInState(lockstep, kPeerPlaying) !=
          total)
        return 1;
      TimerStop(&lockstep->sessionTimer);
      LockstepSetState(lockstep, kLockstepAgreed, 0);
      // A third of the delay, rounded down but at least 1: a delay of 7 gives 2, and a delay of 2
      // would otherwise give 0.
      lockstep->sendPeriod = lockstep->inputDelay < 3 ? 1 : uint16_t(lockstep->inputDelay / 3);
      if (lockstep->peerTimeLimit <= 2000) {
        TimerStop(&lockstep->keepAliveTimer);
        lockstep->keepAliveInterval = 0;
      } else {
        // A quarter of the limit lets several keep-alives fall within one silence period: 10000 ms
        // gives one every 2500 ms. Limits of 2000 ms or less run without keep-alives.
        lockstep->keepAliveInterval = lockstep->peerTimeLimit >> 2;
        for (uint32_t i = 0; i < total; ++i) TimerStart(&lockstep->peers.data[i]->silenceTimer);
        TimerStart(&lockstep->keepAliveTimer);
      }
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t LockstepSetupGather(LockstepManager* lockstep) {
  if (lockstep->subState != 0) return 1;
  // The playing peers are compared with participantCount, not with the length of the peer list,
  // which also holds observers.
  if (LockstepCountPeersInState(lockstep, kPeerPlaying) == lockstep->participantCount) {
    LockstepSetState(lockstep, kLockstepRunning, 0);
    // Simulation begins at frame 1.
    lockstep->simFrame[0] = 1;
    TimerStop(&lockstep->sessionTimer);
  }
  return 1;
}

uint32_t LockstepRunningStep(LockstepManager* lockstep) {
  SessionPeer* own = LocalPeer(lockstep);
  if (lockstep->subState == 0 && own != nullptr) {
    for (uint32_t i = 0; i < 32; ++i) {
      const int32_t f = lockstep->pendingSwitchFrames[i];
      // A negative entry means no switch is pending. An entry of 120 in slot 3 waits until
      // simFrame[0] is 120, then flips bit 3, value 8, of sharedSwitches.
      if (f < 0 || uint16_t(f) != lockstep->simFrame[0]) continue;
      own->sharedSwitches ^= 1u << i;
      own->switchFrames[i] = uint16_t(f);
      // Cleared at once, since another call during the same frame would flip the bit back.
      lockstep->pendingSwitchFrames[i] = -1;
    }
  }
  if (lockstep->subState == 6) {
    bool all = true;
    for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
      const uint32_t s = lockstep->peers.data[i]->peerState;
      // A single peer outside states 8 to 11 keeps the session from finishing.
      if (s != 8 && s != 9 && s != 10 && s != 11) all = false;
    }
    if (all) {
      LockstepSetState(lockstep, kLockstepFinished, 0);
      TimerStop(&lockstep->sessionTimer);
    }
  }
  if (lockstep->adaptiveOn && lockstep->adjustTimer.running &&
      TimerElapsedMs(&lockstep->adjustTimer) >= lockstep->adjustPeriod) {
    ClearTriple(&lockstep->adjustTimer);
    // Stalls are counted per adjustment period, so those of an earlier period do not add to the
    // next.
    lockstep->stallCount = 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Set-up handlers. Each checks the exact size of its kind first.

namespace {

// The size byte in the message must equal the size of its kind, and that many bytes must remain.
// The handlers pass the 0 on as their own result when this fails.
int32_t SetupSize(LockstepManager* lockstep, const uint8_t* msg, int32_t left, uint32_t size) {
  if (msg[1] != size || left < int32_t(size)) return 0;
  (void)lockstep;
  return int32_t(size);
}

}  // namespace

int32_t LockstepOnHello(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (SetupSize(lockstep, msg, left, 8) == 0) return 0;
  if (!lockstep_detail::SenderConsistent(lockstep, holder))
    return lockstep_detail::Drop(lockstep, "hello id", 8);
  const uint32_t index = LoadLE32(holder + 8);
  // An index past the connection list gives a null connection instead of reading beyond the array.
  PeerConnection* via = index < lockstep->connections.count ? lockstep->connections.data[index] : nullptr;
  SessionPeer* peer = LockstepAddPeer(lockstep, lockstep_detail::HolderSender(holder), via);
  // Only a newly added peer becomes announced. A repeated hello still consumes its 8 bytes but
  // cannot set a peer that has moved on back to announced.
  if (peer != nullptr) {
    peer->peerState = kPeerAnnounced;
    lockstep->helloMask |= uint16_t(1u << peer->id);
  }
  return 8;
}

int32_t LockstepOnAck(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (SetupSize(lockstep, msg, left, 12) == 0) return 0;
  if (!lockstep_detail::SenderConsistent(lockstep, holder))
    return lockstep_detail::Drop(lockstep, "ack sender", 12);
  // The word at offset 8 is a set of ids, and the ack matters here only if it names this console:
  // local id 2 needs bit 2, value 4. Ids from 16 up have no bit in it.
  if (lockstep->localId < 16 && (LoadBE16(msg + 8) >> lockstep->localId) & 1u)
    lockstep->peerStatus[lockstep_detail::HolderSender(holder)] |= 0x8000;
  return 12;
}

int32_t LockstepOnReady(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (SetupSize(lockstep, msg, left, 8) == 0) return 0;
  if (!lockstep_detail::SenderConsistent(lockstep, holder))
    return lockstep_detail::Drop(lockstep, "ready id", 8);
  lockstep->readyMask |= uint16_t(1u << lockstep_detail::HolderSender(holder));
  return 8;
}

int32_t LockstepOnReport(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (SetupSize(lockstep, msg, left, 12) == 0) return 0;
  if (!lockstep_detail::SenderConsistent(lockstep, holder))
    return lockstep_detail::Drop(lockstep, "report id", 12);
  // LockstepSetupAnnounce compares this mask for equality with the ids it expects. Repeats change
  // nothing because the bit is merely set again.
  lockstep->reportMask |= uint16_t(1u << lockstep_detail::HolderSender(holder));
  return 12;
}

// Changes no state; the result just lets the reader step over the message.
int32_t LockstepOnGo(LockstepManager* lockstep, const uint8_t*, const uint8_t* msg, int32_t left) {
  return SetupSize(lockstep, msg, left, 8);
}

// The length varies: msg[4] gives n and the whole message is 6 + n bytes, so n = 10 needs a size
// byte of 16. As that size is one byte, n above 249 cannot match. Unlike the hello, this needs a
// sender already registered.
int32_t LockstepOnRelay(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (left < 6) return 0;
  const uint32_t n = msg[4];
  if (msg[1] != 6 + n || int32_t(6 + n) > left) return 0;
  if (lockstep_detail::TrustedSender(lockstep, holder) == nullptr)
    return lockstep_detail::Drop(lockstep, "relay sender", int32_t(6 + n));
  // Stored whole, header included, under the sender's id, in the store that HasInputForFrame
  // searches.
  lockstep->ReceivedStore.AppendInput(lockstep_detail::HolderSender(holder), msg, 6 + n);
  return int32_t(6 + n);
}
