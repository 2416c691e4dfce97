// The stage's collision regions on data from the project's writer: the
// task's loading and bounds, malformed shape data, and the region tests
// (surface, corner and edge modes, kinds, probes, lists).
#include "match/collision/task_trip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/collision/collision_data.h"
#include "tools/fixtures/trip_data_writer.h"

namespace {

using fixtures::TripRegionSpec;

// A region over the square of half-size 20 with the triangle (-10, -10),
// (10, -10), (0, 10).
TripRegionSpec Flat(uint8_t kind, uint8_t attribute, uint8_t group) {
  TripRegionSpec r;
  const float t[6] = {-10, -10, 10, -10, 0, 10};
  std::memcpy(r.triangle, t, sizeof t);
  r.halfSize = 20.0f;
  r.kind = kind;
  r.attribute = attribute;
  r.group = group;
  return r;
}

ShapeElement Ball(float x, float y, float z, float r, uint32_t flags = 0) {
  ShapeElement e{};
  e.centre = {x, y, z, 1.0f};
  e.size = r;
  e.flags = flags;
  return e;
}

class TripTest : public ::testing::Test {
 protected:
  ~TripTest() override {
    if (task_ != nullptr) TaskTRIPDelete(task_, 1);
  }
  TaskTRIP* Load(const std::vector<TripRegionSpec>& regions) {
    bytes_ = fixtures::WriteTripShapeData(regions);
    task_ = NewTaskTRIP(bytes_.data(), uint32_t(bytes_.size()));
    return task_;
  }
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  std::vector<uint8_t> bytes_;
  TaskTRIP* task_ = nullptr;
};

TEST_F(TripTest, LoadingReadsTheRegionsAndBoundsTheirWorldCorners) {
  TripRegionSpec moved = Flat(3, 1, 2);
  moved.matrix[12] = -100.0f;  // world to local: the region lies at world x 100
  moved.matrix[3] = 90.0f;     // its x range, out of the inverse
  moved.matrix[7] = 110.0f;
  moved.state = 3;
  TaskTRIP* task = Load({moved});
  const std::vector<uint8_t> copy = bytes_;
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->tag, FourCC("TRIP"));
  EXPECT_EQ(task->payload, task);
  ASSERT_EQ(task->regionCount, 1u);
  const TripRegion& r = *task->regions[0];
  EXPECT_EQ(r.kind, 3);
  EXPECT_EQ(r.attribute, 1);
  EXPECT_EQ(r.group, 2);
  EXPECT_EQ(r.state, 3);
  EXPECT_EQ(TripResultWord(r), 0x030102u);
  EXPECT_EQ(r.triangle.x1, 10.0f);
  EXPECT_EQ(r.halfSize, 20.0f);
  // Corners at world (90, -10), (110, -10), (100, 10): the box's middle and
  // half its diagonal.
  EXPECT_FLOAT_EQ(task->boundElement.centre.x, 100.0f);
  EXPECT_FLOAT_EQ(task->boundElement.centre.z, 0.0f);
  EXPECT_EQ(task->boundElement.centre.w, 1.0f);
  EXPECT_FLOAT_EQ(task->boundElement.size, 0.5f * std::sqrt(20.0f * 20.0f + 20.0f * 20.0f));
  EXPECT_EQ(task->secondElement.size, task->boundElement.size);
  EXPECT_EQ(bytes_, copy);  // the data is only read
}

TEST_F(TripTest, MalformedShapeDataGivesATaskWithoutRegions) {
  const std::vector<uint8_t> good = fixtures::WriteTripShapeData({Flat(3, 0, 0), Flat(3, 0, 0)});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"short header", {0, 0, 0, 0, 2, 0}},
      {"count past the data", fixtures::WriteTripShapeData({Flat(3, 0, 0)}, 2u)},
      {"huge count", fixtures::WriteTripShapeData({Flat(3, 0, 0)}, 0x40000000u)},
      {"all ones", fixtures::WriteTripShapeData({}, 0xFFFFFFFFu)},
      {"cut record", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) {
    TaskTRIP* task = NewTaskTRIP(c.bytes.data(), uint32_t(c.bytes.size()));
    ASSERT_NE(task, nullptr) << c.what;
    EXPECT_EQ(task->regionCount, 0u) << c.what;
    EXPECT_EQ(task->boundElement.size, 0.0f) << c.what;
    EXPECT_EQ(task->boundElement.centre.w, 1.0f) << c.what;
    ShapeElement e = Ball(0, -2, 0, 1);
    EXPECT_EQ(TestTripShapes(task, &e, nullptr, 0), 0u) << c.what;
    TaskTRIPDelete(task, 1);
  }
}

