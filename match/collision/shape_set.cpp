/*
 * Builds and frees blocks of spheres, keeps a bounding sphere over a set, and tests or merges
 * spheres. Both pair searches compare the two bounds before looking at elements, so after elements
 * move the bounds need rebuilding with FloatKernelU before a search. The searches differ at the
 * edges: TestShapeSetContact counts spheres that just touch, while FindTouchingElementPair filters
 * with box tests and then needs a strict overlap.
 */
#include "match/collision/shape_set.h"

#include <cmath>
#include <new>
#include <utility>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "match/collision/collision_data.h"
#include "match/fighter/fighter_data.h"

using collision_data::kBoxExtentFactor;
using collision_data::kMidpointFactor;

namespace {

// Comparing squares avoids a square root and counts exact touching: radii 2 and 3 with centres 5
// apart give 25 <= 25, a hit.
bool SpheresOverlap(const Vector4& a, float ra, const Vector4& b, float rb) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  const float r = ra + rb;
  return dx * dx + dy * dy + dz * dz <= r * r;
}

}  // namespace

void TestShapeSetContact(ShapeContact* out, const ShapeSet* shapesA, const ShapeSet* shapesB) {
  if (out == nullptr) return;
  // Only byte 0 is cleared, before the early returns, so a miss reads as no contact; the other
  // bytes, elements and point keep their earlier values.
  out->inputWord &= 0x00FFFFFFu;
  if (shapesA == nullptr || shapesB == nullptr || shapesA->elements == nullptr ||
      shapesB->elements == nullptr)
    return;
  if (!SpheresOverlap(shapesA->boundCentre, shapesA->boundRadius, shapesB->boundCentre, shapesB->boundRadius))
    return;
  for (int32_t i = 0; i < shapesA->elementCount; ++i) {
    const ShapeElement& a = shapesA->elements[i];
    if (a.size == kFloatZero || a.centre.w == kFloatZero) continue;  // off, or not in use this frame
    for (int32_t j = 0; j < shapesB->elementCount; ++j) {
      const ShapeElement& b = shapesB->elements[j];
      if (b.size == kFloatZero || b.centre.w == kFloatZero) continue;
      if (!SpheresOverlap(a.centre, a.size, b.centre, b.size)) continue;
      out->inputWord = (out->inputWord & 0x00FFFFFFu) | (1u << 24);
      out->elementA = i;
      out->elementB = j;
      // The midpoint ignores the radii: centres at x 0 and 4 with radii 3 and 1 give x 2, not the
      // 3 where the surfaces meet.
      out->point = Vector4{(a.centre.x + b.centre.x) * 0.5f, (a.centre.y + b.centre.y) * 0.5f,
                           (a.centre.z + b.centre.z) * 0.5f, 1.0f};
      return;
    }
  }
}

// The old pointers are dropped, not freed, so a set that owns storage must go through
// FreeShapeElements first.
void BuildShapeElements(ShapeSet* set, int32_t n) {
  if (set == nullptr) return;
  set->elementCount = 0;
  set->capacity = 0;
  set->elementTable = nullptr;
  set->elements = nullptr;
  if (n <= 0) return;
  const uint32_t count = uint32_t(n);
  // A size that does not fit in 32 bits asks for 0xFFFFFFFF bytes, which
  // the heap refuses.
  constexpr uint32_t kEntryBytes = uint32_t(sizeof(ShapeElement*));
  constexpr uint32_t kElementBytes = uint32_t(sizeof(ShapeElement));
  const uint32_t tableBytes = count > 0xFFFFFFFFu / kEntryBytes ? 0xFFFFFFFFu : count * kEntryBytes;
  const uint32_t blockBytes = count > 0xFFFFFFFFu / kElementBytes ? 0xFFFFFFFFu : count * kElementBytes;
  void* table = AllocHeapBlock(tableBytes, kAllocArray);
  void* block = table != nullptr ? AllocHeapBlock(blockBytes, kAllocArray) : nullptr;
  // A failed allocation leaves the set empty instead of filling through a
  // missing table or block.
  if (table == nullptr || block == nullptr) {
    if (table != nullptr) HeapFree(table, kAllocArray);
    EngineLog().error("shape set: no storage for {} elements", n);
    return;
  }
  set->elementTable = static_cast<ShapeElement**>(table);
  set->elements = static_cast<ShapeElement*>(block);
  for (int32_t i = 0; i < n; ++i) {
    ShapeElement* e = new (&set->elements[i]) ShapeElement{};
    set->elementTable[i] = e;
    // With w 1 a fresh element already counts as active, so FloatKernelU includes it as a point at
    // the origin until it is placed.
    e->centre = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    e->size = 0.0f;
    e->flags = 0;
  }
  set->elementCount = n;
  set->capacity = n;
}

