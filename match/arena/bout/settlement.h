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

// The player records' counters and slot values the outcome and the growth
// write; installed by the player records' owner, null until then (the
// counter is not there, the value reads 0 and is not written).
struct OutcomeRecordPorts {
  // The counter of player record i (0..6): 0 wins, 1 losses, 2 special wins.
  int32_t* (*playerCounter)(int32_t record, int32_t which) = nullptr;
  // The record store's totals: 0 wins, 1 losses, 2 special wins.
  int32_t* (*storeCounter)(int32_t which) = nullptr;
  void (*setStoreChanged)() = nullptr;
  // Slot entry p (1..6) of the match record of a table slot (table 0) or of
  // a player record (table 1).
  uint32_t (*getSlotValue)(int32_t table, int32_t index, int32_t p) = nullptr;
  void (*setSlotValue)(int32_t table, int32_t index, int32_t p, uint32_t value) = nullptr;
  // The actor-table index of the local user's fighter in online play (-1 none).
  int32_t (*localUserSlot)() = nullptr;
};
extern OutcomeRecordPorts gOutcomeRecordPorts;

// The win or loss of the local fighter's character, the store totals and
// the awards for the numbers of wins and losses (sequences 12 and 0).
void RecordMatchOutcome();
// Raises six parameter values of the local fighter's character from what
// it did in the bout (sequences 12 and 0).
void ApplyParameterGrowth();
