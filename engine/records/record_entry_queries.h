// Queries over the record store's inventory (GetRecordStoreBase) that the
// front end's menus ask: the counted entry of a key and how many item
// entries are filled.
#pragma once

#include <cstdint>

// The first of the five counted entries {u16 key, u16 value} with the key,
// or the fallback entry (the last) when none has it; null without a base.
uint8_t* FindWordEntry(uint8_t* base, uint16_t key);
// The 16-bit value of a counted entry (0 for null).
uint16_t WordEntryValue(const uint8_t* entry);
// The number of filled item entries (first two 16-bit words not both
// 0xFFFF) of the 1,000; 0 without a base.
uint32_t CountFilledEntryPairs(const uint8_t* base);
