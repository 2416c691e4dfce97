/*
 * Turns rotation matrices into unit quaternions and blends two of them. Both public functions end
 * in NormalisedQuaternion, which removes the rounding drift in length.
 */
#include "engine/math/quaternion.h"

#include <cmath>

namespace {

// Below this angle between the two the arc is too short for a stable sine.
constexpr float kSlerpLinearCosine = 0.9995f;

Vector4 NormalisedQuaternion(const Vector4& q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Written as a negated test so that a NaN length, like a zero one, gives the identity.
  if (!(length > 0.0f)) return Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  return Vector4{q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace

Vector4 QuaternionFromMatrix(const Matrix4& m) {
  const float m00 = m.at(0, 0), m11 = m.at(1, 1), m22 = m.at(2, 2);
  const float trace = m00 + m11 + m22;
  Vector4 q;
  if (trace > 0.0f) {
    // For a rotation the trace is 4ww - 1, so s is 4w, and m12 - m21 = 4xw divided by it leaves x.
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m.at(1, 2) - m.at(2, 1)) / s, (m.at(2, 0) - m.at(0, 2)) / s, (m.at(0, 1) - m.at(1, 0)) / s,
         s * 0.25f};
  } else if (m00 > m11 && m00 > m22) {
    // Here s is 4x. A half turn about X has the diagonal (1, -1, -1): s is 4 and q is (1, 0, 0,
    // 0). Picking the largest term keeps the divisor away from zero.
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {s * 0.25f, (m.at(0, 1) + m.at(1, 0)) / s, (m.at(0, 2) + m.at(2, 0)) / s,
         (m.at(1, 2) - m.at(2, 1)) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m.at(0, 1) + m.at(1, 0)) / s, s * 0.25f, (m.at(1, 2) + m.at(2, 1)) / s,
         (m.at(2, 0) - m.at(0, 2)) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m.at(0, 2) + m.at(2, 0)) / s, (m.at(1, 2) + m.at(2, 1)) / s, s * 0.25f,
         (m.at(0, 1) - m.at(1, 0)) / s};
  }
  return NormalisedQuaternion(q);
}

Vector4 QuaternionSlerp(const Vector4& a, const Vector4& b, float t) {
  float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  Vector4 to = b;
  // q and -q are the same rotation, so flipping b takes the shorter arc.
  if (cosine < 0.0f) {
    cosine = -cosine;
    to = Vector4{-b.x, -b.y, -b.z, -b.w};
  }
  float wa = 1.0f - t;
  float wb = t;
  // Skipping this near 1 also keeps a cosine rounded above 1 out of acos.
  if (cosine < kSlerpLinearCosine) {
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    wa = std::sin(wa * angle) / sine;
    wb = std::sin(wb * angle) / sine;
  }
  return NormalisedQuaternion(
      Vector4{a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb});
}
