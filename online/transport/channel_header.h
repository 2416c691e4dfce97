// The reliable channel's wire header and its sequence arithmetic. Every
// message between two peers starts with an 8-byte big-endian header; reliable
// messages take even numbers, everything else the send number plus 1, so
// bit 0 marks a message that is not reliable and number comparisons that ask
// "the same message?" ignore it. Numbers are 16-bit and wrap: the order below
// keeps numbers on both sides of the wrap in order.
#pragma once

#include <cstdint>

#include "online/online_timer.h"
#include "online/transport/transport_buffer.h"

// Wire size of a header.
inline constexpr uint32_t kChannelHeaderBytes = 8;
// Bit of the message type that marks a reliable (numbered, kept, ordered) message.
inline constexpr uint32_t kChannelReliableBit = 0x10;

// A data message's length field carries the game-data length plus this.
inline constexpr uint16_t kChannelLengthFieldBias = 6;
// Payload bytes of a resend request: first and last number.
inline constexpr uint32_t kChannelResendRequestBytes = 4;

// Message types.
inline constexpr uint32_t kChannelConnectRequest = 1;
inline constexpr uint32_t kChannelConnectAccept = 2;
inline constexpr uint32_t kChannelUnreliableData = 3;
inline constexpr uint32_t kChannelResendRequest = 4;
inline constexpr uint32_t kChannelDisconnect = 5;
inline constexpr uint32_t kChannelDisconnectAck = 6;
inline constexpr uint32_t kChannelAckOnly = 7;
inline constexpr uint32_t kChannelReliableData = 17;

// A header as its fields; the wire form is read and written only through
// ReadChannelHeader/WriteChannelHeader.
struct TransportMessageHeader {
  uint16_t lengthField = 0;  // game-data length as on the wire (the transport's +6 included)
  uint16_t sequence = 0;
  uint16_t ackSequence = 0;    // bits 31..16 of the word at offset 4
  uint16_t payloadLength = 0;  // bits 15..5: 0..2047
  uint8_t type = 0;            // bits 4..0
};

TransportMessageHeader ReadChannelHeader(const uint8_t* bytes);
void WriteChannelHeader(uint8_t* bytes, const TransportMessageHeader& header);

// The size (8 + payload) of the message that starts at `bytes` when it is
// one this channel can take from `available` received bytes, else 0: fewer
// than 8 bytes, a payload past the bytes, a type this system never sends, a
// resend request without its two numbers, or a data message whose length
// field is below the transport's 6. A 0 drops the rest of the datagram.
uint32_t ChannelCheckMessage(const uint8_t* bytes, uint32_t available, TransportMessageHeader* header);

// The size (8 + payload) of the whole message at `bytes` among `available`
// bytes of this side's own store or queue, else 0. Stored messages keep
// their length field as the layer above wrote it (the transport adds its 6
// only on the wire), so they are framed by their payload length alone.
uint32_t ChannelStoredMessageSize(const uint8_t* bytes, uint32_t available, TransportMessageHeader* header);

// Sequence order: x is newer than y.
bool SeqNewer(uint16_t x, uint16_t y);
// x and y name the same message (bit 0 ignored).
inline bool SeqSame(uint16_t x, uint16_t y) { return ((x ^ y) & 0xFFFE) == 0; }
// 1 when the message numbered `sequence` is covered by the acknowledgement
// number `ack`: the same message or an older one.
int SeqIsAcknowledged(uint16_t sequence, uint16_t ack);

// The channel every peer transport embeds: its buffers, numbering and timers.
struct ReliableChannel {
  TransportBuffer resendBuffer;         // reliable messages sent, not yet acknowledged, oldest first
  TransportBuffer incomingBuffer;       // received bytes not yet parsed
  TransportBuffer holdBuffer;           // reliable messages received ahead of expectedSequence
  uint16_t sendSequence = 0;            // last reliable number stamped
  uint16_t receiveMark = 0;             // highest number seen from the peer, bit 0 cleared
  uint16_t expectedSequence = 2;        // next reliable number expected from the peer
  uint16_t gapDelayMs = 200;            // wait until the next resend request
  OnlineTimer gapTimer;                 // runs while a gap is outstanding
  OnlineTimer lastSendTimer;            // restarted whenever a header is stamped
  OnlineTimer tailTimer;                // since the newest kept message last went again (ChannelResendTail)
  TransportBuffer auxBuffer;            // the transport's receive buffer
  uint32_t reliableBytesSinceSend = 0;  // reliable payload bytes received since our last header
  uint32_t channelFlag = 1;
};

// Send 0, highest seen 0, expected 2, gap delay 200, the timers cleared.
void ChannelSequenceInit(ReliableChannel* channel);
// Fills the 8 bytes at `header` (zeroed by the caller) for a message about to
// be queued and returns 8: reliable types advance the send number by 2.
uint32_t ChannelStampHeader(ReliableChannel* channel, uint8_t* header, uint32_t type, uint32_t payloadLength,
                            uint16_t gameDataLength);
// The bookkeeping every received header triggers: stored messages it
// acknowledges leave the resend buffer; the receive mark, the gap timer and
// the reliable-bytes counter follow its number and type.
void ChannelProcessHeader(ReliableChannel* channel, const TransportMessageHeader& header);

// A new channel: empty buffers of their working sizes, initial numbers, flag 1. False when a
// block could not be had (that buffer then holds nothing).
bool ReliableChannelCtor(ReliableChannel* channel);
// Back to the initial numbers with empty buffers, the blocks kept; both timers stopped.
ReliableChannel* ReliableChannelReset(ReliableChannel* channel);
// Frees the four blocks.
void ChannelDtor(ReliableChannel* channel);
// Makes `channel` a copy of `other`: the four buffers (own blocks) and the
// numbers and timers; the reliable-bytes counter and the flag stay. Returns channel.
ReliableChannel* ChannelAssign(ReliableChannel* channel, const ReliableChannel& other);
// Keeps a sent reliable message (header and payload, `size` bytes) until the
// peer acknowledges it; false when its number is already kept or it is not a
// whole message.
bool ChannelStoreForResend(ReliableChannel* channel, const uint8_t* message, uint32_t size);
