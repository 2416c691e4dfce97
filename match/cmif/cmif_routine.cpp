/*
 * Picks which position (trigger, response slot) of a behaviour program to play and walks the
 * command list stored for it. Tables are bound from packs first; a seek then scans triggers in
 * ascending order and, under each holding trigger, its response slots, until a position before the
 * bound is found. SelectSituationCell commits the forced or found position and gives its first
 * command, and NextRoutineCommand gives the following ones. Both trigger groups share one response
 * cursor, and the bound set by a commit limits later seeks to positions of higher priority.
 */
#include "match/cmif/cmif_routine.h"

#include <new>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "match/cmif/cmif_conditions.h"
#include "match/cmif/cmif_data.h"

// The view stays empty for a null pack, a key that is not found or an entry without data. Callers
// treat all of these as an absent table.
CmifTableView CmifPackEntry(const uint8_t* pack, uint32_t size, uint32_t key) {
  CmifTableView view;
  if (pack == nullptr) return view;
  PachHandle handle;
  PachOpen(&handle, pack, size, 0);
  const int32_t index = PachFindEntry(&handle, key);
  // Only an entry whose stored size equals its unpacked size can be read in place, so a compressed
  // entry comes back as absent.
  if (index >= 0 && PachEntryUnpackedSize(&handle, index) == PachEntrySize(&handle, index)) {
    view.data = PachEntryData(&handle, index);
    view.size = view.data != nullptr ? PachEntrySize(&handle, index) : 0;
  }
  PachRelease(&handle);
  return view;
}

