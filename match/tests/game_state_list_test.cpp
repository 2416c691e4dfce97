/*
 * Checks the listing built from one row-and-slot cell of a catalogue and read back through the
 * count and entry getters. The current listing lives outside the catalogue and outlasts a test, so
 * the fixture resets it before and after each one. The getters also take the catalogue, and report
 * nothing when the listing was built from another.
 */
#include "match/game_state_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GameStateListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCatalogueListing();
    catalogue_ = SlotCatalogue{};
    slot3_ = {{40, 0, 0}, {41, 0, 0}, {42, 0, 0}};
    Fill(0, 3, slot3_);
  }
  void TearDown() override { ResetCatalogueListing(); }
  void Fill(int row, int slot, std::vector<SlotCatalogueEntry>& entries) {
    // Lists lie flat with 11 slots to a row: row 1, slot 2 is list 13.
    SlotCatalogueList& list = catalogue_.lists[row * 11 + slot];
    list.count = uint16_t(entries.size());
    // The list borrows the vector's storage, so the vector must outlive its use and not
    // reallocate.
    list.entries = entries.data();
  }

  SlotCatalogue catalogue_{};
  std::vector<SlotCatalogueEntry> slot3_;
};

TEST_F(GameStateListTest, ListsTheCellInOrder) {
  BuildCatalogueListing(&catalogue_, 0, 3, 0, 0);
  ASSERT_EQ(GetWordA(&catalogue_), 3u);
  EXPECT_EQ(GetEntryAtA(&catalogue_, 0), 40u);
  EXPECT_EQ(GetEntryAtA(&catalogue_, 2), 42u);
  EXPECT_EQ(CurrentCatalogueListing().list[1].itemIndex, 1u);
  EXPECT_EQ(GetEntryAtA(&catalogue_, 3), 0u);
}

// Building from an empty cell drops the three entries listed before it.
TEST_F(GameStateListTest, EmptyCellLeavesNoListing) {
  BuildCatalogueListing(&catalogue_, 0, 3, 0, 0);
  BuildCatalogueListing(&catalogue_, 0, 4, 0, 0);
  EXPECT_EQ(CurrentCatalogueListing().row, kCatalogueNoListingRow);
  EXPECT_EQ(GetWordA(&catalogue_), 0u);
  EXPECT_EQ(GetEntryAtA(&catalogue_, 0), 0u);
}

// The edit to id 99 stays unseen while the build arguments match; changing the last one from 7 to
// 8 forces a rebuild.
TEST_F(GameStateListTest, SameKeyKeepsTheListing) {
  BuildCatalogueListing(&catalogue_, 0, 3, 0, 7);
  slot3_[0].itemId = 99;
  BuildCatalogueListing(&catalogue_, 0, 3, 0, 7);
  EXPECT_EQ(GetEntryAtA(&catalogue_, 0), 40u);
  BuildCatalogueListing(&catalogue_, 0, 3, 0, 8);
  EXPECT_EQ(GetEntryAtA(&catalogue_, 0), 99u);
}

TEST_F(GameStateListTest, ListingBelongsToItsCatalogue) {
  BuildCatalogueListing(&catalogue_, 0, 3, 0, 0);
  SlotCatalogue other{};
  EXPECT_EQ(GetWordA(&other), 0u);
  EXPECT_EQ(GetWordA(nullptr), 0u);
}

TEST_F(GameStateListTest, ListingStopsAtItsCapacity) {
  std::vector<SlotCatalogueEntry> many(kCatalogueListingCapacity + 5);
  // Ids start at 1, so the last one listed equals the capacity and none looks like the 0 returned
  // out of range.
  for (size_t i = 0; i < many.size(); ++i) many[i].itemId = uint16_t(i + 1);
  Fill(1, 2, many);
  BuildCatalogueListing(&catalogue_, 1, 2, kCatalogueListAllMode, 0);
  EXPECT_EQ(GetWordA(&catalogue_), kCatalogueListingCapacity);
  EXPECT_EQ(GetEntryAtA(&catalogue_, kCatalogueListingCapacity - 1), kCatalogueListingCapacity);
}

}  // namespace
