// The item-table object, in its least form: the prize table the results
// screen draws from and the counted-prize table that gives each counted
// prize its text. Its owner loads both from the game data; until then the
// global stays null and no prize is drawn.
#pragma once

#include <cstdint>

#include "match/data/prize_table.h"

// One counted prize: eight 16-bit fields, its key first and its text id
// seventh.
struct CountedPrizeEntry {
  int16_t key;
  int16_t values[5];
  int16_t textId;
  int16_t tail;
};

struct CountedPrizeTable {
  uint32_t count = 0;
  const CountedPrizeEntry* entries = nullptr;
};

struct ItemTableObject {
  PrizeTable prizeTable;
  CountedPrizeTable countedPrizes;
};

// Null while the item tables are not loaded.
extern ItemTableObject* gItemTableObject;

// The first counted prize with the key; null when none has it or the table
// is empty.
const CountedPrizeEntry* FindCountedPrize(const CountedPrizeTable* table, int32_t key);
