// The per-frame update, the lockstep frame advance with its adaptive delay,
// and the stop of a session when a console is lost.
#include <cmath>

#include "engine/core/log_lines.h"
#include "online/lockstep/detail/lockstep_internal.h"
#include "online/online_data.h"
#include "online/root/online_log.h"

using lockstep_detail::ControlMessage;
using lockstep_detail::LocalPeer;
using lockstep_detail::WireMessage;

// One update runs in a fixed order: the connections are stepped and polled, the queued bytes are
// taken apart into messages, the session step uses them, and the timeout and peer checks judge the
// outcome. Reading before LockstepSessionStep lets an input that arrived in this update complete
// the current frame, not the next one. While suspended it returns at once and leaves the result
// untouched.
int32_t LockstepUpdate(LockstepManager* lockstep, int32_t* result) {
  if (lockstep->suspended) return lockstep->lockstepState;
  LockstepBeginFrame(lockstep);
  const int32_t s = lockstep->lockstepState;
  if (s == 0 || s == 1 || s == 9 || s == 10) {
    // The sub state is handed out through result only in these four states. In the others the
    // caller's variable keeps the value it had, so it must be set beforehand.
    if (result != nullptr) *result = lockstep->subState;
    return lockstep->lockstepState;
  }
  for (uint32_t i = 0; i < lockstep->connections.count; ++i)
    PeerConnectionStep(lockstep->connections.data[i]);
  // The counter has to move before LockstepSessionStep, which derives this console's sending slot
  // from it. It stands still while suspended and in the four states that return above.
  ++lockstep->frameCounter;
  LockstepAdvanceLeaving(lockstep);
  LockstepPollConnections(lockstep);
  LockstepReadIncoming(lockstep);
  LockstepSessionStep(lockstep);
  LockstepCheckTimeout(lockstep);
  LockstepKeepAlive(lockstep);
  LockstepCheckPeers(lockstep);
  return lockstep->lockstepState;
}

uint32_t LockstepStateStep(LockstepManager* lockstep) {
  switch (lockstep->lockstepState) {
    case kLockstepAnnouncing:
      return LockstepSetupAnnounce(lockstep);
    case kLockstepAgreeing:
      return LockstepSetupAgree(lockstep);
    case kLockstepStarting:
      return LockstepSetupGather(lockstep);
    case kLockstepRunning:
      return LockstepRunningStep(lockstep);
    case kLockstepAgreed: {
      // Switch changes that were held back are applied here, up to 32 of them. A negative entry
      // means nothing is pending, so frame 0 is a valid request: with entry 3 at 0, bit 3 of
      // sharedSwitches flips and switchFrames[3] becomes 1. If there is no local peer, the entries
      // stay pending.
      SessionPeer* own = LocalPeer(lockstep);
      if (own == nullptr) return 1;
      for (uint32_t i = 0; i < 32; ++i) {
        const int32_t f = lockstep->pendingSwitchFrames[i];
        if (f < 0) continue;
        own->sharedSwitches ^= 1u << i;
        own->switchFrames[i] = uint16_t(f + 1);
        // Since the bit is toggled and not set, an entry left in place would flip it back on the
        // next update.
        lockstep->pendingSwitchFrames[i] = -1;
      }
      return 1;
    }
    default:
      return 1;
  }
}

