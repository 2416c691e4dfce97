/*
 * Reads big-endian rule records from a RecordTableSet to rank or locate a key, draw picks by
 * chance and lay out a five-place list. RuleEntry and RuleRecord check the indices and answer null
 * for what is not loaded, which the queries turn into their default answers. The list filler can
 * also take the group and place from the record store through StoreWord.
 */
#include "match/data/rule_choices.h"

#include "base/blob.h"
#include "engine/random.h"
#include "engine/records/player_record_store.h"
#include "engine/slots/slot_data_tables.h"
#include "match/data/entry_list_block.h"

namespace {

constexpr size_t kRuleRankOffset = 0;
constexpr size_t kRuleKeyOffset = 4;
constexpr size_t kRuleChancesOffset = 48;
// The record store's current group word, then one selection word per group
// (the ladder's counters) from word 2.
constexpr size_t kCurrentGroupWord = 1;
constexpr size_t kFirstSelectionWord = 2;
constexpr int32_t kSelectionGroups = 5;

const RecordTableEntry* RuleEntry(const RecordTableSet* set, int32_t entry) {
  if (set == nullptr || set->entries == nullptr || entry < 0 || uint32_t(entry) >= set->count) return nullptr;
  const RecordTableEntry* e = &set->entries[entry];
  return e->records != nullptr ? e : nullptr;
}

const uint8_t* RuleRecord(const RecordTableEntry* e, int32_t k) {
  if (e == nullptr || k < 0 || uint32_t(k) >= e->recordCount) return nullptr;
  return e->records + size_t(k) * kRecordTableRecordBytes;
}

// Words are 32 bits wide, so word 2 lies at byte 8.
int32_t StoreWord(size_t word) {
  const uint8_t* base = GetRecordStoreBase();
  return base != nullptr ? int32_t(LoadBE32(base + 4 * word)) : 0;
}

}  // namespace

int32_t FindRuleRecordRank(const RecordTableSet* set, int32_t entry, uint32_t key) {
  const RecordTableEntry* e = RuleEntry(set, entry);
  if (e == nullptr || int32_t(e->recordCount) <= 0) return kRuleDefaultRank;
  for (uint32_t k = 0; k < e->recordCount; ++k) {
    const uint8_t* r = RuleRecord(e, int32_t(k));
    // The stored rank counts from 1: a stored 3 answers 2, and a stored 5 answers 4, the same as
    // the default.
    if (LoadBE32(r + kRuleKeyOffset) == key) return int32_t(LoadBE32(r + kRuleRankOffset)) - 1;
  }
  return kRuleDefaultRank;
}

int32_t FindRuleRecordPlace(const RecordTableSet* set, int32_t entry, uint32_t key, int32_t* records) {
  // Zeroed first, so every path that answers -1 leaves 0 here.
  if (records != nullptr) *records = 0;
  const RecordTableEntry* e = RuleEntry(set, entry);
  if (e == nullptr) return -1;
  for (uint32_t k = 0; k < e->recordCount; ++k) {
    if (LoadBE32(RuleRecord(e, int32_t(k)) + kRuleKeyOffset) != key) continue;
    if (records != nullptr) *records = int32_t(e->recordCount);
    return int32_t(k);
  }
  return -1;
}

int32_t CurrentRuleGroup() { return StoreWord(kCurrentGroupWord); }

int32_t PickRuleChoices(const RecordTableSet* set, int32_t entry, int32_t record,
                        RuleChoicePick output[kRulePickMax]) {
  const uint8_t* r = RuleRecord(RuleEntry(set, entry), record);
  if (r == nullptr) return 0;
  RuleChoicePick picks[kRuleChanceCount];
  int32_t n = 0;
  for (int32_t e = 0; e < kRuleChanceCount; ++e) {
    // Each pair is 4 bytes, the value first and the chance second; pair 3 starts at record byte
    // 60.
    const uint8_t* pair = r + kRuleChancesOffset + 4 * size_t(e);
    const uint16_t chance = LoadBE16(pair + 2);
    // A zero chance takes no random byte, so the bytes used up depend on the record.
    if (chance == 0) continue;
    const uint8_t b = NextRandomByte();
    // A byte of 130 counts as 30 and passes a chance of 31 but not one of 30; a chance of 100 or
    // more passes for every byte.
    if (b % 100 < chance) picks[n++] = RuleChoicePick{uint16_t(e), LoadBE16(pair)};
  }
  if (n > kRulePickMax) {
    // Eight random swaps come before the cut, so the picks kept are not simply the first three
    // that passed. Each pick still carries its original pair index.
    for (int32_t s = 0; s < 8; ++s) {
      const int32_t x = NextRandomByte() % n;
      const int32_t y = NextRandomByte() % n;
      if (x != y) {
        const RuleChoicePick t = picks[x];
        picks[x] = picks[y];
        picks[y] = t;
      }
    }
    n = kRulePickMax;
  }
  for (int32_t i = 0; i < n; ++i) output[i] = picks[i];
  return n;
}

int32_t FillRuleChoiceList(const RecordTableSet* set, EntryListBlock* list, int32_t entry, uint32_t extraKey,
                           int32_t group, int32_t place) {
  if (list == nullptr || entry == kRuleCurrentGroup) return 0;
  list->header = kRuleChoicePlaces;
  if (group == kRuleCurrentGroup) group = StoreWord(kCurrentGroupWord);
  if (place == kRuleCurrentPlace)
    place = group >= 0 && group < kSelectionGroups ? StoreWord(kFirstSelectionWord + size_t(group)) : 0;
  // When the entry is not the group, the extra key goes to place 0.
  const int32_t p = entry == group ? place : 0;
  const RecordTableEntry* e = RuleEntry(set, entry);
  // Advances only at places that take a record: with p at 2, places 0, 1, 3 and 4 take records 0,
  // 1, 2 and 3. A p outside 0..4 gives all five places to records.
  int32_t j = 0;
  for (int32_t k = 0; k < kRuleChoicePlaces; ++k) {
    if (k == p) {
      list->values[k] = int32_t(extraKey);
      list->records[k] = nullptr;
      continue;
    }
    // An entry with fewer records than places leaves the rest empty.
    const uint8_t* r = RuleRecord(e, j++);
    list->records[k] = r;
    list->values[k] = r != nullptr ? int32_t(LoadBE32(r + kRuleKeyOffset)) : 0;
  }
  return 1;
}

int32_t FillRuleEntryList(EntryListBlock* block, int32_t kind, int32_t baseWord, int32_t kindAgain,
                          int32_t argument) {
  const RecordTableSet* set = gSlotDataTables != nullptr ? &gSlotDataTables->recordTableSet : nullptr;
  return FillRuleChoiceList(set, block, kind, uint32_t(baseWord), kindAgain, argument);
}
