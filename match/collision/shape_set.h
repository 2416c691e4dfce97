// Shape elements and shape sets: the spheres of the collision geometry. A
// set owns a block of elements built together and a table pointing at each
// (entry i = block + i), visits elements 0 .. elementCount - 1 (the active
// count, at most the capacity) and keeps a bounding sphere over the active
// ones (centre w 1.0; an element with w 0.0 is inactive). The attack test
// also reads the set's strength (kFloatZero = the set does not take part).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// A sphere with its flags; also the camera's bounding sphere
// (`ShapeElement`, match/camera/ring_camera.h, whose tag is the flags word).
struct ShapeElement {
  Vector4 centre;  // x, y, z; w 0.0 marks an element the shape set does not use now
  float size;      // radius; kFloatZero = the element is skipped
  // The collision pass: the element's flags (0x01 no vertical part, 0x02 no
  // stage test, 0x04 no collision objects, 0x10 takes surface records,
  // 0x20 skips owner id -2, 0x100 bands despite 0x02) and its contact
  // history (bit 0 set in a frame whose stage test lifted it).
  uint32_t flags = 0;
  uint32_t contactHistory = 0;
};

struct ShapeSet {
  float strength = 0.0f;             // kFloatZero: the set does not take part
  int32_t elementCount = 0;          // the active count
  ShapeElement* elements = nullptr;  // the element block
  Vector4 boundCentre{0.0f, 0.0f, 0.0f, 1.0f};
  float boundRadius = 0.0f;
  int32_t capacity = 0;  // the elements built (sets over borrowed arrays leave it 0)
  ShapeElement** elementTable = nullptr;
};

// Allocates the table and the block for n elements from the thread's
// current heap (array kind) and sets the active count and the capacity to
// n; each element gets centre (0, 0, 0, 1), radius 0 and flags 0. n <= 0,
// or a failed allocation, leaves the set without storage (count and
// capacity 0) rather than filling through a missing block.
void BuildShapeElements(ShapeSet* set, int32_t n);
// Frees the block and the table and clears the header; a second call frees
// nothing.
void FreeShapeElements(ShapeSet* set);
// The set's bounding sphere := centre (0, 0, 0, 1), radius 0.
void FloatKernelL(ShapeSet* set);
// Grows the bounds to cover the element's sphere by a box merge (boxes of
// extent kBoxExtentFactor r from centre - r; the marked axes' centres at
// kMidpointFactor (max + min)); the radius is the largest half-extent from
// the new centre. centre w is never written.
void MergeSphereBounds(Vector4* centre, float* radius, const ShapeElement& element);

// Sphere tests. FloatKernelO: 1 when the radii's sum exceeds the centres'
// distance (strictly). SphereBoxesOverlap: 1 when no axis distance (x, y,
// z) exceeds the radii's sum; ElementSphereBoxesOverlap the same in the
// order x, z, y.
int32_t FloatKernelO(const Vector4& centreA, float radiusA, const Vector4& centreB, float radiusB);
inline int32_t FloatKernelO(const ShapeElement& a, const ShapeElement& b) {
  return FloatKernelO(a.centre, a.size, b.centre, b.size);
}
int32_t SphereBoxesOverlap(const Vector4& centreA, float radiusA, const Vector4& centreB, float radiusB);
int32_t ElementSphereBoxesOverlap(const ShapeElement& element, const Vector4& centre, float radius);

// The first touching pair (lowest i, then lowest j) of two sets' active
// elements; second-set elements flagged 0x08 are never taken. Bytes 1 and
// 2 are written only with a hit.
struct ElementPairHit {
  uint8_t hit = 0;
  uint8_t indexFirst = 0;
  uint8_t indexSecond = 0;
};
void FindTouchingElementPair(ElementPairHit* out, const ShapeSet* first, const ShapeSet* second);
// The smallest sphere around both into a (a keeps it unchanged when it
// holds b, becomes b's copy when b holds a); when a is the smaller, the two
// records swap centres, radii and flags first, so b keeps the smaller one.
void MergeSpheres(ShapeElement* a, ShapeElement* b);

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

// MergeSpheres on bare spheres: grows (centre a, radius ra) to enclose
// (centre b, radius rb) the same way; b is not written.
void MergeBoundSphere(Vector4* centreA, float* radiusA, const Vector4& centreB, float radiusB);
// The set's bounding sphere from its active elements (w not 0.0): the first
// one's centre and radius, merged with each later one by
// MergeSphereBounds; unchanged when there is none or the count is not
// above 0.
void FloatKernelU(ShapeSet* set);

// Whether the triangle of the three points faces the viewer of the
// view-projection matrix: each point is transformed (row vector times the
// matrix) and divided by its w (x, z by 1/w, y by -1/w: y grows downwards);
// 0 as soon as a w is not above 0; otherwise 1 when the projected signed
// area is above 0. The ring's name of it is `RopeFacingTest`.
int32_t TriangleFacesViewer(const Vector4 points[3], const Matrix4& m);
inline int32_t RopeFacingTest(const Vector4& p0, const Vector4& p1, const Vector4& p2, const Matrix4& m) {
  const Vector4 points[3] = {p0, p1, p2};
  return TriangleFacesViewer(points, m);
}

// Clears the first byte of out; when the two bounding spheres overlap, tests
// the elements pairwise in order (elements of size kFloatZero or with centre
// w kFloatZero skipped) and
// on the first overlap sets byte 0 to 1 and records the elements and the
// midpoint between their centres. Null sets touch nothing.
void TestShapeSetContact(ShapeContact* out, const ShapeSet* shapesA, const ShapeSet* shapesB);
