// The bodies of the membership control messages, written and read with
// explicit byte order (big-endian). Every body but the sequence
// acknowledgement starts with the count of the bytes that follow; the
// readers take a body only when that count, the first block's length and
// every inner length agree, so a peer's body can never lead a copy past a
// block.
#pragma once

#include <cstdint>

#include "online/message_buffer.h"
#include "online/peer_address.h"
#include "online/session/membership_storage.h"

// A PeerAddress on the wire: 4 zero bytes, the address block, the port, 2
// zero bytes.
inline constexpr uint32_t kAddressImageBytes = 44;
// {count, key, address image, blob length} before the blob.
inline constexpr uint32_t kMemberInfoHeadBytes = 56;
// {key, host flag, address image}.
inline constexpr uint32_t kMemberEntryBytes = 52;
// {count, chunk word} before a member list chunk's entries.
inline constexpr uint32_t kMemberChunkHeadBytes = 8;
// The most entries a chunk's block can hold.
inline constexpr uint32_t kMaxMemberChunkEntries =
    (kMessageBlockBytes - kMemberChunkHeadBytes) / kMemberEntryBytes;
// Bit 31 of the chunk word marks the last chunk.
inline constexpr uint32_t kLastChunkBit = 0x80000000u;
// {count, n} before the host blob; the blob fills the rest of the block.
inline constexpr uint32_t kHostBlobHeadBytes = 8;
inline constexpr uint32_t kMaxHostBlobBytes = kMessageBlockBytes - kHostBlobHeadBytes;
// {count 4, word}: kinds 1, 5 and 11.
inline constexpr uint32_t kWordBodyBytes = 8;
// {count 52, 8 zero bytes, address image}: kind 13.
inline constexpr uint32_t kAddressBodyBytes = 56;
// {sequence, 4 zero bytes}: kind 17, without a count.
inline constexpr uint32_t kSequenceAckBytes = 5;
// {count 0}: kind 12.
inline constexpr uint32_t kEmptyBodyBytes = 4;

struct ControlMemberEntry {
  uint32_t key = 0;
  uint32_t hostFlag = 0;
  PeerAddress address;
};

struct MemberChunk {
  uint32_t chunkWord = 0;
  uint32_t count = 0;
  ControlMemberEntry entries[kMaxMemberChunkEntries];
};

void WriteAddressImage(uint8_t* out, const PeerAddress& address);
void ReadAddressImage(const uint8_t* in, PeerAddress* address);

// Each writer replaces the buffer's first block (last word 1): 1, or 0 when
// the body would not fit a block.
uint32_t WriteMemberInfoBody(const MemberInfo& info, MessageBuffer* buffer);
uint32_t WriteWordBody(uint32_t value, MessageBuffer* buffer);
uint32_t WriteMemberChunkBody(const MemberChunk& chunk, MessageBuffer* buffer);
uint32_t WriteHostBlobBody(const uint8_t* blob, uint32_t length, MessageBuffer* buffer);
uint32_t WriteAddressBody(const PeerAddress& address, MessageBuffer* buffer);
uint32_t WriteSequenceAckBody(uint8_t sequence, MessageBuffer* buffer);
uint32_t WriteEmptyBody(MessageBuffer* buffer);

// Each reader: 1 with the body's values; 0, output untouched, when the body
// is not well formed.
uint32_t ReadMemberInfoBody(const MessageBuffer& buffer, MemberInfo* info);
uint32_t ReadWordBody(const MessageBuffer& buffer, uint32_t* value);
uint32_t ReadMemberChunkBody(const MessageBuffer& buffer, MemberChunk* chunk);
// The blob's length and its place in the buffer's block.
uint32_t ReadHostBlobBody(const MessageBuffer& buffer, const uint8_t** blob, uint32_t* length);
uint32_t ReadAddressBody(const MessageBuffer& buffer, PeerAddress* address);
uint32_t ReadSequenceAckBody(const MessageBuffer& buffer, uint8_t* sequence);
uint32_t ReadEmptyBody(const MessageBuffer& buffer);
