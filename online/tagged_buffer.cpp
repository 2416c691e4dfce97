/*
 * Writes typed values into a growable byte buffer and reads them back in the same order, each
 * behind a tag byte. Integer writers pick the shortest width whose range takes the value and pass
 * tag and bytes to WriteTagged; text, blob and qword writers put a length field first through
 * TaggedBufferWriteTag. Fixed-width readers start in BeginFixedRead, and most integers are then
 * widened by ReadPaddedInteger. Writing moves size and reading moves readPosition, so the two do
 * not disturb each other. A failed read does not move the position back over a tag it has already
 * taken.
 */
#include "online/tagged_buffer.h"

#include <bit>
#include <cstring>

#include "base/blob.h"
#include "online/root/online_alloc.h"
#include "online/text_utils.h"

namespace {

// The width bytes the length field of a type-12..14 value needs.
uint32_t LengthSizeCode(uint32_t length) {
  // The answer is a size code, not a byte count: 70000 gives 3, which TaggedSizeCodeBytes turns
  // into a field of 4 bytes.
  if (length < 256) return 1;
  if (length < 65536) return 2;
  return 3;
}

// Appends a tag and `count` low-order bytes of `value`, big-endian.
uint32_t WriteTagged(TaggedBuffer* buffer, uint8_t tag, uint64_t value, uint32_t count) {
  // Room for the tag and a value of at most 8 bytes, so count must not exceed 8.
  uint8_t bytes[9];
  bytes[0] = tag;
  // The highest of the kept bytes goes first: 0x1234 with count 2 gives 12 34, but with count 1
  // only 34, so the caller must choose a count that loses nothing the reader cannot restore.
  for (uint32_t i = 0; i < count; ++i) bytes[1 + i] = uint8_t(value >> (8 * (count - 1 - i)));
  // Tag and value go out in a single write, so a buffer that cannot grow does not end up with a
  // tag lacking its value.
  return TaggedBufferWriteBytes(buffer, bytes, 1 + count);
}

// The common steps of the fixed-width readers: the minimum, the tag, the
// type and width tests, the bytes left. Answers the width, or 0 when the
// read fails (the destination is not touched by the caller then).
struct FixedRead {
  uint32_t width = 0;
  uint8_t negative = 0;
};

// The minimum, the wanted type and the width test describe what a reader accepts. A minimum of 2
// covers the tag and a one-byte value, so bool and char go without the later test of the bytes
// left; the others ask for 1, the tag alone, and have the width checked once it is known. Width
// and flag are handed out only on success.
bool BeginFixedRead(TaggedBuffer* buffer, uint8_t wantedType, uint32_t minimum, bool (*accepts)(uint32_t),
                    bool checkRemaining, FixedRead* out) {
  if (buffer->data == nullptr) return false;
  if (TaggedBufferUnread(buffer) < minimum) return false;
  uint8_t type = 0;
  uint32_t width = 0;
  uint8_t negative = 0;
  if (!TaggedBufferReadTag(buffer, &type, &width, &negative)) return false;
  // A size code outside 1..4 arrives here as width 255, which all five width tests refuse.
  if (type != wantedType || !accepts(width)) return false;
  if (checkRemaining && TaggedBufferUnread(buffer) < width) return false;
  out->width = width;
  out->negative = negative;
  return true;
}

bool ExactlyOne(uint32_t w) { return w == 1; }
bool AtMostOne(uint32_t w) { return w <= 1; }
bool OneOrTwo(uint32_t w) { return w == 1 || w == 2; }
bool AtMostFour(uint32_t w) { return w <= 4; }
bool AtMostEight(uint32_t w) { return w <= 8; }

// An integer of `destWidth` bytes from a value of `width` bytes, its high
// bytes restored from the negative flag.
bool ReadPaddedInteger(TaggedBuffer* buffer, const FixedRead& read, uint32_t destWidth, uint64_t* out) {
  // The callers use a destWidth of 2, 4 or 8. The single byte FB with the flag set becomes FF FF
  // FF FB for a destWidth of 4, which is -5 as a signed number; with the flag clear it becomes 00
  // 00 00 FB, which is 251.
  uint8_t image[8] = {};
  if (!TaggedBufferReadBytesPadded(buffer, image, destWidth, read.width, read.negative)) return false;
  uint64_t v = 0;
  for (uint32_t i = 0; i < destWidth; ++i) v = (v << 8) | image[i];
  *out = v;
  return true;
}

// The initial image of the float readers: only a value narrower than its
// type (which no writer of the library produces) leaves part of it.
constexpr float kFloatReadInitial = 0.0f;
constexpr double kDoubleReadInitial = 0.0;

}  // namespace

