// The keyframed channel task ('CMOL'): construction and binding, the pacing
// of 30 track frames a second at 60, 50, 30 and 25 Hz, the keys and the turn
// they set, the track commands and the interpolation, on track data written
// by the fixture writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/events/task_fade.h"
#include "match/fighter/keyed_tables.h"
#include "match/motion/float_kernels.h"
#include "match/stage/stage_anim_data.h"
#include "match/stage/task_cmol.h"
#include "render/display_timing.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace {

using fixtures::CmolRecordWriter;

constexpr uint32_t kGroup = 300;

std::vector<uint8_t> KeyRecord(uint8_t hold, float x, const int16_t angles[3] = nullptr, uint16_t value = 0) {
  const float p[3] = {x, 2.0f * x, 0.0f};
  const int16_t zero[3] = {0, 0, 0};
  const uint16_t v[3] = {value, uint16_t(value / 2), 0};
  return CmolRecordWriter().Key(hold, p, angles != nullptr ? angles : zero, v).Record();
}

// A collection of one bank of tracks (group 300, subKey 0, the code).
class Tracks {
 public:
  explicit Tracks(const std::map<uint8_t, std::map<int32_t, std::vector<uint8_t>>>& tracks,
                  int32_t frames = 64) {
    fixtures::MotionBankSpec recipe;
    recipe.lengthTable.assign(256, 0);
    recipe.lengthTable[200] = 3;
    for (const auto& [code, blocks] : tracks) {
      fixtures::MotionSpec m;
      m.id = uint16_t(kGroup);
      m.b = code;
      m.frameCount = frames;
      m.blocks = blocks;
      recipe.motions.push_back(m);
    }
    bytes_ = fixtures::WriteMotionBank(recipe);
    EXPECT_TRUE(FillSkmySbmyRecord(&bank_, ByteView(bytes_)));
    table.banks[0] = &bank_;
  }
  MotionTable table;

 private:
  std::vector<uint8_t> bytes_;
  MotionBank bank_;
};

class CmolTest : public ::testing::Test {
 protected:
  CmolTest() {
    saved_ = gDisplayTiming.frameRate;
    gDisplayTiming.frameRate = 60;
    holder_.first = &root_;
    GlobalTaskList = &holder_;
  }
  ~CmolTest() override {
    gDisplayTiming.frameRate = saved_;
    GlobalTaskList = nullptr;
  }
  TaskCMOL* Make(const MotionTable* collection) {
    TaskCMOL* task = ConstructTaskCMOL(AllocHeapBlock(sizeof(TaskCMOL), kAllocObject));
    task->collection = collection;
    made_.push_back(task);
    return task;
  }
  void TearDown() override {
    for (TaskCMOL* t : made_) DeleteTaskCMOL(t, 1);
  }

  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  GlobalTaskListHolder holder_;
  TaskBase root_{0u};
  uint32_t saved_ = 0;
  std::vector<TaskCMOL*> made_;
};

bool IsIdentity(const Matrix4& m) {
  Matrix4 i;
  MatrixIdentity(&i);
  return std::memcmp(&m, &i, sizeof m) == 0;
}

TEST_F(CmolTest, ConstructionRestsEveryChannelAndBindingKeepsTheCurrentState) {
  TaskCMOL* task = Make(nullptr);
  EXPECT_EQ(task->tag, FourCC("CMOL"));
  EXPECT_EQ(task->payload, task);
  for (int k = 0; k < kCmolChannelCount; ++k) {
    EXPECT_TRUE(IsIdentity(task->currentOrientation[k]));
    EXPECT_TRUE(IsIdentity(task->targetOrientation[k]));
    EXPECT_EQ(task->values[k].current.w, 1.0f);
    EXPECT_EQ(task->forward[k].w, 1.0f);
    EXPECT_EQ(task->channels[k].groupId, 0u);
  }
  for (uint32_t s : task->switches) EXPECT_EQ(s, 1u);
  CmolFrameRun(task);  // nothing is bound
  EXPECT_EQ(task->channels[0].frameCounter, 0);

  task->values[3].current = {0.5f, 0.25f, 0.0f, 1.0f};
  task->currentOrientation[3].at(0, 1) = 0.5f;
  task->elapsed[3] = 7;
  ResetCmolChannel(task, 3, kGroup, 0, 11, 1);
  EXPECT_EQ(task->channels[3].groupId, kGroup);
  EXPECT_EQ(task->channels[3].code, 11u);
  EXPECT_EQ(task->channels[3].flags, 1u);
  EXPECT_EQ(task->values[3].start.x, 0.5f);
  EXPECT_EQ(task->values[3].target.x, 0.0f);
  EXPECT_EQ(task->currentOrientation[3].at(0, 1), 0.5f);
  EXPECT_EQ(task->elapsed[3], 7);
  ResetCmolChannel(task, 16, kGroup, 0, 0, 0);  // outside the channels
}

