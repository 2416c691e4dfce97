// Shape sets: their storage, the bounding sphere's box merge, the sphere
// and box overlap tests, the touching-pair search and the sphere merge.
#include "match/collision/shape_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/tests/test_heaps.h"
#include "match/collision/collision_data.h"

namespace {

class ShapeSetTest : public ::testing::Test {
 protected:
  // The arena of 1 MiB is a fixture member, so each test gets its own heaps before its body runs.
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
};

// The default w of 1 makes an active element; passing 0 keeps the sphere's size but leaves it out
// of the bounds.
ShapeElement Sphere(float x, float y, float z, float r, uint32_t flags = 0, float w = 1.0f) {
  ShapeElement e{};
  e.centre = {x, y, z, w};
  e.size = r;
  e.flags = flags;
  return e;
}

TEST_F(ShapeSetTest, BuildGivesATableIntoTheBlockAndFreeClearsTheHeader) {
  ShapeSet set;
  BuildShapeElements(&set, 3);
  ASSERT_NE(set.elements, nullptr);
  ASSERT_NE(set.elementTable, nullptr);
  EXPECT_EQ(set.elementCount, 3);
  EXPECT_EQ(set.capacity, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(set.elementTable[i]),
              reinterpret_cast<uintptr_t>(set.elements) + uintptr_t(sizeof(ShapeElement)) * uintptr_t(i));
    EXPECT_EQ(set.elements[i].centre.w, 1.0f);
    EXPECT_EQ(set.elements[i].centre.x, 0.0f);
    EXPECT_EQ(set.elements[i].size, 0.0f);
    EXPECT_EQ(set.elements[i].flags, 0u);
  }
  FreeShapeElements(&set);
  EXPECT_EQ(set.elementCount, 0);
  EXPECT_EQ(set.capacity, 0);
  EXPECT_EQ(set.elements, nullptr);
  EXPECT_EQ(set.elementTable, nullptr);
  FreeShapeElements(&set);  // nothing left to free
  EXPECT_EQ(set.elements, nullptr);
}

TEST_F(ShapeSetTest, BuildWithNoElementsOrATooLargeCountHasNoStorage) {
  ShapeSet empty;
  BuildShapeElements(&empty, 0);
  EXPECT_EQ(empty.elements, nullptr);
  EXPECT_EQ(empty.capacity, 0);
  FloatKernelU(&empty);  // walks nothing
  // A count whose block does not fit in 32 bits: the set stays empty.
  ShapeSet huge;
  BuildShapeElements(&huge, 0x7FFFFFFF);
  EXPECT_EQ(huge.elements, nullptr);
  EXPECT_EQ(huge.elementTable, nullptr);
  EXPECT_EQ(huge.elementCount, 0);
}

TEST_F(ShapeSetTest, BoundsFollowTheBoxMergeOfTheActiveElements) {
  // The expected numbers below rest on these two factors, so a changed constant stops the test
  // here instead of failing every case.
  ASSERT_EQ(collision_data::kBoxExtentFactor, 2.0f);
  ASSERT_EQ(collision_data::kMidpointFactor, 0.5f);
  struct Case {
    const char* what;
    ShapeElement first, second;
    Vector4 centre;
    float radius;
  };
  // First case: the boxes span x -1 to 5, so the centre is 2 and the half edge 3. In the last case
  // the merged box reaches 1.01 on each axis, while the small spheres' far points lie about 1.74
  // from the centre, outside the bounding sphere.
  const Case cases[] = {
      {"apart on x", Sphere(0, 0, 0, 1), Sphere(4, 0, 0, 1), {2, 0, 0, 1}, 3.0f},
      {"inside", Sphere(0, 0, 0, 1), Sphere(0.25f, 0, 0, 0.5f), {0, 0, 0, 1}, 1.0f},
      {"diagonal: the cube holds both, the sphere need not",
       Sphere(1, 1, 1, 0.01f),
       Sphere(-1, -1, -1, 0.01f),
       {0, 0, 0, 1},
       1.01f},
  };
  for (const Case& c : cases) {
    ShapeElement elements[2] = {c.first, c.second};
    ShapeSet set;
    // The set borrows an array on the stack, so it must not be passed to FreeShapeElements.
    set.elements = elements;
    set.elementCount = 2;
    FloatKernelU(&set);
    EXPECT_FLOAT_EQ(set.boundCentre.x, c.centre.x) << c.what;
    EXPECT_FLOAT_EQ(set.boundCentre.y, c.centre.y) << c.what;
    EXPECT_FLOAT_EQ(set.boundCentre.z, c.centre.z) << c.what;
    EXPECT_FLOAT_EQ(set.boundRadius, c.radius) << c.what;
  }
}

