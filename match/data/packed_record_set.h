// The packed record set: the match's table of packed action records, held
// in the global word just before the actor table: the sorted keys that
// TestPackedRecord searches. The match set-up makes no set yet, so the
// global stays null and every record test answers 0; the packed record
// tables the match loads (match/data/packed_record_tables.h) do not fill
// it.
#pragma once

#include <cstdint>

struct PackedRecordSet {
  const uint32_t* keys = nullptr;  // ascending: (id << 16) | (kind & 255) << 8 | (sub & 255)
  uint32_t count = 0;
};

// The set of the current match; null while there is none.
extern PackedRecordSet* gPackedRecordSet;

// The key of (id, kind, sub).
inline constexpr uint32_t PackedRecordKey(uint32_t id, uint32_t kind, uint32_t sub) {
  return (id << 16) | ((kind & 0xFF) << 8) | (sub & 0xFF);
}
// Binary search of the set for the key of (id, kind, sub): non-zero when the
// record exists; 0 otherwise and for a null set.
int32_t TestPackedRecord(const PackedRecordSet* set, uint32_t id, uint32_t kind, uint32_t sub);
