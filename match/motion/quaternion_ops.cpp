/*
 * Builds, multiplies, blends and converts rotation quaternions stored as x, y, z, w with w the
 * scalar part. Angles, axes and vector pairs become quaternions, and these turn into matrices laid
 * out for row vectors, the layout that QuatFromMatrix reads back. The Euler conversion is chained
 * from QuaternionProduct, and QuatFromTwoVectors ends in the axis-angle builder FloatKernelA. No
 * state is kept between calls, so results depend only on the arguments.
 */
#include "match/motion/quaternion_ops.h"

#include <algorithm>
#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/motion/motion_blend_data.h"

namespace {

Vector4 Cross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

// The x product is rounded first, then y and z are fused in with one rounding each; another order
// can change the last bits.
float Dot3(const Vector4& a, const Vector4& b) { return std::fma(a.z, b.z, std::fma(a.y, b.y, a.x * b.x)); }

}  // namespace

void RotationBetweenVectors(Vector4* out, const Vector4& from, const Vector4& to) {
  Vector4 f = from;
  Vector4 t = to;
  Vec3Normalize(&f);
  Vec3Normalize(&t);
  // A zero vector has no direction, so the result is the identity.
  if (Dot3(f, f) == 0.0f || Dot3(t, t) == 0.0f) {
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
    return;
  }
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN.
  float cosine = std::clamp(Dot3(f, t), -1.0f, 1.0f);
  Vector4 axis = Cross(f, t);
  // A zero cross product means parallel or opposite vectors; the sign of the cosine tells which.
  if (Dot3(axis, axis) == 0.0f) {
    if (cosine > 0.0f) {
      *out = {0.0f, 0.0f, 0.0f, 1.0f};
      return;
    }
    // Opposite directions: any axis perpendicular to f serves.
    axis = std::fabs(f.x) < 0.9f ? Cross(f, Vector4{1.0f, 0.0f, 0.0f, 0.0f})
                                 : Cross(f, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
  }
  Vec3Normalize(&axis);
  // From (1,0,0) to (0,1,0) the axis is (0,0,1) and the cosine 0, so half is 45 degrees and the
  // result about (0, 0, 0.707, 0.707).
  float half = std::acos(cosine) * 0.5f;
  float s = std::sin(half);
  *out = {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void FloatKernelB(const Vector4& q, Matrix4* out) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4& m = *out;
  // The column-vector matrix transposed.
  m.at(0, 0) = 1.0f - 2.0f * (y * y + z * z);
  // For a quarter turn about z, z and w are both about 0.707, so this is 1 and at(1, 0) is -1: the
  // row vector x turns into y.
  m.at(0, 1) = 2.0f * (x * y + z * w);
  m.at(0, 2) = 2.0f * (x * z - y * w);
  m.at(0, 3) = 0.0f;
  m.at(1, 0) = 2.0f * (x * y - z * w);
  m.at(1, 1) = 1.0f - 2.0f * (x * x + z * z);
  m.at(1, 2) = 2.0f * (y * z + x * w);
  m.at(1, 3) = 0.0f;
  m.at(2, 0) = 2.0f * (x * z + y * w);
  m.at(2, 1) = 2.0f * (y * z - x * w);
  m.at(2, 2) = 1.0f - 2.0f * (x * x + y * y);
  m.at(2, 3) = 0.0f;
  m.at(3, 0) = 0.0f;
  m.at(3, 1) = 0.0f;
  m.at(3, 2) = 0.0f;
  m.at(3, 3) = 1.0f;
}

void FloatKernelA(Vector4* out, const Vector4& axis, float angle) {
  const float length = std::sqrt(std::fma(axis.z, axis.z, std::fma(axis.y, axis.y, axis.x * axis.x)));
  // A zero axis gives scale 0 instead of a division by zero; x, y and z are then 0 and w is still
  // cos(h).
  const float scale = length > 0.0f ? 1.0f / length : 0.0f;
  const float h = angle * kKeyRateFactor;
  const float s = std::sin(h);
  *out = {axis.x * scale * s, axis.y * scale * s, axis.z * scale * s, std::cos(h)};
}

void QuaternionProduct(Vector4* out, const Vector4& a, const Vector4& b) {
  // The matrix of a, built before anything is written (out may be a or b).
  Matrix4 m;
  // Each column holds the factors of one component of the product a times b. Column 0 against b
  // gives x = a.w*b.x - a.z*b.y + a.y*b.z + a.x*b.w.
  m.at(0, 0) = a.w, m.at(0, 1) = a.z, m.at(0, 2) = -a.y, m.at(0, 3) = -a.x;
  m.at(1, 0) = -a.z, m.at(1, 1) = a.w, m.at(1, 2) = a.x, m.at(1, 3) = -a.y;
  m.at(2, 0) = a.y, m.at(2, 1) = -a.x, m.at(2, 2) = a.w, m.at(2, 3) = -a.z;
  m.at(3, 0) = a.x, m.at(3, 1) = a.y, m.at(3, 2) = a.z, m.at(3, 3) = a.w;
  TransformVectorByTransposeInto(out, m, b);
}

void QuatFromEulerAngles(Vector4* out, float ax, float ay, float az) {
  constexpr float kHalf = 0.5f;
  const Vector4 qx{std::sin(ax * kHalf), 0.0f, 0.0f, std::cos(ax * kHalf)};
  const Vector4 qy{0.0f, std::sin(ay * kHalf), 0.0f, std::cos(ay * kHalf)};
  const Vector4 qz{0.0f, 0.0f, std::sin(az * kHalf), std::cos(az * kHalf)};
  // The order is qz * qy * qx, so the x turn acts first and the z turn last. Swapping factors
  // gives a different rotation.
  QuaternionProduct(out, qz, qy);
  QuaternionProduct(out, *out, qx);
}

void FloatKernelD(Vector4* out, float x, float y, float z) { QuatFromEulerAngles(out, x, y, z); }

void QuatFromTwoVectors(Vector4* out, const Vector4& a, const Vector4& b) {
  const Vector4 identity{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 c = Cross(a, b);
  // Opposite vectors also have a tiny cross product and give the identity here, whereas
  // RotationBetweenVectors gives a half turn.
  if (Vec3Length(Vector3{c.x, c.y, c.z}) < kShortArcLengthThreshold) {
    *out = identity;
    return;
  }
  Vec3Normalize(&c);
  // The inputs are not normalized, so d is the cosine only when a and b have unit length.
  float d = a.z * b.z;
  d = d + a.x * b.x;
  d = d + a.y * b.y;
  if (d > 1.0f) {
    *out = identity;
    return;
  }
  const float theta = float(std::acos(double(d)));
  if (theta > kShortArcAngleLow && theta < kShortArcAngleHigh) {
    *out = identity;
    return;
  }
  FloatKernelA(out, c, theta);
}

void FloatKernelI(const Vector4& q, Matrix4* m) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
  m->at(0, 0) = 1.0f - 2.0f * (yy + zz);
  m->at(0, 1) = 2.0f * (xy + zw);
  m->at(0, 2) = 2.0f * (xz - yw);
  m->at(0, 3) = 0.0f;
  m->at(1, 0) = 2.0f * (xy - zw);
  m->at(1, 1) = 1.0f - 2.0f * (xx + zz);
  m->at(1, 2) = 2.0f * (yz + xw);
  m->at(1, 3) = 0.0f;
  m->at(2, 0) = 2.0f * (xz + yw);
  m->at(2, 1) = 2.0f * (yz - xw);
  m->at(2, 2) = 1.0f - 2.0f * (xx + yy);
  // Row 3 is not written, unlike in FloatKernelB; it keeps what the caller had there.
  m->at(2, 3) = 0.0f;
}

void FloatKernelJ(Vector4* out, const Vector4& q0, const Vector4& q1, float t) {
  // Both inputs are copied first, so out may be either of them.
  Vector4 a = q0;
  const Vector4 b = q1;
  // The dot product summed z, w, y, x; on the longer arc the start turns.
  float cosine = a.z * b.z;
  cosine = cosine + a.w * b.w;
  cosine = cosine + a.y * b.y;
  cosine = cosine + a.x * b.x;
  // q and -q are the same rotation. A cosine of -0.5 becomes 0.5, so the blend covers 60 degrees
  // instead of 120.
  if (cosine < 0.0f) {
    cosine = -cosine;
    a = {-a.x, -a.y, -a.z, -a.w};
  }
  if (1.0f + cosine > kSlerpThreshold) {
    float sa;
    float sb;
    // Near a cosine of 1 the sine of theta nears 0 and its reciprocal would blow up. At 60 degrees
    // and t = 0.5 both weights are 0.5 / 0.866, about 0.577.
    if (1.0f - cosine > kSlerpThreshold) {
      const float theta = float(std::acos(double(cosine)));
      const float r = 1.0f / float(std::sin(double(theta)));
      sa = float(std::sin(double((1.0f - t) * theta))) * r;
      sb = float(std::sin(double(t * theta))) * r;
    } else {
      // Nearly equal: a straight blend.
      sa = 1.0f - t;
      sb = t;
    }
    *out = {sa * a.x + sb * b.x, sa * a.y + sb * b.y, sa * a.z + sb * b.z, sa * a.w + sb * b.w};
    return;
  }
  // Nearly opposite: through the quaternion perpendicular to the start.
  const Vector4 perpendicular{-a.y, a.x, -a.w, a.z};
  const float sa = float(std::sin(double(kSlerpAngle * (0.5f - t))));
  const float sb = float(std::sin(double(kSlerpAngle * t)));
  *out = {sa * a.x + sb * perpendicular.x, sa * a.y + sb * perpendicular.y, sa * a.z + sb * perpendicular.z,
          perpendicular.w};
}

void QuatFromMatrix(Vector4* out, const Matrix4& source) {
  if (out == nullptr) return;
  // Copied so that out may point into the source matrix.
  const Matrix4 m = source;
  constexpr float kHalf = 0.5f;
  const float t = m.at(0, 0) + m.at(1, 1) + m.at(2, 2);
  // The trace is 4w*w - 1, so s is 2w. The identity has t = 3, s = 2, w = 1 and f = 0.25.
  if (t > 0.0f) {
    const float s = std::sqrt(t + 1.0f);
    const float f = kHalf / s;
    out->w = s * kHalf;
    out->x = (m.at(1, 2) - m.at(2, 1)) * f;
    out->y = (m.at(2, 0) - m.at(0, 2)) * f;
    out->z = (m.at(0, 1) - m.at(1, 0)) * f;
    return;
  }
  static constexpr int kNextAxis[3] = {1, 2, 0};
  // With w small, the largest diagonal element picks the largest of x, y and z, which keeps s well
  // above 0 for the division. A half turn about y has diagonal -1, 1, -1: i = 1, s = 2, y = 1.
  int i = 0;
  if (m.at(1, 1) > m.at(0, 0)) i = 1;
  if (m.at(2, 2) > m.at(i, i)) i = 2;
  // j and k follow i in cyclic order, which keeps the sign of w right for each axis.
  const int j = kNextAxis[i];
  const int k = kNextAxis[j];
  const float s = std::sqrt((m.at(i, i) - (m.at(j, j) + m.at(k, k))) + 1.0f);
  const float f = kHalf / s;
  float* v[3] = {&out->x, &out->y, &out->z};
  *v[i] = s * kHalf;
  out->w = (m.at(j, k) - m.at(k, j)) * f;
  *v[j] = (m.at(i, j) + m.at(j, i)) * f;
  *v[k] = (m.at(i, k) + m.at(k, i)) * f;
}
