// The 'MotS' task: binding, the two-channel blend by the second channel's
// weight, the cross-fade of a new start, the events its 'ATTS' task hears,
// and the 'lMoG' pose and channel requests.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actors/actor.h"
#include "match/events/s4at_event_runner.h"
#include "match/motion/motion_blend_data.h"
#include "match/motion/task_atts.h"
#include "match/motion/task_lmog.h"
#include "match/motion/task_mots.h"
#include "match/motion/tests/blend_test_support.h"
#include "render/display_timing.h"

namespace {

using namespace blend_test;

MotionTrackSpec PositionTrack(uint16_t id, float x) {
  MotionTrackSpec t;
  t.id = id;
  t.positionType = 2;
  t.rotationFormat = 2;
  for (int k = 0; k < 10; ++k) {
    t.floatKeys.push_back({x, 2.0f * x, 0.0f});
    t.rotationKeys.push_back(fixtures::UnpackedRotationKey(0x4000, 0x4000, int16_t(x * 1000)));
  }
  return t;
}

std::vector<uint8_t> MotsMotions() {
  MotionRecordSpec a{10000, 0, 0, 10, 0, {PositionTrack(0, 4.0f), PositionTrack(1, 4.0f)}, {}};
  MotionRecordSpec b{20, 0, 0, 10, 0, {PositionTrack(0, 8.0f)}, {}};  // leaves track 1 unset
  return fixtures::WriteMotionBlockTable({"Root", "Arm"}, {a, b});
}

std::vector<uint8_t> MotsEvents() {
  std::array<uint8_t, 256> lengths{};
  lengths[3] = 2;
  lengths[231] = 2;
  EventTrackSpec a;
  a.id = 10000;
  a.startEvents = {3, 1, 231, 0};
  a.records = {EventRecordSpec{5, {3, 5}}, EventRecordSpec{258, {3, 9}}};
  return fixtures::WriteEventBareTable(lengths, {a});
}

class RecordingAtts : public TaskATTS {
 public:
  RecordingAtts() : TaskATTS(nullptr) {}
  int32_t ProcessRecordStream(int32_t remaining, const uint8_t* command, const uint8_t*,
                              int32_t constant) override {
    EXPECT_EQ(constant, -1);
    heard.push_back({command[1], remaining});
    return 1;
  }
  std::vector<std::pair<int, int>> heard;
};

class MotsTest : public ::testing::Test {
 protected:
  MotsTest() : library_(MotsMotions(), MotsEvents()) {}
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  Library library_;
  UnitPace pace_;
  NamedSkeleton skeleton_{{"Arm", "Root", "Other"}};
};

TEST_F(MotsTest, BindsTheNamesTheSkeletonHolds) {
  TaskMotS mots(&skeleton_, 1);
  EXPECT_EQ(mots.jointCount, 2);
  EXPECT_EQ(mots.libraryToLocal[0], 0);
  EXPECT_EQ(mots.libraryToLocal[1], 1);
  EXPECT_EQ(mots.jointSkeletonIndex[0], 1);
  EXPECT_NE(mots.eventTask, nullptr);
  EXPECT_EQ(mots.poseB.position[0].w, kBlendOne);
  EXPECT_EQ(mots.poseB.position[1].w, kResetW);
  mots.eventChannel = 2;
  RebindTaskMotS(&mots);
  EXPECT_EQ(mots.eventChannel, 0);
  TaskMotS quiet(&skeleton_, 0);
  EXPECT_EQ(quiet.eventTask, nullptr);
}

TEST_F(MotsTest, TwoChannelsBlendByTheSecondWeight) {
  TaskMotS mots(&skeleton_, 0);
  // Channels 1 and 2 keep the reset weight 1 after the set-up; the ring
  // starts its motions through the requests. Silence the cross-fade channel.
  mots.channels[2].weight.value = 0.0f;
  SetMotSChannelMotion(&mots, 0, 20, 0, 0, 0.0f);     // root 8, arm not set
  SetMotSChannelMotion(&mots, 1, 10000, 0, 0, 0.0f);  // root 4, arm 4
  mots.channels[1].weight.value = 0.25f;
  UpdateTaskMotS(&mots);
  // Root: 0.75 x 8 + 0.25 x 4; local joint 0 takes the position itself.
  EXPECT_FLOAT_EQ(mots.poseB.position[0].x, 7.0f);
  EXPECT_FLOAT_EQ(skeleton_.localMatrices[1].at(3, 0), 7.0f);
  // Arm: channel 0 leaves it unset, so channel 1's value stands unblended,
  // plus the rest offset in the matrix.
  EXPECT_FLOAT_EQ(mots.poseB.position[1].x, 4.0f);
  EXPECT_FLOAT_EQ(skeleton_.localMatrices[0].at(3, 0), 4.0f + skeleton_.bones_[0].position.x);
  EXPECT_EQ(skeleton_.postPoseCalls, 1);
  // The other way round a set first operand blends with the second's entry
  // as it stands, set or not.
  SetMotSChannelMotion(&mots, 0, 10000, 0, 0, 0.0f);
  SetMotSChannelMotion(&mots, 1, 20, 0, 0, 0.0f);
  mots.channels[1].weight.value = 0.25f;
  mots.poseB.position[1] = {0.0f, 0.0f, 0.0f, kResetW};
  UpdateTaskMotS(&mots);
  EXPECT_FLOAT_EQ(mots.poseB.position[0].x, 5.0f);
  EXPECT_FLOAT_EQ(mots.poseB.position[1].x, 3.0f);
}

TEST_F(MotsTest, AStartCrossFadesFromTheFrozenPose) {
  TaskMotS mots(&skeleton_, 0);
  // Channels 1 and 2 keep the reset weight 1 after the set-up; the ring
  // starts its motions through the requests. Silence the cross-fade channel.
  mots.channels[2].weight.value = 0.0f;
  SetMotSChannelMotion(&mots, 0, 10000, 0, 0, 0.0f);
  mots.channels[1].weight.value = 0.0f;
  UpdateTaskMotS(&mots);
  EXPECT_FLOAT_EQ(mots.poseB.position[0].x, 4.0f);
  mots.channels[0].motionId = 10000;
  PlayMotSChannelMotion(&mots, 1, 20, 0, 0, 0.0f);
  EXPECT_EQ(mots.channels[2].state, 1);
  EXPECT_EQ(mots.channels[2].motionId, 10000);  // copied from channel 0 whatever the target
  EXPECT_EQ(mots.channels[2].weight.rate, kCrossFadeRate);
  EXPECT_FLOAT_EQ(mots.poseC.position[0].x, 4.0f);
  mots.channels[0].weight.value = 0.0f;
  std::vector<float> xs;
  for (int i = 0; i < 12; ++i) {
    UpdateTaskMotS(&mots);
    xs.push_back(mots.poseB.position[0].x);
  }
  // Channel 1 (8) blended toward the frozen 4 by channel 2's falling weight.
  EXPECT_GT(xs[0], 4.0f);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
  EXPECT_FLOAT_EQ(xs.back(), 8.0f);
  StartMotSMotion(&mots, 20, 0, 0, 0, 0.0f);
  EXPECT_EQ(mots.channels[0].loopFrame, -1);
  StartMotSMotion(&mots, 20, 0, 0, 1, 0.0f);
  EXPECT_EQ(mots.channels[0].loopFrame, 1);
  PlayMotSChannelMotion(&mots, 3, 20, 0, 0, 0.0f);  // refused
}

TEST_F(MotsTest, EventsReachTheAttsTask) {
  TaskMotS mots(&skeleton_, 0);
  RecordingAtts atts;
  mots.eventTask = &atts;
  ResetMotSMotion(&mots, 10000, 0, 0, 1, 0.0f);
  // The start block: type 231 is stepped over.
  ASSERT_EQ(atts.heard.size(), 1u);
  EXPECT_EQ(atts.heard[0], std::make_pair(1, 4));
  atts.heard.clear();
  std::vector<int> updates;
  for (int u = 1; u <= 20; ++u) {
    const size_t before = atts.heard.size();
    UpdateTaskMotS(&mots);
    if (atts.heard.size() != before) updates.push_back(u);
  }
  // Time 5 fires when the key (frame / 2) reaches 4: frame 8, update 9.
  ASSERT_EQ(updates, std::vector<int>{9});
  EXPECT_EQ(atts.heard[0].first, 5);
  mots.eventTask = nullptr;
}

TEST_F(MotsTest, LmogRequestsActOnChannelsAndPoses) {
  Actor actor;
  actor.skeletonModel = &skeleton_;
  TasklMoG lmog(&actor);
  ASSERT_EQ(lmog.jointCount, 2);
  lmog.channels[3].weight.groupWeight[2] = 0.3f;
  StartChannelMotionAt(&lmog, 3, 20, 0, 0, 6.0f);
  EXPECT_EQ(lmog.channels[3].motionId, 20);
  EXPECT_EQ(lmog.channels[3].loopFrame, 1);
  EXPECT_EQ(lmog.channels[3].prevFrame, 6.0f);
  EXPECT_EQ(lmog.channels[3].weight.groupWeight[2], 0.3f);
  StartChannelMotionAt(&lmog, 8, 20, 0, 0, 6.0f);  // refused
  lmog.poseB.rotation[1] = {0.0f, 1.0f, 0.0f, 0.0f};
  FreezeLmogPose(&lmog, 0.5f, -0.25f);
  EXPECT_EQ(lmog.poseC.rotation[1].y, 1.0f);
  EXPECT_EQ(lmog.channels[7].weight.value, 0.5f);
  EXPECT_EQ(lmog.channels[7].weight.rate, -0.25f);
  lmog.poseA.position[1] = {1.0f, 2.0f, 3.0f, 1.0f};
  lmog.poseB.position[1].w = 1.0f;
  FloatKernelG(&lmog);
  EXPECT_EQ(skeleton_.localMatrices[0].at(3, 1), 2.0f);
  EXPECT_EQ(lmog.poseB.position[1].w, kResetW);
  actor.skeletonModel = nullptr;
}

}  // namespace

