/*
 * Builds each control body in a local array and passes it to one shared routine that stores it in
 * a message buffer, and parses received bodies back into values. Counted bodies go through a
 * common check of the count word against the stored length before a reader applies its own layout.
 * Readers finish their checks before writing any output.
 */
#include "online/session/control_bodies.h"

#include <cstring>

#include "base/blob.h"

namespace {

constexpr uint32_t kAddressPortAt = 4 + kPeerAddressBlockBytes;

// The length is tested before the buffer is touched, so a refused body leaves the earlier message
// in place.
uint32_t SetBody(MessageBuffer* buffer, const uint8_t* body, uint32_t length) {
  if (length > kMessageBlockBytes) return 0;
  MessageBufferSetFirst(buffer, body, length);
  buffer->secondLength = 0;
  buffer->sendOption = 1;
  return 1;
}

// The body's view when its count word says exactly what follows it.
bool CountedBody(const MessageBuffer& buffer, ByteView* body) {
  // A length beyond the block becomes an empty view, which has no count word and is therefore
  // refused.
  const ByteView view(buffer.first, buffer.firstLength <= kMessageBlockBytes ? buffer.firstLength : 0);
  const std::optional<uint32_t> count = view.BE32(0);
  // The sum is taken in 64 bits: in 32 bits a count of 0xFFFFFFFF plus 4 would wrap to 3. A word
  // body passes with count 4 and 8 bytes in all.
  if (!count || uint64_t(*count) + 4 != view.size()) return false;
  *body = view;
  return true;
}

}  // namespace

void WriteAddressImage(uint8_t* out, const PeerAddress& address) {
  // Clears the bytes around the block and port too, so nothing left in the caller's memory reaches
  // the wire.
  std::memset(out, 0, kAddressImageBytes);
  std::memcpy(out + 4, address.block, kPeerAddressBlockBytes);
  StoreBE16(out + kAddressPortAt, address.port);
}

void ReadAddressImage(const uint8_t* in, PeerAddress* address) {
  std::memcpy(address->block, in + 4, kPeerAddressBlockBytes);
  address->port = LoadBE16(in + kAddressPortAt);
}

uint32_t WriteMemberInfoBody(const MemberInfo& info, MessageBuffer* buffer) {
  // The head is subtracted from the limit rather than added to blobLength, where a huge length
  // could wrap and pass.
  if (info.blobLength > kMessageBlockBytes - kMemberInfoHeadBytes) return 0;
  uint8_t body[kMessageBlockBytes] = {};
  // The count leaves out its own 4 bytes: a 10-byte blob gives 62 in a 66-byte body.
  StoreBE32(body, kMemberInfoHeadBytes - 4 + info.blobLength);
  StoreBE32(body + 4, uint32_t(info.key));
  WriteAddressImage(body + 8, info.address);
  StoreBE32(body + 52, info.blobLength);
  std::memcpy(body + kMemberInfoHeadBytes, info.blob, info.blobLength);
  return SetBody(buffer, body, kMemberInfoHeadBytes + info.blobLength);
}

uint32_t ReadMemberInfoBody(const MessageBuffer& buffer, MemberInfo* info) {
  ByteView body;
  if (!CountedBody(buffer, &body) || body.size() < kMemberInfoHeadBytes) return 0;
  const uint32_t n = *body.BE32(52);
  if (uint64_t(kMemberInfoHeadBytes) + n != body.size() || n > kMessageBlockBytes) return 0;
  info->key = int32_t(*body.BE32(4));
  ReadAddressImage(body.data() + 8, &info->address);
  info->blobLength = n;
  std::memcpy(info->blob, body.data() + kMemberInfoHeadBytes, n);
  return 1;
}

uint32_t WriteWordBody(uint32_t value, MessageBuffer* buffer) {
  uint8_t body[kWordBodyBytes];
  StoreBE32(body, kWordBodyBytes - 4);
  StoreBE32(body + 4, value);
  return SetBody(buffer, body, sizeof body);
}

uint32_t ReadWordBody(const MessageBuffer& buffer, uint32_t* value) {
  ByteView body;
  if (!CountedBody(buffer, &body) || body.size() != kWordBodyBytes) return 0;
  *value = *body.BE32(4);
  return 1;
}

