// The current slot catalogue as the slot library reads it: for each
// (row, slot), in row-major order, the list of item ids with their name
// text ids. The game-state code owns the object and sets the pointer; this
// is the least form the slot library needs until that code is built.
#pragma once

#include <cstdint>

struct SlotCatalogueEntry {
  uint16_t itemId;
  uint16_t spare;
  uint32_t nameTextId;
};

struct SlotCatalogueList {
  uint16_t count;
  uint16_t spare;
  uint32_t word;
  const SlotCatalogueEntry* entries;
};

struct SlotCatalogue {
  SlotCatalogueList lists[22];  // list number row * 11 + slot
};

// Null while no catalogue exists.
extern SlotCatalogue* gSlotCatalogue;

// Index of the first entry of list (row, slot) whose 16-bit id, widened to
// 32 bits, equals id; 0 when none matches or the list is empty.
int32_t FindRecord12Count(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id);
// The entry at that index (the first entry when the id is not listed);
// null when the list has no entries.
const SlotCatalogueEntry* FindRecord12At(const SlotCatalogue* catalogue, int32_t row, int32_t slot,
                                         int32_t id);
// Item id of item k of cell (row 0..1, slot 0..10); 0 when the cell has no
// item k.
uint32_t GetCatalogueItemId(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t k);
