// Numbered match data packs: the tables extracted into the match data
// holder and registered in the loaded table set.
#include <cstddef>
#include <cstdint>

#include "engine/files/pach.h"
#include "fuzz/fuzz_input_pack.h"
#include "match/actors/match_data_holder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputPack input(data, size);
  PachHandle& pack = input.pack;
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
