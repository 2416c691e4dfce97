#include "engine/slots/slot_catalogue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/slots/slot_types.h"

namespace {

TEST(SlotCatalogueLookups, ItemIdByIndex) {
  std::vector<SlotCatalogueEntry> slot3 = {{40, 0, 0}, {41, 0, 0}, {42, 0, 0}};
  std::vector<SlotCatalogueEntry> row1Slot0 = {{77, 0, 0}};
  SlotCatalogue catalogue{};
  catalogue.lists[3] = {uint16_t(slot3.size()), 0, 0, slot3.data()};
  // List 11 is cell (1, 0): slot 11 of row 0 is no cell and must not reach it.
  catalogue.lists[kSlotsPerRow] = {uint16_t(row1Slot0.size()), 0, 0, row1Slot0.data()};
  struct Case {
    const SlotCatalogue* catalogue;
    int32_t row;
    int32_t slot;
    int32_t k;
    uint32_t expected;
  };
  const Case cases[] = {
      {&catalogue, 0, 3, 1, 41}, {&catalogue, 0, 3, 3, 0},  {&catalogue, 0, 3, -1, 0},
      {&catalogue, 0, 4, 0, 0},  {&catalogue, 0, 11, 0, 0}, {&catalogue, 1, 0, 0, 77},
      {&catalogue, 2, 0, 0, 0},  {&catalogue, -1, 3, 0, 0}, {nullptr, 0, 3, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetCatalogueItemId(c.catalogue, c.row, c.slot, c.k), c.expected)
        << c.row << " " << c.slot << " " << c.k;
}

}  // namespace
