/*
 * Tests and moves spheres against triangular regions lying in the plane y = 0 of their own frames.
 * Classification takes a world-space sphere and carries it through the region's matrix, while the
 * two push functions expect a sphere already in the region's frame and change it in place. Each
 * push acts on the first corner or edge that qualifies and then returns, so one call resolves one
 * contact.
 */
#include "match/collision/trip_geometry.h"

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/collision/collision_data.h"

namespace {

Vector3 TripXYZ(const Vector4& v) { return Vector3{v.x, v.y, v.z}; }

float TripAbs(float v) { return v < 0.0f ? -v : v; }

}  // namespace

int32_t PointInTriangleXZ(const TripTriangle& t, const Vector4& p) {
  // Each term is the cross product of an edge with the point's offset from it. For corners (0, 0),
  // (1, 0), (0, 1) and point (0.25, 0.25) they are 0.25, 0.5 and 0.25, all one sign, so the point
  // is inside.
  const float e0 = (t.x1 - t.x0) * (p.z - t.z0) - (p.x - t.x0) * (t.z1 - t.z0);
  const float e1 = (t.x2 - t.x1) * (p.z - t.z1) - (t.z2 - t.z1) * (p.x - t.x1);
  const float e2 = (p.z - t.z2) * (t.x0 - t.x2) - (t.z0 - t.z2) * (p.x - t.x2);
  if (!(e0 < 0.0f) && !(e1 < 0.0f) && !(e2 < 0.0f)) return 1;
  if (!(e0 > 0.0f) && !(e1 > 0.0f) && !(e2 > 0.0f)) return 1;
  return 0;
}

int32_t PushSphereOffTriangleCorners(const TripRegion& region, ShapeElement* sphere) {
  const TripTriangle& t = region.triangle;
  const Vector3 corners[3] = {{t.x0, 0.0f, t.z0}, {t.x1, 0.0f, t.z1}, {t.x2, 0.0f, t.z2}};
  for (const Vector3& v : corners) {
    const float d = Vec3Distance(TripXYZ(sphere->centre), v);
    if (!(sphere->size > d)) continue;
    const Vector3 u{sphere->centre.x - v.x, sphere->centre.y - v.y, sphere->centre.z - v.z};
    const float len = Vec3Length(u);
    // A centre exactly on the corner gives no direction, and 0 here avoids dividing by zero.
    const float s = len > 0.0f ? 1.0f / len : 0.0f;
    sphere->centre.x = v.x + u.x * s * sphere->size;
    sphere->centre.y = v.y + u.y * s * sphere->size;
    sphere->centre.z = v.z + u.z * s * sphere->size;
    sphere->centre.w = 1.0f;
    return 1;
  }
  return 0;
}

int32_t PushSphereOffTriangleEdges(const TripRegion& region, ShapeElement* sphere) {
  const TripTriangle& t = region.triangle;
  const Vector4 corners[3] = {{t.x0, 0.0f, t.z0, 1.0f}, {t.x1, 0.0f, t.z1, 1.0f}, {t.x2, 0.0f, t.z2, 1.0f}};
  for (int k = 0; k < 3; ++k) {
    const Vector4& a = corners[k];
    const Vector4& b = corners[(k + 1) % 3];
    Matrix4 m;
    // This turn lays the edge along local x, so the centre's x tells whether it projects onto the
    // edge, and y and z give its distance from it.
    MatrixRotationY(&m, -YawBetweenPointsRaw(TripXYZ(a), TripXYZ(b)));
    Vector4 a2 = a;
    TransformVectorByTranspose(&a2, m);
    // The translation is written only after a has been rotated, because a2 must be the purely
    // rotated corner for a to land on the origin.
    m.at(3, 0) = -a2.x;
    m.at(3, 2) = -a2.z;
    Vector4 b2 = b;
    TransformVectorByTranspose(&b2, m);
    Vector4 c2 = sphere->centre;
    TransformVectorByTranspose(&c2, m);
    if (c2.x < 0.0f || b2.x < c2.x) continue;
    Vector4 d{0.0f, c2.y, c2.z, 0.0f};
    const float dist = Vec3Length(TripXYZ(d));
    if (!(sphere->size > dist)) continue;
    Vec3Normalize(&d);
    c2.y = sphere->size * d.y;
    c2.z = sphere->size * d.z;
    // The push was made in the edge's frame, so the centre has to be carried back to the region's
    // frame before it is stored.
    FloatKernelM(&m, m);
    TransformVectorByTranspose(&c2, m);
    sphere->centre = c2;
    return 1;
  }
  return 0;
}

void ClassifySphereAgainstRegion(TripRegion* region, const ShapeElement& sphere) {
  region->state = kTripRegionSkipped;
  const Vector4& c = sphere.centre;
  const float r = sphere.size;
  const float lo = region->matrix.at(0, 3);
  const float hi = region->matrix.at(1, 3);
  if ((c.x + r < lo || c.x - r > hi) && !(lo == 0.0f && hi == 0.0f)) return;
  Vector4 local{c.x, c.y, c.z, 1.0f};
  TransformVectorByTranspose(&local, region->matrix);
  // With radius 1, a local y of -1 only touches the plane and is rejected, while -2 passes the
  // first test.
  const float below = -local.y;
  if (!(below > r) || !(below <= collision_data::kTripDepthFactor * r)) return;
  const float h = region->halfSize;
  if (TripAbs(local.x) > h + r || TripAbs(local.z) > h + r) return;
  region->state = kTripRegionInReach;
  if (TripAbs(local.x) <= h && TripAbs(local.z) <= h) region->state = kTripRegionOverSquare;
}

void LocalUpVector(const Matrix4& matrix, Vector4* out) {
  if (out == nullptr) return;
  *out = Vector4{0.0f, collision_data::kTripUpLength, 0.0f, 1.0f};
  Matrix4 inverse;
  FloatKernelM(&inverse, matrix);
  // A w of 0 keeps the matrix's translation out of the result.
  out->w = 0.0f;
  TransformVectorByTranspose(out, inverse);
  out->w = 1.0f;
}
