#include "engine/records/mode_table.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/game_root.h"
#include "engine/records/match_settings.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"

uint8_t* gModeTable = nullptr;

namespace {

using records_data::kModeCount;

// 32-bit fields of a mode entry kept little-endian in the file.
constexpr size_t kWordFields[] = {0, 4, 8, 12, 36, 40, 48, 52, 56, 60, 64};

// Loads allocate on heap 1 and restore the caller's heap selection.
constexpr uint32_t kLoadHeap = 1;

bool EnsureTable() {
  if (!gModeTable) {
    ScopedThreadHeap heap(kLoadHeap);
    CreateModeTable();
  }
  return gModeTable != nullptr;
}

bool ValidIndex(int32_t index) { return gModeTable && index >= 0 && index < kModeCount; }

// The bout bytes of one mode's rules within the bounds the match can end
// by (the top bit of each byte is a flag the set-up clears).
bool RulesInBounds(const uint8_t* rules) {
  constexpr uint8_t kValueBits = 0x7F;
  const auto value = [&](size_t staticsOffset) {
    return uint8_t(rules[staticsOffset - GameStaticsLayout::kRules] & kValueBits);
  };
  return value(GameStaticsLayout::kRoundMinutes) <= records_data::kMaxRoundMinutes &&
         value(GameStaticsLayout::kRoundCount) <= records_data::kMaxRoundCount &&
         value(GameStaticsLayout::kCountLimit) <= records_data::kMaxCountLimit;
}

}  // namespace

void CreateModeTable() {
  if (gModeTable) return;
  auto* table = static_cast<uint8_t*>(HeapAlloc(ModeTableLayout::kSize, kAllocArray));
  if (table) std::memset(table, 0, ModeTableLayout::kSize);
  gModeTable = table;
}

void DestroyModeTable() {
  HeapFree(gModeTable, kAllocArray);
  gModeTable = nullptr;
}

bool LoadModeEntries(ByteView image, uint32_t) {
  if (!image.Has(ModeTableLayout::kFileHeader, size_t(kModeCount) * ModeEntryLayout::kSize)) return false;
  if (!EnsureTable()) return false;
  for (int32_t k = 0; k < kModeCount; ++k) {
    const uint8_t* src = image.data() + ModeTableLayout::kFileHeader + size_t(k) * ModeEntryLayout::kSize;
    uint8_t* entry = GetModeEntry(k);
    std::memcpy(entry, src, ModeEntryLayout::kSize);
    for (size_t off : kWordFields) StoreBE32(entry + off, LoadLE32(src + off));
    StoreBE16(entry + ModeEntryLayout::kPositionCount, LoadLE16(src + ModeEntryLayout::kPositionCount));
    entry[ModeEntryLayout::kLoaded] = 1;
  }
  return true;
}

bool LoadModeRules(ByteView image, uint32_t) {
  if (!image.Has(ModeTableLayout::kFileHeader, size_t(kModeCount) * ModeTableLayout::kRulesSize))
    return false;
  for (int32_t k = 0; k < kModeCount; ++k)
    if (!RulesInBounds(image.data() + ModeTableLayout::kFileHeader + size_t(k) * ModeTableLayout::kRulesSize))
      return false;
  if (!EnsureTable()) return false;
  uint8_t* statics = GetRecordStoreStatics();
  for (int32_t k = 0; k < kModeCount; ++k) {
    uint8_t* rules = GetModeRules(k);
    std::memcpy(rules, image.data() + ModeTableLayout::kFileHeader + size_t(k) * ModeTableLayout::kRulesSize,
                ModeTableLayout::kRulesSize);
    if (statics) {
      MakeCompactFromRules(
          statics + RecordStaticsLayout::kCompactSettings + size_t(k) * CompactSettingsLayout::kSize, rules);
    }
  }
  if (statics) {
    MatchSettings defaults;
    FillDefaultRecord(defaults.data(), 0);
    MakeCompactSettings(statics + RecordStaticsLayout::kCompactDefaults, defaults.data());
  }
  return true;
}

uint8_t* GetModeEntry(int32_t index) {
  return ValidIndex(index) ? gModeTable + ModeTableLayout::kEntries + size_t(index) * ModeEntryLayout::kSize
                           : nullptr;
}

uint8_t GetModeSideByte(int32_t index, int32_t k) {
  const uint8_t* e = GetModeEntry(index);
  return e && k >= 0 && k < 6 ? e[ModeEntryLayout::kSideByte + 3 * size_t(k)] : 0;
}

uint8_t GetModeSlotWordByte(int32_t index, int32_t k) {
  const uint8_t* e = GetModeEntry(index);
  return e && k >= 0 && k < 6 ? e[ModeEntryLayout::kSlotWordByte + 3 * size_t(k)] : 0;
}

int16_t GetModePositionCount(int32_t index) {
  const uint8_t* e = GetModeEntry(index);
  return e ? int16_t(LoadBE16(e + ModeEntryLayout::kPositionCount)) : 0;
}

uint8_t* GetModeRules(int32_t index) {
  return ValidIndex(index)
             ? gModeTable + ModeTableLayout::kRules + size_t(index) * ModeTableLayout::kRulesSize
             : nullptr;
}

uint32_t GetModeStageRule(int32_t index) {
  const uint8_t* e = GetModeEntry(index);
  return e ? LoadBE32(e + ModeEntryLayout::kStageRule) : 0;
}

uint32_t GetModeFixedStage(int32_t index) {
  const uint8_t* e = GetModeEntry(index);
  return e ? LoadBE32(e + ModeEntryLayout::kFixedStage) : 0;
}
