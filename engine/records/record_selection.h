// The record selection pair (RecordSelection, the remembered pair): a
// 168-byte member of the record-store statics (RecordStoreInitLayout::
// kRememberedPair): two selected record ids with their companion words,
// two flag words, two further words and 128 flag bytes. Match set-up resets
// it and reads its flag bytes; the record screens reset it when a record in
// use goes; the player-record service clears it. Big-endian, as saved with
// the statics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/records/record_store_init.h"

struct RecordSelectionLayout {
  static constexpr size_t kSize = RecordStoreInitLayout::kRememberedPairSize;
  // Two SelectedRecords {u16 RecordId, u32 SelectionWordA, i32 SelectionWordB}.
  static constexpr size_t kSelected = 0;
  static constexpr size_t kSelectedSize = RecordStoreInitLayout::kRememberedEntrySize;
  static constexpr size_t kRecordId = 0;
  static constexpr size_t kSelectionWordA = 4;
  static constexpr size_t kSelectionWordB = 8;
  static constexpr size_t kSelectionFlagA = 24;
  static constexpr size_t kSelectionFlagB = 28;
  static constexpr size_t kSelectionWordC = 32;
  static constexpr size_t kSelectionWordD = 36;
  static constexpr size_t kRecordFlags = 40;
  static constexpr size_t kRecordFlagCount = 128;
  static constexpr uint16_t kDefaultIdA = RecordStoreInitLayout::kRememberedIdA;
  static constexpr uint16_t kDefaultIdB = RecordStoreInitLayout::kRememberedIdB;
};
static_assert(RecordSelectionLayout::kRecordFlags + RecordSelectionLayout::kRecordFlagCount ==
              RecordSelectionLayout::kSize);

// The member of the record-store statics; null while the store does not exist.
uint8_t* GetRecordSelection();

// When either entry's RecordId equals the 16-bit id, both entries go to
// their defaults ({100, 0, -1}, {101, 0, -1}); nothing else changes.
void ResetSelectionIfUsed(uint8_t* selection, int32_t id);
// Both entries to their defaults, SelectionFlagA 1, words C and D 0;
// SelectionFlagB and the flag bytes keep their values.
void ResetRecordSelection(uint8_t* selection);
// The 128 flag bytes := 0.
void ClearSelectionFlags(uint8_t* selection);
// Both entries to their defaults, both flag words 1, words C and D 0, the
// flag bytes 0.
void ClearRecordSelection(uint8_t* selection);
// Flag byte i; 0 for an i outside 0..127 (no byte there) or no selection.
uint8_t GetSelectionFlag(const uint8_t* selection, int32_t i);
// ClearRecordSelection on the statics' member (the program's static
// initialisation runs it once).
void InitRecordSelection();