// Capacity is not consulted to tell who owns the storage, so a set over borrowed arrays must not
// be passed here.
void FreeShapeElements(ShapeSet* set) {
  if (set == nullptr) return;
  if (set->elements != nullptr) HeapFree(set->elements, kAllocArray);
  set->elements = nullptr;
  if (set->elementTable != nullptr) HeapFree(set->elementTable, kAllocArray);
  set->elementTable = nullptr;
  set->elementCount = 0;
  set->capacity = 0;
}

void FloatKernelL(ShapeSet* set) {
  if (set == nullptr) return;
  set->boundCentre = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
  set->boundRadius = 0.0f;
}

// Worked on x: a bound at 0 with radius 1 and an element at 4 with radius 1 span -1..1 and 3..5;
// the merged span -1..5 gives centre 2 and radius 3.
void MergeSphereBounds(Vector4* centre, float* radius, const ShapeElement& element) {
  const float ar = *radius;
  const float br = element.size;
  float aMin[3] = {centre->x - ar, centre->y - ar, centre->z - ar};
  float aMax[3];
  const float bMin[3] = {element.centre.x - br, element.centre.y - br, element.centre.z - br};
  float bMax[3];
  const float aExtent = kBoxExtentFactor * ar;
  const float bExtent = kBoxExtentFactor * br;
  for (int k = 0; k < 3; ++k) {
    aMax[k] = aMin[k] + aExtent;
    bMax[k] = bMin[k] + bExtent;
  }
  bool marked[3] = {false, false, false};
  for (int k = 0; k < 3; ++k) {
    if (bMax[k] > aMax[k]) {
      aMax[k] = bMax[k];
      marked[k] = true;
    }
    if (bMin[k] < aMin[k]) {
      aMin[k] = bMin[k];
      marked[k] = true;
    }
  }
  float* c[3] = {&centre->x, &centre->y, &centre->z};
  for (int k = 0; k < 3; ++k) {
    if (marked[k]) *c[k] = kMidpointFactor * (aMax[k] + aMin[k]);
  }
  float r = centre->x - aMin[0];
  if (r < centre->y - aMin[1]) r = centre->y - aMin[1];
  if (r < centre->z - aMin[2]) r = centre->z - aMin[2];
  *radius = r;
}

void FloatKernelU(ShapeSet* set) {
  if (set == nullptr || set->elements == nullptr || set->elementCount <= 0) return;
  bool any = false;
  for (int32_t i = 0; i < set->elementCount; ++i) {
    const ShapeElement& e = set->elements[i];
    if (e.centre.w == 0.0f) continue;
    if (!any) {
      // The first active element replaces the previous bounds, so they can shrink from one call to
      // the next and need no FloatKernelL beforehand.
      set->boundCentre = e.centre;
      set->boundRadius = e.size;
      any = true;
    } else {
      MergeSphereBounds(&set->boundCentre, &set->boundRadius, e);
    }
  }
}

int32_t FloatKernelO(const Vector4& centreA, float radiusA, const Vector4& centreB, float radiusB) {
  const float d =
      Vec3Distance(Vector3{centreA.x, centreA.y, centreA.z}, Vector3{centreB.x, centreB.y, centreB.z});
  const float s = radiusA + radiusB;
  return s > d ? 1 : 0;
}

namespace {

// Per-axis box test in the given axis order.
int32_t AxisBoxesOverlap(const Vector4& a, float ra, const Vector4& b, float rb, const int (&order)[3]) {
  // The boxes are looser than the spheres: radii 2.5 each with centres 4 apart on both x and y
  // pass, since 4 <= 5, though the distance is about 5.66.
  const float s = ra + rb;
  const float ac[3] = {a.x, a.y, a.z};
  const float bc[3] = {b.x, b.y, b.z};
  for (int axis : order) {
    float d = ac[axis] - bc[axis];
    if (d < 0.0f) d = -d;
    if (d > s) return 0;
  }
  return 1;
}

}  // namespace

int32_t SphereBoxesOverlap(const Vector4& centreA, float radiusA, const Vector4& centreB, float radiusB) {
  static constexpr int kOrderXYZ[3] = {0, 1, 2};
  return AxisBoxesOverlap(centreA, radiusA, centreB, radiusB, kOrderXYZ);
}

