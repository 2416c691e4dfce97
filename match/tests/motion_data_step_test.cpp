// The motion-data step and whole playbacks from banks written by the
// project's motion bank writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <vector>

#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/match_scene_data.h"
#include "match/motion/motion_stream.h"
#include "match/tests/motion_bank_recipes.h"
#include "match/tests/motion_test_support.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace {

using fixtures::BitPackedFrameWriter;
using fixtures::BitPackedWidths;
using fixtures::JointAngles;
using fixtures::JointFields;
using fixtures::MotionBankSpec;
using fixtures::MotionSpec;
using fixtures::MotionStepWriter;
using motion_test::BankMotion;
using motion_test::MotionRig;
using motion_test::MotionTest;

MotionBankSpec Bank(std::vector<MotionSpec> motions) {
  MotionBankSpec recipe;
  recipe.motions = std::move(motions);
  return recipe;
}

// A bank in a table, and a rig that plays from it.
class StepTest : public MotionTest {
 protected:
  void Load(MotionBankSpec recipe) {
    bytes_ = fixtures::WriteMotionBank(recipe);
    original_ = bytes_;
    ASSERT_TRUE(FillSkmySbmyRecord(&bank_, bytes_));
    table_.banks[0] = &bank_;
    rig_ = std::make_unique<MotionRig>(motion_test::AllBoneNames(), &table_);
  }
  MotionRig& rig() { return *rig_; }
  // Motion 10 whose frame 0 has a script header of one motion-pace record
  // (`paceBytes`, `paceFrames`), loaded with an 'S4AT' task in the rig's
  // list to receive it.
  TaskS4AT* LoadPaceHeaderForAReceiver(uint8_t paceBytes, uint8_t paceFrames) {
    const std::vector<uint8_t> kinds = MotionRig().Kinds();
    std::vector<uint8_t> block = MotionStepWriter(kinds)
                                     .ScriptHeader({kS4atOpPhaseRate, paceBytes, paceFrames})
                                     .JointKey(14, 0, {})
                                     .bytes();
    MotionBankSpec recipe = Bank({BankMotion(10, 0, 0, 100, {{0, block}})});
    recipe.lengthTable.assign(256, 0);
    recipe.lengthTable[kS4atOpPhaseRate] = 3;
    Load(recipe);
    TaskS4AT* receiver = ConstructTaskS4AT(AllocHeapBlock(sizeof(TaskS4AT), kAllocObject), &rig().root);
    TaskAppend(&rig().root, receiver);
    return receiver;
  }
  void Request(int32_t id, int32_t a = 0, int32_t b = 0, float time = 0.0f) {
    rig().owner.actionId = id;
    rig().owner.actionSubState = a;
    rig().owner.actionParam = b;
    rig().owner.requestTime = time;
  }
  // The bank's bytes are never written.
  void TearDown() override {
    if (rig_) {
      EXPECT_EQ(bytes_, original_);
    }
  }

  std::vector<uint8_t> bytes_, original_;
  MotionBank bank_;
  MotionTable table_;
  std::unique_ptr<MotionRig> rig_;
};

std::vector<uint8_t> KeyBlock(const std::vector<uint8_t>& kinds, int joint, uint16_t angle) {
  return MotionStepWriter(kinds).JointKey(uint8_t(joint), 0, JointAngles{angle, angle, angle}).bytes();
}

TEST_F(StepTest, NoActionAndPeriodGates) {
  Load(MotionBankSpec{});
  Request(-1);
  rig().modt->stepWord = 1;
  EXPECT_EQ(MotionDataStep(rig().modt), 0);
  EXPECT_EQ(rig().modt->stepWord, 0u);
  EXPECT_EQ(rig().owner.actionWordE, 0);
  // Period 3: of every three calls the first runs (its step counter moves;
  // at speed 2 the time stays even).
  Request(7);
  rig().mctl->timeScale = 2.0f;
  rig().modt->frameDivider = 3;
  std::vector<int32_t> counters;
  for (int call = 0; call < 6; ++call) {
    MotionDataStep(rig().modt);
    counters.push_back(rig().owner.actionWordE);
  }
  EXPECT_EQ(counters, std::vector<int32_t>({1, 1, 1, 2, 2, 2}));
  // Period 1: the first call runs, every later call returns without.
  rig().modt->frameDivider = 1;
  rig().modt->dividerCount = 0;
  rig().owner.actionWordE = 0;
  for (int call = 0; call < 4; ++call) MotionDataStep(rig().modt);
  EXPECT_EQ(rig().owner.actionWordE, 1);
}

