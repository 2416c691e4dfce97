// Control message handlers of the running session (kinds 2..6, 10, 11,
// 13..16). The dispatcher has checked each message's exact size.
#include "online/lockstep/detail/d08_internal.h"
#include "online/online_data.h"

using d08_detail::ControlMessage;
using d08_detail::LocalPeer;
using d08_detail::WireMessage;

namespace {

void MarkLeft(SessionPeer* p) {
  p->peerState = kPeerLeaving;
  SessionPeerSetFlag(p, kPeerFlagParticipant, 0);
}

// The sender of a running-session message: a registered peer on its own
// connection, never the local console.
SessionPeer* ControlSender(ServiceManagerD08* d08, const uint8_t* holder) {
  return d08_detail::TrustedSender(d08, holder);
}

}  // namespace

int32_t ServiceD08OnDelay(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "delay sender", 12);
  const uint16_t v = LoadBE16(msg + 8);
  SessionPeer* own = LocalPeer(d08);
  if (d08->lockstepState == kLockstepAgreeing) {
    if (own != nullptr && (own->peerState == kPeerAgreed || own->peerState == kPeerPlaying)) {
      // The larger delay wins, so a repeat or a smaller value changes nothing: with 6 in force, 4
      // leaves it at 6.
      if (d08->inputDelay < v) d08->inputDelay = v;
    } else {
      // This console has not agreed yet, so the value is parked with its sender and inputDelay
      // stays as it is.
      sender->announcedDelay = v;
    }
    if (sender->peerState != kPeerAgreed) sender->peerState = kPeerAgreed;
  } else if (d08->frameLead >= d08->inputDelay) {
    // In the other states a delay counts only once the lead has reached the current one. Say delay
    // 4, simulation at 100, input at 104 and a message of 6: the delay becomes 6 and the lead is
    // measured again as 4. In a running session ServiceD08SessionStep then holds the simulation
    // for two updates while the lead grows to 6.
    if (d08->inputDelay < v) {
      d08->inputDelay = v;
      SessionPeerSetFlag(sender, kPeerFlagDelay, 1);
    }
    if (LockstepFrameValue(d08->inputFrame[0], d08->inputFrame[1]) <
        LockstepFrameValue(d08->simFrame[0], d08->simFrame[1]))
      d08->frameLead = uint16_t(d08->simFrame[0] - d08->inputFrame[0]);
    else
      d08->frameLead = uint16_t(d08->inputFrame[0] - d08->simFrame[0]);
  }
  return 12;
}

int32_t ServiceD08OnRestart(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t*, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "restart sender", 8);
  const int32_t s = d08->lockstepState;
  SessionPeer* own = LocalPeer(d08);
  sender->peerState = kPeerPlaying;
  TimerStop(&sender->silenceTimer);
  if (own != nullptr && SessionPeerIsParticipant(own)) {
    if (!d08->sessionTimer.running) TimerStart(&d08->sessionTimer);
  } else if (s == kLockstepAgreed || s == kLockstepFinished) {
    // The counters and a pending withdrawal go back to 0 before the state changes, so the new run
    // starts at frame 0 without a withdrawal left from the last one.
    d08->simFrame[0] = d08->simFrame[1] = d08->inputFrame[0] = d08->inputFrame[1] = 0;
    d08->timeoutFrame = d08->timedOutAtFrame = 0;
    d08->frameLead = 0;
    d08->withdrawPending = 0;
    d08->withdrawFrame = 0;
    d08->withdrawSent = 0;
    d08->stallCount = 0;
    for (uint32_t i = 0; i < d08->peers.count; ++i) {
      SessionPeer* p = d08->peers.data[i];
      if (p != sender && p->peerState != kPeerPlaying) TimerStart(&p->silenceTimer);
    }
    ServiceD08SetState(d08, kLockstepStarting, 0);
  }
  // Runs on both paths and includes this console's own peer: whoever is not a participant waits in
  // kPeerAgreed, save for closed and leaving peers.
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    SessionPeer* p = d08->peers.data[i];
    if (!SessionPeerIsParticipant(p) && !SessionPeerIsClosed(p) && p->peerState != kPeerLeaving &&
        p->peerState != kPeerAgreed)
      p->peerState = kPeerAgreed;
  }
  return 8;
}

int32_t ServiceD08OnFinish(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t*, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "finish sender", 8);
  // Sub-state 6 is let in again, so a repeated finish is answered with message 5 once more.
  if (d08->lockstepState == kLockstepRunning && (d08->subState == 0 || d08->subState == 6)) {
    ServiceD08SetState(d08, kLockstepRunning, 6);
    d08_detail::Send(d08, ControlMessage(5, 8));
    if (!d08->sessionTimer.running) TimerStart(&d08->sessionTimer);
    if (SessionPeer* own = LocalPeer(d08)) own->peerState = kPeerFinishing;
  }
  SessionPeerSetFlag(sender, kPeerFlagFinished, 1);
  sender->peerState = kPeerFinishing;
  return 8;
}

