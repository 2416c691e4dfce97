// The game data's table object as the slot library reads it (the game data
// holder, reached through a program-wide pointer that is null while no game
// data is loaded): the item table and the tables of the evaluation and the
// valuations. The task code that loads the game data owns it; this is the
// least form the slot library needs.
#pragma once

#include <cstdint>

#include "engine/slots/slot_types.h"

// A table descriptor {word, row count, rows}.
template <typename Row>
struct SlotDataTable {
  uint32_t word;
  int32_t count;
  const Row* rows;
};

struct LevelModifierRecord {
  int32_t threshold;
  float values[20];  // values[w] is word w; word 0 is the threshold
};

struct RatioBonusRowA {
  int32_t low, high, multiplierPercent, addStat2, addStat6, addStat5, addStat8;
};

struct RatioBonusRowB {
  int32_t low, high, multiplierPercent, addStat10, addStat9, stat3Percent;
};

struct LevelRateRow {
  float rates[5];
  uint32_t words[5];
};

// Rate rows: byte 2 + g is the signed rate of grade g (0..4).
struct SlotRateRow {
  uint8_t bytes[16];
};
struct SlotRateRows {
  int32_t count;
  const SlotRateRow* rows;
};

// Element of the rating's element table: six halfwords.
struct SlotElement {
  int16_t halfwords[6];
};

// A preset: a count byte and that many member records {item id, spare,
// slot number in the third byte}.
struct SlotPresetMember {
  uint16_t itemId;
  uint8_t slot;
  uint8_t spare;
};
struct SlotPreset {
  uint32_t key;
  uint8_t count;
  const SlotPresetMember* members;
};

struct SlotDataTables {
  SlotTable itemTable;
  const SlotDataTable<int32_t>* valueTable = nullptr;
  const SlotRateRows* rateRows = nullptr;
  const SlotDataTable<LevelModifierRecord>* levelModifiers = nullptr;
  const SlotDataTable<RatioBonusRowA>* ratioBonusA = nullptr;
  const SlotDataTable<RatioBonusRowB>* ratioBonusB = nullptr;
  const SlotDataTable<LevelRateRow>* levelRates = nullptr;
  const SlotDataTable<SlotElement>* elementTable = nullptr;
  const SlotDataTable<SlotPreset>* presets = nullptr;
};

extern SlotDataTables* gSlotDataTables;

// The first levelModifiers row whose threshold is at least the value
// limited to 0..100; null when no row qualifies.
const LevelModifierRecord* ClampedSearch(const SlotDataTables* tables, int32_t value);
// Row max(index - 1, 0) of levelRates (the index is not compared with the count).
const LevelRateRow* GetActorWordAEntry(const SlotDataTables* tables, int32_t index);
// The preset of the key (group 0, subgroup 0), or null.
const SlotPreset* CountSelections(const SlotDataTables* tables, uint32_t key);
