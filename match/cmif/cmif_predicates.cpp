/*
 * Answers questions about actor snapshots: distances, facing, action timing, status ratios and
 * numbered state codes. A test starts from a snapshot, reaches the other side through
 * CmifOpponentOf, and takes action-entry data from that actor's own situation through
 * CmifSituationOfSnap, so the situation passed in is often ignored. TestOpponentStateCode and
 * TestOwnStateCode both end in StateCode, which calls the smaller tests. Null handling differs:
 * some tests answer 0 for a null snapshot, others read it straight away. ClearCmifSituationFlagB
 * writes a flag and PickCmifReactionDelay draws a random number, so calling them has effects.
 */
#include "match/cmif/cmif_predicates.h"

#include <cmath>
#include <cstring>

#include "base/blob.h"
#include "engine/foundation/table_a.h"
#include "engine/math/angles.h"
#include "engine/math/saturating_truncate.h"
#include "engine/random.h"
#include "match/cmif/cmif_brain.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_geometry.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/cmif/task_cmif.h"
#include "match/condition/task_chp.h"
#include "match/motion/float_kernels.h"

namespace {

Vector3 XyzOf(const Vector4& v) { return {v.x, v.y, v.z}; }
uint32_t Bit(const CmifActorSnapshot* x, uint32_t test) { return (x->tests & test) != 0 ? 1u : 0u; }
uint32_t InRanges(const CmifActorSnapshot* x) { return Bit(x, kCmifTestInRanges); }

// Ratio tests in double on the single-precision ratio; NaN fails every
// greater-than test and passes every at-most test.
uint32_t Above(float ratio, float k) { return double(ratio) > double(k) ? 1u : 0u; }
uint32_t AtMost(float ratio, float k) { return double(ratio) > double(k) ? 0u : 1u; }

int32_t PartGrade(const CmifActorSnapshot* a, int32_t part) {
  return a->hasChp != 0 ? a->partGrades[part] : kCmifNoChpGrade;
}

// Whether the part's grade is a code of the graded range [first, last]
// (grades 1..3 in order).
int32_t GradeCode(const CmifActorSnapshot* a, int32_t part, int32_t k, CmifStateCode first) {
  // The third code of a range has k - first + 1 = 3, so it asks for grade 3.
  return PartGrade(a, part) == k - int32_t(first) + 1 ? 1 : 0;
}

bool InCodes(int32_t k, CmifStateCode first, CmifStateCode last) {
  return k >= int32_t(first) && k <= int32_t(last);
}

// A null actor answers 0 to every code, the at-most ones included, so a 0 from those does not
// prove a high ratio.
int32_t StateCode(const CmifSituation* s, const CmifActorSnapshot* a, int32_t k) {
  using C = CmifStateCode;
  if (a == nullptr) return 0;
  if (InCodes(k, C::kFifthPartGradeFirst, C::kFifthPartGradeLast))
    return GradeCode(a, 4, k, C::kFifthPartGradeFirst);
  if (InCodes(k, C::kFourthPartGradeFirst, C::kFourthPartGradeLast))
    return GradeCode(a, 3, k, C::kFourthPartGradeFirst);
  if (InCodes(k, C::kThirdPartGradeFirst, C::kThirdPartGradeLast))
    return GradeCode(a, 2, k, C::kThirdPartGradeFirst);
  switch (C(k)) {
    case C::kExhausted:
      return a->hasChp != 0 ? int32_t(a->chpExhausted) : 0;
    case C::kStatusRatioBLow:
      // Exhaustion takes precedence: the low code stays 0 while kExhausted holds, so the two never
      // hold together.
      if (a->hasChp != 0 && a->chpExhausted != 0) return 0;
      return int32_t(AtMost(GetActorStatusRatioB(s, a), kCmifQuarter));
    case C::kRepeatSecond:
      return int32_t(Bit(a, kCmifTestRepeatSecond));
    case C::kRepeat:
      return int32_t(Bit(a, kCmifTestRepeat));
    case C::kStatusCountNext:
      return int32_t(IsActorStatusCountNext(s, a));
    case C::kThirdSlotAsked:
      return int32_t(IsActorSlotStateIs(a, 2, kCmifSlotStateAsked));
    case C::kSecondSlotAsked:
      return int32_t(IsActorSlotStateIs(a, 1, kCmifSlotStateAsked));
    // The total codes compare the ceiling with the maximum, the status codes below compare the
    // current total with it; at exactly a quarter the at-most code holds.
    case C::kTotalAboveQuarter:
      return int32_t(Above(CmifStatRatioA(a), kCmifQuarter));
    case C::kTotalAtMostQuarter:
      return int32_t(AtMost(CmifStatRatioA(a), kCmifQuarter));
    case C::kTotalAtMostHalf:
      return int32_t(AtMost(CmifStatRatioA(a), kCmifHalf));
    case C::kTotalAtMostThreeQuarters:
      return int32_t(AtMost(CmifStatRatioA(a), kCmifThreeQuarters));
    case C::kStatusAboveQuarter:
      return int32_t(Above(GetActorStatusRatioA(s, a), kCmifQuarter));
    case C::kStatusAtMostQuarter:
      return int32_t(AtMost(GetActorStatusRatioA(s, a), kCmifQuarter));
    case C::kStatusAtMostHalf:
      return int32_t(AtMost(GetActorStatusRatioA(s, a), kCmifHalf));
    case C::kStatusAtMostThreeQuarters:
      return int32_t(AtMost(GetActorStatusRatioA(s, a), kCmifThreeQuarters));
    case C::kPositionTest:
      return int32_t(CmifPositionTest(s, a));
    case C::kRecoveryHold:
      return int32_t(Bit(a, kCmifTestRecoveryHold));
    default:
      return 0;
  }
}

}  // namespace

