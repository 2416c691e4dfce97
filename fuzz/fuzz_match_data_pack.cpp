// Numbered match data packs: the tables extracted into the match data
// holder and registered in the loaded table set.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "fuzz/fuzz_heaps.h"
#include "match/actors/match_data_holder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  std::vector<uint8_t> blob(data, data + size);
  PachHandle pack;
  PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
  for (uint32_t i = 0; pack.hasMagic && i < pack.count && i < 64; ++i) {
    if (PachEntryUnpackedSize(&pack, int32_t(i)) > (1u << 20)) return 0;  // keep each run small
  }
  static MatchDataHolder holder;
  ConstructMatchDataHolder(&holder);
  ExtractMatchDataTables(&holder, &pack);
  ExtractMatchDataTables(&holder, &pack);  // replacing what the first pass held
  ReleaseItemList(&holder);
  DestroyMatchDataShared();
  return 0;
}
