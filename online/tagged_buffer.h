// TaggedBuffer: the online library's message encoding. A growable byte
// buffer into which values of fourteen types are written one after another,
// each behind a tag byte that names its type and width, and from which they
// are read back in the same order. Every record the library sends or keeps
// as a byte image goes through it.
//
// Wire format: a tag byte (type in bits 7..4, size code in bits 3..1: 1, 2,
// 3, 4 for 1, 2, 4, 8 bytes; bit 0 the negative flag), then for types 1..11
// the value in that many bytes, for types 12..14 a length field of that
// width and that many bytes. Everything multi-byte is big-endian.
//
// Received bytes are untrusted: every reader checks the bytes it takes
// against the unread bytes, and a failed read leaves its destination (and
// out length) unchanged.
#pragma once

#include <cstdint>

// Value types of the encoding.
inline constexpr uint8_t kTaggedBool = 1;
inline constexpr uint8_t kTaggedChar = 2;
inline constexpr uint8_t kTaggedByte = 3;
inline constexpr uint8_t kTaggedInt16 = 4;
inline constexpr uint8_t kTaggedUInt16 = 5;
inline constexpr uint8_t kTaggedInt32 = 6;
inline constexpr uint8_t kTaggedUInt32 = 7;
inline constexpr uint8_t kTaggedInt64 = 8;
inline constexpr uint8_t kTaggedUInt64 = 9;
inline constexpr uint8_t kTaggedFloat = 10;
inline constexpr uint8_t kTaggedDouble = 11;
inline constexpr uint8_t kTaggedText = 12;
inline constexpr uint8_t kTaggedBlob = 13;
inline constexpr uint8_t kTaggedQword = 14;
// The marker TaggedSizeCodeBytes answers for a size code outside 1..4.
inline constexpr uint32_t kTaggedBadSizeCode = 255;

class TaggedBuffer {
 public:
  explicit TaggedBuffer(uint32_t allocationTag);  // TaggedBufferCtor
  virtual ~TaggedBuffer();                        // TaggedBufferDtor
  TaggedBuffer(const TaggedBuffer&) = delete;
  TaggedBuffer& operator=(const TaggedBuffer&) = delete;

  uint32_t allocationTag;
  uint8_t* data = nullptr;  // owned; null exactly when capacity is 0
  uint32_t capacity = 0;
  uint32_t size = 0;          // bytes written so far
  uint32_t readPosition = 0;  // next byte to read
};

// Object and storage.
void TaggedBufferCtor(TaggedBuffer* buffer, uint32_t allocationTag);
void TaggedBufferDtor(TaggedBuffer* buffer);
void TaggedBufferDeletingDtor(TaggedBuffer* buffer, uint32_t flags);
// Frees the block: data null, capacity 0 (size and read position kept).
void TaggedBufferFreeData(TaggedBuffer* buffer);
// Frees the block, size and read position 0.
void TaggedBufferClear(TaggedBuffer* buffer);
// Grows the block by exactly `extra` bytes (zero-filled, contents kept).
uint32_t TaggedBufferGrow(TaggedBuffer* buffer, uint32_t extra);
// Replaces the contents by a copy of the bytes, read position 0. Null bytes
// answer 1 for a count of 0 and 0 otherwise (buffer untouched); bytes with a
// count of 0 answer 0 (untouched).
uint32_t TaggedBufferAssign(TaggedBuffer* buffer, const void* bytes, uint32_t count);
uint32_t TaggedBufferWriteBytes(TaggedBuffer* buffer, const void* bytes, uint32_t count);
uint32_t TaggedBufferReadBytes(TaggedBuffer* buffer, void* destination, uint32_t count);
// count bytes into the last count bytes of a destination of `width` bytes,
// the leading ones 0xFF when negative is non-zero, else 0 (count <= width).
uint32_t TaggedBufferReadBytesPadded(TaggedBuffer* buffer, uint8_t* destination, uint32_t width,
                                     uint32_t count, uint8_t negative);
