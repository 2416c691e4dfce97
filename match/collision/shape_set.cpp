#include "match/collision/shape_set.h"

#include <cmath>

#include "engine/math/matrix.h"
#include "match/fighter/fighter_data.h"

namespace {

bool SpheresOverlap(const Vector4& a, float ra, const Vector4& b, float rb) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  const float r = ra + rb;
  return dx * dx + dy * dy + dz * dz <= r * r;
}

}  // namespace

void TestShapeSetContact(ShapeContact* out, const ShapeSet* shapesA, const ShapeSet* shapesB) {
  if (out == nullptr) return;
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
      out->point = Vector4{(a.centre.x + b.centre.x) * 0.5f, (a.centre.y + b.centre.y) * 0.5f,
                           (a.centre.z + b.centre.z) * 0.5f, 1.0f};
      return;
    }
  }
}

void MergeBoundSphere(Vector4* centreA, float* radiusA, const Vector4& centreB, float radiusB) {
  const float dx = centreB.x - centreA->x;
  const float dy = centreB.y - centreA->y;
  const float dz = centreB.z - centreA->z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (*radiusA > radiusB + d) return;
  if (radiusB > *radiusA + d) {
    *centreA = centreB;
    *radiusA = radiusB;
    return;
  }
  Vector4 first = *centreA;
  float firstRadius = *radiusA;
  Vector4 second = centreB;
  if (radiusB > firstRadius) {
    first = centreB;
    firstRadius = radiusB;
    second = *centreA;
  }
  const float radius = (*radiusA + radiusB + d) * 0.5f;
  if (d != 0.0f) {
    const float t = (radius - firstRadius) / d;
    first.x = first.x + (second.x - first.x) * t;
    first.y = first.y + (second.y - first.y) * t;
    first.z = first.z + (second.z - first.z) * t;
  }
  *centreA = first;
  *radiusA = radius;
}

void FloatKernelU(ShapeSet* set) {
  if (set == nullptr || set->elements == nullptr) return;
  bool any = false;
  for (int32_t i = 0; i < set->elementCount; ++i) {
    const ShapeElement& e = set->elements[i];
    if (e.centre.w == 0.0f) continue;
    if (!any) {
      set->boundCentre = e.centre;
      set->boundRadius = e.size;
      any = true;
    } else {
      MergeBoundSphere(&set->boundCentre, &set->boundRadius, e.centre, e.size);
    }
  }
}

int32_t RopeFacingTest(const Vector4& p0, const Vector4& p1, const Vector4& p2, const Matrix4& m) {
  float x[3];
  float y[3];
  const Vector4* points[3] = {&p0, &p1, &p2};
  for (int i = 0; i < 3; ++i) {
    Vector4 t = *points[i];
    TransformVectorByTranspose(&t, m);
    if (!(t.w > 0.0f)) return 0;
    x[i] = t.x / t.w;
    y[i] = -(t.y / t.w);
  }
  return (x[1] - x[0]) * (y[2] - y[1]) - (y[1] - y[0]) * (x[2] - x[1]) > 0.0f ? 1 : 0;
}
