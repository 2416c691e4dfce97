// Operations on the group's settings rather than its items: the move and
// turn (kind 7), the loop (9), the emission shape (3, 29, 32, 34), the
// motion orientation (4), the texture rectangle and blend code (17) and
// the emission period with the slots' re-use delays (30).
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/math/rotation.h"
#include "render/effects/ctrp/detail/element_access.h"

using namespace ctrp_detail;

namespace {

// Kind 7's state: the displacement step and the three turn steps.
struct MoveSteps {
  // Three components are used, in the group's own axes; MoveGroup turns them by the emission frame
  // before adding them.
  float displacement[4];
  float turn[4];
};
// Kind 9's state: the placement saved at the loop start and the jumps made.
struct LoopState {
  Matrix4 savedFrame;
  Vector4 savedOffset;
  float jumps;
};
// A matrix of 64 bytes, a vector of 16 and one float of 4.
static_assert(sizeof(LoopState) == 84);

// Holds on one exact frame. When LoopGroup sends the counter back to that frame or before it, the
// test succeeds again and the start-frame edits are repeated.
bool AtStartFrame(const EffectElement* e) { return Frame(e) == e->wordA; }
uint32_t FlagOf(uint32_t source) { return source != 0 ? 1u : 0u; }

// The emission block edited on the element's start frame: a copy of it is
// changed, then stored back whole.
template <typename Edit>
void EditEmissionAtStart(EffectElement* e, Edit edit) {
  if (!AtStartFrame(e)) return;
  EffectGroupRecord* d = Record(e);
  EffectEmissionBlock local = d->emission;
  edit(local);
  d->emission = local;
}

// A shape of `kind`: its values S0, S1, ... from the float parameters
// listed, its transform flag from the integer parameter `flagParam`.
void SetShapeOfKind(EffectElement* e, uint32_t kind, uint32_t flagParam,
                    std::initializer_list<uint32_t> shapeParams) {
  EditEmissionAtStart(e, [&](EffectEmissionBlock& local) {
    local.shapeKind = kind;
    local.transformFlag = FlagOf(GetParamInt64(e, flagParam));
    uint32_t k = 0;
    for (uint32_t param : shapeParams) local.shape[k++] = GetParamFloat(e, param);
  });
}

// Jitter of the emission period and the delays: rounded away from zero
// by the centring constant.
float RoundedJitter(float j) {
  // Zero stays zero, and the first adjustment leaves j positive, so the second can't undo it. The
  // callers truncate afterwards.
  if (j > 0.0f) j = j + kCtrpCentring;
  if (j < 0.0f) j = j - kCtrpCentring;
  return j;
}

}  // namespace

// Splits the whole move and turn into equal steps. The divisor is parameter 0 plus 1 because
// MoveGroup's window includes both its ends: with 9 and a distance of 50 the step is 5, and the
// ten frames from start to start + 9 add up to 50.
void SetUpGroupMove(EffectElement* e) {
  MoveSteps* s = State<MoveSteps>(e);
  const float q = float(WrapAdd(GetParamInt64(e, 0), 1));
  s->displacement[0] = GetParamFloat(e, 1) / q;
  s->displacement[1] = -(GetParamFloat(e, 2) / q);
  s->displacement[2] = GetParamFloat(e, 3) / q;
  s->displacement[3] = 0.0f;
  for (uint32_t k = 0; k < 3; ++k) {
    const float t = GetParamFloat(e, 4 + k) * kCtrpAngleScale;
    s->turn[k] = t / q;
  }
  s->turn[3] = 0.0f;
  // Wrapped after the division, so that whole turns survive: two full turns over ten steps give a
  // fifth of a turn each, whereas wrapping the total first would lose them.
  for (uint32_t k = 0; k < 3; ++k) s->turn[k] = WrapAngleOnce(s->turn[k]);
}

