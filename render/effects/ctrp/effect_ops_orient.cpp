// Operations that turn items: the orientation at spawn (kind 21), the
// angular velocity at an age (26), the matrix spin (23), the oscillation of
// one property (31) and the view facing (35).
//
// Where these operations build a rotation from three angles they use the
// Euler vector rotation Rx * Ry * Rz (the fourth float is not used).
#include <cmath>

#include "engine/math/rotation.h"
#include "engine/random.h"
#include "render/effects/ctrp/detail/element_access.h"
#include "sdk/crt/crt.h"

using namespace ctrp_detail;

namespace {

// Kind 31's state: the phase angle and the byte-wrap flag.
struct OscillationState {
  uint32_t spareA;
  // Already scaled and wrapped by SetOscillationPhase, so it is added directly to the sine
  // argument.
  float phase;
  uint32_t wrapBytes;
  uint32_t spareB;
};
constexpr uint32_t kRandomColourKind = 25;
// The same parameter that RandomiseItemColour reads as its choice between wrapping and clamping.
constexpr uint32_t kWrapFlagParameter = 7;
constexpr uint32_t kSequenceMask = 0x7FFF;

// An angle in the parameter unit: one period off when it is not below the
// upper bound, then one on when below the lower bound.
float WrapParameterAngle(float a) {
  // Shifts by one period at most per side, so an angle several periods out stays out of range.
  if (!(a < kCtrpParamUpperBound)) a = a - kCtrpParamPeriod;
  if (a < kCtrpParamLowerBound) a = a + kCtrpParamPeriod;
  return a;
}

Matrix4 EulerRotation(float x, float y, float z) {
  Matrix4 m;
  MatrixRotationEulerVector(&m, Vector4{x * kCtrpAngleScale, y * kCtrpAngleScale, z * kCtrpAngleScale, 1.0f});
  return m;
}

int32_t AddToByte(uint8_t byte, float d, bool wrap) {
  // The change is truncated before it is added, so anything smaller than 1 in size leaves the byte
  // alone. 250 with 10.7 gives 260, stored as 255 when clamped or 4 when wrapped.
  const int32_t v = WrapAddSigned(int32_t(byte), TruncateSaturating(d));
  if (wrap) return int32_t(uint32_t(v) & 0xFFu);
  if (v < 0) return 0;
  return v > 255 ? 255 : v;
}

}  // namespace

// Sets the orientation of items at age 0 from base angles (parameters 0 to 2) and spreads (3 to
// 5). Draw mode 0 uses only the third angle, added to the item's flat angle; draw mode 1 is
// skipped; other modes write a matrix to the slot.
void InitItemOrientation(EffectElement* e) {
  if (DrawMode(e) == 1) return;
  const Matrix4 g = WithoutTranslation(Transform(e));
  if (Capacity(e) == 0) return;
  Matrix4* orientations = ItemMatrixChannel(Store(e));
  const LiveItems live(e);
  for (EffectItem& item : live) {
    if (item.age != 0) continue;
    float p[6];
    ReadFloatParams(e, p);
    float angle[3];
    for (uint32_t j = 0; j < 3; ++j) {
      angle[j] = p[j];
      // A zero spread takes no draw, so it does not advance the shared random word.
      if (NotZero(p[3 + j])) angle[j] = angle[j] + RandomSignedGlobal() * p[3 + j];
      angle[j] = WrapParameterAngle(angle[j]);
    }
    if (DrawMode(e) == 0) {
      item.angle = WrapAngleOnce(std::fma(angle[2], kCtrpAngleScale, item.angle));
      continue;
    }
    Matrix4 m = EulerRotation(angle[0], angle[1], angle[2]);
    // The item's own rotation is the left factor, followed by the emission frame and then the
    // group's rotation; swapping the products would give a different orientation.
    if (GetParamInt32(e, 6) != 0) {
      MatrixMultiplyInPlace(&m, Record(e)->emissionFrame);
      MatrixMultiplyInPlace(&m, g);
    }
    if (orientations != nullptr) orientations[live.IndexOf(item)] = m;
  }
}

void InitItemAngularVelocity(EffectElement* e) {
  if (Frame(e) == 0) e->randomWord = uint32_t(crt::rand());
  // Draws advance only this copy; the element's word keeps the value it was given at frame 0
  // unless another operation changes it.
  uint32_t local = e->randomWord;
  const int32_t age = GetParamInt32(e, 0);
  const float base = GetParamFloat(e, 1);
  const float spread = GetParamFloat(e, 2);
  for (EffectItem& item : LiveItems(e)) {
    const int32_t a = item.age;
    if (age > a || WrapSubSigned(a, age) != 0) continue;
    const float r = RandomSigned(&local);
    const float w = std::fma(r, spread, base) * kCtrpAngleScale;
    // Base plus spread may lie several periods out, so the wrap is repeated here rather than done
    // once.
    item.angularVelocity = WrapAngleRepeated(w);
  }
}

