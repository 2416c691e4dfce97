// The shared twelve-entry slot table of the rendering services: a header
// word and twelve entry words (-1 empty), made at boot and reached through
// SharedSlotTableInstance (`SlotRemapTable`). While it exists with a
// non-zero header, a record's slot resolution answers the index it is
// given; stage creation, match control and the game state reset it. The
// word accessor reads any word array that starts with a header word.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSharedSlotTableWords = 12;

// `SharedSlotTable`; the header is `count`.
struct SharedSlotTable {
  uint32_t count = 0;
  int32_t words[kSharedSlotTableWords] = {};
};

// The one table, or null (also when its allocation failed).
inline SharedSlotTable* SlotRemapTable = nullptr;
inline SharedSlotTable*& SharedSlotTableInstance = SlotRemapTable;

// Header 0 (written first), then the twelve entries -1. Nothing for null.
inline void SharedSlotTableInit(SharedSlotTable* table) {
  if (table == nullptr) return;
  table->count = 0;
  for (int32_t& word : table->words) word = -1;
}

// The word after the header at position `index` (index 0: the first word
// after the header); the header is never read. An index past the twelve
// words, or a null table, gives -1 instead of a read past the table.
inline int32_t SharedSlotTableGet(const SharedSlotTable* table, uint32_t index) {
  if (table == nullptr || index >= kSharedSlotTableWords) return -1;
  return table->words[index];
}

// Fills the storage with the empty values, publishes it (and its header to
// the record slot resolution) and answers it; DestroySharedSlotTable
// withdraws both (the caller frees the storage).
SharedSlotTable* ConstructSharedSlotTable(void* memory);
void DestroySharedSlotTable(SharedSlotTable* table);
