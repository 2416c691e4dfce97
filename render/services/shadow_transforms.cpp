// The off-screen view pass service's frame run: the light's view and
// projection and, in warp mode, the trapezoid that encloses the camera's
// frustum in the light's plane and the matrix that maps it onto the unit
// square, published into the render settings (the render view state:
// matrix A the light's view-projection, B the warp, C the light's view;
// floats 1 and 2 the map size, 3 the pass float, 4 and 5 the light's near
// and far distances; setting C the warp flag, which also picks the map the
// scene's passes bind). Row vectors, the translation
// in the last row; every step rounded to single precision.
#include <cmath>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "render/renderer.h"
#include "render/scene/render_view_state.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/services_data.h"

namespace {

constexpr Vector4 kPlanePoint{0.0f, 0.0f, 0.0f, 1.0f};

Vector4 Mul(const Vector4& v, const Matrix4& m) {
  Vector4 r = v;
  TransformVectorByTranspose(&r, m);
  return r;
}

float Length3(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Scales x, y and z by 1 / length, or to zero for a length not above 0;
// w is kept.
void Vec3NormalizeSafe(Vector4* v) {
  const float length = Length3(*v);
  const float k = length > 0.0f ? 1.0f / length : 0.0f;
  v->x *= k;
  v->y *= k;
  v->z *= k;
}

// The inverse of a rigid transform: the upper 3x3 transposed, the last
// column (0, 0, 0, 1), the translation -(t . row0, t . row1, t . row2).
void MatrixInverseRigid(Matrix4* out, const Matrix4& in) {
  // The result is built in a local, so out and in may be the same matrix, as in
  // BuildLightViewProjection.
  Matrix4 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.at(i, j) = in.at(j, i);
  for (int i = 0; i < 3; ++i) r.at(i, 3) = 0.0f;
  const Vector4 t{in.at(3, 0), in.at(3, 1), in.at(3, 2), 1.0f};
  for (int j = 0; j < 3; ++j) r.at(3, j) = -(t.x * in.at(j, 0) + t.y * in.at(j, 1) + t.z * in.at(j, 2));
  r.at(3, 3) = 1.0f;
  *out = r;
}

// Divides by w and drops z, so the trapezoid work that follows is two-dimensional. A w of 0 still
// divides, and its infinities or NaNs can travel as far as the warp matrix, which is tested with
// Finite before it is stored.
Vector4 Project(const Vector4& p, const Matrix4& m, bool* degenerate) {
  Vector4 q = Mul(p, m);
  if (q.w == 0.0f) *degenerate = true;
  const float rw = 1.0f / q.w;
  return Vector4{q.x * rw, q.y * rw, 0.0f, 1.0f};
}

bool Finite(const Matrix4& m) {
  for (float e : m.m)
    if (!std::isfinite(e)) return false;
  return true;
}

// The line through c perpendicular to the direction d.
void PerpendicularLine(Vector4 out[2], const Vector4& c, const Vector4& d) {
  out[0] = Vector4{c.x + d.y, c.y - d.x, 0.0f, 1.0f};
  out[1] = Vector4{c.x - d.y, c.y + d.x, 0.0f, 1.0f};
}

// The corner farthest from the line (the first of equals); -1 for none.
int32_t FarthestCorner(const Vector4 corners[8], const Vector4 line[2]) {
  float best = kShadowSearchFloor;
  int32_t found = -1;
  for (int32_t i = 0; i < 8; ++i) {
    const float d = PointLineDistanceSq(corners[i], line[0], line[1]);
    // The strict test keeps the first of equals. A NaN distance never passes it, so corners that
    // are all NaN give -1.
    if (d > best) {
      best = d;
      found = i;
    }
  }
  return found;
}

}  // namespace

// Writes each line as dy * x - dx * y = c and solves the pair by Cramer's rule. The lines (0,
// 0)-(2, 2) and (0, 2)-(2, 0) give c1 0, c2 -4 and det 8, hence (1, 1). Parallel lines have det 0
// and leave the origin. out is written before the inputs are read, so it must not be one of them.
void IntersectLines2D(Vector4* out, const Vector4& p, const Vector4& q, const Vector4& r, const Vector4& s) {
  *out = kPlanePoint;
  const float d1x = q.x - p.x, d1y = q.y - p.y;
  const float d2x = s.x - r.x, d2y = s.y - r.y;
  const float c1 = d1y * p.x - d1x * p.y;
  const float c2 = d2y * r.x - d2x * r.y;
  const float det = d2x * d1y - d1x * d2y;
  if (det == 0.0f) return;
  out->x = (c1 * d2x - c2 * d1x) / det;
  out->y = (c1 * d2y - c2 * d1y) / det;
}

// t is the signed length along the line, and (ex, ey, ez) runs from the point to the foot of its
// perpendicular. Point (3, 4) against the line (0, 0)-(10, 0) gives t 3 and the result 16. When a
// and b coincide, the result is the squared distance to a.
float PointLineDistanceSq(const Vector4& point, const Vector4& a, const Vector4& b) {
  Vector4 d{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
  const float length = Length3(d);
  const Vector4 pa{point.x - a.x, point.y - a.y, point.z - a.z, 0.0f};
  const float t = length != 0.0f ? (pa.x * d.x + pa.y * d.y + pa.z * d.z) / length : 0.0f;
  Vec3NormalizeSafe(&d);
  const float ex = t * d.x - pa.x, ey = t * d.y - pa.y, ez = t * d.z - pa.z;
  return ex * ex + ey * ey + ez * ez;
}

// Fills lightProjection and lightViewMatrix, which the trapezoid steps build on. Without a view
// there is no turn with the camera, and without settings the distances are not published.
void BuildLightViewProjection(OffscreenViewPass* s) {
  Matrix4 rotation;
  MatrixFromAngles(&rotation, Vector4{s->lightAngles[0], s->lightAngles[1], 0.0f, 1.0f});
  Vector4 d = Mul(Vector4{0.0f, 0.0f, 1.0f, 1.0f}, rotation);
  Renderer* r = gRenderer.load();
  ViewCamera* view = r != nullptr ? GetThreadRenderWordA(r) : nullptr;
  if (view != nullptr && (s->optionFlags & 1u) != 0) {
    Matrix4 m = view->view;
    // With the translation cleared, the camera's orientation alone gives the heading; the turn
    // about the y axis leaves the light's height component as it was.
    m.at(3, 0) = m.at(3, 1) = m.at(3, 2) = 0.0f;
    m.at(3, 3) = 1.0f;
    const Vector4 v = Mul(Vector4{0.0f, 0.0f, kShadowRowFactor, 1.0f}, m);
    float heading = 0.0f;
    if (!std::isnan(v.z) && !std::isnan(v.x)) heading = float(std::atan2(double(v.z), double(v.x)));
    Matrix4 turn;
    MatrixRotationY(&turn, heading);
    d = Mul(d, turn);
  }
  d.w = 1.0f;
  s->lightDirection = d;
  const float length = Length3(s->lightOffset);
  const float nearPlane = length + float(s->nearOffset);
  const float farPlane = length + float(s->farOffset);
  SdkMatrixPerspectiveFovLH(&s->lightProjection, kShadowProjectionAngle, 1.0f, nearPlane, farPlane);
  if (RenderViewState* settings = gRenderViewState.load()) {
    SetRenderViewLightNear(settings, nearPlane);
    SetRenderViewLightFar(settings, farPlane);
  }
  // With row vectors, row 1 is what a point's y is multiplied by, so this scales the y share of
  // all four clip coordinates.
  for (int j = 0; j < 4; ++j) s->lightProjection.at(1, j) *= kShadowRowFactor;
  Matrix4& v = s->lightViewMatrix;
  MatrixIdentity(&v);
  // The cross product of the y axis and d, so it stays horizontal. A d of (0, 0, 1) gives right
  // (1, 0, 0) and up (0, 1, 0).
  Vector4 right{d.z, 0.0f, -d.x, 1.0f};
  Vec3NormalizeSafe(&right);
  Vector4 forward = d;
  Vec3NormalizeSafe(&forward);
  forward.w = 1.0f;
  const Vector4 up{right.z * forward.y - right.y * forward.z, right.x * forward.z - right.z * forward.x,
                   right.y * forward.x - right.x * forward.y, 1.0f};
  // The axes go in as rows with a 1 in the fourth place; MatrixInverseRigid transposes the 3x3
  // part and puts the last column back to (0, 0, 0, 1).
  for (int j = 0; j < 4; ++j) {
    v.at(0, j) = right[j];
    v.at(1, j) = up[j];
    v.at(2, j) = forward[j];
  }
  MatrixInverseRigid(&v, v);
  v.at(3, 0) = s->focusPoint.z - s->lightOffset.x;
  v.at(3, 1) = s->focusPoint.x - s->lightOffset.y;
  v.at(3, 2) = -s->lightOffset.z;
}

// Projects the camera frustum into the light's plane and bounds it with a top line, a base line
// and two sides that meet in an apex. ComputeTrapezoidCorners needs these results. Without a view
// nothing is written, and the next steps use the points already held.
void BuildShadowTrapezoid(OffscreenViewPass* s) {
  Renderer* r = gRenderer.load();
  ViewCamera* view = r != nullptr ? GetThreadRenderWordA(r) : nullptr;
  if (view == nullptr) return;
  ViewCameraUpdateOrientation(view);
  Matrix4 light;
  SdkMatrixMultiply(&light, s->lightViewMatrix, s->lightProjection);
  Matrix4 m;
  SdkMatrixMultiply(&m, view->cameraWorld, light);
  const float n = s->nearDistance > 1.0f ? s->nearDistance : 1.0f;
  const float f = s->farDistance;
  const float focus = n + (f - n) * s->focusFraction;
  const float e = float(std::sin(double(s->cameraFov * kShadowHalf)));
  const float rho = kShadowWidthFactor;
  bool degenerate = false;
  const auto corner = [&](float depth, float sx, float sy) {
    return Vector4{sx * depth * e * rho, sy * depth * e, depth, 1.0f};
  };
  const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  // The near corners take places 0 to 3 and the far ones 4 to 7; sideSearch relies on this split.
  for (int i = 0; i < 4; ++i) {
    s->frustumPoints[i] = Project(corner(n, signs[i][0], signs[i][1]), m, &degenerate);
    s->frustumPoints[4 + i] = Project(corner(f, signs[i][0], signs[i][1]), m, &degenerate);
  }
  Vector4 nearAxis = Project(Vector4{0.0f, 0.0f, n * kShadowNearAxisFactor, 1.0f}, m, &degenerate);
  Vector4 farAxis = Project(Vector4{0.0f, 0.0f, f * kShadowFarAxisFactor, 1.0f}, m, &degenerate);
  const Vector4 c{kShadowHalf * (nearAxis.x + farAxis.x), kShadowHalf * (nearAxis.y + farAxis.y), 0.0f, 1.0f};
  s->axisCentre = c;
  // Both points move by one factor about the same centre, so the axis keeps its direction. With a
  // factor of 3, x 12 about a centre of 10 becomes 16.
  for (Vector4* p : {&nearAxis, &farAxis}) {
    p->x = c.x + kShadowStretch * (p->x - c.x);
    p->y = c.y + kShadowStretch * (p->y - c.y);
    p->z = kShadowStretch * p->z;
  }
  s->nearAxisPoint = nearAxis;
  s->farAxisPoint = farAxis;
  const Vector4 fc = Project(Vector4{0.0f, 0.0f, focus, 1.0f}, m, &degenerate);
  const Vector4 d{nearAxis.x - farAxis.x, nearAxis.y - farAxis.y, 0.0f, 0.0f};
  Vector4 probe[2];
  // The corner farthest from a line at the far axis point fixes the top line, and the corner
  // farthest from the top line fixes the base. Distances are unsigned, so the top falls at the
  // near end if the far axis point lies beyond the corners.
  PerpendicularLine(probe, farAxis, d);
  int32_t top = FarthestCorner(s->frustumPoints, probe);
  if (top >= 0) {
    PerpendicularLine(s->topLine, s->frustumPoints[top], d);
  } else {
    s->topLine[0] = s->topLine[1] = kPlanePoint;
    top = 0;
  }
  const int32_t base = FarthestCorner(s->frustumPoints, s->topLine);
  if (base >= 0) {
    PerpendicularLine(s->baseLine, s->frustumPoints[base], d);
  } else {
    s->baseLine[0] = s->baseLine[1] = kPlanePoint;
  }
  const Vector4& b1 = s->baseLine[0];
  const Vector4& b2 = s->baseLine[1];
  s->focusLine[0] = Vector4{fc.x + b1.x - b2.x, fc.y + b1.y - b2.y, b1.z, 1.0f};
  s->focusLine[1] = Vector4{fc.x - b1.x + b2.x, fc.y - b1.y + b2.y, b2.z - b1.z, 1.0f};
  const float lambda = std::sqrt(PointLineDistanceSq(s->frustumPoints[top], s->baseLine[0], s->baseLine[1]));
  const Vector4 fcMid{kShadowHalf * (s->focusLine[0].x + s->focusLine[1].x),
                      kShadowHalf * (s->focusLine[0].y + s->focusLine[1].y), 0.0f, 1.0f};
  const float delta = std::sqrt(PointLineDistanceSq(fcMid, s->topLine[0], s->topLine[1]));
  const float xi = s->focusRatio;
  // lambda is the height from top corner to base line, delta the distance from the focus to the
  // top line, eta the distance from the top line to the apex. With lambda 10, delta 4, xi 0 and g
  // -2, eDen is -2 and eta 20. With a factor of 2 and an unflipped eta, the warp puts the focus (1
  // - xi) / 2 of the way from top to base, here halfway.
  const float g = delta * kShadowFarAxisFactor - lambda;
  const float eDen = lambda * xi + g;
  float eta = -(lambda * ((xi + 1.0f) * delta)) / eDen;
  // Dropping the sign keeps the apex on the u side of the top line, away from the far end of the
  // axis.
  if (eta < 0.0f) eta = -eta;
  if (!std::isfinite(eta)) eta = 0.0f;  // a zero denominator: the apex on the top line
  Vector4 t;
  IntersectLines2D(&t, s->topLine[0], s->topLine[1], nearAxis, farAxis);
  Vector4 u = d;
  Vec3NormalizeSafe(&u);
  s->apexPoint = Vector4{t.x + eta * u.x, t.y + eta * u.y, t.z + eta * u.z, t.w};
  const Vector4& q = s->apexPoint;
  // Turning by -theta lays the line from the apex to the far axis point along x, so the sign of y
  // tells a corner's side.
  const float theta = float(std::atan2(double(farAxis.y - q.y), double(farAxis.x - q.x)));
  Matrix4 rz;
  MatrixRotationZ(&rz, -theta);
  const auto sideSearch = [&](bool positive) {
    float best = kShadowSearchFloor;
    int32_t found = -1;
    for (int32_t i = 4; i < 8; ++i) {
      const Vector4& c4 = s->frustumPoints[i];
      Vector4 v{kShadowNearDistance * (c4.x - q.x), kShadowNearDistance * (c4.y - q.y),
                kShadowNearDistance * (c4.z - q.z), c4.w};
      v = Mul(v, rz);
      Vec3NormalizeSafe(&v);
      v.w = 0.0f;
      const bool candidate = positive ? v.y > 0.0f : v.y < 0.0f;
      if (!candidate) continue;
      // The angle away from the axis: the widest far corner on each side fixes that side line. The
      // last of equals wins, and a corner on the axis belongs to neither side.
      const float angle = float(std::atan2(double(std::fabs(v.y)), double(std::fabs(v.x))));
      if (angle >= best) {
        best = angle;
        found = i;
      }
    }
    return found;
  };
  const int32_t a = sideSearch(true), b = sideSearch(false);
  s->sidePointA = s->frustumPoints[a >= 0 ? a : 3];
  s->sidePointB = s->frustumPoints[b >= 0 ? b : 3];
  // Each point moves along its own ray from the apex, so the side lines stay the same.
  for (Vector4* p : {&s->sidePointA, &s->sidePointB}) {
    p->x = q.x + kShadowStretch * (p->x - q.x);
    p->y = q.y + kShadowStretch * (p->y - q.y);
    p->z = q.z;
  }
  (void)degenerate;
}

// The order matters: 0 and 1 lie on the base, 2 and 3 on the top, 0 and 3 on side B, 1 and 2 on
// side A. BuildTrapezoidToSquareMatrix picks its edges by these numbers.
void ComputeTrapezoidCorners(OffscreenViewPass* s) {
  const Vector4& q = s->apexPoint;
  IntersectLines2D(&s->trapezoidCorners[0], q, s->sidePointB, s->baseLine[0], s->baseLine[1]);
  IntersectLines2D(&s->trapezoidCorners[1], q, s->sidePointA, s->baseLine[0], s->baseLine[1]);
  IntersectLines2D(&s->trapezoidCorners[2], q, s->sidePointA, s->topLine[0], s->topLine[1]);
  IntersectLines2D(&s->trapezoidCorners[3], q, s->sidePointB, s->topLine[0], s->topLine[1]);
}

// Chains eight simple matrices, each derived from corners already moved by the earlier ones, so
// the order is fixed. An early return leaves trapezoidMatrix alone, which UpdateShadowTransforms
// has set to the identity.
void BuildTrapezoidToSquareMatrix(OffscreenViewPass* s) {
  for (Vector4& w : s->warpedCorners) w = kPlanePoint;
  const Vector4* c = s->trapezoidCorners;
  Vector4 a[4] = {c[0], c[1], c[2], c[3]};
  const auto apply = [&](const Matrix4& m, std::initializer_list<int> which) {
    for (int i : which) a[i] = Mul(a[i], m);
  };
  Matrix4 t1, rot, t2, h, s1, nm, t3, s2;
  MatrixIdentity(&t1);
  t1.at(3, 0) = -(kShadowHalf * (c[2].x + c[3].x));
  t1.at(3, 1) = -(kShadowHalf * (c[2].y + c[3].y));
  apply(t1, {0, 1, 2, 3});
  MatrixIdentity(&rot);
  const float ex = a[2].x - a[3].x, ey = a[2].y - a[3].y;
  const float len = std::sqrt(ex * ex + ey * ey);
  if (len != 0.0f) {
    const float rl = 1.0f / len, ux = ex * rl, uy = ey * rl;
    // Lays the top edge along negative x: an edge of (3, 4) has ux 0.6 and uy 0.8 and becomes (-5,
    // 0).
    rot.at(0, 0) = -ux;
    rot.at(0, 1) = uy;
    rot.at(1, 0) = -uy;
    rot.at(1, 1) = -ux;
  }
  apply(rot, {0, 1, 2, 3});
  // Second points on the two side lines, whose crossing is the apex; t2 brings it to the origin.
  const Vector4 b0{a[0].x + kShadowStretch * (a[3].x - a[0].x), a[0].y + kShadowStretch * (a[3].y - a[0].y),
                   a[0].z + kShadowStretch * (a[3].z - a[0].z), 1.0f};
  const Vector4 b1{a[1].x + kShadowStretch * (a[2].x - a[1].x), a[1].y + kShadowStretch * (a[2].y - a[1].y),
                   a[1].z + kShadowStretch * (a[2].z - a[1].z), 1.0f};
  Vector4 i;
  IntersectLines2D(&i, a[0], b0, a[1], b1);
  MatrixIdentity(&t2);
  t2.at(3, 0) = -i.x;
  t2.at(3, 1) = -i.y;
  apply(t2, {0, 2});
  Vector4 mid{kShadowHalf * (c[2].x + c[3].x), kShadowHalf * (c[2].y + c[3].y), 0.0f, 1.0f};
  mid = Mul(Mul(Mul(mid, t1), rot), t2);
  if (mid.y == 0.0f) return;
  MatrixIdentity(&h);
  // A shear that centres the top edge on the y axis: a mid of (2, 4) gives -0.5, and its x becomes
  // 2 - 0.5 * 4 = 0.
  h.at(1, 0) = -(mid.x / mid.y);
  apply(h, {0, 2});
  MatrixIdentity(&s1);
  s1.at(0, 0) = 1.0f / a[2].x;
  s1.at(1, 1) = 1.0f / a[2].y;
  apply(s1, {0, 2});
  MatrixIdentity(&nm);
  // (x, y, z, 1) becomes (x, y + 1, z, y), so the divide by w makes the slanted sides parallel:
  // (1, 1) ends at (1, 2) and (3, 3) at (1, 4/3).
  nm.at(1, 3) = 1.0f;
  nm.at(3, 1) = 1.0f;
  nm.at(3, 3) = 0.0f;
  apply(nm, {0, 2});
  MatrixIdentity(&t3);
  // A translation is multiplied by w, so the offset comes from the divided heights. With a
  // kShadowCentring of -0.5, heights 2 and 4/3 become 1/3 and -1/3.
  t3.at(3, 1) = kShadowCentring * (a[0].y / a[0].w + a[2].y / a[2].w);
  apply(t3, {0});
  MatrixIdentity(&s2);
  s2.at(1, 1) = -(a[0].w / a[0].y);
  Matrix4 product = t1;
  for (const Matrix4* step : {&rot, &t2, &h, &s1, &nm, &t3, &s2}) SdkMatrixMultiply(&product, product, *step);
  // A degenerate trapezoid (zero scales, w of 0) gives no warp: the matrix
  // stays the identity rather than publishing infinities.
  if (!Finite(product)) return;
  s->trapezoidMatrix = product;
  for (int k = 0; k < 4; ++k) s->warpedCorners[k] = Mul(c[k], product);
}

// Does nothing without resources; mode 2 clears the thread's counters and keeps the previous
// transforms. Mode 0 publishes an identity warp and mode 1 the trapezoid's, while another mode
// sets up the light and leaves the published warp alone.
void UpdateShadowTransforms(OffscreenViewPass* s) {
  if (s->resourceState.load() == 0) return;
  RenderViewState* settings = gRenderViewState.load();
  ClearThreadViewCounters(settings);
  if (s->passMode == 2) return;
  MatrixIdentity(&s->trapezoidMatrix);
  BuildLightViewProjection(s);
  // Mended: the passes render from the light's view object, which nothing
  // else points at the light; it takes the light's view and projection
  // here, so the maps are the scene as the light sees it (the warp is the
  // casters' own step, from the published warp matrix).
  s->lightView.view = s->lightViewMatrix;
  s->lightView.projection = s->lightProjection;
  SdkMatrixMultiply(&s->lightView.viewProjection, s->lightViewMatrix, s->lightProjection);
  if (s->passMode == 1) {
    BuildShadowTrapezoid(s);
    ComputeTrapezoidCorners(s);
    BuildTrapezoidToSquareMatrix(s);
  } else if (s->passMode != 0) {
    return;
  }
  if (settings == nullptr) return;
  SetRenderSettingC(settings, s->passMode == 1 ? 1 : 0);
  SetRenderViewTargetWidth(settings, float(s->targetWidth));
  SetRenderViewTargetHeight(settings, float(s->targetHeight));
  SetRenderViewMatrixB(settings, &s->trapezoidMatrix);
}