TEST_F(CmolTest, DeletingThroughTheHandlerFreesTheSameTask) {
  TaskCMOL* task = ConstructTaskCMOL(AllocHeapBlock(sizeof(TaskCMOL), kAllocObject));
  FrameHandler* handler = task;
  EXPECT_EQ(DeleteTaskCMOLViaHandler(handler, 1), task);
}

// Track frame f's key puts the target at x = f: one display second reads
// 30 track frames at every rate.
TEST_F(CmolTest, TracksAdvanceThirtyFramesASecond) {
  std::map<int32_t, std::vector<uint8_t>> blocks;
  for (int f = 0; f < 64; ++f) blocks[f] = KeyRecord(4, float(f));
  Tracks tracks({{0, blocks}});
  for (uint32_t rate : {60u, 50u, 30u, 25u}) {
    SCOPED_TRACE(rate);
    gDisplayTiming.frameRate = rate;
    TaskCMOL* task = Make(&tracks.table);
    ResetCmolChannel(task, 0, kGroup, 0, 0, 0);
    std::vector<float> reads;
    for (uint32_t frame = 0; frame < rate; ++frame) {
      const float before = task->targetPosition[0].x;
      CmolFrameRun(task);
      if (frame == 0 || task->targetPosition[0].x != before) reads.push_back(float(frame));
    }
    EXPECT_EQ(task->targetPosition[0].x, 29.0f);
    EXPECT_EQ(task->targetPosition[0].y, 58.0f);
    if (rate == 50) {
      // Display frames 1, 3 and 5 of every five (counting from 1).
      EXPECT_EQ(std::vector<float>(reads.begin(), reads.begin() + 6),
                (std::vector<float>{0.0f, 2.0f, 4.0f, 5.0f, 7.0f, 9.0f}));
    }
  }
}

TEST_F(CmolTest, KeysSetTargetsLengthsAndTheTurn) {
  const int16_t quarter[3] = {0, 16384, 0};
  Tracks tracks({{0, {{0, KeyRecord(0, 1.0f, nullptr, 512)}, {1, KeyRecord(0, 2.0f, quarter, 256)}}}});
  TaskCMOL* task = Make(&tracks.table);
  ResetCmolChannel(task, 0, kGroup, 0, 0, 0);
  EXPECT_EQ(CmolReadKey(task, 0), 1);
  EXPECT_EQ(task->length[0], 1);  // the first key of the track with hold 0
  EXPECT_EQ(task->elapsed[0], 0);
  EXPECT_EQ(task->targetPosition[0].x, 1.0f * kCmolPositionScale);
  EXPECT_EQ(task->values[0].target.x, 512.0f * kCmolValueScale);
  EXPECT_EQ(task->values[0].target.y, 256.0f * kCmolValueScale);
  // The same orientation: on the axis, a = b = 0 and c = atan2(0, -D).
  float z = float(std::atan2(0.0, double(-kCmolDirection)));
  FloatKernelP(&z);
  EXPECT_EQ(task->rotation[0].x, 0.0f);
  EXPECT_EQ(task->rotation[0].y, 0.0f);
  EXPECT_EQ(task->rotation[0].z, z);
  CmolInterpolateChannel(task, 0);  // length 1: the end at once
  EXPECT_EQ(task->values[0].current.x, 2.0f);
  EXPECT_EQ(task->currentPosition[0].x, 1.0f);
  EXPECT_EQ(task->forward[0].x, kCmolDirection);
  task->channels[0].frameCounter = 2;
  EXPECT_EQ(CmolReadKey(task, 0), 1);
  EXPECT_EQ(task->length[0], 2);
  EXPECT_EQ(task->startPosition[0].x, 1.0f);
  EXPECT_EQ(task->keyRotation[0].y, 16384.0f * kCmolAngleScale);
  Matrix4 target;
  MatrixFromAngles(&target, task->keyRotation[0]);
  EXPECT_EQ(std::memcmp(&task->targetOrientation[0], &target, sizeof target), 0);
  // A quarter turn about y: the turn's second angle is a quarter turn.
  EXPECT_NEAR(std::fabs(task->rotation[0].y), kCmolHalfTurn / 2.0f, 1e-4f);
  // 60 Hz, length 2: half way, then exactly the targets.
  CmolInterpolateChannel(task, 0);
  EXPECT_EQ(task->elapsed[0], 1);
  EXPECT_EQ(task->currentPosition[0].x, 1.5f);
  EXPECT_EQ(task->values[0].current.x, 1.5f);
  CmolInterpolateChannel(task, 0);
  EXPECT_EQ(std::memcmp(&task->currentOrientation[0], &target, sizeof target), 0);
  EXPECT_EQ(task->currentPosition[0].x, 2.0f);
  const Vector4 before = task->currentPosition[0];
  task->targetPosition[0].x = 99.0f;
  CmolInterpolateChannel(task, 0);  // past the end: left alone
  EXPECT_EQ(task->currentPosition[0].x, before.x);
}