TEST_F(StepTest, SlowMotionRunsEveryThirdCallWithTripleDurations) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  Load(Bank({BankMotion(10, 0, 0, 100, {{3, KeyBlock(kinds, 14, 0x100)}})}));
  Request(10, 0, 0, 6.0f);
  rig().modt->extraSteps = -2;
  EXPECT_EQ(MotionDataStep(rig().modt), 0);
  EXPECT_EQ(MotionDataStep(rig().modt), 0);
  EXPECT_EQ(MotionDataStep(rig().modt), 1);
  EXPECT_EQ(rig().joint(14).rotationDuration, 2.0f * 3.0f);
}

TEST_F(StepTest, SixtyHertzPlaysEvenTimesAndEndsPastTheFrameCount) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  Load(Bank({BankMotion(10, 0, 0, 10, {{3, KeyBlock(kinds, 14, 0x100)}})}));
  // An odd time moves on to the next even one.
  Request(10, 0, 0, 5.0f);
  EXPECT_EQ(MotionDataStep(rig().modt), 0);
  EXPECT_EQ(rig().owner.requestTime, 6.0f);
  EXPECT_EQ(rig().owner.requestTimeCopy, 5.0f);
  // Time 6.0 plays the block of frame 3 and moves the clock on.
  EXPECT_EQ(MotionDataStep(rig().modt), 1);
  EXPECT_FLOAT_EQ(rig().joint(14).rotationKey.y, float(0x100) * kAngleUnit);
  EXPECT_EQ(rig().owner.requestTime, 7.0f);
  EXPECT_EQ(rig().modt->restart, 0u);
  EXPECT_EQ(rig().modt->lastActionId, 10);
  // Frame 10 of a ten-frame motion: the end.
  rig().owner.requestTime = 20.0f;
  EXPECT_EQ(MotionDataStep(rig().modt), -1);
  // A frame without a block plays nothing.
  rig().owner.requestTime = 8.0f;
  EXPECT_EQ(MotionDataStep(rig().modt), 0);
}

TEST_F(StepTest, TheEntryFollowsTheActionsWholeKey) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  Load(Bank({BankMotion(10, 1, 0, 10, {{0, KeyBlock(kinds, 14, 0x100)}}),
             BankMotion(10, 2, 0, 10, {{0, KeyBlock(kinds, 14, 0x200)}})}));
  Request(10, 1, 0, 0.0f);
  MotionDataStep(rig().modt);
  EXPECT_FLOAT_EQ(rig().joint(14).rotationKey.y, float(0x100) * kAngleUnit);
  Request(10, 2, 0, 0.0f);
  MotionDataStep(rig().modt);
  EXPECT_FLOAT_EQ(rig().joint(14).rotationKey.y, float(0x200) * kAngleUnit);
  EXPECT_EQ(MotionEntryKey(rig().modt->stream), MakeMotionKey(10, 2, 0));
  // A state word whose low byte matches is not the same key.
  Request(10, 0x101, 0, 0.0f);
  MotionDataStep(rig().modt);
  EXPECT_EQ(MotionEntryKey(rig().modt->stream), MakeMotionKey(10, 1, 0));
}

// Script runs that answer a fixed value and count their calls.
int gScriptCalls = 0;
int32_t gScriptAnswer = 1;
int32_t CountingScriptRun(void*, uint32_t length, const uint8_t* payload, const uint8_t* base, int32_t a,
                          int32_t b) {
  ++gScriptCalls;
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(payload[0], 0x11);
  EXPECT_NE(base, nullptr);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 1);
  return gScriptAnswer;
}

TEST_F(StepTest, ScriptHeadersGoToTheScriptTaskAndAZeroRepeatsThePass) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  std::vector<uint8_t> block = MotionStepWriter(kinds).ScriptHeader({0x11, 0x22}).JointKey(14, 0, {}).bytes();
  Load(Bank({BankMotion(10, 0, 0, 100, {{0, block}, {1, block}, {2, block}})}));
  int scriptTask = 0;
  rig().modt->motionSource = &scriptTask;
  gMotionScriptRun = &CountingScriptRun;
  gScriptCalls = 0;
  gScriptAnswer = 1;
  Request(10, 0, 0, 0.0f);
  EXPECT_EQ(MotionDataStep(rig().modt), 1);
  EXPECT_EQ(gScriptCalls, 1);
  EXPECT_EQ(rig().modt->stepWord, 0u);
  // A zero repeats the pass; the clock advances once per pass.
  gScriptAnswer = 0;
  gScriptCalls = 0;
  rig().owner.requestTime = 2.0f;
  MotionDataStep(rig().modt);
  EXPECT_EQ(gScriptCalls, 1);  // the repeat found an odd time at 60 Hz
  EXPECT_EQ(rig().owner.requestTime, 4.0f);
  EXPECT_EQ(rig().modt->stepWord, 1u);
  // Headers stay with the data while scripts are off.
  rig().modt->holdFlag = 1;
  gScriptCalls = 0;
  MotionDataStep(rig().modt);
  EXPECT_EQ(gScriptCalls, 0);
}

