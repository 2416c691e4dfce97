/*
 * Converts between the library's typed values and the platform's big-endian records.
 * ExportProperty writes a value into a context or property record and appends it through the
 * shared array templates. ImportProperty goes the other way: ReadPlatformUserData decodes the
 * item, with PlatformTextUtf8 for text, and the result goes into the set. Numeric values travel as
 * raw bits, so floats and doubles are never converted arithmetically.
 */
#include "online/tasks/platform_properties.h"

#include <cstring>
#include <string>

#include "base/blob.h"
#include "base/utf8.h"
#include "online/root/online_alloc.h"
#include "runtime/xapi/xmisc.h"

namespace {

// The size is worked out in 64 bits and must fit the allocator's 32-bit argument. The old block is
// copied and freed only once the new one exists, so a failure leaves the array as it was. The
// slots behind the copied records are zero.
template <typename T>
uint32_t RecordArrayGrow(OnlineArrayHead<T>* array, uint32_t growth) {
  const uint64_t capacity = uint64_t(array->capacity) + (growth != 0 ? growth : array->growthStep);
  if (capacity == 0 || capacity * sizeof(T) > 0xFFFFFFFFu) return 0;
  SetOnlineAllocTag(array->allocationTag);
  auto* block = static_cast<T*>(OnlineAllocFlags(uint32_t(capacity * sizeof(T)), 16));
  SetOnlineAllocTag(0);
  if (block == nullptr) return 0;
  std::memset(static_cast<void*>(block), 0, size_t(capacity) * sizeof(T));
  if (array->data != nullptr) {
    std::memcpy(static_cast<void*>(block), array->data, size_t(array->count) * sizeof(T));
    OnlineFreeAlt(array->data);
  }
  array->data = block;
  array->capacity = uint32_t(capacity);
  return 1;
}

template <typename T>
uint32_t RecordArrayPushBack(OnlineArrayHead<T>* array, const T* record) {
  // Grows while one slot is still free: with a capacity of 4, the push that finds count 3 already
  // enlarges the array.
  if (array->count + 1 >= array->capacity && !RecordArrayGrow(array, 0)) return 0;
  if (array->data == nullptr) return 0;
  array->data[array->count++] = *record;
  return 1;
}

}  // namespace

