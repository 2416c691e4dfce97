/*
 * Turns rewards into new balance and level values and writes them to the record store.
 * AddLevelPoints holds the level rule on plain rows; AddRecordProgress loads the store's meter
 * pairs into such rows, applies the rule and writes one back, and CreditWinByDeparture uses both
 * this and the balance clamp.
 */
#include "screens/ingame/results_rewards.h"

#include <algorithm>

#include "base/blob.h"
#include "engine/game_root.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_init.h"
#include "screens/ingame/in_game_flow_data.h"

namespace {

int32_t Clamp64(int64_t value, int32_t low, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

}  // namespace

int32_t ClampedPointsBalance(int32_t old, int32_t delta) {
  return Clamp64(static_cast<int64_t>(old) + delta, 0, kPointsBalanceMax);
}

void AddLevelPoints(LevelRow* rows, int32_t row, int32_t amount) {
  if (amount <= 0 || row < 0 || row >= kLevelRowCount) return;
  LevelRow& r = rows[row];
  if (r.level == kLevelMax) {
    r.points = Clamp64(static_cast<int64_t>(r.points) + amount, 0, kLevelPointsMax);
    return;
  }
  const int64_t total = static_cast<int64_t>(r.points) + amount;
  const int64_t levels = total / kLevelPointsPerLevel;
  const int64_t rest = total - kLevelPointsPerLevel * levels;
  // The lower limit also lifts a row stored at level 0 to level 1 on its first gain.
  r.level = Clamp64(static_cast<int64_t>(r.level) + levels, kLevelMin, kLevelMax);
  if (r.level != kLevelMax) {
    r.points = static_cast<int32_t>(rest);
    return;
  }
  // Reaching the top level leaves the row full.
  const int64_t topUp = static_cast<int64_t>(amount) - kLevelPointsPerLevel * levels + kLevelPointsPerLevel;
  // From level 98 with 950 points, a gain of 100 makes one level: topUp is 100 - 1000 + 1000 =
  // 100, and 950 + 100 is clamped to 999.
  if (topUp <= 0) return;
  r.points = Clamp64(static_cast<int64_t>(r.points) + topUp, 0, kLevelPointsMax);
}

void AddRecordProgress(uint8_t* store, int32_t counter, int32_t amount) {
  if (store == nullptr || counter < 0 || counter >= kLevelRowCount) return;
  LevelRow rows[kLevelRowCount];
  for (int32_t r = 0; r < kLevelRowCount; ++r) {
    const MeterPair pair = GetMeterPair(store, r);
    rows[r] = LevelRow{pair.meter, pair.level};
  }
  AddLevelPoints(rows, counter, amount);
  // Only the raised pair is written back; the others were loaded because AddLevelPoints indexes
  // into a whole table.
  SetMeterPair(store, counter, MeterPair{rows[counter].points, rows[counter].level});
}

DepartureCredit CreditWinByDeparture(int32_t winnerSlot) {
  DepartureCredit credit;
  uint8_t* store = GetRecordStoreBase();
  const GameStatics* statics = GetGameStatics();
  if (store == nullptr || statics == nullptr) return credit;
  credit.points = statics->S32(FlowStaticsLayout::kWinReward);
  const int32_t old = int32_t(LoadBE32(store + RecordStoreInitLayout::kBalance));
  credit.balance = ClampedPointsBalance(old, credit.points);
  // Stored before the slot test, so a winner slot other than 0 or 1 still gets the points but no
  // progress.
  StoreBE32(store + RecordStoreInitLayout::kBalance, uint32_t(credit.balance));
  // Only slots 0 and 1 have result records.
  if (winnerSlot < 0 || winnerSlot > 1) return credit;
  for (int32_t k = 0; k < kLevelRowCount; ++k) {
    credit.progress[k] =
        statics->S32(kSideGainsOffset + size_t(winnerSlot) * kSideGainsStride + size_t(k) * 4);
    AddRecordProgress(store, k, credit.progress[k]);
  }
  return credit;
}
