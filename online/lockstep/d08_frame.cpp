// The per-frame update, the lockstep frame advance with its adaptive delay,
// and the stop of a session when a console is lost.
#include <cmath>

#include "engine/core/log_lines.h"
#include "online/lockstep/detail/d08_internal.h"
#include "online/online_data.h"
#include "online/root/online_log.h"

using d08_detail::ControlMessage;
using d08_detail::LocalPeer;
using d08_detail::WireMessage;

int32_t ServiceD08Update(ServiceManagerD08* d08, int32_t* result) {
  if (d08->suspended) return d08->lockstepState;
  ServiceD08BeginFrame(d08);
  const int32_t s = d08->lockstepState;
  if (s == 0 || s == 1 || s == 9 || s == 10) {
    if (result != nullptr) *result = d08->subState;
    return d08->lockstepState;
  }
  for (uint32_t i = 0; i < d08->connections.count; ++i) PeerConnectionStep(d08->connections.data[i]);
  ++d08->frameCounter;
  ServiceD08AdvanceLeaving(d08);
  ServiceD08PollConnections(d08);
  ServiceD08Intake(d08);
  ServiceD08SessionStep(d08);
  ServiceD08CheckTimeout(d08);
  ServiceD08KeepAlive(d08);
  // Last of the steps; the state is read again for the return, so a failure recorded here is
  // reported in the same update.
  ServiceD08CheckPeers(d08);
  return d08->lockstepState;
}

