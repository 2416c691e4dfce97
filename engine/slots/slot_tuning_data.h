// Values of the game data that the slot library uses: limits of the
// clamping pass, factors of the evaluation steps and valuations, the rank
// table and the key stride of slot packs. Chosen once here; tests read them
// from here.
#pragma once

#include <cstdint>

// Upper limits of the per-slot statistics and the totals (clamping pass).
inline constexpr float kLimitFirst = 999.0f;  // stat 0 (and stat 4 outside slot 3) of an entry
// Stats 0 and 4 of the slot entries 0..10: slots 1 and 3 allow a larger
// stat 0, slot 3 a larger stat 4.
inline constexpr float kLimitFirstBySlot[11] = {kLimitFirst, 1999.0f,     kLimitFirst, 2999.0f,
                                                kLimitFirst, kLimitFirst, kLimitFirst, kLimitFirst,
                                                kLimitFirst, kLimitFirst, kLimitFirst};
inline constexpr float kLimitFourthBySlot[11] = {kLimitFirst, kLimitFirst, kLimitFirst, 1500.0f,
                                                 kLimitFirst, kLimitFirst, kLimitFirst, kLimitFirst,
                                                 kLimitFirst, kLimitFirst, kLimitFirst};
inline constexpr float kLimitThird = 5000.0f;   // stat 3 of an entry
inline constexpr float kLimitCommon = 100.0f;   // stats 1, 12, 13, 14, 16, 18; total 4
inline constexpr float kPercentBias = 100.0f;   // stats 15 and 17 (a percentage bias)
inline constexpr float kLimitPairLow = -50.0f;  // lower limit of totals 15 and 17
inline constexpr float kLimitTotal = 9999.0f;   // totals 0 and 3

// Factors: values of the data are kept in hundredths, with 1 as the base.
inline constexpr float kModifierScale = 0.01f;
inline constexpr float kModifierBase = 1.0f;
// Half: the share of a pair, and the rounding offset (halves away from zero).
inline constexpr float kPairShare = 0.5f;
// Quarter of the stat 4 of slots 9 and 10 spread over slots 1, 3, 4, 5.
inline constexpr float kStat4Spread = 0.25f;
// Smallest item value that a count is divided by.
inline constexpr float kMinItemValue = 0.01f;

// Rating of DeriveSlotStatsValues: growth per level point, scale, factor.
inline constexpr float kRatingGrowth = 0.1f;
inline constexpr float kRatingScale = 0.1f;
inline constexpr float kRatingFactor = kModifierScale;  // also the item rate's factor

// Rank values by rank index or level.
inline constexpr int32_t kSlotRankTable[] = {0, 10, 20, 30, 40, 50, 60, 70};
inline constexpr uint32_t kSlotRankTableSize = sizeof(kSlotRankTable) / sizeof(kSlotRankTable[0]);

// Key of the slot pack entry of (row, slot): row * stride + slot.
inline constexpr int32_t kSlotPackKeyStride = 100;
inline constexpr uint32_t kSlotPackEntryCount = 20;

// Item names: the kind text, then the item's own name text.
inline constexpr char kSlotItemNameFormat[] = "%s %s";

// Keys of the slot catalogue's packs (the low 16 bits of each sum): cell
// (row, slot) is row x stride + cell base + slot, its extra cell row x
// stride + extra base + slot, the block one key of its own. Chosen so that
// the 22 cell keys, the 22 extra keys and the block key never meet.
inline constexpr int32_t kCatalogueRowStride = 100;
inline constexpr int32_t kCatalogueCellKeyBase = 1000;
inline constexpr int32_t kCatalogueExtraKeyBase = 2000;
inline constexpr uint32_t kCatalogueBlockKey = 3000;

// The slot presets (the item sets that `CountSelections` answers) travel in
// the game data pack under an id its loader leaves free, so they load with
// the other numeric tables. Stored little-endian: a leading word and the
// preset count, then per preset its key, its member count and the members
// (16-bit item id, slot byte, a spare byte).
inline constexpr uint32_t kGameDataPresetEntry = 5;
inline constexpr uint32_t kGameDataPresetHeaderBytes = 8, kGameDataPresetMemberBytes = 4;
// A preset names at most this many members (its count is a byte).
inline constexpr uint32_t kGameDataPresetMaxMembers = 255;
