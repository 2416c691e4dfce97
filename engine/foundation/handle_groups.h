// `MarkHandleGroups`: the scene unload's mark on the handle groups of the
// foundation's handle table (under the table's lock). Nothing in the game
// puts entries in the groups, so the mark keeps the last value and counts
// the calls.
#pragma once

#include <atomic>
#include <cstdint>

struct HandleGroupMarks {
  std::atomic<uint32_t> value{0};
  std::atomic<uint32_t> calls{0};
};
extern HandleGroupMarks gHandleGroupMarks;

void MarkHandleGroups(uint32_t value);
