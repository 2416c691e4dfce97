/*
 * Compares the static tables with the constants and texts they are filled from, and checks the
 * padding and unused words between them. The tests call no set-up function, so the tables must be
 * complete by the time main runs. Floats are compared exactly, not within a tolerance.
 */
#include "engine/foundation/static_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/foundation/static_tables_data.h"

namespace {

TEST(StaticTablesTest, FilledBeforeMain) {
  const float c = kSquareCornerHalfSize;
  // The corners (-c, -c), (-c, c), (c, c) and (c, -c) in turn. Each value goes to an even index of
  // the table, so pairs[3] is at index 6.
  const float pairs[8] = {-c, -c, -c, c, c, c, c, -c};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SquareCorners[2 * i], pairs[i]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SquareCorners[2 * i + 1], 0.0f);  // words between are not written
  EXPECT_STREQ(BoneSlotNames[0].text, kBoneSlotNameTexts[0]);
  EXPECT_STREQ(BoneSlotNames[50].text, kBoneSlotNameTexts[50]);
  EXPECT_STREQ(FixedNames[2].text, kFixedLightName);
  EXPECT_STREQ(RoundNameTable[11].text, kRoundNameTexts[11]);
  EXPECT_STREQ(MotionNameTable[192].text, "motion192");
  EXPECT_STREQ(CommandName.text, kCommandNameText);
}

TEST(StaticTablesTest, NamesAreTerminatedAndZeroPadded) {
  for (const Name16& n : BoneSlotNames) {
    size_t len = strnlen(n.text, 16);
    // strnlen returns 16 when it finds no terminator, so a smaller length proves that the text
    // ends inside its field.
    ASSERT_LT(len, 16u);
    for (size_t i = len; i < 16; ++i) EXPECT_EQ(n.text[i], 0);
  }
}

TEST(StaticTablesTest, MaskRow) {
  // A mask does not lead back to a single position: 16 to 19 share the top bit, and 20 to 23
  // repeat the bits of 1, 2, 0 and 3.
  const uint32_t expected[24] = {0x40,       0x10,       0x20,   0x80,   0x100,      0x200,
                                 0x1,        0x2,        0x4,    0x8,    0x400,      0x800,
                                 0x1000,     0x2000,     0x4000, 0x8000, 0x80000000, 0x80000000,
                                 0x80000000, 0x80000000, 0x10,   0x20,   0x40,       0x80};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(MaskRow[i], expected[i]) << i;
}

TEST(StaticTablesTest, RingBlocks) {
  // fma rounds once, while a separate multiply and subtract can round twice and differ in the last
  // bit, which the exact comparisons below would notice.
  float x = std::fma(kRingHalfWidth, kRingRopeSpacing, -kRingPostInset);
  EXPECT_EQ(RingPostSideOffsets[1], -x);
  EXPECT_EQ(RingPostSideOffsets[6], x);
  EXPECT_EQ(RingPostSideOffsets[0], 0.0f);
  EXPECT_EQ(RingPostCornerOffsets[14], -x);
  EXPECT_EQ(RingPostCornerOffsets[12], x);
  EXPECT_EQ(RingPostCornerOffsets[1], 0.0f);
  EXPECT_EQ(RingApronRopeExtents[2], kRingHalfWidth * kRingApronFactor);
  EXPECT_EQ(RingRopeHeights[2], kRingRopeHeight);
  EXPECT_EQ(RingPostHeight, kRingPostHeight);
  EXPECT_EQ(FlowConstantPairBlock[6], kFlowConstant);
  EXPECT_EQ(FlowConstantSingleBlock[2], kFlowConstant);
}

}  // namespace
