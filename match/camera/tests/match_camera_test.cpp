// The match camera on writer-made event data: set-up as camera 1 beside a
// ring camera, an event started through RunObjectScript that plays its keys
// and opcodes frame by frame (the view each frame, the scene's real 'FADE'
// and 'BLUR' tasks, the recorded stage and flow calls, each opcode once, a
// time jump ending its run), the end of the script, a jump loop that is
// capped, the focus actor's 'MYRT' task, and the selection rules.
#include "match/camera/match_camera.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/random.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/bout/task_cmsl.h"
#include "match/camera/camera_setup_script.h"
#include "match/camera/fixed_shot_camera.h"
#include "match/camera/match_camera_data.h"
#include "match/events/task_blur.h"
#include "match/events/task_fade.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/task_myrt.h"
#include "match/flow_statics.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/view/managed_object_host.h"
#include "match/view/part_tree_list.h"
#include "match/view/view_data.h"
#include "render/display_timing.h"
#include "tools/fixtures/motion_record_writer.h"

namespace {

std::vector<std::string> gCalls;

void RecordFlow(uint8_t code) { gCalls.push_back("flow " + std::to_string(code)); }

constexpr int32_t kAction = 500;

std::array<uint8_t, 256> Lengths() {
  std::array<uint8_t, 256> l{};
  l[1] = 2;
  l[10] = 3;
  l[15] = 3;
  l[18] = 6;
  l[20] = 8;
  l[22] = 3;
  l[58] = 3;
  l[163] = 2;
  l[240] = 1;
  return l;
}

struct EventData {
  std::vector<uint8_t> block;
  std::vector<uint8_t> bare;
};

EventData Data(std::vector<uint8_t> opening, std::vector<fixtures::EventRecordSpec> records) {
  fixtures::MotionRecordSpec keys;
  keys.id = kAction;
  for (int k = 0; k < 6; ++k)
    keys.cameraKeys.push_back({0.0f, 0.0f, 0.0f, 1.0f, float(k), 1.0f, 10.0f + float(k)});
  fixtures::EventTrackSpec events;
  events.id = kAction;
  events.startEvents = std::move(opening);
  events.records = std::move(records);
  return {fixtures::WriteMotionBlockTable({"Hips"}, {keys}),
          fixtures::WriteEventBareTable(Lengths(), {events})};
}

class RingStandIn : public CameraObject {};

class StageScript : public CameraSetupScript {
 public:
  void Fill() override {
    uint32_t record[2];
    InitManagerRecord(record);
    SetupConfigureManager(this, record);
    SetupRegisterCamera(this, 0, NewHeapObject<RingStandIn>(), 1);
    SetupSetManagerWord(this, 0);
    SetupRegisterCamera(this, 1, NewHeapObject<MatchCamera>(), 2);
    SetCameraStateById(this, 1, 0);
    SetupRunCameras(this, 0);
  }
};

class MatchCameraTest : public ::testing::Test {
 protected:
  MatchCameraTest() {
    BuildSineTable();
    SeedRandom(77);
    saved_ = gDisplayTiming;
    gDisplayTiming.frameRate = 60;
    gDisplayTiming.frameStep = 1.0f;
    savedMode_ = GameModeWord;
    GameModeWord = 0;
    gCameraManager = &manager_;
    gCameraScriptPorts = CameraScriptPorts{RecordFlow};
    gCalls.clear();
    // The scene's task list with its screen fade, and the in-game effects'
    // list with the blur and its effect object.
    fade_ = NewHeapObject<TaskFADE>();
    TaskAppend(&sceneRoot_, fade_);
    GlobalTaskList = &sceneHolder_;
    blur_ = NewHeapObject<TaskBLUR>();
    blur_->blurEffect = &blurEffect_;
    TaskAppend(&effectRoot_, blur_);
    SceneTaskList = &effectRoot_;
    StageScript script;
    ManagerListHelper(&manager_, &script);
  }
  ~MatchCameraTest() override {
    ManagerListHelper(&manager_, nullptr);
    gCameraManager = nullptr;
    gCameraScriptPorts = CameraScriptPorts{};
    GlobalTaskList = nullptr;
    SceneTaskList = nullptr;
    DeleteTaskList(&sceneRoot_);
    DeleteTaskList(&effectRoot_);
    gPackedRecordTables = nullptr;
    gDisplayTiming = saved_;
    GameModeWord = savedMode_;
  }
  void Attach(const EventData& data) {
    data_ = data;
    ConstructPackedRecordTables(&tables_);
    AttachBlockTable(&tables_, ByteView(data_.block), 0);
    AttachBareTable(&tables_, ByteView(data_.bare), 0);
    gPackedRecordTables = &tables_;
  }

  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  DisplayTimingBlock saved_{};
  uint32_t savedMode_ = 0;
  ManagedObjectHost manager_;
  EventData data_;
  PackedRecordTables tables_;
  TaskBase sceneRoot_{0};
  GlobalTaskListHolder sceneHolder_{&sceneRoot_};
  TaskBase effectRoot_{0};
  TaskFADE* fade_ = nullptr;
  TaskBLUR* blur_ = nullptr;
  BlurEffect blurEffect_;
};

TEST_F(MatchCameraTest, SetUpRegistersTheRingAndTheMatchCamera) {
  ASSERT_NE(MatchCameraInstance, nullptr);
  EXPECT_EQ(FindCameraById(&manager_, 1), MatchCameraInstance);
  EXPECT_EQ(MatchCameraInstance->cameraId, 1);
  EXPECT_EQ(MatchCameraInstance->cameraHandle >> 16, 2u);
  EXPECT_EQ(MatchCameraInstance->activeState, 0u);
  EXPECT_EQ(FindCameraById(&manager_, 0)->cameraId, 0);
  EXPECT_EQ(manager_.currentSource, FindCameraById(&manager_, 0));
  // A second match camera replaces the first in the manager.
  MatchCamera* second = NewHeapObject<MatchCamera>();
  EXPECT_EQ(MatchCameraInstance, second);
  EXPECT_EQ(FindCameraById(&manager_, 1), nullptr);
  AddViewSource(&manager_, 1, second, 2);
  EXPECT_EQ(second->framingState, -1);
  EXPECT_EQ(second->scriptTimePrevious, -1.0f);
  EXPECT_EQ(second->actorOrder[8], 8);
}

TEST_F(MatchCameraTest, AnEventPlaysItsKeysAndOpcodesOnce) {
  // Opening: a fade, a jump to script time 4 (the walk ends there: the blur
  // after it never runs). Blocks at event times 1, 2 and 3.
  Attach(Data({18, 1, 2, 3, 127, 9, 1, 4, 22, 7, 8},
              {{1, {163, 5, 15, 3, 10}}, {2, {58, 3, 2}}, {3, {163, 100, 20, 0, 0, 0, 128, 1, 2, 3}}}));
  RunObjectScript(kAction, 0, 0, nullptr, -1, 1, 1, 0, 0);
  MatchCamera* cam = MatchCameraInstance;
  EXPECT_EQ(manager_.currentSource, cam);
  // The opening's colour fade (alpha 2 x 127) reached the scene's fade.
  EXPECT_EQ(fade_->targetColour, PackColour(1, 2, 3, 254));
  EXPECT_EQ(fade_->durationFrames, 9u);
  EXPECT_EQ(fade_->pulseMode, 0);
  std::vector<std::vector<std::string>> callsByFrame;
  std::vector<Vector4> positions;
  callsByFrame.push_back(gCalls);  // the start and its first frame
  for (int frame = 0; frame < 12; ++frame) {
    gCalls.clear();
    manager_.Run();
    callsByFrame.push_back(gCalls);
    positions.push_back(cam->currentPosition);
    // Every frame without shake, the view puts the camera at its origin,
    // and the manager takes the camera's view.
    if (cam->shakeFrames <= 0 && cam->holdTrack == 0) {
      Vector4 at{cam->currentPosition.x, cam->currentPosition.y, cam->currentPosition.z, 1.0f};
      TransformVectorByTranspose(&at, cam->viewMatrix);
      EXPECT_NEAR(at.x, 0.0f, 1e-3) << frame;
      EXPECT_NEAR(at.y, 0.0f, 1e-3) << frame;
      EXPECT_NEAR(at.z, 0.0f, 1e-3) << frame;
      EXPECT_EQ(manager_.viewMatrix.m[13], cam->viewMatrix.m[13]) << frame;
    }
  }
  // The camera moved toward the keys frame by frame (key k at x = k).
  for (size_t f = 1; f < positions.size(); ++f) EXPECT_GE(positions[f].x, positions[f - 1].x - 1e-5f) << f;
  // The start: the fade, then the first frame ran the blocks of event times
  // 1 and 2 (window -1..2 after the jump). Event time 2's
  // stage effect command (code 3 over 2 frames) started a 'CMSL' effect in
  // the scene's task list.
  const std::vector<std::string> start = {"flow 5"};
  EXPECT_EQ(callsByFrame[0], start);
  TaskBase* effect = FindGlobalTask(kTagCMSL);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(static_cast<TaskCMSL*>(effect->payload)->duration, 2.0f);
  std::vector<std::string> all;
  for (const auto& f : callsByFrame)
    for (const auto& c : f) all.push_back(c);
  EXPECT_EQ(std::count(all.begin(), all.end(), "flow 5"), 1);
  // Then event time 3's pulse to black reached it (alpha byte 128 gives
  // 255): 1 frame up, 2 pulses, 3 frames held, each a doubled count.
  EXPECT_EQ(fade_->targetColour, PackColour(0, 0, 0, 255));
  EXPECT_EQ(fade_->pulseMode, 1);
  EXPECT_EQ(fade_->durationFrames, 2u);
  EXPECT_EQ(fade_->pulseRepeats, 2);
  EXPECT_EQ(fade_->holdFrames, 6);
  // The blur after the jump never ran.
  EXPECT_EQ(blur_->blurStarted, 0);
  // The keys: the camera moves along x with the keys (key k at x = k) and
  // ends at the last key; the view puts the camera at the origin.
  EXPECT_NEAR(cam->currentPosition.x, 5.0f, 1e-4);
  EXPECT_NEAR(cam->currentPosition.z, 15.0f, 1e-4);
  const Vector4 p{cam->currentPosition.x, cam->currentPosition.y, cam->currentPosition.z, 1.0f};
  Vector4 v = p;
  TransformVectorByTranspose(&v, cam->viewMatrix);
  EXPECT_NEAR(v.x, 0.0f, 1e-3);
  EXPECT_NEAR(v.y, 0.0f, 1e-3);
  EXPECT_NEAR(v.z, 0.0f, 1e-3);
  // The script ran out: the camera holds and the script word is 0; the
  // director switched the finished camera off and the ring stand-in took
  // the view over.
  EXPECT_EQ(cam->holdTrack, 1u);
  EXPECT_EQ(cam->doneWord, 1u);
  EXPECT_EQ(cam->activeState, 0u);
  EXPECT_EQ(manager_.currentSource, FindCameraById(&manager_, 0));
  EXPECT_EQ(CameraScriptWord, 0u);
  EXPECT_EQ(cam->eventRecord.actionId, 0);
}

// After an event start the stage's view-dependent object, the second part
// reference, rebuilds its frustum from the director's view, unless its
// first word is 0.
TEST_F(MatchCameraTest, AnEventStartRefreshesTheSecondPartReference) {
  Attach(Data({}, {}));
  const PartReference saved = PartReferenceB;
  PartReferenceB = PartReference{};
  RunObjectScript(kAction, 0, 0, nullptr, -1, 1, 1, 0, 0);
  for (const Vector4& corner : PartReferenceB.frustum.corners) EXPECT_EQ(corner.x, 0.0f);
  PartReferenceB.leading[0] = 1;
  RunObjectScript(kAction, 0, 0, nullptr, -1, 1, 1, 0, 0);
  ViewFrustum expected{};
  BuildViewFrustum(&expected, kPartReferenceFarDistance);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(PartReferenceB.frustum.corners[k].x, expected.corners[k].x) << k;
    EXPECT_EQ(PartReferenceB.frustum.corners[k].z, expected.corners[k].z) << k;
  }
  bool moved = false;
  for (const Vector4& corner : PartReferenceB.frustum.corners) moved = moved || corner.z != 0.0f;
  EXPECT_TRUE(moved);
  PartReferenceB = saved;
}

