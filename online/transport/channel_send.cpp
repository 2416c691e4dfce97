/*
 * Builds outgoing messages, moves the connection state when connect and disconnect messages
 * arrive, and runs the channel's timed work. The senders stamp a header and pass it to the
 * connection's QueueSend. ConnectionFlushQueue and ConnectionPackAndFlush take whole messages from
 * that queue, send them, and copy the reliable ones into resendBuffer, where they stay until
 * acknowledged. ChannelPeriodicStep drives the rest: delivery of held messages, resend requests,
 * repeats of the newest kept message, acknowledgements and the silence check. Stamping a header
 * restarts lastSendTimer, so ordinary traffic postpones both the separate acknowledgement and the
 * repeat.
 */
#include "online/transport/channel_send.h"

#include "base/blob.h"
#include "online/online_data.h"

namespace {

// The types sent this way lack the reliable bit, so they do not advance the send number and are
// not kept for a resend. The flush flag sends them at once.
uint32_t ChannelSendHeaderOnly(ReliableChannel* channel, ChannelConnection* connection, uint32_t type) {
  uint8_t header[kChannelHeaderBytes] = {};
  ChannelStampHeader(channel, header, type, 0, 0);
  return connection->QueueSend(header, kChannelHeaderBytes, 1);
}

void RestartTimer(OnlineTimer* timer) {
  ClearTriple(timer);
  TimerStart(timer);
}

// Connected: the default silence time-out when there is none, the silence
// timer restarted, the last-sent timer started.
void ChannelEnterConnected(ReliableChannel* channel, ChannelConnection* connection) {
  connection->SetState(kChannelStateConnected);
  // ChannelAckStep takes a quarter of this value as its limit; at 0 an acknowledgement would be
  // due on every step.
  if (connection->GetSilenceTimeout() == 0) connection->SetSilenceTimeout(kTransportDefaultTimeoutMs);
  connection->StopSilenceTimer();
  RestartTimer(&channel->lastSendTimer);
  connection->StartSilenceTimer();
}

// Queued messages carry their length field without the bias, so ChannelCheckMessage would reject a
// data message with fewer than 6 bytes of game data.
uint32_t QueuedMessageSize(const uint8_t* bytes, uint32_t available) {
  return ChannelStoredMessageSize(bytes, available, nullptr);
}

bool IsReliable(const uint8_t* message) {
  return (ReadChannelHeader(message).type & kChannelReliableBit) != 0;
}

}  // namespace

int32_t ChannelConnection::OnControlMessage(ReliableChannel* channel, const TransportMessageHeader& header) {
  return ChannelOnControlMessage(channel, this, header);
}

// A result of 0 counts as consumed, so ChannelProcessIncoming removes the message, an unhandled
// type included.
int32_t ChannelOnControlMessage(ReliableChannel* channel, ChannelConnection* connection,
                                const TransportMessageHeader& header) {
  switch (header.type) {
    case kChannelConnectRequest:
      return ChannelOnConnectRequest(channel, connection);
    case kChannelConnectAccept:
      return ChannelOnConnectAccept(channel, connection);
    case kChannelDisconnect:
      return ChannelOnDisconnect(channel, connection);
    case kChannelDisconnectAck:
      return ChannelOnDisconnectAck(channel, connection);
    default:
      return 0;
  }
}

uint32_t ChannelSendConnectRequest(ReliableChannel* channel, ChannelConnection* connection) {
  return ChannelSendHeaderOnly(channel, connection, kChannelConnectRequest);
}
uint32_t ChannelSendAccept(ReliableChannel* channel, ChannelConnection* connection) {
  return ChannelSendHeaderOnly(channel, connection, kChannelConnectAccept);
}
uint32_t ChannelSendDisconnect(ReliableChannel* channel, ChannelConnection* connection) {
  return ChannelSendHeaderOnly(channel, connection, kChannelDisconnect);
}
uint32_t ChannelSendDisconnectAck(ReliableChannel* channel, ChannelConnection* connection) {
  return ChannelSendHeaderOnly(channel, connection, kChannelDisconnectAck);
}
uint32_t ChannelSendAck(ReliableChannel* channel, ChannelConnection* connection) {
  return ChannelSendHeaderOnly(channel, connection, kChannelAckOnly);
}