namespace {

// A delay lowered below the lead the input frame has already run up to (the
// match sets its own once the session runs): the input frame waits while
// the simulation frame catches up, until it leads by as much as a lead run
// up to the lowered delay would, so that a press is read as soon as that
// delay says. A raised delay runs the lead up again as before.
bool InputLeadsPastDelay(LockstepManager* lockstep, const SessionPeer* own) {
  if (lockstep->frameLead <= lockstep->inputDelay) return false;
  const uint32_t sim = LockstepFrameCount(lockstep->simFrame[0], lockstep->simFrame[1]);
  const uint32_t input = LockstepFrameCount(lockstep->inputFrame[0], lockstep->inputFrame[1]);
  // Both limits guard the subtraction below. With a delay of 1 the threshold would be 0 and the
  // input frame would be held for good, and with 0 it would wrap to a huge number. An input frame
  // behind the simulation frame would wrap as well. If any condition fails, the lead is just set
  // to the new delay without a wait.
  const bool mayWait = lockstep->subState == 0 && SessionPeerIsParticipant(own) &&
                       !lockstep->withdrawPending && lockstep->inputDelay >= 2 && input >= sim;
  // A lead run up to the delay d leaves the input frame d - 1 ahead once
  // both frames have moved on: here the simulation frame has moved and the
  // input frame has not.
  if (mayWait && input - sim >= uint32_t(lockstep->inputDelay) - 1) return true;
  OnlineLog().debug("lockstep: input frame {} leads the frame {} by the lowered delay {} (was {})", input,
                    sim, lockstep->inputDelay, lockstep->frameLead);
  // Example with the delay lowered from 6 to 3: the threshold is 2, so a distance of 5 keeps the
  // input frame waiting while the simulation frame moves on. At a distance of 1 the wait ends
  // here, the caller moves the input frame, and the distance is back at 2. Lowering frameLead ends
  // the adjustment, because the first test then fails on later calls.
  lockstep->frameLead = lockstep->inputDelay;
  return false;
}

}  // namespace

uint32_t LockstepSessionStep(LockstepManager* lockstep) {
  // Each console sends its periodic set-up messages on the one frame of the period whose number
  // equals its own id, which spreads the sends of different ids over the period. An id at or above
  // the period would get no slot.
  const bool slot = lockstep->frameCounter % kLockstepAnnouncePeriod == lockstep->localId;
  LockstepStateStep(lockstep);
  // The state is read again after the state step, because that step may have changed it. The rest
  // of the function then works on this one value.
  const int32_t s = lockstep->lockstepState;
  if (s == kLockstepAnnouncing) {
    if (slot) lockstep_detail::Send(lockstep, ControlMessage(7, 8));
  } else if (s == kLockstepRunning) {
    SessionPeer* own = LocalPeer(lockstep);
    if (own == nullptr) return 1;
    // The lead is run up by letting only the input frame move. With frameLead 0 and a delay of 3,
    // three calls skip LockstepAdvanceFrame, and the fourth is the first to try a simulation
    // frame. The game gets the stall callback on each skipped call.
    if (lockstep->frameLead < lockstep->inputDelay) {
      ++lockstep->frameLead;
      if (lockstep->frameLead == lockstep->inputDelay)
        OnlineLog().debug("lockstep: input frame {} leads the frame {} by {} (delay {})",
                          LockstepFrameValue(lockstep->inputFrame[0], lockstep->inputFrame[1]),
                          LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]),
                          lockstep->frameLead, lockstep->inputDelay);
      if (lockstep->stallCallback != nullptr) lockstep->stallCallback();
    } else {
      LockstepAdvanceFrame(lockstep);
      if (lockstep->subState == 11 && LockstepAllPeersSettled(lockstep)) LockstepResolveStop(lockstep);
    }
    // The sub state is read after the advance, so a stall found in this very call already stops
    // the input frame. In 5, 11 and 13 it stands still, as otherwise the lead would grow with
    // every update spent waiting.
    const int32_t t = lockstep->subState;
    lockstep->inputHeld = 0;
    if (t != 5 && t != 11 && t != 13) {
      if (t == 12 && !LockstepOthersReady(lockstep) &&
          uint16_t(lockstep->inputFrame[0] - 1) == own->joinLow) {
        LockstepSetState(lockstep, kLockstepRunning, 13);
      } else if (InputLeadsPastDelay(lockstep, own)) {
        lockstep->inputHeld = 1;
      } else {
        LockstepFrameAdvance(lockstep->inputFrame);
      }
    }
    // The local console takes part from here on: its join frame has just been simulated and the
    // others are ready. LockstepAdvanceFrame promotes joining peers but leaves out the local one,
    // so this is where its own flag and state are set.
    if (lockstep->subState == 12 && own->joinLow == uint16_t(lockstep->simFrame[0] - 1) &&
        LockstepOthersReady(lockstep)) {
      LockstepSetState(lockstep, kLockstepRunning, 0);
      TimerStop(&lockstep->sessionTimer);
      SessionPeerSetFlag(own, kPeerFlagParticipant, 1);
      own->peerState = kPeerPlaying;
      for (uint32_t i = 0; i < lockstep->peers.count; ++i)
        SessionPeerSetFlag(lockstep->peers.data[i], kPeerFlagGranted, 0);
    }
    // The simulation has just moved past the withdraw frame. LockstepAdvanceFrame did not ask for
    // the local input in that frame, and clearing the participant flag now, not earlier, keeps the
    // local input required up to the frame before it.
    if (lockstep->withdrawPending && lockstep->withdrawFrame == uint16_t(lockstep->simFrame[0] - 1)) {
      own->peerState = kPeerAgreed;
      SessionPeerSetFlag(own, kPeerFlagParticipant, 0);
      lockstep->withdrawPending = 0;
      lockstep->withdrawFrame = 0;
      lockstep->withdrawSent = 0;
    }
    // Delivery comes after the advance, because the advance is what marks inputs as used and
    // copies them to the settled store. Delivery then removes the used records from ReceivedStore.
    LockstepDeliverReceived(lockstep);
    return 1;
  } else if (s != kLockstepAgreeing) {
    return 1;
  }
  // The tail of the set-up states.
  if (lockstep->readyMask != 0 && slot) {
    WireMessage m = ControlMessage(8, 12);
    SetPeerControlWord(&m, lockstep->readyMask);
    lockstep_detail::Send(lockstep, m);
    lockstep->readyMask = 0;
  }
  if (lockstep->helloMask != 0) {
    WireMessage m = ControlMessage(1, 12);
    SetPeerControlWord(&m, lockstep->helloMask);
    lockstep_detail::Send(lockstep, m);
    lockstep->helloMask = 0;
  }
  const uint32_t ids = lockstep->participantCount + lockstep->observerCount;
  for (uint32_t id = 0; id < ids && id < 17; ++id) {
    // The word counts updates until its top bit is set. A count that reaches 0x8000 stops there
    // and cannot wrap to 0.
    if (!(lockstep->peerStatus[id] & 0x8000))
      lockstep->peerStatus[id] = uint16_t(lockstep->peerStatus[id] + 1);
  }
  return 1;
}

