// Peers, session states, per-frame bookkeeping and the set-up handshake.
#include <vector>

#include "engine/core/log_lines.h"
#include "online/lockstep/detail/d08_internal.h"
#include "online/online_data.h"
#include "online/root/online_log.h"
#include "online/root/online_object.h"

using d08_detail::ControlMessage;
using d08_detail::LocalPeer;

// Moves a lockstep session from its set-up handshake through running to its end, using a state and
// sub-state pair and a state for each peer. The message handlers record what arrived in masks,
// status words, the peer list and the received store. The set-up steps read those records on later
// calls and advance once everyone has been heard: announce, then agree on the input delay, then
// gather until the participants play. The session timer runs from the announcement until
// agreement, and the time-out check turns its expiry into the failed state. State changes go
// through here, which keeps the pair before the change and ignores a change to the same pair.
void ServiceD08SetState(ServiceManagerD08* d08, int32_t state, int32_t subState) {
  if (d08->lockstepState == state && d08->subState == subState) return;
  OnlineLog().debug("lockstep: state {}.{} -> {}.{}", d08->lockstepState, d08->subState, state, subState);
  d08->previousState = d08->lockstepState;
  d08->previousSubState = d08->subState;
  d08->lockstepState = state;
  d08->subState = subState;
}

// A linear search; ids are unique in the list because ServiceD08AddPeer refuses one that is
// already there.
SessionPeer* ServiceD08FindPeer(const ServiceManagerD08* d08, uint8_t id) {
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    if (d08->peers.data[i]->id == id) return d08->peers.data[i];
  }
  return nullptr;
}

// Null stands for three cases alike: the id is already registered, the allocation failed, or the
// list could not take the pointer.
SessionPeer* ServiceD08AddPeer(ServiceManagerD08* d08, uint8_t id, PeerConnection* connection) {
  if (ServiceD08FindPeer(d08, id) != nullptr) return nullptr;
  SessionPeer* peer = OnlineNew<SessionPeer>(5);
  if (peer == nullptr) return nullptr;
  PeerEntryInit(peer, id);
  peer->timeLimit = d08->peerTimeLimit;
  peer->peerState = kPeerRegistered;
  peer->connection = connection;
  // The list holds the pointer, not a copy. When the push fails nothing else refers to the peer,
  // so it is deleted here.
  if (!PtrVectorPushBack(&d08->peers, &peer)) {
    OnlineDelete(peer, 1);
    return nullptr;
  }
  // Ids below the participant count take part, the others observe: with 4 participants, ids 0 to 3
  // get the flag and id 4 does not.
  SessionPeerSetFlag(peer, kPeerFlagParticipant, id < d08->participantCount);
  return peer;
}

// Each comparison adds 0 or 1. The local console's own entry counts too, which is why the set-up
// steps can compare the sum with the whole list.
uint32_t ServiceD08CountPeersInState(const ServiceManagerD08* d08, uint32_t peerState) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < d08->peers.count; ++i) n += d08->peers.data[i]->peerState == peerState;
  return n;
}

// Local, closed and leaving peers are passed over, so a session with no other active peer answers
// 1.
uint32_t ServiceD08OthersReady(const ServiceManagerD08* d08) {
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    const SessionPeer* p = d08->peers.data[i];
    if (p->id == d08->localId || SessionPeerIsClosed(p) || p->peerState == kPeerLeaving) continue;
    if (!SessionPeerIsGranted(p)) return 0;
  }
  return 1;
}

// Unlike ServiceD08OthersReady this does not skip the local console: its own stop report must be
// in as well before the stop counts as settled.
uint32_t ServiceD08AllPeersSettled(const ServiceManagerD08* d08) {
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    const SessionPeer* p = d08->peers.data[i];
    if (SessionPeerIsClosed(p) || p->peerState == kPeerLeaving) continue;
    if (!SessionPeerIsStopReported(p)) return 0;
  }
  return 1;
}

uint32_t ServiceD08ConfirmListHas(const ServiceManagerD08* d08, uint16_t frame) {
  return d08->confirmList.Has(frame);
}

uint32_t ServiceD08BeginFrame(ServiceManagerD08* d08) {
  for (uint32_t i = 0; i < d08->peers.count; ++i) SessionPeerBeginFrame(d08->peers.data[i]);
  // ServiceD08SetState refills this pair, so during a frame it describes that frame's latest state
  // change, or holds zeros.
  d08->previousState = d08->previousSubState = 0;
  d08->sentThisFrame = 0;
  return 1;
}