TEST_F(MatchCameraTest, AJumpBackIntoItsOwnBlockIsCapped) {
  Attach(Data({}, {{1, {1, 0}}}));
  RunObjectScript(kAction, 0, 0, nullptr, -1, 1, 1, 0, 0);
  // The block at event time 1 jumps to 0 every time it runs: each tick
  // stops after a bounded number of restarts.
  for (int frame = 0; frame < 4; ++frame) manager_.Run();
  SUCCEED();
}

TEST_F(MatchCameraTest, KeysByTimeAndOpcodeArguments) {
  Attach(Data({}, {}));
  MatchCamera* cam = MatchCameraInstance;
  cam->StartCameraEvent(CameraEventRecord{kAction, 0, 0, 0.0f}, nullptr, -1, 1);
  CameraKey key{};
  EXPECT_EQ(GetCameraKeyAtTime(cam, &key, 5.9f), 1);
  EXPECT_EQ(key.position[0], 2.0f);
  EXPECT_EQ(GetCameraKeyAtTime(cam, &key, 12.0f), -1);
  EXPECT_EQ(GetCameraKeyAtTime(cam, &key, -7.0f), 1);
  EXPECT_EQ(key.position[0], 0.0f);
  const std::array<uint8_t, 256> table = Lengths();
  const uint8_t jump[] = {10, 0x34, 0x12};
  EXPECT_EQ(RunCameraOpcodes(cam, 3, jump, table.data()), 1);
  EXPECT_EQ(cam->eventRecord.scriptTime, 4660.0f * kScriptTimeUnit);
  const uint8_t shakeThenStop[] = {15, 4, 20, 240};  // 240 has length 1: run, nothing
  EXPECT_EQ(RunCameraOpcodes(cam, 4, shakeThenStop, table.data()), 0);
  EXPECT_EQ(cam->shakeFrames, 4);
  EXPECT_FLOAT_EQ(cam->shakeAmplitude, 20.0f * kShakeAmplitudeUnit);
  cam->SetCameraShake(0, 0, -2, 1.0f);
  EXPECT_EQ(cam->shakeFrames, -2);
  // The blur opcode starts the timing of the in-game effects' 'BLUR' task
  // and restarts its effect object; without the list it reaches nothing.
  const uint8_t blur[] = {22, 7, 8};
  blurEffect_.effectCounter = 5;
  SceneTaskList = nullptr;
  RunCameraOpcodes(cam, 3, blur, table.data());
  EXPECT_EQ(blur_->blurStarted, 0);
  EXPECT_EQ(blurEffect_.effectCounter, 5);
  SceneTaskList = &effectRoot_;
  RunCameraOpcodes(cam, 3, blur, table.data());
  EXPECT_EQ(blur_->blurStarted, 1);
  EXPECT_EQ(blurEffect_.effectCounter, 0);
  // An idle blur (no payload while it does not run) is timed all the same.
  blur_->payload = nullptr;
  blur_->blurStarted = 0;
  RunCameraOpcodes(cam, 3, blur, table.data());
  EXPECT_EQ(blur_->blurStarted, 1);
}