// Advances the simulation by one frame if every input it needs has arrived. One mask holds the ids
// whose input is required, the other the ids whose input for this frame is in ReceivedStore, and
// the frame moves only when both agree. With ids 0, 1 and 2 required, ready is 7; inputs from 0
// and 2 give 5, so the frame stalls.
void LockstepAdvanceFrame(LockstepManager* lockstep) {
  const int32_t t = lockstep->subState;
  SessionPeer* own = LocalPeer(lockstep);
  // The list holds record positions in ReceivedStore. Delivery removes records and moves later
  // ones, so positions from an earlier call must not be used again.
  lockstep->frameInputList.Clear();
  if (lockstep->timingMode != 0 && lockstep->timingMode != 1) return;
  if (own == nullptr) return;
  uint32_t ready = 0;
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    const SessionPeer* p = lockstep->peers.data[i];
    // The masks have 32 bits, and a shift by 32 or more is undefined.
    if (p->id >= 32) continue;
    // A joining peer is waited for from exactly its join frame. Before that its input is not asked
    // for, and once the join frame is complete it is made a participant below.
    if (SessionPeerIsRequired(p) || (p->peerState == kPeerJoining && p->joinLow == lockstep->simFrame[0]))
      ready |= 1u << p->id;
  }
  if ((t == 12 || t == 13) && !LockstepOthersReady(lockstep) &&
      own->joinLow == uint16_t(lockstep->inputFrame[0] + 1))
    ready |= 1u << lockstep->localId;
  // In the withdraw frame the other consoles' inputs are enough. LockstepSessionStep drops the
  // local participant flag as soon as that frame is done.
  if (lockstep->withdrawPending && lockstep->withdrawFrame == lockstep->simFrame[0])
    ready &= ~(1u << lockstep->localId);

  MessageStore& s = lockstep->ReceivedStore;
  uint32_t got = 0;
  for (uint32_t r = s.First(); r != kNoRecord; r = s.Next(r)) {
    uint8_t* msg = s.Message(r);
    const uint8_t category = PeekPeerMessageClass(msg);
    if (s.MessageSize(r) < 4 || (category != kMessageInputData && category != kMessageInputNone)) continue;
    const uint8_t sender = s.Sender(r);
    // A confirmed frame's flag is taken once, when the input is first seen.
    const bool late = TakePeerMessageFlag(msg) != 0;
    const uint16_t frame = PeerMessageField(msg);
    if (late) lockstep->lateInputList.Add(sender, frame);
    // An input for another frame stays in the store with its class unchanged, so a later call can
    // find it when the simulation reaches that frame. The late mark above is noted first, whatever
    // frame the input belongs to.
    if (frame != lockstep->simFrame[0]) continue;
    if (sender < 32 && (ready >> sender) & 1u) {
      lockstep->frameInputList.Append(r);
      got |= 1u << sender;
    } else {
      // Nobody waits for this sender's input, but the record must not stay behind as unread. Under
      // a used class, delivery takes it out of the store.
      SetPeerMessageClass(msg, category == kMessageInputData ? kMessageUsedData : kMessageUsedNone);
    }
  }

  // The second test matters when no input is required at all: both masks are then 0 and equal, yet
  // the frame must not advance.
  if (got == ready && got != 0) {
    for (uint32_t i = 0; i < lockstep->missingInputList.count; ++i) {
      const uint16_t id = lockstep->missingInputList.Id(i);
      const int64_t count = int64_t(lockstep->inputFrame[1]) * 32767 + lockstep->missingInputList.Value(i);
      bool found = false;
      for (uint32_t j = 0; j < lockstep->lateInputList.count && !found; ++j) {
        if (lockstep->lateInputList.Id(j) != id) continue;
        const int64_t late = int64_t(lockstep->inputFrame[1]) * 32767 + lockstep->lateInputList.Value(j);
        found = late >= count - lockstep->frameWindow && late <= count + lockstep->frameWindow;
      }
      // A missing input counts as a stall unless a late-marked input of the same id lies within
      // frameWindow of it. With a window of 2 and frame 100 missing, a late input for 102 cancels
      // the stall and one for 103 does not.
      if (!found) ++lockstep->stallCount;
    }
    lockstep->missingInputList.Clear();
    lockstep->lateInputList.Clear();
    if (t == 5) {
      TimerStop(&lockstep->sessionTimer);
      TimerStop(&lockstep->keepAliveTimer);
      // The stalls have to be counted before this call, since it compares stallCount with the
      // threshold. It runs when a wait ends, not on every frame.
      LockstepAdaptDelay(lockstep);
      LockstepSetState(lockstep, kLockstepRunning, 0);
    } else if (t == 13) {
      LockstepSetState(lockstep, kLockstepRunning, 12);
    }
    for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
      SessionPeer* p = lockstep->peers.data[i];
      TimerStop(&p->silenceTimer);
      if (p != own && p->peerState == kPeerJoining && p->id < 32 && (ready >> p->id) & 1u) {
        p->peerState = kPeerPlaying;
        SessionPeerSetFlag(p, kPeerFlagParticipant, 1);
      }
    }
    TimerStop(&lockstep->keepAliveTimer);
    // The callback runs while frameInputList still names this frame's records, their classes are
    // unchanged and simFrame has not moved yet.
    if (lockstep->advanceCallback != nullptr) lockstep->advanceCallback();
    for (uint32_t i = 0; i < lockstep->frameInputList.count; ++i) {
      const uint32_t r = lockstep->frameInputList.Get(i);
      // The settled inputs keep the newest frames: the oldest records make
      // room one by one (a long session would otherwise fill the store and a
      // later stop could not find the frames it resends), so the copy finds
      // the room it asks for.
      MessageStore& settled = lockstep->settledInputStore;
      const uint32_t need = MessageStore::RecordBytes(s.MessageSize(r)) + 8;
      while (settled.First() != kNoRecord && settled.Capacity() - settled.End() < need)
        settled.Remove(settled.First());
      PeerRecordQueueCopy(&settled, &s, r);
      uint8_t* msg = s.Message(r);
      // This turns an input into something LockstepDeliverReceived acts on: used data is passed to
      // the game, and an empty input is just removed. It follows the copy so that the settled
      // store keeps the input class, which the records need when LockstepResolveStop sends them
      // again.
      SetPeerMessageClass(msg,
                          (msg[0] == kMessageInputData || msg[0] == 6) ? kMessageUsedData : kMessageUsedNone);
    }
    LockstepSettleReports(lockstep);
    LockstepFrameAdvance(lockstep->simFrame);
    return;
  }
  if (t == 12) {
    for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
      SessionPeer* p = lockstep->peers.data[i];
      if (p != own && p->id < 32 && (ready >> p->id) & 1u) TimerStart(&p->silenceTimer);
    }
    LockstepSetState(lockstep, kLockstepRunning, 13);
  } else if (t == 0) {
    // This branch runs on the first stalled call only. Later calls find sub state 5, so the
    // session timer measures the whole wait and a missing input is listed once per stall, not once
    // per update.
    LockstepSetState(lockstep, kLockstepRunning, 5);
    TimerStart(&lockstep->sessionTimer);
    TimerStart(&lockstep->keepAliveTimer);
    for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
      SessionPeer* p = lockstep->peers.data[i];
      if (p != own && p->id < 32 && (ready >> p->id) & 1u) TimerStart(&p->silenceTimer);
    }
    if (lockstep->adaptiveOn && lockstep->frameLead >= lockstep->inputDelay) {
      // The first stall opens the measuring period and starts the count from 0. Later stalls add
      // to the same period while the timer runs.
      if (!lockstep->adjustTimer.running) {
        TimerStart(&lockstep->adjustTimer);
        lockstep->stallCount = 0;
      }
      for (uint32_t id = 0; id < lockstep->peers.count && id < 32; ++id) {
        if ((ready >> id) & 1u && !((got >> id) & 1u))
          lockstep->missingInputList.Add(uint16_t(id), lockstep->simFrame[0]);
      }
    }
  } else if (t == 11) {
    for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
      SessionPeer* p = lockstep->peers.data[i];
      // A running timer is left alone, as a restart on each update would keep the measured silence
      // near 0.
      if (!p->silenceTimer.running) TimerStart(&p->silenceTimer);
    }
  }
  if (lockstep->stallCallback != nullptr) lockstep->stallCallback();
  if (!lockstep->sessionTimer.running) TimerStart(&lockstep->sessionTimer);
}

