// PropertyRecord: a record of typed values (Variants) addressed by 32-bit
// field ids. A concrete record class names its fields in a schema (a
// constant descriptor list of online_data.h); fields can also be added at
// run time. Each field has one value entry; entry i holds the value of
// field i once the entries cover it (schema fields first, then the added
// ones). Session descriptors, named property records and property lists are
// property records.
//
// Wire form: the field count as an unsigned value, then per field its id
// (unsigned) and its value as VariantWrite writes it (an unset field writes
// type 0).
//
// Also here: the descriptor-list arrays OnlineArrayB and OnlineArrayC.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/values/property_field.h"
#include "online/variant.h"

class TaggedBuffer;

using PropertyFieldArray = OnlineArrayHead<PropertyFieldDescriptor>;

// Entry growth beyond this many entries is refused like an allocation
// failure.
inline constexpr uint32_t kPropertyRecordMaxEntries = 0x5555555;
// A fresh entry array asked for 0 entries gets this many.
inline constexpr uint32_t kPropertyRecordMinEntries = 4;

// Appends a copy of the descriptor, growing first when count + 1 reaches the
// capacity; 1, or 0 when no storage is available.
uint32_t PropertyFieldAppend(PropertyFieldArray* head, const PropertyFieldDescriptor* descriptor);
// Grows a list of 8-byte descriptors (the growth step when step is 0).

// A descriptor list the front end hands to the request layer.
class OnlineArrayB {
 public:
  OnlineArrayB() = default;  // OnlineArrayBCtor: word 0, head {1, null, 0, 0, 16}
  OnlineArrayB(const OnlineArrayB&) = delete;
  OnlineArrayB& operator=(const OnlineArrayB&) = delete;
  virtual ~OnlineArrayB();  // OnlineArrayBDtor

  uint32_t word = 0;
  PropertyFieldArray fields;
};
void OnlineArrayBClear(OnlineArrayB* array);
// Type / id of descriptor i; 0 when i is not below the count.
uint8_t OnlineArrayBFieldType(const OnlineArrayB* array, uint32_t index);
uint32_t OnlineArrayBFieldId(const OnlineArrayB* array, uint32_t index);

// A storage-keeping base of front-end lists; its element type belongs to the
// classes derived from it.
class OnlineArrayC {
 public:
  OnlineArrayC() = default;  // OnlineArrayCCtor
  OnlineArrayC(const OnlineArrayC&) = delete;
  OnlineArrayC& operator=(const OnlineArrayC&) = delete;
  virtual ~OnlineArrayC();  // OnlineArrayCDtor

  uint32_t leadWord = 0;  // left unset by the constructor of the console; 0 here
  uint32_t word = 0;
  OnlineArrayHead<uint8_t> storage;
  uint32_t trailA = 0;
  uint64_t trailValue = 0;
  uint32_t trailB = 2;
  uint32_t trailC = 0;
};
// Trailing words back to 0, 0, 2, 0; the storage freed.
void OnlineArrayCClear(OnlineArrayC* array);

// One value entry: the id of the field whose value it holds (-1: none) and
// the value.
class PropertyValueEntry {
 public:
  PropertyValueEntry() : value(1) {}
  PropertyValueEntry(const PropertyValueEntry&) = delete;
  PropertyValueEntry& operator=(const PropertyValueEntry&) = delete;
  virtual ~PropertyValueEntry() = default;
  // Field id -1, value released.
  virtual void Reset();

  uint32_t fieldId = 0xFFFFFFFFu;
  Variant value;
};

class PropertyRecord {
 public:
  PropertyRecord();  // PropertyRecordCtor
  PropertyRecord(const PropertyRecord&) = delete;
  PropertyRecord& operator=(const PropertyRecord&) = delete;
  virtual ~PropertyRecord();  // PropertyRecordDtor
  // The class's schema, ended by a descriptor of type 0; null for none.
  virtual const PropertyFieldDescriptor* Schema() const { return nullptr; }
  // The base form releases the added fields and the entries (OnlineArrayFree);
  // a derived record resets its own members first.
  virtual void Reset();

  PropertyFieldArray addedFields;
  PropertyValueEntry* entries = nullptr;
  uint32_t entryCount = 0;
};

// The base Reset: added-field storage and entries released.
void OnlineArrayFree(PropertyRecord* record);
uint32_t PropertyRecordFieldCount(const PropertyRecord* record);
uint32_t PropertyFieldWord(const PropertyRecord* record, uint32_t index);
uint8_t PropertyFieldType(const PropertyRecord* record, uint32_t index);
uint32_t PropertyRecordHasField(const PropertyRecord* record, uint32_t id, uint8_t type);
uint32_t PropertyRecordAddField(PropertyRecord* record, uint8_t type, uint32_t id);
uint32_t PropertyRecordGrow(PropertyRecord* record, uint32_t count);
// The value of field `index`; null when the entries cannot cover it or the
// index is past the fields.
Variant* PropertyRecordAt(PropertyRecord* record, uint32_t index);
uint32_t PropertyRecordResetValues(PropertyRecord* record);
// A shallow copy of the value (texts and blocks point into the record).
uint32_t PropertyRecordGet(PropertyRecord* record, uint32_t id, VariantValue* out, uint8_t type);
// 1 stored; 0 when the entries cannot grow or the value cannot be copied.
uint32_t PropertyRecordSet(PropertyRecord* record, uint32_t id, const VariantValue* value);
// 1, or 0 with the record cleared (its virtual Reset).
uint32_t PropertyRecordAssign(PropertyRecord* record, const PropertyRecord* other);
uint32_t PropertyRecordWrite(PropertyRecord* record, TaggedBuffer* buffer);
// A field count larger than the unread bytes is refused before entries are
// sized from it.
uint32_t PropertyRecordRead(PropertyRecord* record, TaggedBuffer* buffer);