TaggedBuffer::TaggedBuffer(uint32_t tag) : allocationTag(tag) {}

TaggedBuffer::~TaggedBuffer() { TaggedBufferDtor(this); }

// For storage that owns no block yet: an old data pointer is overwritten here without being freed.
void TaggedBufferCtor(TaggedBuffer* buffer, uint32_t allocationTag) {
  buffer->allocationTag = allocationTag;
  buffer->data = nullptr;
  buffer->capacity = 0;
  buffer->size = 0;
  buffer->readPosition = 0;
}

void TaggedBufferDtor(TaggedBuffer* buffer) {
  TaggedBufferFreeData(buffer);
  buffer->size = 0;
  buffer->readPosition = 0;
}

void TaggedBufferDeletingDtor(TaggedBuffer* buffer, uint32_t flags) {
  if (buffer == nullptr) return;
  buffer->~TaggedBuffer();
  if (flags & 1) OnlineFree(buffer);
}

// size and readPosition stay because TaggedBufferGrow calls this while swapping blocks and still
// needs them. Callers that drop the contents set both to 0 themselves.
void TaggedBufferFreeData(TaggedBuffer* buffer) {
  if (buffer->data != nullptr) OnlineFreeAlt(buffer->data);
  buffer->data = nullptr;
  buffer->capacity = 0;
}

void TaggedBufferClear(TaggedBuffer* buffer) {
  TaggedBufferFreeData(buffer);
  buffer->size = 0;
  buffer->readPosition = 0;
}

uint32_t TaggedBufferGrow(TaggedBuffer* buffer, uint32_t extra) {
  if (extra == 0) return 1;
  // The sum is made in 64 bits, as in 32 it could wrap to a small number: 0xFFFFFFF0 plus 0x20
  // would come out as 0x10.
  const uint64_t grown = uint64_t(buffer->capacity) + extra;
  if (grown > 0xFFFFFFFFu) return 0;
  // The tag is set just for this allocation and goes back to 0 before the result is tested, so a
  // failure resets it as well.
  SetOnlineAllocTag(buffer->allocationTag);
  auto* block = static_cast<uint8_t*>(OnlineAllocFlags(uint32_t(grown), 16));
  SetOnlineAllocTag(0);
  if (block == nullptr) return 0;
  OnlineMemZero(block, uint32_t(grown));
  // The old block is released only after the new one exists and holds its bytes, so a failed
  // growth leaves the contents as they were.
  if (buffer->data != nullptr) OnlineMemCopy(block, buffer->data, buffer->capacity);
  TaggedBufferFreeData(buffer);
  buffer->data = block;
  buffer->capacity = uint32_t(grown);
  return 1;
}

uint32_t TaggedBufferAssign(TaggedBuffer* buffer, const void* bytes, uint32_t count) {
  if (bytes == nullptr) return count == 0 ? 1 : 0;
  if (count == 0) return 0;
  // The old contents go before the new block is requested, so bytes must not point into this
  // buffer, and a failed growth leaves it empty. With capacity now 0, the growth gives a block of
  // exactly count bytes.
  TaggedBufferFreeData(buffer);
  buffer->readPosition = 0;
  buffer->size = 0;
  if (!TaggedBufferGrow(buffer, count)) return 0;
  OnlineMemCopy(buffer->data, bytes, count);
  buffer->size = count;
  return 1;
}