void LockstepAdaptDelay(LockstepManager* lockstep) {
  if (!lockstep->adaptiveOn || lockstep->inputDelay >= lockstep->maxDelay) return;
  const uint32_t elapsed =
      uint32_t(std::lround(double(TimerElapsed(&lockstep->adjustTimer)) * kLockstepAdjustScale));
  if (elapsed > lockstep->adjustPeriod) return;
  if (lockstep->stallCount < lockstep->stallThreshold) return;
  // Sending less often is tried before a longer delay. With a delay of 6 and a send period of 1,
  // the first two raises bring the period to 2 and 3; the third finds 3 not below 6 / 2 and raises
  // the delay instead.
  if (lockstep->sendPeriod < lockstep->inputDelay / 2) {
    ++lockstep->sendPeriod;
    OnlineLog().debug("lockstep: stalls raise the send period to {} frames at frame {}", lockstep->sendPeriod,
                      LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]));
  } else {
    uint32_t delay = uint32_t(lockstep->inputDelay) + lockstep->delayStep;
    // The last step is cut to the maximum: from 6 with a step of 4 and a maximum of 8, the new
    // delay is 8.
    if (delay > lockstep->maxDelay) delay = lockstep->maxDelay;
    WireMessage m = ControlMessage(2, 12);
    SetPeerControlWord(&m, uint16_t(delay));
    lockstep_detail::Send(lockstep, m);
    lockstep->inputDelay = uint16_t(delay);
    OnlineLog().debug("lockstep: stalls raise the input delay to {} frames at frame {}", delay,
                      LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]));
    const uint32_t sim = LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]);
    const uint32_t input = LockstepFrameValue(lockstep->inputFrame[0], lockstep->inputFrame[1]);
    // The lead is set to the real distance of the two frames, so LockstepSessionStep runs up just
    // the difference. With a distance of 3 and a new delay of 6, it holds the simulation for three
    // more calls.
    lockstep->frameLead = uint16_t(sim > input ? sim - input : input - sim);
    if (SessionPeer* own = LocalPeer(lockstep)) SessionPeerSetFlag(own, kPeerFlagDelay, 1);
  }
  lockstep->stallCount = 0;
  ClearTriple(&lockstep->adjustTimer);
}

