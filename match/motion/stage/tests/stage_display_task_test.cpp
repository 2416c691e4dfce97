// The stage display task from fixtures: construction over a placement and a
// point table (groups placed, reaction task and mirrored point set made,
// point groups filled with equal halves, figures built, drawing disabled)
// and its update.
#include "match/motion/stage/stage_display_task.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "match/figures/classify_point_distance.h"
#include "match/figures/figure_data.h"
#include "match/figures/figure_scene_data.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/point_groups.h"
#include "match/motion/stage/task_auem.h"
#include "match/motion/stage/tests/stage_test_support.h"
#include "render/renderer.h"
#include "runtime/xapi/xcritical_section.h"

namespace {

using stage_test::WritePlacementTable;

class StageDisplayTaskTest : public ::testing::Test {
 protected:
  StageDisplayTaskTest() {
    BuildSineTable();
    PointGroupParity = 0;
    data_ = std::make_unique<FigureSceneData>();
    FigureSceneDataPtr = data_.get();
    placement_ = *ParsePlacementTable(
        WritePlacementTable({{0, 1, 1}, {1, 1, 25}}, {{10, 0, 500, 0}, {-10, 0, 500, 0}}));
    points_ = *ParsePlacementTable(WritePlacementTable(
        {{0, 3, 1}, {3, 1, 2}}, {{0, 0, 800, 0}, {5, 0, 900, 0}, {9, 0, 950, 0}, {0, 0, 700, 0}}));
    data_->placementTable = &placement_;
    data_->pointTable = &points_;
  }
  ~StageDisplayTaskTest() override {
    FigureSceneDataPtr = nullptr;
    PointGroupParity = 0;
  }
  engine_test::ArenaHeaps heaps_{size_t(32) << 20, 14, 2048};
  std::unique_ptr<FigureSceneData> data_;
  PlacementTableView placement_;
  PlacementTableView points_;
  TaskBase owner_{0};
};

TEST_F(StageDisplayTaskTest, ConstructionFromFixtures) {
  StageDisplayTask* display = CreateStageDisplayTask(&owner_);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(data_->displayTask, display);
  EXPECT_EQ(CurrentTaskC3DD, display);
  ASSERT_NE(display->slots[0], nullptr);
  ASSERT_NE(display->slots[24], nullptr);
  EXPECT_EQ(display->C3ddJobPart::enabled.load(), 0u);
  EXPECT_EQ(display->useRotatedState, 1u);
  EXPECT_EQ(FarPointPassEnabled, 1u);
  // The reaction task joined the display's list, the mirrored point set the
  // owner's.
  ASSERT_NE(AuemSingleton, nullptr);
  EXPECT_EQ(AuemSingleton->owner, display);
  EXPECT_NE(CurrentTaskACPS, nullptr);
  EXPECT_NE(FindTaskByTag(&owner_, FourCC("ACPS")), nullptr);
  // Point groups: counts, near class, scales in range, equal halves.
  const PointGroupHalf& h = DrawnPointGroupHalf();
  const PointGroupHalf& other = CulledPointGroupHalf();
  EXPECT_EQ(h.counts[0], 3);
  EXPECT_EQ(h.counts[1], 1);
  EXPECT_EQ(h.states[1] >> kPointClassShift & 3u, kPointNearClass);
  EXPECT_GE(h.scales[0], kStageSlotScaleMin);
  EXPECT_LE(h.scales[0], kStageSlotScaleMax);
  EXPECT_EQ(std::memcmp(h.states, other.states, sizeof(h.states)), 0);
  EXPECT_EQ(std::memcmp(h.levels, other.levels, sizeof(h.levels)), 0);
  // Figures need entries: none here.
  EXPECT_EQ(data_->figures[0], nullptr);
  // The update turns the instances on request.
  display->target = Vector4{0, 0, 0, 1};
  display->aimRequest = 1;
  display->C3ddFramePart::Run();
  EXPECT_EQ(display->aimRequest, 0u);
  DeleteTaskC3DD(display, 1);
  EXPECT_EQ(CurrentTaskC3DD, nullptr);
  EXPECT_EQ(AuemSingleton, nullptr);  // the reaction task went with the display's list
  TaskBase* acps = FindTaskByTag(&owner_, FourCC("ACPS"));
  TaskUnlink(acps);
  DeleteHeapObject(acps, 1);
}

// A point starts in the far class when its x or z lies beyond the bounds on
// either side; a point on the bound and a NaN coordinate stay near.
TEST_F(StageDisplayTaskTest, PointsBeyondTheBoundsStartFar) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, z;
    int32_t far;
  };
  const Case cases[] = {
      {0.0f, 800.0f, 0},
      {kFarPointBoundX, kFarPointBoundZ, 0},
      {-kFarPointBoundX, -kFarPointBoundZ, 0},
      {kFarPointBoundX + 1.0f, 0.0f, 1},
      {-kFarPointBoundX - 1.0f, 0.0f, 1},
      {0.0f, kFarPointBoundZ + 1.0f, 1},
      {0.0f, -kFarPointBoundZ - 1.0f, 1},
      {nan, nan, 0},
  };
  std::vector<stage_test::RecordSpec> records;
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyPointDistance(Vector4{c.x, 0.0f, c.z, 0.0f}), c.far) << c.x << " " << c.z;
    records.push_back({c.x, 0.0f, c.z, 0.0f});
  }
  points_ = *ParsePlacementTable(WritePlacementTable({{0, int32_t(std::size(cases)), 1}}, records));
  StageDisplayTask* display = CreateStageDisplayTask(&owner_);
  ASSERT_NE(display, nullptr);
  const PointGroupHalf& h = DrawnPointGroupHalf();
  ASSERT_EQ(h.counts[0], int32_t(std::size(cases)));
  for (size_t j = 0; j < std::size(cases); ++j) {
    const uint32_t cls = cases[j].far != 0 ? kPointFarClass : kPointNearClass;
    EXPECT_EQ(h.states[j] >> kPointClassShift & 3u, cls) << j;
  }
  DeleteTaskC3DD(display, 1);
  TaskBase* acps = FindTaskByTag(&owner_, FourCC("ACPS"));
  TaskUnlink(acps);
  DeleteHeapObject(acps, 1);
}