// The first two bytes of `data` are the big-endian game-data length, which goes into the header;
// the rest is the payload. A `size` of 102 thus queues 8 + 100 bytes.
uint32_t ChannelSendData(ReliableChannel* channel, ChannelConnection* connection, const uint8_t* data,
                         uint32_t size, uint32_t reliable, uint32_t repeat) {
  // The payload length has 11 bits on the wire.
  if (data == nullptr || size < 2 || size - 2 > 2047) return 0;
  const uint16_t gameDataLength = LoadBE16(data);
  uint8_t header[kChannelHeaderBytes] = {};
  ChannelStampHeader(channel, header, reliable ? kChannelReliableData : kChannelUnreliableData, size - 2,
                     gameDataLength);
  const uint16_t sequence = ReadChannelHeader(header).sequence;
  TransportBuffer& kept = channel->resendBuffer;
  if (reliable && repeat != 0 && kept.used >= kChannelHeaderBytes) {
    // Looks for the start of the repeats. With sequence 10, repeat 2 and 8 as the oldest kept
    // number, t starts at 6 and moves up to 8, so message 8 is queued ahead of 10.
    uint16_t t = uint16_t(sequence - 2 * repeat);
    if (t != 0) {
      const uint16_t oldest = ReadChannelHeader(kept.data).sequence;
      while (t < sequence && !SeqSame(t, oldest)) t = uint16_t(t + 2);
      uint32_t offset = 0;
      while (offset < kept.used) {
        const uint32_t n = QueuedMessageSize(kept.data + offset, kept.used - offset);
        if (n == 0) break;  // kept messages are whole
        if (SeqSame(ReadChannelHeader(kept.data + offset).sequence, t) &&
            connection->QueueSend(kept.data + offset, n, 0) == 0)
          return 0;
        // Moves in step with the walk, since neighbouring kept messages are 2 apart.
        t = uint16_t(t + 2);
        offset += n;
      }
      // Sends the repeats before the new header enters the queue; a flush after it would find a
      // message without its payload.
      connection->PackAndFlush();
    }
  }
  // Queued without a flush, because a header whose payload is not there yet cannot be framed and
  // would be erased. The second call completes the message and flushes, even when the payload is
  // empty.
  if (connection->QueueSend(header, kChannelHeaderBytes, 0) == 0) return 0;
  return connection->QueueSend(data + 2, size - 2, 1);
}

void ChannelSendResendRequest(ReliableChannel* channel, ChannelConnection* connection) {
  uint8_t header[kChannelHeaderBytes] = {};
  ChannelStampHeader(channel, header, kChannelResendRequest, kChannelResendRequestBytes,
                     kChannelResendRequestBytes);
  if (connection->QueueSend(header, kChannelHeaderBytes, 0) == 0) return;
  const uint16_t first = channel->expectedSequence;
  uint16_t last = channel->receiveMark;
  const TransportBuffer& hold = channel->holdBuffer;
  // Asks only for what is missing before the first held message. With 8 expected, mark 14 and 12
  // held first, the range is 8 to 10; with nothing held it runs to 14.
  if (hold.used >= kChannelHeaderBytes) {
    const uint16_t held = ReadChannelHeader(hold.data).sequence;
    if (SeqIsAcknowledged(held, channel->receiveMark)) last = uint16_t(held - 2);
  }
  uint8_t payload[kChannelResendRequestBytes];
  StoreBE16(payload, first);
  StoreBE16(payload + 2, last);
  connection->QueueSend(payload, sizeof(payload), 1);
}

// `count` is the whole message, header included, as that is what gets stored.
uint32_t ChannelUnackedHasRoom(const ReliableChannel* channel, uint32_t count) {
  const TransportBuffer& kept = channel->resendBuffer;
  return kept.capacity - kept.used >= count ? 1u : 0u;
}

uint32_t ChannelStoreUnacked(ReliableChannel* channel, const uint8_t* message, uint32_t count) {
  return ChannelStoreForResend(channel, message, count) ? 1u : 0u;
}

// Answers in any state, so a peer that repeats its request because the accept was lost gets
// another one.
int32_t ChannelOnConnectRequest(ReliableChannel* channel, ChannelConnection* connection) {
  ChannelSendAccept(channel, connection);
  ChannelEnterConnected(channel, connection);
  return 0;
}

int32_t ChannelOnConnectAccept(ReliableChannel* channel, ChannelConnection* connection) {
  ChannelEnterConnected(channel, connection);
  return 0;
}

