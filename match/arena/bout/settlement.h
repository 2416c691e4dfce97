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
