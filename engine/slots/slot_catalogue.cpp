#include "engine/slots/slot_catalogue.h"

#include "engine/slots/slot_types.h"

SlotCatalogue* gSlotCatalogue = nullptr;

namespace {
const SlotCatalogueList* ListOf(const SlotCatalogue* c, int32_t row, int32_t slot) {
  int32_t n = row * 11 + slot;
  if (!c || n < 0 || n >= 22) return nullptr;
  return &c->lists[n];
}
}  // namespace

int32_t FindRecord12Count(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t id) {
  const SlotCatalogueList* list = ListOf(catalogue, row, slot);
  if (!list || !list->entries) return 0;
  for (int32_t i = 0; i < list->count; ++i)
    if (int32_t(list->entries[i].itemId) == id) return i;
  return 0;
}

const SlotCatalogueEntry* FindRecord12At(const SlotCatalogue* catalogue, int32_t row, int32_t slot,
                                         int32_t id) {
  const SlotCatalogueList* list = ListOf(catalogue, row, slot);
  if (!list || !list->entries || list->count == 0) return nullptr;
  return &list->entries[FindRecord12Count(catalogue, row, slot, id)];
}

uint32_t GetCatalogueItemId(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t k) {
  if (!catalogue || row < 0 || row >= kSlotRows || slot < 0 || slot >= kSlotsPerRow) return 0;
  const SlotCatalogueList& cell = catalogue->lists[row * kSlotsPerRow + slot];
  if (!cell.entries || k < 0 || k >= int32_t(cell.count)) return 0;
  return cell.entries[k].itemId;
}
