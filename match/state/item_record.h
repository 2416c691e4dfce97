// Operations on an item record (ItemRecord, engine/records/state_records.h):
// the setters (several clamped to the game data's parameter limits), the
// fills from the slot catalogue and from a selection list, the one-record
// counters, the bulk builder and the variant promotion. Records are the
// 100-byte big-endian images; arrays of them are 100 bytes apart.
//
// The catalogue look-ups by id search the cell of the catalogue's listed
// slot, so the fills list the record's category first. A look-up that finds
// nothing (no catalogue, an empty cell, no extra record) leaves the fields
// it would have filled as they are.
#pragma once

#include <cstdint>

#include "engine/records/state_records.h"

struct SlotCatalogue;

// Plain setters: the value stored in the field's width. The lead byte (3),
// before the levels, and the tail byte (9), after the match value, are
// carried with the record (saved, copied) and read by nothing; the default
// row's a and b (words 12 and 14) and w (word 10) are the slot default
// table's values an entry takes with its row (PropagateEntryGroup).
void SetItemLeadByte(uint8_t* record, int32_t v);
void SetItemMatchValue(uint8_t* record, int32_t v);
void SetItemTailByte(uint8_t* record, int32_t v);
void SetItemDefaultA(uint8_t* record, int32_t v);
void SetItemDefaultB(uint8_t* record, int32_t v);
void SetItemDefaultRow(uint8_t* record, int32_t v);
// Clamped setters: min(max(v, minimum), maximum) of a ParamLimits entry
// (entry 4 for levels A and B, 9 for the default w, 8 for levels C and D).
void SetItemLevelA(uint8_t* record, int32_t v);
void SetItemLevelB(uint8_t* record, int32_t v);
void SetItemDefaultW(uint8_t* record, int32_t v);
void SetItemLevelC(uint8_t* record, int32_t v);
void SetItemLevelD(uint8_t* record, int32_t v);
// Marks[i] (i 0..3).
void SetItemMark(uint8_t* record, int32_t i, int32_t v);
// Colours[i] (i 0..3), the four bytes at 40 + 4i (i 0..4; 0 is ColourE) and
// SubColours[i + j] (0..3): the four bytes at source. Other indexes name no
// colour of the record and change nothing.
void SetItemColour(uint8_t* record, int32_t i, const uint8_t* source);
void SetItemColourB(uint8_t* record, int32_t i, const uint8_t* source);
void SetItemSubColour(uint8_t* record, int32_t i, int32_t j, const uint8_t* source);
// Category := category; the four marks := 255.
void SetItemRecordCategory(uint8_t* record, int32_t category);
// Float A and float B of ParamLimits entry n (n modulo 2^28); answers B.
// An entry the table does not have reads 0.0, 0.0.
float GetItemParamRange(uint32_t n, float* outA, float* outB);

// Fills from the catalogue (catalogue 0: the one GetStateGlobalA answers,
// unless stated otherwise).
//
// InitItemRecord, the category, marks 255; then the listing of row 0's
// cell of the category (mode, tag 0) when there is a catalogue.
void InitItemRecordForCategory(uint8_t* record, int32_t category, int32_t mode);
// ItemId := id. Without block: the slot block from the item with the id in
// row 0 of the listed slot of the catalogue in its global (no readiness
// test), then LoadItemRecordFromCatalogue. With block: its 40 bytes only.
void SetItemRecordItem(uint8_t* record, int32_t id, const uint8_t* block);
// Parts, colours, level B and the extra bytes from the catalogue extra of
// the record's ItemId in row 0 (catalogue 0: the one in its global).
void LoadItemRecordFromCatalogue(uint8_t* record, const SlotCatalogue* catalogue);
// Sub-item i (0..3): id -1 clears it (sub id 0xFFFF, sub kind 255);
// otherwise the id, kind and colour of row 1's item with that id.
void SetItemRecordSubItem(uint8_t* record, int32_t i, int32_t id, const SlotCatalogue* catalogue);
// The record of the category from the first entry of the selection's list
// that names the category.
void FillItemRecordFromSelection(uint8_t* record, int32_t selection, int32_t category, int32_t mode);

// Counters over one record (each 0 or 1).
int32_t CountUsedItemRecords(const uint8_t* record);
int32_t IsItemBelowCodeLimit(const uint8_t* record);
int32_t CountItemsBelowCodeLimit(const uint8_t* record);
int32_t CountItemsAtCodeLimit(const uint8_t* record);

// Consecutive records from a selection list (the item builder of the
// selection holder); nothing without the holder or a catalogue, or for
// selection 202.
void BuildItemRecordsFromSelection(uint8_t* records, const SlotCatalogue* catalogue, int32_t selection,
                                   int32_t offset);
// With k non-zero: record k (used and below the code limit) takes place 0,
// and the former record 0 (used and at the code limit) the next place.
void PromoteItemVariant(uint8_t* array, int32_t k);