namespace {

TEST(LmogAccessors, RangesAreChecked) {
  TasklMoG lmog(nullptr);
  EXPECT_EQ(LmogChannel(&lmog, 3), &lmog.channels[3]);
  EXPECT_EQ(LmogChannel(&lmog, 8), nullptr);
  EXPECT_EQ(LmogSnapshotLayer(&lmog), &lmog.channels[7]);
  EXPECT_EQ(LmogParameterSlot(&lmog, 4), &lmog.layers[4].weight);
  EXPECT_EQ(LmogParameterSlot(&lmog, 7), nullptr);
  EXPECT_EQ(LmogPoseBlock(&lmog, 2), &lmog.poseC);
  EXPECT_EQ(LmogPoseBlock(&lmog, 3), nullptr);
  EXPECT_EQ(LmogChannel(nullptr, 0), nullptr);
}

}  // namespace

namespace {

// The dispatcher's routing, watched through its handler slots.
class WatchedAtts : public TaskATTS {
 public:
  WatchedAtts() : TaskATTS(nullptr) {}
  int32_t OnStartMotionByte(const uint8_t* r) override { return Heard(48, r[1]); }
  int32_t OnStartMotion(uint32_t v) override { return Heard(49, int32_t(v)); }
  int32_t OnSetTime(const uint8_t* r) override { return Heard(1, r[1]); }
  int32_t OnSetTimeScaled(const uint8_t* r) override { return Heard(10, r[1]); }
  int32_t OnFadeOutToEnd(const uint8_t* r) override { return Heard(28, r[1]); }
  int32_t Heard(int code, int value) {
    heard.push_back({code, value});
    return 1;
  }
  std::vector<std::pair<int, int>> heard;
};

std::array<uint8_t, 256> AttsLengths() {
  std::array<uint8_t, 256> lengths{};
  lengths[1] = 2;
  lengths[3] = 2;
  lengths[10] = 3;
  lengths[28] = 1;
  lengths[48] = 2;
  lengths[49] = 3;
  return lengths;
}

TEST(AttsTest, TheFirstRoutedRecordIsHandled) {
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    int32_t remaining;
    int32_t filter;
    int32_t result;
    std::vector<std::pair<int, int>> heard;
  };
  const std::vector<Case> cases = {
      {"first code of length 0", {7, 1, 2}, 3, -1, 1, {}},
      {"other codes use up remaining", {3, 1, 3, 2}, 4, -1, 1, {}},
      {"code 49 with its 16-bit value", {49, 0x34, 0x12}, 3, -1, 0, {{49, 0x1234}}},
      {"filter skips code 48", {48, 5, 48, 6, 10, 9, 0}, 7, 10, 0, {{10, 9}}},
      {"two handled: only the first", {1, 4, 1, 5}, 4, -1, 0, {{1, 4}}},
      {"after other codes", {3, 9, 28, 48, 2}, 5, -1, 0, {{28, 48}}},
      {"filtered scan without a match ends with remaining", {48, 5, 3, 1}, 4, 10, 1, {}},
      {"record cut by the end of the stream", {3, 1, 49, 0x34}, 4, -1, 1, {}},
      {"stream ends at the zero-length code", {3, 1, 0, 1, 8}, 5, -1, 1, {}},
  };
  const auto lengths = AttsLengths();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedAtts atts;
    EXPECT_EQ(atts.ProcessRecordStream(c.remaining, c.stream.data(), lengths.data(), c.filter), c.result);
    EXPECT_EQ(atts.heard, c.heard);
  }
}

