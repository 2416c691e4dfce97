// The slot library's records: the table of candidate items of two rows of
// eleven slots, the 196-byte item record with its numbered fields, and the
// statistics record that an evaluation fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr int32_t kSlotRows = 2;
inline constexpr int32_t kSlotsPerRow = 11;
inline constexpr int32_t kSlotCells = kSlotRows * kSlotsPerRow;
inline constexpr uint32_t kSlotItemRecordSize = 196;
inline constexpr int32_t kSlotItemFieldCount = 24;
inline constexpr int32_t kSlotStatCount = 22;

struct SlotItemSubEntry {
  int16_t values[5];
  uint8_t bytes[2];  // carried as stored
};

// Item record in the program's layout; the offsets are those of the pack.
// The comments give the number GetSlotItemField takes for each field; the
// statistics with no other identity keep that number as their name.
struct SlotItemRecord {
  int16_t field0;
  int16_t field1;
  int16_t field3;
  int16_t field4;
  int16_t field5;
  int8_t field2;
  int8_t field6;
  int16_t field7;
  int8_t variant;       // field 8: the picture variant of slots 1..7
  int8_t secondChoice;  // field 9: slot 10's second picture
  int8_t kindByte;      // field 10
  uint8_t rankIndex;    // field 11
  // Fields 12..18: used A, capacity A, 14 and its percentage 15, capacity B
  // and its percentage 17, used B.
  int16_t capacityStats[7];
  uint8_t gradeIndex;     // field 20
  uint8_t classByte;      // field 21
  uint8_t templateIndex;  // field 22
  uint8_t field23;
  int32_t baseQuantity;  // field 19
  uint8_t extraBytes[6];
  uint8_t reservedBeforeAvailable[2];
  uint8_t alwaysAvailable;
  uint8_t reservedAfterAvailable[3];
  SlotItemSubEntry subEntries[12];
};
static_assert(sizeof(SlotItemRecord) == kSlotItemRecordSize);
static_assert(offsetof(SlotItemRecord, field2) == 10);
static_assert(offsetof(SlotItemRecord, field7) == 12);
static_assert(offsetof(SlotItemRecord, rankIndex) == 17);
static_assert(offsetof(SlotItemRecord, capacityStats) == 18);
static_assert(offsetof(SlotItemRecord, gradeIndex) == 32);
static_assert(offsetof(SlotItemRecord, baseQuantity) == 36);
static_assert(offsetof(SlotItemRecord, extraBytes) == 40);
static_assert(offsetof(SlotItemRecord, subEntries) == 52);

struct SlotCell {
  uint32_t ownerWord;  // managed by the table's owner; cleared with the count
  int32_t count;
  SlotItemRecord* records;
  uint32_t spareWord;  // not touched by the library
};

class SlotTable {
 public:
  SlotTable();
  virtual ~SlotTable();
  SlotCell cells[kSlotCells];
};

// Statistics of one slot, numbered after the item fields they come from.
// Memory order: floats 0, 1, 3, 4; integers 5, 2, 6..11; floats 12..18;
// integers 19..21.
struct SlotStatsEntry {
  float floatsA[4];
  int32_t countsA[8];
  float floatsB[7];
  int32_t countsB[3];
};
static_assert(sizeof(SlotStatsEntry) == 22 * 4);

inline constexpr int32_t kSlotTotalEntry = 11;

struct SlotStatsRecord {
  SlotStatsEntry entries[12];  // 0..10 per slot, 11 the totals
  int32_t sumA;
  int32_t sumB;
  float rateStat2;
  float rateSumA;
  float rateSumB;
  float rateSumPair;
  float rateStat8;
  float rateStat9;
  float rateStat10;
  int32_t levelStat5;
  int32_t levelStat8;
};

// Word j (0..21) of the totals entry, the summary the screens show figures
// of, as the float or the integer it holds (words 0..3 are floats, 4..11
// integers; see SlotStatsEntry's memory order).
inline float SlotSummaryFloat(const SlotStatsRecord& r, int32_t j) {
  float v = 0.0f;
  if (j >= 0 && j < int32_t(sizeof(SlotStatsEntry) / 4))
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r.entries[kSlotTotalEntry]) + 4 * size_t(j), 4);
  return v;
}
inline int32_t SlotSummaryWord(const SlotStatsRecord& r, int32_t j) {
  int32_t v = 0;
  if (j >= 0 && j < int32_t(sizeof(SlotStatsEntry) / 4))
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r.entries[kSlotTotalEntry]) + 4 * size_t(j), 4);
  return v;
}

// An item id per slot (word 0 unused by the evaluation); -1 = none.
struct SlotSelection {
  int32_t ids[kSlotsPerRow];
};

// True for the float statistics (0, 1, 3, 4, 12..18).
constexpr bool IsFloatSlotStat(int32_t stat) {
  return stat == 0 || stat == 1 || stat == 3 || stat == 4 || (stat >= 12 && stat <= 18);
}
float* SlotStatFloat(SlotStatsEntry* entry, int32_t stat);  // null for integer stats
int32_t* SlotStatInt(SlotStatsEntry* entry, int32_t stat);  // null for float stats