namespace {

// Whether the received inputs hold one of this sender's for the frame the
// session waits on.
bool HasInputForFrame(ServiceManagerD08* d08, uint8_t sender) {
  MessageStore& s = d08->ReceivedStore;
  for (uint32_t r = s.First(); r != kNoRecord; r = s.Next(r)) {
    // The frame field ends at byte 4 of the message, so a shorter record cannot hold one.
    if (s.Sender(r) != sender || s.MessageSize(r) < 4) continue;
    const uint8_t* msg = s.Message(r);
    const uint8_t category = PeekPeerMessageClass(msg);
    if (category != kMessageInputData && category != kMessageInputNone) continue;
    // The top bit of the field is not part of the frame number: a field of 0x8005 matches frame 5.
    if ((PeerMessageField(msg) & 0x7FFF) == d08->simFrame[0]) return true;
  }
  return false;
}

// The other participants that hold the running session up (no input for the
// frame it waits on, or no report of a stop under way) become silent; when
// none can be named, every other participant does, so the session cannot
// wait on them again.
void CountHoldersSilent(ServiceManagerD08* d08) {
  // `open` takes every active participant but the local one, `holders` those among them that can
  // be named as the cause; `open` is used only when `holders` stays empty.
  std::vector<SessionPeer*> open, holders;
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    SessionPeer* p = d08->peers.data[i];
    if (p->id == d08->localId || !SessionPeerIsParticipant(p) || SessionPeerIsClosed(p) ||
        p->peerState == kPeerLeaving)
      continue;
    open.push_back(p);
    // In sub-state 11, a stop under way, having sent the input is not enough: the peer stays a
    // holder until its stop report is in.
    if (!HasInputForFrame(d08, p->id) || (d08->subState == 11 && !SessionPeerIsStopReported(p)))
      holders.push_back(p);
  }
  for (SessionPeer* p : holders.empty() ? open : holders) {
    OnlineLog().warn(LOGLINE_PEER_SILENT_HELD({}) "{} up after a stop" LOGLINE_PEER_STATE_CHANGE({}, {}),
                     p->id, LockstepFrameValue(d08->simFrame[0], d08->simFrame[1]), p->peerState,
                     kPeerSilent);
    p->peerState = kPeerSilent;
  }
}

}  // namespace

// Answers 1 on every path; an expiry shows in the session state and the error code. While
// announcing, the start limit applies, afterwards the peer limit, and a peer limit of 0 means no
// limit, so the timer is simply stopped.
uint32_t ServiceD08CheckTimeout(ServiceManagerD08* d08) {
  if (!d08->sessionTimer.running) return 1;
  uint32_t limit = d08->startTimeLimit;
  if (d08->lockstepState != kLockstepAnnouncing) {
    limit = d08->peerTimeLimit;
    if (limit == 0) {
      TimerStop(&d08->sessionTimer);
      return 1;
    }
  }
  if (TimerElapsedMs(&d08->sessionTimer) < limit) return 1;
  // With the timer stopped the next call leaves at the first test, so one expiry is handled once.
  TimerStop(&d08->sessionTimer);
  OnlineLog().info(LOGLINE_LOCKSTEP_TIMED_OUT_IN({}, {}, {}) " after {} ms", kLockstepTimeoutError,
                   d08->lockstepState, d08->subState, limit);
  for (uint32_t i = 0; i < d08->peers.count; ++i)
    OnlineLog().info("lockstep: console {} was in state {} (flags {:#x})", d08->peers.data[i]->id,
                     d08->peers.data[i]->peerState, d08->peers.data[i]->flags);
  // This must come before the change to the failed state, since it and CountHoldersSilent still
  // read the running state's sub-state.
  if (d08->lockstepState == kLockstepRunning) {
    const uint32_t frame = LockstepFrameValue(d08->simFrame[0], d08->simFrame[1]);
    // Mended: a peer that keeps the session's keep-alives coming but whose
    // inputs (or stop report) never arrive is never silent, so the stop
    // settled and the same frame stalled and timed out again, for good, or
    // the stop itself timed out and no other stop began. A time-out of the
    // stop, or a second time-out at the frame of the first with a stop
    // between them, counts those peers silent: the stop then settles without
    // them and the game judges their departure.
    if (d08->subState == 11 || (d08->timedOutAtFrame && d08->timeoutFrame == frame)) CountHoldersSilent(d08);
    // Remembered for the next expiry: after a time-out at frame 120, another at 120 makes the
    // holders silent, while one at 121 outside a stop only replaces the stored frame.
    d08->timedOutAtFrame = 1;
    d08->timeoutFrame = frame;
  }
  ServiceD08SetState(d08, kLockstepFailed, 0);
  d08->errorCode = kLockstepTimeoutError;
  return 1;
}

