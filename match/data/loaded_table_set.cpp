/*
 * Registers loaded tables by index in two separate lists, each with one stored head. Entries point
 * into the loaded data past its head, so that data must stay in memory while it is registered.
 */
#include "match/data/loaded_table_set.h"

#include <cstring>

#include "engine/core/log.h"

LoadedTableSet* gLoadedTableSet = nullptr;

namespace {

int32_t SetEntry(const uint8_t** entries, uint8_t* head, uint32_t headSize, uint32_t* present,
                 const uint8_t* data, uint32_t size, uint32_t i) {
  if (data == nullptr || i >= kLoadedTableEntries) return 0;
  // Loaded data: a table must hold the head it is read behind.
  if (size < headSize) {
    EngineLog().warn("match data: table {} of {} bytes is shorter than its {}-byte head; not registered", i,
                     size, headSize);
    return 0;
  }
  // Only the first accepted table of a list supplies the head; later ones have theirs skipped
  // uncompared. Clearing entries does not reset the flag.
  if (*present == 0) {
    std::memcpy(head, data, headSize);
    *present = 1;
  }
  entries[i] = data + headSize;
  return 1;
}

}  // namespace

LoadedTableSet* ConstructLoadedTableSet(LoadedTableSet* set) {
  // The zeroed present flags are what make the first table of each list store its head.
  if (set != nullptr) std::memset(static_cast<void*>(set), 0, sizeof *set);
  return set;
}

int32_t SetTableEntryA(LoadedTableSet* set, const uint8_t* data, uint32_t size, uint32_t i) {
  if (set == nullptr) return 0;
  return SetEntry(set->entriesA, set->blockA, kLoadedTableHeadA, &set->presentA, data, size, i);
}

int32_t SetTableEntryB(LoadedTableSet* set, const uint8_t* data, uint32_t size, uint32_t i) {
  if (set == nullptr) return 0;
  return SetEntry(set->entriesB, set->blockB, kLoadedTableHeadB, &set->presentB, data, size, i);
}

// Stores the value it is given, so the entry becomes empty only for null; the list B counterpart
// ignores its value and writes null.
void ClearTableEntryA(LoadedTableSet* set, const uint8_t* value, uint32_t i) {
  if (set != nullptr && i < kLoadedTableEntries) set->entriesA[i] = value;
}

void ClearTableEntryB(LoadedTableSet* set, const uint8_t*, uint32_t i) {
  if (set != nullptr && i < kLoadedTableEntries) set->entriesB[i] = nullptr;
}
