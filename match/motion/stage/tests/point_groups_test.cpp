// The stage display's point groups: the placement table's checked view,
// the filling, the cull into the half the drawing does not read, the detail
// levels and classes, and the mirrored point set.
#include "match/motion/stage/point_groups.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "match/figures/figure_scene_data.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/tests/stage_test_support.h"
#include "match/scene_view_object.h"

namespace {

using stage_test::CameraRig;
using stage_test::WritePlacementTable;

class PointGroupTest : public ::testing::Test {
 protected:
  PointGroupTest() {
    PointGroupParity = 0;
    for (PointGroupHalf& h : PointGroupBuffers) {
      std::memset(h.levels, 0, sizeof(h.levels));
      std::memset(h.states, 0, sizeof(h.states));
    }
    std::memset(PointGroupBuffers[0].counts, 0, sizeof(int32_t) * kPointGroups);
  }
  ~PointGroupTest() override { PointGroupParity = 0; }
};

TEST_F(PointGroupTest, ThePlacementTableKeepsOnlyGoodGroups) {
  const std::vector<stage_test::RecordSpec> records = {
      {1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
  const auto view = ParsePlacementTable(WritePlacementTable(
      {
          {0, 2, 1},    // slot 0: records 0, 1
          {2, 2, 21},   // a secondary slot
          {0, 1, 1},    // slot 0 again: dropped
          {0, 1, 0},    // slot byte 0: dropped
          {0, 1, 53},   // slot 53: dropped
          {3, 2, 5},    // records past the table: dropped
          {0, -1, 6},   // negative count: dropped
          {0, 600, 7},  // above the group size: dropped
          {4, 0, 8},    // no instances: kept
      },
      records));
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->declaredGroups, 9);
  ASSERT_EQ(view->groups.size(), 3u);
  EXPECT_EQ(view->groups[0].slot, 0);
  EXPECT_EQ(view->groups[0].records[1].y, 5.0f);
  EXPECT_EQ(view->groups[1].slot, 20);
  EXPECT_EQ(view->groups[1].records[0].x, 7.0f);
  EXPECT_TRUE(view->groups[2].records.empty());
  // Short tables and offsets outside the table give nothing.
  EXPECT_FALSE(ParsePlacementTable(std::vector<uint8_t>(11, 0)).has_value());
  EXPECT_FALSE(ParsePlacementTable(WritePlacementTable({{0, 1, 1}}, records, 40)).has_value());
  EXPECT_EQ(ParsePlacementTable(WritePlacementTable({}, {}))->groups.size(), 0u);
}

TEST_F(PointGroupTest, FillingPacksTheDirectionCode) {
  const float quarter = 0.25f * 2.0f * std::numbers::pi_v<float>;
  const auto view = ParsePlacementTable(
      WritePlacementTable({{0, 2, 3}, {2, 1, 30}}, {{1, 2, 3, 0.0f}, {4, 5, 6, quarter}, {7, 8, 9, 0}}));
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(FillPointGroups(*view), 2);  // the secondary slot has no point group
  const PointGroupHalf& h = DrawnPointGroupHalf();
  EXPECT_EQ(h.counts[2], 2);
  EXPECT_EQ(h.positions[2 * kPointsPerGroup + 1].x, 4.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(h.positions[2 * kPointsPerGroup].w), 0u);
  // A quarter turn is 16384 angle units: code 16384 >> 5 & 0x7F = 0.
  const uint32_t code = std::bit_cast<uint32_t>(h.positions[2 * kPointsPerGroup + 1].w);
  EXPECT_EQ(code & 0x80FFFFFFu, 0u);
  EXPECT_EQ(code >> 24, ((16384u >> 5) & 0x7F));
}

TEST_F(PointGroupTest, TheCullWritesOnlyTheOtherHalf) {
  CameraRig rig;
  PointGroupHalf& drawn = DrawnPointGroupHalf();
  PointGroupHalf& culled = CulledPointGroupHalf();
  ASSERT_NE(&drawn, &culled);
  drawn.counts[0] = 3;
  drawn.positions[0] = Vector4{0.0f, 0.0f, 100.0f, 0.0f};                       // near: level 0
  drawn.positions[1] = Vector4{0.0f, 0.0f, kDetailBaseDistance + 10.0f, 0.0f};  // level 1
  drawn.positions[2] = Vector4{5000.0f, 0.0f, 100.0f, 0.0f};                    // off the screen
  for (int i = 0; i < 3; ++i) drawn.scales[i] = 1.0f;
  // The set-up's equal halves.
  for (PointGroupHalf* h : {&drawn, &culled}) {
    h->states[0] = h->states[1] = h->states[2] = kPointHidden | (kPointFarClass << kPointClassShift) | 0x55;
    h->levels[0] = h->levels[1] = h->levels[2] = 2;
  }
  const std::vector<uint32_t> drawnStates(drawn.states, drawn.states + 3);
  CullPointGroups();
  EXPECT_EQ(std::vector<uint32_t>(drawn.states, drawn.states + 3), drawnStates);
  EXPECT_EQ(culled.states[0], (kPointNearClass << kPointClassShift) | 0x55);
  EXPECT_EQ(culled.levels[0], 0u);
  EXPECT_EQ(culled.states[1] & kPointHidden, 0u);
  EXPECT_EQ(culled.levels[1], 1u);
  // Hidden: the old level and class stay.
  EXPECT_EQ(culled.states[2], kPointHidden | (kPointFarClass << kPointClassShift) | 0x55);
  EXPECT_EQ(culled.levels[2], 2u);
  FlipPointGroupParity();
  EXPECT_EQ(&DrawnPointGroupHalf(), &culled);
  FlipPointGroupParity();
}

// The figures' skinning job ends with the cull: a ready figure set, even
// without a write set to skin into, leaves the culled half filled.
TEST_F(PointGroupTest, TheFiguresSkinningJobEndsWithTheCull) {
  CameraRig rig;
  PointGroupHalf& drawn = DrawnPointGroupHalf();
  PointGroupHalf& culled = CulledPointGroupHalf();
  drawn.counts[0] = 1;
  drawn.positions[0] = Vector4{0.0f, 0.0f, 100.0f, 0.0f};
  drawn.scales[0] = 1.0f;
  culled.states[0] = kPointHidden;
  auto data = std::make_unique<FigureSceneData>();
  data->readyFlag = 1;
  data->writeSetSelector = -1;
  FigureSceneData* holder = data.get();
  SkinFigureMeshes(&holder);
  EXPECT_EQ(culled.states[0] & kPointHidden, 0u);
  EXPECT_EQ(culled.levels[0], 0u);
  // A figure set not yet ready runs no job at all.
  culled.states[0] = kPointHidden;
  data->readyFlag = 0;
  SkinFigureMeshes(&holder);
  EXPECT_EQ(culled.states[0], kPointHidden);
}

TEST_F(PointGroupTest, TheProjectedDiscAndTheNearLimit) {
  CameraRig rig;
  struct Case {
    float x, z, scale;
    bool visible;
  };
  const Case cases[] = {
      {0.0f, kPointNear, 1.0f, true},          // w exactly at the near limit
      {0.0f, kPointNear - 0.5f, 1.0f, false},  // in front of it
      {110.0f, 100.0f, 10.0f, true},           // x - r touches the right bound
      {110.5f, 100.0f, 10.0f, false},         {-110.0f, 100.0f, 10.0f, true},
      {0.0f, -100.0f, 1.0f, false},  // behind the camera
  };
  for (const Case& c : cases) {
    Vector4 p{c.x, 0.0f, c.z, 0.0f};
    float scale = c.scale;
    uint32_t state = 0;
    uint32_t level = 7;
    EXPECT_EQ(CullPointGroup(&rig.camera, 1, &p, &scale, &state, &level), 1);
    EXPECT_EQ((state & kPointHidden) == 0, c.visible) << c.x << " " << c.z;
  }
  // No view: nothing changes.
  Vector4 p{0, 0, 100, 0};
  float scale = 1.0f;
  uint32_t state = 0;
  uint32_t level = 7;
  EXPECT_EQ(CullPointGroup(nullptr, 1, &p, &scale, &state, &level), 0);
  EXPECT_EQ(state, 0u);
}

TEST_F(PointGroupTest, DetailDistancesNeedAViewRecord) {
  float base = -1.0f, step = -1.0f;
  PointGroupDetailDistances(&base, &step);
  EXPECT_EQ(base, -1.0f);
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  ManagedObjectHost* views = CreateManagedObjectHost();
  ASSERT_NE(views, nullptr);
  PointGroupDetailDistances(&base, &step);
  EXPECT_EQ(base, -1.0f);  // no record
  uint32_t descriptor[2];
  InitSetupDescriptor(descriptor);
  SetupManagedObjectHost(views, descriptor);
  // The current record's field of view drives the distances: at the base
  // value nothing is added.
  views->viewRecords[0].fieldOfView = kDetailViewBase;
  PointGroupDetailDistances(&base, &step);
  EXPECT_EQ(base, kDetailBaseDistance);
  EXPECT_EQ(step, kDetailStepDistance);
  DestroyManagedObjectHostSingleton();
}

TEST_F(PointGroupTest, TheMirroredPointSet) {
  CameraRig rig;
  TaskACPS acps;
  EXPECT_EQ(CurrentTaskACPS, &acps);
  std::memset(acps.visibility, 7, sizeof(acps.visibility));
  CullAcpsPoints(&rig.camera);
  EXPECT_EQ(acps.visibility[0], 7);  // count 0: no byte written
  acps.sphereCount = 200;            // clamped to the 128 spheres
  for (AcpsSphere& s : acps.spheres) s.position = Vector4{0.0f, 0.0f, 100.0f, 1.0f};
  acps.spheres[1].position.x = 150.0f;  // its mirror image at -150 is off the screen too
  acps.spheres[2].position.x = 90.0f;
  acps.spheres[2].radius = 10.0f;          // its disc on the screen, and its mirror image's
  acps.spheres[3].position.z = kAcpsNear;  // w exactly at the near limit
  CullAcpsPoints(&rig.camera);
  EXPECT_EQ(acps.visibility[0], 1);
  EXPECT_EQ(acps.visibility[1], 1);  // x = 0: the same on both sides
  EXPECT_EQ(acps.visibility[2], 0);
  EXPECT_EQ(acps.visibility[3], 0);
  EXPECT_EQ(acps.visibility[4], 1);
  EXPECT_EQ(acps.visibility[5], 1);
  EXPECT_EQ(acps.visibility[6], 1);
  EXPECT_EQ(acps.visibility[255], 1);
  CullAcpsPoints(nullptr);
}

}  // namespace
