// The scheduler side's record arrays: the growth and append of arrays of
// peer id records and of pointers, the enumeration entry record (a tag and
// the platform's 208-byte entry kept as raw bytes) with its array append,
// and the byte-wise setter of a 64-bit id. Storage failures answer 0 and
// leave the array as it was; an array always keeps one slot free.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/peer_id_record.h"
#include "online/values/id_values.h"

inline constexpr uint32_t kEnumEntryBytes = 208;

using PeerRecordArray = OnlineArrayHead<PeerIdRecord>;
// Grows by `extra` records (0: the growth step), moving every record; 0
// when there is nothing to grow by or no storage.
uint32_t PeerRecordArrayGrow(PeerRecordArray* array, uint32_t extra);
// Appends a copy (growing first when count + 1 reaches the capacity).
uint32_t PeerRecordArrayAppend(PeerRecordArray* array, const PeerIdRecord& record);
// Destroys every record and frees the storage.
void PeerRecordArrayRelease(PeerRecordArray* array);

// Appends the 32-bit value at `value` (the array of 32-bit pointers and
// words: the word arrays of the task replies); 0 without storage.
uint32_t PtrArrayAppend(WordArray* array, const uint32_t* value);

class EnumEntryRecord {
 public:
  explicit EnumEntryRecord(uint32_t t = 2) : tag(t) {}
  EnumEntryRecord(const EnumEntryRecord& other);  // EnumEntryRecordCopy
  EnumEntryRecord& operator=(const EnumEntryRecord& other);
  virtual ~EnumEntryRecord() = default;
  // The entry all zero; the tag stays.
  virtual void Reset();

  uint32_t tag;
  uint8_t entry[kEnumEntryBytes] = {};
};
// The 208 bytes become the entry; 1.
uint32_t EnumEntryRecordSet(EnumEntryRecord* record, const uint8_t* entry);
using EnumEntryArray = OnlineArrayHead<EnumEntryRecord>;
uint32_t EnumEntryRecordAppend(EnumEntryArray* array, const EnumEntryRecord& record);
void EnumEntryArrayRelease(EnumEntryArray* array);

// The 8 bytes (any alignment, the console's order: most significant
// first) become the id's value.
void Id64SetBytes(Id64* id, const uint8_t* bytes);