// ---------------------------------------------------------------------------

namespace {

// The state and sub state at the moment of failure are kept beside the error code.
// LockstepBeginStop requires the failed state set here.
void FailSession(LockstepManager* lockstep, int32_t previousState, int32_t previousSub) {
  OnlineLog().info(LOGLINE_LOCKSTEP_TIMED_OUT_IN({}, {}, {}) " at frame {}", kLockstepTimeoutError,
                   previousState, previousSub,
                   LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]));
  lockstep->errorCode = kLockstepTimeoutError;
  lockstep->lockstepState = kLockstepFailed;
  lockstep->subState = 0;
  lockstep->previousState = previousState;
  lockstep->previousSubState = previousSub;
}

}  // namespace

uint32_t LockstepCheckPeers(LockstepManager* lockstep) {
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    SessionPeer* p = lockstep->peers.data[i];
    if (p->id == lockstep->localId) continue;
    const uint32_t before = p->peerState;
    SessionPeerCheckSilence(p);
    if (p->peerState == kPeerSilent && before != kPeerSilent)
      OnlineLog().warn(LOGLINE_PEER_SILENT_QUIET({}) "{} ms" LOGLINE_PEER_STATE_CHANGE({}, {}), p->id,
                       p->timeLimit, before, kPeerSilent);
    if (!SessionPeerIsClosed(p) && PeerConnectionIsLost(p->connection)) {
      if (SessionPeerIsParticipant(p)) {
        // A leaving console closes its connection too: not a fault by itself.
        OnlineLog().info(LOGLINE_LOCKSTEP_CONNECTION_LOST({}) LOGLINE_PEER_STATE_CHANGE({}, {}), p->id,
                         p->peerState, kPeerDropped);
        // The participant flag stays set for now, because the test further down needs it to tell
        // whether the running session was waiting for this peer.
        p->peerState = kPeerDropped;
      } else {
        uint8_t smallest = 16;
        for (uint32_t j = 0; j < lockstep->peers.count; ++j) {
          const SessionPeer* q = lockstep->peers.data[j];
          if (SessionPeerIsParticipant(q) && q->id < smallest) smallest = q->id;
        }
        // Of all participants only the one with the lowest id sends the notice, so the others do
        // not repeat it. The peer's state is not changed here; LockstepDeliverReceived marks it
        // dropped when such a notice is accepted.
        if (lockstep->localId == smallest) {
          const uint8_t notice[4] = {p->id, 0, 0, 0};
          LockstepSendGameData(lockstep, 254, notice, 4);
        }
      }
    }
    if (SessionPeerIsClosed(p)) {
      // In a running session the departed flag is left to ResolveAgreed, which also records the
      // frame the consoles agreed on as the peer's last one.
      if (lockstep->lockstepState != kLockstepRunning && !SessionPeerIsDeparted(p))
        SessionPeerSetFlag(p, kPeerFlagDeparted, 1);
      if (lockstep->timingMode != 0) {
        // With a timing mode other than 0, losing a participant fails the session only while it
        // stalls for input. In mode 0 any closed peer fails it, and the state test below keeps the
        // first failure's previous state from being overwritten by a second closed peer.
        if (SessionPeerIsParticipant(p) && lockstep->lockstepState == kLockstepRunning &&
            lockstep->subState == 5)
          FailSession(lockstep, kLockstepRunning, 5);
      } else if (lockstep->lockstepState != kLockstepFailed) {
        FailSession(lockstep, lockstep->lockstepState, lockstep->subState);
      }
      SessionPeerSetFlag(p, kPeerFlagParticipant, 0);
    }
  }
  return 1;
}

