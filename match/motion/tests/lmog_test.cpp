// The 'lMoG' task on writer-made motion data: set-up against the library's
// joint names, two actors over 60 updates with a second motion started
// mid-way, the events the 'S4AT' task hears by frame, the action windows,
// the frozen pose's fade, root motion and the root height.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/table_a.h"
#include "match/actors/actor.h"
#include "match/events/s4at_event_runner.h"
#include "match/events/task_s4at.h"
#include "match/ik/task_ikte.h"
#include "match/motion/motion_blend_data.h"
#include "match/motion/motion_pose_sampler.h"
#include "match/motion/task_lmog.h"
#include "match/motion/tests/blend_test_support.h"
#include "render/display_timing.h"

namespace {

using namespace blend_test;

// Records every event the blender hands over: the update it came in, its
// type, the bytes left in the run and the start flag.
class RecordingS4at : public TaskS4AT {
 public:
  RecordingS4at() : TaskS4AT(nullptr) {}
  struct Heard {
    int update;
    uint8_t type;
    int32_t left;
    int32_t startFlag;
  };
  int32_t RunS4atEvents(int32_t length, const uint8_t* stream, const uint8_t*, int32_t filter,
                        int32_t allRecords) override {
    EXPECT_EQ(filter, -1);
    heard.push_back({update, stream[0], length, allRecords});
    return stopAtType == stream[0] ? 0 : 1;
  }
  std::vector<Heard> heard;
  int update = 0;
  int stopAtType = -1;
};

constexpr uint8_t kStartType = 5;     // 2 bytes
constexpr uint8_t kTimedType = 6;     // 3 bytes
constexpr uint8_t kHiddenType = 240;  // 2 bytes, never delivered

const std::vector<std::string> kLibraryNames = {"Hips", "Spine", "", "LArm", "Tail9", "RArm"};

// Motion 100 (bank 1): 31 keys (60 frames), a root-motion motion whose
// root moves +1 in x per key. Motion 101 (bank 1): 41 keys.
MotionTrackSpec Track(uint16_t id, uint8_t positionType, int32_t keys, float step, int16_t angleStep) {
  MotionTrackSpec t;
  t.id = id;
  t.rotationFormat = 2;
  t.positionType = positionType;
  for (int32_t k = 0; k < keys; ++k) {
    if (positionType == 2) t.floatKeys.push_back({step * float(k), 0.5f + 0.01f * float(k), 0.0f});
    t.rotationKeys.push_back(fixtures::UnpackedRotationKey(0x4000, 0x4000, int16_t(angleStep * k)));
  }
  return t;
}

std::vector<uint8_t> Motions() {
  MotionRecordSpec a;
  a.id = 100;
  a.bank = 1;
  a.baseKeys = 31;
  a.rootMotion = 1;
  a.tracks = {Track(0, 2, 31, 1.0f, 64), Track(1, 0, 31, 0, 128), Track(3, 0, 31, 0, -32),
              Track(5, 0, 31, 0, 16)};
  MotionRecordSpec b;
  b.id = 101;
  b.bank = 1;
  b.baseKeys = 41;
  b.tracks = {Track(0, 2, 41, 0.0f, -64), Track(1, 0, 41, 0, 256)};
  return fixtures::WriteMotionBlockTable(kLibraryNames, {a, b});
}

std::array<uint8_t, 256> EventLengths() {
  std::array<uint8_t, 256> lengths{};
  lengths[kStartType] = 2;
  lengths[kTimedType] = 3;
  lengths[kHiddenType] = 2;
  return lengths;
}

std::vector<uint8_t> Events() {
  EventTrackSpec a;
  a.id = 100;
  a.bank = 1;
  a.startEvents = {kStartType, 1, kHiddenType, 0, kStartType, 2};
  a.records = {EventRecordSpec{1, {kTimedType, 1, 0}}, EventRecordSpec{2, {kTimedType, 2, 0, kHiddenType, 9}},
               EventRecordSpec{3, {kTimedType, 3, 0}},
               EventRecordSpec{14, {kTimedType, 14, 0, kTimedType, 15, 0}},
               EventRecordSpec{513, {kTimedType, 99, 0}}};
  return fixtures::WriteEventBareTable(EventLengths(), {a});
}

TableAEntry ParameterEntry(uint16_t id, uint8_t bank, uint16_t flagFrame, uint16_t clearFrame,
                           uint16_t guardOn, uint16_t guardOff) {
  TableAEntry e{};
  StoreBE16(e.bytes, id);
  e.bytes[2] = bank;
  StoreBE16(e.bytes + 42, flagFrame);
  StoreBE16(e.bytes + 44, clearFrame);
  e.bytes[54] = 1;  // flagA
  e.bytes[57] = 1;  // flagD
  StoreBE16(e.bytes + 76, guardOn);
  StoreBE16(e.bytes + 78, guardOff);
  return e;
}

class LmogTest : public ::testing::Test {
 protected:
  LmogTest() : library_(Motions(), Events()) {
    entries_[0] = ParameterEntry(100, 1, 10, 20, 4, 6);
    entries_[1] = ParameterEntry(101, 1, 0, 0, 0, 0);
    table_ = TableA{2, entries_};
    savedTable_ = gTableA;
    gTableA = &table_;
  }
  ~LmogTest() override { gTableA = savedTable_; }