TEST_F(TripTest, ASphereInTheBandIsSetOntoTheSurface) {
  TaskTRIP* task = Load({Flat(3, 7, 5)});
  ShapeElement e = Ball(1.0f, -2.5f, 0.0f, 1.0f);
  EXPECT_EQ(TestTripShapes(task, &e, nullptr, 0), 0x030705u);  // pass 0: surface
  EXPECT_FLOAT_EQ(e.centre.y, -1.0f);
  EXPECT_FLOAT_EQ(e.centre.x, 1.0f);
  EXPECT_FLOAT_EQ(task->surfaceDirection.y, collision_data::kTripUpLength);
  EXPECT_EQ(task->surfaceDirection.w, 1.0f);
  // Touching already, or too deep: nothing.
  ShapeElement touching = Ball(0.0f, -1.0f, 0.0f, 1.0f);
  EXPECT_EQ(TestTripShapes(task, &touching, nullptr, 0), 0u);
  ShapeElement deep = Ball(0.0f, -collision_data::kTripDepthFactor - 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(TestTripShapes(task, &deep, nullptr, 0), 0u);
}

TEST_F(TripTest, AKindOneSurfaceHitKeepsXAndZUnderATiltedRegion) {
  Matrix4 tilt;
  MatrixRotationZ(&tilt, 0.5f);
  TripRegionSpec kind1 = Flat(1, 0, 0);
  TripRegionSpec kind3 = Flat(3, 0, 0);
  std::memcpy(kind1.matrix, tilt.m, sizeof tilt.m);
  std::memcpy(kind3.matrix, tilt.m, sizeof tilt.m);
  // The world point whose local position is (0, -2, 0).
  Matrix4 back;
  FloatKernelM(&back, tilt);
  Vector4 start{0.0f, -2.0f, 0.0f, 1.0f};
  TransformVectorByTranspose(&start, back);
  for (TripRegionSpec plan : {kind1, kind3}) {
    if (task_ != nullptr) TaskTRIPDelete(task_, 1);
    TaskTRIP* task = Load({plan});
    ShapeElement e = Ball(start.x, start.y, start.z, 1.0f);
    EXPECT_EQ(TestTripShapes(task, &e, nullptr, 0), uint32_t(plan.kind) << 16);
    if (plan.kind == 1) {
      EXPECT_EQ(e.centre.x, start.x);
      EXPECT_EQ(e.centre.z, start.z);
    } else {
      EXPECT_NE(e.centre.x, start.x);
    }
    EXPECT_NE(e.centre.y, start.y);
    // Group 0: the surface direction is left alone.
    EXPECT_EQ(task->surfaceDirection.y, 0.0f);
  }
}

TEST_F(TripTest, KindsFlagsAndProbes) {
  struct Case {
    const char* what;
    uint8_t kind;
    uint32_t flags;
    bool hits, moves;
  };
  const Case cases[] = {
      {"kind 2 without 0x80", 2, 0x100, false, false}, {"kind 2 with 0x80", 2, 0x80, true, true},
      {"probe over kind 1", 1, 0x100, true, false},    {"probe over kind 3 is pushed", 3, 0x100, true, true},
      {"0x2 over kind 1", 1, 0x2, false, false},       {"0x2 over kind 3", 3, 0x2, true, true},
  };
  for (const Case& c : cases) {
    if (task_ != nullptr) TaskTRIPDelete(task_, 1);
    TaskTRIP* task = Load({Flat(c.kind, 0, 9)});
    ShapeElement e = Ball(0.0f, -2.0f, 0.0f, 1.0f, c.flags);
    EXPECT_EQ(TestTripShapes(task, &e, nullptr, 0) != 0, c.hits) << c.what;
    EXPECT_EQ(e.centre.y != -2.0f, c.moves) << c.what;
  }
}

TEST_F(TripTest, CornerAndEdgeModesOnOneRegion) {
  TaskTRIP* task = Load({Flat(3, 0, 4)});
  TripRegion* region = task->regions[0];
  region->state = kTripRegionInReach;  // within reach, not over the square: no surface test
  ShapeElement corner = Ball(10.5f, 0.0f, -10.0f, 1.0f);
  EXPECT_EQ(TestTripRegion(region, &corner, kTripSurfaceTest), 0u);
  EXPECT_EQ(TestTripRegion(region, &corner, kTripCornerPush), 0x030004u);
  EXPECT_FLOAT_EQ(corner.centre.x, 11.0f);
  ShapeElement edge = Ball(0.0f, -0.5f, -10.0f, 1.0f);
  EXPECT_EQ(TestTripRegion(region, &edge, kTripEdgePush), 0x030004u);
  EXPECT_NEAR(edge.centre.y, -1.0f, 1e-5f);
  EXPECT_EQ(TestTripRegion(region, &edge, 3), 0u);  // no such mode
  region->state = kTripRegionSkipped;
  ShapeElement off = Ball(10.5f, 0.0f, -10.0f, 1.0f);
  EXPECT_EQ(TestTripRegion(region, &off, kTripCornerPush), 0u);
}

TEST_F(TripTest, ListsOrTheirSurfaceHitsAndSkipIndicesOutside) {
  TaskTRIP* task = Load({Flat(3, 0x10, 1), Flat(3, 0x20, 2), Flat(3, 0x40, 0)});
  const uint16_t list[] = {0, 1, 7, uint16_t(-1)};
  ShapeElement e = Ball(0.0f, -2.0f, 0.0f, 1.0f);
  EXPECT_EQ(TestTripShapes(task, &e, list, 4), 0x033003u);
  ShapeElement first = Ball(0.0f, -2.0f, 0.0f, 1.0f);
  EXPECT_EQ(TestTripShapes(task, &first, nullptr, 0), 0x031001u);  // no list: the first alone
  // Count 0: nothing classified, nothing hit.
  task->regions[0]->state = 9;
  ShapeElement none = Ball(0.0f, -2.0f, 0.0f, 1.0f);
  EXPECT_EQ(TestTripShapes(task, &none, list, 0), 0u);
  EXPECT_EQ(task->regions[0]->state, 9);
}

TEST_F(TripTest, IndexDataWriterLaysOutTheDirectory) {
  const std::vector<uint8_t> data = fixtures::WriteTripIndexData({{0, 2}, {}, {1}});
  ASSERT_EQ(data.size(), fixtures::kTripIndexDirectoryBytes + 6);
  EXPECT_EQ(LoadLE16(data.data() + 8), 2);   // cell 2 starts at index 2
  EXPECT_EQ(LoadLE16(data.data() + 10), 1);  // with one entry
  EXPECT_EQ(LoadLE16(data.data() + 800 + 4), 1);
}

}  // namespace