// Turns a failed session back into a running one in sub state 11, where the consoles compare the
// last frame each has completed. In any other state it does nothing and returns 0.
// LockstepResolveStop finishes the work once all peers have settled.
uint32_t LockstepBeginStop(LockstepManager* lockstep) {
  if (lockstep->lockstepState != kLockstepFailed) return 0;
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    SessionPeer* p = lockstep->peers.data[i];
    if (p->id == lockstep->localId) {
      SessionPeerSetFlag(p, kPeerFlagStopReported, 1);
    } else if (!SessionPeerIsClosed(p) && p->peerState != kPeerLeaving) {
      p->peerState = SessionPeerIsParticipant(p) ? kPeerPlaying : kPeerAgreed;
    }
  }
  // The frame in simFrame is still waiting for input, so the last completed one lies one before
  // it.
  const uint16_t low = uint16_t(lockstep->simFrame[0] - 1);
  const uint16_t high = lockstep->simFrame[1];
  WireMessage m = ControlMessage(11, 12);
  SetPeerControlWord(&m, low);
  StoreBE16(m.bytes + 10, high);
  lockstep_detail::Send(lockstep, m);
  LockstepSetState(lockstep, kLockstepRunning, 11);
  TimerStart(&lockstep->sessionTimer);
  // The local report is entered directly, in the same form as the one just sent to the others.
  LockstepNoteStopFrame(lockstep, low, high, lockstep->localId);
  // Adaptation is off during the stop, and the setting it had is kept in adaptiveDefault.
  lockstep->adaptiveDefault = lockstep->adaptiveOn;
  lockstep->adaptiveOn = 0;
  OnlineLog().info(LOGLINE_LOCKSTEP_STOPPING_AT_FRAME "{}", LockstepFrameValue(low, high));
  return 1;
}

