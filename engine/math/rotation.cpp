/*
 * Builds rotation and placement matrices for row vectors, where the left factor of a product
 * applies first. The single-axis radian builders wrap their angle and call the standard library,
 * and the combined ones multiply those matrices together. The binary and vector Euler builders get
 * their sines and cosines from the table or from VectorSinCos and share one closed-form product.
 * The binary-angle builders need BuildSineTable to have run first.
 */
#include "engine/math/rotation.h"

#include <cmath>

#include "engine/math/angles.h"
#include "engine/math/math_data.h"
#include "engine/math/matrix.h"

namespace {

// One period at most; the clamp keeps a value that overshot the other
// bound inside the range (a NaN passes through).
float WrapAngleClamped(float a) {
  // Only one turn comes off, so 10 becomes 3.717 and is still above the bound; sine and cosine
  // accept that all the same.
  if (a > kAngleUpperBound) {
    a = a - kAnglePeriod;
    if (a < kAngleLowerBound) a = kAngleLowerBound;
  } else if (a < kAngleLowerBound) {
    a = a + kAnglePeriod;
    if (a > kAngleUpperBound) a = kAngleUpperBound;
  }
  return a;
}

// Takes a single step, unlike the looping function of the same name in angle_wrap.h. Including
// that header here would make these calls ambiguous.
float WrapAngle(float a) {
  if (a > kAngleUpperBound)
    a = a - kAnglePeriod;
  else if (a < kAngleLowerBound)
    a = a + kAnglePeriod;
  return a;
}

void SetRows(Matrix4* out, const float (&v)[16]) {
  for (int i = 0; i < 16; ++i) out->m[i] = v[i];
}

// Writes Rx * Ry * Rz multiplied out, with suffixes 0, 1 and 2 for the X, Y and Z angles. Row 3 is
// (0, 0, 0, 1), so an earlier translation in out is lost.
void EulerFromSinCos(Matrix4* out, float c0, float c1, float c2, float s0, float s1, float s2) {
  const float z = kMatrixZero;
  SetRows(out, {c1 * c2, c1 * s2, -s1, z, std::fma(s0 * s1, c2, -(c0 * s2)), std::fma(s0 * s1, s2, c0 * c2),
                s0 * c1, z, std::fma(c0 * s1, c2, s0 * s2), std::fma(c0 * s1, s2, -(s0 * c2)), c0 * c1, z, z,
                z, z, kMatrixOne});
}

}  // namespace

// A quarter turn takes +Y to +Z: row 1 becomes (0, 0, 1), up to rounding.
void MatrixRotationX(Matrix4* out, float angle) {
  float a = WrapAngleClamped(angle);
  float c = float(std::cos(double(a)));
  float s = float(std::sin(double(a)));
  const float o = kMatrixOne, z = kMatrixZero;
  SetRows(out, {o, z, z, z, z, c, s, z, z, -s, c, z, z, z, z, o});
}

void MatrixRotationY(Matrix4* out, float angle) {
  float a = WrapAngleClamped(angle);
  float c = float(std::cos(double(a)));
  float s = float(std::sin(double(a)));
  const float o = kMatrixOne, z = kMatrixZero;
  SetRows(out, {c, z, -s, z, z, o, z, z, s, z, c, z, z, z, z, o});
}

void MatrixRotationZ(Matrix4* out, float angle) {
  float a = WrapAngle(angle);
  float c = float(std::cos(double(a)));
  float s = float(std::sin(double(a)));
  const float o = kMatrixOne, z = kMatrixZero;
  SetRows(out, {c, s, z, z, -s, c, z, z, z, z, o, z, z, z, z, o});
}

void MatrixRotationYX(Matrix4* out, const Vector4& angles) {
  float x = WrapAngle(angles.x);
  float y = WrapAngle(angles.y);
  Matrix4 t;
  MatrixRotationY(out, y);
  MatrixRotationX(&t, x);
  // out is both the right factor and the result, which works because the product is built in a
  // local first. Putting t on the left makes the X turn apply before the Y turn.
  SdkMatrixMultiply(out, t, *out);
}

