// NamedPropertyRecord: a property record that also carries a signed and an
// unsigned 64-bit value, an id, a short name (at most 15 bytes on the wire),
// a local word that never travels, a byte and a 32-bit word.
//
// Wire form: the property values, signedValue (signed 64-bit), unsignedValue
// (unsigned 64-bit), id (8-byte block), name (a text value), byteValue (one
// type-2 byte), extraWord (unsigned).
#pragma once

#include <cstdint>

#include "online/values/id_values.h"
#include "online/values/property_record.h"

// A received name must fit this buffer with its terminator.
inline constexpr uint32_t kNamedRecordNameBuffer = 16;

class NamedPropertyRecord : public PropertyRecord {
 public:
  NamedPropertyRecord();  // NamedPropertyRecordCtor
  ~NamedPropertyRecord() override;
  const PropertyFieldDescriptor* Schema() const override;
  void Reset() override;  // NamedPropertyRecordReset
  virtual void Clear();
  virtual uint32_t Write(TaggedBuffer* buffer);  // NamedPropertyRecordWrite
  virtual uint32_t Read(TaggedBuffer* buffer);   // NamedPropertyRecordRead

  int64_t signedValue = 0;
  uint64_t unsignedValue = 0;
  Id64 id;
  OnlineString name;
  uint32_t localWord = 0;  // set only through its accessor; never sent
  uint8_t byteValue = 0;
  uint32_t extraWord = 0xFFFFFFFFu;
};

NamedPropertyRecord* NamedPropertyRecordCtor(void* memory);
void NamedPropertyRecordDtor(NamedPropertyRecord* record);
void NamedPropertyRecordReset(NamedPropertyRecord* record);
uint32_t NamedPropertyRecordAssign(NamedPropertyRecord* record, const NamedPropertyRecord* other);
uint32_t NamedPropertyRecordWrite(NamedPropertyRecord* record, TaggedBuffer* buffer);
// A name of 16 bytes or more is refused (it could not be kept with its
// terminator).
uint32_t NamedPropertyRecordRead(NamedPropertyRecord* record, TaggedBuffer* buffer);
void NamedPropertyRecordSetId(NamedPropertyRecord* record, const Id64* id);
// A null text clears the name.
uint32_t NamedPropertyRecordSetName(NamedPropertyRecord* record, const char* text);

inline int64_t OnlineGetQword32(const NamedPropertyRecord* r) { return r->signedValue; }
inline int64_t OnlineSetQword32(NamedPropertyRecord* r, int64_t v) { return r->signedValue = v; }
inline uint64_t PropertyRecordUnsigned(const NamedPropertyRecord* r) { return r->unsignedValue; }
inline uint64_t SetPropertyRecordUnsigned(NamedPropertyRecord* r, uint64_t v) { return r->unsignedValue = v; }
inline Id64* IdAddress(NamedPropertyRecord* r) { return &r->id; }
inline OnlineString* PropertyRecordName(NamedPropertyRecord* r) { return &r->name; }
inline uint32_t PropertyRecordLocalWord(const NamedPropertyRecord* r) { return r->localWord; }
inline uint32_t SetPropertyRecordLocalWord(NamedPropertyRecord* r, uint32_t v) { return r->localWord = v; }
inline uint8_t PropertyRecordByte(const NamedPropertyRecord* r) { return r->byteValue; }
inline void SetPropertyRecordByteAndExtra(NamedPropertyRecord* r, uint8_t byte, uint32_t word) {
  r->byteValue = byte;
  r->extraWord = word;
}
inline uint32_t PropertyRecordExtraWord(const NamedPropertyRecord* r) { return r->extraWord; }
