/*
 * Turns the frame snapshot's poses into the positions, angle steps, distance and facing flags of a
 * situation, and searches the snapshot for the nearest target. An update resolves the opponent
 * first, then copies the poses, then derives values from them. When the opponent has no snapshot
 * its state bytes become 0, but its pose, the distance and the facing flags keep their earlier
 * values.
 */
#include "match/cmif/cmif_geometry.h"

#include <cmath>
#include <cstring>

#include "engine/foundation/table_a.h"
#include "engine/math/angles.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/math/saturating_truncate.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/motion/float_kernels.h"

namespace {

Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z}; }

// Takes x and z from positionRef but the height from position. Only the yaw is written to the
// rotation, and `ref` ends up pointing into the snapshot itself, so it shows whatever that slot
// holds later.
void TakePose(const CmifActorSnapshot* who, Vector4* position, Vector4* rotation, const Vector4** ref) {
  position->x = who->positionRef.x;
  position->y = who->position.y;
  position->z = who->positionRef.z;
  rotation->y = who->yaw;
  *ref = &who->positionRef;
}

}  // namespace

uint32_t CmifAngleSteps(float angle) {
  const float product = angle * kAngleToSteps;
  // The mask wraps into 0..4095: a product of 4097 gives 1 and -1 gives 4095. Truncation sends
  // both 0.5 and -0.5 to 0.
  return uint32_t(TruncateSaturating64(product)) & 0xFFFu;
}

float GetSceneReferenceAngle() { return gCmifSnapshot.referenceAngle; }

uint32_t IsWithinFacingArc(const CmifActorSnapshot* from, const CmifActorSnapshot* to, int32_t halfWidth) {
  const Vector4& p = from->positionRef;
  const Vector4& q = to->positionRef;
  const float a = std::atan2(q.z - p.z, q.x - p.x);
  float s = (kYawOffset - a) + (kAngleWrapHigh - from->yaw);
  if (s > kAngleWrapHigh) {
    s = s - kAngleWrap;
  } else if (s < kAngleWrapLow) {
    s = s + kAngleWrap;
  }
  const auto code = int32_t(CmifAngleSteps(s + kAngleWrap));
  // Both bounds are exclusive: a halfWidth of 256 accepts codes 1793 to 2303 and refuses 1792 and
  // 2304.
  return (2048 - halfWidth < code && code < 2048 + halfWidth) ? 1u : 0u;
}

void UpdateCmifGeometry(CmifSituation* s) {
  const CmifActorSnapshot* a = CmifSituationSnap(s);
  if (a == nullptr) return;
  s->snapshotOpponent = nullptr;
  s->opponent = nullptr;
  s->snapshotOpponent = a->opponent;
  s->opponent = a->opponent;
  const CmifActorSnapshot* b = CmifSnapshotOf(a->opponent);
  if (b != nullptr) s->opponentTargetIndex = b->opponentIndex;

  s->facingSteps = uint16_t(CmifAngleSteps(a->facingAngle + kAngleWrap));
  s->referenceSteps = uint16_t(CmifAngleSteps(GetSceneReferenceAngle() + kAngleWrap));
  s->actorThirdStateByte = a->stateBytes[2];
  s->opponentThirdStateByte = b != nullptr ? b->stateBytes[2] : 0;

  TakePose(a, &s->actorPosition, &s->actorRotation, &s->actorPositionRef);
  if (b != nullptr) TakePose(b, &s->opponentPosition, &s->opponentRotation, &s->opponentPositionRef);

  Matrix4 rotation;
  s->forwardProbe = {kOriginValue, kOriginValue, kForwardProbeLength, kPointW};
  MatrixRotationY(&rotation, a->yaw);
  // The probe is only turned by the actor's yaw. No position is added, so it stays an offset from
  // the actor.
  TransformVectorByTranspose(&s->forwardProbe, rotation);

  s->actorFirstStateByte = a->stateBytes[0];
  s->actorSecondStateByte = a->stateBytes[1];
  s->opponentFirstStateByte = b != nullptr ? b->stateBytes[0] : 0;
  s->opponentSecondStateByte = b != nullptr ? b->stateBytes[1] : 0;

  s->actorSide = FloatKernelF(s->actorPosition);
  s->opponentSide = FloatKernelF(s->opponentPosition);
  s->actorCorner = FloatKernelE(s->actorPosition);
  s->opponentCorner = FloatKernelE(s->opponentPosition);
  s->actorSideRef = FloatKernelF(a->positionRef);
  s->actorCornerRef = FloatKernelE(a->positionRef);
  if (b != nullptr) {
    s->opponentSideRef = FloatKernelF(b->positionRef);
    s->opponentCornerRef = FloatKernelE(b->positionRef);
    // The actor's x and z were taken from its positionRef, so both ends of the distance use the
    // same kind of reference point.
    s->distance = DistanceXZ(Xyz(s->actorPosition), Xyz(b->positionRef));
    s->facingWide = IsWithinFacingArc(a, b, 768);
    s->facedByOpponent = IsWithinFacingArc(b, a, 1024);
    s->inFrontOfOpponent = FloatKernelTPoint(b->bodyTransform, a->positionRef);
    s->facingNarrow = IsWithinFacingArc(a, b, 256);
    s->facingNarrowest = IsWithinFacingArc(a, b, 128);
  }

  // The old byte must be saved before the next line overwrites it, or both fields would hold this
  // pass's value and a change could not be seen.
  s->previousStopByte = s->actorStopByte;
  s->actorStopByte = a->stateBytes[3];
  // Clearing first keeps bytes of the previous action out of any part of the entry that the copy
  // does not write.
  std::memset(s->actionEntry.bytes, 0, sizeof s->actionEntry.bytes);
  CopyTableAEntryIdAB(uint16_t(a->actionId), uint8_t(a->actionSubState), uint8_t(a->actionParam),
                      &s->actionEntry);
}

// Distances start from the situation's actorPosition, so UpdateCmifGeometry has to have filled it.
// The answer is -1 when no candidate is closer than kTargetSearchRadius.
int32_t FindNearestCmifTarget(const CmifSituation* situation) {
  const CmifActorSnapshot* a = CmifSituationSnap(situation);
  float best = kTargetSearchRadius;
  int32_t bestIndex = -1;
  for (int32_t i = 0; i <= 6; ++i) {
    const CmifActorSnapshot* c = CmifSnapshotAt(i);
    if (c == nullptr || c == a) continue;
    // Without a snapshot of the actor itself the side test is skipped, and candidates of either
    // side compete.
    if (a != nullptr && c->side == a->side) continue;
    if (c->roleCode == 1 || c->recordPresent == 0 || c->bodyPresent == 0) continue;
    const float d = DistanceXZ(Xyz(situation->actorPosition), Xyz(c->position));
    // The strict comparison keeps the lower slot on a tie: equal distances in slots 2 and 4 give
    // 2.
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}
