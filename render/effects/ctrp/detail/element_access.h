// What the element operations reach through their element: the owner
// group, its record, items and state sets, and small matrix and vector
// steps they all take. Internal to the element operation files.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/ctrp/effect_arith.h"
#include "render/effects/ctrp/effect_operations.h"
#include "render/effects/ctrp/effect_params.h"

namespace ctrp_detail {

inline EffectGroup* Group(const EffectElement* e) { return e->owner; }
inline EffectGroupRecord* Record(const EffectElement* e) { return e->owner->record; }
inline EffectItemStore* Store(const EffectElement* e) { return e->owner->itemStore; }
inline EffectItem* Items(const EffectElement* e) { return e->owner->itemStore->items; }
inline uint32_t Capacity(const EffectElement* e) { return e->owner->record->header.itemCapacity; }
inline uint32_t DrawMode(const EffectElement* e) { return e->owner->record->header.drawMode; }
// The frame counter through the write set.
inline uint32_t Frame(const EffectElement* e) { return WriteSet(e->owner).frameCounter->load(); }
inline void SetFrame(const EffectElement* e, uint32_t f) { WriteSet(e->owner).frameCounter->store(f); }
// The group's transform (channel 0 of the read set).
inline const Matrix4& Transform(const EffectElement* e) { return *ReadSet(e->owner).transform; }
template <typename T>
T* State(const EffectElement* e) {
  return reinterpret_cast<T*>(e->stateBlock);
}
inline bool Live(const EffectItem& item) { return IsItemLive(item.lifetime, item.age); }
// The element's first N float parameters.
template <size_t N>
void ReadFloatParams(const EffectElement* e, float (&p)[N]) {
  for (uint32_t k = 0; k < N; ++k) p[k] = GetParamFloat(e, k);
}

// The element's live items in store order, for a range-for: each item's
// liveness is looked at when the loop comes to it, after the items before
// it had their turn.
class LiveItems {
 public:
  explicit LiveItems(const EffectElement* e) : first_(Items(e)), end_(Items(e) + Capacity(e)) {}
  class Iterator {
   public:
    Iterator(EffectItem* at, EffectItem* end) : at_(at), end_(end) { SkipDead(); }
    EffectItem& operator*() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      SkipDead();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    void SkipDead() {
      while (at_ != end_ && !Live(*at_)) ++at_;
    }
    EffectItem* at_;
    EffectItem* end_;
  };
  Iterator begin() const { return {first_, end_}; }
  Iterator end() const { return {end_, end_}; }
  // The item's place in the store.
  uint32_t IndexOf(const EffectItem& item) const { return uint32_t(&item - first_); }

 private:
  EffectItem* first_;
  EffectItem* end_;
};

// A copy of m whose last row is (0, 0, 0, 1): its rotation and scale only.
inline Matrix4 WithoutTranslation(const Matrix4& m) {
  Matrix4 r = m;
  r.at(3, 0) = 0.0f;
  r.at(3, 1) = 0.0f;
  r.at(3, 2) = 0.0f;
  r.at(3, 3) = 1.0f;
  return r;
}
inline Vector4 Row(const Matrix4& m, int r) { return {m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; }
inline void SetRow(Matrix4* m, int r, const Vector4& v) {
  m->at(r, 0) = v.x;
  m->at(r, 1) = v.y;
  m->at(r, 2) = v.z;
  m->at(r, 3) = v.w;
}
inline Vector4 Times(Vector4 v, const Matrix4& m) {
  TransformVectorByTranspose(&v, m);
  return v;
}
// a x b, the platform's product.
inline Matrix4 Product(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  SdkMatrixMultiply(&r, a, b);
  return r;
}
inline Matrix4 Identity() {
  Matrix4 m;
  MatrixIdentity(&m);
  return m;
}
// The platform's single-precision sine.
inline float SineF(float a) { return float(std::sin(double(a))); }
// Rotations of a vector's first three floats (fused as the maths does them).
inline void RotateFirstThree(Vector4* v, void (*rotate)(Vector3*, float), float a) {
  Vector3 t{v->x, v->y, v->z};
  rotate(&t, a);
  v->x = t.x;
  v->y = t.y;
  v->z = t.z;
}
inline void RotateX(Vector4* v, float a) { RotateFirstThree(v, RotateVectorAboutX, a); }
inline void RotateY(Vector4* v, float a) { RotateFirstThree(v, RotateVectorAboutY, a); }
inline void RotateZ(Vector4* v, float a) { RotateFirstThree(v, RotateVectorAboutZ, a); }
// The value converted toward zero to 64 bits (saturating), low 8 bits.
inline uint8_t LowByteOf(float v) { return uint8_t(SaturateToLow32(v)); }
inline bool NotZero(float v) { return !(v == 0.0f); }

}  // namespace ctrp_detail
