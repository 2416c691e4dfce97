/*
 * Keeps one online player's record next to a valid word and answers reads with defaults while no
 * usable record is held. An entry starts reset, becomes readable once a record is copied into it,
 * and is then read through getters that share one gate, OnlineEntryHasData. The same gate guards
 * copying the entry into a selection block and starting an operation on the front end state. The
 * remaining functions fill a card block, writing its texts into the block's own fixed buffers.
 */
#include "screens/frontend/online_entry.h"

#include <cstring>
#include <new>

#include "engine/engine_clock.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/integer_text.h"
#include "engine/text/string_utils.h"
#include "online/front_end_state.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/stats_ratio_text.h"

namespace fd = frontend_data;

namespace {

// The fallback comes back both when the valid word is 0 and when the record fails its own check,
// so a caller cannot tell a default from a stored value that happens to equal it.
int32_t EntryValueOr(const OnlineEntry* entry, int32_t n, int32_t fallback) {
  return OnlineEntryHasData(entry) ? GetRecordEntry(&entry->record, n) : fallback;
}

void DestroyOnlineEntryElement(void* element) { DestroyOnlineEntry(static_cast<OnlineEntry*>(element)); }

}  // namespace

void ConstructOnlineEntry(OnlineEntry* entry) {
  if (entry == nullptr) return;
  ResetRecordFromDefaults(&entry->record);
  ResetOnlineEntry(entry);
}

void DestroyOnlineEntry(OnlineEntry*) {}

void* DeleteOnlineEntryArray(OnlineEntry* entry, uint32_t flags) {
  if (entry == nullptr) return nullptr;
  if ((flags & 2u) != 0) {
    // The count prefix lies in front of the first element, so the address to free and return is
    // this one and not `entry`.
    uint8_t* block = reinterpret_cast<uint8_t*>(entry) - kArrayCountBytes;
    const int32_t count = int32_t(HeapArrayCount(entry));
    ArrayElementIteratorReverse(entry, sizeof(OnlineEntry), count, DestroyOnlineEntryElement);
    // Flags 3 destroys the elements and frees the block, while flags 2 destroys them and leaves
    // the block to the caller.
    if ((flags & 1u) != 0) HeapFree(block, kAllocArray);
    return block;
  }
  DestroyOnlineEntry(entry);
  if ((flags & 1u) != 0) HeapDelete(entry);
  return entry;
}

OnlineEntry* NewOnlineEntryArray(uint32_t count) {
  OnlineEntry* entries = HeapNewArray<OnlineEntry>(count);
  for (uint32_t i = 0; entries != nullptr && i < count; ++i) ConstructOnlineEntry(&entries[i]);
  return entries;
}

void ResetOnlineEntry(OnlineEntry* entry) {
  if (entry == nullptr) return;
  entry->valid = 0;
  entry->secondWord = 0;
  ResetRecordFromDefaults(&entry->record);
  std::memset(entry->pairText, 0, sizeof(entry->pairText));
  // The text is formatted after the record reset above; done earlier, it would show the values of
  // the record being dropped.
  FormatString(entry->pairText, sizeof(entry->pairText), fd::kOnlineEntryPairFormat,
               int(GetRecordEntry(&entry->record, 2)), int(GetRecordEntry(&entry->record, 3)));
}

void SetOnlineEntryRecord(OnlineEntry* entry, const OnlineUserRecord* source) {
  if (entry == nullptr || source == nullptr) return;
  // Only the record and the valid word change here; the pair text keeps what the last reset wrote.
  // A record that fails its own check still reads as no data, although valid is 1.
  entry->record = *source;
  entry->valid = 1;
}

int32_t OnlineEntryHasData(const OnlineEntry* entry) {
  return entry != nullptr && entry->valid != 0 && IsOnlineEntryRecordValid(&entry->record) == 1 ? 1 : 0;
}

