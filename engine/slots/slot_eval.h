// Slot evaluation: step A copies the selected items' fields into the slot
// entries and sums the totals, step B applies level modifiers, step C
// merges pairs, adds ratio bonuses and looks up level rates; the clamping
// pass ends every step.
#pragma once

#include <cstdint>

#include "engine/slots/slot_types.h"

struct SlotEntryRecord;

// Forces every statistic into its valid range (NaN passes unchanged).
void SlotEvalKernel(SlotStatsRecord* record);

int32_t SlotEvalStepA(SlotTable* table, SlotStatsRecord* stats, const SlotSelection* selection);
// record may be null; category 0..6 names a player record.
int32_t SlotEvalStepB(SlotTable* table, SlotStatsRecord* stats, const SlotEntryRecord* record,
                      int32_t category);
// 1 when the game data's tables exist, else 0.
int32_t SlotEvalStepC(SlotTable* table, SlotStatsRecord* stats);

int32_t RunSlotEvaluation(SlotTable* table, SlotStatsRecord* stats, const SlotSelection* selection,
                          const SlotEntryRecord* record, int32_t category);
int32_t RunSlotEvaluationAB(SlotTable* table, SlotStatsRecord* stats, const SlotSelection* selection,
                            const SlotEntryRecord* record, int32_t category);
int32_t RunSlotEvaluationAC(SlotTable* table, SlotStatsRecord* stats, const SlotSelection* selection);

// Rating 0..9,999 from the totals of an evaluated record.
int32_t DeriveSlotStatsValues(SlotStatsRecord* record);
