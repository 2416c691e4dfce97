// The joint-element tasks: '3MFA' binding, keys and update; 'CMOP' streams
// at 60 and 50 Hz with mask items, a jump loop that is capped, the mode and
// its seeded random flip; the 'MoUp' pending mark.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/angles.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "engine/random.h"
#include "match/actors/actor.h"
#include "match/joints/joint_element_data.h"
#include "match/joints/refl_shape_defs.h"
#include "match/joints/task_3mfa.h"
#include "match/joints/task_cmop.h"
#include "match/joints/task_moup.h"
#include "match/motion/tests/blend_test_support.h"
#include "render/display_timing.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

using blend_test::NamedSkeleton;

// A 'CMOP' task that records the keys it is handed (and still forwards
// them).
class RecordingCmop : public TaskCMOP {
 public:
  explicit RecordingCmop(TaskBase* anchor) : TaskCMOP(anchor) {}
  struct Key {
    char kind;
    int32_t id;
    int32_t duration;
    float cursor;
  };
  int32_t CmopRotationKeyA(int32_t id, const uint8_t* data, int32_t d) override {
    keys.push_back({'A', id, d, cursor[0]});
    return TaskCMOP::CmopRotationKeyA(id, data, d);
  }
  int32_t CmopPositionKeyA(int32_t id, const uint8_t* data, int32_t d) override {
    keys.push_back({'P', id, d, cursor[0]});
    return TaskCMOP::CmopPositionKeyA(id, data, d);
  }
  int32_t CmopRotationKeyB(int32_t id, const uint8_t* data, int32_t d) override {
    keys.push_back({'B', id, d, cursor[1]});
    return TaskCMOP::CmopRotationKeyB(id, data, d);
  }
  std::vector<Key> keys;
};

class JointsTest : public ::testing::Test {
 protected:
  JointsTest()
      : skeleton_({"Head", "Neck", "LEye", "REye", "Jaw", "Spine2", "LThumb", "LIndex", "LMiddle", "RThumb",
                   "RIndex", "RMiddle"}) {
    BuildSineTable();
    saved_ = gDisplayTiming;
    gDisplayTiming.frameRate = 60;
    gDisplayTiming.frameStep = 1.0f;
    gDisplayTiming.rateConstantA = 1.0f;
    for (int b = 0; b < skeleton_.BoneCount(); ++b) {
      MatrixIdentity(&skeleton_.localMatrices[b]);
      skeleton_.localMatrices[b].at(3, 1) = float(b);
    }
    mfa_ = NewHeapObject<Task3MFA>(&skeleton_, 0);
    TaskAppend(&root_, mfa_);
    cmop_ = NewHeapObject<RecordingCmop>(&root_);
    TaskAppend(&root_, cmop_);
  }
  ~JointsTest() override {
    DeleteTaskList(&root_);
    gKeyStreamBanks[kCmopKeyStreamBank] = nullptr;
    gDisplayTiming = saved_;
  }