uint32_t ServiceD08StateStep(ServiceManagerD08* d08) {
  switch (d08->lockstepState) {
    case kLockstepAnnouncing:
      return ServiceD08SetupAnnounce(d08);
    case kLockstepAgreeing:
      return ServiceD08SetupAgree(d08);
    case kLockstepStarting:
      return ServiceD08SetupGather(d08);
    case kLockstepRunning:
      return ServiceD08RunningStep(d08);
    case kLockstepAgreed: {
      SessionPeer* own = LocalPeer(d08);
      if (own == nullptr) return 1;
      for (uint32_t i = 0; i < 32; ++i) {
        // A negative entry marks a switch with nothing pending, so a stored frame of 0 still
        // counts. For bit 3 with frame 41, the 8 in sharedSwitches flips, switchFrames[3] becomes
        // 42 and the entry goes back to -1, which keeps it from flipping twice.
        const int32_t f = d08->pendingSwitchFrames[i];
        if (f < 0) continue;
        own->sharedSwitches ^= 1u << i;
        own->switchFrames[i] = uint16_t(f + 1);
        d08->pendingSwitchFrames[i] = -1;
      }
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t ServiceD08SessionStep(ServiceManagerD08* d08) {
  const bool slot = d08->frameCounter % kLockstepAnnouncePeriod == d08->localId;
  ServiceD08StateStep(d08);
  const int32_t s = d08->lockstepState;
  if (s == kLockstepAnnouncing) {
    if (slot) d08_detail::Send(d08, ControlMessage(7, 8));
  } else if (s == kLockstepRunning) {
    SessionPeer* own = LocalPeer(d08);
    if (own == nullptr) return 1;
    // Until the lead reaches the delay, input runs ahead and the simulation stands still. From
    // lead 0 with a delay of 3, three updates go by before ServiceD08AdvanceFrame is called.
    if (d08->frameLead < d08->inputDelay) {
      ++d08->frameLead;
      if (d08->stallCallback != nullptr) d08->stallCallback();
    } else {
      ServiceD08AdvanceFrame(d08);
      if (d08->subState == 11 && ServiceD08AllPeersSettled(d08)) ServiceD08ResolveStop(d08);
    }
    const int32_t t = d08->subState;
    // In sub-states 5, 11 and 13 the console is waiting, so the input frame is held; moving it on
    // would widen the gap to the simulation.
    if (t != 5 && t != 11 && t != 13) {
      if (t == 12 && !ServiceD08OthersReady(d08) && uint16_t(d08->inputFrame[0] - 1) == own->joinLow) {
        ServiceD08SetState(d08, kLockstepRunning, 13);
      } else {
        LockstepFrameAdvance(d08->inputFrame);
      }
    }
    // A join is complete when the simulation has just passed the join frame (joinLow 200, simFrame
    // 201) and the others are ready. The grant flags are cleared for the next join.
    if (d08->subState == 12 && own->joinLow == uint16_t(d08->simFrame[0] - 1) && ServiceD08OthersReady(d08)) {
      ServiceD08SetState(d08, kLockstepRunning, 0);
      TimerStop(&d08->sessionTimer);
      SessionPeerSetFlag(own, kPeerFlagParticipant, 1);
      own->peerState = kPeerPlaying;
      for (uint32_t i = 0; i < d08->peers.count; ++i)
        SessionPeerSetFlag(d08->peers.data[i], kPeerFlagGranted, 0);
    }
    // The withdrawal frame itself is still simulated: with withdrawFrame 90 the console drops out
    // when simFrame is 91.
    if (d08->withdrawPending && d08->withdrawFrame == uint16_t(d08->simFrame[0] - 1)) {
      own->peerState = kPeerAgreed;
      SessionPeerSetFlag(own, kPeerFlagParticipant, 0);
      d08->withdrawPending = 0;
      d08->withdrawFrame = 0;
      d08->withdrawSent = 0;
    }
    ServiceD08DeliverReceived(d08);
    return 1;
  } else if (s != kLockstepAgreeing) {
    return 1;
  }
  // The tail of the set-up states.
  if (d08->readyMask != 0 && slot) {
    WireMessage m = ControlMessage(8, 12);
    SetPeerControlWord(&m, d08->readyMask);
    d08_detail::Send(d08, m);
    d08->readyMask = 0;
  }
  if (d08->helloMask != 0) {
    WireMessage m = ControlMessage(1, 12);
    SetPeerControlWord(&m, d08->helloMask);
    d08_detail::Send(d08, m);
    d08->helloMask = 0;
  }
  const uint32_t ids = d08->participantCount + d08->observerCount;
  for (uint32_t id = 0; id < ids && id < 17; ++id) {
    // Counts updates per id until bit 0x8000 is set: 5 becomes 6, 0x8005 stays. A count that
    // reaches 0x8000 stops there, so it never wraps to 0.
    if (!(d08->peerStatus[id] & 0x8000)) d08->peerStatus[id] = uint16_t(d08->peerStatus[id] + 1);
  }
  return 1;
}

// Moves the simulation on by one frame when the input of each required console is there; otherwise
// it notes the stall and starts the timers. It works on two bit masks by console id: ready holds
// the required ones, got those whose input was found in ReceivedStore.
void ServiceD08AdvanceFrame(ServiceManagerD08* d08) {
  const int32_t t = d08->subState;
  SessionPeer* own = LocalPeer(d08);
  d08->frameInputList.Clear();
  if (d08->timingMode != 0 && d08->timingMode != 1) return;
  if (own == nullptr) return;
  // Ids 0, 2 and 3 required give 1 + 4 + 8 = 13. A joining peer is required on its join frame
  // already, before it has the participant flag.
  uint32_t ready = 0;
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    const SessionPeer* p = d08->peers.data[i];
    if (p->id >= 32) continue;
    if (SessionPeerIsRequired(p) || (p->peerState == kPeerJoining && p->joinLow == d08->simFrame[0]))
      ready |= 1u << p->id;
  }
  if ((t == 12 || t == 13) && !ServiceD08OthersReady(d08) && own->joinLow == uint16_t(d08->inputFrame[0] + 1))
    ready |= 1u << d08->localId;
  // On its withdrawal frame this console's own input is no longer required.
  if (d08->withdrawPending && d08->withdrawFrame == d08->simFrame[0]) ready &= ~(1u << d08->localId);

  MessageStore& s = d08->ReceivedStore;
  uint32_t got = 0;
  for (uint32_t r = s.First(); r != kNoRecord; r = s.Next(r)) {
    uint8_t* msg = s.Message(r);
    const uint8_t category = PeekPeerMessageClass(msg);
    if (s.MessageSize(r) < 4 || (category != kMessageInputData && category != kMessageInputNone)) continue;
    const uint8_t sender = s.Sender(r);
    // A confirmed frame's flag is taken once, when the input is first seen.
    const bool late = TakePeerMessageFlag(msg) != 0;
    const uint16_t frame = PeerMessageField(msg);
    if (late) d08->lateInputList.Add(sender, frame);
    if (frame != d08->simFrame[0]) continue;
    if (sender < 32 && (ready >> sender) & 1u) {
      d08->frameInputList.Append(r);
      got |= 1u << sender;
    } else {
      // Input for this frame from a console that is not required is marked as used, so later
      // passes skip it.
      SetPeerMessageClass(msg, category == kMessageInputData ? kMessageUsedData : kMessageUsedNone);
    }
  }

  // got holds only bits that are in ready, so equal masks mean none is missing. The test for 0
  // keeps the frame from advancing when no console is required.
  if (got == ready && got != 0) {
    for (uint32_t i = 0; i < d08->missingInputList.count; ++i) {
      const uint16_t id = d08->missingInputList.Id(i);
      // Both sides use the same high word, so the match depends on the low words: with frameWindow
      // 10, a gap at frame 100 is explained by a flagged input from 90 to 110 of the same console.
      // A gap without a match adds to stallCount.
      const int64_t count = int64_t(d08->inputFrame[1]) * 32767 + d08->missingInputList.Value(i);
      bool found = false;
      for (uint32_t j = 0; j < d08->lateInputList.count && !found; ++j) {
        if (d08->lateInputList.Id(j) != id) continue;
        const int64_t late = int64_t(d08->inputFrame[1]) * 32767 + d08->lateInputList.Value(j);
        found = late >= count - d08->frameWindow && late <= count + d08->frameWindow;
      }
      if (!found) ++d08->stallCount;
    }
    d08->missingInputList.Clear();
    d08->lateInputList.Clear();
    if (t == 5) {
      TimerStop(&d08->sessionTimer);
      TimerStop(&d08->keepAliveTimer);
      ServiceD08AdaptDelay(d08);
      ServiceD08SetState(d08, kLockstepRunning, 0);
    } else if (t == 13) {
      ServiceD08SetState(d08, kLockstepRunning, 12);
    }
    for (uint32_t i = 0; i < d08->peers.count; ++i) {
      SessionPeer* p = d08->peers.data[i];
      TimerStop(&p->silenceTimer);
      if (p != own && p->peerState == kPeerJoining && p->id < 32 && (ready >> p->id) & 1u) {
        // Its first input is being used now, so the joiner becomes a participant from here on.
        p->peerState = kPeerPlaying;
        SessionPeerSetFlag(p, kPeerFlagParticipant, 1);
      }
    }
    TimerStop(&d08->keepAliveTimer);
    // Called while frameInputList holds this frame's records, not yet marked as used, and simFrame
    // still names the frame.
    if (d08->advanceCallback != nullptr) d08->advanceCallback();
    for (uint32_t i = 0; i < d08->frameInputList.count; ++i) {
      const uint32_t r = d08->frameInputList.Get(i);
      // The settled inputs keep the newest frames: the oldest records make
      // room one by one (a long session would otherwise fill the store and a
      // later stop could not find the frames it resends), so the copy finds
      // the room it asks for.
      MessageStore& settled = d08->settledInputStore;
      const uint32_t need = MessageStore::RecordBytes(s.MessageSize(r)) + 8;
      while (settled.First() != kNoRecord && settled.Capacity() - settled.End() < need)
        settled.Remove(settled.First());
      // Copied before the message is marked as used, so the settled copy keeps the class of fresh
      // input that ServiceD08ResolveStop queues again.
      PeerRecordQueueCopy(&settled, &s, r);
      uint8_t* msg = s.Message(r);
      SetPeerMessageClass(msg,
                          (msg[0] == kMessageInputData || msg[0] == 6) ? kMessageUsedData : kMessageUsedNone);
    }
    ServiceD08SettleReports(d08);
    LockstepFrameAdvance(d08->simFrame);
    return;
  }
  if (t == 12) {
    for (uint32_t i = 0; i < d08->peers.count; ++i) {
      SessionPeer* p = d08->peers.data[i];
      if (p != own && p->id < 32 && (ready >> p->id) & 1u) TimerStart(&p->silenceTimer);
    }
    ServiceD08SetState(d08, kLockstepRunning, 13);
  } else if (t == 0) {
    // Sub-state 5 is the wait for missing input; a later call that finds the masks equal stops the
    // timers and goes back to 0.
    ServiceD08SetState(d08, kLockstepRunning, 5);
    TimerStart(&d08->sessionTimer);
    TimerStart(&d08->keepAliveTimer);
    for (uint32_t i = 0; i < d08->peers.count; ++i) {
      SessionPeer* p = d08->peers.data[i];
      if (p != own && p->id < 32 && (ready >> p->id) & 1u) TimerStart(&p->silenceTimer);
    }
    if (d08->adaptiveOn && d08->frameLead >= d08->inputDelay) {
      if (!d08->adjustTimer.running) {
        TimerStart(&d08->adjustTimer);
        d08->stallCount = 0;
      }
      // With ready 7 and got 5, id 1 is missing and is listed with the current frame.
      for (uint32_t id = 0; id < d08->peers.count && id < 32; ++id) {
        if ((ready >> id) & 1u && !((got >> id) & 1u))
          d08->missingInputList.Add(uint16_t(id), d08->simFrame[0]);
      }
    }
  } else if (t == 11) {
    for (uint32_t i = 0; i < d08->peers.count; ++i) {
      SessionPeer* p = d08->peers.data[i];
      if (!p->silenceTimer.running) TimerStart(&p->silenceTimer);
    }
  }
  if (d08->stallCallback != nullptr) d08->stallCallback();
  if (!d08->sessionTimer.running) TimerStart(&d08->sessionTimer);
}

void ServiceD08AdaptDelay(ServiceManagerD08* d08) {
  if (!d08->adaptiveOn || d08->inputDelay >= d08->maxDelay) return;
  const uint32_t elapsed =
      uint32_t(std::lround(double(TimerElapsed(&d08->adjustTimer)) * kLockstepAdjustScale));
  if (elapsed > d08->adjustPeriod) return;
  if (d08->stallCount < d08->stallThreshold) return;
  // sendPeriod is raised before the delay: with a delay of 8 it climbs to 4, one per call, and
  // only then does the delay grow.
  if (d08->sendPeriod < d08->inputDelay / 2) {
    ++d08->sendPeriod;
  } else {
    uint32_t delay = uint32_t(d08->inputDelay) + d08->delayStep;
    if (delay > d08->maxDelay) delay = d08->maxDelay;
    WireMessage m = ControlMessage(2, 12);
    SetPeerControlWord(&m, uint16_t(delay));
    d08_detail::Send(d08, m);
    d08->inputDelay = uint16_t(delay);
    const uint32_t sim = LockstepFrameValue(d08->simFrame[0], d08->simFrame[1]);
    const uint32_t input = LockstepFrameValue(d08->inputFrame[0], d08->inputFrame[1]);
    d08->frameLead = uint16_t(sim > input ? sim - input : input - sim);
    if (SessionPeer* own = LocalPeer(d08)) SessionPeerSetFlag(own, kPeerFlagDelay, 1);
  }
  d08->stallCount = 0;
  ClearTriple(&d08->adjustTimer);
}

// ---------------------------------------------------------------------------

namespace {

void FailSession(ServiceManagerD08* d08, int32_t previousState, int32_t previousSub) {
  OnlineLog().info(LOGLINE_LOCKSTEP_TIMED_OUT_IN({}, {}, {}) " at frame {}", kLockstepTimeoutError,
                   previousState, previousSub, LockstepFrameValue(d08->simFrame[0], d08->simFrame[1]));
  d08->errorCode = kLockstepTimeoutError;
  d08->lockstepState = kLockstepFailed;
  d08->subState = 0;
  d08->previousState = previousState;
  d08->previousSubState = previousSub;
}

}  // namespace

uint32_t ServiceD08CheckPeers(ServiceManagerD08* d08) {
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    SessionPeer* p = d08->peers.data[i];
    if (p->id == d08->localId) continue;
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
        p->peerState = kPeerDropped;
      } else {
        // Ids are compared so that one console sends the notice: with participants 0, 2 and 3 it
        // is console 0. Ids from 16 up are never chosen.
        uint8_t smallest = 16;
        for (uint32_t j = 0; j < d08->peers.count; ++j) {
          const SessionPeer* q = d08->peers.data[j];
          if (SessionPeerIsParticipant(q) && q->id < smallest) smallest = q->id;
        }
        if (d08->localId == smallest) {
          const uint8_t notice[4] = {p->id, 0, 0, 0};
          ServiceD08SendGameData(d08, 254, notice, 4);
        }
      }
    }
    if (SessionPeerIsClosed(p)) {
      // During a running session the departed flag waits for ResolveAgreed, which also records the
      // last frame.
      if (d08->lockstepState != kLockstepRunning && !SessionPeerIsDeparted(p))
        SessionPeerSetFlag(p, kPeerFlagDeparted, 1);
      if (d08->timingMode != 0) {
        // With a timingMode other than 0 a closed peer fails the session only if it is a
        // participant and the console is waiting for input in sub-state 5; mode 0 fails it in any
        // state but kLockstepFailed.
        if (SessionPeerIsParticipant(p) && d08->lockstepState == kLockstepRunning && d08->subState == 5)
          FailSession(d08, kLockstepRunning, 5);
      } else if (d08->lockstepState != kLockstepFailed) {
        FailSession(d08, d08->lockstepState, d08->subState);
      }
      // Cleared last, because the test above still reads the flag.
      SessionPeerSetFlag(p, kPeerFlagParticipant, 0);
    }
  }
  return 1;
}

