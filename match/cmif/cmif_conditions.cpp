/*
 * Evaluates the conditions that decide whether a trigger or a response applies. EvalResponse finds
 * a record through the index table, then sends each code to a situation, actor, opponent-state or
 * own-state test according to the range the code lies in. Parameter tests run last, and the first
 * failure ends the evaluation. The tests read the cursor's situation and the frame snapshot, and
 * results count as true when they are not 0.
 */
#include "match/cmif/cmif_conditions.h"

#include "base/blob.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_predicates.h"
#include "match/cmif/cmif_random.h"
#include "match/cmif/cmif_routine.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/fighter/fighter_data.h"

uint32_t EvalTriggerCondition(CmifTriggerCursor* cursor, uint32_t id) {
  CmifSituation* s = cursor->situation;
  switch (CmifTriggerCondition(id)) {
    case CmifTriggerCondition::kAlways:
      return 1;
    case CmifTriggerCondition::kTimerIdle:
      if (s->fastTimer.phase == 0) {
        // The mark is written only when the condition holds, so a failed test leaves the earlier
        // markTime in place.
        s->markTime = uint32_t(gCmifSnapshot.matchFrame);
        return 1;
      }
      return 0;
    case CmifTriggerCondition::kTimerRunning:
      if (s->fastTimer.phase != 0) {
        s->markTime = uint32_t(gCmifSnapshot.matchFrame);
        // Returns the phase itself, which may be more than 1; callers should test for non-zero and
        // not compare with 1.
        return s->fastTimer.phase;
      }
      return 0;
    default:
      return 0;
  }
}

uint32_t EvalSituationCondition(CmifResponseCursor* cursor, uint32_t code) {
  using C = CmifSituationCondition;
  const CmifSituation* s = cursor->situation;
  // One code per profile level, taken by its offset from the first: kProfileLevelFirst + 2 holds
  // only at level 2. This range is tested ahead of the switch, which has no cases for it.
  if (code >= uint32_t(C::kProfileLevelFirst) && code <= uint32_t(C::kProfileLevelLast))
    return GetCmifProfileLevel(s) == code - uint32_t(C::kProfileLevelFirst) ? 1u : 0u;
  switch (C(code)) {
    case C::kAlways:
      return 1;
    case C::kMarked:
      // The raw word is returned; EvalResponse only compares it with 0.
      return s->markWord;
    case C::kUnbound:
      return cursor->boundResponse == -1 ? 1u : 0u;
    case C::kMatchTimeReached:
      return CmifMatchTimeReached();
    case C::kClockUnderMinute:
      // The limit is inclusive: a count equal to the constant already holds. The next case works
      // the same way.
      return GetMatchControlCount() <= kCmifClockMinuteCount ? 1u : 0u;
    case C::kClockUnderTen:
      return GetMatchControlCount() <= kCmifClockTenCount ? 1u : 0u;
    default:
      return 0;
  }
}

uint32_t EvalActorCondition(CmifResponseCursor* cursor, uint32_t code) {
  using C = CmifActorCondition;
  const CmifSituation* s = cursor->situation;
  const CmifActorSnapshot* a = CmifSnapshotOf(s->snapshotOpponent);
  // Without a subject actor no actor condition holds.
  if (a == nullptr) return 0;
  // The tests word holds one bit per precomputed answer, so these helpers only pick the bit for a
  // kind or a state and compute nothing anew.
  auto bit = [a](uint32_t test) { return (a->tests & test) != 0; };
  auto linked = [&bit](int32_t kind) { return bit(CmifLinkedKindTest(kind)); };
  auto guard = [&bit](int32_t state) { return bit(CmifGuardStateTest(state)); };
  switch (C(code)) {
    case C::kLinkedFirstKind:
      return linked(kCmifLinkedFirstKind);
    case C::kLinkedThirdKind:
      return linked(kCmifLinkedThirdKind);
    case C::kLinkedFourthOrSecondKind:
      return linked(kCmifLinkedFourthKind) || linked(kCmifLinkedSecondKind);
    // A single bit covers one kind, so a code that stands for two kinds joins two bit tests. The
    // guard code for two states does the same.
    case C::kWordAWithoutWordB:
      return a->testWordA != 0 && a->wordB == 0;
    case C::kWordAAndLinkedFirstKind:
      return a->testWordA != 0 && linked(kCmifLinkedFirstKind);
    case C::kWordAAndLinkedThirdKind:
      return a->testWordA != 0 && linked(kCmifLinkedThirdKind);
    case C::kPressState:
      return a->testWordB == kAlternatePressState;
    case C::kGuardFirstState:
      return guard(0);
    case C::kGuardThirdState:
      // Guard states are numbered from 0, so the third state is 2.
      return guard(2);
    case C::kGuardFourthOrSecondState:
      return guard(3) || guard(1);
    case C::kFacingOpponentWide:
      return IsFacingOpponentWide(s, a);
    case C::kFacedByOpponent:
      return IsFacedByOpponent(s, a);
    case C::kFacingOpponentNarrow:
      return IsFacingOpponentNarrow(s, a);
    case C::kFacingOpponentNarrowest:
      return IsFacingOpponentNarrowest(s, a);
    case C::kListedMove:
      return IsCmifActionInRange(a, kActionListedMoveFirst, kActionListedMoveLast);
    case C::kLastAttackBlock:
      return bit(kCmifTestLastAttackBlock);
    case C::kLastAttackBlockWithEntryFlag:
      return bit(kCmifTestLastAttackBlock) && ActorActionEntryFlagSet(s, a) != 0;
    case C::kOpponentStrikeImminent:
      return IsOpponentStrikeImminent(s, a);
    case C::kInFrontOfOpponent:
      return IsInFrontOfOpponent(s, a);
    case C::kTurning:
      return bit(kCmifTestTurn);
    case C::kCounterPositive:
      return IsActorCounterWordPositive(s, a);
    default:
      return 0;
  }
}