// Sends the current session state, big-endian at byte 8, whenever the interval set by
// ServiceD08SetupAgree has passed. The timer is cleared and started again after each send, so the
// next interval counts from there.
uint32_t ServiceD08KeepAlive(ServiceManagerD08* d08) {
  if (!d08->keepAliveTimer.running || TimerElapsedMs(&d08->keepAliveTimer) < d08->keepAliveInterval) return 1;
  d08_detail::WireMessage m = ControlMessage(10, 12);
  StoreBE32(m.bytes + 8, uint32_t(d08->lockstepState));
  d08_detail::Send(d08, m);
  ClearTriple(&d08->keepAliveTimer);
  TimerStart(&d08->keepAliveTimer);
  return 1;
}

// A running session keeps its state and only loses its marks of sent and queued traffic; a leaving
// one becomes left.
uint32_t ServiceD08AdvanceLeaving(ServiceManagerD08* d08) {
  if (d08->lockstepState == kLockstepRunning) {
    d08->sentThisFrame = 0;
    d08->controlQueued = 0;
  } else if (d08->lockstepState == kLockstepLeaving) {
    ServiceD08SetState(d08, kLockstepLeft, 0);
  }
  return 1;
}

// State 6 lies between the listed values but is not active, so a plain range test from 2 to 8
// would give another answer.
uint32_t ServiceD08IsSessionActive(const ServiceManagerD08* d08) {
  switch (d08->lockstepState) {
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

// Works over several calls: sub-state 1 starts the session timer and moves to 9, and sub-state 9
// waits until a report from every other id has come in.
uint32_t ServiceD08SetupAnnounce(ServiceManagerD08* d08) {
  if (d08->subState == 1) {
    ServiceD08SetState(d08, kLockstepAnnouncing, 9);
    ClearTriple(&d08->sessionTimer);
    TimerStart(&d08->sessionTimer);
    return 1;
  }
  if (d08->subState != 9) return 1;
  const uint32_t ids = d08->participantCount + d08->observerCount;
  uint32_t mask = 0;
  // Builds the mask of the expected reports. With 3 participants, 1 observer and local id 1 it is
  // binary 1101, or 13. The bound of 32 keeps the shift within the width of the mask.
  for (uint32_t id = 0; id < ids && id < 32; ++id) {
    if (id != d08->localId) mask |= 1u << id;
  }
  if (mask != d08->reportMask) return 1;
  d08_detail::Send(d08, ControlMessage(9, 8));
  ServiceD08SetState(d08, kLockstepAgreeing, 2);
  d08_detail::Send(d08, ControlMessage(0, 8));
  // The top bit means acknowledged and the low 15 bits are a delay. The local entry starts
  // acknowledged; an ack turns another's 1 into 0x8001, which ServiceD08SetupAgree reads as a
  // delay of 1.
  for (uint32_t id = 0; id < ids && id < 17; ++id) d08->peerStatus[id] = id == d08->localId ? 0x8000 : 1;
  return 1;
}

// The local peer's own state selects the step, and a call takes one step at most. A condition not
// yet met returns without advancing, and the next call tests it again.
uint32_t ServiceD08SetupAgree(ServiceManagerD08* d08) {
  if (d08->subState != 2) return 1;
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr) return 1;
  const uint32_t total = d08->peers.count;
  switch (own->peerState) {
    case kPeerRegistered: {
      if (total != d08->participantCount + d08->observerCount) return 1;
      for (uint32_t i = 0; i < total; ++i) {
        SessionPeer* p = d08->peers.data[i];
        if (p == own) continue;
        // Returning halfway may leave some announced delays already written; the next call goes
        // over them again from the start.
        if (p->id >= 17 || !(d08->peerStatus[p->id] & 0x8000)) return 1;
        p->announcedDelay = uint16_t(d08->peerStatus[p->id] & 0x7FFF);
      }
      own->peerState = kPeerAnnounced;
      return 1;
    }
    case kPeerAnnounced: {
      // Peers already past the announced state count as well, because their messages may arrive
      // before this console has advanced.
      const uint32_t n = ServiceD08CountPeersInState(d08, 2) + ServiceD08CountPeersInState(d08, 3) +
                         ServiceD08CountPeersInState(d08, 4);
      if (n != total) return 1;
      for (uint32_t i = 0; i < total; ++i) {
        SessionPeer* p = d08->peers.data[i];
        if (p != own && p->peerState == kPeerAnnounced) p->peerState = kPeerAgreeing;
      }
      own->peerState = kPeerAgreeing;
      // Clears the own entry, so the local wish enters the maximum below through `proposedDelay`
      // alone.
      own->announcedDelay = 0;
      return 1;
    }
    case kPeerAgreeing: {
      if (ServiceD08CountPeersInState(d08, 3) + ServiceD08CountPeersInState(d08, 4) != total) return 1;
      // The largest delay wins: a proposal of 2 with announced delays of 1, 4 and 3 gives 4. The
      // result is then sent to the others as the agreement.
      uint16_t delay = d08->proposedDelay;
      for (uint32_t i = 0; i < total; ++i) {
        if (d08->peers.data[i]->announcedDelay > delay) delay = d08->peers.data[i]->announcedDelay;
      }
      d08->inputDelay = delay;
      d08_detail::WireMessage m = ControlMessage(2, 12);
      SetPeerControlWord(&m, delay);
      d08_detail::Send(d08, m);
      own->peerState = kPeerAgreed;
      return 1;
    }
    case kPeerAgreed: {
      // Mended: a console that restarted has agreed before: its agreement and its
      // restart can come in one intake (a late datagram), and the restart
      // already made it playing. Not counting it would wait on it for good.
      if (ServiceD08CountPeersInState(d08, kPeerAgreed) + ServiceD08CountPeersInState(d08, kPeerPlaying) !=
          total)
        return 1;
      TimerStop(&d08->sessionTimer);
      ServiceD08SetState(d08, kLockstepAgreed, 0);
      // A third of the delay, but at least 1: a delay of 2 gives 1, and 7 gives 2. Without the
      // first case a short delay would give a period of 0.
      d08->sendPeriod = d08->inputDelay < 3 ? 1 : uint16_t(d08->inputDelay / 3);
      // A limit up to 2000 ms, 0 included, runs without keep-alives. Above that the interval is a
      // quarter of the limit: 8000 gives 2000 ms.
      if (d08->peerTimeLimit <= 2000) {
        TimerStop(&d08->keepAliveTimer);
        d08->keepAliveInterval = 0;
      } else {
        d08->keepAliveInterval = d08->peerTimeLimit >> 2;
        for (uint32_t i = 0; i < total; ++i) TimerStart(&d08->peers.data[i]->silenceTimer);
        TimerStart(&d08->keepAliveTimer);
      }
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t ServiceD08SetupGather(ServiceManagerD08* d08) {
  if (d08->subState != 0) return 1;
  // Counts against the participants, not the whole list as the agreement does. The first simulated
  // frame is 1.
  if (ServiceD08CountPeersInState(d08, kPeerPlaying) == d08->participantCount) {
    ServiceD08SetState(d08, kLockstepRunning, 0);
    d08->simFrame[0] = 1;
    TimerStop(&d08->sessionTimer);
  }
  return 1;
}

uint32_t ServiceD08RunningStep(ServiceManagerD08* d08) {
  SessionPeer* own = LocalPeer(d08);
  if (d08->subState == 0 && own != nullptr) {
    for (uint32_t i = 0; i < 32; ++i) {
      const int32_t f = d08->pendingSwitchFrames[i];
      // A negative entry means no switch is pending; otherwise its low 16 bits must equal the
      // frame about to be simulated.
      if (f < 0 || uint16_t(f) != d08->simFrame[0]) continue;
      own->sharedSwitches ^= 1u << i;
      own->switchFrames[i] = uint16_t(f);
      // The entry is used up at once. The step can run again on the same frame, and a second
      // exclusive-or would flip the switch back.
      d08->pendingSwitchFrames[i] = -1;
    }
  }
  if (d08->subState == 6) {
    bool all = true;
    for (uint32_t i = 0; i < d08->peers.count; ++i) {
      const uint32_t s = d08->peers.data[i]->peerState;
      // The session finishes only when no peer is outside states 8 to 11; one peer elsewhere keeps
      // it waiting in sub-state 6.
      if (s != 8 && s != 9 && s != 10 && s != 11) all = false;
    }
    if (all) {
      ServiceD08SetState(d08, kLockstepFinished, 0);
      TimerStop(&d08->sessionTimer);
    }
  }
  if (d08->adaptiveOn && d08->adjustTimer.running && TimerElapsedMs(&d08->adjustTimer) >= d08->adjustPeriod) {
    ClearTriple(&d08->adjustTimer);
    d08->stallCount = 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Set-up handlers. Each checks the exact size of its kind first.

namespace {

// Answers the size, or 0 when the size byte or the bytes left do not fit. The handlers pass that 0
// on as nothing consumed. The size byte is read first, so `msg` must hold at least two bytes.
int32_t SetupSize(ServiceManagerD08* d08, const uint8_t* msg, int32_t left, uint32_t size) {
  if (msg[1] != size || left < int32_t(size)) return 0;
  (void)d08;
  return int32_t(size);
}

}  // namespace

int32_t ServiceD08OnHello(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (SetupSize(d08, msg, left, 8) == 0) return 0;
  if (!d08_detail::SenderConsistent(d08, holder)) return d08_detail::Drop(d08, "hello id", 8);
  const uint32_t index = LoadLE32(holder + 8);
  PeerConnection* via = index < d08->connections.count ? d08->connections.data[index] : nullptr;
  SessionPeer* peer = ServiceD08AddPeer(d08, d08_detail::HolderSender(holder), via);
  // A repeated hello gets null here, so a known peer keeps the state it has reached instead of
  // falling back to announced. The 8 bytes are consumed either way.
  if (peer != nullptr) {
    peer->peerState = kPeerAnnounced;
    d08->helloMask |= uint16_t(1u << peer->id);
  }
  return 8;
}

int32_t ServiceD08OnAck(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (SetupSize(d08, msg, left, 12) == 0) return 0;
  if (!d08_detail::SenderConsistent(d08, holder)) return d08_detail::Drop(d08, "ack sender", 12);
  // The ack carries a big-endian mask of the ids its sender has heard. For local id 2, a mask of
  // 0x0005 has the bit set, and the sender's status gains its top bit while its delay bits stay.
  if (d08->localId < 16 && (LoadBE16(msg + 8) >> d08->localId) & 1u)
    d08->peerStatus[d08_detail::HolderSender(holder)] |= 0x8000;
  return 12;
}

int32_t ServiceD08OnReady(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (SetupSize(d08, msg, left, 8) == 0) return 0;
  if (!d08_detail::SenderConsistent(d08, holder)) return d08_detail::Drop(d08, "ready id", 8);
  d08->readyMask |= uint16_t(1u << d08_detail::HolderSender(holder));
  return 8;
}

int32_t ServiceD08OnReport(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (SetupSize(d08, msg, left, 12) == 0) return 0;
  if (!d08_detail::SenderConsistent(d08, holder)) return d08_detail::Drop(d08, "report id", 12);
  // Setting a bit twice changes nothing, so repeats are harmless. ServiceD08SetupAnnounce waits
  // for this mask to be complete.
  d08->reportMask |= uint16_t(1u << d08_detail::HolderSender(holder));
  return 12;
}

// Consumes the message by its size alone; nothing is recorded and the sender is not looked at.
int32_t ServiceD08OnGo(ServiceManagerD08* d08, const uint8_t*, const uint8_t* msg, int32_t left) {
  return SetupSize(d08, msg, left, 8);
}

int32_t ServiceD08OnRelay(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t left) {
  if (left < 6) return 0;
  const uint32_t n = msg[4];
  // Byte 4 counts the data after a 6-byte head: 10 data bytes need a size byte of 16. Counts above
  // 249 can never match, as the size is a single byte.
  if (msg[1] != 6 + n || int32_t(6 + n) > left) return 0;
  if (d08_detail::TrustedSender(d08, holder) == nullptr)
    return d08_detail::Drop(d08, "relay sender", int32_t(6 + n));
  d08->ReceivedStore.AppendInput(d08_detail::HolderSender(holder), msg, 6 + n);
  return int32_t(6 + n);
}