// Composes the x, y and z rotations in that order, leaves out angles that are exactly zero, and
// multiplies the result into the record's emission frame. The change is lasting, so repeated calls
// accumulate.
void TurnGroupRecord(EffectGroup* group, const float angles[3]) {
  Matrix4 m = Identity();
  Matrix4 r;
  if (!(angles[0] == 0.0f)) {
    MatrixRotationX(&r, angles[0]);
    m = Product(r, m);
  }
  if (!(angles[1] == 0.0f)) {
    MatrixRotationY(&r, angles[1]);
    m = Product(r, m);
  }
  if (!(angles[2] == 0.0f)) {
    MatrixRotationZ(&r, angles[2]);
    m = Product(r, m);
  }
  MatrixMultiplyInPlace(&group->record->emissionFrame, m);
}

void MoveGroup(EffectElement* e) {
  const MoveSteps* s = State<MoveSteps>(e);
  EffectGroupRecord* d = Record(e);
  const uint32_t f = Frame(e);
  const uint32_t b = e->wordA;
  if (f < b) return;
  const bool inside = f <= WrapAdd(b, GetParamInt64(e, 0));
  // A nonzero parameter 7 lets the motion run on past the window at the same step.
  if (GetParamInt64(e, 7) == 0 && !inside) return;
  const Matrix4 a = WithoutTranslation(d->emissionFrame);
  Matrix4 step = Identity();
  step.at(3, 0) = step.at(3, 0) + s->displacement[0];
  step.at(3, 1) = step.at(3, 1) + s->displacement[1];
  step.at(3, 2) = step.at(3, 2) + s->displacement[2];
  // The displacement is turned by the frame's present orientation. The turn at the end comes after
  // it, so it first affects the direction of travel on the next update.
  MatrixMultiplyInPlace(&step, a);
  d->positionOffset.x = d->positionOffset.x + step.at(3, 0);
  d->positionOffset.y = d->positionOffset.y + step.at(3, 1);
  d->positionOffset.z = d->positionOffset.z + step.at(3, 2);
  TurnGroupRecord(Group(e), s->turn);
}

void SetUpGroupLoop(EffectElement* e) {
  LoopState* s = State<LoopState>(e);
  s->savedOffset = {0.0f, 0.0f, 0.0f, 1.0f};
  MatrixIdentity(&s->savedFrame);
  s->jumps = 0.0f;
}

// A jump backwards restores the placement saved at the loop start, so motion from kind 7 doesn't
// pile up from pass to pass. A jump ahead keeps the present placement.
void JumpGroupFrame(EffectElement* e) {
  const LoopState* s = State<LoopState>(e);
  EffectGroupRecord* d = Record(e);
  const uint32_t start = GetParamInt64(e, 1);
  const uint32_t end = GetParamInt64(e, 0);
  if (start < end) {
    d->positionOffset = s->savedOffset;
    d->emissionFrame = s->savedFrame;
  }
  SetFrame(e, GetParamInt64(e, 1));
}

void LoopGroup(EffectElement* e) {
  LoopState* s = State<LoopState>(e);
  EffectGroupRecord* d = Record(e);
  const uint32_t f = Frame(e);
  // The placement is saved each time the start frame comes round, before the end-frame test.
  if (f == GetParamInt64(e, 1)) {
    s->savedOffset = d->positionOffset;
    s->savedFrame = d->emissionFrame;
  }
  if (f != GetParamInt64(e, 0)) return;
  const uint32_t limit = GetParamInt64(e, 2);
  // Limit 0 loops without end. Limit 3 allows three jumps, so the section plays four times before
  // the counter runs on past the end frame.
  if (limit != 0) {
    if (float(limit) <= s->jumps) return;
    s->jumps = s->jumps + 1.0f;
  }
  JumpGroupFrame(e);
}

// Sets the kind and the two radii but leaves the shape values alone, unlike the three shape
// setters further down.
void SetEmissionShape(EffectElement* e) {
  EditEmissionAtStart(e, [e](EffectEmissionBlock& local) {
    local.shapeKind = GetParamInt64(e, 1);
    local.outerRadius = GetParamFloat(e, 0);
    local.innerRadius = GetParamFloat(e, 2);
    local.transformFlag = FlagOf(GetParamInt64(e, 3));
  });
}

