// Shared set-up of the slot tests: engine heaps 0..47 over a test arena, a
// catalogue of the synthetic items and the game data tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_tuning_data.h"
#include "engine/slots/tests/catalogue_test_support.h"
#include "tools/fixtures/slot_writer.h"

namespace slot_test {

// 48 heaps of 64 KB each (the last one takes the rest of the arena).
class TestHeaps : public engine_test::ArenaHeaps {
 public:
  TestHeaps() : ArenaHeaps(8u << 20, 47, 64) {}
};

// Item id of position k of (row, slot) in the synthetic catalogue.
inline uint16_t ItemId(int32_t row, int32_t slot, int32_t k) {
  return uint16_t(1000 * (row + 1) + 10 * slot + k);
}

// A catalogue listing `perCell` ids per (row, slot) for slots 1..10, the
// item of position k named by text 20000 + 10 x slot + k.
class TestCatalogue {
 public:
  explicit TestCatalogue(int32_t perCell) : installed_(Cells(perCell)) {}

 private:
  static std::vector<fixtures::CatalogueCellSpec> Cells(int32_t perCell) {
    std::vector<fixtures::CatalogueCellSpec> cells;
    for (int32_t row = 0; row < 2; ++row)
      for (int32_t slot = 1; slot <= 10; ++slot) {
        std::vector<std::pair<uint16_t, uint32_t>> items;
        for (int32_t k = 0; k < perCell; ++k)
          items.push_back({ItemId(row, slot, k), uint32_t(20000 + slot * 10 + k)});
        cells.push_back(catalogue_test::Cell(row, slot, items));
      }
    return cells;
  }
  catalogue_test::InstalledCatalogue installed_;
};

}  // namespace slot_test