void MatrixRotationEulerXYZ(Matrix4* out, const Vector4& angles) {
  Vector4 v = angles;
  // The single-axis builders wrap once more, so an angle of 10 goes to 3.717 here and to -2.566
  // there.
  float x = WrapAngle(v.x), y = WrapAngle(v.y), z = WrapAngle(v.z);
  Matrix4 t;
  MatrixRotationX(out, x);
  MatrixRotationY(&t, y);
  // Each new factor goes on the left, so out grows from Rx to Ry * Rx and then to Rz * Ry * Rx.
  // Swapping the operands would reverse the order of the turns.
  SdkMatrixMultiply(out, t, *out);
  MatrixRotationZ(&t, z);
  SdkMatrixMultiply(out, t, *out);
}

void MatrixRotationZY(Matrix4* out, const Vector4& angles) {
  float y = WrapAngle(angles.y), z = WrapAngle(angles.z);
  Matrix4 t;
  MatrixRotationZ(out, z);
  MatrixRotationY(&t, y);
  SdkMatrixMultiply(out, t, *out);
}

// The results are gathered in locals, so either output may be the same vector as angles. An
// infinite or NaN lane gives NaN in both.
void VectorSinCos(Vector4* sines, Vector4* cosines, const Vector4& angles) {
  Vector4 s, c;
  for (int i = 0; i < 4; ++i) {
    float v = angles[i];
    // Taking off the nearest whole number of turns leaves x within about half a turn of zero,
    // where the series is accurate. For v = 7 this is 1 turn, which leaves x = 0.717.
    float turns = std::nearbyint(v * kSinCosReciprocalPeriod);
    float x = std::fma(-kSinCosPeriod, turns, v);
    float x2 = x * x;
    float ps = kSinCoefficients[10];
    float pc = kCosCoefficients[10];
    // Horner's scheme runs from the highest power down, both series in x squared.
    for (int k = 9; k >= 0; --k) {
      ps = std::fma(ps, x2, kSinCoefficients[k]);
      pc = std::fma(pc, x2, kCosCoefficients[k]);
    }
    // The leading x and 1 are added last, in the fused step, so the small correction is rounded
    // only once with them.
    s[i] = std::fma(x * x2, ps, x);
    c[i] = std::fma(x2, pc, 1.0f);
  }
  *sines = s;
  *cosines = c;
}

void MatrixRotationYFromBinaryAngle(Matrix4* out, BinaryAngle angle) {
  float c = CosBinaryAngle(angle);
  float s = SinBinaryAngle(angle);
  MatrixIdentity(out);
  out->at(0, 0) = c;
  out->at(0, 2) = -s;
  out->at(2, 0) = s;
  out->at(2, 2) = c;
}

// Row 3 is left alone, so a translation already in out survives, but a fresh matrix needs its row
// 3 set by the caller.
void MatrixSetRotationYFromBinaryAngle(Matrix4* out, BinaryAngle angle) {
  float c = CosBinaryAngle(angle);
  float s = SinBinaryAngle(angle);
  const float o = kMatrixOne, z = kMatrixZero;
  const float rows[12] = {c, z, -s, z, z, o, z, z, s, z, c, z};
  for (int i = 0; i < 12; ++i) out->m[i] = rows[i];
}

void MatrixRotationFromTwoBinaryAngles(Matrix4* out, BinaryAngle a, BinaryAngle b) {
  float ca = CosBinaryAngle(a);
  float cb = CosBinaryAngle(b);
  float sa = SinBinaryAngle(a);
  float sb = SinBinaryAngle(b);
  const float z = kMatrixZero;
  // Row 0 is that of Ry(b) * Rx(a). Rows 1 and 2 are the sum and the difference of that product's
  // other two rows, so with both angles 0 they are (0, 1, 1) and (0, -1, 1).
  const float rows[12] = {cb, sa * sb,       -(ca * sb),   z, sb, ca - sa * cb, ca * cb + sa, z,
                          sb, -ca - sa * cb, ca * cb - sa, z};
  for (int i = 0; i < 12; ++i) out->m[i] = rows[i];
}

void MatrixRotationEulerBinary(Matrix4* out, const BinaryAngle angles[3]) {
  BinaryAngle a0 = angles[0] & 0xFFFF, a1 = angles[1] & 0xFFFF, a2 = angles[2] & 0xFFFF;
  float c0 = CosBinaryAngle(a0), c1 = CosBinaryAngle(a1), c2 = CosBinaryAngle(a2);
  float s0 = SinBinaryAngle(a0), s1 = SinBinaryAngle(a1), s2 = SinBinaryAngle(a2);
  EulerFromSinCos(out, c0, c1, c2, s0, s1, s2);
}

