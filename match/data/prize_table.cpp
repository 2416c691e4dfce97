/*
 * Looks up a row's tier for a second key and draws different prizes by weight from a tier's pool.
 * Both go through RowOf, which answers null for a missing table or row.
 */
#include "match/data/prize_table.h"

#include <algorithm>

#include "engine/random.h"

namespace {

const PrizeTableRow* RowOf(const PrizeTable* table, uint32_t keyA) {
  if (table == nullptr || keyA >= table->rows.size()) return nullptr;
  return &table->rows[keyA];
}

}  // namespace

int32_t FindPrizeTier(const PrizeTable* table, uint32_t keyA, uint32_t keyB) {
  const PrizeTableRow* row = RowOf(table, keyA);
  if (row == nullptr) return kPrizeDefaultTier;
  for (const PrizeTierRecord& record : row->tierRecords)
    if (record.keyB == keyB) return record.tierWord - 1;
  return kPrizeDefaultTier;
}

int32_t PickPrizes(const PrizeTable* table, uint32_t keyA, int32_t tier, PrizePair out[kPrizeDrawMax]) {
  const PrizeTableRow* row = RowOf(table, keyA);
  if (row == nullptr || tier < 0 || tier >= kPrizeTierCount) return 0;
  const PrizePool& pool = row->pools[tier];
  const int32_t wanted = std::clamp(pool.drawCount, 0, kPrizeDrawMax);
  std::vector<bool> drawn(pool.candidates.size(), false);
  int32_t n = 0;
  while (n < wanted) {
    // Summed afresh for each prize, since a drawn candidate's weight no longer counts.
    uint64_t total = 0;
    for (size_t i = 0; i < pool.candidates.size(); ++i)
      if (!drawn[i]) total += pool.candidates[i].weight;
    if (total == 0) break;
    uint64_t pick = NextRandom() % total;
    for (size_t i = 0; i < pool.candidates.size(); ++i) {
      if (drawn[i]) continue;
      const uint16_t weight = pool.candidates[i].weight;
      if (pick < weight) {
        drawn[i] = true;
        out[n++] = pool.candidates[i].prize;
        break;
      }
      // With weights 5, 0 and 3, a pick of 6 drops to 1 at the first, passes the second and takes
      // the third.
      pick -= weight;
    }
  }
  return n;
}
