/*
 * Stores, looks up, copies and serializes typed values by field id. Field numbering runs through
 * the class's schema first and then through addedFields, and entries is a parallel array in which
 * entry i belongs to field i. Adding fields and setting values therefore first make sure that
 * enough entries exist, through CoverFields or PropertyRecordGrow. Reading and assigning both
 * store through PropertyRecordSet, which finds the field by id and type and adds it when the
 * record lacks it.
 */
#include "online/values/property_record.h"

#include <new>

#include "online/root/online_alloc.h"
#include "online/tagged_buffer.h"

namespace {

uint32_t SchemaCount(const PropertyRecord* record) {
  const PropertyFieldDescriptor* schema = record->Schema();
  uint32_t n = 0;
  // Only a type of 0 ends a schema; an id of 0 is an ordinary field id.
  if (schema != nullptr) {
    while (schema[n].type != 0) ++n;
  }
  return n;
}

// Entries are destroyed last to first, then the storage is freed.
void ReleaseEntries(PropertyRecord* record) {
  if (record->entries != nullptr) {
    // The entries were built with placement new in one raw block, so their destructors are called
    // by hand.
    for (uint32_t i = record->entryCount; i > 0; --i) record->entries[i - 1].~PropertyValueEntry();
    OnlineFree(record->entries);
  }
  record->entries = nullptr;
  record->entryCount = 0;
}

bool CoverFields(PropertyRecord* record) {
  const uint32_t fields = PropertyRecordFieldCount(record);
  if (record->entryCount >= fields) return true;
  // Grow takes the shortage, not the new total: 5 fields over 3 entries ask for 2 more.
  return PropertyRecordGrow(record, fields - record->entryCount) != 0;
}

// A deep copy of a value into an entry (a temporary Variant of tag 1, then
// assignment): texts and blocks are copied, never moved.
uint32_t CopyInto(Variant* target, const VariantValue* source) {
  Variant temporary(1);
  const uint32_t copied = VariantSetValue(&temporary, source);
  const uint32_t assigned = VariantAssign(target, &temporary);
  return copied && assigned ? 1 : 0;
}

}  // namespace

uint32_t PropertyFieldAppend(PropertyFieldArray* head, const PropertyFieldDescriptor* descriptor) {
  // Grows while one slot is still free: at capacity 16, the append at count 15 grows first.
  if (head->count + 1 >= head->capacity) {
    if (!PtrVectorGrow(head, 0)) return 0;
  }
  if (head->data == nullptr) return 0;
  head->data[head->count] = *descriptor;
  ++head->count;
  return 1;
}

// ---------------------------------------------------------------------------
// OnlineArrayB, OnlineArrayC

OnlineArrayB::~OnlineArrayB() { OnlineArrayBClear(this); }

// Only the descriptors go; word keeps its value.
void OnlineArrayBClear(OnlineArrayB* array) { PtrVectorFree(&array->fields); }

uint8_t OnlineArrayBFieldType(const OnlineArrayB* array, uint32_t index) {
  return index < array->fields.count ? array->fields.data[index].type : 0;
}

uint32_t OnlineArrayBFieldId(const OnlineArrayB* array, uint32_t index) {
  return index < array->fields.count ? array->fields.data[index].id : 0;
}

OnlineArrayC::~OnlineArrayC() { PtrVectorFree(&storage); }

// leadWord and word are left as they are.
void OnlineArrayCClear(OnlineArrayC* array) {
  array->trailA = 0;
  array->trailValue = 0;
  array->trailB = 2;
  array->trailC = 0;
  PtrVectorFree(&array->storage);
}

// ---------------------------------------------------------------------------
// PropertyValueEntry, PropertyRecord

void PropertyValueEntry::Reset() {
  fieldId = 0xFFFFFFFFu;
  VariantRelease(&value);
}

PropertyRecord::PropertyRecord() = default;

// Releases directly instead of through Reset, since derived parts are already gone here. After a
// derived destructor that called OnlineArrayFree, ReleaseEntries finds null and does nothing.
PropertyRecord::~PropertyRecord() {
  PtrVectorFree(&addedFields);
  ReleaseEntries(this);
}

void PropertyRecord::Reset() { OnlineArrayFree(this); }

void OnlineArrayFree(PropertyRecord* record) {
  PtrVectorFree(&record->addedFields);
  ReleaseEntries(record);
}

uint32_t PropertyRecordFieldCount(const PropertyRecord* record) {
  return SchemaCount(record) + record->addedFields.count;
}

