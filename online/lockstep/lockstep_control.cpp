// Control message handlers of the running session (kinds 2..6, 10, 11,
// 13..16). The dispatcher has checked each message's exact size.
#include "online/lockstep/detail/lockstep_internal.h"
#include "online/online_data.h"
#include "online/root/online_log.h"

using lockstep_detail::ControlMessage;
using lockstep_detail::LocalPeer;
using lockstep_detail::WireMessage;

namespace {

void MarkLeft(SessionPeer* p) {
  p->peerState = kPeerLeaving;
  SessionPeerSetFlag(p, kPeerFlagParticipant, 0);
}

// The sender of a running-session message: a registered peer on its own
// connection, never the local console.
SessionPeer* ControlSender(LockstepManager* lockstep, const uint8_t* holder) {
  return lockstep_detail::TrustedSender(lockstep, holder);
}

}  // namespace

int32_t LockstepOnDelay(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "delay sender", 12);
  const uint16_t v = LoadBE16(msg + 8);
  SessionPeer* own = LocalPeer(lockstep);
  if (lockstep->lockstepState == kLockstepAgreeing) {
    if (own != nullptr && (own->peerState == kPeerAgreed || own->peerState == kPeerPlaying)) {
      if (lockstep->inputDelay < v) lockstep->inputDelay = v;
    } else {
      sender->announcedDelay = v;
    }
    if (sender->peerState != kPeerAgreed) sender->peerState = kPeerAgreed;
  } else if (lockstep->frameLead >= lockstep->inputDelay) {
    if (lockstep->inputDelay < v) {
      lockstep->inputDelay = v;
      SessionPeerSetFlag(sender, kPeerFlagDelay, 1);
      OnlineLog().debug("lockstep: peer {} raised the input delay to {} frames", sender->id, v);
    }
    if (LockstepFrameValue(lockstep->inputFrame[0], lockstep->inputFrame[1]) <
        LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]))
      lockstep->frameLead = uint16_t(lockstep->simFrame[0] - lockstep->inputFrame[0]);
    else
      lockstep->frameLead = uint16_t(lockstep->inputFrame[0] - lockstep->simFrame[0]);
  }
  return 12;
}

int32_t LockstepOnRestart(LockstepManager* lockstep, const uint8_t* holder, const uint8_t*, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "restart sender", 8);
  const int32_t s = lockstep->lockstepState;
  SessionPeer* own = LocalPeer(lockstep);
  sender->peerState = kPeerPlaying;
  TimerStop(&sender->silenceTimer);
  if (own != nullptr && SessionPeerIsParticipant(own)) {
    if (!lockstep->sessionTimer.running) TimerStart(&lockstep->sessionTimer);
  } else if (s == kLockstepAgreed || s == kLockstepFinished) {
    lockstep->simFrame[0] = lockstep->simFrame[1] = lockstep->inputFrame[0] = lockstep->inputFrame[1] = 0;
    lockstep->timeoutFrame = lockstep->timedOutAtFrame = 0;
    lockstep->frameLead = 0;
    lockstep->withdrawPending = 0;
    lockstep->withdrawFrame = 0;
    lockstep->withdrawSent = 0;
    lockstep->stallCount = 0;
    for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
      SessionPeer* p = lockstep->peers.data[i];
      if (p != sender && p->peerState != kPeerPlaying) TimerStart(&p->silenceTimer);
    }
    LockstepSetState(lockstep, kLockstepStarting, 0);
  }
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    SessionPeer* p = lockstep->peers.data[i];
    if (!SessionPeerIsParticipant(p) && !SessionPeerIsClosed(p) && p->peerState != kPeerLeaving &&
        p->peerState != kPeerAgreed)
      p->peerState = kPeerAgreed;
  }
  return 8;
}

int32_t LockstepOnFinish(LockstepManager* lockstep, const uint8_t* holder, const uint8_t*, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "finish sender", 8);
  if (lockstep->lockstepState == kLockstepRunning && (lockstep->subState == 0 || lockstep->subState == 6)) {
    LockstepSetState(lockstep, kLockstepRunning, 6);
    lockstep_detail::Send(lockstep, ControlMessage(5, 8));
    if (!lockstep->sessionTimer.running) TimerStart(&lockstep->sessionTimer);
    if (SessionPeer* own = LocalPeer(lockstep)) own->peerState = kPeerFinishing;
  }
  SessionPeerSetFlag(sender, kPeerFlagFinished, 1);
  sender->peerState = kPeerFinishing;
  return 8;
}