uint32_t EvalParameterTest(CmifResponseCursor* cursor, uint32_t code, uint32_t value) {
  switch (CmifParameterTest(code)) {
    case CmifParameterTest::kChancePercent:
      // The comparison is strict: with a value of 30, a draw of 29 holds and a draw of 30 does
      // not.
      return DrawRandomPercent() < int32_t(value) ? 1u : 0u;
    case CmifParameterTest::kDistanceBelow:
      return SituationDistanceBelow(cursor->situation, float(value));
    case CmifParameterTest::kDistanceAbove:
      return SituationDistanceAbove(cursor->situation, float(value));
    default:
      return 0;
  }
}

uint32_t EvalResponse(CmifResponseCursor* cursor, int32_t trigger, int32_t slot) {
  if (!cursor->index.present() || !cursor->table.present()) return 0;
  if (trigger < 0 || trigger >= kCmifTriggerCount || slot < 0 || slot >= kCmifResponseSlots) return 0;
  // The index is a flat array of 16-bit record numbers, one row of kCmifResponseSlots per trigger.
  // Trigger 3, slot 2 is position 3 * kCmifResponseSlots + 2, and its byte offset past the header
  // is twice that.
  const uint32_t position = uint32_t(trigger) * kCmifResponseSlots + uint32_t(slot);
  const uint16_t r = LoadLE16(cursor->index.data + kCmifTableHeader + 2 * position);
  // 0xFFFF and record numbers past the table hold no response.
  if (r == kCmifNoEntry || r >= kCmifResponseRecords) return 0;
  // A record starts with four pairs of code and value, 4 bytes each, in bytes 0 to 15. Eight
  // condition codes of 2 bytes follow from byte 16. A zero code ends either list early.
  const uint8_t* rec = cursor->table.data + kCmifTableHeader + kCmifResponseRecordSize * r;
  uint32_t any = 0;
  for (int i = 0; i < 8; ++i) {
    const uint16_t code = LoadLE16(rec + 16 + 2 * i);
    if (code == 0) break;
    any = 1;
    uint32_t result = 0;
    // The ranges are tested in rising order and each test relies on the ones before it having
    // failed. A code at or past kCmifConditionCodesEnd matches no range, keeps result at 0 and so
    // fails the whole response.
    if (code < kCmifActorConditionFirst) {
      result = EvalSituationCondition(cursor, code);
    } else if (code < kCmifOpponentStateConditionFirst) {
      result = EvalActorCondition(cursor, code);
    } else if (code < kCmifOwnStateConditionFirst) {
      result = TestOpponentStateCode(cursor->situation, code) != 0 ? 1u : 0u;
    } else if (code < kCmifConditionCodesEnd) {
      result = TestOwnStateCode(cursor->situation, code) != 0 ? 1u : 0u;
    }
    if (result == 0) return 0;
  }
  // Run after the condition codes, so a random draw is taken only when the codes and the earlier
  // parameter tests have held.
  for (int i = 0; i < 4; ++i) {
    const uint16_t code = LoadLE16(rec + 4 * i);
    if (code == 0) break;
    any = 1;
    if (EvalParameterTest(cursor, code, LoadLE16(rec + 4 * i + 2)) == 0) return 0;
  }
  // Still 0 when both lists were empty, so a blank record never counts as a match.
  return any;
}
