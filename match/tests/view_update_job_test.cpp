#include "match/view_update_job.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "engine/boot/blend_functions.h"
#include "engine/boot/boot_data.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/match_scene_object.h"
#include "render/renderer.h"
#include "render/views/view_camera.h"
#include "render/views/view_param_block.h"

namespace {

constexpr float kNear = 1.0f;
constexpr float kFar = 100.0f;

float Depth(float z) { return kFar / (kFar - kNear) - (kFar * kNear) / ((kFar - kNear) * z); }

class ViewUpdateJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gViewParamBlock = &block;
    MatrixIdentity(&scene.transform);
    gMatchSceneObject = &scene;
    MarginSelector = 0;
    camera = std::make_unique<ViewCamera>();
    camera->nearPlane = kNear;
    camera->farPlane = kFar;
    camera->pairA[0] = 0.25f;
    camera->pairA[1] = 0.5f;
    camera->localMatrix.at(3, 0) = 0.0f;
    camera->localMatrix.at(3, 1) = 0.0f;
    camera->localMatrix.at(3, 2) = 0.0f;
    MultiplyThreadMatrix(nullptr, camera.get());
    // Mode 0, a spread range of 0..10, near values j, far values 10 + j;
    // margins 2 and 3 (pair one), 4 and 5 (pair two).
    block.SetI(2, 0);
    block.SetF(3, 0.0f);
    block.SetF(4, 10.0f);
    for (uint32_t j = 0; j < 8; ++j) {
      block.SetF(5 + j, float(j));
      block.SetF(13 + j, 10.0f + float(j));
    }
    for (uint32_t j = 0; j < 2; ++j) {
      actors[j].statusRecord.recordPresent = 1;
      actors[j].visibilityByte = 1;
      SetActorTableEntry(int32_t(j), &actors[j]);
    }
    // Actor 0 at x = -2, 10 from the camera; actor 1 at x = 3, 20 away.
    Place(0, -2.0f, 10.0f);
    Place(1, 3.0f, 20.0f);
  }
  void TearDown() override {
    ClearActorTable();
    MultiplyThreadMatrix(nullptr, nullptr);
    gMatchSceneObject = nullptr;
    gViewParamBlock = nullptr;
    MarginSelector = 0;
  }
  // Spread position x (the position vector) and world distance d along z.
  void Place(int k, float x, float d) {
    actors[k].position = Vector4{x, 0.0f, 0.0f, 1.0f};
    actors[k].positionSource = &actors[k].position;
    MatrixIdentity(&bodies[k]);
    bodies[k].m[14] = d;
    actors[k].bodyTransform = &bodies[k];
  }
  void Run() { job.Run(); }

  engine_test::ArenaHeaps heaps_{size_t(8) << 20};
  ViewParamBlock block;
  MatchSceneObject scene;
  std::unique_ptr<ViewCamera> camera;
  std::array<Actor, 2> actors;
  std::array<Matrix4, 2> bodies;
  ViewUpdateJob job;
};

TEST_F(ViewUpdateJobTest, BlendsBySpreadAndProjectsTheActorsDistances) {
  Run();
  EXPECT_FLOAT_EQ(block.F(45), 0.75f);
  // Spread |3 - (-2)| = 5 over 0..10: t = 0.5.
  for (uint32_t j = 0; j < 8; ++j)
    EXPECT_FLOAT_EQ(block.F(21 + j), ClampedLerp(0.5f, float(j), 10.0f + float(j)));
  // The blended values hold the margins that follow (fields 23, 24).
  const float a = block.F(23), b = block.F(24);
  EXPECT_FLOAT_EQ(block.F(29), Depth(10.0f));
  EXPECT_FLOAT_EQ(block.F(30), Depth(10.0f - a));
  EXPECT_FLOAT_EQ(block.F(31), Depth(20.0f + b));
  EXPECT_FLOAT_EQ(block.F(32), Depth(10.0f));
  EXPECT_FLOAT_EQ(block.F(33), Depth(20.0f));

  block.SetI(2, 1);
  Run();
  for (uint32_t j = 0; j < 8; ++j)
    EXPECT_FLOAT_EQ(block.F(21 + j), SmoothLerp(0.5f, float(j), 10.0f + float(j)));
}

