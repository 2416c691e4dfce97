// The slot remap table of the boot-created rendering services: a count and
// the actor table index of each actor slot. A count of 0 remaps nothing.
// The services that fill it are not built yet: until then the table is
// whatever SlotRemapTable points at (null: no table, nothing remapped).
#pragma once

#include <cstdint>

inline constexpr uint32_t kSlotTable12Words = 12;

struct SlotTable12 {
  uint32_t count = 0;
  int32_t words[kSlotTable12Words] = {};
};

inline SlotTable12* SlotRemapTable = nullptr;

// Word `index` of the words after the count; -1 (no index) for an index at
// or beyond the count or a null table.
inline int32_t SlotTable12Get(const SlotTable12* table, uint32_t index) {
  if (table == nullptr || index >= table->count || index >= kSlotTable12Words) return -1;
  return table->words[index];
}
