// 2D asset bank packs: whatever the pack holds, the bank loads what it can,
// every page array it answers holds handles that resolve to render items
// or to nothing, and clearing gives the render items back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/files/pach.h"
#include "fuzz/fuzz_heaps.h"
#include "render/resources/handle_table.h"
#include "ui/text/asset_2d_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  FuzzEnsureHeaps();
  SetThreadHeap(1);
  static RendererArray items{};
  InstallRenderItemTable(&items, 2, 64, 0);
  std::vector<uint8_t> bytes(data, data + size);
  PachHandle pack{};
  PachOpen(&pack, bytes.empty() ? nullptr : bytes.data(), uint32_t(size), 0);
  {
    const uint32_t tag = 0;
    Asset2DBank bank(&tag, 3, 4);
    Asset2DBankLoad(&bank, &pack);
    for (uint32_t key = kAsset2DTextureKeyFirst; key < kAsset2DTextureKeyEnd; ++key) {
      uint32_t count = 0;
      HandleRef* pages = Asset2DBankFindTextures(&bank, uint16_t(key), &count);
      if (!pages && count) __builtin_trap();
      for (uint32_t i = 0; pages && i < count; ++i) GetRendererArrayEntry(&pages[i]);
    }
    for (uint32_t key = kAsset2DDataKeyFirst; key < kAsset2DDataKeyEnd; ++key)
      if (PachHandle* entry = Asset2DBankFindData(&bank, uint16_t(key)); entry && entry->blobSize)
        (void)entry->blob[entry->blobSize - 1];
  }
  for (uint32_t i = 0; i < items.EntryCount(); ++i)
    if (items.begin[i].object) __builtin_trap();  // the bank gave every item back
  RemoveRenderItemTable(&items);
  return 0;
}