TEST_F(ViewUpdateJobTest, SpreadRangeModesAndMargins) {
  // A range of at most the fine scale: every current value is its near value.
  block.SetF(4, 0.0f);
  Run();
  for (uint32_t j = 0; j < 8; ++j) EXPECT_EQ(block.F(21 + j), float(j));

  // Mode 2 leaves the current values but still writes the depths.
  block.SetF(4, 10.0f);
  block.SetI(2, 2);
  for (uint32_t j = 0; j < 8; ++j) block.SetF(21 + j, -7.0f);
  block.SetF(23, 1.0f);
  block.SetF(24, 2.0f);
  block.SetF(26, 4.0f);
  block.SetF(27, 6.0f);
  block.SetF(30, 0.0f);
  Run();
  EXPECT_EQ(block.F(21), -7.0f);
  EXPECT_EQ(block.F(28), -7.0f);
  EXPECT_FLOAT_EQ(block.F(30), Depth(9.0f));
  EXPECT_FLOAT_EQ(block.F(31), Depth(22.0f));

  // The selector switches to the second pair, nothing else changes.
  MarginSelector = 1;
  Run();
  EXPECT_FLOAT_EQ(block.F(29), Depth(10.0f));
  EXPECT_FLOAT_EQ(block.F(30), Depth(6.0f));
  EXPECT_FLOAT_EQ(block.F(31), Depth(26.0f));
  EXPECT_FLOAT_EQ(block.F(33), Depth(20.0f));
}

TEST_F(ViewUpdateJobTest, PlacementVisibilityAndNoActors) {
  // Placed but not visible: counts for the distances, not for the spread.
  actors[1].visibilityByte = 0;
  Place(1, 9.0f, 50.0f);
  EXPECT_EQ(MeasureActorSpread(), 0.0f);
  Run();
  EXPECT_FLOAT_EQ(block.F(33), Depth(50.0f));
  // Not placed: counts for neither.
  actors[1].statusRecord.recordPresent = 0;
  Run();
  EXPECT_FLOAT_EQ(block.F(33), Depth(10.0f));

  // No placed actor: the spread is that of the start values and both
  // distances come out clamped to the clip range.
  actors[0].statusRecord.recordPresent = 0;
  EXPECT_EQ(MeasureActorSpread(), std::fabs(boot_data::kSpreadStartMax - boot_data::kSpreadStartMin));
  block.SetI(2, 0);
  Run();
  EXPECT_FLOAT_EQ(block.F(21), 10.0f);  // t clamped to the far end
  EXPECT_FLOAT_EQ(block.F(29), Depth(kFar));
  EXPECT_FLOAT_EQ(block.F(33), Depth(kNear));
  for (uint32_t i = 29; i <= 33; ++i) EXPECT_TRUE(std::isfinite(block.F(i)));

  // Without the match scene the spread is the unit's low end.
  gMatchSceneObject = nullptr;
  EXPECT_EQ(MeasureActorSpread(), boot_data::kUnitLow);
}

TEST_F(ViewUpdateJobTest, DegenerateClipRangeKeepsTheLastDepthsAndNoViewDoesNothing) {
  Run();
  const float kept = block.F(29);
  camera->farPlane = kNear;
  Run();
  EXPECT_EQ(block.F(29), kept);
  for (uint32_t i = 29; i <= 33; ++i) EXPECT_TRUE(std::isfinite(block.F(i)));
  // A near plane of 0 with an actor at the camera: a distance of 0.
  camera->farPlane = kFar;
  camera->nearPlane = 0.0f;
  Place(0, -2.0f, 0.0f);
  Run();
  EXPECT_EQ(block.F(29), kept);

  MultiplyThreadMatrix(nullptr, nullptr);
  block.SetF(45, 9.0f);
  Run();
  EXPECT_EQ(block.F(45), 9.0f);
}

}  // namespace
