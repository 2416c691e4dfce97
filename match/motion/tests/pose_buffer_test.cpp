// The pose buffer's construction, reset, count and copy, and the transform
// record's defaults and accessors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "match/motion/motion_blend_data.h"
#include "match/motion/motion_records.h"
#include "match/motion/transform_record.h"
#include "render/display_timing.h"

namespace {

// The level fader at a frame step of 1: a fade-out over four steps, the
// step that ends it, a fade-in that overshoots, and a set that stops a fade.
class LevelFaderTest : public ::testing::Test {
 protected:
  // The step scales each fade through a global, so the fixture pins it to 1 to make every expected
  // level an exact number. The old value is kept because other tests in the same program read the
  // same global.
  void SetUp() override {
    savedStep_ = gDisplayTiming.frameStep;
    gDisplayTiming.frameStep = 1.0f;
  }
  void TearDown() override { gDisplayTiming.frameStep = savedStep_; }
  float savedStep_ = 0.0f;
};

TEST_F(LevelFaderTest, AFadeOutOverFourStepsEndsAtZeroAndStops) {
  FloatParamRecord fader;
  LevelFaderInit(&fader);
  for (float c : fader.groupWeight) EXPECT_EQ(c, 1.0f);
  LevelFaderStartFadeOut(&fader, 4.0f);
  // Starting the fade already takes the first of the four steps: from 1 the rate is -1/4 and the
  // level is at once 0.75. Three calls to the step function then finish it.
  EXPECT_EQ(fader.value, 0.75f);
  EXPECT_EQ(fader.rate, -0.25f);
  LevelFaderStep(&fader);
  EXPECT_EQ(fader.value, 0.5f);
  LevelFaderStep(&fader);
  EXPECT_EQ(fader.value, 0.25f);
  // The third step goes 0.25 - 0.25 = 0. Reaching the end also clears the rate, so later steps
  // leave the level alone.
  LevelFaderStep(&fader);
  EXPECT_EQ(fader.value, 0.0f);
  EXPECT_EQ(fader.rate, 0.0f);
  for (float c : fader.groupWeight) EXPECT_EQ(c, 1.0f);  // the channels are left alone
}

TEST_F(LevelFaderTest, NoDurationMeansNoFadeAndARateOfZeroLeavesTheLevel) {
  FloatParamRecord fader;
  LevelFaderInit(&fader);
  LevelFaderStartFadeOut(&fader, 0.0f);
  EXPECT_EQ(fader.value, 0.0f);
  EXPECT_EQ(fader.rate, 0.0f);
  // A duration that is not a number must not leak into the rate, which would otherwise spoil the
  // level on every later step.
  LevelFaderStartFadeOut(&fader, std::nanf(""));
  EXPECT_EQ(fader.rate, 0.0f);
  // The value lies above 1 on purpose: with a rate of 0 the step returns it as it was, without
  // clamping it.
  fader.value = 1.5f;
  LevelFaderStep(&fader);
  EXPECT_EQ(fader.value, 1.5f);
}

TEST_F(LevelFaderTest, AFastFadeInClampsAndStopsAndASetStopsAFade) {
  FloatParamRecord fader;
  LevelFaderInit(&fader);
  fader.value = 0.5f;
  fader.rate = 2.0f;
  // 0.5 + 2.0 would be 2.5; the level stops at 1 and the rate is cleared with it.
  LevelFaderStep(&fader);
  EXPECT_EQ(fader.value, 1.0f);
  EXPECT_EQ(fader.rate, 0.0f);
  fader.rate = -0.1f;
  // Unlike a step, a set writes the group weights along with the level, and it drops the running
  // rate of -0.1.
  LevelFaderSet(&fader, 0.3f);
  EXPECT_EQ(fader.value, 0.3f);
  EXPECT_EQ(fader.rate, 0.0f);
  for (float c : fader.groupWeight) EXPECT_EQ(c, 0.3f);
}

TEST(FaderSlotTest, ConstructionAndResetLeaveNoSlotsAndALevelOfZero) {
  BlendLayer slot;
  slot.slotA = 3;
  slot.slotOut = 7;
  slot.disabled = 1;
  // The fields were given other values first, so the checks prove that construction overwrites
  // them. The output slot goes back to the blended pose slot, not to 0, and the group weights
  // start at 0 where a plain fader's start at 1.
  ConstructFaderSlot(&slot);
  EXPECT_EQ(slot.slotA, 0);
  EXPECT_EQ(slot.slotOut, kBlendedPoseSlot);
  EXPECT_EQ(slot.disabled, 0);
  EXPECT_EQ(slot.weight.value, 0.0f);
  for (float c : slot.weight.groupWeight) EXPECT_EQ(c, 0.0f);
  slot.weight.rate = 0.5f;
  slot.useLayerWeight = 1;
  FaderSlotReset(&slot);
  EXPECT_EQ(slot.useLayerWeight, 0);
  EXPECT_EQ(slot.weight.rate, 0.0f);
}

TEST(PoseBufferTest, ConstructionRestsEveryRotationAndResetsTheWeight) {
  auto pose = std::make_unique<PoseBlock>();
  // Filling the block with non-zero bytes first shows that the zeros checked below are written by
  // the initialiser and were not there by chance.
  std::memset(static_cast<void*>(pose.get()), 0x7F, sizeof(PoseBlock));
  InitFloatBlockB(pose.get());
  for (int i = 0; i < kPoseEntries; ++i) {
    const Vector4& r = pose->rotation[i];
    ASSERT_EQ(r.x, 0.0f);
    ASSERT_EQ(r.y, 0.0f);
    ASSERT_EQ(r.z, 0.0f);
    ASSERT_EQ(r.w, kResetW);
    ASSERT_EQ(pose->position[i].w, kResetW);
  }
  EXPECT_EQ(pose->count, 0);
  EXPECT_EQ(pose->weight.value, 0.0f);
  for (float g : pose->weight.groupWeight) EXPECT_EQ(g, 1.0f);
  EXPECT_EQ(pose->weight.rate, 0.0f);
  EXPECT_EQ(pose->tail, 0.0f);
}

TEST(PoseBufferTest, ResetPutsTheWeightBackToLevelZeroChannelsOne) {
  auto pose = std::make_unique<PoseBlock>();
  InitFloatBlockB(pose.get());
  // The set also puts 0.25 into the group weights, so the reset has to restore those to 1 as well
  // as clear the level.
  LevelFaderSet(&pose->weight, 0.25f);
  pose->weight.rate = 0.5f;
  pose->tail = 3.0f;
  pose->count = 9;
  pose->rotation[5] = {0.1f, 0.2f, 0.3f, 0.9f};
  ResetMotionPose(pose.get());
  EXPECT_EQ(pose->count, 0);
  EXPECT_EQ(pose->weight.value, 0.0f);
  for (float g : pose->weight.groupWeight) EXPECT_EQ(g, 1.0f);
  EXPECT_EQ(pose->weight.rate, 0.0f);
  EXPECT_EQ(pose->tail, 0.0f);
  EXPECT_EQ(pose->rotation[5].x, 0.1f);  // only the fourth floats
  EXPECT_EQ(pose->rotation[5].w, kResetW);
}

TEST(PoseBufferTest, SetCountRestsOnlyTheSlotsInUse) {
  struct Case {
    int32_t n;
    int32_t rested;
  };
  // A negative count rests nothing and 200 rests only the 128 entries that exist.
  const Case cases[] = {{0, 0}, {-3, 0}, {4, 4}, {128, 128}, {200, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    auto pose = std::make_unique<PoseBlock>();
    InitFloatBlockB(pose.get());
    for (int i = 0; i < kPoseEntries; ++i) pose->position[i].w = pose->rotation[i].w = 1.0f;
    const PoseBlock before = *pose;
    SetMotionPoseCount(pose.get(), c.n);
    // The count is stored as given, even -3 or 200, so it is not a valid loop bound over the
    // entries without a clamp.
    EXPECT_EQ(pose->count, c.n);
    for (int i = 0; i < kPoseEntries; ++i) {
      const float w = i < c.rested ? kResetW : 1.0f;
      ASSERT_EQ(pose->position[i].w, w) << i;
      ASSERT_EQ(pose->rotation[i].w, w) << i;
      ASSERT_EQ(pose->position[i].x, before.position[i].x);
    }
    EXPECT_EQ(std::memcmp(&pose->weight, &before.weight, sizeof(pose->weight)), 0);
  }
}

TEST(PoseBufferTest, CopyTakesTheFirstSlotsAndNotTheWeight) {
  auto source = std::make_unique<PoseBlock>();
  auto target = std::make_unique<PoseBlock>();
  InitFloatBlockB(source.get());
  InitFloatBlockB(target.get());
  for (int i = 0; i < kPoseEntries; ++i) {
    source->position[i] = {float(i), 1.0f, 2.0f, 1.0f};
    source->rotation[i] = {0.0f, float(i), 0.0f, 1.0f};
  }
  LevelFaderSet(&source->weight, 0.5f);
  CopyMotionPose(target.get(), source.get(), 3);
  EXPECT_EQ(target->count, 3);
  EXPECT_EQ(target->position[2].x, 2.0f);
  EXPECT_EQ(target->rotation[2].y, 2.0f);
  // Entry 3 of the source has a fourth float of 1; the reset value here shows that the copy
  // stopped after entries 0 to 2.
  EXPECT_EQ(target->position[3].w, kResetW);
  EXPECT_EQ(target->weight.value, 0.0f);
  target->position[0].x = 9.0f;
  // A count of 0 copies no entry, so the 9 survives where the source holds 0, but the target's
  // count is still updated.
  CopyMotionPose(target.get(), source.get(), 0);
  EXPECT_EQ(target->count, 0);
  EXPECT_EQ(target->position[0].x, 9.0f);
}

TEST(TransformRecordTest, ConstructionWritesTheDefaultsAndLeavesTheGaps) {
  CameraViewRecord record;
  std::memset(&record, 0xAB, sizeof(record));
  EXPECT_EQ(ConstructTransformRecord(&record), &record);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(record.viewMatrix.at(r, c), r == c ? 1.0f : 0.0f);
      EXPECT_EQ(record.secondMatrix.at(r, c), r == c ? 1.0f : 0.0f);
    }
  }
  EXPECT_EQ(record.fieldOfView, kTransformRecordStart);
  EXPECT_EQ(record.position.w, 1.0f);
  EXPECT_EQ(record.secondVector.x, 0.0f);
  EXPECT_EQ(record.secondVector.w, 1.0f);
  EXPECT_EQ(TransformRecordGetWord(&record), 0u);
  // The word accessor reads the second word, so the first is checked directly.
  EXPECT_EQ(record.words[0], 0u);
  EXPECT_EQ(TransformRecordGetFloatA(&record), 0.0f);
  EXPECT_EQ(TransformRecordGetFloatD(&record), 0.0f);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  // These raw byte offsets depend on the record's layout. The fill must survive there, because
  // construction writes field by field and does not clear the whole record.
  for (size_t i = 68; i < 80; ++i) EXPECT_EQ(bytes[i], 0xAB) << i;
  for (size_t i = 120; i < 128; ++i) EXPECT_EQ(bytes[i], 0xAB) << i;
  // A default record's total is 0: both remaining shares are not a number.
  EXPECT_TRUE(std::isnan(TransformRecordRemaining(&record)));
  EXPECT_TRUE(std::isnan(TransformRecordRemainingSquared(&record)));
}

