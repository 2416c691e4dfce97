// The item-table object: the counted-prize table that gives each counted
// prize its text. The game data carries no such table, so nothing makes the
// object: the global stays null and no counted prize is shown. (The
// prizes themselves are the rule set's choices, match/data/rule_choices.h.)
#pragma once

#include <cstdint>

// A drawn prize: kind above 0 an item, kind 0 or below a counted prize.
struct PrizePair {
  int16_t kind;
  int16_t id;
};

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
  CountedPrizeTable countedPrizes;
};

// Null while the item tables are not loaded.
extern ItemTableObject* gItemTableObject;

// The first counted prize with the key; null when none has it or the table
// is empty.
const CountedPrizeEntry* FindCountedPrize(const CountedPrizeTable* table, int32_t key);
