// The boot-created game data object: the scoring and growth tables of the
// game data that the arena's bout code reads. Least form: the three tables,
// read from their big-endian images (a signed 32-bit entry count, then the
// entries); the pack-loaded data block belongs to the boot code.
#pragma once

#include <cstdint>
#include <vector>

#include "base/blob.h"

// 12 bytes: an event code, the category (0..5) whose total receives the
// points, the points and the key of the fighter's event log.
struct EventScoringEntry {
  int16_t eventCode;
  uint16_t category;
  int32_t points;
  int32_t logKey;
};
inline constexpr size_t kEventScoringEntryBytes = 12;

// 20 bytes: the event code whose count is scored, the result category
// (0..4), the points per count, the cap on the count, winner-only (1), four
// reserved bytes.
struct ResultScoringEntry {
  int16_t eventCode;
  int16_t category;
  int32_t pointsPerCount;
  uint32_t countCap;
  int32_t winnerOnly;
};
inline constexpr size_t kResultScoringEntryBytes = 20;

// 84 bytes: five groups of three base values (outcome won, lost, no
// winner), then the bonus by grade 0..5.
struct GrowthRecord {
  float baseValues[15];
  float gradeBonus[6];
};
inline constexpr size_t kGrowthRecordBytes = 84;

struct GameDataObject {
  std::vector<EventScoringEntry> eventScoring;
  std::vector<ResultScoringEntry> resultScoring;
  std::vector<GrowthRecord> growth;
};

// Null while absent.
extern GameDataObject* gGameDataObject;

// Read the tables from their images: the count is bounded by the entries the
// bytes hold (a negative count is no entry). False when the image is
// shorter than its count word.
bool LoadEventScoringTable(GameDataObject* object, ByteView image);
bool LoadResultScoringTable(GameDataObject* object, ByteView image);
// Growth records follow one another without a count.
bool LoadGrowthTable(GameDataObject* object, ByteView image);

// The growth record of the 1-based id (0 or below: the first); null when the
// table is empty or the id is past its end.
const GrowthRecord* GetGrowthRecord(const GameDataObject* object, int32_t id);

// The blend table holder: pointers to blend entries (a word and three
// floats), read by the 'gGsf' job.
struct BlendEntry {
  uint32_t word;
  float values[3];
};
struct BlendTableHolder {
  const BlendEntry* const* entries = nullptr;
  int32_t count = 0;
};
// Null while absent.
extern BlendTableHolder* gBlendTableHolder;
// Entry i, or null outside the table.
const BlendEntry* GetBlendEntry(const BlendTableHolder* holder, int32_t i);