uint32_t TaggedBufferWriteBytes(TaggedBuffer* buffer, const void* bytes, uint32_t count) {
  // The test asks for one byte more than count, so a block that would be filled exactly grows too:
  // capacity 5, size 3 and count 2 lead to a capacity of 7. Growing by count is enough as long as
  // size lies within capacity.
  if (uint64_t(buffer->capacity) < uint64_t(buffer->size) + count + 1) {
    if (!TaggedBufferGrow(buffer, count)) return 0;
  }
  // A count of 0 succeeds before the null test, which lets an empty text be written.
  if (count == 0) return 1;
  if (bytes == nullptr) return 0;
  OnlineMemCopy(buffer->data + buffer->size, bytes, count);
  buffer->size += count;
  return 1;
}

uint32_t TaggedBufferReadBytes(TaggedBuffer* buffer, void* destination, uint32_t count) {
  if (TaggedBufferUnread(buffer) < count) return 0;
  if (count != 0) {
    if (buffer->data == nullptr) return 0;
    OnlineMemCopy(destination, buffer->data + buffer->readPosition, count);
  }
  buffer->readPosition += count;
  return 1;
}

uint32_t TaggedBufferReadBytesPadded(TaggedBuffer* buffer, uint8_t* destination, uint32_t width,
                                     uint32_t count, uint8_t negative) {
  // Must come before the memset below, whose length width - count would wrap for a larger count.
  if (count > width) return 0;
  // The bytes are put together in a local image, so destination stays untouched if the read fails.
  uint8_t image[8];
  if (width > sizeof image) return 0;
  std::memset(image, negative ? 0xFF : 0x00, width - count);
  if (!TaggedBufferReadBytes(buffer, image + (width - count), count)) return 0;
  std::memcpy(destination, image, width);
  return 1;
}

uint32_t TaggedBufferUnread(const TaggedBuffer* buffer) {
  // A position beyond size counts as nothing left; the bare subtraction would wrap to a huge
  // number.
  return buffer->readPosition <= buffer->size ? buffer->size - buffer->readPosition : 0;
}

uint32_t TaggedSizeCodeBytes(uint32_t sizeCode) {
  switch (sizeCode) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    case 4:
      return 8;
    default:
      return kTaggedBadSizeCode;
  }
}

// Each range joins the signed and the unsigned one of its width, as the negative flag in the tag
// tells them apart: 200 and -56 are both the byte C8, and both take code 1.
uint32_t TaggedSizeCodeForInt64(int64_t value) {
  if (value >= -128 && value <= 255) return 1;
  if (value >= -32768 && value <= 65535) return 2;
  if (value >= -2147483648LL && value <= 4294967295LL) return 3;
  return 4;
}

uint32_t TaggedBufferWriteTag(TaggedBuffer* buffer, uint8_t tag, uint32_t length) {
  const uint32_t type = tag >> 4;
  // Types 12..14 carry a length field, as wide as the size code says: tag C2 with length 5 writes
  // C2 05. For other types the tag goes out alone and length is ignored.
  if (type >= kTaggedText && type <= kTaggedQword) {
    const uint32_t n = TaggedSizeCodeBytes((tag >> 1) & 7);
    if (n == kTaggedBadSizeCode) return 0;
    return WriteTagged(buffer, tag, length, n);
  }
  return TaggedBufferWriteBytes(buffer, &tag, 1);
}

uint32_t TaggedBufferReadTag(TaggedBuffer* buffer, uint8_t* type, uint32_t* length, uint8_t* negative) {
  uint8_t tag = 0;
  if (!TaggedBufferReadBytes(buffer, &tag, 1)) return 0;
  const uint8_t t = tag >> 4;
  uint32_t width = TaggedSizeCodeBytes((tag >> 1) & 7);
  if (t == 0 || t == 15) return 0;
  if (t >= kTaggedText) {
    // A length field must have one of the four widths: the 255 marker would
    // otherwise be taken as a field width.
    if (width == kTaggedBadSizeCode) return 0;
    uint8_t field[8] = {};
    if (!TaggedBufferReadBytes(buffer, field, width)) return 0;
    // An 8-byte field keeps its low four bytes.
    const uint8_t* low = width > 4 ? field + (width - 4) : field;
    const uint32_t n = width > 4 ? 4 : width;
    uint32_t value = 0;
    for (uint32_t i = 0; i < n; ++i) value = (value << 8) | low[i];
    width = value;
  }
  *type = t;
  *length = width;
  *negative = tag & 1;
  return 1;
}