uint32_t PropertyFieldWord(const PropertyRecord* record, uint32_t index) {
  if (index >= PropertyRecordFieldCount(record)) return 0;
  const uint32_t schemaCount = SchemaCount(record);
  if (index < schemaCount) return record->Schema()[index].id;
  // With 3 schema fields, index 4 is added field 1.
  return record->addedFields.data[index - schemaCount].id;
}

uint8_t PropertyFieldType(const PropertyRecord* record, uint32_t index) {
  if (index >= PropertyRecordFieldCount(record)) return 0;
  const uint32_t schemaCount = SchemaCount(record);
  if (index < schemaCount) return record->Schema()[index].type;
  return record->addedFields.data[index - schemaCount].type;
}

// A type of 0 matches a field of any type. The same id may occur under several types, so callers
// that care about the type must pass it.
uint32_t PropertyRecordHasField(const PropertyRecord* record, uint32_t id, uint8_t type) {
  if (const PropertyFieldDescriptor* schema = record->Schema()) {
    for (uint32_t i = 0; schema[i].type != 0; ++i) {
      if (schema[i].id == id && (type == 0 || schema[i].type == type)) return 1;
    }
  }
  for (uint32_t i = 0; i < record->addedFields.count; ++i) {
    const PropertyFieldDescriptor& d = record->addedFields.data[i];
    if (d.id == id && (type == 0 || d.type == type)) return 1;
  }
  return 0;
}

// Room for the value is made before the field is listed, so a failed growth leaves the field list
// unchanged. The room is asked for before the duplicate test: adding a field that is already
// present returns 1 but may leave one spare entry.
uint32_t PropertyRecordAddField(PropertyRecord* record, uint8_t type, uint32_t id) {
  const uint32_t wanted = PropertyRecordFieldCount(record) + 1;
  if (record->entryCount < wanted) {
    if (!PropertyRecordGrow(record, wanted - record->entryCount)) return 0;
  }
  if (PropertyRecordHasField(record, id, type)) return 1;
  const PropertyFieldDescriptor descriptor{type, id};
  return PropertyFieldAppend(&record->addedFields, &descriptor);
}

// Adds count entries to those present by building a larger array and copying the values over.
// Pointers from PropertyRecordAt, and texts or blocks inside values from PropertyRecordGet, do not
// outlive a successful call.
uint32_t PropertyRecordGrow(PropertyRecord* record, uint32_t count) {
  // Summed in 64 bits so that a large count meets the limit below instead of wrapping to a small
  // number.
  uint64_t n = uint64_t(record->entryCount) + count;
  if (n == 0) n = kPropertyRecordMinEntries;
  if (n > kPropertyRecordMaxEntries) return 0;
  const uint64_t bytes = n * sizeof(PropertyValueEntry);
  if (bytes > 0xFFFFFFFFu) return 0;
  SetOnlineAllocTag(1);
  void* block = OnlineAlloc(uint32_t(bytes));
  SetOnlineAllocTag(0);
  if (block == nullptr) return 0;
  auto* fresh = static_cast<PropertyValueEntry*>(block);
  // All n entries are constructed, so the spare ones start with no field id and can be reset or
  // destroyed like the rest.
  for (uint64_t i = 0; i < n; ++i) new (&fresh[i]) PropertyValueEntry();
  for (uint32_t i = 0; i < record->entryCount; ++i) {
    fresh[i].fieldId = record->entries[i].fieldId;
    CopyInto(&fresh[i].value, &record->entries[i].value.value);
  }
  // The old entries go only after the copy; the failure returns above leave the record as it was.
  ReleaseEntries(record);
  record->entries = fresh;
  record->entryCount = uint32_t(n);
  return 1;
}

Variant* PropertyRecordAt(PropertyRecord* record, uint32_t index) {
  CoverFields(record);
  // An index past the fields (or entries that could not grow) names no value.
  if (index >= PropertyRecordFieldCount(record) || index >= record->entryCount) return nullptr;
  return &record->entries[index].value;
}

// Covers spare entries beyond the fields as well; the fields themselves stay listed.
uint32_t PropertyRecordResetValues(PropertyRecord* record) {
  if (!CoverFields(record)) return 0;
  for (uint32_t i = 0; i < record->entryCount; ++i) record->entries[i].Reset();
  return 1;
}

// Never grows the entries. A field that is listed but was never set yields 0, because its entry
// still carries the id -1. With type 0 the first entry of that id wins, whatever its type.
uint32_t PropertyRecordGet(PropertyRecord* record, uint32_t id, VariantValue* out, uint8_t type) {
  if (!PropertyRecordHasField(record, id, type)) return 0;
  const uint32_t fields = PropertyRecordFieldCount(record);
  if (record->entryCount < fields) return 0;
  for (uint32_t i = 0; i < fields; ++i) {
    const PropertyValueEntry& entry = record->entries[i];
    if (entry.fieldId == id && (type == 0 || entry.value.value.type == type)) {
      *out = entry.value.value;
      return 1;
    }
  }
  return 0;
}