int32_t LockstepOnFinishAck(LockstepManager* lockstep, const uint8_t* holder, const uint8_t*, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "finish ack sender", 8);
  sender->peerState = kPeerFinishing;
  return 8;
}

int32_t LockstepOnLeave(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t) {
  const int32_t s = lockstep->lockstepState;
  const int32_t t = lockstep->subState;
  SessionPeer* sender = ControlSender(lockstep, holder);
  const uint32_t f = LoadBE32(msg + 8);
  if (s == kLockstepAgreed || (s == kLockstepFinished && t == 0)) {
    if (sender == nullptr) return 12;
    if (lockstep->timingMode == 1 || !SessionPeerIsParticipant(sender))
      MarkLeft(sender);
    else
      LockstepSetState(lockstep, kLockstepLeaving, 0);
    return 12;
  }
  if (s == kLockstepLeft || s == kLockstepFailed || s == kLockstepLeaving) {
    if (sender != nullptr && !SessionPeerIsClosed(sender)) MarkLeft(sender);
    return 12;
  }
  if (sender == nullptr) return 12;
  if (SessionPeerIsParticipant(sender) && lockstep->timingMode != 1) {
    sender->peerState = kPeerDropped;
    SessionPeerSetFlag(sender, kPeerFlagParticipant, 0);
    return 12;
  }
  if (t == 11) return -12;
  if (f == LockstepFrameCount(lockstep)) {
    MarkLeft(sender);
    return 12;
  }
  if (t == 5) {
    TimerStop(&sender->silenceTimer);
    TimerStart(&sender->silenceTimer);
  }
  if (t == 12 && !SessionPeerIsGranted(sender)) SessionPeerSetFlag(sender, kPeerFlagGranted, 1);
  return -12;
}

int32_t LockstepOnKeepAlive(LockstepManager* lockstep, const uint8_t* holder, const uint8_t*, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "keep-alive sender", 12);
  TimerStop(&sender->silenceTimer);
  TimerStart(&sender->silenceTimer);
  return 12;
}

int32_t LockstepOnStop(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "stop sender", 12);
  TimerStop(&sender->silenceTimer);
  SessionPeerSetFlag(sender, kPeerFlagStopReported, 1);
  LockstepNoteStopFrame(lockstep, LoadBE16(msg + 8), LoadBE16(msg + 10), sender->id);
  return 12;
}

int32_t LockstepOnSwitch(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "switch sender", 20);
  const uint32_t b = LoadBE32(msg + 8);
  const uint32_t x = LoadBE32(msg + 12);
  const uint16_t l = LoadBE16(msg + 16);
  // The index is a bit of a 32-bit word, and a console changes only its own
  // switches.
  if (b >= 32 || msg[18] != sender->id) return lockstep_detail::Drop(lockstep, "switch index or console", 20);
  const int32_t s = lockstep->lockstepState;
  const int32_t t = lockstep->subState;
  const uint8_t relay = lockstep_detail::LowestActiveParticipant(lockstep, sender->id);
  if (s != kLockstepRunning) return 20;
  if (SessionPeerIsParticipant(sender)) {
    if (l != lockstep->simFrame[0]) return -20;
    SessionPeerSetSwitch(sender, b, x != 0);
    return 20;
  }
  SessionPeer* own = LocalPeer(lockstep);
  if (t != 0 || lockstep->localId != relay)
    return (own != nullptr && SessionPeerIsParticipant(own)) ? -20 : 20;
  if (lockstep->controlQueued) return -20;
  const uint32_t r = lockstep->gameDataStore.Find(255, lockstep->localId);
  if (r != lockstep->gameDataStore.End() && lockstep->gameDataStore.State(r) == kGameRecordUnread) return -20;
  if (lockstep->gameDataStore.Write(255, lockstep->localId, msg, 20, 1) == 0) return -20;
  lockstep->controlQueued = 1;
  return 20;
}

