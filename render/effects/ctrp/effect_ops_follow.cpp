// Operations that carry items along: the orbit (kind 12), the transform
// follow (14), the drift (18) and the leader follow (16).
#include <cmath>

#include "engine/math/rotation.h"
#include "render/effects/ctrp/detail/element_access.h"

using namespace ctrp_detail;

namespace {

// Kind 14's snapshot of the transforms it follows.
struct FollowSnapshot {
  // Kept with its last row at 0, 0, 0, 1, because the translation is held apart in its own field.
  // During an update it is overwritten by the result of FloatKernelM.
  Matrix4 rotation;
  Matrix4 emissionFrame;
  Vector4 translation;
  Vector4 positionOffset;
};
// Two matrices of 64 bytes and two vectors of 16 give 160.
static_assert(sizeof(FollowSnapshot) == 160);
// Kind 18's drift and its target.
struct DriftState {
  // The displacement added to each live item on every update. It eases towards the target between
  // picks.
  Vector4 current;
  Vector4 target;
};

// Leaves a matrix whose element (1, 0) is exactly zero and whose diagonal
// is not the identity's with a tiny shear there.
void GuardSnapshot(Matrix4* m) {
  // The comparisons are exact, so a diagonal that differs from 1 by one rounding step already
  // counts as not the identity's.
  const bool unitDiagonal = m->at(0, 0) == 1.0f && m->at(1, 1) == 1.0f && m->at(2, 2) == 1.0f;
  if (m->at(1, 0) == 0.0f && !unitDiagonal) m->at(1, 0) = kCtrpFollowGuard;
}

// The swing angle brought below a full turn of the parameter unit; the
// loop is bounded (a huge angle takes one fmod, an infinite one gives 0).
float BelowFullTurn(float angle) {
  // Tested first, since subtracting from infinity leaves infinity and fmod of it gives NaN.
  // Negative angles pass through the function unchanged.
  if (std::isinf(angle)) return 0.0f;
  for (int i = 0; i < kCtrpWrapSteps && angle >= kCtrpFullTurn; ++i) angle = angle - kCtrpFullTurn;
  if (angle >= kCtrpFullTurn) angle = std::fmod(angle, kCtrpFullTurn);
  return angle;
}

// Points are row vectors here, so a matrix carries its translation in row 3.
Vector4 TranslationOf(const Matrix4& m) { return Row(m, 3); }

}  // namespace

// Builds the turn once per reset from parameters 0 to 2. OrbitItems applies it on every update, so
// the three angles are steps per update and not totals. Rotations do not commute, so the order of
// the products is part of the effect.
void SetUpItemOrbit(EffectElement* e) {
  Matrix4 rx, ry, rz;
  MatrixRotationX(&rx, kCtrpAngleScale * GetParamFloat(e, 0));
  MatrixRotationY(&ry, GetParamFloat(e, 1) * kCtrpAngleScale);
  MatrixRotationZ(&rz, GetParamFloat(e, 2) * kCtrpAngleScale);
  *State<Matrix4>(e) = Product(Product(rz, ry), rx);
}

// Lengthens or shortens the stored orbit offset by delta and keeps its direction. An offset of (3,
// 4, 0) with delta -2 has length 5, gets the factor 0.6 and becomes (1.8, 2.4, 0). The length
// stops at 0, and a collapsed offset stays there, because without a direction it can't grow again
// and the division by length must be avoided.
void ChangeOrbitRadius(EffectElement* e, uint32_t index, float delta) {
  Vector4& o = ItemOrbitChannel(Store(e))[index];
  const float length = Vec3Length(Vector3{o.x, o.y, o.z});
  float n = length + delta;
  if (n < 0.0f) n = 0.0f;
  if (length == 0.0f) return;
  const float f = n / length;
  o.x = o.x * f;
  o.y = o.y * f;
  o.z = o.z * f;
}

// The orbit channel, not the item's position, carries the motion: each update turns the stored
// offset and derives the new place from it. The position is read at age 0 only, so later changes
// to it by other operations don't feed back into the orbit.
void OrbitItems(EffectElement* e) {
  const Matrix4& turn = *State<Matrix4>(e);
  EffectGroupRecord* d = Record(e);
  const Matrix4& g = Transform(e);
  Matrix4 gi, di;
  FloatKernelM(&gi, g);
  FloatKernelM(&di, d->emissionFrame);
  Vector4* offsets = ItemOrbitChannel(Store(e));
  const LiveItems live(e);
  for (EffectItem& item : live) {
    const uint32_t i = live.IndexOf(item);
    Vector4 o = offsets[i];
    if (item.age == 0) {
      // A new item's position is taken through gi and di and freed of the position offset, which
      // gives the offset from the orbit's centre before the turn is applied.
      o = {item.position.x, item.position.y, item.position.z, 1.0f};
      o = Times(Times(o, gi), di);
      o.x = o.x - d->positionOffset.x;
      o.y = o.y - d->positionOffset.y;
      o.z = o.z - d->positionOffset.z;
    }
    // A new item takes its first turn in the same update that captures its offset.
    o = Times(o, turn);
    offsets[i] = o;
    Vector4 t = o;
    t.x = t.x + d->positionOffset.x;
    t.y = t.y + d->positionOffset.y;
    t.z = t.z + d->positionOffset.z;
    // Emission frame first, then the group transform; the capture at age 0 goes through the two in
    // the opposite order.
    t = Times(Times(t, d->emissionFrame), g);
    StoreHomogeneousA(&item, t);
    // With a swing rate the radius change follows a sine of the item's age, with parameter 3 as
    // amplitude. Without one, parameter 3 is added on every update, so a radius of 10 with -4 runs
    // 10, 6, 2, 0 and stays at 0.
    const float swing = GetParamFloat(e, 4);
    float delta;
    if (NotZero(swing)) {
      const float angle = BelowFullTurn(float(item.age) * swing);
      const float x = WrapAngleOnce(angle * kCtrpAngleScale);
      delta = GetParamFloat(e, 3) * SineF(x);
    } else {
      if (GetParamFloat(e, 3) == 0.0f) continue;
      delta = GetParamFloat(e, 3);
    }
    // The radius changes after the position was stored, so it shows on the next update.
    ChangeOrbitRadius(e, i, delta);
  }
}

