// The send side and the operations of the network core: the outgoing
// datagram, the frame inputs, the flush, leave / restart / finish / join,
// game data, switches, withdrawal and the send phase.
#include <cstring>

#include "online/lockstep/detail/lockstep_internal.h"
#include "online/online_data.h"
#include "runtime/xapi/xsocket.h"

using lockstep_detail::ControlMessage;
using lockstep_detail::LocalPeer;
using lockstep_detail::WireMessage;

// The free space must exceed the size, so with 100 bytes free a message of 99 passes and one of
// 100 does not. The sender and the message are not looked at, which is why callers may pass a null
// message.
uint32_t LockstepHasRoom(const LockstepManager* lockstep, uint8_t, const uint8_t*, uint32_t size) {
  return PeerBufferFree(&lockstep->outgoingQueue, nullptr) > size ? 1u : 0u;
}

// A nonzero `noPending` queues the bytes without raising outgoingPending, so with
// flushOnlyWhenPending set they do not cause a flush by themselves. On failure the flag is left as
// it was.
uint32_t LockstepQueueMessage(LockstepManager* lockstep, uint8_t sender, const uint8_t* message,
                              uint32_t size, uint32_t noPending) {
  if (!LockstepHasRoom(lockstep, sender, message, size)) return 0;
  if (!PeerPacketAppend(&lockstep->outgoingQueue, sender, message, size)) return 0;
  if (noPending == 0) lockstep->outgoingPending = 1;
  return 1;
}

namespace {

// Queues the messages of the received store from `from` to its end.
void QueueStoredFrom(LockstepManager* lockstep, uint32_t from) {
  MessageStore& s = lockstep->ReceivedStore;
  const bool lost = zorn::xapi::FrameInputsLost();
  // If `from` is already the end of the store, nothing was added and the loop does not run.
  for (uint32_t r = from < s.End() ? from : kNoRecord; r != kNoRecord; r = s.Next(r)) {
    // When frame inputs count as lost, the messages stay in the received store but are not queued
    // for the others; the frame is still marked as sent.
    if (!lost) LockstepQueueMessage(lockstep, lockstep->localId, s.Message(r), s.MessageSize(r), 0);
    lockstep->sentThisFrame = 1;
  }
}

}  // namespace

