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
  switch (id) {
    case 2:
      return 1;
    case 4:
      if (s->fastTimer.phase == 0) {
        s->markTime = uint32_t(gCmifSnapshot.matchFrame);
        return 1;
      }
      return 0;
    case 5:
      if (s->fastTimer.phase != 0) {
        s->markTime = uint32_t(gCmifSnapshot.matchFrame);
        return s->fastTimer.phase;
      }
      return 0;
    default:
      return 0;
  }
}

uint32_t EvalSituationCondition(CmifResponseCursor* cursor, uint32_t code) {
  const CmifSituation* s = cursor->situation;
  switch (code) {
    case 2:
      return 1;
    case 4:
      return s->markWord;
    case 5:
      return cursor->boundResponse == -1 ? 1u : 0u;
    case 10:
      return CmifMatchTimeReached();
    case 11:
      return GetMatchControlCount() <= 60 ? 1u : 0u;
    case 12:
      return GetMatchControlCount() <= 10 ? 1u : 0u;
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
      return GetCmifProfileLevel(s) == code - 20 ? 1u : 0u;
    default:
      return 0;
  }
}

uint32_t EvalActorCondition(CmifResponseCursor* cursor, uint32_t code) {
  const CmifSituation* s = cursor->situation;
  const CmifActorSnapshot* a = CmifSnapshotOf(s->snapshotOpponent);
  // Without a subject actor no actor condition holds.
  if (a == nullptr) return 0;
  auto bit = [a](uint32_t test) { return (a->tests & test) != 0; };
  switch (code) {
    case 100:
      return bit(CmifLinkedKindTest(11));
    case 101:
      return bit(CmifLinkedKindTest(15));
    case 102:
      return bit(CmifLinkedKindTest(17)) || bit(CmifLinkedKindTest(13));
    case 103:
      return a->testWordA != 0 && a->wordB == 0;
    case 104:
      return a->testWordA != 0 && bit(CmifLinkedKindTest(11));
    case 105:
      return a->testWordA != 0 && bit(CmifLinkedKindTest(15));
    case 106:
      return a->testWordB == 2;
    case 107:
      return bit(CmifGuardStateTest(0));
    case 108:
      return bit(CmifGuardStateTest(2));
    case 109:
      return bit(CmifGuardStateTest(3)) || bit(CmifGuardStateTest(1));
    case 110:
      return IsFacingOpponentWide(s, a);
    case 111:
      return IsFacedByOpponent(s, a);
    case 112:
      return IsFacingOpponentNarrow(s, a);
    case 113:
      return IsFacingOpponentNarrowest(s, a);
    case 114:
      return IsCmifActionInRange(a, kActionListedMoveFirst, kActionListedMoveLast);
    case 115:
      return bit(kCmifTest27xx);
    case 116:
      return bit(kCmifTest27xx) && ActorActionEntryFlagSet(s, a) != 0;
    case 117:
      return IsOpponentStrikeImminent(s, a);
    case 118:
      return IsInFrontOfOpponent(s, a);
    case 119:
      return bit(kCmifTestTurn);
    case 120:
      return IsActorCounterWordPositive(s, a);
    default:
      return 0;
  }
}

uint32_t EvalParameterTest(CmifResponseCursor* cursor, uint32_t code, uint32_t value) {
  switch (code) {
    case 2:
      return DrawRandomPercent() < int32_t(value) ? 1u : 0u;
    case 3:
      return SituationDistanceBelow(cursor->situation, float(value));
    case 4:
      return SituationDistanceAbove(cursor->situation, float(value));
    default:
      return 0;
  }
}

uint32_t EvalResponse(CmifResponseCursor* cursor, int32_t trigger, int32_t slot) {
  if (!cursor->index.present() || !cursor->table.present()) return 0;
  if (trigger < 0 || trigger >= kCmifTriggerCount || slot < 0 || slot >= kCmifResponseSlots) return 0;
  const uint32_t position = uint32_t(trigger) * kCmifResponseSlots + uint32_t(slot);
  const uint16_t r = LoadLE16(cursor->index.data + kCmifTableHeader + 2 * position);
  // 0xFFFF and record numbers past the table hold no response.
  if (r == kCmifNoEntry || r >= kCmifResponseRecords) return 0;
  const uint8_t* rec = cursor->table.data + kCmifTableHeader + kCmifResponseRecordSize * r;
  uint32_t any = 0;
  for (int i = 0; i < 8; ++i) {
    const uint16_t code = LoadLE16(rec + 16 + 2 * i);
    if (code == 0) break;
    any = 1;
    uint32_t result = 0;
    if (code < 100) {
      result = EvalSituationCondition(cursor, code);
    } else if (code < 200) {
      result = EvalActorCondition(cursor, code);
    } else if (code < 300) {
      result = TestOpponentStateCode(cursor->situation, code) != 0 ? 1u : 0u;
    } else if (code < 400) {
      result = TestOwnStateCode(cursor->situation, code) != 0 ? 1u : 0u;
    }
    if (result == 0) return 0;
  }
  for (int i = 0; i < 4; ++i) {
    const uint16_t code = LoadLE16(rec + 4 * i);
    if (code == 0) break;
    any = 1;
    if (EvalParameterTest(cursor, code, LoadLE16(rec + 4 * i + 2)) == 0) return 0;
  }
  return any;
}
