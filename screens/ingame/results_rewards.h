// The arithmetic of the results screen's rewards: the points balance after
// a reward and the level rows after their gains, and their application to
// the record store (its balance word and its five progress meter pairs).
#pragma once

#include <cstdint>

inline constexpr int32_t kPointsBalanceMax = 999999900;
inline constexpr int32_t kLevelPointsPerLevel = 1000;
inline constexpr int32_t kLevelPointsMax = 999;
inline constexpr int32_t kLevelMin = 1;
inline constexpr int32_t kLevelMax = 99;
inline constexpr int32_t kLevelRowCount = 5;

// One level row: points 0..999 and level 1..99.
struct LevelRow {
  int32_t points;
  int32_t level;
};

// old + delta in 64 bits, kept in 0..999,999,900.
int32_t ClampedPointsBalance(int32_t old, int32_t delta);
// Raises row `row` (0..4) of rows by amount points: 1,000 points make a
// level; a row at level 99 only fills its points. Nothing for an amount not
// above 0 or a row outside 0..4. Sums are taken in 64 bits and clamped.
void AddLevelPoints(LevelRow* rows, int32_t row, int32_t amount);

// Adds amount to progress counter `counter` (0..4) of the record store: its
// meter pair, by the level rows' rule. Nothing for a null store.
void AddRecordProgress(uint8_t* store, int32_t counter, int32_t amount);

// What a win by departure credited to the record store.
struct DepartureCredit {
  int32_t points = 0;   // the match's points word added to the balance
  int32_t balance = 0;  // the balance after it
  int32_t progress[kLevelRowCount] = {};
};
// A win by departure: the match's points (the statics' win reward) onto the
// store's balance, clamped, and the winner slot's five progress words onto
// the store's progress counters. Nothing without a store.
DepartureCredit CreditWinByDeparture(int32_t winnerSlot);
