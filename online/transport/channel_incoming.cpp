#include "online/transport/channel_incoming.h"

#include "base/blob.h"
#include "online/online_data.h"

namespace {

// Header (its length field less the transport's 6) and payload into the ring.
bool ChannelDeliverToRing(ChannelConnection* connection, TransportMessageHeader header,
                          const uint8_t* payload, uint32_t length) {
  header.lengthField = uint16_t(header.lengthField - kChannelLengthFieldBias);
  uint8_t bytes[kChannelHeaderBytes] = {};
  WriteChannelHeader(bytes, header);
  if (connection->DeliveryAppend(bytes, kChannelHeaderBytes) == 0) return false;
  return length == 0 || connection->DeliveryAppend(payload, length) != 0;
}

}  // namespace

ChannelDatagramFault ChannelScreenDatagram(const ReliableChannel* channel, const uint8_t* bytes, uint32_t n) {
  if (bytes == nullptr || n < kChannelHeaderBytes) return ChannelDatagramFault::kTruncated;
  const uint16_t expected = channel->expectedSequence;
  const uint16_t ahead = uint16_t(expected + kChannelSequenceWindow);
  const uint16_t behind = uint16_t(expected - kChannelSequenceWindow);
  // The newest acknowledgement this side took: the one before its oldest
  // kept message, or its last number when it keeps none.
  const TransportBuffer& kept = channel->resendBuffer;
  const uint16_t acked = kept.used >= kChannelHeaderBytes
                             ? uint16_t(ReadChannelHeader(kept.data).sequence - 2)
                             : channel->sendSequence;
  const uint16_t oldestAck = uint16_t(acked - kChannelAckReorderSlack);
  for (uint32_t at = 0; at < n;) {
    if (n - at < kChannelHeaderBytes) return ChannelDatagramFault::kTruncated;
    const TransportMessageHeader h = ReadChannelHeader(bytes + at);
    const uint32_t size = kChannelHeaderBytes + h.payloadLength;
    if (ChannelCheckMessage(bytes + at, n - at, nullptr) == 0) {
      // A header this channel could have sent whose payload is cut short.
      const bool known = ChannelCheckMessage(bytes + at, size, nullptr) == size;
      return size > n - at && known ? ChannelDatagramFault::kTruncated : ChannelDatagramFault::kForged;
    }
    // The peer acknowledges what it received of ours: nothing never sent,
    // nothing far behind what it acknowledged before. A reliable message
    // may be a copy from the peer's resend store, which keeps the
    // acknowledgement it was first sent with however long ago that was
    // (a slow peer repeats messages half a second old and more), so its
    // acknowledgement is held to the first rule alone; a stale one only
    // acknowledges what was acknowledged already.
    const bool repeatable = (h.type & kChannelReliableBit) != 0;
    if (SeqNewer(h.ackSequence, channel->sendSequence) || (!repeatable && SeqNewer(oldestAck, h.ackSequence)))
      return ChannelDatagramFault::kForged;
    if (SeqNewer(h.sequence, ahead) || SeqNewer(behind, h.sequence)) return ChannelDatagramFault::kOutOfOrder;
    at += size;
  }
  return ChannelDatagramFault::kNone;
}

const char* ChannelDatagramFaultName(ChannelDatagramFault fault) {
  switch (fault) {
    case ChannelDatagramFault::kForged:
      return "forged";
    case ChannelDatagramFault::kTruncated:
      return "truncated";
    case ChannelDatagramFault::kOutOfOrder:
      return "out-of-order";
    case ChannelDatagramFault::kNone:
      break;
  }
  return "";
}

void ChannelDeliverHeld(ReliableChannel* channel, ChannelConnection* connection) {
  TransportBuffer& hold = channel->holdBuffer;
  while (hold.used != 0) {
    TransportMessageHeader h;
    const uint32_t size = ChannelCheckMessage(hold.data, hold.used, &h);
    if (size == 0) {
      // Only whole checked messages are ever held; anything else cannot be framed.
      hold.used = 0;
      return;
    }
    if (!SeqSame(h.sequence, channel->expectedSequence)) return;
    if (!connection->OutgoingHasRoom(size) || !connection->DeliveryHasRoom(size)) return;
    ChannelDeliverToRing(connection, h, hold.data + kChannelHeaderBytes, h.payloadLength);
    TransportBufferErase(&hold, 0, size);
    channel->expectedSequence = uint16_t(channel->expectedSequence + 2);
    if (!SeqNewer(channel->receiveMark, h.sequence)) channel->receiveMark = uint16_t(h.sequence & 0xFFFE);
  }
}

