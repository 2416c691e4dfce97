// The id-table object: a table of entries, one per id, whose third word
// points at the id's object; the front end reads that object's 11th word.
// The game data fills the table; until it does, it has no entries and every
// look-up finds nothing.
#pragma once

#include <cstdint>

struct IdTableEntry {
  uint32_t words[2];
  const uint32_t* object;  // the third word; null: the id has no object
};

struct IdTableObjectTable {
  const IdTableEntry* entries = nullptr;
  uint32_t count = 0;
};

extern IdTableObjectTable IdTableObject;

// Word `word` of entry `index`'s object (the objects hold at least 11
// words); `fallback` for an index past the table or an entry without one.
uint32_t IdTableObjectWord(uint32_t index, uint32_t word, uint32_t fallback);
