/*
 * Converts message headers between their 8 wire bytes and their fields, orders 16-bit sequence
 * numbers across the wrap, and keeps the numbering state and buffers of a ReliableChannel. An
 * outgoing header gets its number and acknowledgement in ChannelStampHeader; ChannelStoreForResend
 * then appends a copy of a reliable message to resendBuffer, and ChannelProcessHeader erases
 * copies from its front as the peer's acknowledgements cover them. That only works while the
 * buffer holds whole messages, oldest first. ReliableChannelCtor has to run before the rest, since
 * it gives the buffers their blocks.
 */
#include "online/transport/channel_header.h"

#include "base/blob.h"
#include "online/online_data.h"

// Reads 8 bytes without a length check, so the caller must have made sure they are there.
TransportMessageHeader ReadChannelHeader(const uint8_t* bytes) {
  TransportMessageHeader h;
  h.lengthField = LoadBE16(bytes);
  h.sequence = LoadBE16(bytes + 2);
  // Example: the word 0x00060091 gives acknowledgement 6, payload length 4 (0x91 >> 5) and type 17
  // (0x91 & 0x1F).
  const uint32_t word = LoadBE32(bytes + 4);
  h.ackSequence = uint16_t(word >> 16);
  h.payloadLength = uint16_t((word >> 5) & 0x7FF);
  h.type = uint8_t(word & 0x1F);
  return h;
}

void WriteChannelHeader(uint8_t* bytes, const TransportMessageHeader& header) {
  StoreBE16(bytes, header.lengthField);
  StoreBE16(bytes + 2, header.sequence);
  // The masks keep an oversized field out of its neighbour: a payload length of 2048 shifted by 5
  // would otherwise set bit 16, the lowest bit of the acknowledgement.
  const uint32_t word = (uint32_t(header.ackSequence) << 16) | (uint32_t(header.payloadLength & 0x7FF) << 5) |
                        uint32_t(header.type & 0x1F);
  StoreBE32(bytes + 4, word);
}

uint32_t ChannelStoredMessageSize(const uint8_t* bytes, uint32_t available, TransportMessageHeader* header) {
  if (bytes == nullptr || available < kChannelHeaderBytes) return 0;
  const TransportMessageHeader h = ReadChannelHeader(bytes);
  // At most 8 + 2047 = 2055, so the sum cannot overflow whatever the bytes hold.
  const uint32_t size = kChannelHeaderBytes + h.payloadLength;
  if (size > available) return 0;
  if (header != nullptr) *header = h;
  return size;
}

uint32_t ChannelCheckMessage(const uint8_t* bytes, uint32_t available, TransportMessageHeader* header) {
  if (bytes == nullptr || available < kChannelHeaderBytes) return 0;
  const TransportMessageHeader h = ReadChannelHeader(bytes);
  const uint32_t size = kChannelHeaderBytes + h.payloadLength;
  if (size > available) return 0;
  switch (h.type) {
    case kChannelConnectRequest:
    case kChannelConnectAccept:
    case kChannelDisconnect:
    case kChannelDisconnectAck:
    case kChannelAckOnly:
      break;
    case kChannelResendRequest:
      // ChannelResend reads two 16-bit numbers from this payload.
      if (h.payloadLength < kChannelResendRequestBytes) return 0;
      break;
    case kChannelUnreliableData:
    case kChannelReliableData:
      // ChannelDeliverToRing subtracts the bias from this field; a value of 5 would wrap to 65535.
      if (h.lengthField < kChannelLengthFieldBias) return 0;
      break;
    default:
      return 0;
  }
  // Written only on success, so a rejected message leaves the caller's header untouched.
  if (header != nullptr) *header = h;
  return size;
}

namespace {

// The low 15 bits of both numbers, the one behind lifted by half the number
// space when the two lie on different sides of bit 15.
void SeqOrderValues(uint16_t x, uint16_t y, uint32_t* lx, uint32_t* ly) {
  *lx = x & 0x7FFFu;
  *ly = y & 0x7FFFu;
  // Example: x = 2 and y = 0xFFFE give 2 and 0x7FFE; y is not the smaller, so x is lifted to
  // 0x8002 and counts as newer. The order holds for numbers less than half the number space apart.
  if (((x ^ y) & 0x8000u) != 0) {
    if (*ly < *lx) {
      *ly += 0x8000u;
    } else {
      *lx += 0x8000u;
    }
  }
}

}  // namespace