TEST(AttsTest, ConstructionAndDeletion) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20, 3, 64};
  void* block = AllocHeapBlock(uint32_t(sizeof(TaskATTS)), kAllocObject);
  TaskATTS* atts = ConstructTaskATTS(block, nullptr);
  ASSERT_NE(atts, nullptr);
  EXPECT_EQ(atts->tag, kTagATTS);
  EXPECT_EQ(atts->payload, atts);
  EXPECT_EQ(atts->owner, nullptr);
  // Without an owner the handlers do nothing and answer 1.
  const uint8_t record[] = {1, 9, 0};
  EXPECT_EQ(LayerCmdSetTime(atts, record), 1);
  EXPECT_EQ(LayerCmdStartMotion(atts, 20), 1);
  EXPECT_EQ(DeleteTaskATTS(atts, 1), atts);
}

// A layer's record look-up by its key: the key is stored either way; a
// found motion fills the view, a missing one leaves the view as it was.
TEST_F(MotsTest, ALayerFindsItsMotionRecordByKey) {
  ChannelBlock layer;
  InitFloatBlockC(&layer);
  EXPECT_EQ(MotionLayerFindRecord(&layer, 20, 0, 0), 1);
  EXPECT_EQ(layer.motionId, 20);
  PackedRecordView expected;
  ASSERT_NE(PackedRecordWalk(gPackedRecordTables, 20, 0, 0, &expected), 0u);
  EXPECT_EQ(layer.motionRef.entry, expected.entry);
  EXPECT_EQ(layer.motionRef.entriesEnd, expected.entriesEnd);
  EXPECT_EQ(MotionLastFrame(layer.motionRef), 9.0f / kKeyRateFactor);  // 10 frames

  const struct {
    uint16_t id;
    uint8_t bank, variant;
  } missing[] = {{21, 0, 0}, {20, 1, 0}, {20, 0, 3}};
  for (const auto& key : missing) {
    EXPECT_EQ(MotionLayerFindRecord(&layer, key.id, key.bank, key.variant), 0) << key.id;
    EXPECT_EQ(layer.motionId, key.id);
    EXPECT_EQ(layer.motionBank, key.bank);
    EXPECT_EQ(layer.motionVariant, key.variant);
    EXPECT_EQ(layer.motionRef.entry, expected.entry);  // still the motion found before
  }

  PackedRecordTables* tables = gPackedRecordTables;
  gPackedRecordTables = nullptr;
  EXPECT_EQ(MotionLayerFindRecord(&layer, 20, 0, 0), 0);
  gPackedRecordTables = tables;
  EXPECT_EQ(MotionLayerFindRecord(nullptr, 20, 0, 0), 0);
}

