// Pack directory lookups and entry extraction, nested packs included.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "fuzz/fuzz_heaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  // Extracted entries go to the current heap: the last one has room for 1 MB.
  SetThreadHeap(LastHeapIndex());
  std::vector<uint8_t> blob(data, data + size);
  PachHandle h;
  PachOpen(&h, blob.data(), uint32_t(blob.size()), 0);
  uint32_t n = h.hasMagic ? h.count : 1;
  for (uint32_t i = 0; i < n && i < 64; ++i) {
    int32_t index = int32_t(i);
    PachFindEntry(&h, PachEntryKey(&h, index));
    uint32_t unpacked = PachEntryUnpackedSize(&h, index);
    if (unpacked > (1u << 20)) continue;  // keep each run small
    if (uint8_t* e = PachExtractEntry(&h, index)) HeapFree(e, kAllocPlain);
    PachHandle nested;
    PachOpenEntryAsPack(&nested, &h, PachEntryKey(&h, index));
    if (nested.blob) {
      uint32_t m = nested.hasMagic ? nested.count : 1;
      for (uint32_t j = 0; j < m && j < 16; ++j)
        if (PachEntryUnpackedSize(&nested, int32_t(j)) <= (1u << 20))
          if (uint8_t* e = PachExtractEntry(&nested, int32_t(j))) HeapFree(e, kAllocPlain);
    }
    PachRelease(&nested);
  }
  return 0;
}