// Without a test's own script run the header goes to the list's 'S4AT'
// task: its event runner takes the records, and a motion-pace record (the
// runner's own opcode) sets the pace.
TEST_F(StepTest, ScriptHeadersReachTheReceiversEventRunner) {
  const uint8_t paceBytes = 128;  // twice the unit pace
  const uint8_t paceFrames = 5;
  TaskS4AT* receiver = LoadPaceHeaderForAReceiver(paceBytes, paceFrames);
  phaseRateFrames = 0;
  Request(10);
  EXPECT_EQ(MotionDataStep(rig().modt), 1);
  EXPECT_EQ(rig().modt->motionSource, static_cast<void*>(static_cast<TaskBase*>(receiver)));
  EXPECT_EQ(phaseRate, float(paceBytes) * kFixedStep);
  EXPECT_EQ(phaseRateFrames, paceFrames);
  phaseRateFrames = 0;
}

// A script run that asks the rig's owner for another action from its start,
// as an action request event does, and for another pass.
motion_test::MotionRig* gRequestingRig = nullptr;
int32_t gRequestedAction = 0;
int32_t RequestingScriptRun(void*, uint32_t, const uint8_t*, const uint8_t*, int32_t, int32_t) {
  gRequestingRig->owner.actionId = gRequestedAction;
  gRequestingRig->owner.requestTime = 0.0f;
  return 0;
}

// The pass a script's request repeats plays the requested action's frame,
// not the old motion's, and the step keeps the new action as its last.
TEST_F(StepTest, AScriptsActionRequestHasTheRepeatedPassPlayTheNewAction) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  const std::vector<uint8_t> asking = MotionStepWriter(kinds)
                                          .ScriptHeader({0x11, 0x22})
                                          .JointKey(14, 0, JointAngles{0x100, 0x100, 0x100})
                                          .bytes();
  Load(Bank({BankMotion(10, 0, 0, 100, {{0, asking}}),
             BankMotion(11, 0, 0, 100, {{0, KeyBlock(kinds, 14, 0x300)}})}));
  int scriptTask = 0;
  rig().modt->motionSource = &scriptTask;
  gMotionScriptRun = &RequestingScriptRun;
  gRequestingRig = &rig();
  gRequestedAction = 11;
  Request(10);
  EXPECT_EQ(MotionDataStep(rig().modt), 1);
  EXPECT_FLOAT_EQ(rig().joint(14).rotationKey.y, float(0x300) * kAngleUnit);
  EXPECT_EQ(MotionEntryKey(rig().modt->stream), MakeMotionKey(11, 0, 0));
  EXPECT_EQ(rig().modt->lastActionId, 11);
  gRequestingRig = nullptr;
}

TEST_F(StepTest, AScriptThatAlwaysAsksForAnotherPassAtSpeedZeroEnds) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  std::vector<uint8_t> block = MotionStepWriter(kinds).ScriptHeader({0x11, 0x22}).JointKey(14, 0, {}).bytes();
  Load(Bank({BankMotion(10, 0, 0, 100, {{0, block}})}));
  int scriptTask = 0;
  rig().modt->motionSource = &scriptTask;
  rig().mctl->timeScale = 0.0f;
  gMotionScriptRun = &CountingScriptRun;
  gScriptAnswer = 0;
  gScriptCalls = 0;
  Request(10);
  EXPECT_EQ(MotionDataStep(rig().modt), 1);
  EXPECT_EQ(gScriptCalls, kMaxScriptRestarts + 1);
  EXPECT_EQ(rig().modt->restartLimitLogged, 1u);
  // The next step is bounded the same way.
  gScriptCalls = 0;
  MotionDataStep(rig().modt);
  EXPECT_EQ(gScriptCalls, kMaxScriptRestarts + 1);
}

// Script runs that record, per step, the frame a header was written for (its
// first payload byte).
struct HeardHeader {
  int step;
  int frame;
  bool operator==(const HeardHeader&) const = default;
  friend void PrintTo(const HeardHeader& h, std::ostream* os) {
    *os << "{step " << h.step << ", frame " << h.frame << "}";
  }
};
std::vector<HeardHeader> gHeard;
int gStepNow = 0;
int32_t RecordingScriptRun(void*, uint32_t length, const uint8_t* payload, const uint8_t*, int32_t, int32_t) {
  if (length != 0) gHeard.push_back({gStepNow, payload[0]});
  return 1;
}

