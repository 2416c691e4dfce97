// The geometry of the stage's collision regions: a region is a triangle in
// the plane y = 0 of its own frame, reached through a rigid world-to-local
// matrix. The region tests classify a body sphere against a region (its
// state byte), test points against the triangle seen from above, push
// spheres off the triangle's corners and edges, and give the region's up
// direction in the world.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/collision/shape_set.h"

// The corners (x0, z0), (x1, z1), (x2, z2) in the local plane y = 0.
struct TripTriangle {
  float x0, z0, x1, z1, x2, z2;
};

// A region record: the world-to-local matrix (the fourth floats of rows 0
// and 1 hold the region's world x range lo, hi; (0, 0) is unbounded), the
// triangle, the half-size of the classification square, the state byte the
// classification writes (0 skip, 1 within reach of the square, 3 over it),
// and the kind, attribute and group bytes the region's hits report.
enum TripRegionState : uint8_t {
  kTripRegionSkipped = 0,
  kTripRegionInReach = 1,     // within reach of the square
  kTripRegionOverSquare = 3,  // over it (bit 2 asks for the surface test)
};
struct TripRegion {
  Matrix4 matrix;
  TripTriangle triangle;
  float halfSize;
  uint8_t state;
  uint8_t kind;
  uint8_t attribute;
  uint8_t group;
};
// The region's result word: kind << 16 | attribute << 8 | group.
inline uint32_t TripResultWord(const TripRegion& region) {
  return uint32_t(region.kind) << 16 | uint32_t(region.attribute) << 8 | region.group;
}

// 1 when the point's (x, z) lies inside the triangle or on its boundary
// (either winding).
int32_t PointInTriangleXZ(const TripTriangle& triangle, const Vector4& point);
// The sphere (in the region's frame) moved off the first corner inside it,
// or off the first edge its centre projects within: 1 when moved.
int32_t PushSphereOffTriangleCorners(const TripRegion& region, ShapeElement* sphere);
int32_t PushSphereOffTriangleEdges(const TripRegion& region, ShapeElement* sphere);
// The region's state byte for the sphere (world coordinates).
void ClassifySphereAgainstRegion(TripRegion* region, const ShapeElement& sphere);
// (0, k_up, 0) taken back from the matrix's target frame (rotation only), w 1.
void LocalUpVector(const Matrix4& matrix, Vector4* out);