uint32_t TaggedBufferWriteBool(TaggedBuffer* buffer, uint32_t value) {
  return WriteTagged(buffer, 0x12, value != 0 ? 1 : 0, 1);
}

uint32_t TaggedBufferWriteChar(TaggedBuffer* buffer, uint8_t value) {
  return WriteTagged(buffer, 0x22, value, 1);
}

uint32_t TaggedBufferWriteByte(TaggedBuffer* buffer, uint8_t value) {
  return WriteTagged(buffer, 0x32, value, 1);
}

uint32_t TaggedBufferWriteInt16(TaggedBuffer* buffer, int16_t value) {
  const bool small = value >= -128 && value <= 255;
  // 0x42 and 0x44 are type 4 with size codes 1 and 2, and the low bit is the negative flag: -3 is
  // written as 43 FD.
  const uint8_t tag = uint8_t((small ? 0x42 : 0x44) | (value < 0 ? 1 : 0));
  return WriteTagged(buffer, tag, uint16_t(value), small ? 1 : 2);
}

uint32_t TaggedBufferWriteUInt16(TaggedBuffer* buffer, uint16_t value) {
  const bool small = (value >> 8) == 0;
  return WriteTagged(buffer, small ? 0x52 : 0x54, value, small ? 1 : 2);
}

// 300 is written as 64 01 2C and -200 as 65 FF 38, since one byte is used only down to -128.
uint32_t TaggedBufferWriteInt32(TaggedBuffer* buffer, int32_t value) {
  uint32_t count;
  uint8_t tag;
  if (value >= -128 && value <= 255) {
    count = 1;
    tag = 0x62;
  } else if (value >= -32768 && value <= 65535) {
    count = 2;
    tag = 0x64;
  } else {
    count = 4;
    tag = 0x66;
  }
  return WriteTagged(buffer, uint8_t(tag | (value < 0 ? 1 : 0)), uint32_t(value), count);
}

uint32_t TaggedBufferWriteUInt(TaggedBuffer* buffer, uint32_t value) {
  if (value < 256) return WriteTagged(buffer, 0x72, value, 1);
  if (value < 65536) return WriteTagged(buffer, 0x74, value, 2);
  return WriteTagged(buffer, 0x76, value, 4);
}

uint32_t TaggedBufferWriteInt64(TaggedBuffer* buffer, int64_t value) {
  const uint32_t code = TaggedSizeCodeForInt64(value);
  const uint8_t tag = uint8_t(0x80 | (code << 1) | (value < 0 ? 1 : 0));
  return WriteTagged(buffer, tag, uint64_t(value), TaggedSizeCodeBytes(code));
}

// Bit 0 is clear in all four tags, as an unsigned value has no sign to restore. 0x12345 takes four
// bytes: 96 00 01 23 45.
uint32_t TaggedBufferWriteUInt64(TaggedBuffer* buffer, uint64_t value) {
  if (value < 0x100) return WriteTagged(buffer, 0x92, value, 1);
  if (value < 0x10000) return WriteTagged(buffer, 0x94, value, 2);
  if (value <= 0xFFFFFFFFull) return WriteTagged(buffer, 0x96, value, 4);
  return WriteTagged(buffer, 0x98, value, 8);
}

uint32_t TaggedBufferWriteFloat(TaggedBuffer* buffer, float value) {
  // The bit pattern is written at full width, whatever the value: 1.0f gives A6 3F 80 00 00.
  return WriteTagged(buffer, 0xA6, std::bit_cast<uint32_t>(value), 4);
}

uint32_t TaggedBufferWriteDouble(TaggedBuffer* buffer, double value) {
  return WriteTagged(buffer, 0xB8, std::bit_cast<uint64_t>(value), 8);
}

uint32_t TaggedBufferWriteText(TaggedBuffer* buffer, const char* text) {
  if (text == nullptr) return 0;
  const uint32_t n = StringByteLength(text);
  const uint32_t code = LengthSizeCode(n);
  // The header goes out before the text: the two letters hi give C2 02 68 69, and a text of length
  // 0 just C2 00.
  if (!TaggedBufferWriteTag(buffer, uint8_t((kTaggedText << 4) | (code << 1)), n)) return 0;
  return TaggedBufferWriteBytes(buffer, text, n);
}

