/*
 * Reads and writes single big-endian fields of the store for callers that hold an entry or record
 * pointer, answering 0 or doing nothing on null.
 */
#include "engine/records/player_record_services.h"

#include "base/blob.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"

namespace {

// The counters are the first three words of the record's value block.
constexpr size_t kRecordCounters = PlayerRecordLayout::kCounters;

}  // namespace

uint16_t WordEntryValue(const uint8_t* entry) { return entry != nullptr ? LoadBE16(entry + 2) : 0; }

void SetWordEntryValue(uint8_t* entry, uint16_t value) {
  if (entry != nullptr) StoreBE16(entry + 2, value);
}

int32_t GetCurrentRecordWord() {
  const uint8_t* base = GetRecordStoreBase();
  return base != nullptr ? int32_t(LoadBE32(base)) : 0;
}

// Counter 2 lies 8 bytes past kRecordCounters. A bad index reads as 0, just like a counter that is
// zero; SetRecordCounter keeps the same bounds.
int32_t GetRecordCounter(const uint8_t* record, int32_t which) {
  if (record == nullptr || which < 0 || which > 2) return 0;
  return int32_t(LoadBE32(record + kRecordCounters + size_t(which) * 4));
}

void SetRecordCounter(uint8_t* record, int32_t which, int32_t value) {
  if (record == nullptr || which < 0 || which > 2) return;
  StoreBE32(record + kRecordCounters + size_t(which) * 4, uint32_t(value));
}
