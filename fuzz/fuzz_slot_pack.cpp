// Slot table packs appended to a table, then an evaluation over them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/slots/slot_eval.h"
#include "engine/slots/slot_pack.h"
#include "fuzz/fuzz_heaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> blob(data, data + size);
  SlotTable table;
  AppendSlotTablePack(&table, blob.data(), uint32_t(blob.size()));
  AppendSlotTablePack(&table, blob.data(), uint32_t(blob.size()));
  SlotStatsRecord stats;
  SlotSelection selection;
  for (int32_t& id : selection.ids) id = -1;
  RunSlotEvaluationAC(&table, &stats, &selection);
  return 0;
}