// Puts this console's input for the current input frame both into its own received store and into
// the outgoing queue, so local and remote inputs are read from the same place. It returns 1 also
// when there is nothing to send; 0 means the store had no room and the session has failed.
uint32_t LockstepSendFrameInputs(LockstepManager* lockstep) {
  if (lockstep->lockstepState != kLockstepRunning) return 1;
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr) return 1;
  // A late joiner is not a participant yet, but starts to send once the others are ready and the
  // input frame has reached the join frame set by LockstepLateJoin.
  const bool joining = lockstep->subState == 12 && LockstepOthersReady(lockstep) &&
                       LockstepFrameValue(lockstep->inputFrame[0], lockstep->inputFrame[1]) >=
                           LockstepFrameValue(own->joinLow, own->joinHigh);
  if (!SessionPeerIsParticipant(own) && !joining) return 1;
  // Keeps a second call in the same frame from sending the input twice, and keeps a withdrawn
  // console quiet.
  if (lockstep->sentThisFrame || lockstep->withdrawSent) return 1;
  // The withdrawal frame itself carries no input. If the console withdrew at input frame 100 with
  // a delay of 3, frames up to 102 are sent and 103 ends the sending.
  if (lockstep->withdrawPending && lockstep->withdrawFrame == lockstep->inputFrame[0]) {
    lockstep->withdrawSent = 1;
    return 1;
  }
  if (lockstep->subState == 5 || lockstep->subState == 11) return 1;
  // The input frame waits for the simulation frame: its input went out.
  if (lockstep->inputHeld) return 1;
  // The room is checked before anything is converted, so a frame's input is not stored in part.
  const uint32_t L = lockstep->gameDataStore.PendingBytes(1, lockstep->localId);
  const uint32_t F = lockstep->ReceivedStore.Free();
  if (F < L) {
    LockstepSetState(lockstep, kLockstepFailed, 0);
    return 0;
  }
  if (PeerRecordTableSum(&lockstep->gameDataStore, 1, lockstep->localId) > 0) {
    uint16_t frame = lockstep->inputFrame[0];
    // Bit 15 is free because the low half counts only to 0x7FFF. A confirmed frame 5 goes out as
    // 0x8005.
    if (LockstepConfirmListHas(lockstep, lockstep->inputFrame[0])) frame |= 0x8000;
    // The end is noted before ToMessages appends, so that only the new records are queued and not
    // the ones already in the store.
    const uint32_t from = lockstep->ReceivedStore.End();
    lockstep->gameDataStore.ToMessages(&lockstep->ReceivedStore, frame, lockstep->localId, 1);
    QueueStoredFrom(lockstep, from);
    lockstep->confirmList.Clear();
  } else if (lockstep->timingMode == 0 || lockstep->timingMode == 1) {
    // No game data this frame: a class-2 message names the frame alone; the
    // copy that goes out carries the confirm flag.
    InputNoneMessage m;
    MakeInputNoneMessage(&m);
    StoreBE16(m.wire + 2, lockstep->inputFrame[0]);
    // Must come before the flag is set below, so that the stored record holds the bare frame
    // number.
    PeerRecordQueuePush(&lockstep->ReceivedStore, lockstep->localId, &m);
    // The frame is big-endian, so byte 2 is its high byte: frame 5 changes from 00 05 to 80 05.
    if (LockstepConfirmListHas(lockstep, lockstep->inputFrame[0])) m.wire[2] |= 0x80;
    if (!zorn::xapi::FrameInputsLost() && LockstepHasRoom(lockstep, lockstep->localId, m.wire, m.Size()))
      PeerPacketAppend(&lockstep->outgoingQueue, lockstep->localId, m.wire, m.Size());
    PeerMessageDestroy(&m);
    lockstep->sentThisFrame = 1;
  }
  lockstep->gameDataStore.Clear();
  // Second pass, for the records of class 0. Here a lack of room is no failure: the block is
  // skipped and the call still succeeds.
  const uint32_t R = lockstep->gameDataStore.PendingBytes(0, lockstep->localId);
  if (PeerRecordTableSum(&lockstep->gameDataStore, 0, lockstep->localId) > 0 &&
      lockstep->ReceivedStore.Free() >= R) {
    const uint32_t from = lockstep->ReceivedStore.End();
    lockstep->gameDataStore.ToMessages(&lockstep->ReceivedStore, lockstep->inputFrame[0], lockstep->localId,
                                       0);
    QueueStoredFrom(lockstep, from);
    lockstep->gameDataStore.Clear();
  }
  return 1;
}

uint32_t LockstepIsSendFrame(const LockstepManager* lockstep) {
  uint32_t r = 1;
  // Outside the special sub-states a session may stay quiet until something has raised
  // outgoingPending.
  if (lockstep->subState == 0 && lockstep->flushOnlyWhenPending && !lockstep->outgoingPending) r = 0;
  if (lockstep->lockstepState == kLockstepRunning) {
    // A period of 0 counts as 1, which also keeps the remainder below from dividing by zero. With
    // a period of 3, frame counters 0, 3 and 6 send.
    const uint16_t period = lockstep->sendPeriod != 0 ? lockstep->sendPeriod : 1;
    if (lockstep->frameCounter % period != 0) return 0;
  }
  return r;
}

// Sends the same queued bytes to each destination and then empties the queue. An empty queue
// counts as success and leaves the flags untouched.
uint32_t LockstepFlushOutgoing(LockstepManager* lockstep) {
  OutgoingQueue& q = lockstep->outgoingQueue;
  const uint32_t n = q.Used();
  if (n == 0) return 1;
  const uint32_t tag = lockstep->lockstepState == kLockstepRunning ? lockstep->sendTag : 0;
  // In these states the datagram goes to every connection, because the peer list may not yet name
  // who is behind each one: LockstepStart adds only the local peer. In the other states it goes to
  // the reachable peers.
  switch (lockstep->lockstepState) {
    case -1:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
      for (uint32_t i = 0; i < lockstep->connections.count; ++i)
        PeerConnectionSend(lockstep->connections.data[i], q.Base(), n, 1, tag);
      break;
    default:
      for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
        SessionPeer* p = lockstep->peers.data[i];
        // The local peer was added without a connection, so it has to be skipped.
        if (p->id == lockstep->localId || !SessionPeerIsReachable(p)) continue;
        PeerConnectionSend(p->connection, q.Base(), n, 1, tag);
      }
      break;
  }
  // Only after the loops, as every send reads from the queue's own memory.
  PeerPacketRewind(&q);
  lockstep->sentThisFrame = 1;
  lockstep->outgoingPending = 0;
  return 1;
}

// ---------------------------------------------------------------------------

