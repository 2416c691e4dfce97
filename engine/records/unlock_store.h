// The unlock store: which unlock ids, slot items and TableA entries the
// player has unlocked, kept as flag bytes in the record statics block so
// they are saved with the player records, and the two game-data tables that
// say which ids exist and which further ids each one unlocks.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"

struct UnlockIdEntry {
  uint8_t defined = 0;
  uint8_t defaultFlags = 0;  // bit 3: always set
  uint16_t messageId = 0;    // read as signed 16-bit
};

struct UnlockLinkEntry {
  uint16_t id = 0;
  uint16_t linked[8] = {};
};

struct UnlockStore {
  std::vector<UnlockIdEntry> idTable;
  int32_t idCount = 0;
  std::vector<UnlockLinkEntry> linkTable;
  int32_t linkCount = 0;
};

// Null until the first table load.
extern UnlockStore* gUnlockStore;
void DestroyUnlockStore();

// Loaders of the two game-data file images (little-endian: u32 unread,
// u32 count, entries). A malformed image (too short for its count) loads
// nothing and answers false.
bool LoadUnlockIdTable(ByteView image);
bool LoadUnlockLinkTable(ByteView image);

int32_t TestIdFlag(int32_t id, int32_t mask);
void SetIdFlagBits(int32_t id, int32_t bits);
void PropagateIdLinks(int32_t id);
void ResetIdFlagsToDefaults();
int32_t IsRecordAvailable(int32_t recordId);
// IsColumnIdEnabled (column, id): non-zero when the id is enabled in the
// column. The two availability checks and the final test that decide it
// are documented only by that description, none named, so the id's record
// availability answers and the column is not read.
int32_t IsColumnIdEnabled(int32_t column, int32_t id);

// The message id of an unlock id (signed), 0 when the store or entry is missing.
int32_t UnlockMessageId(int32_t id);

// The changed word of the record statics block.
void MarkUnlocksChanged();
