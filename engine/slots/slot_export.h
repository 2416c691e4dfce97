// Export of an evaluation into the places a match task provides: the slot
// entries as rows and nine derived values.
#pragma once

#include <cstdint>

#include "engine/slots/slot_entries.h"
#include "engine/slots/slot_types.h"

// Stat 0, stat 0 again, then stats 1..10 of one slot entry.
struct SlotExportRow {
  uint32_t words[12];
};

struct SlotEvalOutputs {
  SlotExportRow* rows;  // 10 rows, for slots 1..10
  float* rateSumA;
  float* rateSumB;
  float* rateSumPair;
  float* rateStat2;
  float* rateStat8;
  float* rateStat9;
  float* rateStat10;
  int32_t* levelStat5;
  int32_t* levelStat8;
};

// Runs steps A, B and C into a local record (the copies run whatever the
// steps answer) and fills the outputs. record may be null. Returns 1.
int32_t ExportSlotEvaluation(SlotTable* table, const SlotEvalOutputs* outputs, const SlotSelection* selection,
                             const SlotEntryRecord* record, int32_t category);
