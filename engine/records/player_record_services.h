// The record chooser's names of the player records' operations, and the few
// reads and writes of the store it needs beside them: a counted entry's
// value, the current-record word and a record's three counters. The
// operations themselves are the records' own (player_record_operations.h,
// player_records.h).
#pragma once

#include <cstdint>

#include "engine/records/player_record_operations.h"
#include "engine/records/player_records.h"

// A counted entry's 16-bit value (0 / nothing for a null entry).
uint16_t WordEntryValue(const uint8_t* entry);
void SetWordEntryValue(uint8_t* entry, uint16_t value);
// The inventory's selected-record word (its first word); 0 without a store.
int32_t GetCurrentRecordWord();
// A record's three counters (0..2), read from its value block.
int32_t GetRecordCounter(const uint8_t* record, int32_t which);
void SetRecordCounter(uint8_t* record, int32_t which, int32_t value);
