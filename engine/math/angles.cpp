/*
 * Looks up sines and cosines of binary angles in a shared quarter-wave table, and works out
 * headings, distances and turns from radians and points. BuildSineTable must have run before
 * SinBinaryAngle, and so before CosBinaryAngle, which goes through it. The other functions keep no
 * state and take their sines, roots and arctangents from the standard library.
 */
#include "engine/math/angles.h"

#include <cmath>

#include "engine/math/math_data.h"

float BinaryAngleSineTable[kSineTableSize];

void BuildSineTable() {
  for (int i = 0; i < kSineTableSize; ++i) {
    float t = float(i) * kBinaryAngleStep;
    BinaryAngleSineTable[i] = float(std::sin(double(t)));
  }
}

float SinBinaryAngle(BinaryAngle angle) {
  uint32_t u = angle & 0xFFFF;
  const float* t = BinaryAngleSineTable;
  // The mirrored quadrants index 0x7FFF - u and 0xFFFF - u (one unit on),
  // so a lookup never needs the quarter-turn entry.
  if (u < 0x4000) return t[u];
  // The second quarter runs the table backwards: 0x4000 reads entry 0x3FFF and 0x7FFF reads entry
  // 0.
  if (u < 0x8000) return t[0x7FFF - u];
  if (u < 0xC000) return -t[u - 0x8000];
  return -t[0xFFFF - u];
}

// A cosine is the sine a quarter turn on; the mask brings 0xC000 + 0x4000 back to 0.
float CosBinaryAngle(BinaryAngle angle) { return SinBinaryAngle((angle + 0x4000) & 0xFFFF); }

int TurnAngleToward(float* angle, float target, float step) {
  float cur = *angle;
  // Each angle is shifted by one turn at most, so both must start within a turn of the range 0 to
  // kFullTurn.
  if (cur < 0.0f) cur = cur + kFullTurn;
  if (cur > kFullTurn) cur = cur - kFullTurn;
  float tgt = target;
  if (tgt < 0.0f) tgt = tgt + kFullTurn;
  if (tgt > kFullTurn) tgt = tgt - kFullTurn;
  float d = tgt - cur;
  // The last two tests catch angles on either side of the zero seam: 0.01 and 6.28 differ by 6.27
  // here but lie only about 0.013 apart. The comparisons are strict, so a gap of exactly step
  // still moves and answers a direction.
  if ((-step < d && d < step) || d > kFullTurn - step || d < step - kFullTurn) {
    *angle = tgt > kHalfTurn ? tgt - kFullTurn : tgt;
    return 0;
  }
  int direction;
  if (d < 0.0f)
    direction = -d <= kHalfTurn ? -1 : 1;
  else
    direction = d <= kHalfTurn ? 1 : -1;
  float next = cur + float(direction) * step;
  if (next > kHalfTurn) next = next - kFullTurn;
  *angle = next;
  return direction;
}

float YawBetweenPointsRaw(const Vector3& p, const Vector3& q) {
  float y = -(q.z - p.z);
  float x = q.x - p.x;
  return float(std::atan2(double(y), double(x)));
}

// The difference is not wrapped, so it runs from about -3/2 pi to pi/2.
float YawBetweenPoints(const Vector3& from, const Vector3& to) {
  return YawBetweenPointsRaw(from, to) - kHeadingOffset;
}

float Vec3Distance(const Vector3& p, const Vector3& q) {
  float dy = p.y - q.y;
  float dz = p.z - q.z;
  float dx = p.x - q.x;
  // The nesting matches Vec3DistanceSquared; another order can change the last bits.
  float s = std::fma(dx, dx, std::fma(dz, dz, dy * dy));
  return std::sqrt(s);
}

float Vec3Length(const Vector3& v) {
  float inner = std::fma(v.x, v.x, v.y * v.y);
  return std::sqrt(std::fma(v.z, v.z, inner));
}

float Vec3Normalize(Vector4* v) {
  float length = Vec3Length(Vector3{v->x, v->y, v->z});
  float scale = length > 0.0f ? 1.0f / length : 0.0f;
  v->x *= scale;
  v->y *= scale;
  v->z *= scale;
  v->w = 0.0f;
  return length;
}

float DistanceXZ(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x;
  float dz = a.z - b.z;
  return std::sqrt(std::fma(dz, dz, dx * dx));
}

float Vec3DistanceSquared(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  float dz = a.z - b.z;
  return std::fma(dx, dx, std::fma(dz, dz, dy * dy));
}

// t weighs a, not b: with a = 10, b = 20 and t = 0.25 an element becomes 15 + 2.5 = 17.5.
void Vec4Lerp(Vector4* out, const Vector4& a, const Vector4& b, float t) {
  float u = 1.0f - t;
  for (int i = 0; i < 4; ++i) {
    float ai = a[i];
    float bi = b[i];
    (*out)[i] = std::fma(bi, u, ai * t);
  }
}

// Both components are read before either is written. A quarter turn takes +Y to +Z, as with
// MatrixRotationX.
void RotateVectorAboutX(Vector3* v, float angle) {
  float c = float(std::cos(double(angle)));
  float s = float(std::sin(double(angle)));
  float y = v->y, z = v->z;
  v->z = std::fma(y, s, z * c);
  v->y = std::fma(y, c, -(z * s));
}

void RotateVectorAboutY(Vector3* v, float angle) {
  float c = float(std::cos(double(angle)));
  float s = float(std::sin(double(angle)));
  float x = v->x, z = v->z;
  v->z = std::fma(z, c, -(s * x));
  v->x = std::fma(x, c, s * z);
}

void RotateVectorAboutZ(Vector3* v, float angle) {
  float c = float(std::cos(double(angle)));
  float s = float(std::sin(double(angle)));
  float x = v->x, y = v->y;
  v->y = std::fma(x, s, y * c);
  v->x = std::fma(x, c, -(y * s));
}
