// Vector and matrix types shared by the game's maths: single-precision
// floats, row vectors (v' = v * M) and the translation in the last row.
#pragma once

#include <cstdint>

struct Vector3 {
  float x, y, z;
};

struct Vector4 {
  float x, y, z, w;
  float& operator[](int i) { return (&x)[i]; }
  float operator[](int i) const { return (&x)[i]; }
};

// 16 floats in row order; element (r, c) is m[4r + c].
struct Matrix4 {
  float m[16];
  float& at(int r, int c) { return m[4 * r + c]; }
  float at(int r, int c) const { return m[4 * r + c]; }
};

// A 16-bit angle in the low half of a 32-bit word: 0x10000 is one turn.
using BinaryAngle = uint32_t;

static_assert(sizeof(Vector3) == 12);
static_assert(sizeof(Vector4) == 16);
static_assert(sizeof(Matrix4) == 64);