namespace {

// The key's table when it holds at least `need` bytes; absent otherwise.
CmifTableView BindEntry(const uint8_t* pack, uint32_t size, uint32_t key, uint32_t need) {
  const CmifTableView view = CmifPackEntry(pack, size, key);
  // The full size is checked once here, so the scans can index any record of a present table
  // without testing its length again.
  return view.size >= need ? view : CmifTableView{};
}

// A trigger's condition codes are up to 8 bytes at offset 16 of its record, and all must hold. A
// zero ends the list early: with 10, 110, 0 the codes 10 and 110 are evaluated and the remaining
// bytes are ignored. The first failing code stops the evaluation.
bool TriggerHolds(CmifTriggerCursor* cursor, int32_t t) {
  if (!cursor->table.present()) return false;
  const uint8_t* ids = cursor->table.data + kCmifTableHeader + kCmifTriggerRecordSize * uint32_t(t) + 16;
  if (ids[0] == 0) return false;  // an empty list does not hold
  for (int i = 0; i < 8 && ids[i] != 0; ++i) {
    if (EvalTriggerCondition(cursor, ids[i]) == 0) return false;
  }
  return true;
}

// On a hit *next moves to the trigger after it, so the next call goes on from there. Without a hit
// *next keeps its value, so a later call tests the same triggers again.
int32_t ScanTriggers(CmifTriggerCursor* cursor, int32_t* next, int32_t last) {
  for (int32_t t = *next; t <= last; ++t) {
    if (t < 0) continue;
    if (TriggerHolds(cursor, t)) {
      *next = t + 1;
      return t;
    }
  }
  return -1;
}

// Reads the table without a check, so callers first make sure that it is present and large enough.
uint16_t CommandCount(const CmifTableView& lists) { return LoadLE16(lists.data + kCmifTableHeader); }

// The command `index` of the table, or null outside its commands.
const uint8_t* CommandAt(const CmifTableView& lists, uint32_t index) {
  if (!lists.present() || index >= CommandCount(lists)) return nullptr;
  return lists.data + kCmifCommandOffset + 4 * index;
}

// The command list the table holds for a position: false without the table
// or outside its positions.
bool FindCommandList(const CmifTableView& lists, int32_t trigger, int32_t response, uint16_t* start,
                     uint16_t* count) {
  // Positions are numbered trigger by trigger, each with kCmifResponseSlots entries of 4 bytes
  // (start, count). Trigger -1 with a valid slot gives a negative number and is refused below.
  // Only the combined number is checked, so the slot must itself be in range.
  const int64_t e = int64_t(trigger) * kCmifResponseSlots + response;
  if (!lists.present() || e < 0 || e >= kCmifPositionCount) return false;
  *start = LoadLE16(lists.data + kCmifCommandListOffset + 4 * e);
  *count = LoadLE16(lists.data + kCmifCommandListOffset + 4 * e + 2);
  return true;
}

// Either cursor, or the pair itself, may be null after a failed allocation; the seeks then answer
// 0.
bool CursorsReady(const CmifCursorPair* pair) {
  return pair != nullptr && pair->triggerCursor != nullptr && pair->responseCursor != nullptr;
}

// Chooses the trigger cursor place that a seek reads and moves.
enum class Group { kFirst, kSecond };

// Finds the next holding position of the group that lies before the bound and leaves it in
// foundTrigger and foundResponse. It returns 1 on success. When the triggers run out it returns 0
// with foundTrigger at -1, while foundResponse may still hold an older slot, so the trigger tells
// whether something was found.
uint32_t SeekBeforeBound(CmifRoutine* routine, Group group) {
  CmifCursorPair* pair = routine->cursorPair;
  routine->foundTrigger = -1;
  if (!CursorsReady(pair)) return 0;
  SetCursorBounds(pair, routine->boundTrigger, routine->boundResponse);
  for (;;) {
    // Read before the scan, because the scan moves this place past the trigger it finds.
    const int32_t before = group == Group::kFirst ? SituationRankPosition(pair) : SituationRankMark(pair);
    const int32_t t = group == Group::kFirst ? NextFirstGroupTrigger(pair) : NextSecondGroupTrigger(pair);
    routine->foundTrigger = t;
    // The response scan goes on only on the trigger the cursor stood on.
    if (t != before) RewindSituationSubRanks(pair);
    if (t == -1) return 0;
    int32_t w = NextResponse(pair, t);
    routine->foundResponse = w;
    while (w != -1) {
      const int32_t bt = routine->boundTrigger;
      const int32_t bw = routine->boundResponse;
      // A bound trigger of -1 accepts every position, and a bound slot of -1 accepts every slot of
      // the bound trigger. With the bound (5, 1), positions (4, 1) and (5, 0) pass, while (5, 1)
      // itself and (6, 0) do not.
      if (bt == -1 || bt > t || (bt == t && (bw == -1 || w < bw))) return 1;
      w = NextResponse(pair, t);
      routine->foundResponse = w;
    }
    // The test above does not cover this case. After trigger 0 the cursor stands on 1, so if
    // trigger 1 holds next it equals `before` and no rewind happens there. Without this one,
    // trigger 1 would start at the slot where trigger 0 stopped.
    RewindSituationSubRanks(pair);
  }
}

// Both cursors go back to their start before the seek, so the answer is the group's holding
// position of highest priority before the bound.
uint32_t RestartSeek(CmifRoutine* routine, Group group) {
  CmifCursorPair* pair = routine->cursorPair;
  if (!CursorsReady(pair)) return 0;
  RewindSituationRanks(pair);
  RewindSituationSubRanks(pair);
  return SeekBeforeBound(routine, group);
}

}  // namespace

uint32_t CmifTriggerTableBytes() { return kCmifTableHeader + kCmifTriggerRecordSize * kCmifTriggerCount; }
uint32_t CmifResponseTableBytes() {
  return kCmifTableHeader + kCmifResponseRecordSize * kCmifResponseRecords;
}
// One 16-bit word for each position.
uint32_t CmifResponseIndexBytes() { return kCmifTableHeader + 2 * kCmifPositionCount; }

// The size is tested against kCmifCommandOffset first, because the command count is read from
// inside that range. A count of 10 then needs 40 more bytes.
bool CmifCommandListsFit(const CmifTableView& table) {
  if (table.data == nullptr || table.size < kCmifCommandOffset) return false;
  return uint64_t(kCmifCommandOffset) + 4ull * CommandCount(table) <= table.size;
}

void InitTriggerCursor(CmifTriggerCursor* cursor, CmifSituation* situation) {
  *cursor = CmifTriggerCursor{situation, CmifTableView{}, 0, kCmifFirstGroupLast + 1, -1};
}

void InitResponseCursor(CmifResponseCursor* cursor, CmifSituation* situation) {
  *cursor = CmifResponseCursor{situation, CmifTableView{}, CmifTableView{}, 0, -1};
}

