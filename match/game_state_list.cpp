/*
 * Keeps one listing of a catalogue cell in gListing and serves reads from it.
 * BuildCatalogueListing must run before the readers, which answer only for the catalogue the
 * listing was built from. A build with another key replaces the previous listing.
 */
#include "match/game_state_list.h"

#include "engine/slots/slot_types.h"

namespace {

// The catalogue's own listing; one catalogue exists at a time.
CatalogueListing gListing = {nullptr, kCatalogueNoListingRow, 0, 0, 0, 0, {}};

const SlotCatalogueList* CellList(const SlotCatalogue* catalogue, int32_t row, int32_t slot) {
  if (!catalogue || row < 0 || row >= kSlotRows || slot < 0 || slot >= kSlotsPerRow) return nullptr;
  // The cells lie row by row: row 1, slot 2 is list kSlotsPerRow + 2.
  return &catalogue->lists[row * kSlotsPerRow + slot];
}

// The catalogue entries of this build carry no hidden marker yet, so every
// item is listed in every mode.
bool HiddenFromListing(const SlotCatalogueEntry&) { return false; }

void ClearListing() {
  gListing.row = kCatalogueNoListingRow;
  gListing.slot = 0;
  gListing.mode = 0;
  gListing.listCount = 0;
  for (CatalogueListingEntry& e : gListing.list) e = {};
}

}  // namespace

void BuildCatalogueListing(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t mode,
                           int32_t tag) {
  // Entries edited under an unchanged key are not picked up until ResetCatalogueListing runs or
  // another key is built.
  if (gListing.catalogue == catalogue && gListing.row == uint32_t(row) && gListing.slot == uint32_t(slot) &&
      gListing.mode == uint32_t(mode) && gListing.tag == uint32_t(tag))
    return;
  ClearListing();
  gListing.catalogue = catalogue;
  const SlotCatalogueList* cell = CellList(catalogue, row, slot);
  // The row keeps its no-listing mark here, so the count reads 0.
  if (!cell || cell->count == 0 || !cell->entries) return;
  gListing.row = uint32_t(row);
  gListing.slot = uint32_t(slot);
  gListing.mode = uint32_t(mode);
  gListing.tag = uint32_t(tag);
  for (uint32_t k = 0; k < cell->count && gListing.listCount < kCatalogueListingCapacity; ++k) {
    const SlotCatalogueEntry& item = cell->entries[k];
    if (mode != kCatalogueListAllMode && HiddenFromListing(item)) continue;
    // Stores the place in the cell, which runs ahead of the place in the listing once an item is
    // skipped.
    gListing.list[gListing.listCount++] = {k, item.itemId};
  }
}

uint32_t GetWordA(const SlotCatalogue* catalogue) {
  return catalogue && gListing.catalogue == catalogue ? gListing.listCount : 0;
}

uint32_t GetEntryAtA(const SlotCatalogue* catalogue, uint32_t n) {
  if (n >= GetWordA(catalogue)) return 0;
  return gListing.list[n].itemId;
}

void ResetCatalogueListing() {
  ClearListing();
  gListing.catalogue = nullptr;
}

const CatalogueListing& CurrentCatalogueListing() { return gListing; }
