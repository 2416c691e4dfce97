// The cached listing of one catalogue cell that the front-end screens page
// through. The item-id reader by index, GetCatalogueItemId, is one of the
// catalogue's lookups (engine/slots/slot_catalogue.h). The listing is rebuilt only when
// its key (catalogue, row, slot, mode, tag) changes.
#pragma once

#include <cstdint>

#include "engine/slots/slot_catalogue.h"

inline constexpr uint32_t kCatalogueListingCapacity = 768;
inline constexpr uint32_t kCatalogueNoListingRow = 2;
// Mode that lists hidden items too.
inline constexpr int32_t kCatalogueListAllMode = 2;

struct CatalogueListingEntry {
  uint32_t itemIndex;
  uint32_t itemId;
};

struct CatalogueListing {
  const SlotCatalogue* catalogue;  // the catalogue the listing was built from
  uint32_t row;                    // kCatalogueNoListingRow: no listing
  uint32_t slot;
  uint32_t mode;
  uint32_t tag;
  uint32_t listCount;
  CatalogueListingEntry list[kCatalogueListingCapacity];
};

// Lists the items of cell (row, slot) in order, hidden ones only in mode 2;
// keeps the listing when the key is unchanged. An empty cell leaves no
// listing. At most kCatalogueListingCapacity items are listed.
void BuildCatalogueListing(const SlotCatalogue* catalogue, int32_t row, int32_t slot, int32_t mode,
                           int32_t tag);
// Number of listed items (0 without a listing).
uint32_t GetWordA(const SlotCatalogue* catalogue);
// Item id of listed entry n; 0 without a listing or past its end.
uint32_t GetEntryAtA(const SlotCatalogue* catalogue, uint32_t n);
// Empties the listing (the catalogue's release does this).
void ResetCatalogueListing();
const CatalogueListing& CurrentCatalogueListing();
