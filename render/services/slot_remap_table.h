// The slot remap table of the boot-created rendering services (the
// twelve-entry slot table): a count and the actor table index of each actor
// slot (-1 empty). A count of 0 remaps nothing. The boot-created rendering
// services fill it; until they are written the table is whatever
// SlotRemapTable points at (null: no table, nothing remapped), and the game
// state's director empties it when it is made.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSlotTable12Words = 12;

struct SlotTable12 {
  uint32_t count = 0;
  int32_t words[kSlotTable12Words] = {};
};

inline SlotTable12* SlotRemapTable = nullptr;

// count := 0, the twelve words := -1. Nothing for null.
inline void SlotTable12Init(SlotTable12* table) {
  if (table == nullptr) return;
  table->count = 0;
  for (int32_t& word : table->words) word = -1;
}

// Word `index` of the words after the count; -1 (no index) for an index at
// or beyond the count or a null table.
inline int32_t SlotTable12Get(const SlotTable12* table, uint32_t index) {
  if (table == nullptr || index >= table->count || index >= kSlotTable12Words) return -1;
  return table->words[index];
}