TEST_F(StageDisplayTaskTest, TheRootWordTurnsTheFarPassOff) {
  GameRoot root{};
  root.lastPart.sharedFrameMode = 1;
  gGameRoot = &root;
  data_->placementTable = nullptr;
  data_->pointTable = nullptr;
  StageDisplayTask* display = CreateStageDisplayTask(nullptr);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(FarPointPassEnabled, 0u);
  EXPECT_EQ(display->slots[0], nullptr);
  EXPECT_EQ(DrawnPointGroupHalf().counts[0], 0);
  DeleteTaskC3DD(display, 1);
  gGameRoot = nullptr;
  DeleteHeapObject(CurrentTaskACPS, 1);  // no owner took it
}

// The construction takes the graphics device's lock for its group records
// and figures and gives back what it took: another thread (the render
// thread's next frame) can take the lock afterwards. A caller that already
// holds the lock still holds it.
TEST_F(StageDisplayTaskTest, TheConstructionGivesBackTheDeviceLockItTook) {
  Renderer renderer{};
  RtlInitializeCriticalSection(&renderer.deviceLock);
  renderer.deviceLockReady = 1;
  gRenderer.store(&renderer);
  auto lockFreeForAnotherThread = [&renderer] {
    bool free = false;
    std::thread other([&] {
      free = RtlTryEnterCriticalSection(&renderer.deviceLock) != 0;
      if (free) RtlLeaveCriticalSection(&renderer.deviceLock);
    });
    other.join();
    return free;
  };
  for (const bool callerHolds : {false, true}) {
    SCOPED_TRACE(callerHolds ? "the caller holds the lock" : "the lock is free");
    if (callerHolds) AcquireGraphicsDevice(&renderer);
    StageDisplayTask* display = CreateStageDisplayTask(&owner_);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(OwnsGraphicsDevice(&renderer), callerHolds);
    EXPECT_EQ(lockFreeForAnotherThread(), !callerHolds);
    if (callerHolds) ReleaseGraphicsDevice(&renderer);
    EXPECT_TRUE(lockFreeForAnotherThread());
    DeleteTaskC3DD(display, 1);
    TaskBase* acps = FindTaskByTag(&owner_, FourCC("ACPS"));
    TaskUnlink(acps);
    DeleteHeapObject(acps, 1);
  }
  gRenderer.store(nullptr);
  renderer.deviceLockReady = 0;
}

}  // namespace
