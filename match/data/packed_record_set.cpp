/*
 * Answers whether the key built from id, kind and sub is present by halving the half-open range
 * [low, high) over ascending keys; a null set or null key array answers 0.
 */
#include "match/data/packed_record_set.h"

PackedRecordSet* gPackedRecordSet = nullptr;

int32_t TestPackedRecord(const PackedRecordSet* set, uint32_t id, uint32_t kind, uint32_t sub) {
  if (set == nullptr || set->keys == nullptr) return 0;
  const uint32_t key = PackedRecordKey(id, kind, sub);
  uint32_t low = 0;
  uint32_t high = set->count;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const uint32_t k = set->keys[middle];
    if (k == key) return 1;
    if (k < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return 0;
}
