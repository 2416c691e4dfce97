// The stage display base: placement from a checked table, the turn of every
// instance toward the origin at reset and toward a target on request, the
// random slot scales, the compaction of removed instances and the
// visibility test.
#include <gtest/gtest.h>

#include <bit>

#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "match/motion/motion_data.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/task_c3dd.h"
#include "match/motion/stage/tests/stage_test_support.h"

namespace {

using stage_test::CameraRig;
using stage_test::WritePlacementTable;

// heaps_ is built before the constructor body runs and destroyed after a test body's locals, so
// the heaps outlive the tasks declared there.
class StageDisplayTest : public ::testing::Test {
 protected:
  StageDisplayTest() { BuildSineTable(); }
  engine_test::ArenaHeaps heaps_{size_t(16) << 20, 14, 1024};
};

// Each group triple is first record, record count and one-based slot number: {2, 1, 30} puts
// record 2 alone in slot 29. The last group takes no records, so its start of 3 may lie one past
// the final record.
PlacementTableView Table() {
  return *ParsePlacementTable(WritePlacementTable(
      {{0, 2, 1}, {2, 1, 30}, {3, 0, 5}},
      {{100.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f, 0.5f}, {-50.0f, 10.0f, 0.0f, 0.0f}}));
}

TEST_F(StageDisplayTest, PlacementFillsTheSlots) {
  TaskC3DD display;
  EXPECT_EQ(CurrentTaskC3DD, &display);
  PlaceInstanceGroups(&display, Table());
  ASSERT_NE(display.slots[0], nullptr);
  EXPECT_EQ(display.slots[0]->entryCount, 2u);
  EXPECT_EQ(display.slots[0]->slotIndex, 0);
  EXPECT_EQ(display.slots[0]->slotIndexCopy, 0);
  ASSERT_NE(display.slots[29], nullptr);
  EXPECT_EQ(display.slots[29]->entries[0].slot, 29);
  // A group of no instances is still made and stored.
  ASSERT_NE(display.slots[4], nullptr);
  EXPECT_EQ(display.slots[4]->entryCount, 0u);
  // Entry 1 comes from the record {0, 0, 100, 0.5}. The fourth value does not reach the vector,
  // whose w is 1, and the offset is origin minus position, hence -100 in z.
  const ElementSetEntry& e = display.slots[0]->entries[1];
  EXPECT_EQ(e.vectorRef->z, 100.0f);
  EXPECT_EQ(e.vectorRef->w, 1.0f);
  EXPECT_EQ(e.matrixRef->at(3, 2), 100.0f);
  EXPECT_EQ(e.offset.x, -0.0f);
  EXPECT_EQ(e.offset.z, -100.0f);
}

TEST_F(StageDisplayTest, ResetTurnsEveryInstanceAndPacksItsCode) {
  TaskC3DD display;
  PlaceInstanceGroups(&display, Table());
  // Equal bounds leave the random pick one outcome, so the scale can be checked exactly.
  display.scaleMin[0] = 2.0f;
  display.scaleMax[0] = 2.0f;
  display.aimRequest = 1;
  display.outerZoneFlag = 9;
  ResetTaskC3DD(&display);
  EXPECT_EQ(display.aimRequest, 0u);
  EXPECT_EQ(display.outerZoneFlag, 9u);  // kept
  const ElementSetEntry& e = display.slots[0]->entries[0];
  // Reset replaces the float w with a packed word, so it is read back by its bits. The mask below
  // drops bits 24 to 30, the turn code, and keeps the hidden bit and the low 24 bits.
  const uint32_t word = std::bit_cast<uint32_t>(e.vectorRef->w);
  EXPECT_EQ(word & 0x80FFFFFFu, 0x808080u);  // hidden bit clear
  // The code is bits 5 to 11 of the scaled angle: 0x1234 >> 5 is 0x91, and & 0x7F gives 0x11. The
  // step through int64_t lets a negative angle wrap into 16 bits; converting a negative float
  // straight to unsigned is undefined.
  const uint32_t expectedCode =
      (uint32_t(
           int64_t((YawBetweenPoints({100, 0, 0}, {0, 0, 0}) + kInstanceYawOffset) * kInstanceAngleScale)) &
       0xFFFF) >>
          5 &
      0x7F;
  EXPECT_EQ(word >> 24, expectedCode);
  EXPECT_FLOAT_EQ(e.matrixRef->at(1, 1), 2.0f);  // the primary slot's scale
  EXPECT_EQ(e.matrixRef->at(3, 0), 100.0f);
  EXPECT_EQ(display.slots[29]->entries[0].matrixRef->at(1, 1), 1.0f);
  // With the root word set the scale is 1.
  GameRoot root{};
  gGameRoot = &root;
  root.lastPart.sharedFrameMode = 1;
  EXPECT_EQ(PickSlotScale(&display, 0), 1.0f);
  gGameRoot = nullptr;
  EXPECT_EQ(PickSlotScale(&display, 0), 2.0f);
  EXPECT_EQ(PickSlotScale(&display, 20), 1.0f);
}

TEST_F(StageDisplayTest, AimRunsOnceOnRequest) {
  TaskC3DD display;
  PlaceInstanceGroups(&display, Table());
  ResetTaskC3DD(&display);
  ElementSetEntry& e = display.slots[0]->entries[0];
  const float before = e.yaw;
  AimInstanceGroups(&display);  // no request: nothing
  EXPECT_EQ(e.yaw, before);
  // The instance stands at (100, 0, 0), so target minus position gives the offset (0, 0, 50).
  display.target = Vector4{100.0f, 0.0f, 50.0f, 1.0f};
  display.aimRequest = 1;
  AimInstanceGroups(&display);
  EXPECT_EQ(display.aimRequest, 0u);
  EXPECT_EQ(e.offset.z, 50.0f);
  EXPECT_EQ(e.offset.x, 0.0f);
  EXPECT_FLOAT_EQ(e.yaw, YawBetweenPoints({100, 0, 0}, {100, 0, 50}));
}

TEST_F(StageDisplayTest, CompactionDropsRemovedInstances) {
  ElementSetRecord* record = CreateElementSetRecord(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(CreateElementSetRecord(1), nullptr);
  ASSERT_EQ(record->AllocateEntries(4), 1);
  for (int i = 0; i < 4; ++i) {
    record->entryVectors[i] = Vector4{float(i), 0, 0, 1};
    // The index stored as the flag word shows later that flags move together with their vectors.
    record->entryFlags[i] = uint16_t(i);
  }
  CompactElementSet(record);  // nothing flagged: untouched
  EXPECT_EQ(record->entryCount, 4u);
  record->entryFlags[0] |= kEntryRemoved;
  record->entryFlags[2] |= kEntryRemoved;
  CompactElementSet(record);
  ASSERT_EQ(record->entryCount, 2u);
  EXPECT_EQ(record->entryVectors[0].x, 1.0f);
  EXPECT_EQ(record->entryVectors[1].x, 3.0f);
  EXPECT_EQ(record->entryFlags[1], 3);
  // Entries point into the vector array, so after compaction entry 1 must refer to the place its
  // vector moved to, not to index 3.
  EXPECT_EQ(record->entries[1].vectorRef, &record->entryVectors[1]);
  record->entryFlags[0] |= kEntryRemoved;
  record->entryFlags[1] |= kEntryRemoved;
  // With no survivor the entry array goes too, but the record itself stays and the test deletes
  // it.
  CompactElementSet(record);
  EXPECT_EQ(record->entryCount, 0u);
  EXPECT_EQ(record->entries, nullptr);
  DeleteHeapObject(record, 1);
}

TEST_F(StageDisplayTest, VisibilityAgainstTheView) {
  CameraRig rig;
  TaskC3DD display;
  // Group number 21 is slot 20. With the rig's w = z, the last instance projects to 5000 / 500 =
  // 10, far outside -1 to 1, while the first lands at 0.
  PlaceInstanceGroups(&display, *ParsePlacementTable(WritePlacementTable(
                                    {{0, 4, 21}}, {{0.0f, 0.0f, 500.0f, 0.0f},
                                                   {0.0f, 0.0f, StageNearDistance, 0.0f},
                                                   {0.0f, 0.0f, StageNearDistance - 1.0f, 0.0f},
                                                   {5000.0f, 0.0f, 500.0f, 0.0f}})));
  ResetTaskC3DD(&display);
  auto hidden = [&](int i) {
    return (std::bit_cast<uint32_t>(display.slots[20]->entries[i].vectorRef->w) & kInstanceHidden) != 0;
  };
  CullInstanceGroupNodes(&display, nullptr);  // no view: nothing changes
  EXPECT_FALSE(hidden(3));
  CullInstanceGroupNodes(&display, &rig.camera);
  EXPECT_FALSE(hidden(0));
  EXPECT_TRUE(hidden(2));  // nearer than the near distance
  EXPECT_TRUE(hidden(3));  // off the screen
  NearScaleSwitch = 1;     // the near distance halves
  CullInstanceGroupNodes(&display, &rig.camera);
  EXPECT_TRUE(hidden(3));
  // The switch is a global, so leaving it set would change the near distance for later tests in
  // the process.
  NearScaleSwitch = 0;
}

}  // namespace
