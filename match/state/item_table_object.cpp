/*
 * Walks the entries in order, so with duplicate keys the lowest index wins; a null table finds
 * nothing.
 */
#include "match/state/item_table_object.h"

ItemTableObject* gItemTableObject = nullptr;

const CountedPrizeEntry* FindCountedPrize(const CountedPrizeTable* table, int32_t key) {
  if (table == nullptr || table->entries == nullptr) return nullptr;
  for (uint32_t i = 0; i < table->count; ++i)
    if (table->entries[i].key == key) return &table->entries[i];
  return nullptr;
}