void LockstepNoteStopFrame(LockstepManager* lockstep, uint16_t low, uint16_t high, uint8_t id) {
  const uint32_t v = LockstepFrameValue(low, high);
  const uint32_t a = LockstepFrameValue(lockstep->reportLow, lockstep->reportHigh);
  const uint32_t b = LockstepFrameValue(lockstep->reportMinLow, lockstep->reportMinHigh);
  // A frame value of 0 is not a report but a request to clear all reports. LockstepResolveStop
  // uses it before it enters a new stop frame.
  if (v == 0) {
    lockstep->reportLow = lockstep->reportHigh = lockstep->reportMinLow = lockstep->reportMinHigh = 0;
    lockstep->reportOwner = 255;
    if (LockstepOthersReady(lockstep)) {
      for (uint32_t i = 0; i < lockstep->peers.count; ++i)
        SessionPeerSetFlag(lockstep->peers.data[i], kPeerFlagGranted, 0);
      LockstepLateJoin(lockstep);
    }
    return;
  }
  if (a == 0 || v < a) {
    lockstep->reportMinLow = low;
    lockstep->reportMinHigh = high;
  }
  if (v > b) {
    lockstep->reportLow = low;
    lockstep->reportHigh = high;
    lockstep->reportOwner = id;
  } else if (v == b && id < lockstep->reportOwner) {
    lockstep->reportOwner = id;
  }
}

