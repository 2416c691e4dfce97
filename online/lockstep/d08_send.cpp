// The send side and the operations of the network core: the outgoing
// datagram, the frame inputs, the flush, leave / restart / finish / join,
// game data, switches, withdrawal and the send phase.
#include <cstring>

#include "online/lockstep/detail/d08_internal.h"
#include "online/online_data.h"
#include "runtime/xapi/xsocket.h"

using d08_detail::ControlMessage;
using d08_detail::LocalPeer;
using d08_detail::WireMessage;

// The free space must exceed the size: with 40 bytes free, a message of 40 is refused.
uint32_t ServiceD08HasRoom(const ServiceManagerD08* d08, uint8_t, const uint8_t*, uint32_t size) {
  return PeerBufferFree(&d08->outgoingQueue, nullptr) > size ? 1u : 0u;
}

uint32_t ServiceD08QueueMessage(ServiceManagerD08* d08, uint8_t sender, const uint8_t* message, uint32_t size,
                                uint32_t noPending) {
  if (!ServiceD08HasRoom(d08, sender, message, size)) return 0;
  if (!PeerPacketAppend(&d08->outgoingQueue, sender, message, size)) return 0;
  // outgoingPending lets ServiceD08IsSendFrame flush when it is set to wait for something to send.
  // A non-zero noPending queues the message without asking for that.
  if (noPending == 0) d08->outgoingPending = 1;
  return 1;
}

namespace {

// Queues the messages of the received store from `from` to its end.
void QueueStoredFrom(ServiceManagerD08* d08, uint32_t from) {
  MessageStore& s = d08->ReceivedStore;
  const bool lost = zorn::xapi::FrameInputsLost();
  // A `from` at or past the end means nothing was added, and the loop does not run. When frame
  // inputs are being lost, the records stay in the local store and the frame still counts as sent,
  // only the outgoing copy is left out.
  for (uint32_t r = from < s.End() ? from : kNoRecord; r != kNoRecord; r = s.Next(r)) {
    if (!lost) ServiceD08QueueMessage(d08, d08->localId, s.Message(r), s.MessageSize(r), 0);
    d08->sentThisFrame = 1;
  }
}

}  // namespace