// Turns a failed session back into a running one in sub-state 11, where the consoles settle on a
// common frame before play goes on.
uint32_t ServiceD08BeginStop(ServiceManagerD08* d08) {
  if (d08->lockstepState != kLockstepFailed) return 0;
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    SessionPeer* p = d08->peers.data[i];
    if (p->id == d08->localId) {
      SessionPeerSetFlag(p, kPeerFlagStopReported, 1);
    } else if (!SessionPeerIsClosed(p) && p->peerState != kPeerLeaving) {
      p->peerState = SessionPeerIsParticipant(p) ? kPeerPlaying : kPeerAgreed;
    }
  }
  // simFrame is the next frame to run, so the last finished one is reported: 249 when simFrame is
  // 250.
  const uint16_t low = uint16_t(d08->simFrame[0] - 1);
  const uint16_t high = d08->simFrame[1];
  WireMessage m = ControlMessage(11, 12);
  SetPeerControlWord(&m, low);
  StoreBE16(m.bytes + 10, high);
  d08_detail::Send(d08, m);
  ServiceD08SetState(d08, kLockstepRunning, 11);
  TimerStart(&d08->sessionTimer);
  ServiceD08NoteStopFrame(d08, low, high, d08->localId);
  d08->adaptiveDefault = d08->adaptiveOn;
  d08->adaptiveOn = 0;
  OnlineLog().info(LOGLINE_LOCKSTEP_STOPPING_AT_FRAME "{}", LockstepFrameValue(low, high));
  return 1;
}

