// Shared set-up of the slot tests: engine heaps 0..47 over a test arena, a
// catalogue of the synthetic items and the game data tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data.h"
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

// A catalogue listing `perCell` ids per (row, slot) for slots 1..10.
class TestCatalogue {
 public:
  explicit TestCatalogue(int32_t perCell) {
    for (int32_t row = 0; row < 2; ++row)
      for (int32_t slot = 1; slot <= 10; ++slot) {
        auto& list = entries_[row * 11 + slot];
        for (int32_t k = 0; k < perCell; ++k)
          list.push_back({ItemId(row, slot, k), 0, uint32_t(20000 + slot * 10 + k)});
        catalogue_.lists[row * 11 + slot] = {uint16_t(list.size()), 0, 0, list.data()};
      }
    gSlotCatalogue = &catalogue_;
  }
  ~TestCatalogue() { gSlotCatalogue = nullptr; }

 private:
  std::vector<SlotCatalogueEntry> entries_[22];
  SlotCatalogue catalogue_{};
};

}  // namespace slot_test
