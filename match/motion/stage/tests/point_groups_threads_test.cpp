// The drawing reads one half of the point groups on a job worker while the
// cull writes the other half on the render-side thread; the parity flips
// between frames only. Run under ThreadSanitizer, a shared half would show.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "match/motion/stage/point_groups.h"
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

}  // namespace