uint32_t TaggedBufferWriteBlob(TaggedBuffer* buffer, const void* bytes, uint32_t count) {
  if (bytes == nullptr || count == 0) return 0;
  const uint32_t code = LengthSizeCode(count);
  if (!TaggedBufferWriteTag(buffer, uint8_t((kTaggedBlob << 4) | (code << 1)), count)) return 0;
  return TaggedBufferWriteBytes(buffer, bytes, count);
}

uint32_t TaggedBufferWriteQword(TaggedBuffer* buffer, uint64_t value) {
  // E2 is type 14 with a one-byte length field, which holds 8, so the whole record takes 10 bytes.
  if (!TaggedBufferWriteTag(buffer, 0xE2, 8)) return 0;
  uint8_t bytes[8];
  StoreBE64(bytes, value);
  return TaggedBufferWriteBytes(buffer, bytes, 8);
}

uint32_t TaggedBufferReadBool(TaggedBuffer* buffer, uint32_t* value) {
  FixedRead read;
  if (!BeginFixedRead(buffer, kTaggedBool, 2, ExactlyOne, false, &read)) return 0;
  // Any non-zero byte counts as true and is handed back as 1.
  uint8_t byte = 0;
  if (!TaggedBufferReadBytes(buffer, &byte, 1)) return 0;
  *value = byte != 0 ? 1 : 0;
  return 1;
}

uint32_t TaggedBufferReadChar(TaggedBuffer* buffer, uint8_t* value) {
  FixedRead read;
  if (!BeginFixedRead(buffer, kTaggedChar, 2, ExactlyOne, false, &read)) return 0;
  uint8_t byte = 0;
  if (!TaggedBufferReadBytes(buffer, &byte, 1)) return 0;
  *value = byte;
  return 1;
}

uint32_t TaggedBufferReadByte(TaggedBuffer* buffer, uint8_t* value) {
  FixedRead read;
  if (!BeginFixedRead(buffer, kTaggedByte, 1, AtMostOne, true, &read)) return 0;
  if (read.width == 1) {
    uint8_t byte = 0;
    if (!TaggedBufferReadBytes(buffer, &byte, 1)) return 0;
    *value = byte;
  }
  return 1;
}

uint32_t TaggedBufferReadInt16(TaggedBuffer* buffer, int16_t* value) {
  FixedRead read;
  uint64_t v = 0;
  if (!BeginFixedRead(buffer, kTaggedInt16, 1, OneOrTwo, true, &read)) return 0;
  if (!ReadPaddedInteger(buffer, read, 2, &v)) return 0;
  *value = int16_t(uint16_t(v));
  return 1;
}

uint32_t TaggedBufferReadUInt16(TaggedBuffer* buffer, uint16_t* value) {
  FixedRead read;
  uint64_t v = 0;
  if (!BeginFixedRead(buffer, kTaggedUInt16, 1, OneOrTwo, true, &read)) return 0;
  if (!ReadPaddedInteger(buffer, read, 2, &v)) return 0;
  *value = uint16_t(v);
  return 1;
}

uint32_t TaggedBufferReadInt32(TaggedBuffer* buffer, int32_t* value) {
  FixedRead read;
  uint64_t v = 0;
  if (!BeginFixedRead(buffer, kTaggedInt32, 1, AtMostFour, true, &read)) return 0;
  if (!ReadPaddedInteger(buffer, read, 4, &v)) return 0;
  *value = int32_t(uint32_t(v));
  return 1;
}

uint32_t TaggedBufferReadUInt(TaggedBuffer* buffer, uint32_t* value) {
  FixedRead read;
  uint64_t v = 0;
  if (!BeginFixedRead(buffer, kTaggedUInt32, 1, AtMostFour, true, &read)) return 0;
  if (!ReadPaddedInteger(buffer, read, 4, &v)) return 0;
  *value = uint32_t(v);
  return 1;
}