CmifActorSnapshot* CmifOpponentOf(const CmifActorSnapshot* x) {
  return x != nullptr ? CmifSnapshotOf(x->opponent) : nullptr;
}

// The chain goes through the actor's task and brain, so the result is the situation of the
// snapshot's actor, whoever asks.
CmifSituation* CmifSituationOfSnap(const CmifActorSnapshot* x) {
  if (x == nullptr || x->cmifTask == nullptr || x->cmifTask->brain == nullptr) return nullptr;
  return x->cmifTask->brain->situation;
}

uint32_t IsCmifActionInRange(const CmifActorSnapshot* x, int32_t first, int32_t last) {
  return (x->actionId >= first && x->actionId <= last) ? 1u : 0u;
}

uint32_t ActorHoldFlagsSet(const CmifSituation*, const CmifActorSnapshot* x) {
  return (x->busyWord != 0 || x->busyByteA != 0 || x->busyByteB != 0) ? 1u : 0u;
}

uint32_t SituationDistanceAbove(const CmifSituation* s, float value) { return s->distance > value ? 1u : 0u; }
uint32_t SituationDistanceBelow(const CmifSituation* s, float value) { return s->distance < value ? 1u : 0u; }
// Half-open: kNearBandLow is in the band, kStrikeRange is not.
uint32_t SituationDistanceInBand(const CmifSituation* s) {
  return (kNearBandLow <= s->distance && s->distance < kStrikeRange) ? 1u : 0u;
}

uint32_t GetCmifProfileLevel(const CmifSituation* s) { return s->profile != nullptr ? s->profile->level : 0; }

int32_t GetMatchControlCount() { return gCmifSnapshot.matchControlCount; }

uint32_t IsActorStatusCountNext(const CmifSituation*, const CmifActorSnapshot* x) {
  if (x->hasChp == 0) return 0;
  // With a threshold of 3 and counts 1 and 1 this holds: one more count reaches it. At or past the
  // threshold it is 0 again.
  return x->chpThreshold == int32_t(x->statusCountA + x->statusCountB + 1) ? 1u : 0u;
}

uint32_t CheckActorCcboStateA(const CmifSituation*, const CmifActorSnapshot* x) {
  return Bit(x, kCmifTestCcboA);
}
uint32_t CheckActorCcboStateB(const CmifSituation*, const CmifActorSnapshot* x) {
  return Bit(x, kCmifTestCcboB);
}

uint32_t GetActorStatusCode(const CmifSituation*, const CmifActorSnapshot* x) {
  return x->hasChp != 0 ? x->chpCode : 0;
}
// The letters shift by one: ratio A here is CmifStatRatioB, the current total, and ratio B is
// CmifStatRatioC, the gauge.
float GetActorStatusRatioA(const CmifSituation*, const CmifActorSnapshot* x) { return CmifStatRatioB(x); }
float GetActorStatusRatioB(const CmifSituation*, const CmifActorSnapshot* x) { return CmifStatRatioC(x); }

uint32_t OpponentEventFromActor(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  if (o == nullptr) return 0;
  // An event counts only when its source is this actor's assigned index, so another actor's event
  // on the opponent gives 0.
  return (o->eventFlag != 0 && o->eventSource == x->assignedIndex) ? 1u : 0u;
}

uint32_t IsActorCounterWordPositive(const CmifSituation*, const CmifActorSnapshot* x) {
  return x->counterWord > 0 ? 1u : 0u;
}

uint32_t IsActorPastActionMark(const CmifSituation*, const CmifActorSnapshot* x) {
  if (InRanges(x) == 0) return 0;
  const CmifSituation* own = CmifSituationOfSnap(x);
  if (own == nullptr) return 0;
  // The frame is cut, not rounded: with an end mark of 20, frame 19.9 is still before it.
  const int32_t f = TruncateSaturating(x->actionFrame);
  return f >= int32_t(CmifEntryEndMark(own)) ? 1u : 0u;
}

