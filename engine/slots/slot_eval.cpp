/*
 * Turns a selection of items into statistics, all kept in one SlotStatsRecord that the steps
 * change in place. Step A clears the record, so it has to run first; step B rescales slot entries
 * and rebuilds the totals they feed; step C works on whatever totals it finds. Steps B and C read
 * their modifiers, bonuses and rates through gSlotDataTables. The Run functions chain the steps
 * and stop at the first that answers 0, and DeriveSlotStatsValues condenses the finished totals
 * into one number.
 */
#include "engine/slots/slot_eval.h"

#include <cmath>

#include "engine/math/saturating_truncate.h"
#include "engine/slots/category_ids.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_tuning_data.h"

namespace {

float& F(SlotStatsEntry& e, int stat) { return *SlotStatFloat(&e, stat); }
int32_t& I(SlotStatsEntry& e, int stat) { return *SlotStatInt(&e, stat); }

// The fused form rounds once; a separate multiply and add could change the last bit of the
// results.
float Factor(float v) { return std::fma(v, kModifierScale, kModifierBase); }

// Adding as unsigned makes an overflow wrap, where a signed overflow would be undefined:
// 2147483647 + 1 gives -2147483648.
int32_t AddWrap(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

int32_t ClampIndex(int32_t v, int32_t n) { return v < 0 ? 0 : v > n ? n : v; }

// The bonus row whose scaled range holds the ratio, else the last row.
template <typename Row>
const Row* ChooseBonusRow(const SlotDataTable<Row>* table, float ratio) {
  // Both bounds are inclusive, so a ratio on a bound shared by two rows takes the earlier one. The
  // table needs at least one row, since the fallback indexes count - 1; step C checks this before
  // each call.
  for (int32_t i = 0; i < table->count; ++i) {
    const Row& row = table->rows[i];
    if (float(row.low) * kModifierScale <= ratio && ratio <= float(row.high) * kModifierScale) return &row;
  }
  return &table->rows[table->count - 1];
}

}  // namespace

int32_t SlotEvalStepA(SlotTable* table, SlotStatsRecord* stats, const SlotSelection* selection) {
  ClearSlotStatsRecord(stats);
  for (int s = 1; s <= 10; ++s) {
    SlotItemRecord* item = FindSlotItemRecord(table, 0, s, selection->ids[s]);
    if (!item) continue;
    SlotStatsEntry& e = stats->entries[s];
    for (int j = 0; j < kSlotStatCount; ++j) {
      // The slots that carry a field are the values it accepts.
      if (!IsValidSlotFieldValue(s, uint32_t(j))) continue;
      int32_t v = SlotItemField(*item, j);
      if (IsFloatSlotStat(j))
        F(e, j) = float(v);
      else
        I(e, j) = v;
    }
  }
  SlotStatsEntry& total = stats->entries[kSlotTotalEntry];
  for (int s = 1; s <= 10; ++s) AccumulateSlotStats(&total, stats->entries[s]);
  stats->sumA = SumSlotStat6A(stats);
  stats->sumB = SumSlotStat6B(stats);
  // Statistic 6 of the total is replaced by half of the two partial sums, not left as accumulated.
  // The division drops the fraction: 7 and 4 give 11 / 2 = 5.
  I(total, 6) = AddWrap(stats->sumA, stats->sumB) / 2;
  SlotEvalKernel(stats);
  return 1;
}

int32_t SlotEvalStepB(SlotTable*, SlotStatsRecord* stats, const SlotEntryRecord* record, int32_t category) {
  if (IsValidCategory(category)) {
    // A valid category without a record leaves here with step A's totals untouched. An invalid
    // category skips only the level modifiers and still goes through the sums and the clamping
    // below.
    if (!record) return 1;
    SlotStatsEntry* e = stats->entries;
    // Entries are taken by position, not by their slot field, and k also names the slot entry that
    // is changed, except in case 2.
    for (int k = 1; k <= 7; ++k) {
      // The entry's own level (GetSlotEntryValue's mode 1, which reads no store).
      int32_t level = int32_t(record->entries[k].value);
      const LevelModifierRecord* m = ClampedSearch(gSlotDataTables, level);
      // A level without a modifier row changes nothing.
      if (!m) continue;
      const float* w = m->values;
      switch (k) {
        case 1:
          F(e[1], 0) = F(e[1], 0) * Factor(w[5]);
          F(e[1], 4) = F(e[1], 4) * Factor(w[6]);
          F(e[1], 1) = F(e[1], 1) * Factor(w[7]);
          break;
        case 2:
          // Entry 2 raises statistic 5 of slot entry 7, by addition; the other cases multiply
          // float statistics of their own slot entry.
          I(e[7], 5) = AddWrap(I(e[7], 5), TruncateSaturating(w[15]));
          break;
        case 3:
          F(e[3], 0) = F(e[3], 0) * Factor(w[1]);
          F(e[3], 4) = F(e[3], 4) * Factor(w[2]);
          break;
        case 4:
        case 5:
          F(e[k], 0) = F(e[k], 0) * Factor(w[9]);
          F(e[k], 4) = F(e[k], 4) * Factor(w[10]);
          F(e[k], 3) = F(e[k], 3) * Factor(w[11]);
          break;
        default:  // 6 and 7
          F(e[k], 3) = F(e[k], 3) * Factor(w[13]);
          break;
      }
    }
  }
  SlotStatsEntry& t = stats->entries[kSlotTotalEntry];
  // The factors differ from slot to slot, so the totals cannot be scaled directly and are summed
  // again. Only statistics 0, 1, 3, 4 and 5 are rebuilt, which covers those changed above.
  for (int j : {0, 1, 3, 4}) {
    float sum = F(stats->entries[1], j);
    for (int s = 2; s <= 10; ++s) sum = sum + F(stats->entries[s], j);
    F(t, j) = sum;
  }
  int32_t slotsSum = I(stats->entries[1], 5);
  for (int s = 2; s <= 10; ++s) slotsSum = AddWrap(slotsSum, I(stats->entries[s], 5));
  I(t, 5) = slotsSum;
  SlotEvalKernel(stats);
  return 1;
}

int32_t SlotEvalStepC(SlotTable*, SlotStatsRecord* stats) {
  SlotStatsEntry* e = stats->entries;
  SlotStatsEntry& t = e[kSlotTotalEntry];
  const SlotDataTables* data = gSlotDataTables;

  float p = (F(e[9], 3) + F(e[10], 3)) * kPairShare;
  float q = std::fma((F(e[1], 15) + kPercentBias) * kModifierScale, F(e[8], 14), F(e[8], 14));
  // Entry 6 is merged into 4 and entry 7 into 5, so both sums must be taken before 6 and 7 are
  // zeroed. The shares p and q go into each side: with entries 4 to 7 at 10, 8, 2 and 4, p = 3 and
  // q = 5, entries 4 and 5 both become 20 and the total 40. A second run on the same record would
  // add p and q again.
  float a = (F(e[4], 3) + F(e[6], 3)) + p;
  float b = (F(e[5], 3) + F(e[7], 3)) + p;
  F(e[6], 3) = 0.0f;
  F(e[7], 3) = 0.0f;
  F(e[5], 3) = b + q;
  F(e[4], 3) = q + a;
  F(t, 3) = F(e[5], 3) + F(e[4], 3);
  F(t, 14) = F(t, 14) * ((F(t, 15) + kPercentBias) * kModifierScale);
  F(t, 16) = F(t, 16) * (kModifierScale * (F(t, 17) + kPercentBias));
  float d = (F(e[9], 4) + F(e[10], 4)) * kStat4Spread;
  for (int s : {1, 3, 5, 4}) F(e[s], 4) = F(e[s], 4) + d;

  // The divisor is statistic 16 as just rescaled above. A divisor that is not positive gives the
  // ratio 0 instead of a division by zero.
  float ratioA = F(t, 16) > 0.0f ? F(t, 18) / F(t, 16) : 0.0f;
  float ratioB = F(t, 13) > 0.0f ? F(t, 12) / F(t, 13) : 0.0f;

  float m1 = kModifierBase;
  float m3 = kModifierBase;
  int32_t sumA = stats->sumA;
  int32_t sumB = stats->sumB;
  if (data && data->ratioBonusA && data->ratioBonusA->rows && data->ratioBonusA->count > 0) {
    const RatioBonusRowA* row = ChooseBonusRow(data->ratioBonusA, ratioA);
    for (int k = 0; k < 4; ++k) {
      const int32_t s = kRatioBonusAStats[k];
      I(t, s) = AddWrap(I(t, s), row->statBonus[k]);
    }
    // Statistic 6's bonus goes into both of its partial sums too.
    static_assert(kRatioBonusAStats[1] == 6);
    sumA = AddWrap(sumA, row->statBonus[1]);
    sumB = AddWrap(sumB, row->statBonus[1]);
    m1 = std::fma(float(row->multiplierPercent), kModifierScale, kModifierBase);
  }
  if (data && data->ratioBonusB && data->ratioBonusB->rows && data->ratioBonusB->count > 0) {
    const RatioBonusRowB* row = ChooseBonusRow(data->ratioBonusB, ratioB);
    for (int k = 0; k < 2; ++k) {
      const int32_t s = kRatioBonusBStats[k];
      I(t, s) = AddWrap(I(t, s), row->statBonus[k]);
    }
    // This builds on the m1 of the first table, so the two percentages add up and do not compound:
    // 10 and 5 act as 15.
    m1 = std::fma(float(row->multiplierPercent), kModifierScale, m1);
    m3 = std::fma(float(row->stat3Percent), kModifierScale, kModifierBase);
  }
  F(t, 1) = F(t, 1) * m1;
  F(t, 3) = F(t, 3) * m3;
  // Scaling the entries by the same factor as the total keeps entries 4 and 5 adding up to it; 6
  // and 7 are already zero.
  for (int s : {4, 5, 6, 7}) F(e[s], 3) = F(e[s], 3) * m3;
  stats->sumA = sumA;
  stats->sumB = sumB;
  SlotEvalKernel(stats);

  // The merged and clamped statistics are already written when this answers 0; only the rates and
  // levels below are left out.
  if (!data) return 0;
  // An empty rate table leaves the trailing values as they are.
  if (!data->levelRates || !data->levelRates->rows || data->levelRates->count <= 0) return 1;
  int32_t n = data->levelRates->count - 1;
  auto row = [&](int32_t i) { return GetActorWordAEntry(data, i); };
  // The two sums are the local copies from before the clamping pass, while the statistics are read
  // after it. GetActorWordAEntry then subtracts one, so an index of 30 reads row 29, and 0 and 1
  // both read row 0.
  int32_t iA = ClampIndex(sumA, n), iB = ClampIndex(sumB, n);
  int32_t i2 = ClampIndex(I(t, 2), n), i8 = ClampIndex(I(t, 8), n), i9 = ClampIndex(I(t, 9), n);
  int32_t i10 = ClampIndex(I(t, 10), n), i5 = ClampIndex(I(t, 5), n);
  stats->rateSumA = row(iA)->rates[0];
  stats->rateSumB = row(iB)->rates[0];
  stats->rateSumPair = (stats->rateSumB + stats->rateSumA) * kPairShare;
  stats->rateStat2 = row(i2)->rates[1];
  stats->rateStat8 = row(i8)->rates[2];
  stats->rateStat9 = row(i9)->rates[3];
  stats->rateStat10 = row(i10)->rates[4];
  stats->levelStat5 = i5;
  stats->levelStat8 = i8;
  return 1;
}

int32_t RunSlotEvaluation(SlotTable* table, SlotStatsRecord* stats, const SlotSelection* selection,
                          const SlotEntryRecord* record, int32_t category) {
  if (!SlotEvalStepA(table, stats, selection)) return 0;
  if (!SlotEvalStepB(table, stats, record, category)) return 0;
  return SlotEvalStepC(table, stats) ? 1 : 0;
}

int32_t RunSlotEvaluationAB(SlotTable* table, SlotStatsRecord* stats, const SlotSelection* selection,
                            const SlotEntryRecord* record, int32_t category) {
  if (!SlotEvalStepA(table, stats, selection)) return 0;
  return SlotEvalStepB(table, stats, record, category) ? 1 : 0;
}

int32_t RunSlotEvaluationAC(SlotTable* table, SlotStatsRecord* stats, const SlotSelection* selection) {
  if (!SlotEvalStepA(table, stats, selection)) return 0;
  return SlotEvalStepC(table, stats) ? 1 : 0;
}

int32_t DeriveSlotStatsValues(SlotStatsRecord* r) {
  SlotStatsEntry& e = r->entries[kSlotTotalEntry];
  auto m = [](int32_t x) { return std::fma(kRatingGrowth, float(x), 1.0f); };
  float w = 0.0f;
  // The element index comes from slot entry 10, unlike the other inputs, which come from the
  // totals.
  int32_t d = r->entries[10].countsB[2];
  const SlotDataTables* data = gSlotDataTables;
  // An element index outside the table counts no base.
  if (data && data->elementTable && data->elementTable->rows && d >= 0 && d < data->elementTable->count)
    w = float(data->elementTable->rows[d].halfwords[2]);
  float p = (e.floatsA[3] * m(e.countsA[0])) * m(e.countsA[4]);
  float q = std::fma(e.floatsA[1] * m(e.countsA[1]), m(e.countsA[6]), p);
  float rr = std::fma(e.floatsA[2], m(e.countsA[2]), q);
  float s = std::fma(e.floatsA[0], m(e.countsA[5]), rr);
  float total = w + s;
  float scaled = kRatingScale * total;
  // Squaring makes the rating grow faster than the total: twice the total gives four times v.
  float v = kRatingFactor * (scaled * scaled);
  int32_t z = TruncateSaturating(v > 0.0f ? v + kPairShare : v - kPairShare);
  if (z < 0) return 0;
  if (z >= 10000) return 9999;
  return z;
}