void ServiceD08NoteStopFrame(ServiceManagerD08* d08, uint16_t low, uint16_t high, uint8_t id) {
  const uint32_t v = LockstepFrameValue(low, high);
  const uint32_t a = LockstepFrameValue(d08->reportLow, d08->reportHigh);
  const uint32_t b = LockstepFrameValue(d08->reportMinLow, d08->reportMinHigh);
  // A frame value of 0 is not a report but a reset: it clears the noted frames and the owner. The
  // grants are cleared before ServiceD08LateJoin runs.
  if (v == 0) {
    d08->reportLow = d08->reportHigh = d08->reportMinLow = d08->reportMinHigh = 0;
    d08->reportOwner = 255;
    if (ServiceD08OthersReady(d08)) {
      for (uint32_t i = 0; i < d08->peers.count; ++i)
        SessionPeerSetFlag(d08->peers.data[i], kPeerFlagGranted, 0);
      ServiceD08LateJoin(d08);
    }
    return;
  }
  if (a == 0 || v < a) {
    d08->reportMinLow = low;
    d08->reportMinHigh = high;
  }
  if (v > b) {
    d08->reportLow = low;
    d08->reportHigh = high;
    d08->reportOwner = id;
  } else if (v == b && id < d08->reportOwner) {
    // The lower id wins here, so the order of arrival does not matter: frame 100 from console 3
    // and then from console 1 leaves 1 as owner.
    d08->reportOwner = id;
  }
}

