#include "match/motion/quaternion_ops.h"

#include <algorithm>
#include <cmath>

#include "engine/math/angles.h"

namespace {

Vector4 Cross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Dot3(const Vector4& a, const Vector4& b) { return std::fma(a.z, b.z, std::fma(a.y, b.y, a.x * b.x)); }

}  // namespace

void RotationBetweenVectors(Vector4* out, const Vector4& from, const Vector4& to) {
  Vector4 f = from;
  Vector4 t = to;
  Vec3Normalize(&f);
  Vec3Normalize(&t);
  if (Dot3(f, f) == 0.0f || Dot3(t, t) == 0.0f) {
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
    return;
  }
  float cosine = std::clamp(Dot3(f, t), -1.0f, 1.0f);
  Vector4 axis = Cross(f, t);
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
  float half = std::acos(cosine) * 0.5f;
  float s = std::sin(half);
  *out = {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void FloatKernelB(const Vector4& q, Matrix4* out) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4& m = *out;
  // The column-vector matrix transposed.
  m.at(0, 0) = 1.0f - 2.0f * (y * y + z * z);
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
