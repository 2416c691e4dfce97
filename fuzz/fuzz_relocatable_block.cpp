// Relocatable-block containers: every block of the container is loaded in
// turn; the side table lists words inside the block in ascending order and
// every link resolves inside the block or not at all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files/relocatable_block.h"
#include "fuzz/fuzz_heaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  std::vector<uint8_t> container(data, data + size);
  uint32_t offset = 0;
  for (int blocks = 0; blocks < 64; ++blocks) {
    const uint32_t before = offset;
    int32_t kind = 0;
    RelocatableBlock* block = LoadRelocatableBlock(container.empty() ? nullptr : container.data(),
                                                   uint32_t(size), &kind, nullptr, &offset, 16);
    if (!block) break;
    if (offset <= before || offset > size) __builtin_trap();
    for (uint32_t i = 0; i < block->relocatedCount; ++i) {
      const uint32_t word = block->relocatedWords[i];
      if (uint64_t(word) + 4 > block->size) __builtin_trap();
      if (i > 0 && word <= block->relocatedWords[i - 1]) __builtin_trap();
      if (auto target = ResolveRelocatedWord(block, word); target && *target >= block->size) __builtin_trap();
      if (auto view = RelocatedView(block, word, 4); view && view->data() + 4 > block->data + block->size)
        __builtin_trap();
    }
    FreeRelocatableBlock(block);
  }
  return 0;
}
