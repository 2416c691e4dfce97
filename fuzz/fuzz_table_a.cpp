// TableA loaded from a pack blob, then its queries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/table_a.h"
#include "fuzz/fuzz_heaps.h"

// Reloads one lasting table from each input's blob, then lists its entries into a 16-item array
// and queries them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> blob(data, data + size);
  if (!gTableA) CreateTableA();
  ReloadTableA(blob.data(), uint32_t(blob.size()));
  TableAListItem items[16];
  TableAList list{items, 0, 16};
  ForEachTableAEntry(&list, 0, 1, 0);
  TableAIndexInCategory(1, 10);
  char label[64];
  // With an empty list, items[0] was never filled in.
  if (list.count) RecordDisplayUpdate(&items[0], label, sizeof label);
  return 0;
}
