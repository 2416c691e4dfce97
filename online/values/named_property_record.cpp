/*
 * A property record is extended with fixed fields: two 64-bit numbers, an id, a short name, a byte
 * and a word. The shared PropertyRecord routines handle the property part, and the code here adds
 * the fixed fields after it, in the same order for writing and reading. Clear and Reset give the
 * fixed fields the same starting values but treat the property part differently. The free
 * functions mostly forward to the methods, while assignment and reset hold their own logic.
 */
#include "online/values/named_property_record.h"

#include <new>

#include "online/online_data.h"
#include "online/tagged_buffer.h"
#include "online/text_utils.h"

NamedPropertyRecord::NamedPropertyRecord() : name(1) {}

NamedPropertyRecord::~NamedPropertyRecord() = default;

const PropertyFieldDescriptor* NamedPropertyRecord::Schema() const { return kNamedPropertyRecordSchema; }

void NamedPropertyRecord::Reset() { NamedPropertyRecordReset(this); }

void NamedPropertyRecord::Clear() {
  signedValue = 0;
  unsignedValue = 0;
  id.Clear();
  name.Clear();
  byteValue = 0;
  // The empty state of this word is all bits set, not 0; code that tests for an unset value must
  // compare with that.
  extraWord = 0xFFFFFFFFu;
  // This is where Clear and Reset part: Clear calls PropertyRecordResetValues, Reset calls
  // OnlineArrayFree.
  PropertyRecordResetValues(this);
}

uint32_t NamedPropertyRecord::Write(TaggedBuffer* buffer) {
  if (!PropertyRecordWrite(this, buffer)) return 0;
  if (!TaggedBufferWriteInt64(buffer, signedValue)) return 0;
  if (!TaggedBufferWriteUInt64(buffer, unsignedValue)) return 0;
  if (!id.Write(buffer)) return 0;
  if (!TaggedBufferWriteText(buffer, name.data)) return 0;  // a record without a name cannot be written
  if (!TaggedBufferWriteChar(buffer, byteValue)) return 0;
  return TaggedBufferWriteUInt(buffer, extraWord);
}

uint32_t NamedPropertyRecord::Read(TaggedBuffer* buffer) {
  if (!PropertyRecordRead(this, buffer)) return 0;
  if (!TaggedBufferReadInt64(buffer, &signedValue)) return 0;
  if (!TaggedBufferReadUInt64(buffer, &unsignedValue)) return 0;
  if (!id.Read(buffer)) return 0;
  // The text goes into a local buffer first, so the held name stays unchanged until the checks
  // pass. With 16 bytes of room, a 15-byte name is the longest accepted. The numbers and id read
  // before it have already been replaced if the name is refused.
  char text[kNamedRecordNameBuffer] = {};
  uint32_t length = 0;
  if (!TaggedBufferReadText(buffer, text, &length, kNamedRecordNameBuffer)) return 0;
  // A name of 16 bytes would have no room for its terminator: refused.
  if (length >= kNamedRecordNameBuffer) return 0;
  // So is a name that is not well-formed text of its length.
  if (StringByteLength(text) != length) return 0;
  if (!OnlineStringAssign(&name, text)) return 0;
  if (!TaggedBufferReadChar(buffer, &byteValue)) return 0;
  return TaggedBufferReadUInt(buffer, &extraWord);
}

NamedPropertyRecord* NamedPropertyRecordCtor(void* memory) { return new (memory) NamedPropertyRecord(); }

void NamedPropertyRecordDtor(NamedPropertyRecord* record) { record->~NamedPropertyRecord(); }

void NamedPropertyRecordReset(NamedPropertyRecord* record) {
  record->signedValue = 0;
  record->unsignedValue = 0;
  record->id.Clear();
  record->name.Clear();
  record->byteValue = 0;
  record->extraWord = 0xFFFFFFFFu;
  OnlineArrayFree(record);
}

uint32_t NamedPropertyRecordAssign(NamedPropertyRecord* record, const NamedPropertyRecord* other) {
  if (record == other) return 1;
  // Old contents are dropped before the property part is copied, so a failure on the next line
  // leaves the fixed fields at their reset values rather than their former ones.
  record->Reset();
  if (!PropertyRecordAssign(record, other)) return 0;
  record->signedValue = other->signedValue;
  record->unsignedValue = other->unsignedValue;
  record->id.value = other->id.value;
  if (other->name.data != nullptr)
    OnlineStringAssign(&record->name, other->name.data);
  else
    record->name.Clear();
  // Copied between records, although the fixed fields in Write and Read do not include it.
  record->localWord = other->localWord;
  record->extraWord = other->extraWord;
  record->byteValue = other->byteValue;
  return 1;
}

uint32_t NamedPropertyRecordWrite(NamedPropertyRecord* record, TaggedBuffer* buffer) {
  return record->Write(buffer);
}

uint32_t NamedPropertyRecordRead(NamedPropertyRecord* record, TaggedBuffer* buffer) {
  return record->Read(buffer);
}

void NamedPropertyRecordSetId(NamedPropertyRecord* record, const Id64* id) { record->id.value = id->value; }

uint32_t NamedPropertyRecordSetName(NamedPropertyRecord* record, const char* text) {
  // Null is a valid way to remove the name and counts as success; otherwise the answer is that of
  // the string assignment.
  if (text == nullptr) {
    record->name.Clear();
    return 1;
  }
  return OnlineStringAssign(&record->name, text);
}
