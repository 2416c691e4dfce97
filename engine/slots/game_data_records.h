// The in-memory records of the game data pack's entries, one struct per
// entry id (the pack's layouts: game_data_tables.h). Tables whose records the
// slot library, the condition and the bout already read under their own
// names use those record types (LevelRateRow for entry 10,
// LevelModifierRecord for 11, GrowthRecord for 12, RatioBonusRowA/B for 17
// and 18); the others are named for what they hold or, where the data
// says no more, for their shape.
#pragma once

#include <cstdint>

struct LevelTableRecord {  // entry 0, the level table: 20 bytes
  uint32_t valueA;
  float float4;
  uint32_t valueB;
  float strength;
  float float16;
};
static_assert(sizeof(LevelTableRecord) == 20);

struct SixFloatRecord {  // six floats
  float values[6];
};
static_assert(sizeof(SixFloatRecord) == 24);

// Entry 15: six floats in the file, seven words in memory; the fifth
// position is a word the file does not hold (kept 0).
struct GappedFloatRecord {
  float values[4];
  uint32_t fifthWord;
  float lastValues[2];
};
static_assert(sizeof(GappedFloatRecord) == 28);

// Entry 16 stays in its file bytes: 12-byte records, most significant byte
// first; value A is the signed 16 bits at byte 2, value B those at byte 8.
struct GameDataRawCounted {
  uint32_t count;
  uint8_t* records;  // count x 12 bytes
};
inline constexpr uint32_t kGameDataRecord16Bytes = 12;

struct RateRecord {  // 16 bytes
  uint16_t leadValue;
  uint8_t bytes[6];
  uint32_t word8;
  uint16_t tailValueA;
  uint16_t tailValueB;
};
static_assert(sizeof(RateRecord) == 16);
struct GameDataSizedTable {  // entry 19: a count and the records
  uint32_t count;
  RateRecord* records;
};

struct ResultScoringRecord {  // 20 bytes: two 16-bit values, four words
  uint16_t eventCode;
  uint16_t category;
  uint32_t words[4];
};
static_assert(sizeof(ResultScoringRecord) == 20);

struct EventScoringRecord {  // 12 bytes: two 16-bit values, two words
  uint16_t eventCode;
  uint16_t category;
  uint32_t points;
  uint32_t logKey;
};
static_assert(sizeof(EventScoringRecord) == 12);

struct GameDataWordPair {  // entries 23 to 25 and 30
  uint32_t first;
  uint32_t second;
};

struct EngagementStepRecord {  // four 16-bit values (read signed by the engagement task)
  uint16_t values[4];
};
static_assert(sizeof(EngagementStepRecord) == 8);

// Entry 27: two words, then 64 bytes copied unchanged.
struct TransitionBlock {
  uint32_t words[2];
  uint8_t tail[64];
};
static_assert(sizeof(TransitionBlock) == 72);

// Entries 29 and 30 together.
struct DataPairTable {
  uint32_t leadingWordA;
  uint32_t countA;
  uint32_t* arrayA;
  uint32_t* arrayB;
  uint32_t leadingWordB;
  uint32_t countB;
  GameDataWordPair* pairs;
};

inline constexpr uint32_t kGameDataBlockBytes = 400;
inline constexpr uint32_t kGameDataBlockCount = 4;