// Puts the local inputs of one frame both into the received store, where they sit beside those of
// the other peers, and into the outgoing queue. It returns 1 also when there is nothing to do; 0
// comes only when the store has no room, and keeps ServiceD08SendPhase from flushing.
uint32_t ServiceD08SendFrameInputs(ServiceManagerD08* d08) {
  if (d08->lockstepState != kLockstepRunning) return 1;
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr) return 1;
  // A late joiner starts sending before it counts as a participant, once the others are ready and
  // the input frame has reached the join frame set by ServiceD08LateJoin.
  const bool joining = d08->subState == 12 && ServiceD08OthersReady(d08) &&
                       LockstepFrameValue(d08->inputFrame[0], d08->inputFrame[1]) >=
                           LockstepFrameValue(own->joinLow, own->joinHigh);
  if (!SessionPeerIsParticipant(own) && !joining) return 1;
  if (d08->sentThisFrame || d08->withdrawSent) return 1;
  // The withdrawal frame itself gets no input, and withdrawSent blocks the frames after it. With
  // an input frame of 100 and a delay of 4 at the time of the withdrawal, 103 is the last one
  // sent.
  if (d08->withdrawPending && d08->withdrawFrame == d08->inputFrame[0]) {
    d08->withdrawSent = 1;
    return 1;
  }
  if (d08->subState == 5 || d08->subState == 11) return 1;
  const uint32_t L = d08->gameDataStore.PendingBytes(1, d08->localId);
  const uint32_t F = d08->ReceivedStore.Free();
  if (F < L) {
    ServiceD08SetState(d08, kLockstepFailed, 0);
    return 0;
  }
  if (PeerRecordTableSum(&d08->gameDataStore, 1, d08->localId) > 0) {
    uint16_t frame = d08->inputFrame[0];
    // Frame numbers keep their low word below 32768, as the split in ServiceD08LateJoin shows,
    // which leaves the top bit free for the confirm flag: frame 5 goes out as 0x8005.
    if (ServiceD08ConfirmListHas(d08, d08->inputFrame[0])) frame |= 0x8000;
    // The end is noted before the messages are added, so that only the new ones are queued and not
    // older records in the store.
    const uint32_t from = d08->ReceivedStore.End();
    d08->gameDataStore.ToMessages(&d08->ReceivedStore, frame, d08->localId, 1);
    QueueStoredFrom(d08, from);
    d08->confirmList.Clear();
  } else if (d08->timingMode == 0 || d08->timingMode == 1) {
    // No game data this frame: a class-2 message names the frame alone; the
    // copy that goes out carries the confirm flag.
    PeerMessage2 m;
    MakePeerMessage2(&m);
    StoreBE16(m.wire + 2, d08->inputFrame[0]);
    PeerRecordQueuePush(&d08->ReceivedStore, d08->localId, &m);
    // The frame is stored high byte first, so 0x80 in wire[2] is the same bit as 0x8000 in the
    // branch above.
    if (ServiceD08ConfirmListHas(d08, d08->inputFrame[0])) m.wire[2] |= 0x80;
    if (!zorn::xapi::FrameInputsLost() && ServiceD08HasRoom(d08, d08->localId, m.wire, m.Size()))
      PeerPacketAppend(&d08->outgoingQueue, d08->localId, m.wire, m.Size());
    PeerMessageDestroy(&m);
    d08->sentThisFrame = 1;
  }
  d08->gameDataStore.Clear();
  const uint32_t R = d08->gameDataStore.PendingBytes(0, d08->localId);
  // Lack of room is no failure in this second pass: the records are left in gameDataStore and the
  // function still returns 1.
  if (PeerRecordTableSum(&d08->gameDataStore, 0, d08->localId) > 0 && d08->ReceivedStore.Free() >= R) {
    const uint32_t from = d08->ReceivedStore.End();
    d08->gameDataStore.ToMessages(&d08->ReceivedStore, d08->inputFrame[0], d08->localId, 0);
    QueueStoredFrom(d08, from);
    d08->gameDataStore.Clear();
  }
  return 1;
}

uint32_t ServiceD08IsSendFrame(const ServiceManagerD08* d08) {
  uint32_t r = 1;
  if (d08->subState == 0 && d08->flushOnlyWhenPending && !d08->outgoingPending) r = 0;
  if (d08->lockstepState == kLockstepRunning) {
    // A period of 0 counts as 1, which also keeps the modulo from dividing by zero. With a period
    // of 3, frames 0, 3 and 6 flush; on the others the queue keeps gathering.
    const uint16_t period = d08->sendPeriod != 0 ? d08->sendPeriod : 1;
    if (d08->frameCounter % period != 0) return 0;
  }
  return r;
}

uint32_t ServiceD08FlushOutgoing(ServiceManagerD08* d08) {
  OutgoingQueue& q = d08->outgoingQueue;
  const uint32_t n = q.Used();
  if (n == 0) return 1;
  const uint32_t tag = d08->lockstepState == kLockstepRunning ? d08->sendTag : 0;
  // In the listed states the datagram goes to every connection, whether or not a peer is tied to
  // it. In the others it goes to reachable peers, leaving out the local one.
  switch (d08->lockstepState) {
    case -1:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
      for (uint32_t i = 0; i < d08->connections.count; ++i)
        PeerConnectionSend(d08->connections.data[i], q.Base(), n, 1, tag);
      break;
    default:
      for (uint32_t i = 0; i < d08->peers.count; ++i) {
        SessionPeer* p = d08->peers.data[i];
        if (p->id == d08->localId || !SessionPeerIsReachable(p)) continue;
        PeerConnectionSend(p->connection, q.Base(), n, 1, tag);
      }
      break;
  }
  // All sends read the same bytes from the queue, so it is rewound only after the last of them.
  // The results of the sends are not looked at, and nothing is kept here for a second try.
  PeerPacketRewind(&q);
  d08->sentThisFrame = 1;
  d08->outgoingPending = 0;
  return 1;
}

// ---------------------------------------------------------------------------

