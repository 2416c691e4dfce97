/*
 * Copies a named property record field by field through the source's schema, so the target may
 * start with a different set of fields. The values go first and the fixed members last, which lets
 * a failure leave the latter untouched.
 */
#include "online/services/stored_property_record.h"

#include <new>

#include "online/values/property_record.h"

bool AssignFromNamedRecord(NamedPropertyRecord* record, const NamedPropertyRecord* source) {
  if (record == nullptr || source == nullptr) return false;
  // Without this, the reset below would wipe the source as well.
  if (record == source) return true;
  PropertyRecordResetValues(record);
  const uint32_t fields = PropertyRecordFieldCount(source);
  bool ok = true;
  for (uint32_t i = 0; i < fields && ok; ++i) {
    const uint32_t word = PropertyFieldWord(source, i);
    const uint8_t type = PropertyFieldType(source, i);
    // A field of type 0 carries nothing to copy and does not fail the record.
    if (type == 0) continue;
    if (!PropertyRecordHasField(record, word, type) && !PropertyRecordAddField(record, type, word)) {
      ok = false;
      break;
    }
    // A value slot the source does not have counts as empty.
    const VariantValue empty;
    // With five schema fields and three entries, fields 3 and 4 are stored as empty values.
    const VariantValue* value = i < source->entryCount ? &source->entries[i].value.value : &empty;
    ok = PropertyRecordSet(record, word, value) != 0;
  }
  if (!ok) {
    PropertyRecordResetValues(record);
    return false;
  }
  record->signedValue = source->signedValue;
  record->unsignedValue = source->unsignedValue;
  record->id = Id64(source->id);
  if (source->name.data != nullptr)
    OnlineStringAssign(&record->name, source->name.data);
  else
    record->name.Clear();
  record->localWord = source->localWord;
  record->byteValue = source->byteValue;
  record->extraWord = source->extraWord;
  return true;
}

PayloadElement* StoredPropertyRecordFromNamed(void* memory, const NamedPropertyRecord* source) {
  if (memory == nullptr) return nullptr;
  auto* record = new (memory) PayloadElement();
  AssignFromNamedRecord(record, source);  // a failed copy leaves it empty
  return record;
}