TEST_F(MatchCameraTest, RetargetingOutsideMatchModesUsesTheActorOrder) {
  MatchCamera* cam = MatchCameraInstance;
  cam->actorOrder[2] = -1;
  cam->actorOrder[3] = 3;
  RetargetCameraPair(cam, 2, 3, 0);
  EXPECT_EQ(cam->framedActors[0], 3);
  EXPECT_EQ(cam->framedActors[1], 3);
  cam->clearPairOnDefault = 0;
  ReturnCameraToDefault(cam, 5);
  EXPECT_EQ(cam->framedActors[0], 3);
  EXPECT_EQ(cam->eventWord, 10);
  EXPECT_EQ(cam->heightTrack.total, 10);
  RetargetCamera(cam, 1, 6, 1);
  EXPECT_EQ(cam->framingState, 1);
  EXPECT_EQ(cam->eventWord, 6);
}

TEST_F(MatchCameraTest, TracksCountersAndApproach) {
  CameraCounterTrack t{0, 3, 0.0f, 1, 2.0f, 6.0f};
  EXPECT_FLOAT_EQ(LerpByCounter(&t), 3.0f);  // progress 1/4
  CameraCounterTrack idle{0, 0, 0.0f, 1, 2.0f, 6.0f};
  EXPECT_FLOAT_EQ(LerpByCounter(&idle), 6.0f);
  FovApproach linear{1.0f, 2.0f, 1.0f, 0.25f, 3.0f};
  ApproachValue(&linear);
  EXPECT_FLOAT_EQ(linear.current, 1.25f);
  ApproachValue(&linear);
  ApproachValue(&linear);
  EXPECT_FLOAT_EQ(linear.current, 2.0f);
  CameraSubBlock block;
  block.duration = 1.0f;
  block.elapsed = -0.5f;  // one unit tracks jump from start to end
  block.endPosition = {4.0f, 0.0f, 0.0f, 1.0f};
  Matrix4 b;
  Matrix4 a;
  MatrixIdentity(&b);
  AdvanceCameraTrack(&block, b, &a);
  EXPECT_EQ(block.position.x, 0.0f);
  AdvanceCameraTrack(&block, b, &a);
  EXPECT_EQ(block.position.x, 4.0f);
}