int32_t ChannelOnDisconnect(ReliableChannel* channel, ChannelConnection* connection) {
  const uint32_t state = connection->GetState();
  // In other states the message is consumed without an answer.
  if (state != kChannelStateConnected && state != kChannelStateFailed) return 0;
  ChannelSendDisconnectAck(channel, connection);
  // Bounds the wait in the disconnecting state if nothing more arrives. A timer that already runs
  // keeps its start, so repeated disconnects do not extend it.
  if (!connection->SilenceTimerRunning()) connection->StartSilenceTimer();
  connection->SetState(kChannelStateDisconnecting);
  return 0;
}

int32_t ChannelOnDisconnectAck(ReliableChannel*, ChannelConnection* connection) {
  connection->StopSilenceTimer();
  connection->SetState(kChannelStateDisconnected);
  connection->DetachFromPort();
  return 0;
}

void ChannelCheckGap(ReliableChannel* channel, ChannelConnection* connection) {
  if (channel->expectedSequence == channel->receiveMark || channel->gapTimer.running == 0) return;
  // The first request waits the 200 ms set when the gap was found; the later ones wait
  // kChannelGapRepeatDelayMs, set below after each request.
  if (TimerElapsedMs(&channel->gapTimer) < channel->gapDelayMs) return;
  ChannelSendResendRequest(channel, connection);
  channel->gapDelayMs = kChannelGapRepeatDelayMs;
  RestartTimer(&channel->gapTimer);
}

void ChannelAckStep(ReliableChannel* channel, ChannelConnection* connection) {
  // A quarter of the time-out lets a side with nothing to say still be heard several times within
  // a time-out of that length: 8000 ms gives an acknowledgement after 2000 ms. Enough reliable
  // payload received brings it forward.
  const uint32_t limit = connection->GetSilenceTimeout() / 4;
  if (TimerElapsedMs(&channel->lastSendTimer) < limit &&
      channel->reliableBytesSinceSend < kChannelAckPayloadBytes)
    return;
  if (ChannelSendAck(channel, connection) == 0) connection->OnAckSendFailed();
  RestartTimer(&channel->lastSendTimer);
  // Something behind the highest number seen is still missing (compared in
  // the 16-bit number space, so the wrap past 65535 asks for nothing).
  if (uint16_t(channel->expectedSequence - 2) != channel->receiveMark)
    ChannelSendResendRequest(channel, connection);
}

void ChannelTimersStep(ReliableChannel* channel, ChannelConnection* connection) {
  ChannelAckStep(channel, connection);
  if (connection->SilenceExpired()) connection->OnSilence();
}

void ChannelResendTail(ReliableChannel* channel, ChannelConnection* connection) {
  const TransportBuffer& kept = channel->resendBuffer;
  // While headers are still going out, their numbers show the peer what it lacks and it can ask by
  // itself; only a pause needs this repeat.
  if (kept.used < kChannelHeaderBytes || TimerElapsedMs(&channel->lastSendTimer) < kChannelTailResendMs)
    return;
  // Spaces the repeats. ChannelStampHeader clears this timer, so a new message begins a new wait.
  if (channel->tailTimer.running != 0 && TimerElapsedMs(&channel->tailTimer) < kChannelTailResendMs) return;
  uint32_t newest = 0, size = 0;
  // Messages differ in length, so the last one can only be found by walking from the front.
  for (uint32_t offset = 0; offset < kept.used;) {
    const uint32_t n = QueuedMessageSize(kept.data + offset, kept.used - offset);
    if (n == 0) break;  // kept messages are whole
    newest = offset;
    size = n;
    offset += n;
  }
  if (size == 0) return;
  // Sent straight from the store with its old number and old acknowledgement. lastSendTimer is not
  // restarted here, as the copy tells the peer nothing new about what was received.
  connection->TransportSend(kept.data + newest, size);
  RestartTimer(&channel->tailTimer);
}

void ChannelPeriodicStep(ReliableChannel* channel, ChannelConnection* connection) {
  // Runs first because it can advance expectedSequence; the gap check and the acknowledgement
  // below then work with the current number.
  ChannelDeliverHeld(channel, connection);
  ChannelCheckGap(channel, connection);
  // Mended: a reliable message was only sent again when the peer asked for
  // it, and the peer asks only for a gap it sees behind a later message;
  // when the last message before a pause was lost (a join's, a set-up's)
  // both sides waited on each other until the exchange timed out. The newest
  // kept message goes again while it waits for its acknowledgement.
  ChannelResendTail(channel, connection);
  ChannelTimersStep(channel, connection);
}