// Sets the state only; kPeerFlagFinished is set by the finish message itself, in
// ServiceD08OnFinish.
int32_t ServiceD08OnFinishAck(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t*, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "finish ack sender", 8);
  sender->peerState = kPeerFinishing;
  return 8;
}

int32_t ServiceD08OnLeave(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t) {
  const int32_t s = d08->lockstepState;
  const int32_t t = d08->subState;
  SessionPeer* sender = ControlSender(d08, holder);
  const uint32_t f = LoadBE32(msg + 8);
  if (s == kLockstepAgreed || (s == kLockstepFinished && t == 0)) {
    if (sender == nullptr) return 12;
    // No frame has to be matched here. The peer simply leaves, unless it is a participant and
    // timingMode is not 1; then the whole session goes to kLockstepLeaving.
    if (d08->timingMode == 1 || !SessionPeerIsParticipant(sender))
      MarkLeft(sender);
    else
      ServiceD08SetState(d08, kLockstepLeaving, 0);
    return 12;
  }
  if (s == kLockstepLeft || s == kLockstepFailed || s == kLockstepLeaving) {
    if (sender != nullptr && !SessionPeerIsClosed(sender)) MarkLeft(sender);
    return 12;
  }
  if (sender == nullptr) return 12;
  if (SessionPeerIsParticipant(sender) && d08->timingMode != 1) {
    sender->peerState = kPeerDropped;
    SessionPeerSetFlag(sender, kPeerFlagParticipant, 0);
    return 12;
  }
  // While a stop is being settled (ServiceD08BeginStop sets sub-state 11) the peer is left
  // untouched and the answer is the negative size.
  if (t == 11) return -12;
  // The leave takes effect on the frame it names, not on arrival: with 120 in the message and a
  // frame count of 118 the answer is -12, and at 120 the peer is marked as left.
  if (f == ServiceD08FrameCount(d08)) {
    MarkLeft(sender);
    return 12;
  }
  if (t == 5) {
    TimerStop(&sender->silenceTimer);
    TimerStart(&sender->silenceTimer);
  }
  // A peer on its way out is taken as having granted the join in progress.
  if (t == 12 && !SessionPeerIsGranted(sender)) SessionPeerSetFlag(sender, kPeerFlagGranted, 1);
  return -12;
}

int32_t ServiceD08OnKeepAlive(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t*, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "keep-alive sender", 12);
  TimerStop(&sender->silenceTimer);
  TimerStart(&sender->silenceTimer);
  return 12;
}

int32_t ServiceD08OnStop(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "stop sender", 12);
  TimerStop(&sender->silenceTimer);
  SessionPeerSetFlag(sender, kPeerFlagStopReported, 1);
  ServiceD08NoteStopFrame(d08, LoadBE16(msg + 8), LoadBE16(msg + 10), sender->id);
  return 12;
}

int32_t ServiceD08OnSwitch(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "switch sender", 20);
  const uint32_t b = LoadBE32(msg + 8);
  const uint32_t x = LoadBE32(msg + 12);
  const uint16_t l = LoadBE16(msg + 16);
  // The index is a bit of a 32-bit word, and a console changes only its own
  // switches.
  if (b >= 32 || msg[18] != sender->id) return d08_detail::Drop(d08, "switch index or console", 20);
  const int32_t s = d08->lockstepState;
  const int32_t t = d08->subState;
  const uint8_t relay = d08_detail::LowestActiveParticipant(d08, sender->id);
  if (s != kLockstepRunning) return 20;
  if (SessionPeerIsParticipant(sender)) {
    // A participant's switch changes on the frame it names: for frame 300 the answer is -20 while
    // simFrame is 298, and the bit is set or cleared at 300.
    if (l != d08->simFrame[0]) return -20;
    SessionPeerSetSwitch(sender, b, x != 0);
    return 20;
  }
  SessionPeer* own = LocalPeer(d08);
  // For a sender that is not a participant, one console, the relay, files the message for the
  // session, and only in sub-state 0.
  if (t != 0 || d08->localId != relay) return (own != nullptr && SessionPeerIsParticipant(own)) ? -20 : 20;
  if (d08->controlQueued) return -20;
  const uint32_t r = d08->gameDataStore.Find(255, d08->localId);
  // Writing over an unread record would lose it, so the message is not taken yet.
  if (r != d08->gameDataStore.End() && d08->gameDataStore.State(r) == kGameRecordUnread) return -20;
  if (d08->gameDataStore.Write(255, d08->localId, msg, 20, 1) == 0) return -20;
  // Set only after the write succeeded; a flag without its record would turn away later switches.
  d08->controlQueued = 1;
  return 20;
}