// A camera track's clock is the motion clock: it keeps the motion pace (a
// slowed pace slows it too) and, on a 50 Hz display, the motion clock's
// grid.
TEST_F(MatchCameraTest, TrackClocksAdvanceAsTheMotionClock) {
  const float savedPace = phaseRate;
  phaseRate = 0.5f;
  Matrix4 b;
  Matrix4 a;
  MatrixIdentity(&b);
  for (uint32_t rate : {60u, 50u}) {
    gDisplayTiming.frameRate = rate;
    gDisplayTiming.frameStep = rate == 60 ? 1.0f : 1.2f;
    CameraSubBlock block;
    block.duration = 100.0f;
    block.elapsed = 0.33f;
    float clock = 0.33f;
    for (int i = 0; i < 5; ++i) {
      AdvanceCameraTrack(&block, b, &a);
      AdvanceMotionClock(&clock, 1.0f);
      EXPECT_EQ(block.elapsed, clock) << rate << " Hz, frame " << i;
    }
    if (rate == 60) {
      EXPECT_FLOAT_EQ(block.elapsed, 0.33f + 5 * 0.5f);
    } else {
      const float steps = block.elapsed / kClockSnapStep;
      EXPECT_NEAR(steps, std::round(steps), 1e-3f) << block.elapsed;
    }
  }
  phaseRate = savedPace;
}

}  // namespace

