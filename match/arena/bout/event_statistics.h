// The match event statistics: per actor table slot (0..5), a saturating
// count of every fight event code (0..36) and the category totals of the
// scored events. One object at a time, held in gMatchEventStats (null while
// no bout is recorded); game thread only, every caller re-reads the pointer.
#pragma once

#include <cstdint>

#include "match/arena/arena_data.h"

class Actor;

struct MatchEventStats {
  uint32_t recording;  // 1 while a bout is recorded
  uint16_t eventCounts[kMatchEventCodeCount][kMatchStatColumns];
  int32_t categoryTotals[kMatchStatCategories][kMatchStatColumns];  // plain wrapping sums
};

extern MatchEventStats* gMatchEventStats;

// The event a fighter's condition raises once each time it becomes exhausted.
inline constexpr int32_t kExhaustionEvent = 1;

// On the current heap; stores the object, or null when the allocation fails.
void CreateMatchEventStats();
// Clears counts and totals, `recording` 0, stores the object in the global.
void InitMatchEventStats(MatchEventStats* stats);
// Bout start: frees the old object, makes a new one on the last heap with
// `recording` 1 (the caller's heap is put back).
void RestartMatchEventStats();
void DestroyMatchEventStats();
// Bout end: with `recording` set and the game root part's first word
// non-zero, keeps the match word in the statics and clears `recording`.
void CloseMatchEventStats();

// Counts the event for the actor (saturating) and applies its scoring; 1
// when counted, 0 without statistics or actor. An actor outside table slots
// 0..5 and a code outside 0..36 are not counted (answer 1 all the same).
int32_t RecordActorEvent(int32_t event, const Actor* actor);
// The counter of the code in the actor's column; 0 without statistics.
int32_t GetActorEventCount(int32_t event, const Actor* actor);
// Stores a value into the actor's counter (no scoring); used by the settlement.
void StoreActorEventCount(int32_t event, const Actor* actor, uint16_t value);

// The match word: a signed word of the running match. The bout's start
// clears it and no part of the game sets it otherwise, so it stays 0; the
// bout's end and the settlement keep it in the statics (kMatchWordCopy),
// which no screen reads. It is not the round: that is CurrentRoundIndex.
extern int32_t matchWord;
