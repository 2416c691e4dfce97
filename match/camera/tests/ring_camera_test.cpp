// The match camera over frames: counting and framing the fighters, the
// stored points' hysteresis, the yaw's dead zone, rate-limited pitch and
// field of view, snapped placements, both shakes, the rope reaction, the
// registry look-up and the stage-part culling.
#include "match/camera/ring_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "engine/random.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/task_gstg.h"
#include "match/motion/shared_frame.h"
#include "match/ring/task_rope.h"
#include "match/ring_data.h"
#include "match/tests/fighter_test_support.h"
#include "match/view/managed_object_host.h"
#include "match/view/tests/view_test_support.h"
#include "render/display_timing.h"
#include "render/services/offscreen_view_pass.h"
#include "render/views/depth_range_object.h"

namespace {

class RingCameraTest : public fighter_test::FighterTest {
 protected:
  RingCameraTest() {
    SetFrameRateConstants(60);
    MatchFrameCounter = 1;
    for (Actor* a : {&a_, &b_}) {
      a->statusRecord.recordPresent = a->statusRecord.bodyPresent = 1;
    }
    a_.tableIndex = 0;
    b_.tableIndex = 1;
    Place(-1.0f, 1.0f);
    SetActorTableEntry(0, &a_);
    SetActorTableEntry(1, &b_);
    view_test::PlaceViewSources(&manager_, {{0, &camera_}});
    manager_.currentSource = &camera_;
    camera_.cameraId = 0;
    gCameraManager = &manager_;
  }
  ~RingCameraTest() override {
    view_test::DropViewSources(&manager_);  // the cameras are the test's, not the manager's to delete
    gCameraManager = nullptr;
    ArenaObject = nullptr;
    gSlotDataTables = nullptr;
    MatchFrameCounter = 0;
    cameraSnap = cameraSnapFrames = 0;
    ResetRandomForTests();
  }
  // The fighters at x = xa and xb on the z = 0 line.
  void Place(float xa, float xb) {
    a_.position = a_.trackedPoint = {xa, 0.0f, 0.0f, 1.0f};
    b_.position = b_.trackedPoint = {xb, 0.0f, 0.0f, 1.0f};
  }
  // Runs frames until the camera stops snapping.
  void Settle() {
    for (int i = 0; i < 10; ++i) camera_.Update();
  }