  // Installs a key bank with one stream (id 7, 0, 0) of the given entries.
  void Stream(const std::map<int32_t, std::vector<uint8_t>>& entries, std::vector<uint8_t> lengths = {}) {
    fixtures::MotionBankSpec recipe;
    lengths.resize(256, 0);
    lengths[0x01] = 2;
    lengths[0x0a] = 3;
    lengths[0x02] = 1;
    lengths[0x3f] = 2;
    lengths[0x50] = 3;
    recipe.lengthTable = lengths;
    fixtures::MotionSpec m;
    m.id = 7;
    m.frameCount = 16;
    m.blocks = entries;
    recipe.motions.push_back(m);
    bytes_ = fixtures::WriteMotionBank(recipe);
    ASSERT_TRUE(FillSkmySbmyRecord(&bank_, ByteView(bytes_)));
    table_.banks[0] = &bank_;
    gKeyStreamBanks[kCmopKeyStreamBank] = &table_;
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  DisplayTimingBlock saved_{};
  NamedSkeleton skeleton_;
  TaskBase root_{0};
  Task3MFA* mfa_ = nullptr;
  RecordingCmop* cmop_ = nullptr;
  std::vector<uint8_t> bytes_;
  MotionBank bank_;
  MotionTable table_;
};

TEST_F(JointsTest, ElementsBindTheirJoints) {
  EXPECT_EQ(mfa_->listACount, 6);
  EXPECT_EQ(mfa_->listBCount, 6);
  EXPECT_EQ(mfa_->listAJoint[4], 4);
  EXPECT_EQ(mfa_->listAElements[4].kind, 2);
  EXPECT_EQ(FindElementA(mfa_, 2), &mfa_->listAElements[4]);
  EXPECT_EQ(FindElementA(mfa_, 99), nullptr);
  EXPECT_EQ(FindElementB(mfa_, 5), &mfa_->listBElements[5]);
  EXPECT_EQ(mfa_->listAElements[4].restMatrix.at(3, 1), 4.0f);
  EXPECT_EQ(cmop_->task3MFA, mfa_);
  // A key of an unknown id consumes its bytes and changes nothing.
  const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(SetElementARotationKey(mfa_, 99, bytes, 4), 4);
  EXPECT_EQ(SetElementAPositionKey(mfa_, 0, bytes, 4), 6);  // kind 0: ignored
  EXPECT_EQ(SetElementBRotationKey(mfa_, 99, bytes, 4), 3);
}

TEST_F(JointsTest, PackedAnglesAndBitFields) {
  struct Case {
    uint32_t word;
    uint32_t a0, a1, a2;
  };
  const Case cases[] = {
      {1u, 64, 0, 0}, {1u << 10, 0, 32, 0}, {1u << 21, 0, 0, 32}, {0xFFFFFFFFu, 0xFFC0, 0xFFE0, 0xFFE0}};
  for (const Case& c : cases) {
    const uint32_t v = ExtractBitField(c.word, 31, 9, 10) | ExtractBitField(c.word, 21, 20, 11) |
                       ExtractBitField(c.word, 10, 31, 11);
    EXPECT_EQ((v >> 16) & 0xFFC0, c.a0) << c.word;
    EXPECT_EQ((v >> 6) & 0xFFE0, c.a1) << c.word;
    EXPECT_EQ((v << 5) & 0xFFFF, c.a2) << c.word;
  }
  EXPECT_EQ(ExtractBitField(0xFFFFFFFFu, 40, 0, 1), 0u);
  EXPECT_EQ(ExtractBitField(0xFFFFFFFFu, 0, 31, 0), 0u);
}

// A packed rotation key's target angles come from the foundation's
// decomposition: a half turn about Y alone (bit 20, the second angle 0x8000)
// leaves row 0 on the negative x axis, the degenerate case, whose angles are
// (a half turn, the upper bound, 0); a quarter turn about X (bit 8, the
// first angle 0x4000) comes back as itself.
TEST_F(JointsTest, RotationKeysTakeTheFoundationsAngles) {
  JointElement* jaw = FindElementA(mfa_, 2);
  jaw->angleCurrent() = {0.1f, 0.2f, 0.3f, 1.0f};
  const uint32_t halfTurnY = 1u << 20;
  const uint8_t key[4] = {uint8_t(halfTurnY), uint8_t(halfTurnY >> 8), uint8_t(halfTurnY >> 16),
                          uint8_t(halfTurnY >> 24)};
  EXPECT_EQ(SetElementARotationKey(mfa_, 2, key, 5), 4);
  EXPECT_NEAR(std::fabs(jaw->angleTarget().x), kHalfTurn, 1e-6);
  EXPECT_EQ(jaw->angleTarget().y, kAngleUpperBound);
  EXPECT_EQ(jaw->angleTarget().z, 0.0f);
  EXPECT_EQ(jaw->angleTarget().w, 1.0f);
  EXPECT_EQ(jaw->angleStart().z, 0.3f);
  EXPECT_EQ(jaw->angleDuration(), 5.0f);
  const uint32_t quarterX = 1u << 8;
  const uint8_t quarter[4] = {uint8_t(quarterX), uint8_t(quarterX >> 8), 0, 0};
  SetElementARotationKey(mfa_, 2, quarter, 5);
  EXPECT_NEAR(jaw->angleTarget().x, kHalfTurn / 2.0f, 1e-5);
  EXPECT_NEAR(jaw->angleTarget().y, 0.0f, 1e-6);
  EXPECT_NEAR(jaw->angleTarget().z, 0.0f, 1e-6);
}

TEST_F(JointsTest, ElementsMoveToTheirTargets) {
  JointElement* jaw = FindElementA(mfa_, 2);
  const uint8_t position[6] = {0x00, 0x01, 0x00, 0xFF, 0x00, 0x00};     // (256, -256, 0) units
  EXPECT_EQ(SetElementAPositionKey(mfa_, 2, position, 0x00010004), 6);  // low 16 bits: 4 frames
  EXPECT_EQ(jaw->positionDuration(), 4.0f);
  for (int f = 1; f <= 4; ++f) {
    Task3MFAUpdate(mfa_);
    const float want = 256.0f * kPositionKeyScale * float(f) / 4.0f;
    EXPECT_NEAR(jaw->positionCurrent().x, want, 1e-5) << f;
  }
  EXPECT_NEAR(skeleton_.localMatrices[4].at(3, 0), 256.0f * kPositionKeyScale, 1e-5);
  EXPECT_NEAR(skeleton_.localMatrices[4].at(3, 1), 4.0f - 256.0f * kPositionKeyScale, 1e-5);
  // A second key starts from the first key's target.
  SetElementAPositionKey(mfa_, 2, position, 2);
  EXPECT_EQ(jaw->positionStart().x, jaw->positionTarget().x);
  // Byte angle keys take the shorter way round.
  JointElement* thumb = FindElementB(mfa_, 0);
  thumb->angleCurrent().x = -3.0f;
  const uint8_t angles[3] = {0x7F, 0x00, 0x80};
  EXPECT_EQ(SetElementBRotationKey(mfa_, 0, angles, 6), 3);
  EXPECT_NEAR(thumb->angleTarget().x, 127.0f * 256.0f * kByteAngleScale, 1e-6);
  EXPECT_NEAR(thumb->angleStart().x, -3.0f + kJointAngleBias, 1e-6);
  EXPECT_NEAR(thumb->angleTarget().z, -128.0f * 256.0f * kByteAngleScale, 1e-6);
}

TEST_F(JointsTest, StreamsPlayAtSixtyHertzWithMaskItems) {
  // Entry 0: a plain key for id 0 (count 1), then a 0x79 mask item with ids
  // 1 and 2 (count 0). Entry 1: a 0x77 item with bit 0 set: ids 30 and 62.
  std::vector<uint8_t> e0 = {0x00, 0x01, 1, 2, 3, 4, 0x79, 0x00, 0x06, 0x00, 1, 1, 1, 1, 2, 2, 2, 2};
  std::vector<uint8_t> e1 = {0x77, 0x03, 0x01, 0x00, 0x00, 0x00, 5, 5, 5, 5, 6, 6, 6, 6, 0};
  Stream({{0, e0}, {1, e1}});
  CmopParamRun(cmop_, 4, 7, -1, 0, 0);  // track 4 is track 0
  EXPECT_EQ(cmop_->streamId[0], 7);
  for (int u = 0; u < 4; ++u) TaskCMOPUpdate(cmop_);
  ASSERT_EQ(cmop_->keys.size(), 5u);
  EXPECT_EQ(cmop_->keys[0].id, 0);
  EXPECT_EQ(cmop_->keys[0].duration, 4);
  EXPECT_EQ(cmop_->keys[1].id, 1);
  EXPECT_EQ(cmop_->keys[1].duration, 1);  // count 0 while the cursor is not above 1
  EXPECT_EQ(cmop_->keys[2].id, 2);
  EXPECT_EQ(cmop_->keys[3].id, 30);
  EXPECT_EQ(cmop_->keys[3].duration, 8);
  EXPECT_EQ(cmop_->keys[4].id, 62);
  // Entry k on the update where trunc(cursor) = 2k: updates 1 and 3.
  EXPECT_EQ(cmop_->cursor[0], 4.0f);
  CmopParamRun(cmop_, 3, 9, -1, 0, 0);  // track 3 is ignored
  EXPECT_EQ(cmop_->streamId[3], 0);
}

TEST_F(JointsTest, FiftyHertzProcessesTheSixthHalfStep) {
  gDisplayTiming.frameRate = 50;
  gDisplayTiming.frameStep = 1.2f;
  std::map<int32_t, std::vector<uint8_t>> entries;
  for (int k = 0; k < 8; ++k) entries[k] = {uint8_t(k), 0x01, 0, 0, 0, 0};
  Stream(entries);
  CmopParamRun(cmop_, 0, 7, -1, 0, 0);
  for (int u = 0; u < 8; ++u) TaskCMOPUpdate(cmop_);
  std::vector<int32_t> ids;
  for (const auto& k : cmop_->keys) ids.push_back(k.id);
  // Model of the step gate at 50 Hz: an even half-step fetches entry n / 2
  // and adds the frame step; an odd one adds one and fetches only when
  // n mod 6 is 5.
  std::vector<int32_t> want;
  float cursor = 0.0f;
  for (int u = 0; u < 8; ++u) {
    int32_t n = int32_t(cursor);
    if (n % 2 != 0) {
      cursor += 1.0f;
      if (n % 6 != 5) continue;
    }
    n = int32_t(cursor);
    cursor += 1.2f;
    if (n / 2 < 8) want.push_back(n / 2);
  }
  EXPECT_EQ(ids, want);
}

TEST_F(JointsTest, AJumpLoopIsCappedAndCommandsAreDispatched) {
  // Entry 0 jumps to entry 0 again: a loop that must stop.
  Stream({{0, {0x82, 0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0}}, {1, {0x83, 0x50, 9, 9, 0x05, 0x00, 1, 1, 1, 1}}});
  CmopParamRun(cmop_, 0, 7, -1, 0, 0);
  TaskCMOPUpdate(cmop_);
  EXPECT_TRUE(cmop_->keys.empty());
  // Entry 1: a skipped command, then a key for id 5.
  cmop_->cursor[0] = 2.0f;
  TaskCMOPUpdate(cmop_);
  ASSERT_EQ(cmop_->keys.size(), 1u);
  EXPECT_EQ(cmop_->keys[0].id, 5);
}

TEST_F(JointsTest, ModeKeysArePassedOverAndTheFlipIsSeeded) {
  Stream({{0, {32, 0x01, 1, 1, 1, 1, 33, 0x01, 1, 1, 1, 1, 0, 0x01, 1, 1, 1, 1, 0}}});
  SetCmopMode(cmop_, 3);
  JointElement& a = mfa_->listAElements[2];
  EXPECT_EQ(a.angleTarget().y, kCmopModeTable[3]);
  EXPECT_EQ(mfa_->listAElements[3].angleTarget().y, kCmopModeTable[3]);
  CmopParamRun(cmop_, 0, 7, -1, 0, 0);
  TaskCMOPUpdate(cmop_);
  ASSERT_EQ(cmop_->keys.size(), 1u);
  EXPECT_EQ(cmop_->keys[0].id, 0);
  // Mode 2 snaps at once.
  SetCmopMode(cmop_, 2);
  EXPECT_EQ(a.angleCurrent().y, kCmopModeTable[2]);
  // Mode 1 with a seeded generator: the flip starts about once in 90
  // updates, and the same seed gives the same updates.
  auto flips = [&](uint32_t seed) {
    SeedRandom(seed);
    SetCmopMode(cmop_, 1);
    a.angleElapsed() = a.angleDuration() = 0.0f;
    a.angleStart().y = kCmopModeTable[1];
    std::vector<int> at;
    for (int u = 0; u < 2000; ++u) {
      const float before = a.angleTarget().y;
      UpdateCmopModeFlip(cmop_);
      Task3MFAUpdate(mfa_);
      if (before == kCmopModeTable[1] && a.angleTarget().y == kCmopModeTable[2]) at.push_back(u);
    }
    return at;
  };
  const std::vector<int> first = flips(1234);
  EXPECT_EQ(first, flips(1234));
  EXPECT_GT(first.size(), 3u);
  EXPECT_LT(first.size(), 60u);
}

// The sample's key-stream bank on the three tracks a fighter starts: the
// face stream hands over keys of every item kind (the three runs, positions,
// single keys) and jumps back to its start; a hand stream's byte keys reach
// the hand elements, its position item is passed over and its 16-bit jump
// loops it too. The keys of the elements a sample fighter binds hold the
// rest pose.
TEST_F(JointsTest, TheSampleStreamsPlayEveryItemKindAndLoop) {
  bytes_ = sample_data::SampleCmopKeyStreamBank();
  ASSERT_TRUE(FillSkmySbmyRecord(&bank_, ByteView(bytes_)));
  table_.banks[0] = &bank_;
  gKeyStreamBanks[kCmopKeyStreamBank] = &table_;
  CmopParamRun(cmop_, 0, kCmopFaceStream, -1, 0, 0);
  CmopParamRun(cmop_, 1, kCmopHandStreamsA[0], -1, 0, 0);
  CmopParamRun(cmop_, 2, kCmopHandStreamsB[1], -1, 0, 0);
  auto ids = [&](char kind) {
    std::vector<int32_t> out;
    for (const auto& k : cmop_->keys)
      if (k.kind == kind) out.push_back(k.id);
    return out;
  };
  // The face stream's first five entries, one every second update.
  for (int u = 0; u < 10; ++u) {
    TaskCMOPUpdate(cmop_);
    Task3MFAUpdate(mfa_);
  }
  const std::vector<int32_t> face = {0, 1, 2, 3, 5, 9, 16, 19, 32, 33, 40, 64, 65, 5, 12};
  EXPECT_EQ(ids('A'), face);
  EXPECT_EQ(ids('P'), (std::vector<int32_t>{2, 7}));
  // Entries 0 and 2 of the two hand streams (the 0x79 and 0x78 runs), then
  // entry 3's jump plays entry 0 again.
  const std::vector<int32_t> hands = {0, 3, 0, 3, 0, 1, 2, 3, 4, 5, 15, 16, 17, 18, 19, 20, 0, 3, 0, 3};
  EXPECT_EQ(ids('B'), hands);
  // The bound face elements rest; the eyes and the hands turn.
  for (int32_t id : {0, 1, 2, 3}) {
    const JointElement* e = FindElementA(mfa_, id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->angleTarget().x, 0.0f) << id;
    EXPECT_EQ(e->angleTarget().y, 0.0f) << id;
    EXPECT_EQ(e->angleTarget().z, 0.0f) << id;
  }
  EXPECT_EQ(FindElementA(mfa_, 2)->positionTarget().x, 0.0f);
  const Vector4& eye = FindElementA(mfa_, 32)->angleTarget();
  EXPECT_TRUE(eye.x != 0.0f || eye.y != 0.0f || eye.z != 0.0f);
  EXPECT_NE(FindElementB(mfa_, 0)->angleTarget().z, 0.0f);

  // The face stream's last entry jumps back: its first entry plays again on
  // the same update.
  cmop_->keys.clear();
  TaskCMOPUpdate(cmop_);
  EXPECT_EQ(ids('A'), (std::vector<int32_t>{0, 1, 2, 3, 5, 9}));
  EXPECT_EQ(cmop_->cursor[0], 1.0f);
  EXPECT_LT(cmop_->cursor[1], 8.0f);
}

TEST_F(JointsTest, MoUpMarksItsHandlerPending) {
  TaskBase list(0);
  auto* moup = NewHeapObject<TaskMoUp>(&list);
  ASSERT_NE(moup->handler, nullptr);
  EXPECT_EQ(moup->handler->mctl, nullptr);
  moup->Visit();
  moup->Visit();
  EXPECT_EQ(moup->handler->pending, 1u);
  moup->handler->Run();
  EXPECT_EQ(moup->handler->pending, 0u);
  DeleteTask(moup, 1);
  Actor actor;
  Matrix4 world;
  actor.bodyTransform = &world;
  actor.position = {1.0f, 2.0f, 3.0f, 1.0f};
  const Vector4 root[2] = {{0.0f, 0.0f, 0.0f, 0.0f}, {4.0f, 5.0f, 6.0f, 1.0f}};
  ApplyMotionRootToActor(&actor, root);
  EXPECT_EQ(world.at(3, 0), 1.0f);
  EXPECT_EQ(actor.position.x, 4.0f);
  actor.bodyTransform = nullptr;
}

}  // namespace

