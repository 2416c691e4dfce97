// Contact spot lists of figure packs: the spot table and the held blocks of
// a figure record, loaded from every entry of the input pack.
#include <cstddef>
#include <cstdint>

#include "engine/files/pach.h"
#include "fuzz/fuzz_input_pack.h"
#include "match/actors/figure_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputPack input(data, size);
  PachHandle& pack = input.pack;
  FigureResource record;
  InitSlotAssetRecord(&record);
  ResetEntryListHolder(&record);
  RebuildResourceEntries(&record, 1);
  const uint32_t n = pack.hasMagic ? pack.count : 1;
  for (uint32_t i = 0; i < n && i < 32; ++i) {
    const uint32_t key = PachEntryKey(&pack, int32_t(i));
    if (PachEntryUnpackedSize(&pack, int32_t(i)) > (1u << 20)) continue;  // keep each run small
    LoadResourceEntries(record.spotHolder, &pack, key);
    for (uint32_t k = 0; k < record.spotHolder->count; ++k) (void)record.spotHolder->spots[k].spotOffset.w;
    if (record.bufferEntries != nullptr) LoadHeldBlockFromPack(&record.bufferEntries[0], &pack, 1, key);
  }
  DestroyFigureResource(&record);
  return 0;
}
