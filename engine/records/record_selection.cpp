#include "engine/records/record_selection.h"

#include <cstring>

#include "engine/records/player_record_store.h"
#include "engine/records/record_image.h"

namespace {

using L = RecordSelectionLayout;

void SetDefaultEntries(uint8_t* selection) {
  RecordRef<L::kSize> s(selection);
  const uint16_t ids[2] = {L::kDefaultIdA, L::kDefaultIdB};
  for (size_t e = 0; e < 2; ++e) {
    const size_t at = L::kSelected + e * L::kSelectedSize;
    s.Fill(at, L::kSelectedSize, 0);
    s.SetU16(at + L::kRecordId, ids[e]);
    s.SetU32(at + L::kSelectionWordA, 0);
    s.SetS32(at + L::kSelectionWordB, -1);
  }
}

}  // namespace

uint8_t* GetRecordSelection() {
  uint8_t* statics = GetRecordStoreStatics();
  return statics ? statics + RecordStoreInitLayout::kRememberedPair : nullptr;
}

void ResetSelectionIfUsed(uint8_t* selection, int32_t id) {
  if (!selection) return;
  RecordRef<L::kSize> s(selection);
  const uint16_t key = uint16_t(id);
  if (s.U16(L::kSelected + L::kRecordId) == key ||
      s.U16(L::kSelected + L::kSelectedSize + L::kRecordId) == key)
    SetDefaultEntries(selection);
}

void ResetRecordSelection(uint8_t* selection) {
  if (!selection) return;
  RecordRef<L::kSize> s(selection);
  SetDefaultEntries(selection);
  s.SetU32(L::kSelectionFlagA, 1);
  s.SetU32(L::kSelectionWordC, 0);
  s.SetU32(L::kSelectionWordD, 0);
}

void ClearSelectionFlags(uint8_t* selection) {
  if (!selection) return;
  RecordRef<L::kSize>(selection).Fill(L::kRecordFlags, L::kRecordFlagCount, 0);
}

void ClearRecordSelection(uint8_t* selection) {
  if (!selection) return;
  ResetRecordSelection(selection);
  RecordRef<L::kSize>(selection).SetU32(L::kSelectionFlagB, 1);
  ClearSelectionFlags(selection);
}

uint8_t GetSelectionFlag(const uint8_t* selection, int32_t i) {
  if (!selection || i < 0 || size_t(i) >= L::kRecordFlagCount) return 0;
  return selection[L::kRecordFlags + size_t(i)];
}

void InitRecordSelection() { ClearRecordSelection(GetRecordSelection()); }