uint32_t ServiceD08Leave(ServiceManagerD08* d08) {
  const int32_t s = d08->lockstepState;
  if (s == kLockstepAnnouncing || s == kLockstepAgreeing || s == kLockstepLeaving) return 0;
  // An active session is told the input frame at which this console leaves and waits in sub-state
  // 8; without one there is nobody to tell, and sub-state 10 is entered directly.
  if (ServiceD08IsSessionActive(d08)) {
    WireMessage m = ControlMessage(6, 12);
    StoreBE32(m.bytes + 8, LockstepFrameCount(d08->inputFrame[0], d08->inputFrame[1]));
    d08_detail::Send(d08, m);
    ServiceD08SetState(d08, kLockstepLeaving, 8);
  } else {
    ServiceD08SetState(d08, kLockstepLeaving, 10);
  }
  for (uint32_t i = 0; i < d08->peers.count; ++i) TimerStop(&d08->peers.data[i]->silenceTimer);
  TimerStart(&d08->sessionTimer);
  TimerStop(&d08->keepAliveTimer);
  return 1;
}

uint32_t ServiceD08Restart(ServiceManagerD08* d08) {
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr || !SessionPeerIsParticipant(own)) return 0;
  // Only an agreed or finished session with no operation under way can restart. All checks come
  // before the first change, so a refusal leaves frames and timers as they were.
  if ((d08->lockstepState != kLockstepAgreed && d08->lockstepState != kLockstepFinished) ||
      d08->subState != 0)
    return 0;
  d08_detail::Send(d08, ControlMessage(3, 8));
  d08->frameLead = 0;
  d08->inputFrame[0] = d08->inputFrame[1] = 0;
  d08->simFrame[0] = d08->simFrame[1] = 0;
  d08->timeoutFrame = d08->timedOutAtFrame = 0;
  d08->withdrawPending = 0;
  d08->withdrawFrame = 0;
  d08->stallCount = 0;
  // A timer that is already running is left alone, so its elapsed time is not lost.
  if (!d08->sessionTimer.running) TimerStart(&d08->sessionTimer);
  ServiceD08SetState(d08, kLockstepStarting, 0);
  own->peerState = kPeerPlaying;
  return 1;
}

uint32_t ServiceD08Finish(ServiceManagerD08* d08) {
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr || !SessionPeerIsParticipant(own)) return 0;
  if (d08->lockstepState != kLockstepRunning || d08->subState != 0) return 0;
  d08_detail::Send(d08, ControlMessage(4, 8));
  own->peerState = kPeerFinishing;
  // The state stays running and only the sub-state changes. Being non-zero, it makes a second
  // finish, a withdrawal, a late join and new game data return 0 until it is back at 0.
  ServiceD08SetState(d08, kLockstepRunning, 6);
  TimerStart(&d08->sessionTimer);
  return 1;
}

uint32_t ServiceD08LateJoin(ServiceManagerD08* d08) {
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr || SessionPeerIsParticipant(own)) return 0;
  if (d08->lockstepState != kLockstepRunning || d08->subState != 0) return 0;
  // The join is set inputDelay frames ahead and split into a low part below 32768 and a high part.
  // Frame count 32766 with a delay of 4 gives 32770, which is low 2 and high 1.
  const uint32_t target = LockstepFrameCount(d08->inputFrame[0], d08->inputFrame[1]) + d08->inputDelay;
  const uint16_t low = uint16_t(target % 32768u);
  const uint16_t high = uint16_t(target / 32768u);
  WireMessage m = ControlMessage(14, 20);
  SetPeerControlWord(&m, low);
  StoreBE16(m.bytes + 10, high);
  // The 1 marks a join; ServiceD08Withdraw sends the same kind of message with 0 here.
  StoreBE32(m.bytes + 12, 1);
  m.bytes[16] = d08->localId;
  d08_detail::Send(d08, m);
  ServiceD08SetState(d08, kLockstepRunning, 12);
  own->peerState = kPeerJoining;
  own->joinLow = low;
  own->joinHigh = high;
  TimerStart(&d08->sessionTimer);
  return 1;
}

