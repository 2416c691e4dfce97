// A slot catalogue for tests: written by the fixture writer, loaded through
// LoadSlotCatalogue (heap 0 must have room) and destroyed again with the
// object, so gSlotCatalogue is null before and after.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/slots/slot_catalogue.h"
#include "tools/fixtures/catalogue_writer.h"

namespace catalogue_test {

// A cell listing items {id, name text id} in order.
inline fixtures::CatalogueCellSpec Cell(int32_t row, int32_t slot,
                                        const std::vector<std::pair<uint16_t, uint32_t>>& items) {
  fixtures::CatalogueCellSpec cell;
  cell.row = row;
  cell.slot = slot;
  for (const auto& [id, text] : items) {
    fixtures::CatalogueItemSpec item;
    item.id = id;
    item.nameTextId = text;
    cell.items.push_back(item);
  }
  return cell;
}

class InstalledCatalogue {
 public:
  explicit InstalledCatalogue(const std::vector<fixtures::CatalogueCellSpec>& cells) {
    DestroySlotCatalogueSingleton();
    const std::vector<uint8_t> blob = fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(cells)});
    LoadSlotCatalogue(blob.data(), uint32_t(blob.size()));
  }
  ~InstalledCatalogue() { DestroySlotCatalogueSingleton(); }
  InstalledCatalogue(const InstalledCatalogue&) = delete;
  InstalledCatalogue& operator=(const InstalledCatalogue&) = delete;

  SlotCatalogue* get() const { return gSlotCatalogue; }
};

}  // namespace catalogue_test