TEST_F(CmolTest, AtThirtyHertzAKeyEndsInItsFirstPass) {
  gDisplayTiming.frameRate = 30;
  Tracks tracks({{0, {{0, KeyRecord(1, 0.0f)}, {1, KeyRecord(0, 4.0f)}}}});
  TaskCMOL* task = Make(&tracks.table);
  ResetCmolChannel(task, 0, kGroup, 0, 0, 0);
  CmolFrameRun(task);  // frame 0's key (length 4): two passes of step 2
  EXPECT_EQ(task->elapsed[0], 4);
  CmolFrameRun(task);  // frame 1's key (length 2) ends in the first pass
  EXPECT_EQ(task->currentPosition[0].x, 4.0f);
  EXPECT_EQ(task->elapsed[0], 4);  // the second pass: past the end, nothing
  gDisplayTiming.frameRate = 0;    // no rate: no step
  task->elapsed[0] = 0;
  task->length[0] = 2;
  CmolInterpolateChannel(task, 0);
  EXPECT_EQ(task->elapsed[0], 0);
}

TEST_F(CmolTest, CommandsJumpSwitchFadeAndSkip) {
  const auto onlyCommands = CmolRecordWriter().Command(159, {0, 1, 0, 7}).Record();
  auto skipped = CmolRecordWriter().Command(200, {9}).Record();
  const auto key = KeyRecord(2, 5.0f);
  skipped.insert(skipped.end(), key.begin(), key.end());
  Tracks tracks(
      {{0, {{0, CmolRecordWriter().Command(1, {3}).Record()}, {3, KeyRecord(0, 3.0f)}}},
       {1, {{0, onlyCommands}, {1, KeyRecord(0, 8.0f)}}},
       {10, {{0, CmolRecordWriter().Command(10, {0x2C, 0x01}).Record()}, {300, KeyRecord(0, 7.0f)}}},
       {11, {{0, skipped}}},
       {12, {{0, CmolRecordWriter().Command(1, {0}).Record()}}}},
      400);
  TaskCMOL* task = Make(&tracks.table);
  for (uint32_t k = 0; k < 5; ++k) ResetCmolChannel(task, k, kGroup, 0, kCmolBindCodes[k], 0);
  // A jump to frame 3 is followed within the read.
  EXPECT_EQ(CmolReadKey(task, 0), 1);
  EXPECT_EQ(task->targetPosition[0].x, 3.0f);
  EXPECT_EQ(task->channels[0].frameCounter, 7);
  // Commands only: the switches change and no key is read... until the
  // third fetch reaches the next frame's key in the same read.
  EXPECT_EQ(CmolReadKey(task, 1), 1);
  EXPECT_EQ((std::vector<uint32_t>(task->switches, task->switches + 4)), (std::vector<uint32_t>{0, 1, 0, 1}));
  EXPECT_EQ(task->targetPosition[1].x, 8.0f);
  // The long jump to frame 300.
  EXPECT_EQ(CmolReadKey(task, 2), 1);
  EXPECT_EQ(task->targetPosition[2].x, 7.0f);
  EXPECT_EQ(task->channels[2].frameCounter, 601);
  // An unlisted code takes its table length off the record and the key
  // after it is read.
  EXPECT_EQ(CmolReadKey(task, 3), 1);
  EXPECT_EQ(task->targetPosition[3].x, 5.0f);
  EXPECT_EQ(task->length[3], 6);
  // A jump to its own frame: the read gives up after its cap.
  EXPECT_EQ(CmolReadKey(task, 4), 0);
}