TEST(TransformRecordTest, AccessorsReadTheirFields) {
  CameraViewRecord record;
  ConstructTransformRecord(&record);
  record.floats[0] = 2.5f;
  record.floats[1] = 4.0f;
  record.floats[2] = 1.0f;
  record.floats[3] = -7.0f;
  record.words[1] = 0x1234u;
  // Both matrices start as identity; this one changed element lets the comparison below tell which
  // of them the getter copies.
  record.secondMatrix.at(3, 1) = 6.0f;
  // One minus the third float over the second: 1 - 1/4 = 0.75, and squared 0.5625.
  EXPECT_EQ(TransformRecordRemaining(&record), 0.75f);
  EXPECT_EQ(TransformRecordRemainingSquared(&record), 0.5625f);
  EXPECT_EQ(TransformRecordGetFloatA(&record), 2.5f);
  EXPECT_EQ(TransformRecordGetFloatD(&record), -7.0f);
  EXPECT_EQ(TransformRecordGetWord(&record), 0x1234u);
  Matrix4 out{};
  TransformRecordGetMatrix(&out, &record);
  EXPECT_EQ(std::memcmp(&out, &record.secondMatrix, sizeof(out)), 0);
  // Single precision at each step: 1 - 1/3.
  record.floats[1] = 3.0f;
  EXPECT_EQ(TransformRecordRemaining(&record), 1.0f - (1.0f / 3.0f));
}

}  // namespace