void EnableMotionOrientation(EffectElement* e) {
  if (GetParamInt64(e, 5) != 1) return;
  if (DrawMode(e) != 2) return;
  // An atomic OR leaves the other bits of the state word as they are. Nothing here clears the bit
  // again.
  WriteSet(Group(e)).stateWord->fetch_or(kGroupOrientAlongMotion);
}

// The 7 is a shape kind, a numbering separate from the element kinds. The flag sits in parameter
// 6, right after the six values.
void SetBoxFacesShape(EffectElement* e) { SetShapeOfKind(e, 7, 6, {0, 1, 2, 3, 4, 5}); }

// Parameter 4 holds the flag, so the fifth shape value comes from parameter 5.
void SetGridShape(EffectElement* e) { SetShapeOfKind(e, 8, 4, {0, 1, 2, 3, 5}); }

void SetRingShape(EffectElement* e) { SetShapeOfKind(e, 9, 2, {0, 1}); }

void SetTextureRectAndBlend(EffectElement* e) {
  if (!AtStartFrame(e)) return;
  EffectGroupRecord* d = Record(e);
  const float vMax = GetParamFloat(e, 3);
  const float uMax = GetParamFloat(e, 2);
  const float vMin = GetParamFloat(e, 1);
  const float uMin = GetParamFloat(e, 0);
  // The parameters run uMin, vMin, uMax, vMax, while the record keeps the two u values first and
  // then the two v values.
  d->textureRect[0] = uMin;
  d->textureRect[1] = uMax;
  d->textureRect[2] = vMin;
  d->textureRect[3] = vMax;
  d->rectPending = 1;
  WriteSet(Group(e)).modeByte->store(uint8_t(GetParamInt64(e, 4)));
}

void SetEmitPeriodAndDelays(EffectElement* e) {
  EffectGroupRecord* d = Record(e);
  const int32_t elapsed = int32_t(Frame(e) - e->wordA);
  EffectEmissionBlock local = d->emission;
  const int32_t period = local.emitPeriod;
  const uint32_t base = GetParamInt64(e, 2);
  const uint32_t sum = WrapAdd(base, GetParamInt64(e, 1));
  // When parameters 1 and 2 add up to 0 the settings are made once, on the start frame. Otherwise
  // they are renewed on each multiple of the period now in force, which an earlier trigger may
  // have jittered, or on every update while that period is 0.
  bool trigger;
  if (sum == 0)
    trigger = elapsed == 0;
  else if (period == 0)
    trigger = true;
  else
    trigger = SignedRemainder(elapsed, period) == 0;
  int32_t* delays = ItemDelayChannel(Store(e));
  // Without a delay channel the emission period is left unchanged too.
  if (delays == nullptr || !trigger) return;
  local.emitPeriod = int32_t(GetParamInt64(e, 0));
  const uint32_t jitter = GetParamInt64(e, 1);
  if (jitter != 0) {
    const float j = RoundedJitter(RandomSignedGlobal() * float(jitter));
    const int32_t k = TruncateSaturating(j);
    const int32_t jittered = int32_t(WrapAdd(GetParamInt64(e, 0), uint32_t(k)));
    // A period of 10 with a jitter of -12 would be -2 and becomes 0.
    local.emitPeriod = jittered < 0 ? 0 : jittered;
  }
  const int32_t baseDelay = GetParamInt32(e, 2);
  const uint32_t n = Capacity(e);
  const uint32_t delayJitter = GetParamInt64(e, 3);
  if (delayJitter == 0) {
    for (uint32_t i = 0; i < n; ++i) delays[i] = 0;
  } else {
    // Each slot gets its own random draw around the base delay, with negative results raised to 0.
    for (uint32_t i = 0; i < n; ++i) {
      float v = RoundedJitter(RandomSignedGlobal() * float(delayJitter));
      v = v + float(baseDelay);
      if (v < 0.0f) v = 0.0f;
      delays[i] = TruncateSaturating(v);
    }
  }
  d->emission = local;
}