// The clock moves by the display's frame step at every rate, and each data
// frame's header runs once, in frame order: at 60 Hz on the frame's even
// tick; at 50 and 25 Hz on the last step whose time lies in the frame, so a
// frame that two steps share runs it once and a frame that only one step
// reaches runs it too (the frames a 25 Hz clock steps over have none).
TEST_F(StepTest, ScriptHeadersRunOncePerDataFrameAtEveryDisplayRate) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  const int frames = 12;
  std::map<int32_t, std::vector<uint8_t>> blocks;
  for (int f = 0; f < frames; ++f)
    blocks[f] = MotionStepWriter(kinds).ScriptHeader({uint8_t(f), 0x22}).JointKey(14, 0, {}).bytes();
  Load(Bank({BankMotion(10, 0, 0, frames, blocks)}));
  int scriptTask = 0;
  rig().modt->motionSource = &scriptTask;
  gMotionScriptRun = &RecordingScriptRun;
  // Time is counted in tenths of a tick below, so that the expected frames
  // come from whole numbers.
  const int periodTenths = int(std::lround(kPeriodTwo * 10.0f));
  for (uint32_t rate : {60u, 50u, 25u}) {
    SCOPED_TRACE(rate);
    SetFrameRateConstants(rate);
    const float step = FrameTimeScale();
    const int stepTenths = int(std::lround(step * 10.0f));
    rig().modt->ResetTaskMoDt();
    Request(10);
    gHeard.clear();
    int steps = 0;
    int clockOff = -1;  // the first step whose time is not steps x the frame step
    for (gStepNow = 0; gStepNow < 100 && rig().owner.requestTime < kPeriodTwo * float(frames); ++gStepNow) {
      if (clockOff < 0 && std::fabs(rig().owner.requestTime - float(gStepNow) * step) > 1e-4f)
        clockOff = gStepNow;
      MotionDataStep(rig().modt);
      ++steps;
    }
    EXPECT_EQ(clockOff, -1);
    std::vector<HeardHeader> expected;
    if (rate == 60) {
      for (int f = 0; f < frames; ++f) expected.push_back({2 * f, f});
    } else {
      auto frameOf = [&](int n) { return n * stepTenths / periodTenths; };
      for (int n = 0; frameOf(n) < frames; ++n)
        if (frameOf(n + 1) != frameOf(n)) expected.push_back({n, frameOf(n)});
    }
    EXPECT_EQ(gHeard, expected);
    EXPECT_EQ(steps, frames * periodTenths / stepTenths);
  }
  // The 50 Hz sequence written out (a frame is 60/50 ticks): frames 2, 5, 8
  // and 11 are reached by one step each.
  SetFrameRateConstants(50);
  ASSERT_EQ(std::lround(FrameTimeScale() * 10.0f), 12);
  rig().modt->ResetTaskMoDt();
  Request(10);
  gHeard.clear();
  for (gStepNow = 0; gStepNow < 20; ++gStepNow) MotionDataStep(rig().modt);
  const std::vector<HeardHeader> fifty = {{1, 0},  {3, 1},  {4, 2},  {6, 3},  {8, 4},   {9, 5},
                                          {11, 6}, {13, 7}, {14, 8}, {16, 9}, {18, 10}, {19, 11}};
  EXPECT_EQ(gHeard, fifty);
}

// A header's records reach the receiver's event runner at 50 Hz as well: the
// motion-pace record of frame 0 is taken once, on the frame's last step.
TEST_F(StepTest, AtFiftyHertzHeadersReachTheReceiversEventRunner) {
  const uint8_t paceBytes = 96;
  const uint8_t paceFrames = 5;
  LoadPaceHeaderForAReceiver(paceBytes, paceFrames);
  SetFrameRateConstants(50);
  phaseRateFrames = 0;
  Request(10);
  // The first step's time stays in frame 0 on the next step: no header yet.
  MotionDataStep(rig().modt);
  EXPECT_EQ(phaseRate, kPhaseRateUnit);
  EXPECT_EQ(phaseRateFrames, 0);
  MotionDataStep(rig().modt);
  EXPECT_EQ(phaseRate, float(paceBytes) * kFixedStep);
  EXPECT_EQ(phaseRateFrames, paceFrames);
  // Frame 1 has no header: the pace is not set again.
  phaseRateFrames = 0;
  MotionDataStep(rig().modt);
  EXPECT_EQ(phaseRateFrames, 0);
}

