// The arena's global object: the stage object whose task list holds the
// stage part tasks. Building the arena belongs to the arena code, which is
// not built yet; this form holds the global whose presence gates the figure
// events.
#pragma once

#include <cstdint>

class TaskBase;

// An entry of the stage-part angle list: the part is shown while the
// camera's heading lies within its angles (16-bit angle units).
struct StagePartAngle {
  uint16_t partId;
  int16_t startAngle;
  int16_t endAngle;
  uint16_t spare;
};
// A stage part's record; bit 7 of `flags` culls the part.
struct StagePartRecord {
  uint8_t flags;
};
inline constexpr uint32_t kStagePartRecordCount = 399 + 9;  // ids 0..398 and 800..808

struct ArenaObjectRecord {
  void* taskList = nullptr;
  const StagePartAngle* partAngles = nullptr;
  int32_t partAngleCount = 0;
  StagePartRecord* partRecords = nullptr;  // kStagePartRecordCount records, or null
  uint32_t alternativeStyle = 0;           // 1: the alternative rope set is faded and drawn
};

// The record of a part id (0..398, 800..808), or null.
inline StagePartRecord* ClassifyIndex(ArenaObjectRecord* arena, uint32_t id) {
  if (arena == nullptr || arena->partRecords == nullptr) return nullptr;
  if (id <= 398) return &arena->partRecords[id];
  if (id >= 800 && id <= 808) return &arena->partRecords[399 + (id - 800)];
  return nullptr;
}

// Null while no arena exists.
inline ArenaObjectRecord* ArenaObject = nullptr;
