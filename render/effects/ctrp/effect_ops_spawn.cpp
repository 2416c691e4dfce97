// Operations on the velocity of items as they spawn or reach an age: the
// spawn scatter (kind 20), the velocity at an age (28) and the spawn
// velocity ramp (33).
#include <cmath>

#include "render/effects/ctrp/detail/element_access.h"

using namespace ctrp_detail;

namespace {

// Added to the element's seed so that a seed of 0 still gives a non-zero multiplier.
constexpr uint32_t kLocalSeedBase = 33;

// v's x, y, z turned by the rotation parts of the emission frame and then
// of the group's transform (translations left out).
Vector4 TurnedByGroup(const EffectElement* e, const Vector4& v, const Matrix4& groupMatrix) {
  const Matrix4 f = WithoutTranslation(Record(e)->emissionFrame);
  const Matrix4 g = WithoutTranslation(groupMatrix);
  Matrix4 c = Identity();
  // The vector rides in the last row, so as the left factor it is turned first by the emission
  // frame and then by the group.
  SetRow(&c, 3, {v.x, v.y, v.z, v.w});
  MatrixMultiplyInPlace(&c, f);
  MatrixMultiplyInPlace(&c, g);
  return Row(c, 3);
}

}  // namespace

// Adds a base velocity (parameters 0 to 2) and a random scatter (3 to 5) to what items of age 0
// already have, unlike SetItemVelocityAtAge, which replaces the velocity.
void ScatterSpawnVelocity(EffectElement* e) {
  const Matrix4 group = Transform(e);
  uint32_t local = RandomStepGlobal() * (uint32_t(e->seedB) + kLocalSeedBase);
  if (Capacity(e) == 0) return;
  for (EffectItem& item : LiveItems(e)) {
    if (item.age != 0) continue;
    float p[6];
    ReadFloatParams(e, p);
    Vector4 v{0.0f, 0.0f, 0.0f, 1.0f};
    // When the spreads do not add up to more than 0, the per-item draws are skipped and only the
    // base is added.
    if ((p[4] + p[5]) + p[3] > 0.0f) {
      v.x = RandomForItem(e);
      v.y = RandomSignedGlobal();
      v.z = RandomSigned(&local);
      Vec3Normalize(&v);
      const float s = RandomSignedGlobal();
      // One signed length is shared by the three axes of the unit direction, so the scatter fills
      // an ellipsoid shaped by the spreads, not a box.
      v.x = (s * v.x) * p[3];
      v.y = (s * v.y) * p[4];
      v.z = (s * v.z) * p[5];
    }
    v.x = v.x + p[0];
    v.y = v.y + p[1];
    v.z = v.z + p[2];
    // Zero asks for the turn here, whereas parameter 7 of SetItemVelocityAtAge asks for it when
    // non-zero.
    if (GetParamInt32(e, 6) == 0) v = TurnedByGroup(e, {v.x, v.y, v.z, 1.0f}, group);
    item.velocity.x = item.velocity.x + v.x;
    item.velocity.y = item.velocity.y + v.y;
    item.velocity.z = item.velocity.z + v.z;
  }
}

void SetItemVelocityAtAge(EffectElement* e) {
  const uint32_t n = Capacity(e);
  uint32_t local = RandomStepGlobal() * (uint32_t(e->seedA) + kLocalSeedBase);
  const int32_t age = GetParamInt32(e, 0);
  float p[7];
  for (uint32_t k = 1; k <= 6; ++k) p[k] = GetParamFloat(e, k);
  const int32_t turned = GetParamInt32(e, 7);
  const Matrix4& group = Transform(e);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    if (!Live(item) || int32_t(item.age) != age) continue;
    Vector4 v{0.0f, 0.0f, 0.0f, 1.0f};
    v.x = RandomForItem(e) * p[4];
    v.y = RandomSignedGlobal() * p[5];
    v.z = RandomSigned(&local) * p[6];
    if (GetParamInt32(e, 8) != 0) {
      Vec3Normalize(&v);
      // Gives every draw the same length: spreads 3, 4 and 0 make it 5, and only the direction
      // stays random. The base is added afterwards, so it is not rescaled.
      const float m = std::sqrt(std::fma(p[6], p[6], std::fma(p[4], p[4], p[5] * p[5])));
      v.x = v.x * m;
      v.y = v.y * m;
      v.z = v.z * m;
    }
    v.x = v.x + p[1];
    v.y = v.y + p[2];
    v.z = v.z + p[3];
    if (turned == 0)
      StoreHomogeneousB(&item, v);
    else
      StoreHomogeneousB(&item, TurnedByGroup(e, v, group));
  }
}

// Multiplies the velocity of items at age 0 by a factor that moves from parameter 2 to parameter 3
// between two frames. It scales what is already stored, so it affects only velocities written
// before it runs.
void RampSpawnVelocity(EffectElement* e) {
  const int32_t c = int32_t(Frame(e));
  const int32_t f0 = GetParamInt32(e, 0);
  const int32_t f1 = GetParamInt32(e, 1);
  if (c < f0) return;
  const float a = float(WrapSubSigned(c, f0));
  const float b = float(WrapSubSigned(f1, f0));
  float t;
  if (a > b)
    t = 1.0f;
  else if (!(b > 0.0f))
    t = 1.0f;
  else
    t = a / b;
  const float s2 = kCtrpFactorScale * GetParamFloat(e, 2);
  const float d = std::fma(GetParamFloat(e, 3), kCtrpFactorScale, -s2);
  const float s = std::fma(d, t, s2);
  const uint32_t n = Capacity(e);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    if (!Live(item) || item.age != 0) continue;
    item.velocity.x = item.velocity.x * s;
    item.velocity.y = item.velocity.y * s;
    item.velocity.z = item.velocity.z * s;
  }
}
