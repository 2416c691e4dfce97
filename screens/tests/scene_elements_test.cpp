/*
 * Checks that the scene element setters and the overlay slot release change only entries that
 * exist. The fixture lays six elements and three groups over memory the test owns; its tests write
 * through the tables and read the vector back. The overlay test stands apart and points
 * OverlaySlotTableGlobal at a table on its own stack, which it unhooks before its last check.
 */
#include "screens/scene_elements.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/draw2d/object2d.h"

namespace {

class SceneElements : public ::testing::Test {
 protected:
  void SetUp() override {
    elements_.resize(6);
    tables_.elementTable = elements_.data();
    tables_.elementCount = 6;
    groups_[0] = {3, &elements_[1], 1};
    // Asks for elements 4 to 7 where only 4 and 5 exist, so trusting the count would write two
    // elements beyond the vector.
    groups_[1] = {4, &elements_[4], 4};  // reaches past the table
    groups_[2] = {0, &elements_[0], 0};
    tables_.groupTable = groups_;
    tables_.groupCount = 3;
  }
  void TearDown() override {
    // The tables belong to the test.
    tables_.elementTable = nullptr;
    tables_.groupTable = nullptr;
  }
  // Must not be resized after SetUp, because tables_ and groups_ hold raw pointers into its
  // storage.
  std::vector<Scene2DElement> elements_;
  Scene2DGroup groups_[3];
  Scene2DTables tables_;
};

TEST_F(SceneElements, ColoursAreScaledUnclampedAndThreeLeavesAlpha) {
  const int32_t components[4] = {255, -51, 510, 102};
  SetElementTint(&tables_, 2, components);
  EXPECT_FLOAT_EQ(elements_[2].tint[0], 255 * kFlowColourScale);
  EXPECT_FLOAT_EQ(elements_[2].tint[1], -51 * kFlowColourScale);
  EXPECT_FLOAT_EQ(elements_[2].tint[2], 510 * kFlowColourScale);
  EXPECT_FLOAT_EQ(elements_[2].tint[3], 102 * kFlowColourScale);
  const int32_t other[4] = {0, 0, 0, 0};
  SetElementTintRgb(&tables_, 2, other);
  EXPECT_FLOAT_EQ(elements_[2].tint[0], 0.0f);
  // The RGB call also gets four values but ignores the fourth, so alpha keeps the 102 written
  // before.
  EXPECT_FLOAT_EQ(elements_[2].tint[3], 102 * kFlowColourScale);
  // Numbers the scene does not have change nothing.
  SetElementTint(&tables_, 6, components);
  SetElementTint(&tables_, -1, components);
  SetElementTint(nullptr, 0, components);
}

TEST_F(SceneElements, GroupFlagsReachOnlyTheGroupsElementsThatExist) {
  SetElementGroupFlags(&tables_, 0, 1);
  EXPECT_EQ(elements_[0].hidden, 0u);
  EXPECT_EQ(elements_[1].hidden, 1u);
  EXPECT_EQ(elements_[3].hidden, 1u);
  EXPECT_EQ(elements_[4].hidden, 0u);
  SetElementGroupFlags(&tables_, 1, 1);
  EXPECT_EQ(elements_[4].hidden, 1u);
  EXPECT_EQ(elements_[5].hidden, 1u);
  SetElementGroupFlags(&tables_, 2, 1);
  // Group 2 points at element 0 but has a count of zero, so nothing is written.
  EXPECT_EQ(elements_[0].hidden, 0u);
  SetElementGroupFlags(&tables_, 3, 1);
  SetElementGroupFlags(&tables_, 0, 0);
  EXPECT_EQ(elements_[2].hidden, 0u);
}

TEST(OverlaySlots, ReleasingTheTopSlotLowersTheHighWaterPastFreeEntries) {
  OverlaySlotEntry entries[6] = {{1, {}}, {0, {}}, {1, {}}, {0, {}}, {1, {}}, {1, {}}};
  OverlaySlotTable table{0, 6, entries};
  OverlaySlotTableGlobal = &table;
  OverlayItem low;
  low.slot = 2;
  ReleaseOverlaySlot(&low);
  EXPECT_EQ(low.slot, -1);
  EXPECT_EQ(entries[2].inUse, 0u);
  // Slot 2 lies below the top, so the mark stays at 6.
  EXPECT_EQ(table.highWater, 6);
  EXPECT_FLOAT_EQ(low.colourSets[3][0], kOverlayResetFirst);
  EXPECT_FLOAT_EQ(low.colourSets[3][1], kOverlayResetSecond);
  ReleaseOverlaySlot(&low);  // a second release does nothing
  EXPECT_EQ(table.highWater, 6);
  OverlayItem top;
  top.slot = 5;
  ReleaseOverlaySlot(&top);
  EXPECT_EQ(table.highWater, 5);
  top.slot = 4;
  ReleaseOverlaySlot(&top);
  // Slots 3, 2 and 1 are free as well, so the mark drops from 5 to 1, just above slot 0, which is
  // in use.
  EXPECT_EQ(table.highWater, 1);
  // A slot at or above the count is refused.
  OverlayItem beyond;
  beyond.slot = 3;
  entries[3].inUse = 1;
  ReleaseOverlaySlot(&beyond);
  EXPECT_EQ(entries[3].inUse, 1u);
  // The refused item still loses its slot number, although the table entry is left alone.
  EXPECT_EQ(beyond.slot, -1);
  OverlaySlotTableGlobal = nullptr;
  OverlayItem none;
  none.slot = 0;
  ReleaseOverlaySlot(&none);
  // Without a table the item is not touched either, unlike the refusal above.
  EXPECT_EQ(none.slot, 0);
}

}  // namespace
