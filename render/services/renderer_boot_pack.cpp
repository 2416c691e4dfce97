#include "render/services/renderer_boot_pack.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "render/services/services_data.h"

RendererBootPack* gRendererBootPack = nullptr;

RendererBootPack::~RendererBootPack() {
  if (firstEntry != nullptr) HeapFree(firstEntry, kAllocPlain);
  firstEntry = nullptr;
  if (gRendererBootPack == this) gRendererBootPack = nullptr;
}

RendererBootPack* CreateRendererPack(void* memory, const uint8_t* blob, uint32_t size) {
  if (memory == nullptr) return nullptr;
  auto* pack = new (memory) RendererBootPack();
  if (blob != nullptr && size != 0) {
    ScopedThreadHeap last(LastHeapIndex());
    PachHandle handle;
    PachOpen(&handle, blob, size, 0);
    const int32_t first = PachFindEntry(&handle, kRendererPackFirstEntryKey);
    if (first >= 0) {
      pack->firstEntry = PachExtractEntry(&handle, first);
      if (pack->firstEntry != nullptr) pack->firstEntrySize = PachEntryUnpackedSize(&handle, first);
    }
    const int32_t second = PachFindEntry(&handle, kRendererPackSecondEntryKey);
    if (second >= 0) pack->secondEntrySize = PachEntryUnpackedSize(&handle, second);
    PachRelease(&handle);
  }
  gRendererBootPack = pack;
  return pack;
}

void BuildRendererResources(RendererBootPack* pack) {
  if (pack == nullptr) return;
  // The pack lists no graphics resources of this renderer yet: its entries
  // are kept for the resources that will be made from them.
  pack->resourcesBuilt = 1;
  EngineLog().info("renderer start-up pack: {} bytes of its first entry, {} of its second",
                   pack->firstEntrySize, pack->secondEntrySize);
}

void DestroyRendererPack() {
  if (gRendererBootPack != nullptr) DeleteHeapObject(gRendererBootPack, 1);
  gRendererBootPack = nullptr;
}
