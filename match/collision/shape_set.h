// Shape sets of the contact tests: a strength (kFloatZero = not active), a
// bounding sphere and an array of sphere elements. Building the sets from a
// character's bones and the full shape catalogue belong to the shape code,
// which is not built yet; this form holds what the attack test reads and a
// sphere test of two sets.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

struct ShapeElement {
  Vector4 centre;  // x, y, z; w 0.0 marks an element the shape set does not use now
  float size;      // radius; kFloatZero = the element is skipped
  uint32_t tag = 0;
  // The collision pass: the element's flags (0x01 no vertical part, 0x02 no
  // stage test, 0x04 no collision objects, 0x10 takes surface records,
  // 0x20 skips owner id -2, 0x100 bands despite 0x02) and its contact
  // history (bit 0 set in a frame whose stage test lifted it).
  uint32_t flags = 0;
  uint32_t contactHistory = 0;
};

struct ShapeSet {
  float strength = 0.0f;  // kFloatZero: the set does not take part
  int32_t elementCount = 0;
  ShapeElement* elements = nullptr;
  Vector4 boundCentre{0.0f, 0.0f, 0.0f, 1.0f};
  float boundRadius = 0.0f;
};

// Byte n of a contact input word, the bytes in record order: byte n is bits
// 31-8n..24-8n.
inline constexpr uint32_t ContactInputByte(uint32_t word, uint32_t n) {
  return (word >> (24 - 8 * n)) & 0xFF;
}
inline constexpr uint32_t kContactTouchedByte = 0;

// The contact record: its first word is the contact input word (byte 0 is
// 1 on contact; bytes 1 and 2 the attack and contact kinds the contact code
// fills in), then the two touching elements and the touching point.
struct ShapeContact {
  uint32_t inputWord = 0;
  int32_t elementA = -1;
  int32_t elementB = -1;
  Vector4 point{0.0f, 0.0f, 0.0f, 1.0f};
};

// Grows sphere (centre a, radius ra) to enclose (centre b, radius rb): the
// larger one when it holds the other, else the smallest sphere around both
// (the centre moves from the larger toward the smaller by
// (new radius - larger radius) / distance).
void MergeBoundSphere(Vector4* centreA, float* radiusA, const Vector4& centreB, float radiusB);
// The set's bounding sphere := the union of its elements whose centre w is
// not 0.0; unchanged when there is none.
void FloatKernelU(ShapeSet* set);

// Whether the triangle p0, p1, p2 faces the viewer of the view-projection
// matrix: each point is transformed (row vector times the matrix); 0 as soon
// as a w is not above 0; otherwise the screen-space winding (y negated) is
// positive.
int32_t RopeFacingTest(const Vector4& p0, const Vector4& p1, const Vector4& p2, const Matrix4& m);

// Clears the first byte of out; when the two bounding spheres overlap, tests
// the elements pairwise in order (elements of size kFloatZero or with centre
// w kFloatZero skipped) and
// on the first overlap sets byte 0 to 1 and records the elements and the
// midpoint between their centres. Null sets touch nothing.
void TestShapeSetContact(ShapeContact* out, const ShapeSet* shapesA, const ShapeSet* shapesB);
