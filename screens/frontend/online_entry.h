// One player of a list the online front end hands over: the player's
// record with a valid word and a short pair text, read through accessors
// that answer defaults while the entry holds no data; and the card block a
// list screen fills from an entry for its summary card.
#pragma once

#include <cstdint>

#include "online/online_user_records.h"
#include "screens/frontend/frontend_data.h"

struct SelectionBlock;

struct OnlineEntry {
  int32_t spareWord = 0;
  int32_t valid = 0;
  int32_t secondWord = 0;
  char pairText[frontend_data::kOnlineEntryPairBytes] = {};
  OnlineUserRecord record{};
};

// The record reset, then the entry reset.
void ConstructOnlineEntry(OnlineEntry* entry);
void DestroyOnlineEntry(OnlineEntry* entry);
// Flags bit 1: `entry` is the first element of an array made by
// NewOnlineEntryArray; its elements are destroyed last to first and, with
// bit 0, the block (from its count prefix) is freed. Bit 1 clear: the
// entry is destroyed and, with bit 0, freed. Answers the block or entry.
void* DeleteOnlineEntryArray(OnlineEntry* entry, uint32_t flags);
// `count` constructed entries behind a count prefix on the thread's heap;
// null when the block cannot be had.
OnlineEntry* NewOnlineEntryArray(uint32_t count);
// Valid and second word 0, the record at its defaults, the pair text from
// the reset record's values 2 and 3.
void ResetOnlineEntry(OnlineEntry* entry);
void SetOnlineEntryRecord(OnlineEntry* entry, const OnlineUserRecord* source);
// The valid word is set and the record names a player (id not -1).
int32_t OnlineEntryHasData(const OnlineEntry* entry);

// The record's fields, or the default while the entry has no data.
int32_t HeldSettingsMode(const OnlineEntry* entry);            // 4
int32_t HeldSettingsOption(const OnlineEntry* entry);          // 0
int32_t HeldSettingsKind(const OnlineEntry* entry);            // 0
int32_t HeldSettingsValue(const OnlineEntry* entry);           // 1
int32_t HeldSettingsCounter(const OnlineEntry* entry);         // 0
int32_t HeldSettingsNumber(const OnlineEntry* entry);          // 0
int32_t GetOnlineEntryTripleFirst(const OnlineEntry* entry);   // 0
int32_t GetOnlineEntryTripleSecond(const OnlineEntry* entry);  // 0
int32_t GetOnlineEntryTripleThird(const OnlineEntry* entry);   // 0
int32_t GetOnlineEntryWordA(const OnlineEntry* entry);         // 0
int32_t GetOnlineEntryWordB(const OnlineEntry* entry);         // 0
const char* GetOnlineEntryName(const OnlineEntry* entry);
// The rating only while word A marks one; else the default rating.
float GetOnlineEntryRating(const OnlineEntry* entry);
// 0..4 by the descending rating bands; 4 without a rating (or NaN).
int32_t GetOnlineEntryLevel(const OnlineEntry* entry);

// With data: the item's default kind, then values 0, 1 and 5 into its
// words (optionA, onlineValueB, category); 1. Else the item unchanged; 0.
int32_t CopyOnlineEntryToListItem(const OnlineEntry* entry, SelectionBlock* item);
// With data: the online front end's operation for the record and its id.
void StartOnlineEntryOperation(const OnlineEntry* entry, int32_t argument);

struct SummaryCardBlock {
  char name[frontend_data::kSummaryCardNameBytes];
  int32_t iconIndex;  // 0..4, the entry's level
  char numberText[frontend_data::kSummaryCardNumberBytes];
  int32_t countA;
  int32_t countB;
  int32_t countC;
  char ratioText[frontend_data::kStatsRatioTextBytes];
};

// Texts zero-filled, icon index and counts 0.
void ClearSummaryCardBlock(SummaryCardBlock* block);
// The name when it fits 16 bytes with its terminator; else the block keeps
// its name.
void SetSummaryCardName(SummaryCardBlock* block, const char* text);
// The ratio text of a and b, as the statistics page writes it.
void SetSummaryCardRatio(SummaryCardBlock* block, int32_t a, int32_t b);
// The number text of value (16 bytes, no prefix, no sign).
void SetCardNumberText(SummaryCardBlock* block, int32_t value);
