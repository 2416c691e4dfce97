#include "engine/records/mode_table.h"

#include <fmt/format.h>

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
std::string RulesFault(const uint8_t* rules) {
  constexpr uint8_t kValueBits = 0x7F;
  const struct {
    size_t offset;
    uint8_t bound;
    const char* what;
  } bytes[] = {{GameStaticsLayout::kRoundMinutes, records_data::kMaxRoundMinutes, "round length"},
               {GameStaticsLayout::kRoundCount, records_data::kMaxRoundCount, "round count"},
               {GameStaticsLayout::kCountLimit, records_data::kMaxCountLimit, "count limit"}};
  for (const auto& b : bytes) {
    const uint8_t value = rules[b.offset - GameStaticsLayout::kRules] & kValueBits;
    if (value > b.bound) return fmt::format("its {} is {} (at most {})", b.what, value, b.bound);
  }
  return {};
}

// A match on a mode whose bout has players must be able to end. Mended:
// rules within their bounds could still give it none (no time limit, or no
// round limit, and no count), and another file's bytes in the rules' place
// made a fight in which blows landed for ever: a bout ends by a count, a
// match by its rounds' time in its final round (the bout's tally limit
// stops nothing, as nothing in the game counts a tally).
std::string EndlessMatchFault(int32_t mode, const uint8_t* rules) {
  const uint8_t* entry = GetModeEntry(mode);
  if (entry == nullptr || entry[ModeEntryLayout::kLoaded] == 0 ||
      int16_t(LoadBE16(entry + ModeEntryLayout::kPositionCount)) <= 0)
    return {};
  constexpr uint8_t kValueBits = 0x7F;
  const auto value = [&](size_t offset) { return rules[offset - GameStaticsLayout::kRules] & kValueBits; };
  const bool counted = value(GameStaticsLayout::kCountLimit) != 0;
  const bool timed =
      value(GameStaticsLayout::kRoundMinutes) != 0 && value(GameStaticsLayout::kRoundCount) != 0;
  if (counted || timed) return {};
  return fmt::format("its match cannot end: round length {}, round count {} and no count limit",
                     value(GameStaticsLayout::kRoundMinutes), value(GameStaticsLayout::kRoundCount));
}

const uint8_t* FileRecord(ByteView image, size_t recordBytes, int32_t k) {
  return image.data() + ModeTableLayout::kFileHeader + size_t(k) * recordBytes;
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

std::string ModeEntriesFault(ByteView image) {
  const size_t needed = ModeTableLayout::kFileHeader + size_t(kModeCount) * ModeEntryLayout::kSize;
  if (!image.Has(0, needed))
    return fmt::format("its {} bytes are fewer than the {} of {} entries", image.size(), needed, kModeCount);
  // Mended: every byte pattern of an entry was taken, but a bout's positions
  // are its slot layouts: a count past them (random bytes give one at once)
  // is no mode, and a match on it found no fighters, was judged 0-0 and
  // saved nothing.
  for (int32_t k = 0; k < kModeCount; ++k) {
    const int16_t positions =
        int16_t(LoadLE16(FileRecord(image, ModeEntryLayout::kSize, k) + ModeEntryLayout::kPositionCount));
    if (positions < records_data::kNoModePositions || positions > records_data::kMaxModePositions)
      return fmt::format("mode {} has {} positions (from {} to {})", k, positions,
                         records_data::kNoModePositions, records_data::kMaxModePositions);
  }
  return {};
}

std::string ModeRulesFault(ByteView image) {
  const size_t needed = ModeTableLayout::kFileHeader + size_t(kModeCount) * ModeTableLayout::kRulesSize;
  if (!image.Has(0, needed))
    return fmt::format("its {} bytes are fewer than the {} of {} rules", image.size(), needed, kModeCount);
  for (int32_t k = 0; k < kModeCount; ++k) {
    const uint8_t* rules = FileRecord(image, ModeTableLayout::kRulesSize, k);
    std::string fault = RulesFault(rules);
    if (fault.empty()) fault = EndlessMatchFault(k, rules);
    if (!fault.empty()) return fmt::format("mode {}: {}", k, fault);
  }
  return {};
}

bool LoadModeEntries(ByteView image, uint32_t) {
  if (!ModeEntriesFault(image).empty()) return false;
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
  if (!ModeRulesFault(image).empty()) return false;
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