uint32_t ConnectionFlushQueue(ReliableChannel* channel, ChannelConnection* connection,
                              TransportBuffer* queue) {
  uint32_t offset = 0;
  while (queue->used > offset) {
    uint8_t* message = queue->data + offset;
    const uint32_t size = QueuedMessageSize(message, queue->used - offset);
    if (size == 0) {
      // Only whole messages are queued; anything else cannot be framed.
      TransportBufferErase(queue, offset, 0);
      break;
    }
    const bool reliable = IsReliable(message);
    // A reliable message waits in place until the kept messages have room
    // for it; the ones after it go.
    if (reliable && !ChannelUnackedHasRoom(channel, size)) {
      // Stepping over the waiting message makes `offset` the start of the next one; later erases
      // happen there and leave the waiting bytes in front untouched.
      offset += size;
      continue;
    }
    // A negative result stops the flush with this message still in the queue.
    if (connection->TransportSend(message, size) < 0) return 0;
    // Must come before the erase, since `message` points into the queue. A repeated message is
    // still kept under its number, so no second copy is stored.
    if (reliable) ChannelStoreUnacked(channel, message, size);
    TransportBufferErase(queue, offset, size);
  }
  RestartTimer(&channel->lastSendTimer);
  return 1;
}

uint32_t ConnectionPackAndFlush(ReliableChannel* channel, ChannelConnection* connection,
                                TransportBuffer* queue) {
  while (queue->used != 0) {
    uint32_t total = 0;
    while (total < queue->used) {
      const uint32_t size = QueuedMessageSize(queue->data + total, queue->used - total);
      // The limit applies from the second message on; a first message above it goes alone, or it
      // would block the queue for good.
      if (size == 0 || (total != 0 && total + size > kTransportDatagramLimit)) break;
      // Ends the datagram here instead of skipping the message as ConnectionFlushQueue does,
      // because one send takes an unbroken run from the front of the queue.
      if (IsReliable(queue->data + total) && !ChannelUnackedHasRoom(channel, size)) break;
      total += size;
    }
    if (total == 0) {
      // Nothing could be taken for one of two reasons: the front cannot be framed, and the queue
      // is dropped, or it is a reliable message without room, and it stays.
      if (QueuedMessageSize(queue->data, queue->used) == 0) TransportBufferErase(queue, 0, 0);
      break;  // a reliable message waits for room
    }
    // Packed, the first length field counts every byte after the first
    // header on the wire (the transport adds its 6 to it); the later ones
    // carry the transport's 6 as well, so that every message of the
    // datagram reads alike on the other side. The queued (and kept)
    // messages keep their own fields.
    const uint32_t firstSize = QueuedMessageSize(queue->data, queue->used);
    // Saved because the packed total overwrites it; the later fields can be restored by
    // subtraction.
    const uint16_t ownLength = LoadBE16(queue->data);
    if (total > firstSize) {
      // Two messages of 20 and 28 bytes make a total of 48, so the first field becomes 40.
      StoreBE16(queue->data, uint16_t(total - kChannelHeaderBytes));
      // The walk steps by payload length, so changing the length fields on the way does not
      // disturb it.
      for (uint32_t at = firstSize; at < total; at += QueuedMessageSize(queue->data + at, total - at))
        StoreBE16(queue->data + at, uint16_t(LoadBE16(queue->data + at) + kChannelLengthFieldBias));
    }
    const int32_t sent = connection->TransportSend(queue->data, total);
    // The fields are restored before the result is looked at, so a failed send leaves the queue as
    // it was and the copies stored below carry their own lengths.
    StoreBE16(queue->data, ownLength);
    for (uint32_t at = firstSize; at < total; at += QueuedMessageSize(queue->data + at, total - at))
      StoreBE16(queue->data + at, uint16_t(LoadBE16(queue->data + at) - kChannelLengthFieldBias));
    if (sent < 0) return 0;
    // Copies go to resendBuffer while the bytes are still in the queue; the erase after the loop
    // removes the whole run at once.
    for (uint32_t at = 0; at < total;) {
      const uint32_t size = QueuedMessageSize(queue->data + at, total - at);
      if (IsReliable(queue->data + at)) ChannelStoreUnacked(channel, queue->data + at, size);
      at += size;
    }
    TransportBufferErase(queue, 0, total);
  }
  RestartTimer(&channel->lastSendTimer);
  return 1;
}
