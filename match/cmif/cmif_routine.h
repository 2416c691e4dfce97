// CMIF routines: the selection state of one entry of a behaviour program. A
// routine refers to four read-only tables of the fighter's content (the
// trigger table, the response table, the response index and the command
// lists, which is the situation table that chooses scripts), holds a trigger
// cursor and a response cursor, and the positions (trigger, response slot)
// it found, committed, was bounded by and was forced to.
//
// Triggers 0..2 form the first group (the forced triggers), 3..63 the second;
// a lower trigger and, within it, a lower slot have higher priority.
#pragma once

#include <cstdint>

#include "match/cmif/cmif_service.h"

struct CmifSituation;

struct CmifTriggerCursor {
  CmifSituation* situation;
  CmifTableView table;  // the trigger table
  int32_t firstGroupNext;
  int32_t secondGroupNext;
  int32_t boundTrigger;
};
struct CmifResponseCursor {
  CmifSituation* situation;
  CmifTableView table;  // the response table
  CmifTableView index;  // the response index
  int32_t next;
  int32_t boundResponse;
};
struct CmifCursorPair {
  CmifSituation* situation;
  CmifTriggerCursor* triggerCursor;
  CmifResponseCursor* responseCursor;
};
struct CmifRoutineTables {
  CmifTableView commandLists;  // the situation table
  CmifTableView triggerTable;
  CmifTableView responseTable;
  CmifTableView responseIndex;
  int32_t listCounter;  // the running command number
};
struct CmifRoutine {
  CmifCursorPair* cursorPair;
  CmifRoutineTables* tables;
  int32_t committedTrigger;
  int32_t committedResponse;
  int32_t foundTrigger;
  int32_t foundResponse;
  int32_t boundTrigger;
  int32_t boundResponse;
  int32_t forcedTrigger;
  int32_t forcedResponse;
};

// Table sizes a binding needs (smaller tables bind as absent).
uint32_t CmifTriggerTableBytes();
uint32_t CmifResponseTableBytes();
uint32_t CmifResponseIndexBytes();
// The command lists: the lists and the commands their header counts.
bool CmifCommandListsFit(const CmifTableView& table);

// ConstructCmifRoutine: a cursor pair and a cleared table holder on the
// current heap (each null when its allocation fails); the positions -1.
CmifRoutine* ConstructCmifRoutine(void* memory, CmifSituation* situation);
CmifCursorPair* ConstructCmifCursorPair(void* memory, CmifSituation* situation);
void InitTriggerCursor(CmifTriggerCursor* cursor, CmifSituation* situation);
void InitResponseCursor(CmifResponseCursor* cursor, CmifSituation* situation);
void DestroyCmifRoutineParts(CmifRoutine* routine);
void DestroyCmifCursorPairParts(CmifCursorPair* pair);
void ClearRoutinePositions(CmifRoutine* routine);

// Binding from a routine pack (keys 0, 1, 2) and a script pack (key 0); a
// null pack clears the table word.
void BindTriggerTable(CmifRoutine* routine, const uint8_t* pack, uint32_t size);
void BindResponseTable(CmifRoutine* routine, const uint8_t* pack, uint32_t size);
void BindResponseIndex(CmifRoutine* routine, const uint8_t* pack, uint32_t size);
void BindCommandLists(CmifRoutine* routine, const uint8_t* pack, uint32_t size);

// Cursor operations.
int32_t ScanTriggersFirstGroup(CmifTriggerCursor* cursor);
int32_t ScanTriggersSecondGroup(CmifTriggerCursor* cursor);
int32_t ScanResponses(CmifResponseCursor* cursor, int32_t trigger);
int32_t NextFirstGroupTrigger(CmifCursorPair* pair);
int32_t NextSecondGroupTrigger(CmifCursorPair* pair);
int32_t NextResponse(CmifCursorPair* pair, int32_t trigger);
void SetCursorBounds(CmifCursorPair* pair, int32_t trigger, int32_t response);
void ResetResponseCursor(CmifCursorPair* pair);
void ResetTriggerCursors(CmifCursorPair* pair);
uint32_t CursorsAfterPosition(CmifCursorPair* pair, int32_t trigger, int32_t response);

// The situation search's names of the same steps (situation_search.cpp), by
// which the seek, its restart and its retry drive them: the trigger cursor
// is the rank record, its first- and second-group places the rank position
// and the rank mark, the response cursor's place the next subRank.
void InitSituationRankRecord(CmifTriggerCursor* cursor, CmifSituation* situation);
int32_t SituationRankPosition(const CmifCursorPair* pair);
int32_t SituationRankMark(const CmifCursorPair* pair);
void RewindSituationRanks(CmifCursorPair* pair);
void RewindSituationSubRanks(CmifCursorPair* pair);
uint32_t AdvanceSituationCell(CmifCursorPair* pair, int32_t rank, int32_t subRank);

// The seek: the first holding position, from the cursors' places, that lies
// strictly before the bound; the response scan restarts at slot 0 whenever
// the trigger found is not the one the cursor stood on.
uint32_t SeekBeforeBoundFirstGroup(CmifRoutine* routine);
uint32_t SeekBeforeBoundSecondGroup(CmifRoutine* routine);
uint32_t RestartSeekFirstGroup(CmifRoutine* routine);
uint32_t RestartSeekSecondGroup(CmifRoutine* routine);
// The retry: the cursors move to the position after the bound, which is then
// cleared, and the seek goes on from there (0 without a bound).
uint32_t ResumeSeekAfterBound(CmifRoutine* routine);
// The forced evaluation: RestartSeekFirstGroup into the forced position (the
// found position keeps what the second group's seek found). 1 when forced.
uint32_t ForceEvaluateCmifRoutine(CmifRoutine* routine);

// The command lists: the next command of the committed position's list (its
// address) or null; a list whose commands lie outside the table is empty.
const uint8_t* NextRoutineCommand(CmifRoutine* routine);
// The position to play: the forced one when set, else the one found; it
// becomes the committed and bound position, the list restarts, and the
// answer is its first command (null for none or an empty list).
const uint8_t* SelectSituationCell(CmifRoutine* routine);
// A command: first u16 in the high half, the script argument in the low one.
uint32_t CmifCommandWord(const uint8_t* command);