// Holds from `frames` before the start mark up to the end mark. With start 20 and frames 4, action
// frame 16.7 counts as 16, and 16 + 4 reaches 20.
uint32_t IsActorActionMarkWithin(const CmifSituation* r, const CmifActorSnapshot* x, int32_t frames) {
  if (InRanges(x) == 0) return 0;
  if (IsActorPastActionMark(r, x) == 1) return 0;
  TableAEntry e;
  // Zeroed first so the mark read below is defined even where the copy leaves bytes alone.
  std::memset(e.bytes, 0, sizeof e.bytes);
  CopyTableAEntryIdAB(uint16_t(x->actionId), uint8_t(x->actionSubState), uint8_t(x->actionParam), &e);
  const int32_t f = TruncateSaturating(x->actionFrame);
  const int32_t start = LoadBE16(e.bytes + kCmifEntryStartMark);
  // The sum is 64-bit, as a saturated frame plus `frames` could overflow 32 bits.
  return int64_t(f) + frames >= start ? 1u : 0u;
}

uint32_t ActorActionEntryFlagSet(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifSituation* own = CmifSituationOfSnap(x);
  if (own == nullptr) return 0;
  // This reads the entry stored in the situation, while IsActorActionMarkWithin looks its entry up
  // afresh by id.
  return own->actionEntry.bytes[kCmifEntryFlag] != 0 ? 1u : 0u;
}

void ClearCmifSituationFlagB(const CmifSituation*, const CmifActorSnapshot* x) {
  CmifSituation* own = CmifSituationOfSnap(x);
  if (own != nullptr) own->flagB = 0;
}

uint32_t IsOpponentStrikeImminent(const CmifSituation* r, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  if (o == nullptr) return 0;
  // The cheap rejections come before the pairwise sphere loop: range, action ranges, entry flag,
  // start mark. A null x has already returned above, since it has no opponent.
  if (Vec3Distance(XyzOf(x->positionRef), XyzOf(o->positionRef)) > kStrikeRange) return 0;
  if (InRanges(o) == 0) return 0;
  if (ActorActionEntryFlagSet(r, o) == 1) return 0;
  if (IsActorActionMarkWithin(r, o, kStrikeLeadFrames) == 0) return 0;
  // Without shapes on both sides the loop is skipped and gap keeps this starting value.
  float gap = kTargetSearchRadius;
  if (o->hasCata != 0 && x->hasCata != 0) {
    for (uint32_t i = 0; i < o->probeCount; ++i) {
      for (uint32_t j = 0; j < x->targetCount; ++j) {
        const CmifSphere& e = o->probes[i];
        const CmifSphere& f = x->targets[j];
        // Surface distance: centres 3.0 apart with radii 1.0 and 0.5 leave 1.5, and overlapping
        // spheres go negative. One close pair is enough.
        const float g = Vec3Distance(XyzOf(e.centre), XyzOf(f.centre)) - (e.radius + f.radius);
        if (g < gap) gap = g;
      }
    }
  }
  return gap < kStrikeGap ? 1u : 0u;
}

float GetBearingFromOpponentFacing(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  if (x == nullptr || o == nullptr) return kOriginValue;
  const Vector4& p = x->positionRef;
  const Vector4& q = o->positionRef;
  // The heading runs from this actor to the opponent, so 0 means the opponent's yaw equals that
  // heading. One wrap is enough while yaw stays within half a turn of zero.
  const float b = std::atan2(q.x - p.x, q.z - p.z);
  const float d = b - o->yaw;
  if (d > kAngleWrapHigh) return d - kAngleWrap;
  if (d < kAngleWrapLow) return d + kAngleWrap;
  return d;
}

int32_t PickCmifReactionDelay(const CmifSituation* s) {
  uint32_t value = 0;
  const CmifProfile* p = s->profile;
  const CmifActorSnapshot* x = CmifSituationSnap(s);
  if (p != nullptr && p->delayHolder != nullptr && x != nullptr) {
    int32_t cls = x->hasChp != 0 ? x->chpStatusClass : ClassifyStatusRatio(nullptr, kOriginValue);
    if (cls >= 4) cls = 0;
    const auto band = int32_t(SituationDistanceInBand(s));
    const auto column = int32_t(p->level);
    const uint32_t base = DelayTableBase(p->delayHolder, cls, band, column);
    const uint32_t count = DelayTableCount(p->delayHolder, cls, band, column);
    value = base;
    // Base 10 and count 5 give 10 to 14; a count of 0 keeps the base and draws nothing.
    if (count >= 1) value = base + NextRandom() % count;
  }
  // The table value is divided by the frame step: 12 with a step of 2 gives 6. No profile, holder
  // or snapshot gives 0.
  return TruncateSaturating(float(value) / gCmifSnapshot.frameStep);
}

