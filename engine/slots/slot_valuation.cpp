/*
 * Values, counts, percentages and ranks are worked out here from one item record and the tables
 * that gSlotDataTables points to at the time of the call. A missing table or an index outside it
 * gives a neutral result, 0 or, for a name text id, -1. SlotItemValue is the base of the count and
 * the scaled value, and RateOf of the two rate functions. Only the functions built on
 * SlotItemValue accept a null item; the others that take an item read it directly.
 */
#include "engine/slots/slot_valuation.h"

#include <cmath>

#include "base/blob.h"
#include "engine/math/saturating_truncate.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_tuning_data.h"

namespace {

// The signed rate of the item's grade in the row, or nothing.
bool RateOf(const SlotItemRecord* item, int32_t row, int32_t* rate) {
  const SlotDataTables* d = gSlotDataTables;
  if (!d || !d->rateRows || !d->rateRows->rows) return false;
  // Grades 0 to 4 read bytes 2 to 6 of the row, each as a signed byte, so a rate can be negative.
  if (row < 0 || row >= d->rateRows->count || item->gradeIndex > 4) return false;
  *rate = int8_t(d->rateRows->rows[row].bytes[2 + item->gradeIndex]);
  return true;
}

// A rank index beyond the table has rank 0 (the data is read, not trusted).
int32_t RankOf(int32_t index) {
  return index >= 0 && uint32_t(index) < kSlotRankTableSize ? kSlotRankTable[index] : 0;
}

}  // namespace

float SlotItemValue(const SlotItemRecord* item) {
  const SlotDataTables* d = gSlotDataTables;
  if (!item || !d || !d->valueTable || !d->valueTable->rows) return 0.0f;
  int32_t g = item->gradeIndex;
  if (g >= d->valueTable->count) return 0.0f;
  float v = float(d->valueTable->rows[g]);
  float q = float(item->baseQuantity);
  // Value 150 with quantity 200 gives 1.5, then 300, then 3.0. Regrouping the factors could change
  // the last bits of the float.
  return ((v * kModifierScale) * q) * kModifierScale;
}

int32_t SlotItemValueCount(const SlotItemRecord* item, int32_t amount) {
  float value = SlotItemValue(item);
  if (value < kMinItemValue) return 0;
  float r = float(amount) / value;
  // The half is added away from zero before truncation: 2.5 becomes 3 and -2.5 becomes -3. Zero
  // takes the second branch, and -0.5 truncates to 0.
  r = r > 0.0f ? r + kPairShare : r - kPairShare;
  return TruncateSaturating(r);
}

int32_t ScaledSlotValue(const SlotItemRecord* item, int32_t n) {
  float x = SlotItemValue(item) * float(n);
  float y = x > 0.0f ? x + kPairShare : x - kPairShare;
  return TruncateSaturating(y);
}

int32_t SlotItemRatePercent(const SlotItemRecord* item, int32_t row, int32_t amount) {
  if (amount <= 0) return 0;
  int32_t rate = 0;
  if (!RateOf(item, row, &rate)) rate = 0;
  // The unsigned product wraps where a signed one would be undefined. Only the top is capped: rate
  // 7 with amount 20 gives 140, so 100, while a negative rate stays negative.
  int32_t p = int32_t(uint32_t(rate) * uint32_t(amount));
  return p > 100 ? 100 : p;
}

int32_t SlotItemRateCount(const SlotItemRecord* item, int32_t row, int32_t percent) {
  int32_t rate = 0;
  if (!RateOf(item, row, &rate) || rate <= 0) return 0;
  // Rate 7 needs 15 units to reach 100 percent, since 100 / 7 is about 14.3 and is rounded up.
  float q = float(percent) / float(rate);
  return TruncateSaturating(std::ceil(q));
}

int32_t SlotRateRowNameTextId(int32_t row) {
  const SlotDataTables* d = gSlotDataTables;
  if (!d || !d->rateRows || !d->rateRows->rows || row < 0 || row >= d->rateRows->count) return -1;
  return int32_t(LoadBE16(d->rateRows->rows[row].bytes + 12));
}

int32_t CompareSlotItemRank(const SlotItemRecord* item, int32_t level) {
  int32_t a = RankOf(item->rankIndex);
  int32_t b = RankOf(level);
  return a < b ? -1 : a == b ? 0 : 1;
}