// The pair is returned even when a cursor could not be allocated; its pointer then stays null and
// CursorsReady refuses the pair.
CmifCursorPair* ConstructCmifCursorPair(void* memory, CmifSituation* situation) {
  auto* pair = new (memory) CmifCursorPair{situation, nullptr, nullptr};
  if (void* m = AllocHeapBlock(sizeof(CmifTriggerCursor), kAllocObject)) {
    pair->triggerCursor = static_cast<CmifTriggerCursor*>(m);
    InitSituationRankRecord(pair->triggerCursor, situation);
  }
  if (void* m = AllocHeapBlock(sizeof(CmifResponseCursor), kAllocObject)) {
    pair->responseCursor = static_cast<CmifResponseCursor*>(m);
    InitResponseCursor(pair->responseCursor, situation);
  }
  return pair;
}

// The caller provides the memory and keeps it: DestroyCmifRoutineParts frees what is allocated
// here, not the routine itself.
CmifRoutine* ConstructCmifRoutine(void* memory, CmifSituation* situation) {
  auto* routine = new (memory) CmifRoutine{};
  if (void* m = AllocHeapBlock(sizeof(CmifCursorPair), kAllocObject)) {
    routine->cursorPair = ConstructCmifCursorPair(m, situation);
  }
  if (void* m = AllocHeapBlock(sizeof(CmifRoutineTables), kAllocObject)) {
    routine->tables = new (m) CmifRoutineTables{};
  }
  // The zeroes from the initialisation would name trigger 0, slot 0, which is a real position, so
  // "none" has to be written as -1.
  routine->committedTrigger = routine->committedResponse = -1;
  routine->foundTrigger = routine->foundResponse = -1;
  routine->boundTrigger = routine->boundResponse = -1;
  routine->forcedTrigger = routine->forcedResponse = -1;
  return routine;
}

void DestroyCmifCursorPairParts(CmifCursorPair* pair) {
  if (pair->triggerCursor != nullptr) HeapFree(pair->triggerCursor, kAllocObject);
  pair->triggerCursor = nullptr;
  if (pair->responseCursor != nullptr) HeapFree(pair->responseCursor, kAllocObject);
  pair->responseCursor = nullptr;
}

// The cursors go before the pair, which holds the pointers to them. Pointers are nulled
// afterwards, so a second call finds nothing to free. The pack data behind the bound tables is not
// released here.
void DestroyCmifRoutineParts(CmifRoutine* routine) {
  if (routine->cursorPair != nullptr) {
    DestroyCmifCursorPairParts(routine->cursorPair);
    HeapFree(routine->cursorPair, kAllocObject);
  }
  routine->cursorPair = nullptr;
  if (routine->tables != nullptr) HeapFree(routine->tables, kAllocObject);
  routine->tables = nullptr;
}

// Cursor places, bound tables and the running command number stay as they are.
void ClearRoutinePositions(CmifRoutine* routine) {
  routine->committedTrigger = routine->committedResponse = -1;
  routine->foundTrigger = routine->foundResponse = -1;
  routine->boundTrigger = routine->boundResponse = -1;
  routine->forcedTrigger = routine->forcedResponse = -1;
}

// The scans read the cursor's own copy of the view, so a new table must be stored in both places.
// Without a table holder nothing is bound, not even in the cursor.
void BindTriggerTable(CmifRoutine* routine, const uint8_t* pack, uint32_t size) {
  if (routine->tables == nullptr) return;
  routine->tables->triggerTable = BindEntry(pack, size, kCmifKeyTriggerTable, CmifTriggerTableBytes());
  if (routine->cursorPair != nullptr && routine->cursorPair->triggerCursor != nullptr)
    routine->cursorPair->triggerCursor->table = routine->tables->triggerTable;
}

// The response cursor gets its two tables from separate calls, this one and BindResponseIndex.
void BindResponseTable(CmifRoutine* routine, const uint8_t* pack, uint32_t size) {
  if (routine->tables == nullptr) return;
  routine->tables->responseTable = BindEntry(pack, size, kCmifKeyResponseTable, CmifResponseTableBytes());
  if (routine->cursorPair != nullptr && routine->cursorPair->responseCursor != nullptr)
    routine->cursorPair->responseCursor->table = routine->tables->responseTable;
}

