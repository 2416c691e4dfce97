// Item operations on velocity, opacity, binding and spin: acceleration in
// an age window (kind 1), the fade (kind 2), the binding at an age (6),
// the spin (5) and the three velocity operations (8, 10, 11).
#include <cmath>

#include "render/effects/ctrp/detail/element_access.h"

using namespace ctrp_detail;

namespace {

// NaN fails both tests and is returned as it came.
float ClampToCeiling(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > kCtrpOpacityCeiling) return kCtrpOpacityCeiling;
  return v;
}

// The fade's three slopes in the element's state block.
struct FadeSlopes {
  // Opacity change per frame of age, scaled so that a fade covers the whole range up to the
  // ceiling in its given length.
  float fadeIn;
  float fadeOut;
  float wave;
};

}  // namespace

// Adds a constant step to the velocity of live items within an age window. The window excludes its
// end, and an end of 0 leaves it open: 10 and 20 cover ages 10 to 19. Unless parameter 3 is set,
// the step is turned with the group, without its translation.
void AccelerateItems(EffectElement* e) {
  const Matrix4 g = WithoutTranslation(Transform(e));
  const uint32_t n = Capacity(e);
  Vector4 a{GetParamFloat(e, 0), -GetParamFloat(e, 1), GetParamFloat(e, 2), 1.0f};
  if (GetParamInt64(e, 3) == 0) a = Times(a, g);
  const uint32_t first = GetParamInt64(e, 4);
  const uint32_t end = GetParamInt64(e, 5);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    if (!Live(item) || item.age < first || (end != 0 && item.age >= end)) continue;
    item.velocity.x = item.velocity.x + a.x;
    item.velocity.y = item.velocity.y + a.y;
    item.velocity.z = item.velocity.z + a.z;
  }
}

void SetUpItemFade(EffectElement* e) {
  FadeSlopes* s = State<FadeSlopes>(e);
  const float p0 = GetParamFloat(e, 0);
  const float p1 = GetParamFloat(e, 1);
  const int32_t h = TruncateSaturating(GetParamFloat(e, 2));
  const float p3 = GetParamFloat(e, 3);
  const float p4 = GetParamFloat(e, 4);
  // A zero length would divide by zero, so the full ceiling is used as the slope.
  s->fadeIn = p0 == 0.0f ? kCtrpOpacityCeiling : kCtrpOpacityCeiling / p0;
  s->fadeOut = p1 == 0.0f ? kCtrpOpacityCeiling : kCtrpOpacityCeiling / p1;
  float wave = 0.0f;
  if (h != 0) {
    // The slope is spread over the truncated half period. When that is 0 the wave stays flat.
    wave = (p3 - p4) / float(h);
    if (wave < 0.0f) wave = wave * kCtrpMirrorFactor;
  }
  s->wave = wave;
}

void FadeItems(EffectElement* e) {
  const FadeSlopes* s = State<FadeSlopes>(e);
  for (EffectItem& item : LiveItems(e)) {
    const uint32_t a = item.age;
    float v;
    // Fade-in is tested first, so it wins over the fade-out when an item's life is too short for
    // both.
    if (a < GetParamInt64(e, 0)) {
      v = ClampToCeiling(float(a) * s->fadeIn);
    } else {
      const int32_t left = int32_t(item.lifetime) - int32_t(a);
      const int32_t fadeOut = GetParamInt32(e, 1);
      if (left < fadeOut) {
        // With a fade-out of 20 frames and 5 left, 15 steps of a twentieth have been taken off,
        // leaving a quarter of the ceiling.
        v = ClampToCeiling(std::fma(-s->fadeOut, float(WrapSubSigned(fadeOut, left)), kCtrpOpacityCeiling));
        // An item is still live when its age equals its lifetime, so left can be 0 here; that last
        // frame is forced to exactly zero.
        if (left <= 0) v = 0.0f;
      } else {
        v = kCtrpOpacityCeiling;
      }
    }
    if (GetParamInt32(e, 2) != 0) {
      const int32_t h = TruncateSaturating(GetParamFloat(e, 2));
      const int32_t period = WrapAddSigned(h, h);
      // A period whose double wraps to 0 has no phase but 0.
      const int32_t phase = SignedRemainder(int32_t(a), period);
      float w;
      // The wave climbs from parameter 4 to parameter 3 in the first half and returns in the
      // second. With 50, 100 and a half period of 10 the slope is 5: phase 4 gives 70, phase 10
      // gives 100 and phase 14 gives 80.
      if (phase < h)
        w = std::fma(float(phase), s->wave, GetParamFloat(e, 4));
      else
        w = std::fma(-float(WrapSubSigned(phase, h)), s->wave, GetParamFloat(e, 3));
      const float jitter = RandomSignedGlobal();
      w = std::fma(jitter, GetParamFloat(e, 5), w);
      const float m = w * kCtrpByteScale;
      // The wave multiplies the fade and doesn't replace it. The second clamp is needed because
      // the jitter can push the product out of range.
      v = ClampToCeiling(m * v);
    }
    item.opacity = LowByteOf(v);
  }
}

void SetItemBindingAtAge(EffectElement* e) {
  const uint32_t age = GetParamInt64(e, 0);
  const uint32_t n = Capacity(e);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    // Acts at one exact age, and the binding then stays. The number is cut to a byte, so 257
    // becomes 1.
    if (Live(item) && item.age == age) item.resourceIndex = uint8_t(GetParamInt64(e, 1));
  }
}

