/*
 * Counts fight events per actor and turns some of them into points, all in the one object that
 * gMatchEventStats points to. RecordActorEvent is the way in: it raises the counter, then passes
 * the event to the scoring table, which may queue a notice and add to a category total. The
 * recording and reading calls test the global first, so without an object they do nothing or
 * answer 0.
 */
#include "match/arena/bout/event_statistics.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/steps/in_game_flow_port.h"

MatchEventStats* gMatchEventStats = nullptr;
int32_t matchWord = 0;

namespace {

// The actor's column, or -1 outside the table slots the statistics cover.
int32_t ColumnOf(const Actor* actor) {
  int32_t slot = actor->tableIndex;
  return slot >= 0 && slot < kMatchStatColumns ? slot : -1;
}

void ApplyEventScoring(const Actor* actor, int32_t event) {
  int32_t sequence = GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode);
  // Scoring runs only while the next sequence code is 0, 10 or 12; under other codes the event is
  // still counted, without notice or points.
  if (sequence != 12 && sequence != 0 && sequence != 10) return;
  if (gSlotDataTables == nullptr) return;
  for (const EventScoringEntry& entry : gSlotDataTables->eventScoring) {
    if (entry.eventCode != event) continue;
    // The fighter's gauge panel shows the scored event as a notice.
    InGameFlow().QueueFighterNotice(actor, entry.logKey, entry.points);
    int32_t column = ColumnOf(actor);
    // A category past the table is logged but has no total to add to.
    if (column >= 0 && entry.category < kMatchStatCategories) {
      int32_t& total = gMatchEventStats->categoryTotals[entry.category][column];
      // Unsigned addition makes an overflow wrap instead of being undefined: 2147483647 plus 1
      // becomes -2147483648.
      total = int32_t(uint32_t(total) + uint32_t(entry.points));
    }
    return;  // only the first matching entry
  }
}

}  // namespace

void InitMatchEventStats(MatchEventStats* stats) {
  std::memset(stats->eventCounts, 0, sizeof stats->eventCounts);
  std::memset(stats->categoryTotals, 0, sizeof stats->categoryTotals);
  stats->recording = 0;
  gMatchEventStats = stats;
}

void CreateMatchEventStats() {
  auto* stats = static_cast<MatchEventStats*>(AllocHeapBlock(sizeof(MatchEventStats), kAllocObject));
  if (stats == nullptr) {
    gMatchEventStats = nullptr;
    return;
  }
  InitMatchEventStats(stats);
}

void DestroyMatchEventStats() {
  if (gMatchEventStats == nullptr) return;
  MatchEventStats* stats = gMatchEventStats;
  // Cleared before the free, so the global at no point holds a freed block.
  gMatchEventStats = nullptr;
  HeapFree(stats, kAllocObject);
}

void RestartMatchEventStats() {
  DestroyMatchEventStats();
  uint32_t previous = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  CreateMatchEventStats();
  // Must follow the creation, whose initialisation sets the flag to 0.
  if (gMatchEventStats != nullptr) gMatchEventStats->recording = 1;
  SetThreadHeap(previous);
}

void CloseMatchEventStats() {
  MatchEventStats* stats = gMatchEventStats;
  if (stats == nullptr || stats->recording == 0) return;
  if (gGameRoot == nullptr || GetGameRootPart()->sharedFrameMode == 0) return;
  GetGameStatics()->SetS32(GameStaticsLayout::kMatchWordCopy, matchWord);
  // Only the flag falls; the counts stay readable until the object is destroyed.
  stats->recording = 0;
}

int32_t RecordActorEvent(int32_t event, const Actor* actor) {
  if (gMatchEventStats == nullptr || actor == nullptr) return 0;
  int32_t column = ColumnOf(actor);
  // Codes and slots outside the table are not counted (the table has no row
  // or column for them).
  if (column >= 0 && event >= 0 && event < kMatchEventCodeCount) {
    uint16_t& count = gMatchEventStats->eventCounts[event][column];
    if (count < kMatchEventCountCap) ++count;
  }
  // Runs outside the check above, so a full counter or an actor with no column can still bring up
  // a notice.
  ApplyEventScoring(actor, event);
  return 1;
}

int32_t GetActorEventCount(int32_t event, const Actor* actor) {
  if (gMatchEventStats == nullptr || actor == nullptr) return 0;
  int32_t column = ColumnOf(actor);
  if (column < 0 || event < 0 || event >= kMatchEventCodeCount) return 0;
  return gMatchEventStats->eventCounts[event][column];
}

void StoreActorEventCount(int32_t event, const Actor* actor, uint16_t value) {
  if (gMatchEventStats == nullptr || actor == nullptr) return;
  int32_t column = ColumnOf(actor);
  if (column < 0 || event < 0 || event >= kMatchEventCodeCount) return;
  gMatchEventStats->eventCounts[event][column] = value;
}
