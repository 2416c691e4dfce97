/*
 * Stores, copies and serializes one typed value. Scalars live in the payload bits, cut to the
 * width of their type; texts and byte blocks are copied into storage the variant owns. Setting,
 * assigning and reading all release the old content first, so the tag is the only thing that can
 * outlast a change of value. VariantWrite and VariantRead mirror each other: a type byte, then the
 * payload, with a length before a text or block.
 */
#include "online/variant.h"

#include <bit>

#include "online/root/online_alloc.h"
#include "online/tagged_buffer.h"
#include "online/text_utils.h"

namespace {

// The bits of the payload each type uses.
uint64_t TypeMask(uint8_t type) {
  // A 16-bit type keeps the low two bytes: for type 4, bits 0x12345 become 0x2345. Types 12 and 13
  // give 0 because their payload is a length and a pointer.
  switch (type) {
    case 1:
    case 6:
    case 7:
    case 10:
      return 0xFFFFFFFFull;
    case 2:
    case 3:
      return 0xFFull;
    case 4:
    case 5:
      return 0xFFFFull;
    case 8:
    case 9:
    case 11:
    case 14:
      return ~0ull;
    default:
      return 0;
  }
}

void* AllocateOwned(Variant* variant, uint32_t bytes) {
  // The tag is set just around the allocation and then put back to 0, not to whatever it was
  // before. Blocks from here are released with OnlineFreeAlt.
  SetOnlineAllocTag(variant->allocationTag);
  void* block = OnlineAllocFlags(bytes, 16);
  SetOnlineAllocTag(0);
  return block;
}

// A scalar's bits as the payload keeps them: signed values zero-extended
// from their own width, floats by their bit pattern.
uint64_t PayloadBits(uint8_t x) { return x; }
// Going through uint16_t prevents sign extension: -1 becomes 0xFFFF rather than 64 set bits, the
// same form TypeMask leaves for type 4.
uint64_t PayloadBits(int16_t x) { return uint16_t(x); }
uint64_t PayloadBits(uint16_t x) { return x; }
uint64_t PayloadBits(int32_t x) { return uint32_t(x); }
uint64_t PayloadBits(uint32_t x) { return x; }
uint64_t PayloadBits(int64_t x) { return uint64_t(x); }
uint64_t PayloadBits(float x) { return std::bit_cast<uint32_t>(x); }
uint64_t PayloadBits(double x) { return std::bit_cast<uint64_t>(x); }

// One scalar of the buffer into the payload bits, which a failed read
// leaves as they were.
template <typename T>
uint32_t ReadPayloadScalar(TaggedBuffer* buffer, uint32_t (*read)(TaggedBuffer*, T*), uint64_t* bits) {
  T x{};
  const uint32_t ok = read(buffer, &x);
  if (ok) *bits = PayloadBits(x);
  return ok;
}

}  // namespace

Variant::Variant(uint32_t tag) { VariantCtor(this, tag); }

// The result is dropped here; after a failed allocation the variant has the source's type but a
// null pointer and length 0.
Variant::Variant(const VariantValue* source, uint32_t tag) { VariantCopyCtor(this, source, tag); }

Variant::~Variant() { VariantDtor(this); }

void VariantCtor(Variant* variant, uint32_t allocationTag) {
  // Overwrites the fields without freeing anything, so this is for a new variant; on one that owns
  // a block, the block would be lost.
  variant->value = VariantValue{};
  variant->allocationTag = allocationTag;
  variant->owned = 0;
}

uint32_t VariantCopyCtor(Variant* variant, const VariantValue* source, uint32_t allocationTag) {
  VariantCtor(variant, allocationTag);
  return VariantSetValue(variant, source);
}

uint32_t VariantCloneCtor(Variant* variant, const Variant* other) {
  VariantCtor(variant, 0);
  return VariantAssign(variant, other);
}

void VariantDtor(Variant* variant) { VariantRelease(variant); }

void VariantDeletingDtor(Variant* variant, uint32_t flags) {
  if (variant == nullptr) return;
  variant->~Variant();
  // Bit 0 of flags asks for the object's memory too, which must then have come from the online
  // allocator.
  if (flags & 1) OnlineFree(variant);
}