namespace {

// The departed test keeps the lastFrame of a peer that left earlier. Clearing the report flags
// lets the next stop begin without old reports.
void ResolveAgreed(ServiceManagerD08* d08, uint32_t a) {
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    SessionPeer* p = d08->peers.data[i];
    if (SessionPeerIsClosed(p) && !SessionPeerIsDeparted(p)) {
      SessionPeerSetFlag(p, kPeerFlagDeparted, 1);
      p->lastFrame = uint16_t(a & 0xFFFF);
    }
    SessionPeerSetFlag(p, kPeerFlagStopReported, 0);
  }
}

void ResolveDone(ServiceManagerD08* d08, uint32_t a) {
  OnlineLog().info(LOGLINE_LOCKSTEP_STOP_SETTLED "{}", a);
  ServiceD08SetState(d08, kLockstepRunning, 0);
  TimerStop(&d08->sessionTimer);
  d08->reportLow = d08->reportHigh = d08->reportMinLow = d08->reportMinHigh = 0;
  d08->reportOwner = 255;
  // A lead of 0 makes ServiceD08SessionStep build up the input delay again before the next frame
  // is simulated.
  d08->frameLead = 0;
}

}  // namespace

// Called from the session step in sub-state 11 once the peers have settled. When the two noted
// frames are equal the stop ends at once; otherwise the owner queues input again and the others
// wait for their simulation to stand at the noted frame.
uint32_t ServiceD08ResolveStop(ServiceManagerD08* d08) {
  const uint32_t a = LockstepFrameValue(d08->reportLow, d08->reportHigh);
  const uint32_t b = LockstepFrameValue(d08->reportMinLow, d08->reportMinHigh);
  const uint32_t x = LockstepFrameValue(d08->simFrame[0], d08->simFrame[1]);
  if (a == b) {
    ResolveAgreed(d08, a);
    ResolveDone(d08, a);
    return 1;
  }
  if (d08->reportOwner == d08->localId) {
    MessageStore& s = d08->settledInputStore;
    const uint16_t aLow = d08->reportLow;
    const uint32_t first = s.FindFrame(aLow);
    // The records may have been dropped to make room; then nothing is queued, the reports stay and
    // sub-state 11 goes on.
    if (first == kNoRecord) return 0;
    // Bits of the silent peers not yet marked as departed; only their input is queued again, under
    // this console's id.
    uint32_t departed = 0;
    for (uint32_t i = 0; i < d08->peers.count; ++i) {
      const SessionPeer* p = d08->peers.data[i];
      if (p->peerState == kPeerSilent && !SessionPeerIsDeparted(p) && p->id < 32) departed |= 1u << p->id;
    }
    uint16_t high = d08->reportMinHigh;
    uint16_t lastLow = aLow;
    bool reset = false;
    for (uint32_t r = first; r != kNoRecord; r = s.Next(r)) {
      const uint8_t* msg = s.Message(r);
      const uint16_t frame = s.MessageSize(r) >= 4 ? uint16_t(PeerMessageField(msg) & 0x7FFF) : 0;
      if (reset && frame != uint16_t(d08->simFrame[0] - 1)) break;
      if (s.Sender(r) < 32 && (departed >> s.Sender(r)) & 1u)
        ServiceD08QueueMessage(d08, d08->localId, msg, s.MessageSize(r), 0);
      lastLow = frame;
      if (frame == 0) ++high;
      if (!reset && frame == aLow) {
        ServiceD08NoteStopFrame(d08, 0, 0, 0);
        reset = true;
      }
    }
    // After the reset both noted frames are 0, so this one report fills both and the next call
    // finds them equal.
    ServiceD08NoteStopFrame(d08, lastLow, high, d08->localId);
    return 1;
  }
  // A console that is not the owner settles only when its own simulation stands at the noted
  // frame; until then the call changes nothing.
  if (a != x) return 1;
  ResolveAgreed(d08, a);
  ResolveDone(d08, a);
  return 1;
}
