// Variant: the online library's typed value: one value of the fourteen types
// of the typed-value encoding, with owned copies of texts and byte blocks.
// Property records keep their fields as Variants; a Variant travels between
// peers as its type byte (a type-2 value) followed by its payload.
#pragma once

#include <cstdint>

class TaggedBuffer;

// A plain value record: the type, then the payload the type uses. Integer,
// boolean and float types keep their bits in `bits` (narrow types in its
// low-order bytes); types 12 (text) and 13 (byte block) a length and a
// pointer; type 14 its 64-bit value (the first of its two words is the high
// half). A VariantValue never owns what its pointer refers to.
struct VariantValue {
  uint8_t type = 0;  // 0 empty, 1..14 the encoding's types, others kept but empty
  uint64_t bits = 0;
  uint32_t length = 0;
  const void* pointer = nullptr;
};

class Variant {
 public:
  explicit Variant(uint32_t allocationTag = 0);                 // VariantCtor
  Variant(const VariantValue* source, uint32_t allocationTag);  // VariantCopyCtor
  virtual ~Variant();                                           // VariantDtor
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;

  VariantValue value;
  uint32_t allocationTag = 0;
  uint32_t owned = 0;  // 1 when the text or block belongs to this value
};

void VariantCtor(Variant* variant, uint32_t allocationTag);
// Constructs with the tag, then VariantSetValue (its result is answered).
uint32_t VariantCopyCtor(Variant* variant, const VariantValue* source, uint32_t allocationTag);
// Tag 0, then VariantAssign.
uint32_t VariantCloneCtor(Variant* variant, const Variant* other);
void VariantDtor(Variant* variant);
void VariantDeletingDtor(Variant* variant, uint32_t flags);
// Frees an owned text or block; type 0, owned 0, payload zero; tag kept.
void VariantRelease(Variant* variant);
// Copies the value: texts re-measured and copied into length + 1 bytes,
// blocks into count bytes, under the variant's tag. 0 when that allocation
// fails (the value keeps its type, empty).
uint32_t VariantSetValue(Variant* variant, const VariantValue* source);
// Release, take the other's tag, copy its value.
uint32_t VariantAssign(Variant* variant, const Variant* other);
uint32_t VariantSetText(Variant* variant, const char* text);
uint32_t VariantWrite(const Variant* variant, TaggedBuffer* buffer);
// Received lengths are checked against the unread bytes before anything is
// allocated for them.
uint32_t VariantRead(Variant* variant, TaggedBuffer* buffer);