namespace {

class FramingTest : public MatchCameraTest {
 protected:
  FramingTest() {
    ClearActorTable();
    for (int k = 0; k < 2; ++k) {
      actors_[k].scaleA = 1.5f;
      actors_[k].scaleB = 1.0f;
      actors_[k].position = {k == 0 ? -1.0f : 1.0f, 0.0f, 4.0f, 1.0f};
      actors_[k].slotIndex = k;
      SetActorTableEntry(k, &actors_[k]);
    }
  }
  ~FramingTest() override { ClearActorTable(); }
  Actor actors_[2];
};

TEST_F(FramingTest, FramingHeightsAndTargets) {
  MatchCamera* cam = MatchCameraInstance;
  EXPECT_FLOAT_EQ(FighterFramingHeight(cam, 0), kDefaultFramingHeight * 1.5f);
  EXPECT_FLOAT_EQ(FighterFramingHeight(cam, 5), kDefaultFramingHeight);  // empty slot
  // State 0 outside match modes with both actors: computed once, then -1.
  cam->framedActors[0] = 0;
  cam->framedActors[1] = 1;
  cam->framingState = 0;
  cam->framingBase = 0.25f;
  UpdateFramingTargets(cam);
  EXPECT_EQ(cam->framingState, -1);
  const float mean = kFramingMeanFactor * (2.0f * kDefaultFramingHeight * 1.5f);
  EXPECT_FLOAT_EQ(cam->heightTrack.end, kDefaultFramingHeight + (0.25f - mean));
  EXPECT_EQ(cam->pitchTrack.end, 0.0f);
  // State 1 in a match mode: the pitch aims at the fighters' midpoint.
  GameModeWord = 1;
  cam->modeActors[0] = 0;
  cam->modeActors[1] = -1;  // becomes the first actor
  cam->framingState = 1;
  cam->currentPosition = {-1.0f, 5.0f, 0.0f, 1.0f};
  UpdateFramingTargets(cam);
  EXPECT_EQ(cam->heightTrack.end, cam->framingBase);
  const float h = kDefaultFramingHeight * 1.5f;
  const float m = kFramingMeanFactor * (h + h);
  const float d = 4.0f;  // from (-1, 0) to the midpoint (-1, 4) of actor 0 with itself
  const float want = std::atan2(5.0f - m - (m - kDefaultFramingHeight), d) - std::atan2(5.0f - m, d);
  EXPECT_NEAR(cam->pitchTrack.end, want, 1e-5);
}

// A 'MYRT' task that turns the offset and moves its vector up by one.
class TurningMyrt : public TaskMYRT {
 public:
  void MyrtSignal(int32_t) override {}
  float MyrtValue() override { return 0.7f; }
  void MyrtUpdateVector(Vector4* vector) override { vector->y += 1.0f; }
};

TEST_F(FramingTest, TheFocusActorDrivesTheOffsetAndEndsTheEvent) {
  Attach(Data({}, {}));
  CreateMotionListTask(&actors_[0]);
  TaskAppend(actors_[0].motionTaskList, NewHeapObject<TurningMyrt>());
  actors_[0].actionId = kAction;
  actors_[0].position = {3.0f, 0.0f, 0.0f, 1.0f};
  RunObjectScript(kAction, 0, 0, nullptr, 0, 1, 1, 0, 0);
  MatchCamera* cam = MatchCameraInstance;
  manager_.Run();
  // The actor's 'MYRT' task gave the turn and moved the vector.
  EXPECT_EQ(cam->offsetAngles.y, 0.7f);
  EXPECT_EQ(cam->offsetVector.x, 3.0f);
  EXPECT_EQ(cam->offsetVector.y, 1.0f);
  EXPECT_EQ(CameraScriptWord, 1u);
  // The focus actor leaves the event's action: the event ends.
  actors_[0].actionId = kAction + 1;
  manager_.Run();
  EXPECT_EQ(cam->holdTrack, 1u);
  EXPECT_EQ(cam->doneWord, 1u);
  EXPECT_EQ(CameraScriptWord, 0u);
  // Unless the event keeps it.
  actors_[0].actionId = kAction;
  RunObjectScript(kAction, 0, 0, nullptr, 0, 1, 1, 0, 1);
  actors_[0].actionId = kAction + 1;
  manager_.Run();
  EXPECT_EQ(cam->holdTrack, 0u);
}

TEST_F(FramingTest, TheDepthRangeCoversTheActorsInFront) {
  DepthRangeRecord record{};
  record.rangeEnabled = 1;
  gDepthRangeRecord = &record;
  actors_[1].position.z = -3.0f;  // behind the view: not counted
  MatchCameraInstance->CameraDepthRange();
  EXPECT_EQ(record.nearDepth, 4.0f - kDepthMargin);
  EXPECT_EQ(record.farDepth, 4.0f + kDepthMargin);
  EXPECT_EQ(record.rangeVector.w, 1.0f);
  record.rangeEnabled = 0;
  record.nearDepth = 0.0f;
  MatchCameraInstance->CameraDepthRange();
  EXPECT_EQ(record.nearDepth, 0.0f);
  gDepthRangeRecord = nullptr;
}

TEST_F(FramingTest, EachEventFrameEndsWithTheDepthRange) {
  DepthRangeRecord record{};
  record.rangeEnabled = 1;
  gDepthRangeRecord = &record;
  Attach(Data({}, {}));
  actors_[0].actionId = kAction;
  RunObjectScript(kAction, 0, 0, nullptr, 0, 1, 1, 0, 0);
  manager_.Run();
  // The frame's post-update step measured the fighters in front of the
  // frame's view: both stand at one depth, so the range is the margins'.
  const DepthRangeRecord measured = record;
  EXPECT_EQ(measured.rangeVector.w, 1.0f);
  EXPECT_GT(measured.nearDepth, 0.0f);
  EXPECT_EQ(measured.farDepth - measured.nearDepth, 2.0f * kDepthMargin);
  record = DepthRangeRecord{};
  record.rangeEnabled = 1;
  MatchCameraInstance->CameraDepthRange();
  EXPECT_EQ(record.nearDepth, measured.nearDepth);
  EXPECT_EQ(record.farDepth, measured.farDepth);
  // Once the event has ended the frame stops before its post-update step.
  actors_[0].actionId = kAction + 1;
  manager_.Run();
  record.nearDepth = 0.0f;
  manager_.Run();
  EXPECT_EQ(record.nearDepth, 0.0f);
  gDepthRangeRecord = nullptr;
}

TEST_F(FramingTest, SelectionRulesInMatchModes) {
  GameModeWord = 6;
  MatchCamera* cam = MatchCameraInstance;
  cam->framedActors[0] = 0;
  actors_[0].opponent = &actors_[1];
  RetargetCamera(cam, 1, 3, 0);  // no target: the opponent
  EXPECT_EQ(cam->modeActors[0], 1);
  EXPECT_EQ(cam->modeActors[1], 1);
  EXPECT_EQ(cam->eventWord, 6);
  cam->modeActors[0] = cam->modeActors[1] = 0;
  RetargetCameraPair(cam, 1, 10, 0);  // the pair takes the target only; 10 chooses nothing
  EXPECT_EQ(cam->modeActors[0], 0);
  RetargetCamera(cam, 11, 0, 0);
  EXPECT_EQ(cam->modeActors[0], 1);
  RetargetCamera(cam, 5, 2, 1);  // no actor, the tracks still restart
  EXPECT_EQ(cam->heightTrack.count, 0);
  EXPECT_EQ(cam->heightTrack.end, cam->framingBase);
}

}  // namespace