uint32_t PropertyRecordSet(PropertyRecord* record, uint32_t id, const VariantValue* value) {
  if (!CoverFields(record)) return 0;
  const VariantValue source = *value;  // the value may point into this record
  int64_t index = -1;
  const uint32_t fields = PropertyRecordFieldCount(record);
  for (uint32_t i = 0; i < fields; ++i) {
    // Id and type must both match: setting id 7 with another type than the listed one adds a
    // second field 7 and leaves the first value alone.
    if (PropertyFieldWord(record, i) == id && PropertyFieldType(record, i) == source.type) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    // The new field is appended, so its index is the old field count: with 3 fields it becomes
    // field 3 and its value goes to entry 3. Growing by one first means PropertyRecordAddField
    // finds its room already there.
    const uint32_t before = PropertyRecordFieldCount(record);
    if (!PropertyRecordGrow(record, 1)) return 0;
    if (!PropertyRecordAddField(record, source.type, id)) return 0;
    index = before;
  }
  if (uint32_t(index) >= record->entryCount) return 0;
  PropertyValueEntry& entry = record->entries[index];
  // Copy out first when the value points into the entry it replaces.
  Variant keep(1);
  if (!VariantSetValue(&keep, &source)) return 0;
  entry.Reset();
  entry.fieldId = id;
  // A failed copy of a text or block is reported, not taken for success.
  return CopyInto(&entry.value, &keep.value);
}

uint32_t PropertyRecordAssign(PropertyRecord* record, const PropertyRecord* other) {
  if (record == other) return 1;
  // The virtual Reset also clears the members of a derived target: a PropertyList loses its words
  // and items here. Only fields and values are copied below, so such members have to be copied
  // separately, after this call.
  record->Reset();
  // Every field of the source, its class's and those added, becomes a field
  // of the copy (a record of another class keeps them as added fields), and
  // each value goes to its field: copying entries by index alone would drop
  // the values of the source's class fields the copy's class does not name.
  bool ok = true;
  const uint32_t fields = PropertyRecordFieldCount(other);
  for (uint32_t i = 0; ok && i < fields; ++i)
    ok = PropertyRecordAddField(record, PropertyFieldType(other, i), PropertyFieldWord(other, i)) != 0;
  for (uint32_t i = 0; ok && i < other->entryCount; ++i) {
    const PropertyValueEntry& entry = other->entries[i];
    // Unset entries are skipped; their fields were still added above.
    if (entry.fieldId == 0xFFFFFFFFu || entry.value.value.type == 0) continue;
    ok = PropertyRecordSet(record, entry.fieldId, &entry.value.value) != 0;
  }
  if (!ok) {
    record->Reset();
    return 0;
  }
  return 1;
}

uint32_t PropertyRecordWrite(PropertyRecord* record, TaggedBuffer* buffer) {
  const uint32_t n = PropertyRecordFieldCount(record);
  if (!TaggedBufferWriteUInt(buffer, n)) return 0;
  for (uint32_t i = 0; i < n; ++i) {
    // The first pass makes the room and later passes find it present, so a record without fields
    // writes just its count and allocates nothing.
    if (!CoverFields(record)) return 0;
    if (!TaggedBufferWriteUInt(buffer, PropertyFieldWord(record, i))) return 0;
    if (!VariantWrite(&record->entries[i].value, buffer)) return 0;
  }
  return 1;
}

// Replaces the values but keeps the added fields already listed. A failure part of the way leaves
// the values stored so far in the record.
uint32_t PropertyRecordRead(PropertyRecord* record, TaggedBuffer* buffer) {
  ReleaseEntries(record);
  uint32_t n = 0;
  if (!TaggedBufferReadUInt(buffer, &n)) return 0;
  // Each field takes at least four bytes (an id and a type): a count beyond
  // the unread bytes cannot be real and sizes nothing.
  if (n > TaggedBufferUnread(buffer)) return 0;
  // The entries were just released, so this makes exactly n of them, or 4 when n is 0.
  if (!PropertyRecordGrow(record, n)) return 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t id = 0;
    if (!TaggedBufferReadUInt(buffer, &id)) return 0;
    Variant temporary(1);
    if (!VariantRead(&temporary, buffer)) return 0;
    // Values are placed by id and type, not by their position on the wire, so the sender may list
    // its fields in another order.
    PropertyRecordSet(record, id, &temporary.value);
  }
  return 1;
}