TEST_F(ShapeSetTest, BoundsCopyOneElementAndKeepTheirValueWithoutActiveOnes) {
  // Element 0 is inactive through its w of 0 despite its size of 9, so element 1 is the only
  // active one within the count. Its w of 0.5 shows that active does not mean exactly 1, and that
  // w is copied too.
  ShapeElement elements[3] = {Sphere(9, 9, 9, 9, 0, 0.0f), Sphere(1, 2, 3, 4, 0, 0.5f), Sphere(50, 0, 0, 1)};
  ShapeSet set;
  set.elements = elements;
  set.elementCount = 2;  // element 2 lies past the count
  FloatKernelU(&set);
  EXPECT_EQ(set.boundCentre.x, 1.0f);
  EXPECT_EQ(set.boundCentre.z, 3.0f);
  EXPECT_EQ(set.boundCentre.w, 0.5f);
  EXPECT_EQ(set.boundRadius, 4.0f);
  // With no active element left, the recomputation keeps the old radius of 4; only FloatKernelL
  // brings it back to 0.
  elements[1].centre.w = 0.0f;
  FloatKernelU(&set);
  EXPECT_EQ(set.boundRadius, 4.0f);
  FloatKernelL(&set);
  EXPECT_EQ(set.boundRadius, 0.0f);
  EXPECT_EQ(set.boundCentre.w, 1.0f);
}

TEST_F(ShapeSetTest, SphereAndBoxTests) {
  struct Case {
    Vector4 b;
    float ra, rb;
    int32_t exact, boxes;
  };
  // The exact test is strict and the box test inclusive. In the third case the centres are about
  // 3.46 apart, beyond the sum of 2, yet no single axis exceeds 2. The last case has a negative
  // offset, which fails if the axis difference is compared without its absolute value.
  const Case cases[] = {
      {{2.0f, 0, 0, 1}, 1, 1, 0, 1},        // exactly touching: no overlap, boxes touch
      {{1.999f, 0, 0, 1}, 1, 1, 1, 1},      // just inside
      {{2.0f, 2.0f, 2.0f, 1}, 1, 1, 0, 1},  // each axis 2 = the sum: boxes pass
      {{2.01f, 0, 0, 1}, 1, 1, 0, 0},      {{0, 0, -2.5f, 1}, 1, 1, 0, 0},
  };
  const Vector4 a{0, 0, 0, 1};
  for (const Case& c : cases) {
    EXPECT_EQ(FloatKernelO(a, c.ra, c.b, c.rb), c.exact) << c.b.x << " " << c.b.z;
    EXPECT_EQ(SphereBoxesOverlap(a, c.ra, c.b, c.rb), c.boxes) << c.b.x << " " << c.b.z;
    EXPECT_EQ(ElementSphereBoxesOverlap(Sphere(0, 0, 0, c.ra), c.b, c.rb), c.boxes);
  }
}

TEST_F(ShapeSetTest, TouchingPairIsTheLowestPairAndSkipsFlaggedSecondElements) {
  // Element 0 is far away and element 1 overlaps but is inactive, so element 2 is the first that
  // can match. Element 5 overlaps as well but comes later.
  ShapeElement first[6] = {Sphere(50, 0, 0, 1), Sphere(0, 0, 0, 1, 0, 0.0f), Sphere(0.5f, 0, 0, 1),
                           Sphere(40, 0, 0, 1), Sphere(40, 0, 0, 1),         Sphere(0, 0.5f, 0, 1, 0x08)};
  ShapeElement second[2] = {Sphere(0, 0, 0, 1), Sphere(0.1f, 0, 0, 1)};
  ShapeSet a, b;
  a.elements = first;
  a.elementCount = 6;
  b.elements = second;
  b.elementCount = 2;
  FloatKernelU(&a);
  FloatKernelU(&b);
  // The preset values differ from the expected ones, so a result that was never written shows up.
  ElementPairHit hit{9, 7, 7};
  FindTouchingElementPair(&hit, &a, &b);
  EXPECT_EQ(hit.hit, 1);
  EXPECT_EQ(hit.indexFirst, 2);
  EXPECT_EQ(hit.indexSecond, 0);
  // Element 0 of the second set flagged 0x08: the next one is taken.
  second[0].flags = 0x08;
  FindTouchingElementPair(&hit, &a, &b);
  EXPECT_EQ(hit.indexFirst, 2);
  EXPECT_EQ(hit.indexSecond, 1);
  // Bounds apart: no hit, the index bytes untouched.
  for (ShapeElement& e : second) e.centre.x = e.centre.x + 500.0f;
  // Moving the elements does not move the stored bounds; they must be recomputed for the search to
  // see the sets as apart.
  FloatKernelU(&b);
  hit = ElementPairHit{1, 7, 7};
  FindTouchingElementPair(&hit, &a, &b);
  EXPECT_EQ(hit.hit, 0);
  EXPECT_EQ(hit.indexFirst, 7);
  EXPECT_EQ(hit.indexSecond, 7);
}