namespace {

TEST(FixedShot, StartsOnTheInstanceOnly) {
  const int32_t record[3] = {15485, 0, 50};
  const float values[5] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  StartFixedCameraShot(nullptr, record, values, 2, 1);  // no instance: nothing
  FixedShotCamera camera;
  camera.doneWord = 1;
  FixedShotCameraInstance = &camera;
  int object = 0;
  StartFixedCameraShot(&object, record, values, -3, 1);
  EXPECT_EQ(camera.shotKey, 15485);
  EXPECT_EQ(camera.shotKeyC, 50);
  EXPECT_EQ(camera.shotPositive, 0u);
  EXPECT_EQ(camera.shotPosition.y, 2.0f);
  EXPECT_EQ(camera.shotOrientation.x, 5.0f);
  EXPECT_EQ(camera.shotOrientation.y, 4.0f);
  EXPECT_EQ(camera.shotTargetA, std::bit_cast<uint32_t>(2.0f));
  EXPECT_EQ(camera.doneWord, 0u);
  StartFixedCameraShot(&object, record, values, 2, 1);
  EXPECT_EQ(camera.shotPositive, 1u);
  FixedShotCameraInstance = nullptr;
}

// The intro's shot: the camera that exists is the instance; its view looks
// at the shot's point from the shot's corner, high over the ring, and it
// holds kFixedShotFrames frames of the match control's count, then is done.
TEST(FixedShot, TheShotLooksDownAtItsPointAndHoldsItsFrames) {
  {
    FixedShotCamera camera;
    EXPECT_EQ(FixedShotCameraInstance, &camera);
    const CameraViewRecord before = camera.viewBlock;
    camera.RunFrame();  // no shot yet: the view stays
    EXPECT_EQ(camera.viewBlock.position.y, before.position.y);
    StepFixedShot(&camera);
    EXPECT_EQ(camera.shotFrames, 0);
    const int32_t record[3] = {kFixedShotCameraId, 0, 50};
    const float zeros[5] = {};
    camera.shotFrames = 7;
    StartFixedCameraShot(nullptr, record, zeros, 0, 1);
    EXPECT_EQ(camera.shotFrames, 0);  // the event start restarts the clock
    camera.RunFrame();
    const Vector4& eye = camera.viewBlock.position;
    const Vector4& look = camera.viewBlock.secondVector;
    const float dx = eye.x, dy = eye.y - kFixedShotCentreHeight, dz = eye.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), kFixedShotDistance, 0.01f);
    EXPECT_LT(eye.y, kFixedShotCentreHeight);  // above the point (y grows downward)
    EXPECT_GT(look.y, 0.0f);                   // looking down
    // The eye is on the line back from the point along the view.
    EXPECT_NEAR(eye.x + kFixedShotDistance * look.x, 0.0f, 0.01f);
    EXPECT_NEAR(eye.z + kFixedShotDistance * look.z, 0.0f, 0.01f);
    EXPECT_EQ(camera.viewBlock.fieldOfView, kFixedShotFieldOfView);
    for (int32_t frame = 1; frame < kFixedShotFrames; ++frame) StepFixedShot(&camera);
    EXPECT_EQ(camera.doneWord, 0u);
    StepFixedShot(&camera);
    EXPECT_EQ(camera.doneWord, 1u);
    StepFixedShot(&camera);
    EXPECT_EQ(camera.shotFrames, kFixedShotFrames);
    StepFixedShot(nullptr);
  }
  EXPECT_EQ(FixedShotCameraInstance, nullptr);  // gone with its camera
}

}  // namespace