uint32_t ServiceD08CanSendGameData(ServiceManagerD08* d08, uint8_t channel, const uint8_t*, uint8_t size) {
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr) return 0;
  const bool participant = SessionPeerIsParticipant(own) != 0;
  if (!participant && channel <= 100) return 0;
  if (d08->lockstepState != kLockstepRunning || d08->subState != 0) return 0;
  if (channel == 255 || d08->observerSendBusy) return 0;
  if (channel <= 100) return size != 0 ? 1 : 0;
  if (participant) return uint8_t(16 + size) != 0 ? 1 : 0;
  // An observer's data goes straight into the outgoing queue, head and data as separate appends,
  // so room is asked for there. A participant's data waits in gameDataStore.
  return ServiceD08HasRoom(d08, d08->localId, nullptr, 16) &&
                 ServiceD08HasRoom(d08, d08->localId, nullptr, size)
             ? 1
             : 0;
}

uint32_t ServiceD08ReadGameData(ServiceManagerD08* d08, uint8_t channel, uint8_t sender, uint8_t* destination,
                                uint8_t capacity) {
  GameDataStore& s = d08->deliveredStore;
  const uint32_t r = s.Find(channel, sender);
  if (r == s.End() || s.State(r) != kGameRecordUnread || destination == nullptr) return 0;
  const uint32_t length = s.Length(r);
  // A caller with less room gets what fits; the record is read either way,
  // and only a whole copy clears its incomplete flag.
  const uint32_t copied = capacity > length ? length : capacity;
  std::memcpy(destination, s.Data(r), copied);
  if (capacity > length) s.Flag(r) = 0;
  // Marking the record as read makes a second call return 0 and lets the next
  // ServiceD08DeliverReceived drop it.
  s.SetState(r, kGameRecordRead);
  return copied;
}

void ServiceD08SettleReports(ServiceManagerD08* d08) {
  if (d08->reportOwner == 255 || d08->subState != 0) return;
  const uint32_t reported = uint32_t(d08->reportHigh) * 65536u + d08->reportLow;
  const uint32_t now = uint32_t(d08->simFrame[1]) * 65536u + d08->simFrame[0];
  // Settles exactly one simulation frame after the reported one: a report for frame 41 is settled
  // at 42. The test is for equality, so a report from any other frame stays open. A reportOwner of
  // 255 means that there is none.
  if (reported != now - 1) return;
  for (uint32_t i = 0; i < d08->peers.count; ++i) {
    SessionPeer* p = d08->peers.data[i];
    if (SessionPeerIsClosed(p)) SessionPeerSetFlag(p, kPeerFlagDeparted, 1);
    if (!SessionPeerIsDeparted(p)) SessionPeerSetFlag(p, kPeerFlagStopReported, 0);
  }
  d08->reportLow = d08->reportHigh = 0;
  d08->reportOwner = 255;
  d08->adaptiveOn = d08->adaptiveDefault;
}

uint32_t ServiceD08SetFrameWindow(ServiceManagerD08* d08, uint32_t confirm, uint16_t window) {
  // The window is stored before the checks, so it takes effect even when the confirm part returns
  // 0.
  d08->frameWindow = window;
  if (confirm == 0) return 1;
  if (d08->lockstepState != kLockstepRunning || d08->subState != 0) return 0;
  // The listed frame is what makes ServiceD08SendFrameInputs set the confirm flag on that frame's
  // message.
  return d08->confirmList.Add(d08->localId, d08->inputFrame[0]);
}

// ---------------------------------------------------------------------------

uint32_t ServiceD08SetSwitch(ServiceManagerD08* d08, uint32_t index, uint32_t value) {
  const int32_t s = d08->lockstepState;
  if (s != 5 && s != 6 && s != 7 && s != 8 && s != -1) return 0;
  if (index >= 32) return 0;
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr) return 0;
  // -1 means that no change is pending for this switch. A second change has to wait for the first,
  // and setting the value it already has sends nothing.
  if (d08->pendingSwitchFrames[index] != -1 || SessionPeerTestSwitch(own, index) == (value != 0 ? 1u : 0u))
    return 0;
  WireMessage m = ControlMessage(13, 20);
  StoreBE32(m.bytes + 8, index);
  StoreBE32(m.bytes + 12, value != 0 ? 1 : 0);
  StoreBE16(m.bytes + 16, d08->inputFrame[0]);
  m.bytes[18] = d08->localId;
  d08_detail::Send(d08, m);
  // An observer in a running session sends its request without marking the switch as pending.
  if (!(s == kLockstepRunning && !SessionPeerIsParticipant(own)))
    d08->pendingSwitchFrames[index] = d08->inputFrame[0];
  return 1;
}

