/*
 * Recovers angles by following two rows of the matrix, row 0 and the negated row 2. Outside the
 * near-zero band, each angle read from row 0 is undone on the vectors with a rotation by its
 * negative, until the second vector shows only the remaining X turn.
 */
#include "engine/math/euler.h"

#include <cmath>

#include "engine/math/math_data.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"

namespace {

float Atan2f(float y, float x) { return float(std::atan2(double(y), double(x))); }

bool InBand(float v) { return kEulerBandLower <= v && v <= kEulerBandUpper; }

}  // namespace

void EulerAnglesXYZFromMatrix(const Matrix4& m, Vector4* out) {
  Vector4 a = {1.0f, 0.0f, 0.0f, 0.0f};
  Vector4 r = {0.0f, 0.0f, kEulerReference, 0.0f};
  TransformVectorByTranspose(&a, m);
  TransformVectorByTranspose(&r, m);
  float zAngle = 0.0f;
  float yAngle;
  if (InBand(a.y) && InBand(a.z)) {
    yAngle = a.x < 0.0f ? kAngleUpperBound : 0.0f;
  } else {
    // Row 0 of Rx * Ry * Rz is (cy cz, cy sz, -sy), so its first two elements give the Z angle.
    zAngle = Atan2f(a.y, a.x);
    Matrix4 t;
    MatrixRotationZ(&t, -zAngle);
    TransformVectorByTranspose(&a, t);
    TransformVectorByTranspose(&r, t);
    yAngle = Atan2f(-a.z, a.x);
    MatrixRotationY(&t, -yAngle);
    TransformVectorByTranspose(&r, t);
  }
  float xAngle = Atan2f(r.y, -r.z);
  out->x = xAngle;
  out->y = yAngle;
  out->z = zAngle;
}

void MatrixToAnglesXYX(const Matrix4& m, Vector4* out) {
  float w = out->w;
  Vector4 p = {1.0f, 0.0f, 0.0f, 0.0f};
  Vector4 q = {0.0f, 0.0f, -1.0f, 0.0f};
  TransformVectorByTranspose(&p, m);
  TransformVectorByTranspose(&q, m);
  float a, b;
  if (InBand(p.y) && InBand(p.z)) {
    a = 0.0f;
    b = p.x < 0.0f ? kHalfTurn : 0.0f;
  } else {
    a = Atan2f(p.y, -p.z);
    Matrix4 r;
    MatrixRotationX(&r, -a);
    TransformVectorByTranspose(&p, r);
    TransformVectorByTranspose(&q, r);
    // With a undone, p is (cos b, 0, -sin b) and sin b is not negative, which keeps b between 0
    // and pi.
    b = Atan2f(-p.z, p.x);
    MatrixRotationY(&r, -b);
    TransformVectorByTranspose(&q, r);
  }
  float c = Atan2f(q.y, -q.z);
  out->x = a;
  out->y = b;
  out->z = c;
  out->w = w;
}