TEST_F(StepTest, ExtraStepsRunMoreStepsUnlessTheFirstEnds) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  Load(Bank({BankMotion(10, 0, 0, 3, {{0, KeyBlock(kinds, 14, 1)}})}));
  Request(10);
  rig().mctl->timeScale = 2.0f;  // every step lands on an even time
  rig().modt->extraSteps = 2;
  StepTaskMoDt(rig().modt);
  EXPECT_EQ(rig().owner.actionWordE, 3);
  // At the end the first step answers -1 and no further step runs.
  rig().owner.requestTime = 40.0f;
  rig().owner.actionWordE = 0;
  StepTaskMoDt(rig().modt);
  EXPECT_EQ(rig().owner.actionWordE, 1);
  // The pause rule holds the whole step.
  rig().owner.actionId = 20600;
  rig().owner.actionWordE = 0;
  StepTaskMoDt(rig().modt);
  EXPECT_EQ(rig().owner.actionWordE, 0);
}

TEST_F(StepTest, WithoutATableTheClockStillRuns) {
  Load(MotionBankSpec{});
  rig().modt->motionBank = nullptr;
  Request(10, 0, 0, 2.0f);
  EXPECT_EQ(MotionDataStep(rig().modt), 0);
  EXPECT_EQ(rig().owner.requestTime, 3.0f);
  EXPECT_EQ(rig().owner.actionWordE, 1);
  // The default table is taken when the task has none.
  DefaultMotionTable = &table_;
  EXPECT_EQ(GetMotionBank(rig().modt), &table_);
  rig().modt->ResetTaskMoDt();
  EXPECT_EQ(rig().modt->motionBank, &table_);
  EXPECT_EQ(rig().modt->restart, 1u);
  EXPECT_EQ(rig().modt->rotationBits, kRotationBitsDefault);
}

// ---------------------------------------------------------------------------
// Playback.

struct Pose {
  std::vector<Matrix4> local;
  bool operator==(const Pose& o) const {
    for (size_t i = 0; i < local.size(); ++i)
      for (int e = 0; e < 16; ++e)
        if (local[i].m[e] != o.local[i].m[e]) return false;
    return local.size() == o.local.size();
  }
};

class PlaybackTest : public StepTest {
 protected:
  // One frame of the character: the motion data, then the holder.
  void Frame() {
    StepTaskMoDt(rig().modt);
    UpdateTaskMoHo(rig().moho);
  }
  Pose Capture() {
    Pose p;
    for (int i = 0; i < kMoHoJointCount; ++i) p.local.push_back(rig().model.localMatrices[i]);
    return p;
  }
  // Runs the motion from the start until it ends; answers the frames run
  // and the pose at the end.
  std::pair<int, Pose> Play(int limit = 200) {
    for (int i = 0; i < kMoHoJointCount; ++i) {
      InitMoHoJoint(&rig().joint(i));
      MatrixIdentity(&rig().model.localMatrices[i]);
    }
    // The encoding is the motion's: it stays across the reset.
    const uint32_t streamMode = rig().modt->streamMode;
    rig().modt->ResetTaskMoDt();
    rig().modt->streamMode = streamMode;
    rig().owner.requestTime = 0.0f;
    int frames = 0;
    while (frames < limit) {
      ++frames;
      const int32_t r = MotionDataStep(rig().modt);
      UpdateTaskMoHo(rig().moho);
      if (r == -1) break;
    }
    return {frames, Capture()};
  }
};

TEST_F(PlaybackTest, ByteCodedMotionReachesItsKeysAndEndsTheSameEachTime) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  std::vector<JointAngles> keys(kMoHoJointCount, JointAngles{0x0800, 0x0400, 0x0200});
  std::map<int32_t, std::vector<uint8_t>> blocks;
  blocks[0] =
      MotionStepWriter(kinds).PoseShort(1, 0, 0, 0, std::vector<JointAngles>(kMoHoJointCount)).bytes();
  blocks[2] = MotionStepWriter(kinds).PoseShort(1, 64, 0, -64, keys).bytes();
  Load(Bank({BankMotion(2300, 0, 0, 8, blocks)}));
  Request(2300);
  const auto first = Play();
  const auto second = Play();
  // Frame 8 of motion time 16 ends the motion.
  EXPECT_EQ(first.first, 17);
  EXPECT_EQ(second.first, first.first);
  EXPECT_TRUE(first.second == second.second);
  // The knee (kind 2) reached its key's y; the root its translation.
  Matrix4 ry;
  MatrixRotationY(&ry, float(0x0400) * kAngleUnit);
  for (int e = 0; e < 12; ++e) EXPECT_NEAR(rig().model.localMatrices[14].m[e], ry.m[e], 1e-5f);
  EXPECT_FLOAT_EQ(rig().model.localMatrices[0].at(3, 0), 1.0f);
  EXPECT_FLOAT_EQ(rig().model.localMatrices[0].at(3, 2), -1.0f);
}

