/*
 * Puts the selection pair inside the record-store statics back to its defaults, in part or in
 * full, and reads its flag bytes. One helper rewrites the two entries, the middle reset adds a
 * flag and two words to that, and the full clear builds on the middle reset. Functions that take a
 * selection accept null, so the result of GetRecordSelection can be passed straight in.
 */
#include "engine/records/record_selection.h"

#include <cstring>

#include "engine/records/player_record_store.h"
#include "engine/records/record_image.h"

namespace {

// Zeroes each 12-byte entry before setting its fields, because no setter covers bytes 2 and 3
// between the id and the first word. Callers must have ruled out a null selection.
void SetDefaultEntries(uint8_t* selection) {
  RecordRef<RecordSelectionLayout::kSize> s(selection);
  const uint16_t ids[2] = {RecordSelectionLayout::kDefaultIdA, RecordSelectionLayout::kDefaultIdB};
  for (size_t e = 0; e < 2; ++e) {
    const size_t at = RecordSelectionLayout::kSelected + e * RecordSelectionLayout::kSelectedSize;
    s.Fill(at, RecordSelectionLayout::kSelectedSize, 0);
    s.SetU16(at + RecordSelectionLayout::kRecordId, ids[e]);
    s.SetU32(at + RecordSelectionLayout::kSelectionWordA, 0);
    s.SetS32(at + RecordSelectionLayout::kSelectionWordB, -1);
  }
}

}  // namespace

uint8_t* GetRecordSelection() {
  uint8_t* statics = GetRecordStoreStatics();
  return statics ? statics + RecordStoreInitLayout::kRememberedPair : nullptr;
}

void ResetSelectionIfUsed(uint8_t* selection, int32_t id) {
  if (!selection) return;
  RecordRef<RecordSelectionLayout::kSize> s(selection);
  // Only the low 16 bits count, so 65636 matches an entry holding 100.
  const uint16_t key = uint16_t(id);
  // One match resets both entries: with ids 5 and 101 stored, id 5 brings back 100 and 101.
  if (s.U16(RecordSelectionLayout::kSelected + RecordSelectionLayout::kRecordId) == key ||
      s.U16(RecordSelectionLayout::kSelected + RecordSelectionLayout::kSelectedSize +
            RecordSelectionLayout::kRecordId) == key)
    SetDefaultEntries(selection);
}

void ResetRecordSelection(uint8_t* selection) {
  if (!selection) return;
  RecordRef<RecordSelectionLayout::kSize> s(selection);
  SetDefaultEntries(selection);
  s.SetU32(RecordSelectionLayout::kSelectionFlagA, 1);
  s.SetU32(RecordSelectionLayout::kSelectionWordC, 0);
  s.SetU32(RecordSelectionLayout::kSelectionWordD, 0);
}

void ClearSelectionFlags(uint8_t* selection) {
  if (!selection) return;
  RecordRef<RecordSelectionLayout::kSize>(selection).Fill(RecordSelectionLayout::kRecordFlags,
                                                          RecordSelectionLayout::kRecordFlagCount, 0);
}

void ClearRecordSelection(uint8_t* selection) {
  if (!selection) return;
  ResetRecordSelection(selection);
  RecordRef<RecordSelectionLayout::kSize>(selection).SetU32(RecordSelectionLayout::kSelectionFlagB, 1);
  ClearSelectionFlags(selection);
}

uint8_t GetSelectionFlag(const uint8_t* selection, int32_t i) {
  if (!selection || i < 0 || size_t(i) >= RecordSelectionLayout::kRecordFlagCount) return 0;
  return selection[RecordSelectionLayout::kRecordFlags + size_t(i)];
}

void InitRecordSelection() { ClearRecordSelection(GetRecordSelection()); }