void VariantRelease(Variant* variant) {
  const uint8_t type = variant->value.type;
  // The pointer is tested as well as owned because reading a zero-length text or block sets owned
  // to 1 with no storage behind it.
  if (variant->owned && (type == 12 || type == 13) && variant->value.pointer != nullptr)
    OnlineFreeAlt(const_cast<void*>(variant->value.pointer));
  variant->value = VariantValue{};
  variant->owned = 0;
}

uint32_t VariantSetValue(Variant* variant, const VariantValue* source) {
  const VariantValue copy = *source;  // the source may be this value
  VariantRelease(variant);
  variant->value.type = copy.type;
  // These types have no payload: the type number is kept and the rest stays zero.
  if (copy.type == 0 || copy.type > 14) return 1;
  if (copy.type == 12) {
    // A null text is accepted as an empty one: type 12, length 0, nothing owned.
    if (copy.pointer == nullptr) return 1;
    const char* text = static_cast<const char*>(copy.pointer);
    const uint32_t n = StringByteLength(text);
    // One byte more than the text for its terminator: "abc" has length 3 and takes 4 bytes. The
    // stored length leaves the terminator out.
    auto* block = static_cast<char*>(AllocateOwned(variant, n + 1));
    if (block == nullptr) return 0;
    OnlineMemZero(block, n + 1);
    variant->value.length = n;
    OnlineStrCopy(block, text, n + 1);
    variant->value.pointer = block;
    variant->owned = 1;
    return 1;
  }
  if (copy.type == 13) {
    // Either a null pointer or a zero count gives an empty block value and counts as success.
    if (copy.pointer == nullptr || copy.length == 0) return 1;
    void* block = AllocateOwned(variant, copy.length);
    if (block == nullptr) return 0;
    OnlineMemZero(block, copy.length);
    variant->value.length = copy.length;
    OnlineMemCopy(block, copy.pointer, copy.length);
    variant->value.pointer = block;
    variant->owned = 1;
    return 1;
  }
  // Drops stray bits above the type's width, so equal narrow values have equal payloads.
  variant->value.bits = copy.bits & TypeMask(copy.type);
  return 1;
}

uint32_t VariantAssign(Variant* variant, const Variant* other) {
  // Without this test the release below would empty the very value that is to be copied.
  if (variant == other) return 1;
  VariantRelease(variant);
  // Taken before the copy, so that a text or block is allocated under the other's tag.
  variant->allocationTag = other->allocationTag;
  return VariantSetValue(variant, &other->value);
}

uint32_t VariantSetText(Variant* variant, const char* text) {
  VariantRelease(variant);
  VariantValue value;
  value.type = 12;
  // VariantSetValue measures the text again, so this length does not decide how much is copied.
  value.length = StringByteLength(text);
  value.pointer = text;
  return VariantSetValue(variant, &value);
}

uint32_t VariantWrite(const Variant* variant, TaggedBuffer* buffer) {
  const VariantValue& v = variant->value;
  if (!TaggedBufferWriteChar(buffer, v.type)) return 0;
  switch (v.type) {
    case 1:
      return TaggedBufferWriteBool(buffer, uint32_t(v.bits));
    case 2:
      return TaggedBufferWriteChar(buffer, uint8_t(v.bits));
    case 3:
      return TaggedBufferWriteByte(buffer, uint8_t(v.bits));
    case 4:
      return TaggedBufferWriteInt16(buffer, int16_t(uint16_t(v.bits)));
    case 5:
      return TaggedBufferWriteUInt16(buffer, uint16_t(v.bits));
    case 6:
      return TaggedBufferWriteInt32(buffer, int32_t(uint32_t(v.bits)));
    case 7:
      return TaggedBufferWriteUInt(buffer, uint32_t(v.bits));
    case 8:
      return TaggedBufferWriteInt64(buffer, int64_t(v.bits));
    case 9:
      return TaggedBufferWriteUInt64(buffer, v.bits);
    case 10:
      return TaggedBufferWriteFloat(buffer, std::bit_cast<float>(uint32_t(v.bits)));
    case 11:
      return TaggedBufferWriteDouble(buffer, std::bit_cast<double>(v.bits));
    case 12:
      if (!TaggedBufferWriteUInt(buffer, v.length)) return 0;
      // An empty text or block ends after its length, and VariantRead likewise expects nothing
      // more.
      if (v.length == 0) return 1;
      return TaggedBufferWriteText(buffer, static_cast<const char*>(v.pointer));
    case 13:
      if (!TaggedBufferWriteUInt(buffer, v.length)) return 0;
      if (v.length == 0) return 1;
      return TaggedBufferWriteBlob(buffer, v.pointer, v.length);
    case 14:
      return TaggedBufferWriteQword(buffer, v.bits);
    // For type 0 and types above 14 the type byte already written is the whole value.
    default:
      return 1;
  }
}