// Bit 0 takes part here, unlike in SeqSame: 3 is newer than 2 although both name the same message.
bool SeqNewer(uint16_t x, uint16_t y) {
  uint32_t lx = 0;
  uint32_t ly = 0;
  SeqOrderValues(x, y, &lx, &ly);
  return lx > ly;
}

int SeqIsAcknowledged(uint16_t sequence, uint16_t ack) {
  // Has to come before the ordering, which would call 3 newer than an acknowledgement of 2.
  if (SeqSame(sequence, ack)) return 1;
  uint32_t lx = 0;
  uint32_t ly = 0;
  SeqOrderValues(sequence, ack, &lx, &ly);
  return lx < ly ? 1 : 0;
}

void ChannelSequenceInit(ReliableChannel* channel) {
  channel->sendSequence = 0;
  channel->receiveMark = 0;
  // The peer's first reliable message is numbered 0 + 2. The acknowledgement sent until it arrives
  // is therefore 0, which covers nothing.
  channel->expectedSequence = 2;
  channel->gapDelayMs = 200;
  ClearTriple(&channel->gapTimer);
  ClearTriple(&channel->lastSendTimer);
  ClearTriple(&channel->tailTimer);
}

uint32_t ChannelStampHeader(ReliableChannel* channel, uint8_t* header, uint32_t type, uint32_t payloadLength,
                            uint16_t gameDataLength) {
  ReliableChannel& seq = *channel;
  StoreBE16(header, gameDataLength);
  uint32_t word = LoadBE32(header + 4);
  word = (word & ~(0x7FFu << 5)) | ((payloadLength & 0x7FFu) << 5);
  uint16_t number = 0;
  // After reliable 4, the next reliable message is 6, while any number of others in between carry
  // 5 and leave sendSequence alone.
  if ((type & kChannelReliableBit) != 0) {
    seq.sendSequence = uint16_t(seq.sendSequence + 2);
    number = seq.sendSequence;
  } else {
    number = uint16_t(seq.sendSequence + 1);
  }
  StoreBE16(header + 2, number);
  // The last number received in order: with 8 expected, 6 is acknowledged, even when later
  // messages are already held.
  const uint16_t ack = uint16_t(seq.expectedSequence - 2);
  // Keeps only the payload length set above, so stale acknowledgement or type bits cannot mix with
  // the new ones.
  word = (word & 0x0000FFE0u) | (uint32_t(ack) << 16) | (type & 0x1Fu);
  StoreBE32(header + 4, word);
  ClearTriple(&seq.lastSendTimer);
  TimerStart(&seq.lastSendTimer);
  ClearTriple(&seq.tailTimer);
  // The acknowledgement just written covers what this counter was waiting to report, so
  // ChannelAckStep starts counting afresh.
  channel->reliableBytesSinceSend = 0;
  return kChannelHeaderBytes;
}

void ChannelProcessHeader(ReliableChannel* channel, const TransportMessageHeader& header) {
  ReliableChannel& seq = *channel;
  TransportBuffer& resend = seq.resendBuffer;
  while (resend.used >= kChannelHeaderBytes) {
    const TransportMessageHeader oldest = ReadChannelHeader(resend.data);
    // Kept messages are in number order, so the first one not covered ends the search: with 4, 6
    // and 8 kept, acknowledgement 6 removes 4 and 6.
    if (SeqIsAcknowledged(oldest.sequence, header.ackSequence) == 0) break;
    const uint32_t size = kChannelHeaderBytes + oldest.payloadLength;
    // The stored messages are whole (ChannelStoreForResend); clear the rest should one not be.
    TransportBufferErase(&resend, 0, size <= resend.used ? size : 0);
  }
  // Messages that are not reliable reveal gaps too: number 11 while 8 is expected means reliable
  // 10 was sent, so the mark becomes 10 and the gap timer starts.
  const uint16_t g = header.sequence;
  if (SeqSame(g, seq.expectedSequence)) {
    if (SeqNewer(g, seq.receiveMark)) seq.receiveMark = uint16_t(g & 0xFFFE);
    if (seq.gapTimer.running != 0) TimerStop(&seq.gapTimer);
  } else if (SeqNewer(g, seq.expectedSequence)) {
    // A number beyond the expected one: something is missing.
    seq.receiveMark = uint16_t(g & 0xFFFE);
    // A running timer is left alone, or a steady stream of newer messages would keep putting off
    // the resend request.
    if (seq.gapTimer.running == 0) {
      seq.gapDelayMs = 200;
      TimerStart(&seq.gapTimer);
    }
  }
  if ((header.type & kChannelReliableBit) != 0) channel->reliableBytesSinceSend += header.payloadLength;
}

