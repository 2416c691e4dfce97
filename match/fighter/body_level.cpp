/*
 * Judges an actor's posture by comparing body-point heights with a line that depends on its height
 * mode. ClassifyBodyLevel grades the body 0, 1 or 2, and BodyLevelOrActionTest accepts grade 1 or
 * a knock-down action. HasPoints has to run before the heights are read, since HeightOf
 * dereferences the entry without a test.
 */
#include "match/fighter/body_level.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/math/matrix.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/fighter_data.h"

namespace {

float HeightOf(const Actor* actor, uint32_t point) { return actor->bonePointersB[point]->at(3, 1); }

// An actor whose model lacks a body point has no height there to compare.
bool HasPoints(const Actor* actor, std::initializer_list<uint32_t> points) {
  for (uint32_t p : points) {
    if (actor->bonePointersB[p] == nullptr) return false;
  }
  return true;
}

}  // namespace

int32_t AreBodyPointsLow(const Actor* actor) {
  if ((actor->postureFlags & 1) != 0) return 0;
  float line = actor->heightMode == 0 ? kLowLineModeZero : kLowLineDefault;
  // Mode 1 replaces the fixed line with one measured from the actor's own position.
  if (actor->heightMode == 1) line = actor->position.y - kLowLineFloorMargin;
  if (!HasPoints(actor, {kBodyPointA, kBodyPointD, kBodyPointF})) return 0;
  if (!(HeightOf(actor, kBodyPointA) < line - kFloatOne)) return 0;
  if (!(HeightOf(actor, kBodyPointD) < line)) return 0;
  if (!(HeightOf(actor, kBodyPointF) < line)) return 0;
  return 1;
}

int32_t ClassifyBodyLevel(const Actor* actor) {
  float line = kRaisedLineFactor * actor->bodyScale;
  if (actor->heightMode == 0) {
    line = line - kRaisedLineModeZeroDrop;
  } else if (actor->heightMode == 1) {
    line = line + actor->position.y;
  }
  // The heights do not change the answer for 2050 and 2051, so that test may
  // come first.
  if (IsActionInRange(actor, kActionKnockDownFirst, kActionKnockDownLast) != 0) return 1;
  if (!HasPoints(actor, {kBodyPointA, kBodyPointB, kBodyPointC, kBodyPointE})) return 0;
  const float a = HeightOf(actor, kBodyPointA);
  const float b = HeightOf(actor, kBodyPointB);
  const float upper = std::max(HeightOf(actor, kBodyPointC), HeightOf(actor, kBodyPointE));
  const float lower = std::min(a, b);
  // With a = 10, b = 12 and an upper value of 11, lower is 10 and the spread is 1.
  const float spread = std::fabs(lower - upper);
  // The negated comparisons make a NaN height answer 0, as does a height exactly on the line.
  if (!(a > line) || !(b > line) || !(spread < kFlatSpreadFactor * actor->bodyScale)) return 0;
  Vector4 probe{kFloatZero, kFloatZero, kProbeLength, kFloatZero};
  TransformVectorByTranspose(&probe, *actor->bonePointersB[kBodyPointA]);
  // Only the sign of the transformed y counts; exactly 0 answers 2.
  return probe.y < kFloatZero ? 1 : 2;
}

int32_t BodyLevelOrActionTest(const Actor* actor) {
  if (ClassifyBodyLevel(actor) == 1) return 1;
  // ClassifyBodyLevel has already answered 1 for 2050 and 2051, so what this adds is 2089.
  return IsKnockDownAction(actor);
}

int32_t AnyPlainActorInHeightModeOne() {
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    const Actor* actor = GetActorTableEntry(k);
    if (actor == nullptr) continue;
    if (actor->roleCode == 0 && actor->heightMode == 1) return 1;
  }
  return 0;
}