uint32_t LockstepLeave(LockstepManager* lockstep) {
  const int32_t s = lockstep->lockstepState;
  if (s == kLockstepAnnouncing || s == kLockstepAgreeing || s == kLockstepLeaving) return 0;
  // An active session tells the others the input frame at which this console leaves and takes
  // sub-state 8. Without one there is nobody to tell, and sub-state 10 is used.
  if (LockstepIsSessionActive(lockstep)) {
    WireMessage m = ControlMessage(6, 12);
    StoreBE32(m.bytes + 8, LockstepFrameCount(lockstep->inputFrame[0], lockstep->inputFrame[1]));
    lockstep_detail::Send(lockstep, m);
    LockstepSetState(lockstep, kLockstepLeaving, 8);
  } else {
    LockstepSetState(lockstep, kLockstepLeaving, 10);
  }
  // From here on the silence of the others is no longer timed; only the session timer runs.
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) TimerStop(&lockstep->peers.data[i]->silenceTimer);
  TimerStart(&lockstep->sessionTimer);
  TimerStop(&lockstep->keepAliveTimer);
  return 1;
}

// Open to participants only, from the agreed or the finished state, so the same session can play
// again without a new set-up.
uint32_t LockstepRestart(LockstepManager* lockstep) {
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr || !SessionPeerIsParticipant(own)) return 0;
  if ((lockstep->lockstepState != kLockstepAgreed && lockstep->lockstepState != kLockstepFinished) ||
      lockstep->subState != 0)
    return 0;
  lockstep_detail::Send(lockstep, ControlMessage(3, 8));
  lockstep->frameLead = 0;
  lockstep->inputHeld = 0;
  lockstep->inputFrame[0] = lockstep->inputFrame[1] = 0;
  lockstep->simFrame[0] = lockstep->simFrame[1] = 0;
  // A time-out frame kept from the previous game could equal a frame number of the new one and be
  // taken for a second time-out there.
  lockstep->timeoutFrame = lockstep->timedOutAtFrame = 0;
  lockstep->withdrawPending = 0;
  lockstep->withdrawFrame = 0;
  lockstep->stallCount = 0;
  // A timer that is already running keeps its start time.
  if (!lockstep->sessionTimer.running) TimerStart(&lockstep->sessionTimer);
  LockstepSetState(lockstep, kLockstepStarting, 0);
  own->peerState = kPeerPlaying;
  return 1;
}

// Only announces the finish: the session stays in the running state, in sub-state 6, with the
// timer measuring the wait.
uint32_t LockstepFinish(LockstepManager* lockstep) {
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr || !SessionPeerIsParticipant(own)) return 0;
  if (lockstep->lockstepState != kLockstepRunning || lockstep->subState != 0) return 0;
  lockstep_detail::Send(lockstep, ControlMessage(4, 8));
  own->peerState = kPeerFinishing;
  LockstepSetState(lockstep, kLockstepRunning, 6);
  TimerStart(&lockstep->sessionTimer);
  return 1;
}

// Turns an observer into a joining console. The join frame lies inputDelay frames ahead, and
// LockstepSendFrameInputs holds the inputs back until then.
uint32_t LockstepLateJoin(LockstepManager* lockstep) {
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr || SessionPeerIsParticipant(own)) return 0;
  if (lockstep->lockstepState != kLockstepRunning || lockstep->subState != 0) return 0;
  const uint32_t target =
      LockstepFrameCount(lockstep->inputFrame[0], lockstep->inputFrame[1]) + lockstep->inputDelay;
  // Splits the count back into halves. From low 32766, high 0 and a delay of 4 the target is
  // 32770, which gives low 2 and high 1.
  const uint16_t low = uint16_t(target % 32768u);
  const uint16_t high = uint16_t(target / 32768u);
  WireMessage m = ControlMessage(14, 20);
  SetPeerControlWord(&m, low);
  StoreBE16(m.bytes + 10, high);
  // The same control kind serves joining and withdrawing: 1 here, 0 in LockstepWithdraw.
  StoreBE32(m.bytes + 12, 1);
  m.bytes[16] = lockstep->localId;
  lockstep_detail::Send(lockstep, m);
  LockstepSetState(lockstep, kLockstepRunning, 12);
  own->peerState = kPeerJoining;
  own->joinLow = low;
  own->joinHigh = high;
  TimerStart(&lockstep->sessionTimer);
  return 1;
}