void SetUpTransformFollow(EffectElement* e) {
  FollowSnapshot* s = State<FollowSnapshot>(e);
  MatrixIdentity(&s->rotation);
  MatrixIdentity(&s->emissionFrame);
  s->translation = {0.0f, 0.0f, 0.0f, 1.0f};
  s->positionOffset = {0.0f, 0.0f, 0.0f, 1.0f};
}

void FollowGroupTransform(EffectElement* e) {
  FollowSnapshot* s = State<FollowSnapshot>(e);
  EffectGroupRecord* d = Record(e);
  const Matrix4 g = Transform(e);
  // On the start frame there is no earlier transform to compare with, so the update just takes the
  // snapshot and leaves the items where they are.
  if (Frame(e) == e->wordA) {
    s->rotation = g;
    s->emissionFrame = d->emissionFrame;
    s->translation = TranslationOf(s->rotation);
    SetRow(&s->rotation, 3, {0.0f, 0.0f, 0.0f, 1.0f});
    s->positionOffset = d->positionOffset;
    return;
  }
  GuardSnapshot(&s->emissionFrame);
  GuardSnapshot(&s->rotation);
  // This copy must be taken between the guard and the kernel calls: the lines below overwrite the
  // stored rotation, and items that don't follow the rotation are turned back with the copy.
  const Matrix4 a = s->rotation;
  FloatKernelM(&s->emissionFrame, s->emissionFrame);
  FloatKernelM(&s->rotation, s->rotation);
  const Matrix4& ri = s->rotation;
  const Matrix4& di = s->emissionFrame;
  const Matrix4 r = WithoutTranslation(g);
  const uint32_t followTranslation = GetParamInt64(e, 0);
  const uint32_t followRotation = GetParamInt64(e, 1);
  const uint32_t followOffset = GetParamInt64(e, 2);
  const uint32_t followFrame = GetParamInt64(e, 3);
  Matrix4* orientations = ItemMatrixChannel(Store(e));
  const LiveItems live(e);
  for (EffectItem& item : live) {
    const uint32_t i = live.IndexOf(item);
    Vector4 v = item.position;
    // Each item is carried out of the snapshot's placement step by step, then put back with the
    // current value of each followed part and the snapshot's value of the others. A part that is
    // not followed thus cancels out.
    v.x = v.x - s->translation.x;
    v.y = v.y - s->translation.y;
    v.z = v.z - s->translation.z;
    v = Times(v, ri);
    v.x = v.x - s->positionOffset.x;
    v.y = v.y - s->positionOffset.y;
    v.z = v.z - s->positionOffset.z;
    if (followFrame != 0) v = Times(Times(v, di), d->emissionFrame);
    const Vector4& offset = followOffset != 0 ? d->positionOffset : s->positionOffset;
    v.x = v.x + offset.x;
    v.y = v.y + offset.y;
    v.z = v.z + offset.z;
    if (followRotation != 0) {
      v = Times(v, r);
      // Mode 2 also turns the item's own matrix, which needs the matrix channel; mode 1 moves the
      // position alone.
      if (followRotation == 2 && orientations != nullptr) {
        orientations[i] = Product(ri, orientations[i]);
        orientations[i] = Product(r, orientations[i]);
      }
    } else {
      v = Times(v, a);
    }
    const Vector4 translation = followTranslation != 0 ? TranslationOf(g) : s->translation;
    v.x = v.x + translation.x;
    v.y = v.y + translation.y;
    v.z = v.z + translation.z;
    StoreHomogeneousA(&item, v);
  }
  // The current values become the new snapshot, so the next update applies just the change since
  // this one. With an offset of 10 in the snapshot and 12 now, items shift by 2, and the next
  // comparison starts from 12.
  if (followOffset != 0 || followFrame != 0) {
    s->positionOffset = d->positionOffset;
    s->emissionFrame = d->emissionFrame;
  }
  if (followTranslation != 0 || followRotation != 0) {
    s->rotation = g;
    s->translation = TranslationOf(g);
    SetRow(&s->rotation, 3, {0.0f, 0.0f, 0.0f, 1.0f});
  }
}