int32_t ServiceD08OnJoinRequest(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "join sender", 20);
  const uint16_t vLow = LoadBE16(msg + 8);
  const uint16_t vHigh = LoadBE16(msg + 10);
  const uint32_t c = LoadBE32(msg + 12);
  const uint8_t d = msg[16];
  // A console asks to join or withdraws only for itself.
  if (d != sender->id) return d08_detail::Drop(d08, "join target", 20);
  if (c != 0) {
    SessionPeer* target = sender;
    const uint32_t y = LockstepFrameValue(d08->inputFrame[0], d08->inputFrame[1]);
    const uint32_t v = LockstepFrameValue(vLow, vHigh);
    // The join frame is the later of the request and this console's input frame: with input at
    // 500, a request for 480 becomes 500 and one for 520 stays.
    const uint16_t low = v <= y ? d08->inputFrame[0] : vLow;
    const uint16_t high = v <= y ? d08->inputFrame[1] : vHigh;
    WireMessage m = ControlMessage(15, 16);
    SetPeerControlWord(&m, low);
    StoreBE16(m.bytes + 10, high);
    m.bytes[12] = d;
    d08_detail::Send(d08, m);
    target->peerState = kPeerJoining;
    // Here and in ServiceD08OnJoinGrant the join frame only moves forward, so the latest frame
    // granted holds whatever order the answers arrive in.
    if (LockstepFrameValue(target->joinLow, target->joinHigh) < LockstepFrameValue(low, high)) {
      target->joinLow = low;
      target->joinHigh = high;
    }
    return 20;
  }
  if (!SessionPeerIsParticipant(sender)) return 20;
  // A withdrawal waits for its exact frame, so the sender stays a participant up to it.
  if (d08->simFrame[0] != vLow || d08->simFrame[1] != vHigh) return -20;
  sender->peerState = kPeerAgreed;
  SessionPeerSetFlag(sender, kPeerFlagParticipant, 0);
  return 20;
}

int32_t ServiceD08OnJoinGrant(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return d08_detail::Drop(d08, "grant sender", 16);
  const uint16_t vLow = LoadBE16(msg + 8);
  const uint16_t vHigh = LoadBE16(msg + 10);
  const uint8_t d = msg[12];
  // The grant is ticked off against the console that sent it; the frame below belongs to the
  // console that wants to join.
  if (d == d08->localId) SessionPeerSetFlag(sender, kPeerFlagGranted, 1);
  SessionPeer* target = ServiceD08FindPeer(d08, d);
  if (target == nullptr) return 16;
  if (LockstepFrameValue(target->joinLow, target->joinHigh) < LockstepFrameValue(vLow, vHigh)) {
    target->joinLow = vLow;
    target->joinHigh = vHigh;
  }
  return 16;
}

int32_t ServiceD08OnGameData(ServiceManagerD08* d08, const uint8_t* holder, const uint8_t* msg, int32_t) {
  const uint32_t n = msg[8];
  // 16 bytes of head plus the payload: n = 4 gives 20.
  const int32_t size = int32_t(16 + n);
  const uint8_t b = msg[9];
  const uint32_t f = LoadBE32(msg + 12);
  // Checked before the id is used as an index into lastDeliveredFrame.
  if (!d08_detail::SenderIdValid(d08, holder)) return d08_detail::Drop(d08, "game data id", size);
  // The producer named in the head is the sender itself, on a channel that
  // travels this way.
  if (msg[10] != d08_detail::HolderSender(holder) || b <= 100 || b == 255)
    return d08_detail::Drop(d08, "game data head", size);
  if (ServiceD08FrameCount(d08) < f) return -size;
  const uint8_t id = d08_detail::HolderSender(holder);
  // Frames at or below the last delivered one are repeats and are taken without effect; frame 0 is
  // exempt from this test.
  if (d08->lastDeliveredFrame[id] >= f && f != 0) return size;
  SessionPeer* sender = ControlSender(d08, holder);
  if (sender == nullptr) return size;
  if (d08->localId != d08_detail::LowestActiveParticipant(d08, sender->id)) return -size;
  if (SessionPeerTestChannelBusy(sender, b) || d08->subState != 0) return -size;
  const uint32_t r = d08->gameDataStore.Find(b, sender->id);
  if (r != d08->gameDataStore.End() && d08->gameDataStore.State(r) == kGameRecordUnread) return -size;
  // Filed under its producer: the relay's own data on this channel is a
  // record of its own and neither replaces the other.
  if (d08->gameDataStore.Write(b, sender->id, msg, uint32_t(size), 1) == 0) return -size;
  // Marked after the write, so a refused write leaves the channel free for another try.
  SessionPeerSetChannelBusy(sender, b, 1);
  return size;
}