// Turns each item's matrix a little further on every pass. The sequence restarts from the
// element's word each time and the word is not written back, so while word and parameters stay the
// same, a slot gets the same three angles every pass and spins steadily.
void SpinItemMatrices(EffectElement* e) {
  if (DrawMode(e) != 2) return;
  if (Frame(e) == 0) e->randomWord = NextRandomSecondary();
  uint32_t s = e->randomWord;
  const int32_t first = GetParamInt32(e, 6);
  const int32_t end = GetParamInt32(e, 7);
  const uint32_t n = Capacity(e);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    float p[6];
    for (uint32_t k = 0; k < 6; ++k) p[k] = GetParamFloat(e, k);
    float angle[3];
    for (uint32_t j = 0; j < 3; ++j) {
      // Uses the low 15 bits, although the sequence itself runs on 16.
      const float x = float(s & kSequenceMask);
      float u = std::fma(x, kCtrpSequenceScale, -kCtrpCentring);
      u = u * kCtrpSignedStretch;
      angle[j] = std::fma(u, p[3 + j], p[j]);
      if (angle[j] > kCtrpParamUpperBound) angle[j] = angle[j] - kCtrpParamPeriod;
      // Multiplier 5 with increment 1 visits all 65536 values before repeating. Starting from 1 it
      // goes 6, 31, 156.
      s = (5 * s + 1) & 0xFFFF;
    }
    const EffectItem& item = items[i];
    // Tested only after the draws: every slot must use up its three steps, or an item's death
    // would change the angles of all the slots after it.
    if (!Live(item) || first > int32_t(item.age)) continue;
    // The end age is exclusive, and 0 or less means no end.
    if (end > 0 && uint32_t(item.age) >= uint32_t(end)) continue;
    const Matrix4 q = EulerRotation(angle[0], angle[1], angle[2]);
    if (Matrix4* m = GetItemMatrix(Group(e), i)) MatrixMultiplyInPlace(m, q);
  }
}

// Prefers the first element of this kind whose frame window, wordA up to but not including wordB,
// holds the current frame. Failing that it answers the last element of the kind, active or not,
// and null only when there is none.
EffectElement* FindActiveElement(const EffectGroup* group, uint32_t kind) {
  const EffectGroupRecord* d = group->record;
  const uint32_t count = d->header.elementCount;
  if (count == 0 || d->elements == nullptr) return nullptr;
  EffectElement* result = nullptr;
  for (uint32_t j = 0; j < count; ++j) {
    EffectElement* element = &d->elements[j];
    if (element->kindId != kind) continue;
    result = element;
    const uint32_t f = ReadSet(group).frameCounter->load();
    if (f < element->wordA || f >= element->wordB) continue;
    return element;
  }
  return result;
}

void SetOscillationPhase(EffectElement* e) {
  OscillationState* s = State<OscillationState>(e);
  *s = OscillationState{};
  // Targets 0 to 2 are colour bytes. They take over the wrap setting of the group's random colour
  // element, so both operations treat overflow alike; without such an element the bytes are
  // clamped.
  if (GetParamInt64(e, 0) <= 2) {
    if (const EffectElement* h = FindActiveElement(Group(e), kRandomColourKind))
      s->wrapBytes = GetParamInt64(h, kWrapFlagParameter);
  }
  const float base = GetParamFloat(e, 3);
  const float spread = GetParamFloat(e, 4);
  const float r = RandomForItem(e);
  const float t = std::fma(r, spread, base) * kCtrpAngleScale;
  s->phase = WrapAngleOnce(t);
}