uint32_t TaggedBufferReadInt64(TaggedBuffer* buffer, int64_t* value) {
  FixedRead read;
  uint64_t v = 0;
  if (!BeginFixedRead(buffer, kTaggedInt64, 1, AtMostEight, true, &read)) return 0;
  if (!ReadPaddedInteger(buffer, read, 8, &v)) return 0;
  *value = int64_t(v);
  return 1;
}

uint32_t TaggedBufferReadUInt64(TaggedBuffer* buffer, uint64_t* value) {
  FixedRead read;
  uint64_t v = 0;
  if (!BeginFixedRead(buffer, kTaggedUInt64, 1, AtMostEight, true, &read)) return 0;
  if (!ReadPaddedInteger(buffer, read, 8, &v)) return 0;
  *value = v;
  return 1;
}

uint32_t TaggedBufferReadFloat(TaggedBuffer* buffer, float* value) {
  FixedRead read;
  if (!BeginFixedRead(buffer, kTaggedFloat, 1, AtMostFour, true, &read)) return 0;
  uint8_t image[4];
  // The value's bytes overwrite the image from its high end, so a narrower one leaves zeros at the
  // low end: 3F 80 with width 2 reads as 1.0f.
  StoreBE32(image, std::bit_cast<uint32_t>(kFloatReadInitial));
  if (!TaggedBufferReadBytes(buffer, image, read.width)) return 0;
  *value = std::bit_cast<float>(LoadBE32(image));
  return 1;
}

uint32_t TaggedBufferReadDouble(TaggedBuffer* buffer, double* value) {
  FixedRead read;
  if (!BeginFixedRead(buffer, kTaggedDouble, 1, AtMostEight, true, &read)) return 0;
  uint8_t image[8];
  StoreBE64(image, std::bit_cast<uint64_t>(kDoubleReadInitial));
  if (!TaggedBufferReadBytes(buffer, image, read.width)) return 0;
  *value = std::bit_cast<double>(LoadBE64(image));
  return 1;
}

uint32_t TaggedBufferReadText(TaggedBuffer* buffer, char* destination, uint32_t* length, uint32_t capacity) {
  if (destination == nullptr || length == nullptr || capacity == 0) return 0;
  if (buffer->data == nullptr || TaggedBufferUnread(buffer) == 0) return 0;
  uint8_t type = 0;
  uint32_t n = 0;
  uint8_t negative = 0;
  if (!TaggedBufferReadTag(buffer, &type, &n, &negative)) return 0;
  // n comes from the length field, so it is held against both the destination and the unread bytes
  // before the copy. No terminator is added: a caller that wants a C string must keep one byte
  // beyond capacity for it.
  if (type != kTaggedText || n > capacity || TaggedBufferUnread(buffer) < n) return 0;
  if (!TaggedBufferReadBytes(buffer, destination, n)) return 0;
  *length = n;
  return 1;
}

uint32_t TaggedBufferReadBlob(TaggedBuffer* buffer, void* destination, uint32_t* length, uint32_t capacity) {
  if (destination == nullptr || capacity == 0) return 0;
  if (buffer->data == nullptr || TaggedBufferUnread(buffer) == 0) return 0;
  uint8_t type = 0;
  uint32_t n = 0;
  uint8_t negative = 0;
  if (!TaggedBufferReadTag(buffer, &type, &n, &negative)) return 0;
  if (type != kTaggedBlob || n > capacity || TaggedBufferUnread(buffer) < n) return 0;
  if (!TaggedBufferReadBytes(buffer, destination, n)) return 0;
  if (length != nullptr) *length = n;
  return 1;
}

uint32_t TaggedBufferReadQword(TaggedBuffer* buffer, uint64_t* value) {
  if (buffer->data == nullptr || TaggedBufferUnread(buffer) == 0) return 0;
  uint8_t type = 0;
  uint32_t n = 0;
  uint8_t negative = 0;
  if (!TaggedBufferReadTag(buffer, &type, &n, &negative)) return 0;
  // The width of the length field does not matter here, only that it holds 8.
  if (type != kTaggedQword || n != 8) return 0;
  uint8_t image[8] = {};
  if (!TaggedBufferReadBytes(buffer, image, 8)) return 0;
  *value = LoadBE64(image);
  return 1;
}