  Actor a_, b_;
  RingCamera camera_;
  ManagedObjectHost manager_;
};

TEST_F(RingCameraTest, ConstructionAndRegistry) {
  RingCamera fresh;
  EXPECT_EQ(fresh.mode, 1u);
  EXPECT_EQ(fresh.activeFighters, 0u);
  EXPECT_EQ(fresh.lookDirection.w, 1.0f);
  EXPECT_EQ(fresh.fighterTopPoint[1].w, 1.0f);
  EXPECT_EQ(fresh.fov, kCamCloseFov);
  EXPECT_EQ(fresh.yaw, kCamModeYaw[1]);
  EXPECT_EQ(fresh.ropeReaction.active, 0u);
  EXPECT_EQ(fresh.zoomEnvelope.dollyDistance, kCamDefaultDolly);
  EXPECT_EQ(cameraSnap, 1u);

  EXPECT_EQ(RingListQuery(), &camera_);
  manager_.viewSources.elements[0].pointer = nullptr;
  EXPECT_EQ(RingListQuery(), nullptr);
  view_test::PlaceViewSources(&manager_, {{-1, &camera_}, {2, &fresh}});
  EXPECT_EQ(RingListQuery(), nullptr);  // no key 0
  EXPECT_EQ(RingListScan(&manager_, 2), &fresh);
  view_test::DropViewSources(&manager_);
  EXPECT_EQ(RingListScan(&manager_, 2), nullptr);
  gCameraManager = nullptr;
  EXPECT_EQ(RingListQuery(), nullptr);
}

TEST_F(RingCameraTest, TheManagersFrameRunsTheCurrentRingCamera) {
  // A switched-off camera is not run: the snap the construction asked for
  // stays.
  camera_.activeState = 0;
  manager_.Run();
  EXPECT_EQ(cameraSnap, 1u);
  camera_.activeState = 1;
  manager_.Run();
  EXPECT_EQ(cameraSnap, 0u);  // the update placed the camera and used the snap up
  for (int i = 0; i < 16; ++i) EXPECT_EQ(manager_.viewMatrix.m[i], camera_.viewBlock.viewMatrix.m[i]) << i;
}

TEST_F(RingCameraTest, RopeContactFromActionIds) {
  struct Case {
    int32_t action, previous;
    bool contact;
  };
  const Case cases[] = {{2135, 2155, true},  {2089, 0, true},  {2089, 2155, false},
                        {2050, 2157, false}, {2140, 0, false}, {2052, 0, false}};
  for (const Case& c : cases) {
    a_.actionId = c.action;
    a_.previousActionId = c.previous;
    EXPECT_EQ(RopeContactTest(&a_), c.contact) << c.action;
  }
  EXPECT_FALSE(RopeContactTest(nullptr));
  a_.actionId = 2135;
  EXPECT_TRUE(AreFightersOnRopes());
  SetActorTableEntry(1, nullptr);
  EXPECT_FALSE(AreFightersOnRopes());
}

TEST_F(RingCameraTest, FighterSphereHysteresisAndEligibility) {
  camera_.justReset = 0;
  CountActiveFighters(&camera_);
  EXPECT_EQ(camera_.activeFighters, 2u);
  ComputeFighterSphere(&camera_);
  EXPECT_EQ(camera_.fighterBasePoint[0].x, -1.0f);
  // A step below the move threshold keeps the stored point.
  a_.position.x = -1.0f + kCamMoveThreshold * 0.5f;
  ComputeFighterSphere(&camera_);
  EXPECT_EQ(camera_.fighterBasePoint[0].x, -1.0f);
  a_.position.x = -1.0f + kCamMoveThreshold * 2.0f;
  ComputeFighterSphere(&camera_);
  EXPECT_EQ(camera_.fighterBasePoint[0].x, a_.position.x);
  // Role 6 is neither counted nor framed, but its points still follow.
  b_.roleCode = 6;
  CountActiveFighters(&camera_);
  EXPECT_EQ(camera_.activeFighters, 1u);
  b_.position.x = 5.0f;
  const ShapeElement* s = ComputeFighterSphere(&camera_);
  EXPECT_EQ(camera_.fighterBasePoint[1].x, 5.0f);
  EXPECT_FLOAT_EQ(s->size, kCamFighterRadius * kCamMoveThreshold);
  EXPECT_EQ(s->centre.x, a_.position.x);
}

// The fighters stand on the floor (y 0; y grows downward): the camera's eye
// stands above them, whether they stand close together or far apart, and
// looks down onto the ring.
TEST_F(RingCameraTest, TheEyeStandsAboveTheFightersAndLooksDownOntoTheRing) {
  for (const float apart : {100.0f, 600.0f}) {
    SCOPED_TRACE(apart);
    Place(-apart / 2.0f, apart / 2.0f);
    camera_.PlaceNow();
    Settle();
    EXPECT_LT(camera_.eyePosition.y, 0.0f);
    EXPECT_GT(camera_.lookDirection.y, 0.0f);
    // Down, not straight down: the fighters stay in the picture's middle.
    EXPECT_LT(camera_.lookDirection.y,
              std::fabs(camera_.lookDirection.x) + std::fabs(camera_.lookDirection.z));
  }
}

TEST_F(RingCameraTest, PlaceNowSnapsFivePlacementsThenBlends) {
  camera_.PlaceNow();
  EXPECT_EQ(cameraSnap, 1u);
  EXPECT_EQ(cameraSnapFrames, 4u);
  int snapped = 0;
  for (int frame = 0; frame < 8; ++frame) {
    const bool snapping = cameraSnap != 0;
    const float pitchBefore = camera_.pitch;
    camera_.Update();
    if (snapping) {
      ++snapped;
      EXPECT_EQ(camera_.pitch, camera_.targetPitch);
    } else {
      EXPECT_LE(std::fabs(camera_.pitch - pitchBefore),
                kCamNormalBlock[1] * gDisplayTiming.frameStep + 1e-6f);
    }
  }
  EXPECT_EQ(snapped, 5);
  EXPECT_EQ(camera_.viewBlock.fieldOfView, camera_.fov);
}

TEST_F(RingCameraTest, YawDeadZoneAndNoOvershoot) {
  Settle();
  const float settled = camera_.yaw;
  // Turn the pair by less than the dead zone: the yaw stays.
  const float small = kCamDeadZone * 0.5f;
  a_.position = {-std::cos(small), 0.0f, std::sin(small), 1.0f};
  b_.position = {std::cos(small), 0.0f, -std::sin(small), 1.0f};
  camera_.Update();
  EXPECT_EQ(camera_.yaw, settled);
  // A larger turn is followed by a fraction of the remaining angle a frame.
  const float large = 0.5f;
  a_.position = {-std::cos(large), 0.0f, std::sin(large), 1.0f};
  b_.position = {std::cos(large), 0.0f, -std::sin(large), 1.0f};
  camera_.Update();
  EXPECT_EQ(camera_.desiredYaw, settled + large);
  EXPECT_NEAR(camera_.yaw - settled, large * kCamYawTurnRate * gDisplayTiming.frameStep, 1e-5f);
  // The yaw closes in without passing the target and stops once the rest
  // lies inside the dead zone.
  for (int frame = 0; frame < 100; ++frame) {
    camera_.Update();
    EXPECT_LE(camera_.yaw, settled + large);
  }
  EXPECT_LE(settled + large - camera_.yaw, kCamDeadZone);
  EXPECT_GT(settled + large - camera_.yaw, 0.0f);
}

TEST_F(RingCameraTest, SideDecisionSwapsTheFightersSeenFromTheViewpoint) {
  manager_.sideCheckWord = 1;
  manager_.currentSource = nullptr;  // not the match camera: the side is decided
  a_.position = {-1.0f, 0.0f, 5.0f, 1.0f};
  b_.position = {1.0f, 0.0f, 5.0f, 1.0f};
  cameraSnap = 1;
  camera_.justReset = 0;
  ComputeFighterFraming(&camera_, ShapeElement{});
  EXPECT_EQ(camera_.sidesSwapped, 1u);
  EXPECT_NEAR(std::fabs(camera_.yaw), kCamHalfTurn, 1e-5f);  // from the second fighter to the first
  a_.position.z = b_.position.z = -5.0f;
  ComputeFighterFraming(&camera_, ShapeElement{});
  EXPECT_EQ(camera_.sidesSwapped, 0u);
  EXPECT_NEAR(camera_.yaw, 0.0f, 1e-6f);
  // The match camera current: the side stays as it was.
  manager_.currentSource = &camera_;
  a_.position.z = b_.position.z = 5.0f;
  ComputeFighterFraming(&camera_, ShapeElement{});
  EXPECT_EQ(camera_.sidesSwapped, 0u);
  // No frames of the match yet: neither side nor yaw change.
  MatchFrameCounter = 0;
  manager_.currentSource = nullptr;
  camera_.yaw = 0.3f;
  ComputeFighterFraming(&camera_, ShapeElement{});
  EXPECT_EQ(camera_.yaw, 0.3f);
  EXPECT_EQ(camera_.sidesSwapped, 0u);
}

TEST_F(RingCameraTest, DistanceBandKeepsTargetsAndRatesDoNotOvershoot) {
  Settle();
  // Far apart: pull back (the far targets).
  constexpr float kHalfThreshold = kCamDistanceThreshold * 0.5f;
  Place(-3.0f * kHalfThreshold, 3.0f * kHalfThreshold);
  camera_.Update();
  const float farPitch = camera_.targetPitch;
  EXPECT_EQ(camera_.fovTarget, kCamNormalBlock[5]);
  // Inside the band: the targets stay.
  Place(-kHalfThreshold, kHalfThreshold + kCamBandHalfWidth * 0.5f);
  camera_.Update();
  EXPECT_EQ(camera_.targetPitch, farPitch);
  // Close: the close-up targets, approached at the rates without overshoot.
  Place(-0.5f * kHalfThreshold, 0.5f * kHalfThreshold);
  for (int frame = 0; frame < 200; ++frame) {
    camera_.Update();
    EXPECT_GE(camera_.fov, std::fmin(kCamCloseFov, kCamNormalBlock[5]) - 1e-6f);
    EXPECT_LE(camera_.fov, std::fmax(kCamCloseFov, kCamNormalBlock[5]) + 1e-6f);
  }
  EXPECT_EQ(camera_.fov, kCamCloseFov);
  EXPECT_EQ(camera_.pitch, camera_.targetPitch);
}

TEST_F(RingCameraTest, CurveShakeWalksNinetyNineSteps) {
  std::vector<ShakeCurveRecord> curves(2);
  for (int i = 0; i < 99; ++i) curves[1].values[i] = float(i + 1);
  SlotDataTable<ShakeCurveRecord> table{0, 2, curves.data()};
  SlotDataTables data;
  data.shakeCurves = &table;
  gSlotDataTables = &data;
  Settle();
  camera_.StartShake(0.5f, 2, 1);
  camera_.Update();
  EXPECT_EQ(camera_.shakeOffset[0], 0.0f);  // a shake of 1 frame never acts
  camera_.StartShake(0.5f, 2, 250);
  for (int step = 0; step < 200; ++step) {
    camera_.Update();
    const int expected = step % 99;
    EXPECT_EQ(camera_.shakeOffset[0], float(expected + 1) * 0.5f) << step;
    EXPECT_EQ(camera_.shakeOffset[1], camera_.shakeOffset[0]);
    EXPECT_EQ(camera_.shakeFrame, (expected + 1) % 99);
  }
  // A curve number past the curves keeps the previous curve.
  const float* before = camera_.shakeEnvelope;
  camera_.StartShake(1.0f, 7, 3);
  EXPECT_EQ(camera_.shakeEnvelope, before);
}

TEST_F(RingCameraTest, RandomShakeMovesTheEyeOnlyWhileItLasts) {
  Settle();
  SeedRandom(3);
  camera_.StartShake(1.0f, 0, 3);
  std::vector<float> moved;
  for (int frame = 0; frame < 4; ++frame) {
    const Vector4 before = camera_.viewBlock.position;
    camera_.Update();
    moved.push_back(std::fabs(camera_.viewBlock.position.x - before.x) +
                    std::fabs(camera_.viewBlock.position.y - before.y));
  }
  EXPECT_GT(moved[0], 0.0f);
  EXPECT_GT(moved[1], 0.0f);
  EXPECT_EQ(camera_.shakeFramesLeft, 0);
}

TEST_F(RingCameraTest, RopeReactionStartsRisesAndEndsWithTheRopes) {
  Matrix4 joint;
  MatrixIdentity(&joint);
  joint.at(3, 0) = -1.0f;
  joint.at(3, 1) = 1.5f;
  a_.bonePointersB[2] = &joint;
  Settle();
  a_.actionId = 2135;
  RequestRopeContactReaction(&camera_, &a_);
  ASSERT_EQ(camera_.ropeReaction.active, 1u);
  EXPECT_EQ(camera_.ropeReaction.actorSlot, 0);
  EXPECT_EQ(camera_.zoomEnvelope.active, 0u);
  camera_.ropeReaction.phase = kRopeRising;
  RequestRopeContactReaction(&camera_, &a_);  // ignored while active
  for (int frame = 0; frame < 40; ++frame) camera_.Update();
  EXPECT_EQ(camera_.ropeReaction.phase, kRopeHolding);
  EXPECT_EQ(camera_.ropeReaction.weight, camera_.ropeReaction.weightMax);
  EXPECT_EQ(camera_.ropeReaction.targetSphere.centre.y, 1.5f);
  // Full weight: the look direction is the unit vector toward the joint.
  Vector4 u{-1.0f - camera_.eyePosition.x, 1.5f - camera_.eyePosition.y, -camera_.eyePosition.z, 0.0f};
  const float len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  EXPECT_NEAR(camera_.lookDirection.x, u.x / len, 1e-5f);
  // Off the ropes: both records back to their defaults.
  a_.actionId = 0;
  camera_.Update();
  EXPECT_EQ(camera_.ropeReaction.active, 0u);
  EXPECT_EQ(camera_.ropeReaction.weight, 0.0f);
}

TEST_F(RingCameraTest, RopeFadingOverrideAndNoManager) {
  TaskROPE& rope = *NewHeapObject<TaskROPE>();
  const uintptr_t params[3] = {0, 0, 0};
  auto* arena = NewHeapObject<TaskgSTG>(1u, params);
  arena->Append(static_cast<TaskBase*>(&rope));  // the stage deletes its parts
  ArenaObject = arena;
  camera_.Update();
  EXPECT_EQ(rope.fadeByVisibility, 1u);
  manager_.overrideActive = 1;
  camera_.viewBlock.fieldOfView = 123.0f;
  camera_.Update();
  EXPECT_EQ(rope.fadeByVisibility, 0u);
  EXPECT_EQ(camera_.viewBlock.fieldOfView, 123.0f);
  // Without a manager: the field of view is published, the ropes untouched.
  gCameraManager = nullptr;
  rope.fadeByVisibility = 7;
  camera_.Update();
  EXPECT_EQ(camera_.viewBlock.fieldOfView, camera_.fov);
  EXPECT_EQ(rope.fadeByVisibility, 7u);
  ArenaObject = nullptr;
  DeleteTaskgSTG(arena, 1);
}

TEST_F(RingCameraTest, StagePartsShowOnlyWithinTheirHeading) {
  const StagePartAngle angles[2] = {{3, -100, 100, 0}, {801, 200, 300, 0}};
  const uintptr_t params[3] = {0, 0, 0};
  auto* arena = NewHeapObject<TaskgSTG>(1u, params);
  arena->partAngles = angles;
  arena->partAngleCount = 2;
  ArenaObject = arena;
  MatrixIdentity(&camera_.viewBlock.viewMatrix);  // heading 0
  CullStagePartsByYaw(&camera_);
  EXPECT_EQ(ClassifyIndex(arena, 3)->flagsA & 0x80, 0);
  EXPECT_EQ(ClassifyIndex(arena, 801)->flagsA & 0x80, 0x80);
  camera_.activeState = 0;
  CullStagePartsByYaw(&camera_);
  EXPECT_EQ(ClassifyIndex(arena, 3)->flagsA & 0x80, 0x80);
  ArenaObject = nullptr;
  DeleteTaskgSTG(arena, 1);
}

// The actors' depth range that the shadow pass is cast over holds the
// fighters' bodies, not only their tracked points (the hips): a fist or a
// shoulder some 30 cm before the near fighter and behind the far one, in a
// world of fighters about 180 cm tall, still lies inside it.
TEST_F(RingCameraTest, TheActorsDepthRangeHoldsTheFightersBodies) {
  auto* pass = NewHeapObject<OffscreenViewPass>();
  ASSERT_NE(pass, nullptr);
  ASSERT_EQ(gDepthRangeObject.load(), pass);
  BindDeviceRenderWordC(pass, 1);
  MatrixIdentity(&manager_.viewMatrix);  // view depth = world z
  a_.trackedPoint = {0.0f, 90.0f, 400.0f, 1.0f};
  b_.trackedPoint = {0.0f, 90.0f, 600.0f, 1.0f};
  UpdateActorDepthRange();
  constexpr float kBodyReach = 30.0f;
  EXPECT_LT(pass->nearDistance, 400.0f - kBodyReach);
  EXPECT_GT(pass->farDistance, 600.0f + kBodyReach);
  // It stays about the fighters: less than a fighter's height beyond them.
  EXPECT_GT(pass->nearDistance, 400.0f - 180.0f);
  EXPECT_LT(pass->farDistance, 600.0f + 180.0f);
  BindDeviceRenderWordC(pass, 0);
  DeleteOffscreenViewPass(pass, 1);
}

// A zoom of the rope reaction with the default envelope pushes the eye in
// from the rope framing's orbit toward the fighters' centre, and stops
// outside a fighter's framed sphere.
TEST_F(RingCameraTest, TheDefaultZoomPushesTheEyeInAndStopsOutsideAFightersFramedSphere) {
  Place(-100.0f, 100.0f);
  a_.actionId = 2135;  // against the ropes
  Settle();
  const float framed = camera_.orbitDistance;
  ASSERT_GT(framed, 0.0f);
  ZoomEnvelope zoom = camera_.zoomEnvelope;  // the defaults
  zoom.active = 1;
  StartRopeReaction(&camera_, &zoom, nullptr);
  float nearest = framed;
  for (int frame = 0; frame < 30 && camera_.zoomEnvelope.active != 0; ++frame) {
    camera_.Update();
    const Vector4 centre{camera_.orbitMatrix.at(3, 0), camera_.orbitMatrix.at(3, 1),
                         camera_.orbitMatrix.at(3, 2), 1.0f};
    const float d = std::sqrt((camera_.eyePosition.x - centre.x) * (camera_.eyePosition.x - centre.x) +
                              (camera_.eyePosition.y - centre.y) * (camera_.eyePosition.y - centre.y) +
                              (camera_.eyePosition.z - centre.z) * (camera_.eyePosition.z - centre.z));
    nearest = std::fmin(nearest, d);
  }
  EXPECT_LT(nearest, framed * 0.75f);
  EXPECT_GE(nearest, kCamFighterRadius * 0.999f);
}

TEST(RingCameraServices, SnapsAndAngleDistance) {
  RequestCameraSnap(0, 5);
  EXPECT_EQ(cameraSnap, 0u);
  EXPECT_EQ(cameraSnapFrames, 0u);
  RequestCameraSnap(1, 5);
  EXPECT_EQ(cameraSnapFrames, 5u);
  RequestCameraSnapOnce();
  EXPECT_EQ(cameraSnap, 1u);
  EXPECT_EQ(cameraSnapFrames, 0u);
  const float a = 0.05f;
  EXPECT_NEAR(AngleDistance(&a, a + kCamFullTurn - 0.1f), 0.1f, 1e-5f);
  EXPECT_NEAR(AngleDistance(&a, a - 1.0f), 1.0f, 1e-6f);
  cameraSnap = 0;
}

}  // namespace