void BindResponseIndex(CmifRoutine* routine, const uint8_t* pack, uint32_t size) {
  if (routine->tables == nullptr) return;
  routine->tables->responseIndex = BindEntry(pack, size, kCmifKeyResponseIndex, CmifResponseIndexBytes());
  if (routine->cursorPair != nullptr && routine->cursorPair->responseCursor != nullptr)
    routine->cursorPair->responseCursor->index = routine->tables->responseIndex;
}

// No cursor keeps a copy of this table; the commands are read through the table holder. Its length
// depends on its own command count, so CmifCommandListsFit replaces the fixed size test.
void BindCommandLists(CmifRoutine* routine, const uint8_t* pack, uint32_t size) {
  if (routine->tables == nullptr) return;
  const CmifTableView lists = CmifPackEntry(pack, size, kCmifKeyCommandLists);
  // Lists whose commands lie past the table's end bind as absent.
  routine->tables->commandLists = CmifCommandListsFit(lists) ? lists : CmifTableView{};
}

int32_t ScanTriggersFirstGroup(CmifTriggerCursor* cursor) {
  return ScanTriggers(cursor, &cursor->firstGroupNext, kCmifFirstGroupLast);
}

int32_t ScanTriggersSecondGroup(CmifTriggerCursor* cursor) {
  // The second group never reaches into the first.
  if (cursor->secondGroupNext <= kCmifFirstGroupLast) cursor->secondGroupNext = kCmifFirstGroupLast + 1;
  return ScanTriggers(cursor, &cursor->secondGroupNext, kCmifTriggerCount - 1);
}

// As with the triggers, the place moves only on a hit. It does not return to slot 0 by itself, so
// the seek rewinds it between triggers.
int32_t ScanResponses(CmifResponseCursor* cursor, int32_t trigger) {
  if (trigger == -1) return -1;
  for (int32_t w = cursor->next; w < kCmifResponseSlots; ++w) {
    if (w < 0) continue;
    if (EvalResponse(cursor, trigger, w) != 0) {
      cursor->next = w + 1;
      return w;
    }
  }
  return -1;
}

int32_t NextFirstGroupTrigger(CmifCursorPair* pair) { return ScanTriggersFirstGroup(pair->triggerCursor); }
int32_t NextSecondGroupTrigger(CmifCursorPair* pair) { return ScanTriggersSecondGroup(pair->triggerCursor); }
int32_t NextResponse(CmifCursorPair* pair, int32_t trigger) {
  return ScanResponses(pair->responseCursor, trigger);
}

void SetCursorBounds(CmifCursorPair* pair, int32_t trigger, int32_t response) {
  pair->triggerCursor->boundTrigger = trigger;
  pair->responseCursor->boundResponse = response;
}

void ResetResponseCursor(CmifCursorPair* pair) { pair->responseCursor->next = 0; }

void ResetTriggerCursors(CmifCursorPair* pair) {
  pair->triggerCursor->firstGroupNext = 0;
  pair->triggerCursor->secondGroupNext = kCmifFirstGroupLast + 1;
}

// After the last slot the place wraps to slot 0 of the next trigger. From the last slot of trigger
// 2 this gives trigger 3, which belongs to the second group, so secondGroupNext is set and the
// answer is 0. The answer is 1 while the new place is still in the first group.
uint32_t CursorsAfterPosition(CmifCursorPair* pair, int32_t trigger, int32_t response) {
  int32_t t = trigger;
  int32_t w = response + 1;
  if (w > kCmifResponseSlots - 1) {
    t = trigger + 1;
    w = 0;
  }
  if (t <= kCmifFirstGroupLast) {
    pair->triggerCursor->firstGroupNext = t;
  } else {
    pair->triggerCursor->secondGroupNext = t;
  }
  pair->responseCursor->next = w;
  return t < kCmifFirstGroupLast + 1 ? 1u : 0u;
}

uint32_t SeekBeforeBoundFirstGroup(CmifRoutine* routine) { return SeekBeforeBound(routine, Group::kFirst); }
uint32_t SeekBeforeBoundSecondGroup(CmifRoutine* routine) { return SeekBeforeBound(routine, Group::kSecond); }

uint32_t RestartSeekFirstGroup(CmifRoutine* routine) { return RestartSeek(routine, Group::kFirst); }
uint32_t RestartSeekSecondGroup(CmifRoutine* routine) { return RestartSeek(routine, Group::kSecond); }

