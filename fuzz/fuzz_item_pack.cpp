// An item pack as the I/O thread delivers it to an item entry: the same
// bytes taken by each phase (0: part records, packed, unpacked and members;
// 1: base assets; 2-5: variant assets), then the slot bindings and a node
// loader over the parts, and the entry released. The entry's heap must be
// whole again afterwards (a leak would fill it).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/state_records.h"
#include "fuzz/fuzz_heaps.h"
#include "match/state/item_entry.h"
#include "match/state/node_loader.h"
#include "match/state/state_module_base.h"
#include "render/appearance/appearance_snapshot.h"

namespace {

StateModuleBase* Module() {
  static StateModuleBase* module = [] {
    auto* m = NewHeapObject<StateModuleBase>(kSceneModuleGroup, int32_t(LastHeapIndex()), -1,
                                             int32_t(LastHeapIndex()), nullptr, nullptr);
    if (m) CreateModuleObjects(m);
    return m;
  }();
  return module;
}

// An item of category 3 naming a pack for every phase.
void FillItem(uint8_t* item) {
  using IL = ItemRecordLayout;
  InitItemRecord(item);
  StoreBE16(item + IL::kItemId, 301);
  item[IL::kCategory] = 3;
  StoreBE16(item + IL::kPhase0Pack, 31);
  StoreBE16(item + IL::kPhase1Pack, 41);
  for (size_t v = 0; v < IL::kSubItemCount; ++v) StoreBE16(item + IL::kSubIds + 2 * v, uint16_t(50 + v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  StateModuleBase* module = Module();
  if (!module || !module->PackLoader) return 0;
  ItemRecord item;
  FillItem(item.data());
  ItemEntry* entry = NewItemEntry(0, module, item.data(), 1);
  if (!entry) return 0;
  for (int32_t phase = 0; phase < kItemEntryPhases; ++phase) {
    if (SetItemEntryPhase(entry, phase, phase >= 2 ? phase - 2 : 0) == 0) continue;
    // The delivery: a copy the handle owns, as the file service gives it.
    uint8_t* copy = nullptr;
    if (size) {
      copy = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(size), kAllocPlain));
      if (!copy) break;
      std::memcpy(copy, data, size);
    }
    module->PackLoader->ownsLoadedBuffer = 1;
    module->PackLoader->OnData(copy, uint32_t(size));
  }
  module->Entries[0] = entry;
  BuildSlotBindings(module);
  {
    ScopedThreadHeap heap(uint32_t(module->DrawSetHeap));
    NodeSlotLoader loader(nullptr, 0);
    RunNodeLoader(&loader, &module->SlotBindings, module);
    NodeSlotLoader alternate(nullptr, 1);
    RunNodeLoader(&alternate, &module->SlotBindings, module);
  }
  ReleaseVariantAssets(entry);
  module->Entries[0] = nullptr;
  ClearSlotBindingTable(&module->SlotBindings);
  DeleteItemEntry(entry, 1);
  return 0;
}