uint32_t WriteMemberChunkBody(const MemberChunk& chunk, MessageBuffer* buffer) {
  if (chunk.count > kMaxMemberChunkEntries) return 0;
  uint8_t body[kMessageBlockBytes] = {};
  // The bound on count keeps this within a block. Two entries give 8 + 2 * 52 = 112 bytes and a
  // count word of 108.
  const uint32_t length = kMemberChunkHeadBytes + chunk.count * kMemberEntryBytes;
  StoreBE32(body, length - 4);
  StoreBE32(body + 4, chunk.chunkWord);
  for (uint32_t i = 0; i < chunk.count; ++i) {
    uint8_t* entry = body + kMemberChunkHeadBytes + i * kMemberEntryBytes;
    StoreBE32(entry, chunk.entries[i].key);
    StoreBE32(entry + 4, chunk.entries[i].hostFlag);
    WriteAddressImage(entry + 8, chunk.entries[i].address);
  }
  return SetBody(buffer, body, length);
}

uint32_t ReadMemberChunkBody(const MessageBuffer& buffer, MemberChunk* chunk) {
  ByteView body;
  if (!CountedBody(buffer, &body) || body.size() < kMemberChunkHeadBytes) return 0;
  const size_t entriesBytes = body.size() - kMemberChunkHeadBytes;
  // The number of entries is not sent; it follows from the size. 112 bytes leave 104, which is two
  // entries; 100 bytes leave 92, not a multiple of 52, and are refused. A bare 8-byte head is a
  // valid chunk with no entries.
  if (entriesBytes % kMemberEntryBytes != 0 || entriesBytes / kMemberEntryBytes > kMaxMemberChunkEntries)
    return 0;
  chunk->chunkWord = *body.BE32(4);
  chunk->count = uint32_t(entriesBytes / kMemberEntryBytes);
  for (uint32_t i = 0; i < chunk->count; ++i) {
    const uint8_t* entry = body.data() + kMemberChunkHeadBytes + i * kMemberEntryBytes;
    chunk->entries[i].key = LoadBE32(entry);
    chunk->entries[i].hostFlag = LoadBE32(entry + 4);
    ReadAddressImage(entry + 8, &chunk->entries[i].address);
  }
  return 1;
}

uint32_t WriteHostBlobBody(const uint8_t* blob, uint32_t length, MessageBuffer* buffer) {
  // A null blob is accepted only with length 0, and the copy below is then skipped because memcpy
  // must not be given a null pointer.
  if (length > kMaxHostBlobBytes || (length != 0 && blob == nullptr)) return 0;
  uint8_t body[kMessageBlockBytes] = {};
  StoreBE32(body, length + 4);
  StoreBE32(body + 4, length);
  if (length != 0) std::memcpy(body + kHostBlobHeadBytes, blob, length);
  return SetBody(buffer, body, kHostBlobHeadBytes + length);
}

// The blob is not copied: the pointer leads into the buffer's first block and holds only while
// that block is unchanged.
uint32_t ReadHostBlobBody(const MessageBuffer& buffer, const uint8_t** blob, uint32_t* length) {
  ByteView body;
  if (!CountedBody(buffer, &body) || body.size() < kHostBlobHeadBytes) return 0;
  const uint32_t n = *body.BE32(4);
  if (uint64_t(kHostBlobHeadBytes) + n != body.size()) return 0;
  *length = n;
  *blob = body.data() + kHostBlobHeadBytes;
  return 1;
}

uint32_t WriteAddressBody(const PeerAddress& address, MessageBuffer* buffer) {
  uint8_t body[kAddressBodyBytes] = {};
  StoreBE32(body, kAddressBodyBytes - 4);
  // The image starts at 12, after the count and 8 zero bytes: 12 + 44 = 56.
  WriteAddressImage(body + 12, address);
  return SetBody(buffer, body, sizeof body);
}

uint32_t ReadAddressBody(const MessageBuffer& buffer, PeerAddress* address) {
  ByteView body;
  if (!CountedBody(buffer, &body) || body.size() != kAddressBodyBytes) return 0;
  ReadAddressImage(body.data() + 12, address);
  return 1;
}

uint32_t WriteSequenceAckBody(uint8_t sequence, MessageBuffer* buffer) {
  const uint8_t body[kSequenceAckBytes] = {sequence, 0, 0, 0, 0};
  return SetBody(buffer, body, sizeof body);
}

uint32_t ReadSequenceAckBody(const MessageBuffer& buffer, uint8_t* sequence) {
  // Without a count word, the exact length is the only test; the four bytes after the sequence are
  // not looked at.
  if (buffer.firstLength != kSequenceAckBytes) return 0;
  *sequence = buffer.first[0];
  return 1;
}

uint32_t WriteEmptyBody(MessageBuffer* buffer) {
  const uint8_t body[kEmptyBodyBytes] = {};
  return SetBody(buffer, body, sizeof body);
}

uint32_t ReadEmptyBody(const MessageBuffer& buffer) {
  ByteView body;
  return CountedBody(buffer, &body) && body.size() == kEmptyBodyBytes ? 1u : 0u;
}