int32_t HeldSettingsMode(const OnlineEntry* entry) { return EntryValueOr(entry, 0, 4); }
int32_t HeldSettingsOption(const OnlineEntry* entry) { return EntryValueOr(entry, 1, 0); }
int32_t HeldSettingsKind(const OnlineEntry* entry) { return EntryValueOr(entry, 4, 0); }
int32_t HeldSettingsValue(const OnlineEntry* entry) { return EntryValueOr(entry, 5, 1); }
int32_t HeldSettingsCounter(const OnlineEntry* entry) { return EntryValueOr(entry, 6, 0); }
int32_t HeldSettingsNumber(const OnlineEntry* entry) { return EntryValueOr(entry, 10, 0); }
int32_t GetOnlineEntryTripleFirst(const OnlineEntry* entry) { return EntryValueOr(entry, 11, 0); }
int32_t GetOnlineEntryTripleSecond(const OnlineEntry* entry) { return EntryValueOr(entry, 12, 0); }
int32_t GetOnlineEntryTripleThird(const OnlineEntry* entry) { return EntryValueOr(entry, 13, 0); }

int32_t GetOnlineEntryWordA(const OnlineEntry* entry) {
  return OnlineEntryHasData(entry) ? entry->record.answered : 0;
}

int32_t GetOnlineEntryWordB(const OnlineEntry* entry) {
  return OnlineEntryHasData(entry) ? entry->record.available : 0;
}

const char* GetOnlineEntryName(const OnlineEntry* entry) {
  return OnlineEntryHasData(entry) ? GetOnlineEntryRecordName(&entry->record) : fd::kOnlineEntryDefaultName;
}

float GetOnlineEntryRating(const OnlineEntry* entry) {
  if (OnlineEntryHasData(entry) == 0 || entry->record.answered == 0) return fd::kOnlineEntryDefaultRating;
  return entry->record.ranking;
}

int32_t GetOnlineEntryLevel(const OnlineEntry* entry) {
  if (OnlineEntryHasData(entry) == 0 || entry->record.answered == 0) return 4;
  const double r = double(entry->record.ranking);
  for (int32_t level = 0; level < 4; ++level) {
    // The thresholds run from high to low, so the first one reached decides: a rating that misses
    // entries 0 and 1 but equals entry 2 gives level 2.
    if (r >= double(fd::kOnlineEntryLevelThresholds[level])) return level;
  }
  return 4;
}

int32_t CopyOnlineEntryToListItem(const OnlineEntry* entry, SelectionBlock* item) {
  if (OnlineEntryHasData(entry) == 0 || item == nullptr) return 0;
  // The gate has passed by now, so the getters below answer the record's own values and not their
  // fallbacks.
  ResetSelectionMode(item);
  SetSelectionOptionA(item, HeldSettingsMode(entry));
  SetSelectionEntryValue(item, HeldSettingsOption(entry));
  SetSelectionCategory(item, HeldSettingsValue(entry));
  return 1;
}

void StartOnlineEntryOperation(const OnlineEntry* entry, int32_t argument) {
  if (OnlineEntryHasData(entry) == 0) return;
  StartRecordOperation(gFrontEndState, &entry->record, ReadFirstWord(&entry->record), argument);
}

void ClearSummaryCardBlock(SummaryCardBlock* block) {
  if (block == nullptr) return;
  std::memset(block->name, 0, sizeof(block->name));
  std::memset(block->numberText, 0, sizeof(block->numberText));
  std::memset(block->ratioText, 0, sizeof(block->ratioText));
  block->iconIndex = 0;
  block->countA = 0;
  block->countB = 0;
  block->countC = 0;
}

void SetSummaryCardName(SummaryCardBlock* block, const char* text) {
  if (block == nullptr) return;
  // A null text is passed on as an empty string, so the copy always gets a readable source.
  CopyStringSafe(block->name, fd::kSummaryCardNameBytes, text != nullptr ? text : "");
}

void SetSummaryCardRatio(SummaryCardBlock* block, int32_t a, int32_t b) {
  if (block != nullptr) FormatRatioText(block->ratioText, a, b);
}

void SetCardNumberText(SummaryCardBlock* block, int32_t value) {
  if (block != nullptr) FormatInteger(block->numberText, fd::kSummaryCardNumberBytes, value, 0, 0);
}
