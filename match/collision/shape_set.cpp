#include "match/collision/shape_set.h"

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
    if (a.size == kFloatZero) continue;
    for (int32_t j = 0; j < shapesB->elementCount; ++j) {
      const ShapeElement& b = shapesB->elements[j];
      if (b.size == kFloatZero) continue;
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
