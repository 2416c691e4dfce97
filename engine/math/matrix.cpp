/*
 * Does the basic matrix work for row vectors, with the translation in row 3. The transposes, the
 * rigid inverse and the vector transform finish reading their input, or build the result in a
 * local, before they write, so one object can be both input and output.
 */
#include "engine/math/matrix.h"

#include <cmath>

#include "engine/math/math_data.h"
#include "engine/math/matrix_product.h"

void MatrixIdentity(Matrix4* out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->at(r, c) = r == c ? kMatrixOne : kMatrixZero;
}

void MatrixTranspose(Matrix4* out, const Matrix4& in) {
  Matrix4 copy = in;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->at(r, c) = copy.at(c, r);
}

void MatrixTransposeInPlace(Matrix4* m) {
  Matrix4 t;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) t.m[4 * c + r] = m->m[4 * r + c];
  *m = t;
}

void SdkMatrixMultiply(Matrix4* out, const Matrix4& a, const Matrix4& b) { MatrixProductFused(out, a, b); }

// A row vector's w becomes its z, and dividing by it maps zn to 0 and zf to 1. With zn = 1 and zf
// = 101, q is 1.01: z = 101 gives (102.01 - 1.01) / 101 = 1. zn and zf must differ and aspect must
// not be 0.
void SdkMatrixPerspectiveFovLH(Matrix4* out, float fovY, float aspect, float zn, float zf) {
  const float half = fovY * 0.5f;
  const float ys = float(std::cos(double(half))) / float(std::sin(double(half)));
  const float xs = ys / aspect;
  const float depth = zf - zn;
  const float q = zf / depth;
  const float nf = zn * zf;
  for (float& e : out->m) e = 0.0f;
  out->at(0, 0) = xs;
  out->at(1, 1) = ys;
  out->at(2, 2) = q;
  out->at(2, 3) = 1.0f;
  out->at(3, 2) = -(nf / depth);
}

void TransformVectorByTransposeInto(Vector4* out, const Matrix4& m, const Vector4& v) {
  // Row i of the transpose is column i of m: read in place, in the same
  // order of operations, so the results are the same bits.
  Vector4 r;
  for (int i = 0; i < 4; ++i) {
    float acc = m.at(0, i) * v[0];
    acc = std::fma(m.at(1, i), v[1], acc);
    acc = std::fma(m.at(2, i), v[2], acc);
    acc = std::fma(m.at(3, i), v[3], acc);
    r[i] = acc;
  }
  *out = r;
}

void TransformVectorByTranspose(Vector4* v, const Matrix4& m) { TransformVectorByTransposeInto(v, m, *v); }

void FloatKernelM(Matrix4* out, const Matrix4& in) {
  const Matrix4 m = in;
  Matrix4 r;
  // The transpose undoes a rotation only while the rows are orthonormal, so scale is not inverted.
  // Column 3 of the input is not read.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.at(i, j) = m.at(j, i);
    r.at(i, 3) = 0.0f;
  }
  const float tx = m.at(3, 0), ty = m.at(3, 1), tz = m.at(3, 2);
  for (int j = 0; j < 3; ++j) {
    float acc = tz * m.at(j, 2);
    acc = std::fma(tx, m.at(j, 0), acc);
    acc = std::fma(ty, m.at(j, 1), acc);
    r.at(3, j) = -acc;
  }
  r.at(3, 3) = 1.0f;
  *out = r;
}

void TransformPoint(Vector4* out, const Matrix4& m, const Vector4& p) {
  // The 1 brings in the whole translation row; p.w is not read.
  TransformVectorByTransposeInto(out, m, Vector4{p.x, p.y, p.z, 1.0f});
}