namespace {

void ResolveAgreed(LockstepManager* lockstep, uint32_t a) {
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    SessionPeer* p = lockstep->peers.data[i];
    if (SessionPeerIsClosed(p) && !SessionPeerIsDeparted(p)) {
      SessionPeerSetFlag(p, kPeerFlagDeparted, 1);
      p->lastFrame = uint16_t(a & 0xFFFF);
    }
    SessionPeerSetFlag(p, kPeerFlagStopReported, 0);
  }
}

void ResolveDone(LockstepManager* lockstep, uint32_t a) {
  OnlineLog().info(LOGLINE_LOCKSTEP_STOP_SETTLED "{}", a);
  LockstepSetState(lockstep, kLockstepRunning, 0);
  TimerStop(&lockstep->sessionTimer);
  lockstep->reportLow = lockstep->reportHigh = lockstep->reportMinLow = lockstep->reportMinHigh = 0;
  lockstep->reportOwner = 255;
  // With the lead at 0, LockstepSessionStep first runs it up to the input delay again before it
  // simulates another frame.
  lockstep->frameLead = 0;
}

}  // namespace

uint32_t LockstepResolveStop(LockstepManager* lockstep) {
  const uint32_t a = LockstepFrameValue(lockstep->reportLow, lockstep->reportHigh);
  const uint32_t b = LockstepFrameValue(lockstep->reportMinLow, lockstep->reportMinHigh);
  const uint32_t x = LockstepFrameValue(lockstep->simFrame[0], lockstep->simFrame[1]);
  // Equal values mean that the reports name one frame, so nothing has to be resent and the stop
  // ends here.
  if (a == b) {
    ResolveAgreed(lockstep, a);
    ResolveDone(lockstep, a);
    return 1;
  }
  if (lockstep->reportOwner == lockstep->localId) {
    MessageStore& s = lockstep->settledInputStore;
    const uint16_t aLow = lockstep->reportLow;
    const uint32_t first = s.FindFrame(aLow);
    // Without the frame in the settled store nothing can be resent. The sub state stays 11, so the
    // session step tries again on a later update.
    if (first == kNoRecord) return 0;
    uint32_t departed = 0;
    for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
      const SessionPeer* p = lockstep->peers.data[i];
      // These peers can no longer answer for themselves, so the owner of the report resends their
      // inputs from its settled store.
      if (p->peerState == kPeerSilent && !SessionPeerIsDeparted(p) && p->id < 32) departed |= 1u << p->id;
    }
    // The report fields are copied before the loop, because the clearing call inside it sets them
    // to 0.
    uint16_t high = lockstep->reportMinHigh;
    uint16_t lastLow = aLow;
    bool reset = false;
    for (uint32_t r = first; r != kNoRecord; r = s.Next(r)) {
      const uint8_t* msg = s.Message(r);
      const uint16_t frame = s.MessageSize(r) >= 4 ? uint16_t(PeerMessageField(msg) & 0x7FFF) : 0;
      if (reset && frame != uint16_t(lockstep->simFrame[0] - 1)) break;
      if (s.Sender(r) < 32 && (departed >> s.Sender(r)) & 1u)
        LockstepQueueMessage(lockstep, lockstep->localId, msg, s.MessageSize(r), 0);
      lastLow = frame;
      if (frame == 0) ++high;
      if (!reset && frame == aLow) {
        LockstepNoteStopFrame(lockstep, 0, 0, 0);
        reset = true;
      }
    }
    // After the clearing, this single report fills both pairs of fields, so the next call can find
    // them equal and end the stop.
    LockstepNoteStopFrame(lockstep, lastLow, high, lockstep->localId);
    return 1;
  }
  // A console that does not own the report waits in sub state 11 until its own simulation has
  // reached the reported frame.
  if (a != x) return 1;
  ResolveAgreed(lockstep, a);
  ResolveDone(lockstep, a);
  return 1;
}