uint32_t VariantRead(Variant* variant, TaggedBuffer* buffer) {
  VariantRelease(variant);
  uint8_t type = 0;
  if (!TaggedBufferReadChar(buffer, &type)) return 0;
  VariantValue& v = variant->value;
  v.type = type;
  // Unknown types succeed without consuming any payload, just as VariantWrite emits none for them.
  if (type == 0 || type > 14) return 1;
  switch (type) {
    case 1:
      return ReadPayloadScalar(buffer, TaggedBufferReadBool, &v.bits);
    case 2:
    case 3:
      // Both readers deliver a uint8_t, so the two types can share one call; the type picks which
      // encoding is expected in the buffer.
      return ReadPayloadScalar(buffer, type == 2 ? TaggedBufferReadChar : TaggedBufferReadByte, &v.bits);
    case 4:
      return ReadPayloadScalar(buffer, TaggedBufferReadInt16, &v.bits);
    case 5:
      return ReadPayloadScalar(buffer, TaggedBufferReadUInt16, &v.bits);
    case 6:
      return ReadPayloadScalar(buffer, TaggedBufferReadInt32, &v.bits);
    case 7:
      return ReadPayloadScalar(buffer, TaggedBufferReadUInt, &v.bits);
    case 8:
      return ReadPayloadScalar(buffer, TaggedBufferReadInt64, &v.bits);
    case 9:
      return TaggedBufferReadUInt64(buffer, &v.bits);
    case 10:
      return ReadPayloadScalar(buffer, TaggedBufferReadFloat, &v.bits);
    case 11:
      return ReadPayloadScalar(buffer, TaggedBufferReadDouble, &v.bits);
    case 14:
      return TaggedBufferReadQword(buffer, &v.bits);
    default:
      break;
  }
  // Texts and byte blocks: the announced length must fit the unread bytes
  // before a block is sized from it (a length near 2^32 would wrap).
  uint32_t length = 0;
  if (!TaggedBufferReadUInt(buffer, &length)) return 0;
  v.length = length;
  if (length == 0) {
    variant->owned = 1;
    return 1;
  }
  if (length > TaggedBufferUnread(buffer)) {
    v.length = 0;
    return 0;
  }
  // A text gets room for a terminator: an announced length of 5 allocates 6 bytes, while a block
  // of 5 takes exactly 5.
  const uint32_t bytes = type == 12 ? length + 1 : length;
  void* block = AllocateOwned(variant, bytes);
  if (block == nullptr) return 0;
  OnlineMemZero(block, bytes);
  uint32_t got = 0;
  uint32_t ok = type == 12 ? TaggedBufferReadText(buffer, static_cast<char*>(block), &got, length)
                           : TaggedBufferReadBlob(buffer, block, &got, length);
  // A text is kept only when it is the announced length of well-formed
  // text: one that cannot be measured (malformed bytes, a terminator inside)
  // would be written back as a text of another length.
  if (ok && type == 12 && (got != length || StringByteLength(static_cast<const char*>(block)) != got)) ok = 0;
  if (!ok) {
    // The block is not yet attached to the variant, so VariantRelease could not free it later. The
    // variant keeps the type it read, but with no content.
    OnlineFreeAlt(block);
    v.pointer = nullptr;
    v.length = 0;
    return 0;
  }
  v.pointer = block;
  v.length = got;
  // Hands the block to the variant; from here VariantRelease frees it.
  variant->owned = 1;
  return 1;
}
