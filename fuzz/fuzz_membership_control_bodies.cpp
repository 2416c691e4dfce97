// A peer's control bodies: the input's bytes as a message's first block,
// read by every body reader; a body that is read is written again and must
// read back the same.
//
// Input: the first block (at most one block's bytes are taken).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "online/message_buffer.h"
#include "online/session/control_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageBuffer buffer;
  MessageBufferSetFirst(&buffer, data, uint32_t(size < kMessageBlockBytes ? size : kMessageBlockBytes));
  MemberInfo info;
  if (ReadMemberInfoBody(buffer, &info)) {
    MessageBuffer again;
    MemberInfo back;
    if (!WriteMemberInfoBody(info, &again) || !ReadMemberInfoBody(again, &back) || back.key != info.key ||
        back.blobLength != info.blobLength || std::memcmp(back.blob, info.blob, info.blobLength) != 0)
      __builtin_trap();
  }
  uint32_t word = 0;
  ReadWordBody(buffer, &word);
  MemberChunk chunk;
  if (ReadMemberChunkBody(buffer, &chunk)) {
    MessageBuffer again;
    MemberChunk back;
    if (!WriteMemberChunkBody(chunk, &again) || !ReadMemberChunkBody(again, &back) ||
        back.count != chunk.count)
      __builtin_trap();
  }
  const uint8_t* blob = nullptr;
  uint32_t length = 0;
  if (ReadHostBlobBody(buffer, &blob, &length)) {
    if (blob < buffer.first || blob + length > buffer.first + buffer.firstLength) __builtin_trap();
  }
  PeerAddress address;
  ReadAddressBody(buffer, &address);
  uint8_t sequence = 0;
  ReadSequenceAckBody(buffer, &sequence);
  ReadEmptyBody(buffer);
  return 0;
}
