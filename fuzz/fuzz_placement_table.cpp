// The stage display's placement and point tables: the input is the table.
// A table that parses places its groups in a display base and fills the
// point groups; every kept record is read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/angles.h"
#include "fuzz/fuzz_heaps.h"
#include "match/motion/stage/placement_table.h"
#include "match/motion/stage/point_groups.h"
#include "match/motion/stage/task_c3dd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  static const bool sines = [] {
    BuildSineTable();
    return true;
  }();
  (void)sines;
  // An exact copy, so that a read past the table shows.
  const std::vector<uint8_t> bytes(data, data + size);
  const auto table = ParsePlacementTable(ByteView(bytes.data(), bytes.size()));
  if (!table) return 0;
  float sum = 0.0f;
  for (const PlacementGroup& g : table->groups) {
    for (const PlacementRecord& r : g.records) sum += r.x + r.yaw;
  }
  FillPointGroups(*table);
  TaskC3DD display;
  PlaceInstanceGroups(&display, *table);
  return sum == 12345.0f ? 1 : 0;
}
