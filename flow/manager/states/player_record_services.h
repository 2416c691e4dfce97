// Least form of the player-record services the record chooser and its
// statistics panel use: counting the records in use, a record's slot entry
// values, the points its slots are worth and the cost of one level step,
// the store's point pool and its keyed word entries, and releasing a
// record's slots. The step cost and the step amount come from the item
// tables of the game data, which are not built here: they are hooks with a
// flat default that a test or the owner of those tables replaces.
#pragma once

#include <cstdint>

#include "ui/records/player_records.h"

// The number (0..7) of player records in use.
int32_t CountActivePlayerRecords();
// Slot 0..10 of a player record: mode 1 the entry's own value, mode 0 the
// value of the store's item-table row it names; 0 otherwise.
uint32_t GetRecordSlotValue(const uint8_t* record, int32_t mode, int32_t slot);
// When the slot's item (GetSlotItemRef) exists: its value := the value, at
// most 100, then the other copy follows (SyncSlotItem).
void SetSlotEntryValue(uint8_t* record, int32_t mode, int32_t slot, int32_t value);
// The cost of one level step of slot `slot` at `level`, and the amount one
// step lowers the slot's value (both non-negative; 0 for a slot above 10).
using SlotStepCostFn = int32_t (*)(const uint8_t* record, int32_t mode, int32_t slot, int32_t level);
using SlotStepAmountFn = int32_t (*)(const uint8_t* record, int32_t mode, int32_t slot);
void SetSlotStepHooks(SlotStepCostFn cost, SlotStepAmountFn amount);
int32_t SlotStepCost(const uint8_t* record, int32_t mode, int32_t slot, int32_t level);
int32_t SlotStepAmount(const uint8_t* record, int32_t mode, int32_t slot, int32_t a, int32_t b);
// The points the record's slots 1..7 are worth: every level of each priced
// at its step cost.
int32_t SumRecordSlotValues(const uint8_t* record, int32_t mode, int32_t unused);
// The sum of the item values (mode 0) of slot entries 1..10.
int32_t RecordSlotValueTotal(const uint8_t* record);
// Frees the record's slot entries 1..10 and the item-table rows they name.
// (The store's current-record words are not moved here.)
void ReleaseRecordSlots(uint8_t* record);
// The store's point pool (0 without a store) and its setter.
int32_t GetRecordPool();
void SetRecordPool(int32_t value);
// FindWordEntry and FindWordEntryIndex: ui/records/player_records.h.
uint16_t WordEntryValue(const uint8_t* entry);
void SetWordEntryValue(uint8_t* entry, uint16_t value);
// The record store's current-record word (the first word of its base).
int32_t GetCurrentRecordWord();
// A record's three counters (0..2), read from its extension.
int32_t GetRecordCounter(const uint8_t* record, int32_t which);
void SetRecordCounter(uint8_t* record, int32_t which, int32_t value);
// The record store's flag word (1 for a non-zero value).
void SetRecordStoreFlag(uint32_t value);
uint32_t GetRecordStoreChangedFlag();
