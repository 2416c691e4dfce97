/*
 * Turns the raw placement table into owned records in one pass, checking the header, then the
 * offsets, then each group, so that FillPointGroups never has to touch the bytes.
 */
#include "match/motion/stage/placement_table.h"

#include "match/motion/motion_data.h"
#include "match/motion/stage/task_c3dd.h"

std::optional<PlacementTableView> ParsePlacementTable(ByteView table) {
  if (!table.Has(0, kPlacementHeaderBytes)) return std::nullopt;
  const int32_t count = int32_t(*table.LE32(0));
  const uint32_t groupsAt = *table.LE32(4);
  const uint32_t recordsAt = *table.LE32(8);
  PlacementTableView view;
  view.declaredGroups = count;
  // An empty table is a valid one: it returns before its offsets are checked.
  if (count <= 0) return view;
  if (!table.Has(groupsAt, uint64_t(count) * kPlacementGroupBytes) || recordsAt > table.size())
    return std::nullopt;
  // Whole records only: 70 bytes after recordsAt give 3 records, and the last 10 bytes are
  // ignored.
  const uint64_t recordCount = (table.size() - recordsAt) / kPlacementRecordBytes;
  bool taken[kStageDisplaySlots] = {};
  for (int32_t g = 0; g < count; ++g) {
    const size_t at = groupsAt + size_t(g) * kPlacementGroupBytes;
    const uint32_t first = *table.LE32(at);
    const int32_t instances = int32_t(*table.LE32(at + 4));
    const int32_t slot = int32_t(int8_t(*table.U8(at + 8))) - 1;
    if (slot < 0 || slot >= kStageDisplaySlots || taken[slot]) continue;
    if (instances < 0 || instances > kPointsPerGroup) continue;
    if (uint64_t(first) + uint64_t(instances) > recordCount) continue;
    // Claimed only after every check has passed, so a dropped group leaves its slot open to a
    // later one.
    taken[slot] = true;
    PlacementGroup group{slot, {}};
    group.records.reserve(size_t(instances));
    for (int32_t j = 0; j < instances; ++j) {
      const size_t r = recordsAt + (size_t(first) + size_t(j)) * kPlacementRecordBytes;
      group.records.push_back(
          {*table.LEFloat(r + 4), *table.LEFloat(r + 8), *table.LEFloat(r + 12), *table.LEFloat(r + 16)});
    }
    view.groups.push_back(std::move(group));
  }
  return view;
}