TEST_F(PlaybackTest, MirroredPlaybackSwapsTheSides) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  std::map<int32_t, std::vector<uint8_t>> blocks;
  // Left knee (14) bends, right knee (18) stays.
  blocks[0] =
      MotionStepWriter(kinds).JointKey(14, 0, JointAngles{0, 0x0400, 0}).RootShort(0, 64, 0, 0).bytes();
  Load(Bank({BankMotion(2300, 0, 0, 4, blocks)}));
  Request(2300);
  Play();
  const Pose plain = Capture();
  rig().owner.requestFlag = 1;
  Play();
  Matrix4 identity;
  MatrixIdentity(&identity);
  for (int e = 0; e < 12; ++e) {
    EXPECT_NEAR(rig().model.localMatrices[18].m[e], plain.local[14].m[e], 1e-6f);
    EXPECT_NEAR(rig().model.localMatrices[14].m[e], identity.m[e], 1e-6f);
  }
  EXPECT_FLOAT_EQ(rig().model.localMatrices[0].at(3, 0), -plain.local[0].at(3, 0));
}

TEST_F(PlaybackTest, BitPackedMotionPlaysLikeItsKeys) {
  MotionRig probe;
  const std::vector<uint8_t> kinds = probe.Kinds();
  BitPackedWidths widths;
  BitPackedFrameWriter w(kinds, widths);
  // The knee's field: one of w - 1 bits, value 0x8000 + (f << 4).
  std::map<int32_t, std::vector<uint8_t>> blocks;
  blocks[1] = w.OneJoint(14, 0, JointFields{{0x100, 0, 0}});
  MotionBankSpec recipe;
  recipe.motions = {BankMotion(2400, 0, 0, 4, blocks)};
  Load(recipe);
  rig().modt->streamMode = 1;
  Request(2400);
  const auto first = Play();
  const auto second = Play();
  EXPECT_TRUE(first.second == second.second);
  Matrix4 ry;
  MatrixRotationY(&ry, float(int16_t(0x8000 + (0x100 << 4))) * kAngleUnit);
  for (int e = 0; e < 12; ++e) EXPECT_NEAR(rig().model.localMatrices[14].m[e], ry.m[e], 1e-5f);
}

// What a playback did to the knee and the root, frame by frame.
struct KeyTrace {
  std::vector<int> held;      // the knee's current key after every task, each change once
  std::vector<int> shown;     // the knee's key after each holder update
  std::vector<int> rootHeld;  // the root's translation target (x) after every task, each change once
  int endStep = -1;           // the first step that answered -1
  Pose pose;                  // the pose at the end
  bool operator==(const KeyTrace&) const = default;
};

