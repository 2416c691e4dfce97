// The platform's session records as the library reads and writes them: a
// property (24 bytes: id, type at byte 8, value at byte 16) and a context
// (8 bytes: id, value), all big-endian, with their growable arrays; and the
// two conversions between a keyed value (KeyedValue) and them. Exported
// text and byte-block filters name their data by a message-block handle,
// which the caller releases; imported ones are read from the results block
// they came in, only within it.
#pragma once

#include <cstdint>
#include <string>

#include "online/online_array.h"
#include "online/requests/keyed_values.h"
#include "runtime/xapi/xsession_search.h"

struct PlatformProperty {
  uint8_t bytes[kPlatformPropertyBytes] = {};
};
struct PlatformContext {
  uint8_t bytes[kPlatformContextBytes] = {};
};
using PlatformPropertyArray = OnlineArrayHead<PlatformProperty>;
using PlatformContextArray = OnlineArrayHead<PlatformContext>;

uint32_t PlatformPropertyId(const PlatformProperty* p);
uint8_t PlatformPropertyType(const PlatformProperty* p);

// Capacity + growth (the array's step for 0); 0 for a capacity of 0 or no
// storage (the array unchanged).
uint32_t PlatformPropertyArrayGrow(PlatformPropertyArray* array, uint32_t growth);
uint32_t PlatformPropertyArrayPushBack(PlatformPropertyArray* array, const PlatformProperty* property);
uint32_t PlatformContextArrayPushBack(PlatformContextArray* array, const PlatformContext* context);

// Appends one entry: a context when the id's top four bits are 0 (its
// first payload word), else a property by the value's type; 0, 0x40001 for
// a value type the platform has no form for, 0x10001 when an array or the
// data block could not grow. `dataHandles` collects the handles of the
// text and block data it registered.
uint32_t ExportProperty(const KeyedValue* entry, PlatformPropertyArray* properties,
                        PlatformContextArray* contexts, OnlineArrayHead<uint32_t>* dataHandles);
// Adds the value of one property read from a results block of `size`
// bytes (its data offsets checked against it) to the set; 0 only when the
// set could not take it. Text is big-endian UTF-16 and becomes UTF-8; a
// text or block whose data does not fit or converts to nothing adds nothing.
uint32_t ImportProperty(const uint8_t* property, const uint8_t* block, uint32_t size, PropertyValueList* set);

// Big-endian UTF-16 units as UTF-8 up to a terminator; false for an
// unpaired surrogate.
bool PlatformTextUtf8(const uint8_t* p, uint32_t units, std::string* out);
// What a platform user-data item {type byte, padding, value at 8; text and
// blocks: length and offset at 8 and 12} reads as. Text and blocks must lie
// inside the results block of `size` bytes; text is converted into `text`,
// which the value then points at.
enum class PlatformUserData : uint32_t { kValue, kNone, kUnknownType, kUnusable };
PlatformUserData ReadPlatformUserData(const uint8_t* userData, const uint8_t* block, uint32_t size,
                                      VariantValue* value, std::string* text);
