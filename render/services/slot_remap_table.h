// The shared twelve-entry slot table of the rendering services: a header
// word and twelve entry words (-1 empty), made at boot and reached through
// SharedSlotTableInstance (`SlotRemapTable`). While it exists with a
// non-zero header, a record's slot resolution answers the index it is
// given; stage creation, match control and the game state reset it. The
// word accessor reads any word array that starts with a header word.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSlotTable12Words = 12;

// `SharedSlotTable`; the header is `count`.
struct SlotTable12 {
  uint32_t count = 0;
  int32_t words[kSlotTable12Words] = {};
};
using SharedSlotTable = SlotTable12;

// The one table, or null (also when its allocation failed).
inline SlotTable12* SlotRemapTable = nullptr;
inline SlotTable12*& SharedSlotTableInstance = SlotRemapTable;

// Header 0 (written first), then the twelve entries -1. Nothing for null.
inline void SlotTable12Init(SlotTable12* table) {
  if (table == nullptr) return;
  table->count = 0;
  for (int32_t& word : table->words) word = -1;
}

// The word after the header at position `index` (index 0: the first word
// after the header); the header is never read. An index past the twelve
// words, or a null table, gives -1 instead of a read past the table.
inline int32_t SlotTable12Get(const SlotTable12* table, uint32_t index) {
  if (table == nullptr || index >= kSlotTable12Words) return -1;
  return table->words[index];
}

// Fills the storage with the empty values, publishes it (and its header to
// the record slot resolution) and answers it; DestroySharedSlotTable
// withdraws both (the caller frees the storage).
SlotTable12* ConstructSharedSlotTable(void* memory);
void DestroySharedSlotTable(SlotTable12* table);