void SpinItems(EffectElement* e) {
  if (DrawMode(e) == 1) return;
  const float q0 = kCtrpAngleScale * GetParamFloat(e, 0);
  const float q1 = GetParamFloat(e, 1) * kCtrpAngleScale;
  const float a0 = GetParamFloat(e, 2) * kCtrpAngleScale;
  const float a1 = GetParamFloat(e, 3) * kCtrpAngleScale;
  const uint32_t start = GetParamInt64(e, 6);
  const uint32_t end = GetParamInt64(e, 7);
  for (EffectItem& item : LiveItems(e)) {
    const uint32_t a = item.age;
    if (a < start || (end != 0 && a >= end)) continue;
    // At the start age the angular velocity is replaced, not added to, and the acceleration below
    // is applied in the same update.
    if (a == start) item.angularVelocity = WrapAngleOnce(std::fma(RandomSignedGlobal(), q1, q0));
    // A random number is drawn here only when there is a spread, so that setting also changes how
    // far the shared random sequence advances.
    const float c = NotZero(a1) ? std::fma(RandomSignedGlobal(), a1, a0) : a0;
    item.angularVelocity = WrapAngleOnce(item.angularVelocity + c);
  }
}

void ScaleItemVelocity(EffectElement* e) {
  const float fz = float(GetParamInt64(e, 4)) * kCtrpFactorScale;
  const float fy = float(GetParamInt64(e, 3)) * kCtrpFactorScale;
  const float fx = float(GetParamInt64(e, 2)) * kCtrpFactorScale;
  const uint32_t first = GetParamInt64(e, 0);
  const uint32_t end = GetParamInt64(e, 1);
  const uint32_t n = Capacity(e);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    if (!Live(item) || item.age < first || item.age >= end) continue;
    const float jx = GetParamFloat(e, 5) * RandomSignedGlobal();
    const float jy = GetParamFloat(e, 6) * RandomSignedGlobal();
    const float jz = GetParamFloat(e, 7) * RandomSignedGlobal();
    item.velocity.x = (fx + jx) * item.velocity.x;
    item.velocity.y = (fy + jy) * item.velocity.y;
    item.velocity.z = (fz + jz) * item.velocity.z;
  }
}

// Computes a fresh velocity from the age alone, owing nothing to the old one. Parameter 2 runs
// along the x axis, and the sideways part grows with age while turning about that axis: with 2 and
// 0.5, age 4 gives a length of 4 at four times the angle step.
void SpiralItemVelocity(EffectElement* e) {
  const float u = WrapAngleOnce(kCtrpAngleScale * GetParamFloat(e, 3));
  const Matrix4 g = WithoutTranslation(Transform(e));
  const Matrix4& frame = Record(e)->emissionFrame;
  for (EffectItem& item : LiveItems(e)) {
    const float a = float(item.age);
    const float y = std::fma(GetParamFloat(e, 1), a, GetParamFloat(e, 0));
    const float angle = WrapAngleRepeated(a * u);
    Vector4 v{GetParamFloat(e, 2), y, 0.0f, 1.0f};
    RotateX(&v, angle);
    v = Times(Times(v, frame), g);
    StoreHomogeneousB(&item, v);
  }
}

void AimItemVelocity(EffectElement* e) {
  const uint32_t age = GetParamInt64(e, 0);
  const uint32_t away = GetParamInt64(e, 2);
  const float speed = GetParamFloat(e, 3);
  const EffectGroupRecord* d = Record(e);
  const uint32_t n = Capacity(e);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    if (!Live(item) || item.age != age) continue;
    const Matrix4& g = Transform(e);
    // The centre is the group's translation plus its position offset, and the direction runs from
    // there to the item.
    const float cx = g.at(3, 0) + d->positionOffset.x;
    const float cy = d->positionOffset.y + g.at(3, 1);
    const float cz = g.at(3, 2) + d->positionOffset.z;
    Vector4 direction{item.position.x - cx, item.position.y - cy, item.position.z - cz, item.position.w};
    const float distance = Vec3Length(Vector3{direction.x, direction.y, direction.z});
    float s = speed;
    // A speed of zero or less means that the item keeps its present speed.
    if (s <= 0.0f) s = Vec3Length(Vector3{item.velocity.x, item.velocity.y, item.velocity.z});
    // Trims the lifetime to the travel time and evens out the speed to match. A distance of 10 at
    // speed 3 takes 3 + 1 = 4 frames, so the speed becomes 2.5 and four steps cover exactly 10. An
    // item at rest is skipped, as its speed is the divisor.
    if (GetParamInt64(e, 1) != 0 && s > 0.0f) {
      const int32_t frames = WrapAddSigned(TruncateSaturating(distance / s), 1);
      item.lifetime = uint16_t(uint32_t(item.age) + uint32_t(frames));
      s = distance / float(frames);
    }
    // Must follow the distance measurement, since it overwrites the vector in place.
    Vec3Normalize(&direction);
    // The vector points outwards, so the negative sign sends the item towards the centre.
    const float k = away == 0 ? -s : s;
    direction.x = direction.x * k;
    direction.y = direction.y * k;
    direction.z = direction.z * k;
    StoreHomogeneousB(&item, direction);
  }
}