bool ReliableChannelCtor(ReliableChannel* channel) {
  *channel = ReliableChannel{};
  ChannelSequenceInit(channel);
  bool ok = TransportBufferResize(&channel->holdBuffer, kChannelHoldBytes) != 0;
  // The resize stands before "&& ok" so that it is tried even after an earlier one failed.
  ok = TransportBufferResize(&channel->incomingBuffer, kChannelIncomingBytes) != 0 && ok;
  ok = TransportBufferResize(&channel->auxBuffer, kChannelAuxBytes) != 0 && ok;
  ok = TransportBufferResize(&channel->resendBuffer, kChannelResendBytes) != 0 && ok;
  channel->channelFlag = 1;
  return ok;
}

ReliableChannel* ReliableChannelReset(ReliableChannel* channel) {
  // An erase count of 0 drops everything from the offset on.
  TransportBufferErase(&channel->resendBuffer, 0, 0);
  TransportBufferErase(&channel->incomingBuffer, 0, 0);
  TransportBufferErase(&channel->holdBuffer, 0, 0);
  TransportBufferErase(&channel->auxBuffer, 0, 0);
  channel->sendSequence = 0;
  channel->receiveMark = 0;
  channel->expectedSequence = 2;
  channel->gapDelayMs = 200;
  if (channel->gapTimer.running != 0) TimerStop(&channel->gapTimer);
  if (channel->lastSendTimer.running != 0) TimerStop(&channel->lastSendTimer);
  return channel;
}

void ChannelDtor(ReliableChannel* channel) {
  TransportBufferRelease(&channel->holdBuffer);
  TransportBufferRelease(&channel->incomingBuffer);
  TransportBufferRelease(&channel->auxBuffer);
  TransportBufferRelease(&channel->resendBuffer);
}

ReliableChannel* ChannelAssign(ReliableChannel* channel, const ReliableChannel& other) {
  if (channel == &other) return channel;
  TransportBufferAssign(&channel->resendBuffer, other.resendBuffer);
  TransportBufferAssign(&channel->incomingBuffer, other.incomingBuffer);
  TransportBufferAssign(&channel->holdBuffer, other.holdBuffer);
  TransportBufferAssign(&channel->auxBuffer, other.auxBuffer);
  // The numbers must travel with the buffers: sendSequence continues resendBuffer, and
  // expectedSequence decides when holdBuffer is delivered.
  channel->sendSequence = other.sendSequence;
  channel->receiveMark = other.receiveMark;
  channel->expectedSequence = other.expectedSequence;
  channel->gapDelayMs = other.gapDelayMs;
  channel->gapTimer = other.gapTimer;
  channel->lastSendTimer = other.lastSendTimer;
  channel->tailTimer = other.tailTimer;
  return channel;
}

bool ChannelStoreForResend(ReliableChannel* channel, const uint8_t* message, uint32_t size) {
  if (message == nullptr || size < kChannelHeaderBytes) return false;
  const TransportMessageHeader fresh = ReadChannelHeader(message);
  // The size must match exactly, because later walks step by payload length alone; one extra byte
  // would shift every message behind it.
  if (size != kChannelHeaderBytes + fresh.payloadLength) return false;
  const TransportBuffer& resend = channel->resendBuffer;
  uint32_t offset = 0;
  while (offset + kChannelHeaderBytes <= resend.used) {
    const TransportMessageHeader stored = ReadChannelHeader(resend.data + offset);
    if (SeqSame(stored.sequence, fresh.sequence)) return false;
    offset += kChannelHeaderBytes + stored.payloadLength;
  }
  // Appending keeps the buffer oldest first as long as messages are stored in number order.
  return TransportBufferAppend(&channel->resendBuffer, message, size) != 0;
}