// Adds only the change in the sine since the previous age, so the property swings around whatever
// value it had and other operations can move it too. With amplitude 10 and a quarter turn per age,
// starting at angle 0, the additions run 10, -10, -10, 10 and cancel over a full turn.
void OscillateItemProperty(EffectElement* e) {
  const OscillationState* s = State<OscillationState>(e);
  const uint32_t target = GetParamInt64(e, 0);
  const float amplitude = GetParamFloat(e, 1);
  const float w = GetParamFloat(e, 2) * kCtrpAngleScale;
  const float spread = GetParamFloat(e, 4) * kCtrpAngleScale;
  // A copy, so that each slot draws the same offset on every pass while the element's word is
  // unchanged; a new offset each time would break the cancelling of the steps.
  uint32_t local = e->randomWord;
  const uint32_t n = Capacity(e);
  if (n == 0) return;
  uint8_t* colours = ItemColourChannel(Store(e));
  const bool wrap = s->wrapBytes != 0;
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    float p = 0.0f;
    if (NotZero(spread)) p = RandomSeeded(&local, int32_t(e->seedA) + 300, int32_t(e->seedB) + 750) * spread;
    // t is the angle at the previous age; adding w below gives the one at the current age.
    float t = std::fma(float(int32_t(item.age) - 1), w, p);
    t = t + s->phase;
    t = WrapAlternating(t, kAngleLowerBound, kAngleUpperBound, kAnglePeriod);
    const float u = WrapAngleOnce(t + w);
    const float d = (SineF(u) - SineF(t)) * amplitude;
    switch (target) {
      case kOscillateFirstColourByte:
      case kOscillateSecondColourByte:
      case kOscillateThirdColourByte: {
        // The target number is itself the byte's offset in the four-byte colour entry.
        uint8_t& byte = colours[size_t(i) * 4 + target];
        byte = uint8_t(AddToByte(byte, d, wrap));
        break;
      }
      case kOscillateOpacity:
        item.opacity = uint8_t(AddToByte(item.opacity, d, wrap));
        break;
      case kOscillatePositionX:
        item.position.x = item.position.x + d;
        break;
      case kOscillatePositionY:
        item.position.y = item.position.y + d;
        break;
      case kOscillatePositionZ:
        item.position.z = item.position.z + d;
        break;
      case kOscillateAngle:
        item.angle = WrapAngleOnce(std::fma(d, kCtrpAngleScale, item.angle));
        break;
      case kOscillateAngularVelocity:
        item.angularVelocity = WrapAngleOnce(std::fma(d, kCtrpAngleScale, item.angularVelocity));
        break;
      case kOscillateScale:
        item.scaleX = item.scaleX + d;
        item.scaleY = item.scaleY + d;
        break;
      default:
        break;
    }
  }
}

// Builds one rotation from the current view and gives it to every live item. It replaces the
// stored matrix, so an orientation or spin written there earlier is lost. Parameters 0 to 2 switch
// the three axes on.
void FaceItemsToView(EffectElement* e) {
  Matrix4* orientations = ItemMatrixChannel(Store(e));
  if (orientations == nullptr) return;
  const EffectDataRoot* root = Record(e)->root;
  if (root == nullptr) return;
  // The low bit of the read index picks one of the two view slots.
  const Matrix4* view = root->viewMatrixSlots[root->readIndex.load() & 1];
  if (view == nullptr) return;
  Matrix4 a = WithoutTranslation(*view);
  const uint32_t sw[3] = {GetParamInt64(e, 0), GetParamInt64(e, 1), GetParamInt64(e, 2)};
  // With no axis switched on the stored orientations stay as they are.
  if (sw[0] == 0 && sw[1] == 0 && sw[2] == 0) return;
  Matrix4 b = Identity();
  // With all three axes on, the whole view rotation is used at once; otherwise each chosen axis
  // gets its own angle and the others stay 0.
  if (sw[0] != 0 && sw[1] != 0 && sw[2] != 0) {
    FloatKernelM(&a, a);
    b = a;
  } else {
    const Vector3 origin{0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};
    for (uint32_t j = 0; j < 3; ++j) {
      if (sw[j] == 0) continue;
      float angle;
      if (j == 0) {
        // Turns one unit axis by the view rotation, then measures its direction from selected
        // components; each of the three cases uses a different axis and component order.
        const Vector4 w = Times({0.0f, 0.0f, 1.0f, 1.0f}, a);
        angle = YawBetweenPointsRaw(origin, Vector3{w.z, 0.0f, w.y});
      } else if (j == 1) {
        const Vector4 w = Times({1.0f, 0.0f, 0.0f, 1.0f}, a);
        angle = YawBetweenPointsRaw(origin, Vector3{w.x, w.y, w.z});
      } else {
        const Vector4 w = Times({0.0f, 1.0f, 0.0f, 1.0f}, a);
        angle = YawBetweenPointsRaw(origin, Vector3{w.y, 0.0f, w.x});
      }
      angles[j] = WrapAngleOnce(angle * kCtrpMirrorFactor);
    }
    MatrixRotationEulerVector(&b, Vector4{angles[0], angles[1], angles[2], 1.0f});
  }
  const uint32_t n = Capacity(e);
  EffectItem* items = Items(e);
  for (uint32_t i = 0; i < n; ++i)
    if (Live(items[i])) orientations[i] = b;
}
