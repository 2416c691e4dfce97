// The stage display's placement table (stage data, little-endian): a 32-bit
// group count, then the offsets (from the table's start) of its group
// entries and of its placement records. A group entry: first record index
// (32-bit), instance count (32-bit signed), slot number (signed byte,
// 1-based), three bytes not read. A placement record: a word not read, then
// x, y, z and a yaw (floats). Parsed once into a checked view: a group
// whose slot lies outside 1..52, whose count is negative or above the
// point-group size, or whose records lie outside the table is dropped, as is
// a second group for the same slot.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/blob.h"

inline constexpr uint32_t kPlacementHeaderBytes = 12;
inline constexpr uint32_t kPlacementGroupBytes = 12;
inline constexpr uint32_t kPlacementRecordBytes = 20;

struct PlacementRecord {
  float x, y, z, yaw;
};

struct PlacementGroup {
  int32_t slot;  // 0-based
  std::vector<PlacementRecord> records;
};

struct PlacementTableView {
  int32_t declaredGroups = 0;  // the table's own count
  std::vector<PlacementGroup> groups;
};

// Nothing for a table too short for its header or whose offsets lie
// outside it.
std::optional<PlacementTableView> ParsePlacementTable(ByteView table);