TEST_F(CmolTest, UnlistedCodesAndFadesAndRenderSettings) {
  TaskCMOL* task = Make(nullptr);
  CmolChannel channel;
  const uint8_t table[256] = {};
  uint8_t lengths[256] = {};
  lengths[200] = 3;
  auto rec = CmolRecordWriter().Command(200, {1, 2}).Record();
  rec.resize(28, 0);
  const uint8_t* p = rec.data();
  int32_t length = 28;
  EXPECT_EQ(CmolRunCommand(task, &p, &length, rec.data() + rec.size(), lengths, &channel), 0);
  EXPECT_EQ(length, 25);
  EXPECT_EQ(p, rec.data() + 4);
  // A key byte is left in place.
  EXPECT_EQ(CmolRunCommand(task, &p, &length, rec.data() + rec.size(), table, &channel), 0);
  EXPECT_EQ(p, rec.data() + 4);
  // Fades on the scene's 'FADE' task: alpha 2 x p5 below 128, else 255.
  TaskFADE* fade = ConstructTaskFADE(AllocHeapBlock(sizeof(TaskFADE), kAllocObject));
  TaskAppend(&root_, fade);
  for (auto [p5, alpha] : {std::pair{127, 254}, std::pair{128, 255}}) {
    auto c = CmolRecordWriter().Command(18, {10, 20, 30, uint8_t(p5), 4}).Record();
    const uint8_t* q = c.data();
    int32_t n = int32_t(c.size());
    EXPECT_EQ(CmolRunCommand(task, &q, &n, c.data() + c.size(), table, &channel), 1);
    EXPECT_EQ(fade->targetColour, PackColour(10, 20, 30, alpha));
  }
  auto pulse = CmolRecordWriter().Command(20, {1, 2, 3, 4, 5, 6, 7}).Record();
  const uint8_t* q = pulse.data();
  int32_t n = int32_t(pulse.size());
  EXPECT_EQ(CmolRunCommand(task, &q, &n, pulse.data() + pulse.size(), table, &channel), 1);
  EXPECT_EQ(fade->targetColour, PackColour(1, 2, 3, 8));
  EXPECT_EQ(fade->pulseMode, 1);
  DeleteTaskFADE(fade, 1);
  // Render settings and the renderer entry without their objects: 1, no
  // change; the no-operation code too.
  for (uint8_t code : {136, 137, 122}) {
    auto c = CmolRecordWriter().Command(code, {1, 1, 1, 1, 1}).Record();
    const uint8_t* r = c.data();
    int32_t m = int32_t(c.size());
    EXPECT_EQ(CmolRunCommand(task, &r, &m, c.data() + c.size(), table, &channel), 1) << int(code);
    EXPECT_EQ(m, int32_t(c.size()));
  }
}

}  // namespace

namespace {

// One bank holds both kinds of track (the fuzz seeds' recipe): the
// stage-prop animation 1 (moves, a pose behind a header, a jump back) and
// the channel tracks of group 1; the channel task runs over it at 25 Hz.
TEST_F(CmolTest, OneBankServesTheChannelTracksBesideAnAnimation) {
  gDisplayTiming.frameRate = 25;
  fixtures::MotionBankSpec recipe;
  recipe.lengthTable.assign(256, 0);
  recipe.lengthTable[5] = 3;
  fixtures::MotionSpec anim;
  anim.id = 1;
  anim.frameCount = 12;
  const float pos[3] = {10.0f, 20.0f, 30.0f};
  const float angles[3] = {0.5f, 1.0f, -2.0f};
  anim.blocks[0] = fixtures::ObjectFrameWriter().MoveRoot(2, 100, -50, 25).Block();
  anim.blocks[1] = fixtures::ObjectFrameWriter().Pose(3, pos, angles).BlockWithHeader({5, 0, 0});
  anim.blocks[5] = fixtures::ObjectFrameWriter().BlockWithHeader(fixtures::ObjectJumpByte(1));
  recipe.motions.push_back(anim);
  fixtures::MotionSpec track;
  track.id = 1;
  track.b = 10;
  track.frameCount = 20;
  const int16_t turn[3] = {1000, -2000, 3000};
  const uint16_t values[3] = {256, 512, 128};
  track.blocks[0] = CmolRecordWriter().Command(159, {1, 0, 1, 0}).Key(1, pos, turn, values).Record();
  recipe.motions.push_back(track);
  const std::vector<uint8_t> bytes = fixtures::WriteMotionBank(recipe);
  MotionBank bank;
  ASSERT_TRUE(FillSkmySbmyRecord(&bank, ByteView(bytes)));
  MotionTable table;
  table.banks[0] = &bank;
  TaskCMOL* task = Make(&table);
  for (uint32_t k = 0; k < uint32_t(kCmolChannelCount); ++k)
    ResetCmolChannel(task, k, 1, 0, kCmolBindCodes[k], 0);
  for (int u = 0; u < 40; ++u) CmolFrameRun(task);
  EXPECT_EQ((std::vector<uint32_t>(task->switches, task->switches + 4)), (std::vector<uint32_t>{1, 0, 1, 0}));
  // The key behind the listed command is not read: the command's record is
  // fetched again and then the next frame's.
  EXPECT_EQ(task->currentPosition[2].x, 0.0f);
  EXPECT_EQ(task->values[2].current.x, 0.0f);
  // Channel 0's key (1, 0, 0) is the animation's: the same key space.
  EXPECT_TRUE(task->channels[0].track);
  EXPECT_FALSE(task->channels[1].track);
}

}  // namespace