uint32_t IsFacingOpponentWide(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  return o != nullptr ? IsWithinFacingArc(x, o, 768) : 0u;
}
// The arguments are swapped against the other arc tests: the opponent looks and this actor is
// looked at.
uint32_t IsFacedByOpponent(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  return o != nullptr ? IsWithinFacingArc(o, x, 1024) : 0u;
}
uint32_t IsFacingOpponentNarrow(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  return o != nullptr ? IsWithinFacingArc(x, o, 256) : 0u;
}
uint32_t IsFacingOpponentNarrowest(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  return o != nullptr ? IsWithinFacingArc(x, o, 128) : 0u;
}
uint32_t IsInFrontOfOpponent(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  return o != nullptr ? FloatKernelTPoint(o->bodyTransform, x->positionRef) : 0u;
}

uint32_t CmifPositionTest(const CmifSituation*, const CmifActorSnapshot* x) {
  const CmifActorSnapshot* o = CmifOpponentOf(x);
  if (x == nullptr || o == nullptr) return 0;
  // Height is ignored here, and the limit itself fails; IsOpponentStrikeImminent measures in three
  // dimensions and lets the limit pass.
  return DistanceXZ(XyzOf(x->positionRef), XyzOf(o->positionRef)) < kStrikeRange ? 1u : 0u;
}

uint32_t IsCmifActionClass(const CmifActorSnapshot* x, uint16_t actionClass) {
  if (x == nullptr || InRanges(x) == 0) return 0;
  const CmifSituation* s = CmifSituationOfSnap(x);
  if (s == nullptr) return 0;
  return CmifEntryActionClass(s) == actionClass ? 1u : 0u;
}
uint32_t IsCmifLastAttackBlockWithRecord(const CmifActorSnapshot* x, int32_t kind) {
  return Bit(x, CmifPackedRecordTest(kind));
}

uint32_t IsActorSlotStateIs(const CmifActorSnapshot* x, uint32_t index, uint32_t state) {
  // An index past the four slots answers 0 instead of reading beyond them.
  return (index < 4 && x->slotStates[index] == state) ? 1u : 0u;
}

float CmifStatRatioA(const CmifActorSnapshot* x) {
  // With both totals 0 the ratio is NaN, which Above refuses and AtMost accepts.
  return x->hasChp != 0 ? x->totalCeiling / x->totalMaximum : kCmifDefaultFloat;
}
float CmifStatRatioB(const CmifActorSnapshot* x) {
  return x->hasChp != 0 ? x->totalCurrent / x->totalMaximum : kCmifDefaultFloat;
}
float CmifStatRatioC(const CmifActorSnapshot* x) {
  return x->hasChp != 0 ? x->gauge / x->gaugeMax : kCmifDefaultFloat;
}

uint32_t IsCmifDistanceBelow(const CmifSituation* s, float limit) { return s->distance < limit ? 1u : 0u; }
uint32_t IsCmifDistanceAbove(const CmifSituation* s, float limit) { return s->distance > limit ? 1u : 0u; }

int32_t CmifFramesForRate(int32_t count) {
  const int32_t frames = TruncateSaturating(float(count) / gCmifSnapshot.frameStep);
  // A short count still lasts one frame: 1 with a step of 2 truncates to 0 and becomes 1, 30 gives
  // 15, and 0 stays 0.
  return (count != 0 && frames == 0) ? 1 : frames;
}

uint32_t CmifMatchTimeReached() {
  return gCmifSnapshot.matchFrame >= CmifFramesForRate(kCmifElapsedGateFrames) ? 1u : 0u;
}

uint32_t CmifPairTest(const CmifSituation*, const CmifActorSnapshot* opponent) {
  if (opponent == nullptr) return 0;
  if (IsCmifActionClass(opponent, 2) != 0) return 1;
  return IsCmifActionClass(opponent, 3);
}

int32_t TestOpponentStateCode(const CmifSituation* s, uint32_t code) {
  const uint32_t first = kCmifOpponentStateConditionFirst;
  // The range is checked before the subtraction, which in unsigned arithmetic would turn a code
  // below first into a huge number; first + 5 becomes state code 5.
  if (code < first || code > first + kCmifStateCodeLast) return 0;
  return StateCode(s, CmifSnapshotOf(s->snapshotOpponent), int32_t(code - first));
}

int32_t TestOwnStateCode(const CmifSituation* s, uint32_t code) {
  const uint32_t first = kCmifOwnStateConditionFirst;
  if (code < first || code > first + kCmifStateCodeLast) return 0;
  return StateCode(s, CmifSituationSnap(s), int32_t(code - first));
}
