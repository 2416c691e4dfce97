// The CMIF content table file delivered to the content set, then a
// behaviour request of every row for both fighters and the release of both.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/heap_object.h"
#include "fuzz/fuzz_heaps.h"
#include "match/cmif/cmif_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  static CmifContentSet* set = [] { return NewHeapObject<CmifContentSet>(); }();
  std::vector<uint8_t> bytes(data, data + size);
  LoadCmifContentSet(set, bytes.data(), uint32_t(bytes.size()));
  const uint32_t rows = set->table != nullptr ? set->table->height : 0;
  for (uint32_t side = 0; side < 3; ++side) {
    for (uint32_t row = 0; row < rows && row < 8; ++row) {
      CmifContentRequest request;
      InitCmifContentRequest(&request);
      request.side = side;
      request.row = row;
      RequestCmifBehaviour(set, &request);
    }
  }
  IsCmifSideSettled(set, 0);
  ReleaseCmifFighterSlot(set, 0);
  ReleaseCmifFighterSlot(set, 1);
  return 0;
}