// Every frame of this motion keys the knee with key k = frame + 1 and moves
// the root to x = k, in both encodings.
TEST_F(PlaybackTest, FiftyHertzHandsOverPendingKeys) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  const int frames = 6;
  // Byte-coded knee keys are k units; bit-packed ones (the knee's kind-2
  // field of w - 1 bits) 0x8000 + k units.
  const uint16_t unit = 0x0400;
  const int16_t rootUnit = int16_t(std::lround(1.0f / kFixedStep));
  const int32_t rootUnitPacked = int32_t(std::lround(1.0f / kTwelveBitTranslationScale));
  BitPackedWidths widths;
  const uint32_t fieldUnit = unit >> (16 - widths.rotationBits);
  // Key 0 is the rest pose before the first key arrives.
  auto note = [](std::vector<int>& seq, int key) {
    if (key != 0 && (seq.empty() || seq.back() != key)) seq.push_back(key);
  };
  // The game keeps stepping both tasks every frame after the motion data
  // has answered -1 (until the next action): a few frames more.
  const int framesAfterEnd = 4;
  std::vector<int> everyKey;
  for (int k = 1; k <= frames; ++k) everyKey.push_back(k);
  // Times in thousandths of a tick, so that the expected frames come from
  // whole numbers.
  auto thousandths = [](float v) { return int(std::lround(v * 1000.0f)); };
  const int periodT = thousandths(kPeriodTwo);
  const int biasT = thousandths(kLookAheadBias);

  for (const uint32_t streamMode : {0u, 1u}) {
    SCOPED_TRACE(streamMode == 1 ? "bit-packed" : "byte-coded");
    const bool packed = streamMode == 1;
    std::map<int32_t, std::vector<uint8_t>> blocks;
    for (int f = 0; f < frames; ++f) {
      const int k = f + 1;
      if (packed) {
        const int32_t translation[3] = {rootUnitPacked * k, 0, 0};
        blocks[f] = BitPackedFrameWriter(kinds, widths)
                        .Selected(0, 1u << 14, translation, {JointFields{{fieldUnit * uint32_t(k), 0, 0}}});
      } else {
        blocks[f] = MotionStepWriter(kinds)
                        .JointKey(14, 0, JointAngles{0, uint16_t(unit * k), 0})
                        .RootShort(0, int16_t(rootUnit * k), 0, 0)
                        .bytes();
      }
    }
    if (rig_) {
      EXPECT_EQ(bytes_, original_);
    }
    Load(Bank({BankMotion(2500, 0, 0, frames, blocks)}));
    Request(2500);
    auto kneeAngle = [&](int k) {
      return packed ? float(int16_t(0x8000 + unit * k)) * kAngleUnit : float(unit * k) * kAngleUnit;
    };
    auto knee = [&] {
      if (rig().joint(14).rotationKey.y == 0.0f) return 0;  // the rest pose
      const float units = rig().joint(14).rotationKey.y / kAngleUnit + (packed ? 32768.0f : 0.0f);
      return int(std::lround(units / float(unit)));
    };
    auto root = [&] { return int(std::lround(rig().joint(0).translationTarget.x)); };
    auto run = [&] {
      for (int i = 0; i < kMoHoJointCount; ++i) {
        InitMoHoJoint(&rig().joint(i));
        MatrixIdentity(&rig().model.localMatrices[i]);
      }
      rig().modt->ResetTaskMoDt();
      rig().modt->streamMode = streamMode;
      rig().owner.requestTime = 0.0f;
      KeyTrace trace;
      for (int step = 0; step < 60; ++step) {
        if (MotionDataStep(rig().modt) == -1 && trace.endStep < 0) trace.endStep = step;
        note(trace.held, knee());
        note(trace.rootHeld, root());
        UpdateTaskMoHo(rig().moho);
        note(trace.held, knee());
        note(trace.rootHeld, root());
        trace.shown.push_back(knee());
        if (trace.endStep >= 0 && step >= trace.endStep + framesAfterEnd) break;
      }
      trace.pose = Capture();
      return trace;
    };

    struct Case {
      uint32_t rate;
      bool lookAhead;  // the 50 Hz path: keys wait in the pending slots
    };
    for (const Case c : {Case{60, false}, Case{50, true}, Case{25, true}}) {
      SCOPED_TRACE(c.rate);
      SetFrameRateConstants(c.rate);
      const int stepT = thousandths(FrameTimeScale());
      const KeyTrace first = run();
      const KeyTrace second = run();
      EXPECT_TRUE(first == second);
      // Every key reaches the joints, once and in order, the first key first
      // and the last one last.
      EXPECT_EQ(first.held, everyKey);
      EXPECT_EQ(first.rootHeld, everyKey);
      ASSERT_FALSE(first.shown.empty());
      EXPECT_EQ(first.shown.back(), frames);
      Matrix4 ry;
      MatrixRotationY(&ry, kneeAngle(frames));
      for (int e = 0; e < 12; ++e) EXPECT_NEAR(first.pose.local[14].m[e], ry.m[e], 1e-5f);
      EXPECT_FLOAT_EQ(first.pose.local[0].at(3, 0), float(frames));
      if (!c.lookAhead) continue;
      // The motion ends on the first step whose look-ahead (the frame step
      // times kPeriodTwo, and the bias) reaches past the last frame.
      int end = 0;
      while (end * stepT + stepT * periodT / 1000 + biasT < frames * periodT) ++end;
      EXPECT_EQ(first.endStep, end);
      // The joints keep the clock's pace: after each update the knee shows
      // the key of the data frame the clock has reached (the last key once
      // the motion is over). At 25 Hz the first update already lies past
      // frame 0, whose key is held for no display frame.
      for (size_t k = 0; k < first.shown.size(); ++k) {
        const int clockFrame = int(k + 1) * stepT / periodT;
        EXPECT_EQ(first.shown[k], std::min(clockFrame + 1, frames)) << "update " << k;
      }
    }
  }
}

