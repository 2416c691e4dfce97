// Queries on the rule set's record tables (member 1 of the rule-set holder,
// a RecordTableSet of 112-byte rule records per entry): the rank a key's
// record stores, up to three weighted picks from a record's chance table,
// and a five-place choice list of an entry with one extra key at the
// player's selection. Every entry and record index is checked against what
// was loaded. Game thread.
#pragma once

#include <cstdint>

#include "engine/slots/game_data_members.h"

struct EntryListBlock;

inline constexpr int32_t kRuleDefaultRank = 4;
inline constexpr int32_t kRulePickMax = 3;
inline constexpr int32_t kRuleChanceCount = 16;
inline constexpr int32_t kRuleChoicePlaces = 5;
// The group and place arguments that stand for the record store's current
// group and that group's selection.
inline constexpr int32_t kRuleCurrentGroup = 16;
inline constexpr int32_t kRuleCurrentPlace = 5;

struct RuleChoicePick {
  uint16_t entry;
  uint16_t value;
};

// The rank value - 1 of the entry's first record with the key; 4 when none
// has it, the entry is empty or not loaded.
int32_t FindRuleRecordRank(const RecordTableSet* set, int32_t entry, uint32_t key);
// The place (0 the first) of the entry's first record with the key among
// the entry's records, and in `records` (when given) how many the entry
// holds; -1 (and 0 records) when the entry holds no such record or is not
// loaded.
int32_t FindRuleRecordPlace(const RecordTableSet* set, int32_t entry, uint32_t key, int32_t* records);
// The record store's current group (the entry of the ladder the player
// fights on); 0 without a record store.
int32_t CurrentRuleGroup();
// Draws (RandomByteTable bytes) each non-zero chance of record k of the
// entry; more than three passes are shuffled and cut to three. Answers the
// pairs written; 0 for a record that is not loaded.
int32_t PickRuleChoices(const RecordTableSet* set, int32_t entry, int32_t record,
                        RuleChoicePick output[kRulePickMax]);
// Five places: the extra key at the selected place (when the entry is the
// group), the entry's records in order at the others; a record the entry
// does not hold leaves its place empty (key 0, no record). 0 for no list or
// entry 16.
int32_t FillRuleChoiceList(const RecordTableSet* set, EntryListBlock* list, int32_t entry, uint32_t extraKey,
                           int32_t group, int32_t place);
// The category menu's entry-list filler over the rule set's tables.
int32_t FillRuleEntryList(EntryListBlock* block, int32_t kind, int32_t baseWord, int32_t kindAgain,
                          int32_t argument);