int32_t ElementSphereBoxesOverlap(const ShapeElement& element, const Vector4& centre, float radius) {
  static constexpr int kOrderXZY[3] = {0, 2, 1};
  return AxisBoxesOverlap(element.centre, element.size, centre, radius, kOrderXZY);
}

void FindTouchingElementPair(ElementPairHit* out, const ShapeSet* first, const ShapeSet* second) {
  if (out == nullptr) return;
  out->hit = 0;
  if (first == nullptr || second == nullptr || first->elements == nullptr || second->elements == nullptr)
    return;
  if (SphereBoxesOverlap(first->boundCentre, first->boundRadius, second->boundCentre, second->boundRadius) ==
      0)
    return;
  for (int32_t i = 0; i < first->elementCount; ++i) {
    const ShapeElement& a = first->elements[i];
    if (a.centre.w == 0.0f) continue;
    if (ElementSphereBoxesOverlap(a, second->boundCentre, second->boundRadius) == 0) continue;
    for (int32_t j = 0; j < second->elementCount; ++j) {
      const ShapeElement& b = second->elements[j];
      if (b.centre.w == 0.0f || (b.flags & 0x08u) != 0) continue;
      if (FloatKernelO(a, b) == 0) continue;
      // Byte indices limit both sets to 256 elements; index 256 would be stored as 0.
      out->indexFirst = uint8_t(i);
      out->indexSecond = uint8_t(j);
      out->hit = 1;
      return;
    }
  }
}

namespace {

// The sphere merge on bare records: a (centre, radius, flags) grows around
// b; the records swap when a is the smaller.
void MergeSphereRecords(Vector4* ac, float* ar, uint32_t* af, Vector4* bc, float* br, uint32_t* bf) {
  // Worked case: a at x 0 with radius 2 and b at x 5 with radius 1 give d 5, radius 0.5 * 8 = 4
  // and t 0.4, so the centre moves to x 2 and the result spans -2..6.
  const float d = Vec3Distance(Vector3{ac->x, ac->y, ac->z}, Vector3{bc->x, bc->y, bc->z});
  if (*ar > *br + d) return;
  if (d + *ar < *br) {
    *ac = *bc;
    *ar = *br;
    *af = *bf;
    return;
  }
  // The shift below is measured from the larger sphere's centre, so a must hold the larger one;
  // its flags travel with it.
  if (*ar < *br) {
    std::swap(*ac, *bc);
    std::swap(*ar, *br);
    std::swap(*af, *bf);
  }
  const float larger = *ar;
  const float r = kMidpointFactor * (d + *ar + *br);
  *ar = r;
  // Equal centres get here only with equal radii, so the radius is already right and the division
  // by d must be skipped.
  if (d != 0.0f) {
    const float t = (r - larger) / d;
    const float u = 1.0f - t;
    ac->x = bc->x * t + ac->x * u;
    ac->y = bc->y * t + ac->y * u;
    ac->z = bc->z * t + ac->z * u;
    ac->w = bc->w * t + ac->w * u;
  }
}

}  // namespace

void MergeSpheres(ShapeElement* a, ShapeElement* b) {
  if (a == nullptr || b == nullptr) return;
  MergeSphereRecords(&a->centre, &a->size, &a->flags, &b->centre, &b->size, &b->flags);
}

void MergeBoundSphere(Vector4* centreA, float* radiusA, const Vector4& centreB, float radiusB) {
  if (centreA == nullptr || radiusA == nullptr) return;
  // The merge may swap its two records, so it works on copies of b and throwaway flags.
  Vector4 b = centreB;
  float rb = radiusB;
  uint32_t flagsA = 0, flagsB = 0;
  MergeSphereRecords(centreA, radiusA, &flagsA, &b, &rb, &flagsB);
}

int32_t TriangleFacesViewer(const Vector4 points[3], const Matrix4& m) {
  Vector4 q[3];
  for (int i = 0; i < 3; ++i) {
    q[i] = points[i];
    TransformVectorByTranspose(&q[i], m);
    const float s = 1.0f / q[i].w;
    q[i].x = q[i].x * s;
    q[i].z = q[i].z * s;
    q[i].y = -(q[i].y * s);
    // The negated comparison also refuses a NaN w, which a plain <= 0 test would let through.
    if (!(q[i].w > 0.0f)) return 0;
  }
  // Positive means clockwise on screen: (0, 0), (1, 0), (1, 1) with y down give 1 * 1 - 0 * 0 = 1.
  // An edge-on triangle gives 0, not facing.
  const float area = (q[2].y - q[1].y) * (q[1].x - q[0].x) - (q[1].y - q[0].y) * (q[2].x - q[1].x);
  return area > 0.0f ? 1 : 0;
}