TEST_F(MotsTest, LayerCommandsActOnTheCurrentLayer) {
  TaskMotS mots(&skeleton_, 1);
  ASSERT_NE(mots.eventTask, nullptr);
  TaskATTS* atts = mots.eventTask;
  mots.eventChannel = 1;
  ChannelBlock& layer = mots.channels[1];

  const uint8_t setTime[] = {1, 0xFF};
  EXPECT_EQ(LayerCmdSetTime(atts, setTime), 1);
  EXPECT_EQ(layer.position, 510.0f);
  EXPECT_EQ(layer.frame, 510.0f);
  EXPECT_EQ(layer.prevFrame, kCosineFloor);

  const uint8_t setScaled[] = {10, 0x34, 0x12};
  EXPECT_EQ(LayerCmdSetTimeScaled(atts, setScaled), 1);
  EXPECT_EQ(layer.position, 4660.0f * kLayerCommandTimeScale);
  EXPECT_EQ(layer.frame, 4660.0f * kLayerCommandTimeScale);

  // Code 48: motion byte 1 on layer 1, from time 0, after the cross-fade.
  mots.channels[0].motionId = 10000;
  const uint8_t startByte[] = {48, 20};
  EXPECT_EQ(LayerCmdStartMotionByte(atts, startByte), 1);
  EXPECT_EQ(layer.motionId, 20);
  EXPECT_EQ(layer.position, 0.0f);
  EXPECT_EQ(mots.channels[kMotsCrossFadeChannel].state, 1);
  EXPECT_EQ(LayerCmdStartMotion(atts, 0x12710u), 1);  // the low 16 bits: 10000
  EXPECT_EQ(layer.motionId, 10000);

  // Code 28 without a bound motion: nothing.
  layer.weight.value = 0.75f;
  const uint8_t fade[] = {28};
  EXPECT_EQ(LayerCmdFadeOutToEnd(atts, fade), 1);
  EXPECT_EQ(layer.weight.value, 0.75f);
  EXPECT_EQ(layer.weight.rate, 0.0f);
  // Bound (10 frames): 2 x (10 - 2) - 6 = 10 left, a rate of -1/10.
  AdvanceChannel(&layer, mots.library);
  ASSERT_NE(layer.motionRef.entriesEnd, nullptr);
  layer.position = 6.0f;
  EXPECT_EQ(LayerCmdFadeOutToEnd(atts, fade), 1);
  EXPECT_EQ(layer.weight.value, 0.75f);
  EXPECT_FLOAT_EQ(layer.weight.rate, -0.1f);
  // At or past 16 the layer is silenced at once.
  layer.position = 16.0f;
  LayerCmdFadeOutToEnd(atts, fade);
  EXPECT_EQ(layer.weight.value, 0.0f);
  EXPECT_EQ(layer.weight.rate, 0.0f);

  // A current layer outside the channels: nothing.
  mots.eventChannel = 3;
  layer.position = 2.0f;
  LayerCmdSetTime(atts, setTime);
  EXPECT_EQ(layer.position, 2.0f);
}

TEST_F(MotsTest, AStartEventSetsTheLayerTimeThroughTheAttsTask) {
  std::array<uint8_t, 256> lengths = AttsLengths();
  EventTrackSpec track;
  track.id = 20;
  track.startEvents = {3, 1, 1, 7};
  Library events(MotsMotions(), fixtures::WriteEventBareTable(lengths, {track}));
  TaskMotS mots(&skeleton_, 1);
  ResetMotSMotion(&mots, 20, 0, 0, 1, 0.0f);
  EXPECT_EQ(mots.channels[0].position, 14.0f);
  EXPECT_EQ(mots.channels[0].frame, 14.0f);
  EXPECT_EQ(mots.channels[0].prevFrame, kCosineFloor);
}

}  // namespace