uint32_t ServiceD08SendGameData(ServiceManagerD08* d08, uint8_t channel, const uint8_t* data,
                                uint32_t length) {
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr) return 0;
  const bool participant = SessionPeerIsParticipant(own) != 0;
  if (!participant && channel <= 100) return 0;
  if (d08->lockstepState != kLockstepRunning || d08->subState != 0 || channel == 255) return 0;
  if (data == nullptr || length == 0) return 0;
  if (channel <= 100) {
    // It travels as a category-5 message: 250 data bytes at most.
    if (length > 250) return 0;
    // Only stored here; ServiceD08SendFrameInputs turns it into messages along with the frame's
    // inputs.
    return d08->gameDataStore.Write(channel, d08->localId, data, length, 1);
  }
  // Inside a category-5 message the 16-byte head leaves 234 data bytes.
  if (length > 234) return 0;
  // The game-data head and its data bytes right after it.
  PeerControl16 m{};
  MakePeerControl16(&m);
  // The length goes into a single byte, so the limit of 234 has to be checked before this line and
  // before the copy below.
  SetPeerControlExtra(&m, uint8_t(length));
  m.wire[9] = channel;
  m.wire[10] = d08->localId;
  m.wire[11] = 0;
  StoreBE32(m.wire + 12, LockstepFrameCount(d08->inputFrame[0], d08->inputFrame[1]));
  std::memcpy(m.wire + PeerControl16::kWireBytes, data, length);
  if (participant) {
    if (d08->gameDataStore.Write(channel, d08->localId, m.wire, m.Size(), 1) == 0) return 0;
    PeerMessageDestroy(&m);
    return length;
  }
  if (d08->observerSendBusy) return 0;
  // Room for the whole message is checked first, because head and data are appended one after the
  // other and a head without its data would be read wrongly. The busy flag then holds back further
  // sends until the data returns through ServiceD08DeliverReceived.
  if (!ServiceD08HasRoom(d08, d08->localId, nullptr, m.Size())) return 0;
  d08->observerSendBusy = 1;
  ServiceD08QueueMessage(d08, d08->localId, m.wire, PeerControl16::kWireBytes, 0);
  PeerPacketAppend(&d08->outgoingQueue, d08->localId, m.wire + PeerControl16::kWireBytes, length);
  PeerMessageDestroy(&m);
  return length;
}

uint32_t ServiceD08Withdraw(ServiceManagerD08* d08) {
  SessionPeer* own = LocalPeer(d08);
  if (own == nullptr || !SessionPeerIsParticipant(own)) return 0;
  if (d08->lockstepState != kLockstepRunning || d08->subState != 0) return 0;
  uint16_t v[2] = {d08->inputFrame[0], d08->inputFrame[1]};
  // Stepping the pair frame by frame carries from the low word into the high one. Inputs go on
  // until the frame reached here, so the others get the notice ahead of it.
  for (uint32_t i = 0; i < d08->inputDelay; ++i) LockstepFrameAdvance(v);
  WireMessage m = ControlMessage(14, 20);
  SetPeerControlWord(&m, v[0]);
  StoreBE16(m.bytes + 10, v[1]);
  StoreBE32(m.bytes + 12, 0);
  m.bytes[16] = d08->localId;
  d08_detail::Send(d08, m);
  d08->withdrawPending = 1;
  d08->withdrawFrame = v[0];
  return 1;
}

uint32_t ServiceD08SendPhase(ServiceManagerD08* d08) {
  // sentThisFrame makes a second call in the same frame return 0, before any input is queued
  // twice.
  if (d08->sentThisFrame || d08->lockstepState == kLockstepIdle) return 0;
  if (!ServiceD08SendFrameInputs(d08)) return 0;
  // Inputs are queued before this test, so a frame that does not flush still adds its own to the
  // datagram that goes out later.
  if (!ServiceD08IsSendFrame(d08)) return 0;
  return ServiceD08FlushOutgoing(d08);
}