int32_t ChannelOnReliableData(ReliableChannel* channel, ChannelConnection* connection,
                              const TransportMessageHeader& header, const uint8_t* payload, uint32_t length) {
  const int32_t keep = -int32_t(length);
  if (SeqSame(header.sequence, channel->expectedSequence)) {
    if (!connection->DeliveryHasRoom(length + kChannelHeaderBytes)) return keep;
    ChannelDeliverToRing(connection, header, payload, length);
    channel->expectedSequence = uint16_t(channel->expectedSequence + 2);
    ChannelDeliverHeld(channel, connection);
    // Held messages left behind a further gap: that gap is asked for as a new
    // one (the expected message stopped the timer), even when nothing newer
    // arrives any more.
    if (channel->holdBuffer.used != 0 && channel->gapTimer.running == 0) {
      channel->gapDelayMs = 200;
      TimerStart(&channel->gapTimer);
    }
    return int32_t(length);
  }
  if (!SeqNewer(header.sequence, channel->expectedSequence)) return int32_t(length);  // delivered already
  TransportBuffer& hold = channel->holdBuffer;
  if (hold.capacity - hold.used < length + kChannelHeaderBytes) return keep;
  uint32_t at = 0;
  while (at < hold.used) {
    TransportMessageHeader held;
    const uint32_t size = ChannelCheckMessage(hold.data + at, hold.used - at, &held);
    if (size == 0) break;  // never: only whole messages are held
    if (SeqSame(held.sequence, header.sequence)) return int32_t(length);  // duplicate
    if (SeqNewer(held.sequence, header.sequence)) break;
    at += size;
  }
  uint8_t bytes[kChannelHeaderBytes] = {};
  WriteChannelHeader(bytes, header);
  if (ByteBufferInsert(&hold, at, bytes, kChannelHeaderBytes) == 0) return keep;
  if (length != 0 && ByteBufferInsert(&hold, at + kChannelHeaderBytes, payload, length) == 0) {
    TransportBufferErase(&hold, at, kChannelHeaderBytes);
    return keep;
  }
  return int32_t(length);
}

int32_t ChannelOnUnreliableData(ReliableChannel*, ChannelConnection* connection,
                                const TransportMessageHeader& header, const uint8_t* payload,
                                uint32_t length) {
  // Header and payload go in together or not at all (unreliable data is
  // dropped), so the ring never holds a header without its payload.
  if (connection->DeliveryHasRoom(kChannelHeaderBytes + length))
    ChannelDeliverToRing(connection, header, payload, length);
  return int32_t(length);
}

int32_t ChannelResend(ReliableChannel* channel, ChannelConnection* connection, const TransportMessageHeader&,
                      const uint8_t* payload, uint32_t length) {
  if (length < kChannelResendRequestBytes) return int32_t(length);
  uint16_t first = LoadBE16(payload);
  const uint16_t last = LoadBE16(payload + 2);
  TransportBuffer& kept = channel->resendBuffer;
  uint32_t offset = 0;
  while (offset < kept.used) {
    TransportMessageHeader h;
    const uint32_t size = ChannelStoredMessageSize(kept.data + offset, kept.used - offset, &h);
    if (size == 0) break;  // kept messages are whole; nothing else is sent
    if (SeqSame(h.sequence, first)) {
      if (connection->TransportSend(kept.data + offset, size) == 0) break;
      first = uint16_t(first + 2);
      offset += size;
    } else if (SeqNewer(h.sequence, first)) {
      break;
    } else {
      offset += size;
    }
    if (last < first) break;
  }
  return int32_t(length);
}

bool ChannelAppendDatagram(ReliableChannel* channel, const uint8_t* bytes, uint32_t n) {
  TransportBuffer& in = channel->incomingBuffer;
  const uint32_t at = in.used;
  if (TransportBufferAppend(&in, bytes, n) == 0) return false;
  // Mended: the first message of a packed datagram was taken with the
  // datagram's length word as its own, so when it was the copy that got
  // through (a kept message sent again ahead of a new one, its first copy
  // lost) the layer above could not frame it and dropped it: one lost
  // datagram held the peer's lockstep until the match timed out. Every
  // message's game data is its whole payload, so that is its length.
  if (n >= kChannelHeaderBytes) {
    const TransportMessageHeader first = ReadChannelHeader(in.data + at);
    if (kChannelHeaderBytes + uint32_t(first.payloadLength) < n)
      StoreBE16(in.data + at, uint16_t(first.payloadLength + kChannelLengthFieldBias));
  }
  return true;
}

void ChannelProcessIncoming(ReliableChannel* channel, ChannelConnection* connection) {
  TransportBuffer& in = channel->incomingBuffer;
  if (in.used == 0) return;
  connection->RestartSilenceTimer();
  uint32_t offset = 0;
  while (offset < in.used) {
    TransportMessageHeader h;
    const uint32_t size = ChannelCheckMessage(in.data + offset, in.used - offset, &h);
    if (size == 0) {
      TransportBufferErase(&in, offset, in.used - offset);
      return;
    }
    ChannelProcessHeader(channel, h);
    const uint8_t* payload = in.data + offset + kChannelHeaderBytes;
    int32_t r = 0;
    switch (h.type) {
      case kChannelReliableData:
        r = ChannelOnReliableData(channel, connection, h, payload, h.payloadLength);
        break;
      case kChannelUnreliableData:
        r = ChannelOnUnreliableData(channel, connection, h, payload, h.payloadLength);
        break;
      case kChannelResendRequest:
        r = ChannelResend(channel, connection, h, payload, h.payloadLength);
        break;
      case kChannelAckOnly:
        break;
      default:
        r = connection->OnControlMessage(channel, h);
        break;
    }
    // A consumed message leaves whole, payload and all: a header-only type
    // that arrives with a payload must not have it read as further messages.
    if (r >= 0) {
      TransportBufferErase(&in, offset, size);
    } else {
      offset += size;
    }
  }
}
