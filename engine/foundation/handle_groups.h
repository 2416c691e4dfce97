// `MarkHandleGroups`: the scene unload's mark on the handle groups of the
// foundation's handle table (under the table's lock). Least form: the
// groups are not built; the last value is kept and the calls are counted.
#pragma once

#include <atomic>
#include <cstdint>

struct HandleGroupMarks {
  std::atomic<uint32_t> value{0};
  std::atomic<uint32_t> calls{0};
};
extern HandleGroupMarks gHandleGroupMarks;

void MarkHandleGroups(uint32_t value);
