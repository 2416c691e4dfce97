// The situation search's steps: the cursor operations of the routine under
// the names the seek, its restart and its retry call them by.
#include "match/cmif/cmif_routine.h"

void InitSituationRankRecord(CmifTriggerCursor* cursor, CmifSituation* situation) {
  InitTriggerCursor(cursor, situation);
}
int32_t SituationRankPosition(const CmifCursorPair* pair) { return pair->triggerCursor->firstGroupNext; }
int32_t SituationRankMark(const CmifCursorPair* pair) { return pair->triggerCursor->secondGroupNext; }
void RewindSituationRanks(CmifCursorPair* pair) { ResetTriggerCursors(pair); }
void RewindSituationSubRanks(CmifCursorPair* pair) { ResetResponseCursor(pair); }
uint32_t AdvanceSituationCell(CmifCursorPair* pair, int32_t rank, int32_t subRank) {
  return CursorsAfterPosition(pair, rank, subRank);
}