int32_t LockstepOnJoinRequest(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "join sender", 20);
  const uint16_t vLow = LoadBE16(msg + 8);
  const uint16_t vHigh = LoadBE16(msg + 10);
  const uint32_t c = LoadBE32(msg + 12);
  const uint8_t d = msg[16];
  // A console asks to join or withdraws only for itself.
  if (d != sender->id) return lockstep_detail::Drop(lockstep, "join target", 20);
  if (c != 0) {
    SessionPeer* target = sender;
    const uint32_t y = LockstepFrameValue(lockstep->inputFrame[0], lockstep->inputFrame[1]);
    const uint32_t v = LockstepFrameValue(vLow, vHigh);
    const uint16_t low = v <= y ? lockstep->inputFrame[0] : vLow;
    const uint16_t high = v <= y ? lockstep->inputFrame[1] : vHigh;
    WireMessage m = ControlMessage(15, 16);
    SetPeerControlWord(&m, low);
    StoreBE16(m.bytes + 10, high);
    m.bytes[12] = d;
    lockstep_detail::Send(lockstep, m);
    target->peerState = kPeerJoining;
    if (LockstepFrameValue(target->joinLow, target->joinHigh) < LockstepFrameValue(low, high)) {
      target->joinLow = low;
      target->joinHigh = high;
    }
    return 20;
  }
  if (!SessionPeerIsParticipant(sender)) return 20;
  if (lockstep->simFrame[0] != vLow || lockstep->simFrame[1] != vHigh) return -20;
  sender->peerState = kPeerAgreed;
  SessionPeerSetFlag(sender, kPeerFlagParticipant, 0);
  return 20;
}

int32_t LockstepOnJoinGrant(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t) {
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return lockstep_detail::Drop(lockstep, "grant sender", 16);
  const uint16_t vLow = LoadBE16(msg + 8);
  const uint16_t vHigh = LoadBE16(msg + 10);
  const uint8_t d = msg[12];
  if (d == lockstep->localId) SessionPeerSetFlag(sender, kPeerFlagGranted, 1);
  SessionPeer* target = LockstepFindPeer(lockstep, d);
  if (target == nullptr) return 16;
  if (LockstepFrameValue(target->joinLow, target->joinHigh) < LockstepFrameValue(vLow, vHigh)) {
    target->joinLow = vLow;
    target->joinHigh = vHigh;
  }
  return 16;
}

int32_t LockstepOnGameData(LockstepManager* lockstep, const uint8_t* holder, const uint8_t* msg, int32_t) {
  const uint32_t n = msg[8];
  const int32_t size = int32_t(16 + n);
  const uint8_t b = msg[9];
  const uint32_t f = LoadBE32(msg + 12);
  if (!lockstep_detail::SenderIdValid(lockstep, holder))
    return lockstep_detail::Drop(lockstep, "game data id", size);
  // The producer named in the head is the sender itself, on a channel that
  // travels this way.
  if (msg[10] != lockstep_detail::HolderSender(holder) || b <= 100 || b == 255)
    return lockstep_detail::Drop(lockstep, "game data head", size);
  if (LockstepFrameCount(lockstep) < f) return -size;
  const uint8_t id = lockstep_detail::HolderSender(holder);
  if (lockstep->lastDeliveredFrame[id] >= f && f != 0) return size;
  SessionPeer* sender = ControlSender(lockstep, holder);
  if (sender == nullptr) return size;
  if (lockstep->localId != lockstep_detail::LowestActiveParticipant(lockstep, sender->id)) return -size;
  if (SessionPeerTestChannelBusy(sender, b) || lockstep->subState != 0) return -size;
  const uint32_t r = lockstep->gameDataStore.Find(b, sender->id);
  if (r != lockstep->gameDataStore.End() && lockstep->gameDataStore.State(r) == kGameRecordUnread)
    return -size;
  // Filed under its producer: the relay's own data on this channel is a
  // record of its own and neither replaces the other.
  if (lockstep->gameDataStore.Write(b, sender->id, msg, uint32_t(size), 1) == 0) return -size;
  SessionPeerSetChannelBusy(sender, b, 1);
  return size;
}
