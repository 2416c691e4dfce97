// The settlement of a finished bout: the two fighters' result blocks in the
// game statics, from the match event statistics and the result scoring
// table, and the last events of the bout. Game thread.
#pragma once

#include <cstdint>

struct GrowthRecord;

// Nothing without statistics; ends the recording.
void SettleFighterResults();
// The base value of a parameter (0..6) for an outcome (0 won, 1 lost, 2 no
// winner): element b + outcome of the record's base values, b by parameter
// 3, 12, 0, 6, 6, 9, 9 (0 for others).
float GrowthBaseValue(const GrowthRecord* record, int32_t parameter, int32_t outcome);

// The first integer of fighter i's online user entry, added to its grand
// total in online play; installed by the online layer, null until then (0).
inline int32_t (*gOnlineUserFirstInteger)(int32_t fighter) = nullptr;

// A fighter's result block in the statics: word w of block i.
int32_t FighterResultWord(int32_t fighter, int32_t word);

// What the growth writes of the match records' slot entries, installed by
// the boot (null: a match record's value reads 0 and is not written). The
// player records, the record store's result counters (0 wins, 1 losses,
// 2 special wins), its changed flag and the per-user online table are called
// directly.
struct OutcomeRecordPorts {
  // Slot entry p (1..6) of the match record of a table slot.
  uint32_t (*matchSlotValue)(int32_t index, int32_t p) = nullptr;
  void (*setMatchSlotValue)(int32_t index, int32_t p, uint32_t value) = nullptr;
};
extern OutcomeRecordPorts gOutcomeRecordPorts;

// The win or loss of the local fighter's character, the store totals and
// the awards for the numbers of wins and losses (sequences 12 and 0).
void RecordMatchOutcome();
// The finished match as the slot-record holder's summary of the players:
// its status word is how the bout ended (the round-end code), and the
// entry of each fighter slot says whether it won (kind 1) or lost (kind 2),
// with its result total and its points (the grand total); no winner leaves
// both of kind 0. Entries are active once the match has a winner. Nothing
// without the holder.
void StoreMatchSummary();
// Raises six parameter values of the local fighter's character from what
// it did in the bout (sequences 12 and 0).
void ApplyParameterGrowth();
