// Values of the record store that live in the game's data image and are
// chosen here, once. Each carries the reason for its value.
#pragma once

#include <array>
#include <cstdint>

#include "engine/slots/category_ids.h"

namespace records_data {

// Id space.
inline constexpr int32_t kPlayerRecordCount = kCategoryCount;  // ids 0..6: the categories
inline constexpr int32_t kIdCount = 225;                       // ids 0..224 have table entries
inline constexpr int32_t kNoId = 225;
inline constexpr uint32_t kNoRecordIndex = 512;
inline constexpr int32_t kRecordCount = 175;       // id records in the record block
inline constexpr uint32_t kNoVariantCode = 51200;  // 512 x 100
inline constexpr int32_t kNoModeIndex = 135;

// Id index table layout: ids 100..224 are the base set (record indices
// 0..124, loaded from the record pack: id kind 1); ids 50..99 take the
// remaining 50 indices for records added by content packs. Ids 7..49 have
// no record, matching the rule that codes below 5000 belong to player-like
// ids.
// Codes below this belong to the player records' categories (IsPlayerRecordCode).
inline constexpr uint32_t kPlayerRecordCodeLimit = 5000;
inline constexpr int32_t kBaseSetFirstId = 100;
inline constexpr int32_t kPackFirstId = 50;
inline constexpr int32_t kPackFirstIndex = 125;

// The name a record without a usable name shows.
inline constexpr const char* kDefaultRecordName = "Fighter";

// Rating constants of an actor record entry: sum of seven 0..99 stats times
// K1 plus K2, so the full range 0..693 maps onto ratings 1..100.
inline constexpr float kRatingScale = 0.142857149f;  // 1/7 in single precision
inline constexpr float kRatingOffset = 0.0f;

// Level conversion of an actor record entry's first eight bytes.
inline constexpr uint8_t kLevelDivisor = 5;
inline constexpr uint8_t kLevelCap = 19;

// Stage code that stands for no stage, and the stage gated by an unlock id.
inline constexpr uint32_t kNoStageCode = 20;
inline constexpr uint32_t kLockedStageCode = 2;
inline constexpr int32_t kLockedStageUnlockId = 15;

// Unlock ids: 0..87 carry flag bytes; 1000..1039 are always unlocked.
inline constexpr int32_t kUnlockFlagIdCount = 88;
inline constexpr int32_t kFixedUnlockFirst = 1000;
inline constexpr int32_t kFixedUnlockLast = 1039;

// Mode table.
inline constexpr int32_t kModeCount = 135;
inline constexpr uint32_t kDefaultModeNumber = 12;
// The largest values of the mode rules' bout bytes the rules reader takes
// (each byte's top bit is a flag and not counted): a file with a larger one
// is damaged, as a match on it could last for hours or count for ever.
inline constexpr uint8_t kMaxRoundMinutes = 10;
inline constexpr uint8_t kMaxRoundCount = 15;
inline constexpr uint8_t kMaxCountLimit = 20;
// A mode entry's bout positions: one per slot layout of the entry (six), or
// -1, the none value of positions; any other count is a damaged file.
inline constexpr int16_t kNoModePositions = -1;
inline constexpr int16_t kMaxModePositions = 6;

}  // namespace records_data

namespace records_data {
// Number texts of a slot data: a dash placeholder for "no number" (at most
// three characters) and a plain decimal format.
inline constexpr const char* kSlotTextPlaceholder = "---";
inline constexpr const char* kSlotNumberFormat = "%d";
}  // namespace records_data

namespace records_data {
// Id value queries. A value that cannot be computed (no slot data yet,
// keys past 13, key 11 without a record) reads as zero on the record screens.
inline constexpr float kQueryDefaultValue = 0.0f;
// Key 11 is the fighter's height: the record keeps centimetres in its s16 at
// +24; the value is in metres, which the measure text takes as it is.
inline constexpr float kHeightValueFactor = 0.01f;
inline constexpr float kHeightTextFactor = 1.0f;
// Format texts of the queries' text forms: A for the general keys (integer
// and decimal), B for key 12 (a percentage), D for key 13 of a record whose
// kind byte is 1 (the locator's text in place of a number).
inline constexpr const char* kQueryFormatAInteger = "%d";
inline constexpr const char* kQueryFormatADecimal = "%.2f";
inline constexpr const char* kQueryFormatBInteger = "%d%%";
inline constexpr const char* kQueryFormatBDecimal = "%.1f%%";
inline constexpr const char* kQueryFormatD = "%s";
}  // namespace records_data

namespace records_data {
// File names of the record store's game-data files in the game-data folder
// (the game-data load step hands their images to the loaders).
inline constexpr const char* kUnlockIdTableFile = "records/unlock_ids.bin";
inline constexpr const char* kUnlockLinkTableFile = "records/unlock_links.bin";
inline constexpr const char* kStageTableFile = "records/stages.bin";
inline constexpr const char* kModeEntriesFile = "records/modes.bin";
inline constexpr const char* kModeRulesFile = "records/mode_rules.bin";
// The largest table file the load step reads: far above the 135 mode
// entries of 72 bytes, the biggest table, so only a damaged file is refused.
inline constexpr uint32_t kGameDataFileLimit = 1u << 20;
}  // namespace records_data