// Chooses a new displacement from the base values in parameters 0 to 2 and the spreads in 3 to 5.
// The y component is negated as a whole, spread included. Three random numbers are drawn on each
// call, even for zero spreads.
void PickDriftTarget(EffectElement* e) {
  DriftState* s = State<DriftState>(e);
  const float spreadX = GetParamFloat(e, 3);
  const float x = GetParamFloat(e, 0) + spreadX * RandomSignedGlobal();
  const float spreadY = GetParamFloat(e, 4);
  const float y = -(GetParamFloat(e, 1) + spreadY * RandomSignedGlobal());
  const float spreadZ = GetParamFloat(e, 5);
  const float z = GetParamFloat(e, 2) + spreadZ * RandomSignedGlobal();
  s->target = {x, y, z, 1.0f};
}

void SetUpItemDrift(EffectElement* e) {
  State<DriftState>(e)->current = {0.0f, 0.0f, 0.0f, 1.0f};
  PickDriftTarget(e);
}

void DriftItems(EffectElement* e) {
  DriftState* s = State<DriftState>(e);
  // The drift is a displacement, so the group's translation must not be added to it; v has a w of
  // 1 and would pick it up.
  const Matrix4 r = WithoutTranslation(Transform(e));
  const uint32_t period = GetParamInt64(e, 6);
  // Period 0 keeps the target chosen at the reset, and also keeps the remainder below from
  // dividing by zero.
  if (period == 0) {
    s->current = s->target;
  } else {
    const uint32_t c = Frame(e);
    if (c % period != 0) {
      s->current.x = s->current.x + (s->target.x - s->current.x) * kCtrpDriftEasing;
      s->current.y = s->current.y + (s->target.y - s->current.y) * kCtrpDriftEasing;
      s->current.z = s->current.z + (s->target.z - s->current.z) * kCtrpDriftEasing;
    } else {
      // With a period of 30, frames 0, 30 and 60 pick a target. Frame 0 jumps straight to it; the
      // later picks leave current unchanged until easing resumes on the next frame.
      PickDriftTarget(e);
      if (c == 0) s->current = s->target;
    }
  }
  Vector4 v = s->current;
  if (GetParamInt64(e, 7) == 0) v = Times(v, r);
  for (EffectItem& item : LiveItems(e)) {
    item.position.x = item.position.x + v.x;
    item.position.y = item.position.y + v.y;
    item.position.z = item.position.z + v.z;
  }
}

// Resolves the leader once per reset. Null is a valid result, on which FollowLeaderItems does
// nothing.
void SetUpLeaderGroup(EffectElement* e) {
  const uint32_t k = GetParamInt64(e, 0);
  const EffectDataRoot* root = Record(e)->root;
  EffectGroup* leader = nullptr;
  // A number past the table's 64 slots names no group.
  if (root != nullptr && root->fileTable != nullptr && k < kCtrpMaxGroups)
    leader = root->fileTable->groups[k];
  *State<EffectGroup*>(e) = leader;
}

void FollowLeaderItems(EffectElement* e) {
  EffectGroup* leader = *State<EffectGroup*>(e);
  EffectGroup* own = Group(e);
  if (leader == nullptr || leader == own) return;
  const uint32_t n = own->record->header.itemCapacity;
  const uint32_t m = leader->record->header.itemCapacity;
  // A leader without items gives nothing to follow.
  if (m == 0) return;
  EffectItem* items = own->itemStore->items;
  const EffectItem* leaders = leader->itemStore->items;
  const float blend = GetParamFloat(e, 1);
  for (uint32_t i = 0; i < n; ++i) {
    EffectItem& item = items[i];
    if (!Live(item)) continue;
    // Leaders are shared when the follower has more slots: with 10 against 4, items 0, 4 and 8
    // follow leader slot 0.
    const EffectItem& l = leaders[i % m];
    // An item born under a dead leader is withdrawn at once, as lifetime 0 makes it not live. An
    // older item goes on using the slot's last positions.
    if (!Live(l) && item.age == 0) {
      item.opacity = 0;
      item.lifetime = 0;
      continue;
    }
    const uint32_t a = item.age;
    // Both ends of this age window are included.
    if (a < GetParamInt64(e, 2)) continue;
    if (a > GetParamInt64(e, 3)) continue;
    if (l.age == 0 || l.age == 1) {
      item.position = l.position;
      continue;
    }
    Vector4 v;
    // Interpolates between the leader's previous and current positions: blend 0 gives the previous
    // one, blend 1 the current one. With 10 before, 14 now and a blend of 0.25 the result is 11.
    v.x = l.previousPosition.x + (l.previousPosition.x - l.position.x) * (-blend);
    v.y = l.previousPosition.y + (l.previousPosition.y - l.position.y) * (-blend);
    v.z = l.previousPosition.z + (l.previousPosition.z - l.position.z) * (-blend);
    v.w = 1.0f;
    StoreHomogeneousA(&item, v);
  }
}