// The bytes not yet read.
uint32_t TaggedBufferUnread(const TaggedBuffer* buffer);
uint32_t TaggedSizeCodeBytes(uint32_t sizeCode);
uint32_t TaggedSizeCodeForInt64(int64_t value);

// Tags.
uint32_t TaggedBufferWriteTag(TaggedBuffer* buffer, uint8_t tag, uint32_t length);
// The next tag: its type, its width (types 1..11) or the length its length
// field holds (types 12..14), and its negative flag. 0 for a missing tag,
// type 0 or 15, a missing length field, or a length field whose size code is
// not 1..4.
uint32_t TaggedBufferReadTag(TaggedBuffer* buffer, uint8_t* type, uint32_t* length, uint8_t* negative);

// Typed writers: 1, or 0 when the buffer cannot take the value.
uint32_t TaggedBufferWriteBool(TaggedBuffer* buffer, uint32_t value);
uint32_t TaggedBufferWriteChar(TaggedBuffer* buffer, uint8_t value);
uint32_t TaggedBufferWriteByte(TaggedBuffer* buffer, uint8_t value);
uint32_t TaggedBufferWriteInt16(TaggedBuffer* buffer, int16_t value);
uint32_t TaggedBufferWriteUInt16(TaggedBuffer* buffer, uint16_t value);
uint32_t TaggedBufferWriteInt32(TaggedBuffer* buffer, int32_t value);
uint32_t TaggedBufferWriteUInt(TaggedBuffer* buffer, uint32_t value);
uint32_t TaggedBufferWriteInt64(TaggedBuffer* buffer, int64_t value);
uint32_t TaggedBufferWriteUInt64(TaggedBuffer* buffer, uint64_t value);
uint32_t TaggedBufferWriteFloat(TaggedBuffer* buffer, float value);
uint32_t TaggedBufferWriteDouble(TaggedBuffer* buffer, double value);
// A null text writes nothing and fails; an invalid text writes C2 00.
uint32_t TaggedBufferWriteText(TaggedBuffer* buffer, const char* text);
// Null bytes or a count of 0 write nothing and fail.
uint32_t TaggedBufferWriteBlob(TaggedBuffer* buffer, const void* bytes, uint32_t count);
uint32_t TaggedBufferWriteQword(TaggedBuffer* buffer, uint64_t value);

// Typed readers: 1, or 0 when the value is missing, of another type or
// width, or too long for the destination.
uint32_t TaggedBufferReadBool(TaggedBuffer* buffer, uint32_t* value);
uint32_t TaggedBufferReadChar(TaggedBuffer* buffer, uint8_t* value);
uint32_t TaggedBufferReadByte(TaggedBuffer* buffer, uint8_t* value);
uint32_t TaggedBufferReadInt16(TaggedBuffer* buffer, int16_t* value);
uint32_t TaggedBufferReadUInt16(TaggedBuffer* buffer, uint16_t* value);
uint32_t TaggedBufferReadInt32(TaggedBuffer* buffer, int32_t* value);
uint32_t TaggedBufferReadUInt(TaggedBuffer* buffer, uint32_t* value);
uint32_t TaggedBufferReadInt64(TaggedBuffer* buffer, int64_t* value);
uint32_t TaggedBufferReadUInt64(TaggedBuffer* buffer, uint64_t* value);
uint32_t TaggedBufferReadFloat(TaggedBuffer* buffer, float* value);
uint32_t TaggedBufferReadDouble(TaggedBuffer* buffer, double* value);
// The text bytes without a terminator; length <= capacity.
uint32_t TaggedBufferReadText(TaggedBuffer* buffer, char* destination, uint32_t* length, uint32_t capacity);
uint32_t TaggedBufferReadBlob(TaggedBuffer* buffer, void* destination, uint32_t* length, uint32_t capacity);
uint32_t TaggedBufferReadQword(TaggedBuffer* buffer, uint64_t* value);
