// Fills of an item set: a state item table with default items or with the
// items of a selection list, and a stored set (PlayerStateRecord) reset to
// either. The table and record layouts are engine/records/state_records.h.
#pragma once

#include <cstdint>

// For k = 0..9: InitItemRecordForCategory (record k, category k + 1, mode).
void InitDefaultItemRecords(uint8_t* records, int32_t mode);
// For k = 0..9: FillItemRecordFromSelection (record k, selection, k + 1, mode).
void FillItemRecordsFromSelection(uint8_t* records, int32_t selection, int32_t mode);
// A complete default set: cleared; the profile part from the player-record
// store's entry 201 and its extension; the flag byte 392 := 1; the three
// texts from the record locator when it serves the query id; words 24 and
// 26 := 16; the ten records; the table flag := 1. No checksum is stored.
void FillStateItemTableDefaults(uint8_t* table, int32_t mode);
void FillStateItemTableFromSelection(uint8_t* table, int32_t selection, int32_t mode);
// Header 33, 1, 2, 0, mode; extra record initialised; table cleared, then
// filled; trailing checksum 0.
void ResetStateRecord21Defaults(uint8_t* record, int32_t mode);
void ResetStateRecord21FromSelection(uint8_t* record, int32_t selection, int32_t mode);