  engine_test::ArenaHeaps heaps_{size_t(8) << 20, 32, 128};
  Library library_;
  UnitPace pace_;
  TableAEntry entries_[2];
  TableA table_{};
  TableA* savedTable_ = nullptr;
};

TEST_F(LmogTest, SetupBindsTheLibraryNamesTheSkeletonHolds) {
  NamedSkeleton skeleton({"Head", "RArm", "Hips", "Spine", "LArm"});
  Actor actor;
  actor.skeletonModel = &skeleton;
  TasklMoG lmog(&actor);
  ASSERT_EQ(lmog.jointCount, 4);
  // Library order gives the local order; empty and unknown names stay -1.
  const int16_t want[6] = {0, 1, -1, 2, -1, 3};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(lmog.libraryToLocal[k], want[k]) << k;
  for (int k = 6; k < 256; ++k) EXPECT_EQ(lmog.libraryToLocal[k], -1);
  EXPECT_EQ(lmog.jointSkeletonIndex[0], 2);
  EXPECT_EQ(lmog.jointSkeletonIndex[3], 1);
  EXPECT_STREQ(lmog.jointName[2], "LArm");
  // "Hips" is slot 0, group 0; "LArm" group 2; "RArm" group 3.
  EXPECT_EQ(lmog.slotSkeletonJoint[0], 2);
  EXPECT_EQ(lmog.slotLocalJoint[0], 0);
  EXPECT_EQ(lmog.jointGroup[2], 2);
  EXPECT_EQ(lmog.jointGroup[3], 3);
  EXPECT_EQ(lmog.layerCount, 6);
  EXPECT_EQ(lmog.layers[3].weight.value, kBlendZero);
  EXPECT_EQ(lmog.layers[5].slotA, 7);
  EXPECT_EQ(lmog.dominantChannel, 0);
  EXPECT_EQ(lmog.poseB.position[0].w, kBlendOne);
  EXPECT_EQ(lmog.poseB.position[1].w, kResetW);
  // A second set-up frees and rebuilds the tables and the layers.
  int16_t* first = lmog.jointSkeletonIndex;
  lmog.Rebind();
  EXPECT_EQ(lmog.jointCount, 4);
  EXPECT_EQ(lmog.layerCount, 6);
  (void)first;
  actor.skeletonModel = nullptr;
}

TEST_F(LmogTest, WithoutNamesNothingIsBound) {
  NamedSkeleton skeleton({"Hips"});
  Actor actor;
  actor.skeletonModel = &skeleton;
  PackedRecordTables* saved = gPackedRecordTables;
  PackedRecordTables empty;
  ConstructPackedRecordTables(&empty);
  gPackedRecordTables = &empty;
  TasklMoG lmog(&actor);
  EXPECT_EQ(lmog.jointCount, 0);
  EXPECT_EQ(lmog.jointSkeletonIndex, nullptr);
  gPackedRecordTables = nullptr;
  lmog.Rebind();
  EXPECT_EQ(lmog.jointCount, 0);
  gPackedRecordTables = saved;
  UpdateTasklMoG(&lmog);  // runs without joints
  actor.skeletonModel = nullptr;
}

TEST(LmogJointGroups, NamesCompareWithoutCase) {
  int32_t group = -1, slot = -1;
  FindJointGroup("hIpS", &group, &slot);
  EXPECT_EQ(group, kJointGroupTable[0].group);
  EXPECT_EQ(slot, kJointGroupTable[0].slot);
  FindJointGroup("NoSuchJoint", &group, &slot);
  EXPECT_EQ(group, kOtherJointGroup);
  EXPECT_EQ(slot, kNoJointSlot);
}

struct Fighter {
  explicit Fighter(std::vector<std::string> bones) : skeleton(std::move(bones)) {
    actor.skeletonModel = &skeleton;
    actor.scaleB = 2.0f;
    lmog = std::make_unique<TasklMoG>(&actor, &s4at);
  }
  ~Fighter() { actor.skeletonModel = nullptr; }  // the actor deletes a model it owns
  Actor actor;
  NamedSkeleton skeleton;
  RecordingS4at s4at;
  std::unique_ptr<TasklMoG> lmog;
};

// The frame an update latches: update n (1-based) samples frame n - 1 of a
// motion started at frame 0 with a step of one frame.
TEST_F(LmogTest, TwoActorsPlayAndReplaceTheirMotions) {
  Fighter one({"Hips", "Spine", "LArm", "RArm"});
  Fighter two({"Hips", "RArm"});
  for (Fighter* f : {&one, &two}) {
    f->actor.actionId = 2600;  // a guard action: the guard frames apply
    StartChannelMotion(f->lmog.get(), 100, 1, 0, 0.0f);
  }
  // Start events with start flag 1; the hidden type is skipped; the flag
  // frame (10) is not at frame 0, so the window word stays 0.
  ASSERT_EQ(one.s4at.heard.size(), 2u);
  EXPECT_EQ(one.s4at.heard[0].type, kStartType);
  EXPECT_EQ(one.s4at.heard[0].startFlag, 1);
  // Each sub-event is handed over alone (its own length), so the receiver
  // never sees a later one again.
  EXPECT_EQ(one.s4at.heard[0].left, 2);
  EXPECT_EQ(one.s4at.heard[1].left, 2);
  EXPECT_EQ(one.actor.stateRecord.windowFlags, 0u);
  one.s4at.heard.clear();

  std::vector<uint32_t> windows, guards;
  float rootX = 0.0f;
  for (int update = 1; update <= 60; ++update) {
    one.s4at.update = update;
    if (update == 31) {
      for (Fighter* f : {&one, &two}) StartChannelMotion(f->lmog.get(), 101, 1, 0, 0.0f);
      one.s4at.heard.clear();
    }
    const float xBefore = one.actor.position.x;
    for (Fighter* f : {&one, &two}) UpdateTasklMoG(f->lmog.get());
    windows.push_back(one.actor.stateRecord.windowFlags);
    guards.push_back(one.actor.stateRecord.guardWindow);
    if (update <= 30) {
      // Root motion: the root row keeps the pose's x, the actor moves by
      // x times rootScaleB x rootScaleA x speed x motion step.
      const float frame = float(update - 1);
      const Matrix4& root = one.skeleton.localMatrices[0];
      if (update > 12) {
        EXPECT_NEAR(root.at(3, 0), frame * 0.5f, 1e-4) << update;
        EXPECT_NEAR(one.actor.position.x - xBefore, root.at(3, 0) * 0.5f, 1e-4) << update;
        // The root height is scaled by the actor's height factor (2); the
        // remembered root position is not.
        EXPECT_NEAR(root.at(3, 1), one.lmog->rootPosition.y * 2.0f, 1e-5);
        EXPECT_EQ(one.lmog->rootPosition.x, 0.0f);
        // Spine (track 1): format-2 keys about the vertical axis, 128
        // binary units per key, blended between keys: a rotation about Y by
        // 128 x frame / 2 units.
        const double theta = 128.0 * frame * 0.5 * 6.283185307179586 / 65536.0;
        const Matrix4& spine = one.skeleton.localMatrices[1];
        EXPECT_NEAR(spine.at(0, 0), std::cos(theta), 1e-4) << update;
        EXPECT_NEAR(spine.at(0, 2), -std::sin(theta), 1e-4) << update;
        EXPECT_NEAR(spine.at(1, 1), 1.0, 1e-4) << update;
        // Its translation is its rest offset (the track has no positions).
        EXPECT_EQ(spine.at(3, 1), one.skeleton.bones_[1].position.y);
      }
      rootX = one.actor.position.x;
    }
    EXPECT_EQ(one.actor.motionFrame, one.lmog->channels[0].position);
  }
  EXPECT_GT(rootX, 0.0f);
  // Windows: set at update 11 (frames 9..10 hold the flag frame 10, flags
  // A and D: 0x204 | 0x20), cleared at update 21 (clear frame 20).
  for (int u = 1; u <= 30; ++u) {
    const uint32_t want = u >= 11 && u < 21 ? 0x224u : 0u;
    EXPECT_EQ(windows[size_t(u - 1)], want) << u;
    const uint32_t guard = u >= 5 && u < 7 ? 1u : 0u;
    EXPECT_EQ(guards[size_t(u - 1)], guard) << u;
  }
  // Motion 101 has flag and clear frame 0 at its start: the word ends 0.
  EXPECT_EQ(windows[30], 0u);

  // Channel 7 after the second start fades from full at the replace rate.
  EXPECT_EQ(one.lmog->channels[kFrozenChannel].state, 1);
  EXPECT_EQ(one.lmog->channels[kFrozenChannel].weight.value, kBlendZero);
  EXPECT_EQ(one.lmog->channels[0].motionId, 101);
  EXPECT_EQ(one.skeleton.postPoseCalls, 60);
  // The second actor bound two joints and played the same motions.
  EXPECT_EQ(two.lmog->jointCount, 2);
  EXPECT_EQ(two.lmog->channels[0].motionId, 101);
}

// The real runner walks every record it is given when the start flag is
// set: each start event must still run exactly once, in order.
std::vector<std::pair<uint8_t, uint8_t>> gStartEventsRun;
int32_t CountStartEvent(TaskS4AT*, EventRecord record, S4atHookContext*) {
  gStartEventsRun.push_back({record.opcode(), record[1]});
  return 1;
}

TEST_F(LmogTest, EachStartEventRunsOnceThroughTheRealRunner) {
  const S4atEventHook saved = S4atEventHookTable[kStartType];
  S4atEventHookTable[kStartType] = {&CountStartEvent, 1, 1};
  struct Case {
    std::vector<uint8_t> startEvents;
    std::vector<uint8_t> expected;  // the second byte of each start event, in the order run
  };
  const Case cases[] = {
      {{kStartType, 1}, {1}},
      {{kStartType, 1, kStartType, 2}, {1, 2}},
      {{kStartType, 1, kHiddenType, 0, kStartType, 2}, {1, 2}},
      {{kStartType, 1, kStartType, 2, kStartType, 3, kStartType, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    EventTrackSpec track;
    track.id = 100;
    track.bank = 1;
    track.startEvents = c.startEvents;
    Library library(Motions(), fixtures::WriteEventBareTable(EventLengths(), {track}));
    Fighter one({"Hips", "Spine"});
    TaskS4AT receiver(nullptr);
    one.lmog->s4atTask = &receiver;
    gStartEventsRun.clear();
    StartChannelMotion(one.lmog.get(), 100, 1, 0, 0.0f);
    std::vector<uint8_t> run;
    for (const auto& [type, value] : gStartEventsRun) {
      EXPECT_EQ(type, kStartType);
      run.push_back(value);
    }
    EXPECT_EQ(run, c.expected) << "start events of " << c.startEvents.size() << " bytes";
  }
  S4atEventHookTable[kStartType] = saved;
}

TEST_F(LmogTest, TimedEventsArriveInTheirWindow) {
  Fighter one({"Hips", "Spine"});
  StartChannelMotion(one.lmog.get(), 100, 1, 0, 0.0f);
  one.s4at.heard.clear();
  for (int update = 1; update <= 60; ++update) {
    one.s4at.update = update;
    UpdateTasklMoG(one.lmog.get());
  }
  // Record time T arrives when k1 + 1 reaches T, k1 = frame / 2: frame
  // 2(T - 1), update 2T - 1. Time 1 never arrives after a start at frame
  // 0 (k0 = 0), time 513 (0xFF 0xFF 0x03) lies past the motion.
  std::vector<std::pair<int, int>> got;
  for (const auto& h : one.s4at.heard) {
    EXPECT_EQ(h.type, kTimedType);
    EXPECT_EQ(h.startFlag, 0);
    got.push_back({h.update, h.left});
  }
  const std::vector<std::pair<int, int>> want = {{3, 5}, {5, 3}, {27, 6}, {27, 3}};
  EXPECT_EQ(got, want);
}

TEST_F(LmogTest, AReceiverThatSaysStopEndsTheWindow) {
  Fighter one({"Hips"});
  StartChannelMotion(one.lmog.get(), 100, 1, 0, 0.0f);
  one.s4at.heard.clear();
  one.s4at.stopAtType = kTimedType;
  for (int update = 1; update <= 30; ++update) {
    one.s4at.update = update;
    UpdateTasklMoG(one.lmog.get());
  }
  // Only the first sub-event of each window arrives.
  ASSERT_EQ(one.s4at.heard.size(), 3u);
  EXPECT_EQ(one.s4at.heard[2].update, 27);
}

TEST_F(LmogTest, AFreshChannelDeliversFromTimeOne) {
  Fighter one({"Hips"});
  ChannelBlock& c = one.lmog->channels[0];
  c.motionId = 100;
  c.motionBank = 1;
  c.frame = kCosineFloor;
  c.position = 1.0f;
  one.s4at.heard.clear();
  // The latch makes prevFrame the reset value, below zero: k0 = -1, so
  // time 1 (k1 + 1 = 1) arrives at once.
  AdvanceMotionChannels(one.lmog.get());
  ASSERT_EQ(one.s4at.heard.size(), 1u);
  EXPECT_EQ(one.s4at.heard[0].type, kTimedType);
}

TEST_F(LmogTest, DominantChannelByComposedWeights) {
  Fighter one({"Hips"});
  TasklMoG& l = *one.lmog;
  l.dominantChannel = -1;
  for (ChannelBlock& c : l.channels) c.weight.value = 0.0f;
  one.s4at.heard.clear();
  // All zero: channel 7 is dominant; its position reaches the actor.
  l.channels[7].position = 7.0f;
  l.channels[6].position = 6.0f;
  l.channels[3].position = 3.0f;
  AdvanceMotionChannels(&l);
  EXPECT_EQ(one.actor.motionFrame, 7.0f);
  l.channels[7].state = 1;
  AdvanceMotionChannels(&l);
  EXPECT_EQ(one.actor.motionFrame, 6.0f);
  l.channels[7].state = 0;
  l.channels[7].weight.value = 0.5f;
  l.channels[3].weight.value = 1.0f;  // (1 - 0.5) x 1 = 0.5: a tie stays with 7
  AdvanceMotionChannels(&l);
  EXPECT_EQ(one.actor.motionFrame, l.channels[7].position);
  l.channels[7].weight.value = 0.4f;
  AdvanceMotionChannels(&l);
  EXPECT_EQ(one.actor.motionFrame, l.channels[3].position);
}

TEST_F(LmogTest, StartFreezesThePoseAndSilencesTheOtherChannels) {
  Fighter one({"Hips", "Spine"});
  TasklMoG& l = *one.lmog;
  l.channels[3].motionId = 55;
  l.channels[3].weight.value = 0.7f;
  l.poseB.rotation[1] = {0.0f, 0.6f, 0.0f, 0.8f};
  EXPECT_EQ(StartChannelMotion(&l, 101, 1, 0, 4.0f), 1);
  EXPECT_EQ(l.poseC.rotation[1].y, 0.6f);
  EXPECT_EQ(l.channels[7].state, 1);
  EXPECT_EQ(l.channels[7].weight.rate, kReplaceFadeRate);
  EXPECT_EQ(l.channels[3].motionId, 0);
  EXPECT_EQ(l.channels[3].weight.value, kBlendZero);
  EXPECT_EQ(l.channels[0].loopFrame, -1);
  EXPECT_EQ(l.channels[0].frame, 4.0f);
  EXPECT_EQ(l.channels[0].prevFrame, 4.0f);
  EXPECT_EQ(StartChannelMotion(nullptr, 1, 1, 1, 0.0f), 0);
}

// The current motion record is the one channel 0 plays once the advance
// has bound it: its frame count is that motion's key count, it follows a
// replacement and is gone when the motion is not in the library.
TEST_F(LmogTest, TheCurrentRecordIsTheMotionChannelZeroPlays) {
  Fighter one({"Hips", "Spine"});
  TasklMoG& l = *one.lmog;
  EXPECT_EQ(LayerMotionRecordFrames(&l), -1);
  StartChannelMotion(&l, 100, 1, 0, 0.0f);
  EXPECT_EQ(LayerMotionRecordFrames(&l), -1);  // bound by the next advance
  UpdateTasklMoG(&l);
  EXPECT_EQ(LayerMotionRecordFrames(&l), 31);
  StartChannelMotion(&l, 101, 1, 0, 0.0f);
  UpdateTasklMoG(&l);
  EXPECT_EQ(LayerMotionRecordFrames(&l), 41);
  StartChannelMotion(&l, 102, 1, 0, 0.0f);  // no such motion
  UpdateTasklMoG(&l);
  EXPECT_EQ(LayerMotionRecordFrames(&l), -1);
  EXPECT_EQ(LayerMotionRecordFrames(nullptr), -1);
}

TEST_F(LmogTest, HeightScaleApproachesAndSnaps) {
  Actor actor;
  TaskIKTE ik(&actor, nullptr);
  ik.heightCurrent = 1.0f;
  ik.heightTarget = 1.0f;
  ik.heightRate[0] = ik.heightRate[1] = ik.heightRate[2] = 0.3f;
  EXPECT_EQ(HeightScale(&ik), 1.0f);
  EXPECT_EQ(ik.heightRate[2], 0.0f);
  ik.heightTarget = 2.0f;
  ik.heightRate[1] = 0.0f;
  ik.heightRate[2] = 0.25f;
  EXPECT_EQ(HeightScale(&ik), 1.25f);
  EXPECT_EQ(HeightScale(&ik), 1.25f + 0.75f * 0.5f);
  for (int i = 0; i < 10; ++i) HeightScale(&ik);
  EXPECT_EQ(ik.heightCurrent, 2.0f);
  EXPECT_EQ(ik.heightRate[1], 0.0f);
  // During action 2050 a profile byte above 10 gives the byte's height.
  ActorProfileBlock profile{10};
  actor.profileBlock = &profile;
  actor.actionId = 2050;
  ik.heightTarget = 3.0f;
  EXPECT_NE(HeightScale(&ik), 10.0f * kByteScale);
  profile.profileByte = 11;
  EXPECT_EQ(HeightScale(&ik), 11.0f * kByteScale);
  EXPECT_EQ(HeightScale(nullptr), kBlendOne);
}

}  // namespace
