// Slot table accessors: cells, item look-up by id, item fields by number,
// statistics by number, clearing, ratios and partial sums.
#pragma once

#include <cstdint>

#include "base/blob.h"
#include "engine/slots/slot_types.h"

// Cell of (row, slot); null unless 0 <= slot < 11 (the row is not checked).
SlotCell* SlotCellAddress(SlotTable* table, int32_t row, int32_t slot);
// The record of the id in cell (row, slot): the catalogue's position of the
// id (0 when not listed) indexes the cell's records; null when the slot is
// outside 0..10, no catalogue is current or the position is not below count.
SlotItemRecord* FindSlotItemRecord(SlotTable* table, int32_t row, int32_t slot, int32_t id);
// Field 0..23 of the item, extended by its signedness; 0 without a record
// or for another field number.
int32_t GetSlotItemField(SlotTable* table, int32_t row, int32_t slot, int32_t id, int32_t fieldNumber);
int32_t SlotItemField(const SlotItemRecord& record, int32_t fieldNumber);
// 1 when the value is accepted for the field number (0 above 23).
int32_t IsValidSlotFieldValue(int32_t value, uint32_t fieldNumber);

// The item record from the 196 stored (little-endian) bytes; false when
// fewer bytes are given.
bool ReadSlotItemRecord(ByteView bytes, SlotItemRecord* out);
// Writes the record in the stored layout (fixtures and round trips).
void WriteSlotItemRecord(const SlotItemRecord& record, uint8_t out[kSlotItemRecordSize]);
// Converts a record whose bytes were copied as stored to the host's order
// (an identity on a little-endian host); reserved bytes never change.
void ConvertSlotItemRecord(SlotItemRecord* record);
void SwapSlotItemWord(int32_t* word);

void ClearSlotTableRows(SlotTable* table);
void ClearSlotStatsEntry(SlotStatsEntry* entry);
void ClearSlotStatsRecord(SlotStatsRecord* record);
void ClearSlotStatsRecords(SlotStatsRecord* record);
// total += entry: float additions for the float stats, wrapping 32-bit
// additions for the integers.
void AccumulateSlotStats(SlotStatsEntry* total, const SlotStatsEntry& entry);

// Statistic 0..21 as a float (integers converted); 0.0 otherwise.
float SlotSwitchValue(SlotStatsEntry* entry, int32_t statNumber);
float SlotStatsRatioA(SlotStatsRecord* record);        // total 18 / total 16
float SlotStatsRatioB(SlotStatsRecord* record);        // total 12 / total 13
int32_t SumSlotStat6A(const SlotStatsRecord* record);  // slots 3, 4, 6, 8, 9, 10
int32_t SumSlotStat6B(const SlotStatsRecord* record);  // slots 3, 5, 7, 8, 9, 10

int32_t SlotNumberToIndex(int32_t n);  // 1..10 -> n - 1, else 10
int32_t PositionToIndex16(int32_t n);  // 1..16 -> n - 1, else 16
int32_t PositionTextId(int32_t n);     // 1..16 -> 30237 + n, else 99999