TEST_F(ShapeSetTest, SphereMergeCases) {
  // Together the spheres cover x -1 to 5, which gives size 3 around 2.
  ShapeElement a = Sphere(0, 0, 0, 1, 0x1), b = Sphere(4, 0, 0, 1, 0x2);
  MergeSpheres(&a, &b);
  EXPECT_FLOAT_EQ(a.centre.x, 2.0f);
  EXPECT_FLOAT_EQ(a.size, 3.0f);
  EXPECT_EQ(a.centre.w, 1.0f);

  // The small sphere reaches 1 + 1 = 2 from the big one's centre, well within 5.
  ShapeElement big = Sphere(0, 0, 0, 5, 0x1), small = Sphere(1, 0, 0, 1, 0x2);
  MergeSpheres(&big, &small);  // b inside a: both unchanged
  EXPECT_EQ(big.size, 5.0f);
  EXPECT_EQ(small.size, 1.0f);
  ShapeElement inner = Sphere(1, 0, 0, 1, 0x2), outer = Sphere(0, 0, 0, 5, 0x1);
  MergeSpheres(&inner, &outer);  // a inside b: a becomes b
  EXPECT_EQ(inner.size, 5.0f);
  EXPECT_EQ(inner.centre.x, 0.0f);
  EXPECT_EQ(inner.flags, 0x1u);
  EXPECT_EQ(outer.size, 5.0f);

  // The larger sphere covers x 0 to 4 and the smaller -1 to 1, so the merge spans -1 to 4: size
  // 2.5 around 1.5. After the swap the result is in s1 with the larger one's flags, and s2 holds
  // the old s1 record.
  ShapeElement s1 = Sphere(0, 0, 0, 1, 0x10), s2 = Sphere(2, 0, 0, 2, 0x20);
  MergeSpheres(&s1, &s2);  // a the smaller: the records swap first
  EXPECT_EQ(s2.centre.x, 0.0f);
  EXPECT_EQ(s2.size, 1.0f);
  EXPECT_EQ(s2.flags, 0x10u);
  EXPECT_EQ(s1.flags, 0x20u);
  EXPECT_FLOAT_EQ(s1.size, 2.5f);
  EXPECT_FLOAT_EQ(s1.centre.x, 1.5f);
}

}  // namespace

namespace {

Matrix4 FacingIdentity() {
  Matrix4 m{};
  for (int i = 0; i < 4; ++i) m.at(i, i) = 1.0f;
  return m;
}

TEST(TriangleFacingTest, ProjectedWindingDecides) {
  const Vector4 o{0.0f, 0.0f, 0.0f, 1.0f};
  const Vector4 x{1.0f, 0.0f, 0.0f, 1.0f};
  const Vector4 y{0.0f, 1.0f, 0.0f, 1.0f};
  const Vector4 behind{0.0f, 1.0f, 0.0f, -1.0f};
  const Vector4 flat{0.0f, 1.0f, 0.0f, 0.0f};
  const Vector4 nanW{0.0f, 1.0f, 0.0f, std::nanf("")};
  const Vector4 onLine{2.0f, 0.0f, 0.0f, 1.0f};
  struct Case {
    const char* name;
    Vector4 p[3];
    int32_t faces;
  };
  // Swapping two points reverses the winding, and with it the answer. Collinear points have area
  // 0, which does not count as facing. In the last case dividing by w 3 gives back the points of
  // the second, so the result must match it.
  const Case cases[] = {
      {"0, 1, 2: area -1 after the y flip", {o, x, y}, 0},
      {"0, 2, 1: area 1", {o, y, x}, 1},
      {"a point behind the viewer", {o, behind, x}, 0},
      {"a point at w 0", {o, flat, x}, 0},
      {"a NaN w", {o, nanW, x}, 0},
      {"collinear", {o, x, onLine}, 0},
      {"all w scaled by 3", {{0, 0, 0, 3}, {0, 3, 0, 3}, {3, 0, 0, 3}}, 1},
  };
  const Matrix4 identity = FacingIdentity();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both entry points get the same points and must agree, one taking an array and the other
    // three separate vectors.
    EXPECT_EQ(TriangleFacesViewer(c.p, identity), c.faces);
    EXPECT_EQ(RopeFacingTest(c.p[0], c.p[1], c.p[2], identity), c.faces);
  }
  // Through a matrix: a translation that keeps w and the winding; a
  // mirror in x turns it round. The inputs are not changed.
  Matrix4 moved = identity;
  // Row 3 holds the translation, so points with w 1 shift by 5 in x and keep their w.
  moved.at(3, 0) = 5.0f;
  Matrix4 mirror = identity;
  // Negating x turns the area from 1 to -1, so the same points now face away.
  mirror.at(0, 0) = -1.0f;
  Vector4 points[3] = {o, y, x};
  EXPECT_EQ(TriangleFacesViewer(points, moved), 1);
  EXPECT_EQ(TriangleFacesViewer(points, mirror), 0);
  // Both calls above share this array, so a function that transformed its input in place would
  // also have spoiled the mirror case.
  EXPECT_EQ(points[1].y, 1.0f);
  EXPECT_EQ(points[2].x, 1.0f);
}

}  // namespace