// Answers without queuing anything. Channels up to 100 are for participants only, and 255 is
// refused for everyone.
uint32_t LockstepCanSendGameData(LockstepManager* lockstep, uint8_t channel, const uint8_t*, uint8_t size) {
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr) return 0;
  const bool participant = SessionPeerIsParticipant(own) != 0;
  if (!participant && channel <= 100) return 0;
  if (lockstep->lockstepState != kLockstepRunning || lockstep->subState != 0) return 0;
  if (channel == 255 || lockstep->observerSendBusy) return 0;
  if (channel <= 100) return size != 0 ? 1 : 0;
  if (participant) return uint8_t(16 + size) != 0 ? 1 : 0;
  return LockstepHasRoom(lockstep, lockstep->localId, nullptr, 16) &&
                 LockstepHasRoom(lockstep, lockstep->localId, nullptr, size)
             ? 1
             : 0;
}

uint32_t LockstepReadGameData(LockstepManager* lockstep, uint8_t channel, uint8_t sender,
                              uint8_t* destination, uint8_t capacity) {
  GameDataStore& s = lockstep->deliveredStore;
  const uint32_t r = s.Find(channel, sender);
  // A null destination returns before the state changes, so the record stays unread.
  if (r == s.End() || s.State(r) != kGameRecordUnread || destination == nullptr) return 0;
  const uint32_t length = s.Length(r);
  // A caller with less room gets what fits; the record is read either way,
  // and only a whole copy clears its incomplete flag.
  const uint32_t copied = capacity > length ? length : capacity;
  std::memcpy(destination, s.Data(r), copied);
  if (capacity > length) s.Flag(r) = 0;
  // With a 40-byte record and a capacity of 16, 16 bytes are copied and the record counts as read;
  // a second call returns 0 and the rest is not handed out.
  s.SetState(r, kGameRecordRead);
  return copied;
}

void LockstepSettleReports(LockstepManager* lockstep) {
  // An owner of 255 means there is no report to settle.
  if (lockstep->reportOwner == 255 || lockstep->subState != 0) return;
  const uint32_t reported = uint32_t(lockstep->reportHigh) * 65536u + lockstep->reportLow;
  const uint32_t now = uint32_t(lockstep->simFrame[1]) * 65536u + lockstep->simFrame[0];
  if (reported != now - 1) return;
  for (uint32_t i = 0; i < lockstep->peers.count; ++i) {
    SessionPeer* p = lockstep->peers.data[i];
    // Marked before the test below, so a closed peer counts as departed at once and keeps its
    // stop-reported flag. The others lose theirs.
    if (SessionPeerIsClosed(p)) SessionPeerSetFlag(p, kPeerFlagDeparted, 1);
    if (!SessionPeerIsDeparted(p)) SessionPeerSetFlag(p, kPeerFlagStopReported, 0);
  }
  lockstep->reportLow = lockstep->reportHigh = 0;
  lockstep->reportOwner = 255;
  lockstep->adaptiveOn = lockstep->adaptiveDefault;
}

uint32_t LockstepSetFrameWindow(LockstepManager* lockstep, uint32_t confirm, uint16_t window) {
  // The window is stored even when the confirm request is then refused with 0.
  lockstep->frameWindow = window;
  if (confirm == 0) return 1;
  if (lockstep->lockstepState != kLockstepRunning || lockstep->subState != 0) return 0;
  // LockstepSendFrameInputs looks this entry up and sets the confirm bit in the frame's message.
  return lockstep->confirmList.Add(lockstep->localId, lockstep->inputFrame[0]);
}

// ---------------------------------------------------------------------------

uint32_t LockstepSetSwitch(LockstepManager* lockstep, uint32_t index, uint32_t value) {
  const int32_t s = lockstep->lockstepState;
  if (s != 5 && s != 6 && s != 7 && s != 8 && s != -1) return 0;
  if (index >= 32) return 0;
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr) return 0;
  // One change per switch at a time: refused while an earlier one is pending or when the switch
  // already has the value. Any nonzero value counts as 1.
  if (lockstep->pendingSwitchFrames[index] != -1 ||
      SessionPeerTestSwitch(own, index) == (value != 0 ? 1u : 0u))
    return 0;
  WireMessage m = ControlMessage(13, 20);
  StoreBE32(m.bytes + 8, index);
  StoreBE32(m.bytes + 12, value != 0 ? 1 : 0);
  StoreBE16(m.bytes + 16, lockstep->inputFrame[0]);
  m.bytes[18] = lockstep->localId;
  lockstep_detail::Send(lockstep, m);
  // An observer of a running session sends the request but records nothing as pending. The stored
  // frame is an unsigned 16-bit value, so it cannot be mistaken for -1.
  if (!(s == kLockstepRunning && !SessionPeerIsParticipant(own)))
    lockstep->pendingSwitchFrames[index] = lockstep->inputFrame[0];
  return 1;
}