// A retry that starts in the first group ends with that group; it does not pass on to the second
// when no trigger is left.
uint32_t ResumeSeekAfterBound(CmifRoutine* routine) {
  CmifCursorPair* pair = routine->cursorPair;
  if (routine->boundTrigger == -1 || routine->boundResponse == -1) return 0;
  if (!CursorsReady(pair)) return 0;
  // Must come before the bound is cleared, since the new cursor places are computed from it.
  const uint32_t firstGroup = AdvanceSituationCell(pair, routine->boundTrigger, routine->boundResponse);
  // The seek goes on from after the bound without it: the bound would
  // exclude every position that follows it.
  routine->boundTrigger = -1;
  routine->boundResponse = -1;
  if (firstGroup == 1) return SeekBeforeBoundFirstGroup(routine);
  return SeekBeforeBoundSecondGroup(routine);
}

// The seek writes its result to the found position, so that is saved and put back around it. The
// cursors are not restored. The current bound applies here too, so only a position before it can
// be forced.
uint32_t ForceEvaluateCmifRoutine(CmifRoutine* routine) {
  const int32_t foundTrigger = routine->foundTrigger;
  const int32_t foundResponse = routine->foundResponse;
  const uint32_t forced = RestartSeekFirstGroup(routine);
  routine->forcedTrigger = forced != 0 ? routine->foundTrigger : -1;
  routine->forcedResponse = forced != 0 ? routine->foundResponse : -1;
  routine->foundTrigger = foundTrigger;
  routine->foundResponse = foundResponse;
  return forced;
}

const uint8_t* NextRoutineCommand(CmifRoutine* routine) {
  if (routine->committedTrigger == -1 || routine->committedResponse == -1) {
    routine->boundTrigger = -1;
    routine->boundResponse = -1;
    return nullptr;
  }
  // ResumeSeekAfterBound clears the bound, so each step sets it again from the committed position.
  routine->boundTrigger = routine->committedTrigger;
  routine->boundResponse = routine->committedResponse;
  CmifRoutineTables* tables = routine->tables;
  if (tables == nullptr) return nullptr;
  // SelectSituationCell has already given command 0 and set the counter to 0, so the count goes up
  // first. For a list with start 40 and count 3 it gave command 40; the next calls give 41 and 42,
  // and the third gives null.
  const int32_t k = ++tables->listCounter;
  uint16_t start = 0;
  uint16_t count = 0;
  const CmifTableView& lists = tables->commandLists;
  if (!FindCommandList(lists, routine->committedTrigger, routine->committedResponse, &start, &count))
    return nullptr;
  if (k >= int32_t(count) || start == kCmifNoEntry) return nullptr;
  // A list that reaches past the commands ends there.
  return CommandAt(lists, uint32_t(start) + uint32_t(k));
}

// The forced position is not cleared here, so it keeps winning until ForceEvaluateCmifRoutine or
// ClearRoutinePositions changes it.
const uint8_t* SelectSituationCell(CmifRoutine* routine) {
  const bool forced = routine->forcedTrigger != -1;
  const int32_t rank = forced ? routine->forcedTrigger : routine->foundTrigger;
  const int32_t subRank = forced ? routine->forcedResponse : routine->foundResponse;
  if (rank == -1 || subRank == -1) {
    // The bound is left alone. A committed trigger of -1 tells this null from the null of a
    // committed position whose list is empty.
    routine->committedTrigger = routine->committedResponse = -1;
    return nullptr;
  }
  routine->committedTrigger = rank;
  routine->committedResponse = subRank;
  routine->boundTrigger = rank;
  routine->boundResponse = subRank;
  CmifRoutineTables* tables = routine->tables;
  if (tables == nullptr) return nullptr;
  tables->listCounter = 0;
  uint16_t start = 0;
  uint16_t count = 0;
  const CmifTableView& lists = tables->commandLists;
  if (!FindCommandList(lists, rank, subRank, &start, &count)) return nullptr;
  if (start == kCmifNoEntry || count == 0) return nullptr;
  return CommandAt(lists, start);
}

// The bytes 02 01 04 03 give 0x01020304. The command must not be null.
uint32_t CmifCommandWord(const uint8_t* command) {
  return (uint32_t(LoadLE16(command)) << 16) | LoadLE16(command + 2);
}
