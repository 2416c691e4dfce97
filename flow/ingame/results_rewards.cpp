/*
 * Adds points in 64-bit arithmetic and clamps afterwards, so a sum beyond the 32-bit range ends at
 * a limit instead of overflowing.
 */
#include "flow/ingame/results_rewards.h"

#include <algorithm>

namespace {

int32_t Clamp64(int64_t value, int32_t low, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

}  // namespace

int32_t ClampedPointsBalance(int32_t old, int32_t delta) {
  // An old balance of 5 with a delta of -8 gives 0, not -3.
  return Clamp64(static_cast<int64_t>(old) + delta, 0, kPointsBalanceMax);
}

void AddLevelPoints(LevelRow* rows, int32_t row, int32_t amount) {
  if (amount <= 0 || row < 0 || row >= kLevelRowCount) return;
  LevelRow& r = rows[row];
  if (r.level == kLevelMax) {
    r.points = Clamp64(static_cast<int64_t>(r.points) + amount, 0, kLevelPointsMax);
    return;
  }
  // Points already in the row count toward the next level.
  const int64_t total = static_cast<int64_t>(r.points) + amount;
  const int64_t levels = total / kLevelPointsPerLevel;
  const int64_t rest = total - kLevelPointsPerLevel * levels;
  r.level = Clamp64(static_cast<int64_t>(r.level) + levels, kLevelMin, kLevelMax);
  if (r.level != kLevelMax) {
    r.points = static_cast<int32_t>(rest);
    return;
  }
  // Reaching the top level leaves the row full.
  const int64_t topUp = static_cast<int64_t>(amount) - kLevelPointsPerLevel * levels + kLevelPointsPerLevel;
  // The top-up is the amount less the cost of all levels gained but one; it is added to the old
  // points, not to the rest.
  if (topUp <= 0) return;
  r.points = Clamp64(static_cast<int64_t>(r.points) + topUp, 0, kLevelPointsMax);
}