// Data takes one of three ways. Channels up to 100 go into gameDataStore as they are and leave
// with the frame inputs. On higher channels a participant stores a headed message there, while an
// observer, who sends no frame inputs, writes straight to the outgoing queue. Returns 0 on
// refusal.
uint32_t LockstepSendGameData(LockstepManager* lockstep, uint8_t channel, const uint8_t* data,
                              uint32_t length) {
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr) return 0;
  const bool participant = SessionPeerIsParticipant(own) != 0;
  if (!participant && channel <= 100) return 0;
  if (lockstep->lockstepState != kLockstepRunning || lockstep->subState != 0 || channel == 255) return 0;
  if (data == nullptr || length == 0) return 0;
  if (channel <= 100) {
    // It travels as a category-5 message: 250 data bytes at most.
    if (length > 250) return 0;
    return lockstep->gameDataStore.Write(channel, lockstep->localId, data, length, 1);
  }
  // Inside a category-5 message the 16-byte head leaves 234 data bytes.
  if (length > 234) return 0;
  // The game-data head and its data bytes right after it.
  PeerControlWithData m{};
  MakeGameDataControl(&m);
  SetPeerControlExtra(&m, uint8_t(length));
  m.wire[9] = channel;
  m.wire[10] = lockstep->localId;
  m.wire[11] = 0;
  StoreBE32(m.wire + 12, LockstepFrameCount(lockstep->inputFrame[0], lockstep->inputFrame[1]));
  std::memcpy(m.wire + PeerControlWithData::kWireBytes, data, length);
  if (participant) {
    if (lockstep->gameDataStore.Write(channel, lockstep->localId, m.wire, m.Size(), 1) == 0) return 0;
    PeerMessageDestroy(&m);
    return length;
  }
  if (lockstep->observerSendBusy) return 0;
  // Room for head and data together is checked first, so that a head is not queued without its
  // data.
  if (!LockstepHasRoom(lockstep, lockstep->localId, nullptr, m.Size())) return 0;
  // Blocks further observer data until the flag is cleared.
  lockstep->observerSendBusy = 1;
  LockstepQueueMessage(lockstep, lockstep->localId, m.wire, PeerControlWithData::kWireBytes, 0);
  // Appended directly behind the head, since both form one message on the wire.
  PeerPacketAppend(&lockstep->outgoingQueue, lockstep->localId, m.wire + PeerControlWithData::kWireBytes,
                   length);
  PeerMessageDestroy(&m);
  return length;
}

uint32_t LockstepWithdraw(LockstepManager* lockstep) {
  SessionPeer* own = LocalPeer(lockstep);
  if (own == nullptr || !SessionPeerIsParticipant(own)) return 0;
  if (lockstep->lockstepState != kLockstepRunning || lockstep->subState != 0) return 0;
  uint16_t v[2] = {lockstep->inputFrame[0], lockstep->inputFrame[1]};
  // Steps frame by frame so that the carry is kept: from low 32766 a delay of 4 passes 32767, 0
  // and 1 and ends at low 2, with the high half one up.
  for (uint32_t i = 0; i < lockstep->inputDelay; ++i) LockstepFrameAdvance(v);
  WireMessage m = ControlMessage(14, 20);
  SetPeerControlWord(&m, v[0]);
  StoreBE16(m.bytes + 10, v[1]);
  StoreBE32(m.bytes + 12, 0);
  m.bytes[16] = lockstep->localId;
  lockstep_detail::Send(lockstep, m);
  // The console goes on sending until the input frame reaches withdrawFrame, where
  // LockstepSendFrameInputs stops.
  lockstep->withdrawPending = 1;
  lockstep->withdrawFrame = v[0];
  return 1;
}

// Queues the inputs before the flush so that they travel in the same datagram. A result of 0 need
// not be a failure: it also covers a frame already sent and one on which no datagram is due, when
// the queued bytes wait for a later flush.
uint32_t LockstepSendPhase(LockstepManager* lockstep) {
  if (lockstep->sentThisFrame || lockstep->lockstepState == kLockstepIdle) return 0;
  if (!LockstepSendFrameInputs(lockstep)) return 0;
  if (!LockstepIsSendFrame(lockstep)) return 0;
  return LockstepFlushOutgoing(lockstep);
}