// At 50 Hz: a clock sent back plays the motion's keys again from the new
// time; a joint whose slot does not free (its running transition is far from
// its end) holds back neither the other joints' keys nor the step's walk,
// which stays within kMaxCatchUpFrames of the frame it plays.
TEST_F(PlaybackTest, FiftyHertzKeysStartOverAndWaitOnlyForTheirJoint) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  const int frames = 12;
  const uint16_t unit = 0x0400;
  const int16_t rootUnit = int16_t(std::lround(1.0f / kFixedStep));
  std::map<int32_t, std::vector<uint8_t>> blocks;
  for (int f = 0; f < frames; ++f)
    blocks[f] = MotionStepWriter(kinds)
                    .JointKey(14, 0, JointAngles{0, uint16_t(unit * (f + 1)), 0})
                    .RootShort(0, int16_t(rootUnit * (f + 1)), 0, 0)
                    .bytes();
  Load(Bank({BankMotion(2500, 0, 0, frames, blocks)}));
  SetFrameRateConstants(50);
  Request(2500);
  auto knee = [&] { return int(std::lround(rig().joint(14).rotationKey.y / (float(unit) * kAngleUnit))); };
  auto root = [&] { return int(std::lround(rig().joint(0).translationTarget.x)); };
  auto note = [](std::vector<int>& seq, int key) {
    if (key != 0 && (seq.empty() || seq.back() != key)) seq.push_back(key);
  };

  // Halfway through, the clock goes back to the start.
  std::vector<int> before, after;
  for (int step = 0; step < 8; ++step) {
    MotionDataStep(rig().modt);
    UpdateTaskMoHo(rig().moho);
    note(before, knee());
  }
  ASSERT_GE(before.size(), 4u);
  rig().owner.requestTime = 0.0f;
  for (int step = 0; step < 6; ++step) {
    MotionDataStep(rig().modt);
    note(after, knee());
    UpdateTaskMoHo(rig().moho);
    note(after, knee());
  }
  // (The key that waited when the clock jumped still takes its turn.)
  const auto restart = std::find(after.begin(), after.end(), 1);
  ASSERT_GE(std::distance(restart, after.end()), 3);
  EXPECT_EQ(std::vector<int>(restart, restart + 3), std::vector<int>({1, 2, 3}));

  // From the start again (the reset forgets what the joints took), with a
  // knee that keeps its first waiting key.
  ASSERT_GE(rig().modt->delivery.rotationFrame[14], 0);
  rig().modt->ResetTaskMoDt();
  EXPECT_EQ(rig().modt->delivery.nextFrame, -1);
  EXPECT_EQ(rig().modt->delivery.rotationFrame[14], -1);
  EXPECT_EQ(rig().modt->delivery.translationFrame[0], -1);
  rig().owner.requestTime = 0.0f;
  for (int i = 0; i < kMoHoJointCount; ++i) InitMoHoJoint(&rig().joint(i));
  std::vector<int> roots;
  int endStep = -1;
  for (int step = 0; step < 40 && (endStep < 0 || step < endStep + 4); ++step) {
    const int32_t r = MotionDataStep(rig().modt);
    if (r == -1 && endStep < 0) endStep = step;
    if (step == 1) rig().joint(14).rotationPhase = -1000.0f;
    if (r != -1) {
      const int clockFrame = TruncateSaturating(rig().owner.requestTime) >> 1;
      EXPECT_GE(rig().modt->delivery.nextFrame, clockFrame - kMaxCatchUpFrames) << "step " << step;
    }
    UpdateTaskMoHo(rig().moho);
    note(roots, root());
  }
  std::vector<int> everyKey;
  for (int k = 1; k <= frames; ++k) everyKey.push_back(k);
  EXPECT_EQ(roots, everyKey);
  EXPECT_LE(knee(), 2);
}

TEST_F(PlaybackTest, MalformedStepsInABankEndTheirFrameOnly) {
  const std::vector<uint8_t> kinds = MotionRig().Kinds();
  std::map<int32_t, std::vector<uint8_t>> blocks;
  blocks[0] = {0x7E, 0, 1};                 // truncated opcode
  blocks[1] = {0x30, 0, 1, 2, 3, 4, 5, 6};  // joint 0x30
  blocks[2] = MotionStepWriter(kinds).JointKey(14, 0, JointAngles{0, 0x100, 0}).Bytes({0x20, 0}).bytes();
  blocks[3] = {0x7C, 0xFF, 0, 0, 0, 0, 0, 0, 1, 2};  // pose whose keys run out
  Load(Bank({BankMotion(2600, 0, 0, 5, blocks)}));
  Request(2600);
  const auto result = Play();
  EXPECT_EQ(result.first, 11);
  EXPECT_FLOAT_EQ(rig().joint(14).rotationKey.y, float(0x100) * kAngleUnit);
  // Bit-packed: an end byte in the middle, oversize counts.
  rig().modt->streamMode = 1;
  Play();
}

}  // namespace
