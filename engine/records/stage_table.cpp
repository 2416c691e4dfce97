/*
 * Holds the stage entries in file order and finds them by linear search on code or position. Until
 * LoadStageTable has succeeded, lookups find nothing and the property getters give 0. Mode rules
 * come from the mode table, and the locked stage's state from the unlock store.
 */
#include "engine/records/stage_table.h"

#include "engine/records/mode_table.h"
#include "engine/records/records_data.h"
#include "engine/records/unlock_store.h"

StageTable gStageTable;

bool LoadStageTable(ByteView image) {
  gStageTable.entries.clear();
  gStageTable.count = 0;
  auto count = image.LE32(4);
  if (!count) return false;
  int32_t n = int32_t(*count);
  // Testing the sign here keeps a negative count from becoming a huge size_t below; zero or less
  // passes as a loaded, empty table.
  if (n <= 0) return true;
  // Two stages, for example, need 12 + 2 x 32 = 76 bytes.
  if (!image.Has(StageEntryLayout::kFileHeader, size_t(n) * StageEntryLayout::kSize)) return false;
  gStageTable.entries.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    StageEntry& e = gStageTable.entries[size_t(i)];
    const uint8_t* src = image.data() + StageEntryLayout::kFileHeader + size_t(i) * StageEntryLayout::kSize;
    e.CopyIn(0, {src, StageEntryLayout::kSize});
    // CopyIn took the bytes as the file has them, so the little-endian first word is stored again
    // in the image's own order.
    e.SetU32(StageEntryLayout::kFirstWord, LoadLE32(src));
  }
  gStageTable.count = n;
  return true;
}

int32_t StageCount() { return gStageTable.count; }

uint32_t StageCodeAtPosition(uint32_t position) {
  for (const StageEntry& e : gStageTable.entries) {
    if (e.U8(StageEntryLayout::kPosition) == position) return e.U8(StageEntryLayout::kCode);
  }
  return records_data::kNoStageCode;
}

// The pointer leads into gStageTable.entries, so it must not be kept across a LoadStageTable.
const StageEntry* FindStage(uint32_t code) {
  for (const StageEntry& e : gStageTable.entries) {
    if (e.U8(StageEntryLayout::kCode) == code) return &e;
  }
  return nullptr;
}

namespace {
uint8_t StageByte(uint32_t code, size_t off) {
  const StageEntry* e = FindStage(code);
  return e ? e->U8(off) : 0;
}
}  // namespace

uint8_t GetStagePropertyA(uint32_t code) { return StageByte(code, StageEntryLayout::kPropertyA); }
uint8_t GetStagePropertyB(uint32_t code) { return StageByte(code, StageEntryLayout::kPropertyB); }
uint8_t GetStagePropertyC(uint32_t code) { return StageByte(code, StageEntryLayout::kPropertyC); }

int32_t IsStageAllowedForMode(uint32_t code, int32_t modeIndex) {
  // A mode the table does not hold allows no stage.
  if (!GetModeEntry(modeIndex)) return 0;
  // Rule 1 also refuses a code the table lacks, because StageByte gives 0 for it; rule 0 admits
  // any code.
  switch (GetModeStageRule(modeIndex)) {
    case 0:
      return 1;
    case 1:
      return StageByte(code, StageEntryLayout::kSelectable) != 0 ? 1 : 0;
    case 2:
      return code == GetModeFixedStage(modeIndex) ? 1 : 0;
    default:
      return 0;
  }
}

int32_t IsStageAvailable(uint32_t code) {
  if (code == records_data::kLockedStageCode) return TestIdFlag(records_data::kLockedStageUnlockId, 1);
  return 1;
}
