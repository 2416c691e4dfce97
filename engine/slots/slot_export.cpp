/*
 * Evaluates a selection in a local record and copies the results into the places the caller
 * supplies. A null place, or null rows, is skipped, so a caller can ask for part of the results,
 * but outputs itself must not be null.
 */
#include "engine/slots/slot_export.h"

#include <bit>

#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_table.h"

namespace {

uint32_t StatWord(SlotStatsEntry* e, int32_t stat) {
  // A float statistic is exported as its bit pattern, not converted: 1.0f becomes 0x3F800000.
  if (float* f = SlotStatFloat(e, stat)) return std::bit_cast<uint32_t>(*f);
  return uint32_t(*SlotStatInt(e, stat));
}

template <typename T>
void Store(T* place, T value) {
  if (place) *place = value;
}

}  // namespace

int32_t ExportSlotEvaluation(SlotTable* table, const SlotEvalOutputs* outputs, const SlotSelection* selection,
                             const SlotEntryRecord* record, int32_t category) {
  SlotStatsRecord stats;
  ClearSlotStatsRecords(&stats);
  if (SlotEvalStepA(table, &stats, selection) && SlotEvalStepB(table, &stats, record, category))
    SlotEvalStepC(table, &stats);
  for (int32_t s = 1; s <= 10; ++s) {
    int32_t i = SlotNumberToIndex(s);
    // Index 10 would lie past the ten rows, so such a slot is not written.
    if (i == 10 || !outputs->rows) continue;
    SlotStatsEntry* e = &stats.entries[s];
    SlotExportRow& row = outputs->rows[i];
    row.words[0] = StatWord(e, 0);
    row.words[1] = StatWord(e, 0);
    // Statistic 0 fills two words, which shifts the rest by one: statistic 10 lands in word 11,
    // the last.
    for (int32_t j = 1; j <= 10; ++j) row.words[j + 1] = StatWord(e, j);
  }
  Store(outputs->rateSumA, stats.rateSumA);
  Store(outputs->rateSumB, stats.rateSumB);
  Store(outputs->rateSumPair, stats.rateSumPair);
  Store(outputs->rateStat2, stats.rateStat2);
  Store(outputs->rateStat8, stats.rateStat8);
  Store(outputs->rateStat9, stats.rateStat9);
  Store(outputs->rateStat10, stats.rateStat10);
  Store(outputs->levelStat5, stats.levelStat5);
  Store(outputs->levelStat8, stats.levelStat8);
  return 1;
}