void MatrixRotationEulerVector(Matrix4* out, const Vector4& angles) {
  Vector4 s, c;
  // All four lanes are computed, but the w results are not used.
  VectorSinCos(&s, &c, angles);
  EulerFromSinCos(out, c.x, c.y, c.z, s.x, s.y, s.z);
}

void MatrixRotationEulerVectorXYX(Matrix4* out, const Vector4& angles) {
  Vector4 s, c;
  VectorSinCos(&s, &c, angles);
  float c0 = c.x, c1 = c.y, c2 = c.z, s0 = s.x, s1 = s.y, s2 = s.z;
  const float z = kMatrixZero;
  SetRows(out, {c1, s1 * s0, -(c0 * s1), z, s2 * s1, std::fma(c0, c2, -(s0 * s2 * c1)),
                std::fma(s0, c2, c0 * s2 * c1), z, s1 * c2, -std::fma(s0 * c2, c1, c0 * s2),
                std::fma(c0 * c2, c1, -(s0 * s2)), z, z, z, z, kMatrixOne});
}

void MatrixFromRotationAndPosition(Matrix4* out, const Vector4& position, const Vector4& angles) {
  // Copied first because the next call overwrites all of out, and position may be a row of it.
  Vector4 p = position;
  MatrixRotationEulerVector(out, angles);
  out->at(3, 0) = p.x;
  out->at(3, 1) = p.y;
  out->at(3, 2) = p.z;
  // The w goes in as given, so it must be 1 for the usual last column.
  out->at(3, 3) = p.w;
}

void MatrixRotationAxis(Matrix4* out, const Vector3& axis, float angle) {
  float s = float(std::sin(double(angle)));
  float c = float(std::cos(double(angle)));
  float t = 1.0f - c;
  float x = axis.x, y = axis.y, z = axis.z;
  // Here o is zero, whereas in the single-axis builders above it is one.
  const float o = kMatrixZero;
  SetRows(out, {std::fma(x * x, t, c), std::fma(t * x, y, s * z), std::fma(t * x, z, -(s * y)), o,
                std::fma(t * x, y, -(s * z)), std::fma(y * y, t, c), std::fma(t * y, z, s * x), o,
                std::fma(t * x, z, s * y), std::fma(t * y, z, -(s * x)), std::fma(z * z, t, c), o, o, o, o,
                kMatrixOne});
}

void MatrixScaling(Matrix4* out, const Vector3& scale) {
  MatrixIdentity(out);
  out->at(0, 0) = scale.x;
  out->at(1, 1) = scale.y;
  out->at(2, 2) = scale.z;
}

// Each element uses products of two components, so q and -q give the same matrix. With z = w =
// 0.7071 row 0 becomes (0, 1, 0), a quarter turn about Z. A q that is not of unit length does not
// give a pure rotation.
void MatrixFromQuaternion(Matrix4* out, const Vector4& q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
  const float two = 2.0f, one = 1.0f, zero = 0.0f;
  const float m[16] = {one - two * (yy + zz),
                       two * (xy + zw),
                       two * (xz - yw),
                       zero,
                       two * (xy - zw),
                       one - two * (xx + zz),
                       two * (yz + xw),
                       zero,
                       two * (xz + yw),
                       two * (yz - xw),
                       one - two * (xx + yy),
                       zero,
                       zero,
                       zero,
                       zero,
                       one};
  for (int i = 0; i < 16; ++i) out->m[i] = m[i];
}

// Gives the same rotation as MatrixRotationEulerVector, but from the library's double-precision
// sine and cosine and without explicit fused steps, so the last bits can differ.
void MatrixFromAngles(Matrix4* out, const Vector4& a) {
  const float cx = float(std::cos(double(a.x))), sx = float(std::sin(double(a.x)));
  const float cy = float(std::cos(double(a.y))), sy = float(std::sin(double(a.y)));
  const float cz = float(std::cos(double(a.z))), sz = float(std::sin(double(a.z)));
  const float m[16] = {cy * cz,
                       cy * sz,
                       -sy,
                       0.0f,
                       sx * sy * cz - cx * sz,
                       sx * sy * sz + cx * cz,
                       sx * cy,
                       0.0f,
                       cx * sy * cz + sx * sz,
                       cx * sy * sz - sx * cz,
                       cx * cy,
                       0.0f,
                       0.0f,
                       0.0f,
                       0.0f,
                       1.0f};
  for (int i = 0; i < 16; ++i) out->m[i] = m[i];
}
