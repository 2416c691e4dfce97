// The drawing reads one half of the point groups on a job worker while the
// cull writes the other half on the render-side thread; the parity flips
// between frames only. Run under ThreadSanitizer, a shared half would show.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "match/figures/figure_scene_data.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/point_groups.h"
#include "match/motion/stage/stage_display_task.h"
#include "match/motion/stage/task_auem.h"
#include "match/motion/stage/tests/stage_test_support.h"

namespace {

TEST(PointGroupThreads, DrawingAndCullNeverShareAHalf) {
  stage_test::CameraRig rig;
  PointGroupParity = 0;
  PointGroupHalf& first = PointGroupBuffers[0];
  for (int32_t k = 0; k < kPointGroups; ++k) {
    first.counts[k] = kPointsPerGroup;
    for (int32_t i = 0; i < kPointsPerGroup; ++i) {
      first.positions[k * kPointsPerGroup + i] = Vector4{float(i - 256), float(k), 200.0f + float(i), 0.0f};
      first.scales[k * kPointsPerGroup + i] = 1.0f;
    }
  }
  std::memcpy(PointGroupBuffers[1].states, first.states, sizeof(first.states));
  std::memcpy(PointGroupBuffers[1].levels, first.levels, sizeof(first.levels));
  uint64_t drawnVisible = 0;
  for (int frame = 0; frame < 8; ++frame) {
    const ViewCamera* camera = &rig.camera;
    std::thread drawer([&] {
      const PointGroupHalf& h = DrawnPointGroupHalf();
      for (int32_t i = 0; i < kPointGroups * kPointsPerGroup; ++i)
        drawnVisible += (h.states[i] & kPointHidden) == 0;
    });
    std::thread culler([&] {
      PointGroupHalf& h = CulledPointGroupHalf();
      for (int32_t k = 0; k < kPointGroups; ++k) {
        const size_t at = size_t(k) * kPointsPerGroup;
        CullPointGroup(camera, h.counts[k], h.positions + at, h.scales + at, h.states + at, h.levels + at);
      }
    });
    drawer.join();
    culler.join();
    FlipPointGroupParity();  // between frames
  }
  EXPECT_GT(drawnVisible, 0u);  // from the second frame the drawing sees the cull's work
  PointGroupParity = 0;
}

// The same with the display's own point passes drawing on a worker: the
// near and far passes read the drawn half while the cull writes the other.
TEST(PointGroupThreads, PointPassesOnAWorkerReadOnlyTheDrawnHalf) {
  engine_test::ArenaHeaps heaps{size_t(32) << 20, 14, 2048};
  PointGroupParity = 0;
  FigureSceneData data;
  FigureSceneDataPtr = &data;
  PlacementTableView table = *ParsePlacementTable(stage_test::WritePlacementTable(
      {{0, 2, 1}, {2, 2, 2}}, {{0, 0, 300, 0}, {5, 0, 320, 0}, {-5, 0, 340, 0}, {9, 0, 5000, 0}}));
  data.pointTable = &table;
  StageDisplayTask* display = CreateStageDisplayTask(nullptr);
  ASSERT_NE(display, nullptr);
  FarPointPassEnabled = 1;
  stage_test::CameraRig rig;
  for (int frame = 0; frame < 8; ++frame) {
    std::thread drawer([&] { DrawStageDisplayPointGroups(display); });
    std::thread culler([&] { CullPointGroups(); });
    drawer.join();
    culler.join();
    FlipPointGroupParity();  // between frames
  }
  EXPECT_EQ(DrawnPointGroupHalf().counts[0], 2);
  DeleteStageDisplayTask(display, 1);
  DeleteHeapObject(CurrentTaskACPS, 1);
  FigureSceneDataPtr = nullptr;
  FarPointPassEnabled = 0;
  PointGroupParity = 0;
}

}  // namespace