// Appends to `out` without clearing it, so a false return can leave the part converted before the
// bad unit.
bool PlatformTextUtf8(const uint8_t* p, uint32_t units, std::string* out) {
  for (uint32_t i = 0; i < units; ++i) {
    uint32_t c = LoadBE16(p + 2 * i);
    if (c >= 0xDC00 && c < 0xE000) return false;
    if (c >= 0xD800 && c < 0xDC00) {
      if (i + 1 >= units) return false;
      const uint32_t low = LoadBE16(p + 2 * (i + 1));
      if (low < 0xDC00 || low >= 0xE000) return false;
      // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra increment then steps over the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    }
    if (c == 0) break;  // the text ends at its terminator
    AppendUtf8(*out, c);
  }
  return true;
}

// A text value points into `text` and a block value into `block`, so both must outlive `value` and
// stay unchanged while it is used.
PlatformUserData ReadPlatformUserData(const uint8_t* userData, const uint8_t* block, uint32_t size,
                                      VariantValue* value, std::string* text) {
  const uint8_t type = userData[0];
  switch (type) {
    case 0:
    case 0xFF:
      return PlatformUserData::kNone;
    case kPlatformTypeInt32:
      value->type = 6;
      value->bits = LoadBE32(userData + 8);
      return PlatformUserData::kValue;
    case kPlatformTypeInt64:
      value->type = 8;
      value->bits = LoadBE64(userData + 8);
      return PlatformUserData::kValue;
    case kPlatformTypeDouble:
      value->type = 11;
      value->bits = LoadBE64(userData + 8);
      return PlatformUserData::kValue;
    case kPlatformTypeFloat:
      value->type = 10;
      value->bits = LoadBE32(userData + 8);
      return PlatformUserData::kValue;
    case kPlatformTypeValue64:
      value->type = 14;
      value->bits = LoadBE64(userData + 8);
      return PlatformUserData::kValue;
    case kPlatformTypeText:
    case kPlatformTypeBlock: {
      // Text length is counted in 16-bit units, so 5 units are 10 bytes; the 64-bit product cannot
      // wrap.
      const uint64_t length = LoadBE32(userData + 8) * uint64_t(type == kPlatformTypeText ? 2 : 1);
      const uint32_t at = LoadBE32(userData + 12);
      // Testing the offset first keeps size - at from wrapping. In a block of 100 bytes, 10 bytes
      // at offset 96 are refused because only 4 remain.
      if (at > size || length > size - at) return PlatformUserData::kUnusable;  // data outside the block
      if (type == kPlatformTypeText) {
        if (!PlatformTextUtf8(block + at, uint32_t(length / 2), text) || text->empty())
          return PlatformUserData::kUnusable;
        value->type = 12;
        value->length = uint32_t(text->size());
        value->pointer = text->c_str();
      } else {
        value->type = 13;
        value->length = uint32_t(length);
        value->pointer = block + at;
      }
      return PlatformUserData::kValue;
    }
    default:
      return PlatformUserData::kUnknownType;
  }
}

uint32_t PlatformPropertyId(const PlatformProperty* p) { return LoadBE32(p->bytes); }
uint8_t PlatformPropertyType(const PlatformProperty* p) { return p->bytes[8]; }

uint32_t PlatformPropertyArrayGrow(PlatformPropertyArray* array, uint32_t growth) {
  return RecordArrayGrow(array, growth);
}

uint32_t PlatformPropertyArrayPushBack(PlatformPropertyArray* array, const PlatformProperty* property) {
  return RecordArrayPushBack(array, property);
}

uint32_t PlatformContextArrayPushBack(PlatformContextArray* array, const PlatformContext* context) {
  return RecordArrayPushBack(array, context);
}

uint32_t ExportProperty(const KeyedValue* entry, PlatformPropertyArray* properties,
                        PlatformContextArray* contexts, OnlineArrayHead<uint32_t>* dataHandles) {
  const VariantValue& v = entry->value.value;
  // Contexts carry 32 bits, so only the low word of the value is written and its type is not
  // looked at.
  if ((entry->key >> 28) == 0) {
    PlatformContext context;
    StoreBE32(context.bytes, entry->key);
    StoreBE32(context.bytes + 4, uint32_t(v.bits));
    return PlatformContextArrayPushBack(contexts, &context) ? 0 : 0x10001;
  }
  PlatformProperty p;
  StoreBE32(p.bytes, entry->key);
  switch (v.type) {
    case 6:
      p.bytes[8] = kPlatformTypeInt32;
      StoreBE32(p.bytes + 16, uint32_t(v.bits));
      break;
    case 8:
      p.bytes[8] = kPlatformTypeInt64;
      StoreBE64(p.bytes + 16, v.bits);
      break;
    case 10:
      p.bytes[8] = kPlatformTypeFloat;
      StoreBE32(p.bytes + 16, uint32_t(v.bits));
      break;
    case 11:
      p.bytes[8] = kPlatformTypeDouble;
      StoreBE64(p.bytes + 16, v.bits);
      break;
    case 12:
    case 13: {
      // The data as it is stored, named by a block handle.
      p.bytes[8] = v.type == 12 ? kPlatformTypeText : kPlatformTypeBlock;
      const uint32_t handle =
          zorn::xapi::RegisterMessageBlock(v.pointer, v.pointer != nullptr ? v.length : 0);
      if (handle == 0) return 0x10001;
      // A handle that could not be listed is released here, since the caller would never learn of
      // it. Once listed it belongs to the caller, even if the append at the end fails.
      if (!PtrVectorPushBack(dataHandles, &handle)) {
        zorn::xapi::ReleaseMessageBlock(handle);
        return 0x10001;
      }
      StoreBE32(p.bytes + 16, v.pointer != nullptr ? v.length : 0);
      StoreBE32(p.bytes + 20, handle);
      break;
    }
    default:
      return 0x40001;
  }
  return PlatformPropertyArrayPushBack(properties, &p) ? 0 : 0x10001;
}

// The user-data item starts at byte 8 of the property, after the id. `text` is declared here so
// that a pointer to it in `value` stays valid through the call that stores the value.
uint32_t ImportProperty(const uint8_t* property, const uint8_t* block, uint32_t size,
                        PropertyValueList* set) {
  VariantValue value;
  std::string text;
  switch (ReadPlatformUserData(property + 8, block, size, &value, &text)) {
    case PlatformUserData::kNone:
    case PlatformUserData::kUnusable:
      return 1;  // nothing added
    case PlatformUserData::kUnknownType:
      value = VariantValue{};  // an empty value under the id
      break;
    case PlatformUserData::kValue:
      break;
  }
  return KeyedValueSetSet(set, LoadBE32(property), value.type, &value);
}
