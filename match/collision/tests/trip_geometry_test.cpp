// The regions' geometry: the point-in-triangle test, the corner and edge
// pushes, the classification's depth band and square, and the up vector.
#include "match/collision/trip_geometry.h"

#include <gtest/gtest.h>

#include "engine/math/matrix.h"
#include "match/collision/collision_data.h"

namespace {

using collision_data::kTripDepthFactor;

// The value-initialised element leaves unset members zero, and w = 1 makes the centre a point that
// matrix translation can move.
ShapeElement TripSphere(float x, float y, float z, float r) {
  ShapeElement e{};
  e.centre = {x, y, z, 1.0f};
  e.size = r;
  return e;
}

TEST(TripGeometryTest, PointInTriangleCountsBothWindingsAndTheBoundary) {
  const TripTriangle forward{0, 0, 1, 0, 0, 1};
  // The same corners in reverse order flip the sign of each edge term, so one expected answer for
  // both triangles proves that winding does not matter.
  const TripTriangle backward{0, 0, 0, 1, 1, 0};
  struct Case {
    float x, z;
    int32_t inside;
  };
  const Case cases[] = {
      {0.25f, 0.25f, 1}, {1.0f, 0.0f, 1}, {0.5f, 0.5f, 1}, {1.0f, 1.0f, 0}, {-0.1f, 0.2f, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PointInTriangleXZ(forward, Vector4{c.x, 0, c.z, 1}), c.inside) << c.x << "," << c.z;
    EXPECT_EQ(PointInTriangleXZ(backward, Vector4{c.x, 0, c.z, 1}), c.inside) << c.x << "," << c.z;
  }
  // With all corners equal the three edge terms are 0, which neither sign test rejects, so even a
  // far point counts as inside.
  const TripTriangle point{2, 2, 2, 2, 2, 2};
  EXPECT_EQ(PointInTriangleXZ(point, Vector4{-7, 0, 9, 1}), 1);
}

TEST(TripGeometryTest, CornerAndEdgePushes) {
  TripRegion region{};
  region.triangle = {0, 0, 4, 0, 0, 4};
  ShapeElement s = TripSphere(0.5f, 0, 0, 1);
  // A w other than 1 lets the later check show that the push rewrites it.
  s.centre.w = 0.5f;
  EXPECT_EQ(PushSphereOffTriangleCorners(region, &s), 1);
  EXPECT_FLOAT_EQ(s.centre.x, 1.0f);
  EXPECT_EQ(s.centre.w, 1.0f);
  // Size must exceed the distance strictly, so a sphere that just touches the corner stays put.
  ShapeElement away = TripSphere(1.0f, 0, 0, 1);  // exactly 1 away
  EXPECT_EQ(PushSphereOffTriangleCorners(region, &away), 0);
  EXPECT_EQ(away.centre.x, 1.0f);

  // The centre is 0.5 above the middle of the edge from (0, 0) to (4, 0), so the push goes
  // straight up to a distance of 1.
  ShapeElement e = TripSphere(2.0f, 0.5f, 0, 1);
  EXPECT_EQ(PushSphereOffTriangleEdges(region, &e), 1);
  EXPECT_NEAR(e.centre.x, 2.0f, 1e-5f);
  EXPECT_NEAR(e.centre.y, 1.0f, 1e-5f);
  EXPECT_NEAR(e.centre.z, 0.0f, 1e-5f);
  TripRegion edgeOnly{};
  edgeOnly.triangle = {0, 0, 4, 0, 4, 0};
  // x = 5 lies past the end of the span 0 to 4, so the edge does not act although the sphere
  // overlaps its end.
  ShapeElement beyond = TripSphere(5.0f, 0.5f, 0, 1);
  EXPECT_EQ(PushSphereOffTriangleEdges(edgeOnly, &beyond), 0);
  EXPECT_EQ(beyond.centre.x, 5.0f);
}

TEST(TripGeometryTest, ClassificationBandsAndSquare) {
  TripRegion region{};
  MatrixIdentity(&region.matrix);
  region.matrix.at(0, 3) = 0.0f;
  region.matrix.at(1, 3) = 0.0f;
  region.halfSize = 10.0f;
  struct Case {
    const char* what;
    float x, y, z;
    uint8_t state;
  };
  const Case cases[] = {
      {"above the plane", 0, 1, 0, kTripRegionSkipped},
      {"touching from below", 0, -1, 0, kTripRegionSkipped},
      {"in the band, over the square", 0, -2, 0, kTripRegionOverSquare},
      {"at the band's depth", 0, -kTripDepthFactor, 0, kTripRegionOverSquare},
      {"deeper than the band", 0, -kTripDepthFactor - 0.5f, 0, kTripRegionSkipped},
      {"near the square's edge", 10.5f, -2, 0, kTripRegionInReach},
      {"off the square", 11.5f, -2, 0, kTripRegionSkipped},
  };
  for (const Case& c : cases) {
    // 7 is none of the region states, so a skipped case passes only if the call really wrote the
    // byte.
    region.state = 7;
    ClassifySphereAgainstRegion(&region, TripSphere(c.x, c.y, c.z, 1));
    EXPECT_EQ(region.state, c.state) << c.what;
  }
  // The sphere spans x 4 to 6, wholly below 10, and is rejected before the depth test that it
  // would pass.
  region.matrix.at(0, 3) = 10.0f;
  region.matrix.at(1, 3) = 20.0f;
  ClassifySphereAgainstRegion(&region, TripSphere(5, -2, 0, 1));
  EXPECT_EQ(region.state, kTripRegionSkipped);  // outside the world x range
}

TEST(TripGeometryTest, UpVectorIsTheRotationOnly) {
  Matrix4 m;
  MatrixIdentity(&m);
  m.at(3, 0) = 100.0f;
  Vector4 up;
  LocalUpVector(m, &up);
  EXPECT_FLOAT_EQ(up.x, 0.0f);
  EXPECT_FLOAT_EQ(up.y, collision_data::kTripUpLength);
  EXPECT_EQ(up.w, 1.0f);
  EXPECT_EQ(m.at(3, 0), 100.0f);  // the matrix itself unchanged
}

}  // namespace