namespace {

const SlotItemRecord* gItems[8] = {};
const SlotItemRecord* ItemOf(Actor*, int32_t slot) { return slot >= 0 && slot < 8 ? gItems[slot] : nullptr; }

// A fighter without items still has a body: the trunk sphere on the root
// node, resting above it, so two such fighters stand two radii apart.
TEST(ReflShapes, WithoutItemsTheBodyKeepsItsTrunkSphereOnTheRootNode) {
  ReflShapeDef defs[kReflShapeDefs];
  FillReflShapeDefs(defs, nullptr);
  EXPECT_EQ(defs[0].jointSlot, 0);
  EXPECT_EQ(defs[0].shapeSize, kReflTrunkSphereRadius);
  EXPECT_GT(defs[0].shapeSize, 0.0f);
  EXPECT_EQ(defs[0].localOffset[0], 0.0f);
  EXPECT_GE(defs[0].localOffset[1], defs[0].shapeSize);  // clear of the floor
  EXPECT_EQ(defs[0].localOffset[2], 0.0f);
  EXPECT_EQ(defs[0].offSwitch, 0u);
  EXPECT_EQ(std::memcmp(defs, kReflShapeDefTemplate, sizeof(defs)), 0);
}

TEST(ReflShapes, DefinitionsComeFromTheItemShapes) {
  SlotItemRecord one{};
  SlotItemRecord three{};
  auto put = [](SlotItemRecord& r, int shape, int16_t joint, int16_t size, int16_t x, int16_t y, int16_t z) {
    const int16_t v[5] = {joint, size, x, y, z};
    for (int k = 0; k < 5; ++k) r.subEntries[kFirstItemShapeEntry + shape].values[k] = v[k];
  };
  put(three, 0, -1, -2, 64, 0, -64);
  put(one, 3, 12, 128, 1, 2, 3);
  // The shape sub-entries before the item shapes are the hit spheres' and
  // are not read here.
  one.subEntries[0].values[1] = 999;
  gItems[3] = &three;
  gItems[1] = &one;
  gReflItemRecordHook = ItemOf;
  ReflShapeDef defs[kReflShapeDefs];
  FillReflShapeDefs(defs, nullptr);
  EXPECT_EQ(defs[0].jointSlot, -1);
  EXPECT_EQ(defs[0].shapeSize, -2.0f * kReflShapeScale);
  EXPECT_EQ(defs[0].localOffset[2], -64.0f * kReflShapeScale);
  EXPECT_EQ(defs[4].jointSlot, 12);
  EXPECT_EQ(defs[4].localOffset[1], 2.0f * kReflShapeScale);
  EXPECT_EQ(defs[4].shapeSize, 128.0f * kReflShapeScale);
  EXPECT_EQ(defs[1].shapeSize, 0.0f);  // slot 1's shape 0 is empty
  // Slots without an item and definition 13 keep the template.
  EXPECT_EQ(std::memcmp(&defs[5], &kReflShapeDefTemplate[5], sizeof(ReflShapeDef)), 0);
  EXPECT_EQ(std::memcmp(&defs[13], &kReflShapeDefTemplate[13], sizeof(ReflShapeDef)), 0);
  gReflItemRecordHook = nullptr;
  gItems[1] = gItems[3] = nullptr;

  ShapeElement elements[3] = {};
  ShapeSet set;
  set.elements = elements;
  set.elementCount = 2;
  const float d[3] = {1.0f, 2.0f, 3.0f};
  ShiftShapeSet(&set, d);
  EXPECT_EQ(set.boundCentre.z, 3.0f);
  EXPECT_EQ(elements[1].centre.y, 2.0f);
  EXPECT_EQ(elements[2].centre.y, 0.0f);  // past the count: not moved
}

}  // namespace
