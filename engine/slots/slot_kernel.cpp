/*
 * Bounds the statistics of a slot record in place: SlotEvalKernel caps the per-slot entries first,
 * then holds the total entry and the two sums inside closed ranges. Nothing is added up here, so
 * the total must already be filled in and is not recomputed from the capped entries. Values are
 * reached by statistic number through SlotStatFloat and SlotStatInt.
 */
#include <initializer_list>

#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_table.h"
#include "engine/slots/slot_tuning_data.h"

namespace {

void UpperF(float* v, float limit) {
  if (*v > limit) *v = limit;
}
void UpperI(int32_t* v, int32_t limit) {
  if (*v > limit) *v = limit;
}
void RangeF(float* v, float low, float high) {
  if (*v < low)
    *v = low;
  else if (*v > high)
    *v = high;
}
void RangeI(int32_t* v, int32_t low, int32_t high) {
  if (*v < low)
    *v = low;
  else if (*v > high)
    *v = high;
}

}  // namespace

void SlotEvalKernel(SlotStatsRecord* r) {
  for (int s = 0; s <= 10; ++s) {
    SlotStatsEntry* e = &r->entries[s];
    // A statistic must go through the accessor of its own type: the other one returns null, and
    // the helpers use the pointer unchecked.
    UpperF(SlotStatFloat(e, 0), kLimitFirstBySlot[s]);
    UpperF(SlotStatFloat(e, 1), kLimitCommon);
    UpperI(SlotStatInt(e, 2), 10);
    UpperF(SlotStatFloat(e, 3), kLimitThird);
    UpperF(SlotStatFloat(e, 4), kLimitFourthBySlot[s]);
    // Only a ceiling applies to these entries: 12 becomes 10, but -3 stays -3.
    for (int j = 5; j <= 10; ++j) UpperI(SlotStatInt(e, j), 10);
    UpperI(SlotStatInt(e, 11), 4);
    for (int j : {12, 13, 14, 16, 18}) UpperF(SlotStatFloat(e, j), kLimitCommon);
    UpperF(SlotStatFloat(e, 15), kPercentBias);
    UpperF(SlotStatFloat(e, 17), kPercentBias);
    UpperI(SlotStatInt(e, 19), 999999900);
    UpperI(SlotStatInt(e, 20), 10);
    UpperI(SlotStatInt(e, 21), 50);
  }
  SlotStatsEntry* t = &r->entries[kSlotTotalEntry];
  RangeF(SlotStatFloat(t, 0), 0.0f, kLimitTotal);
  RangeF(SlotStatFloat(t, 1), 0.0f, kLimitCommon);
  // The total also has floors: a statistic 2 of 0 is raised to 1 here, while statistic 7 may stay
  // 0.
  RangeI(SlotStatInt(t, 2), 1, 10);
  RangeF(SlotStatFloat(t, 3), 0.0f, kLimitTotal);
  RangeF(SlotStatFloat(t, 4), 0.0f, kLimitCommon);
  RangeI(SlotStatInt(t, 5), 1, 10);
  RangeI(SlotStatInt(t, 6), 1, 10);
  RangeI(SlotStatInt(t, 7), 0, 10);
  for (int j : {8, 9, 10}) RangeI(SlotStatInt(t, j), 1, 10);
  RangeI(SlotStatInt(t, 11), 0, 4);
  for (int j : {12, 13, 14, 16, 18}) RangeF(SlotStatFloat(t, j), 0.0f, kLimitCommon);
  RangeF(SlotStatFloat(t, 15), kLimitPairLow, kPercentBias);
  RangeF(SlotStatFloat(t, 17), kLimitPairLow, kPercentBias);
  RangeI(SlotStatInt(t, 19), 0, 999999900);
  RangeI(SlotStatInt(t, 20), 0, 10);
  RangeI(SlotStatInt(t, 21), 0, 50);
  RangeI(&r->sumA, 1, 10);
  RangeI(&r->sumB, 1, 10);
}
