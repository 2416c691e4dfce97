/*
 * Fills, looks up and empties the slots of the flow's resource holder. LoadFlowPackSet splits a
 * pack set into its parts and hands them to SetHolderScene and SetHolderDisplaySet, which dispose
 * of a slot's former content before building the new one on the screen heap. The lookups check the
 * index and the slot first, so they can be called before anything is loaded. The holder and the
 * load counter are separate globals, each made on first request.
 */
#include "screens/ingame_screens/elements/flow_resource_holder.h"

#include <algorithm>

#include "base/blob.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "screens/ingame_screens/elements/layout_points.h"

FlowResourceHolder* FlowResourceHolderGlobal = nullptr;

FlowResourceBitCounter* FlowResourceBitCounterGlobal = nullptr;

void FlowHolderObject::Release(uint32_t flags) { DeleteHeapObject(this, flags); }

// The pointer arrays have no initialisers of their own; without this reset the destructor would
// try to delete whatever values they happened to hold.
FlowResourceHolder::FlowResourceHolder() { FlowListReset(this); }

FlowResourceHolder::~FlowResourceHolder() { ReleaseHeldResources(this); }

FlowResourceBitCounter::~FlowResourceBitCounter() {
  if (ownedBlock != nullptr) HeapFree(ownedBlock, kAllocPlain);
  ownedBlock = nullptr;
}

namespace {

void ReleasePack(PachHandle*& slot) {
  if (slot != nullptr) PachDeleteHandle(slot);
  slot = nullptr;
}

// The table is a plain struct with no destructor, so its styles must be released before its block
// is freed or they would leak.
void FreeDisplaySet(TextStyleTable*& slot) {
  if (slot != nullptr) {
    ReleaseTextStyleTable(slot);
    HeapFree(slot, kAllocObject);
  }
  slot = nullptr;
}

}  // namespace

// Every slot is nulled as it is released, so a second call, such as the destructor's after an
// explicit one, finds nothing left to free.
void ReleaseHeldResources(FlowResourceHolder* holder) {
  for (PachHandle*& pack : holder->mainPacks) ReleasePack(pack);
  for (PachHandle*& pack : holder->furtherPacks) ReleasePack(pack);
  for (ResourceSetHolder*& scene : holder->scenes) {
    DeleteHeapObject(scene, 1);
    scene = nullptr;
  }
  for (TextStyleTable*& set : holder->displaySets) FreeDisplaySet(set);
  for (FlowHolderObject*& object : holder->firstKindObjects) {
    DeleteHeapObject(object, 1);
    object = nullptr;
  }
  for (FlowHolderObject*& object : holder->secondKindObjects) {
    // This kind goes through the virtual Release, which a derived class may replace; the base
    // version deletes the object as the other loops do. The call needs an object, hence the null
    // test.
    if (object != nullptr) object->Release(1);
    object = nullptr;
  }
  for (FlowHolderObject*& object : holder->furtherObjects) {
    DeleteHeapObject(object, 1);
    object = nullptr;
  }
}

void SetHolderDisplaySet(FlowResourceHolder* holder, int32_t index, const PachHandle* pack) {
  if (index < 0 || index >= kHolderDisplaySets) return;
  // The old table goes before the pack is tested, so a null pack clears the slot. SetHolderScene
  // differs: there a null pack keeps the old scene.
  FreeDisplaySet(holder->displaySets[index]);
  if (pack == nullptr) return;
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  TextStyleTable* table = NewHeapObject<TextStyleTable>();
  if (table != nullptr) BuildTextStyleTable(table, pack);
  holder->displaySets[index] = table;
}

void SetHolderScene(FlowResourceHolder* holder, int32_t index, const PachHandle* pack) {
  // Only the five scene slots exist.
  if (pack == nullptr || index < 0 || index >= kHolderScenes) return;
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  // The old set is deleted before the new one is built, so the two never take up heap space
  // together. If the new holder cannot be allocated, the slot stays null.
  DeleteHeapObject(holder->scenes[index], 1);
  holder->scenes[index] = nullptr;
  void* memory = AllocHeapBlock(static_cast<uint32_t>(sizeof(ResourceSetHolder)), kAllocObject);
  static const uint32_t kSetParameters = 0;
  holder->scenes[index] = ConstructResourceSetHolder(memory, &kSetParameters, pack, ScreenHeapIndex());
}

FlowResourceHolder* CreateFlowResourceHolder() {
  if (FlowResourceHolderGlobal == nullptr) FlowResourceHolderGlobal = NewHeapObject<FlowResourceHolder>();
  return FlowResourceHolderGlobal;
}

FlowResourceBitCounter* EnsureFlowResourceBitCounter() {
  if (FlowResourceBitCounterGlobal == nullptr) {
    const ScopedThreadHeap onHeapZero(0);
    FlowResourceBitCounterGlobal = NewHeapObject<FlowResourceBitCounter>();
  }
  return FlowResourceBitCounterGlobal;
}

HandleRef* GetFlowViewKey(HandleRef* buffer, const FlowResourceHolder* holder, int32_t l, int32_t e) {
  *buffer = HandleRef{0, nullptr};
  // The buffer already holds the empty key, so each return from here on leaves a valid result.
  if (holder == nullptr || l < 0 || l >= kHolderScenes) return buffer;
  uint32_t count = 0;
  const HandleRef* table = GetViewPairTable(holder->scenes[l], &count);
  // Only keys inside the list are read.
  if (table != nullptr && e >= 0 && static_cast<uint32_t>(e) < count) *buffer = table[e];
  return buffer;
}

uint64_t CopySceneImageEntry(FlowResourceHolder* holder, int32_t i, int32_t n) {
  HandleRef key;
  GetFlowViewKey(&key, holder, i, n);
  // A handle of 0x12 with an object at 0x80001000 gives 0x8000100000000012.
  return uint64_t(key.handle) | (uint64_t(reinterpret_cast<uintptr_t>(key.object) & 0xFFFFFFFFu) << 32);
}

void LoadFlowPackSet(FlowResourceHolder* holder, const PachHandle* pack) {
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  const uint32_t mask = kFlowPackSetMask;
  for (uint32_t j = 0; j < 4; ++j) {
    if ((mask & (1u << j)) == 0) continue;
    const int32_t index = PachFindEntry(pack, j);
    if (index < 0) continue;
    if (j == 0) {
      PachHandle* part = PachExtractNestedPack(pack, index);
      if (part == nullptr) continue;
      // The old pack is released only once the new part has been extracted, so a failed extraction
      // keeps both the old pack and its scene.
      ReleasePack(holder->mainPacks[0]);
      holder->mainPacks[0] = part;
      SetHolderScene(holder, 0, part);
      continue;
    }
    // The text-style parts are temporaries: extracted from the top of the
    // last heap and freed as soon as their styles are built.
    PachHandle* part;
    {
      // The inner braces end the switch to the last heap right after the extraction, so the table
      // is not built under it; the pointer is declared outside them to outlive the switch.
      const ScopedThreadHeap last(LastHeapIndex());
      SetAllocFromTop();
      part = PachExtractNestedPack(pack, index);
    }
    if (part == nullptr) continue;
    // Entry 0 is the scene part, so the tables are numbered one lower: entry 1 fills table 0 and
    // entry 3 fills table 2.
    SetHolderDisplaySet(holder, static_cast<int32_t>(j) - 1, part);
    PachDeleteHandle(part);
  }
  // The whole mask is stored even when entries were skipped, so a set bit does not prove that its
  // slot is filled.
  holder->loadMask = mask;
}

// On a holder that still owns resources this would lose the pointers to them; ReleaseHeldResources
// has to run first.
void FlowListReset(FlowResourceHolder* holder) {
  holder->inGameFlow = nullptr;
  holder->furtherWord = 0;
  holder->loadMask = 0;
  holder->recordedOptionWord = 0;
  std::fill(std::begin(holder->mainPacks), std::end(holder->mainPacks), nullptr);
  std::fill(std::begin(holder->furtherPacks), std::end(holder->furtherPacks), nullptr);
  std::fill(std::begin(holder->scenes), std::end(holder->scenes), nullptr);
  std::fill(std::begin(holder->displaySets), std::end(holder->displaySets), nullptr);
  std::fill(std::begin(holder->firstKindObjects), std::end(holder->firstKindObjects), nullptr);
  std::fill(std::begin(holder->secondKindObjects), std::end(holder->secondKindObjects), nullptr);
  std::fill(std::begin(holder->furtherObjects), std::end(holder->furtherObjects), nullptr);
  UpdateScreenLayout();
}

FontAsset* GetDisplaySetEntry(FlowResourceHolder* holder, int32_t i) {
  if (holder == nullptr || i < 0 || i >= kHolderDisplaySets || holder->displaySets[i] == nullptr)
    return nullptr;
  // One index picks both the table and the style in it: 1 gives style 1 of table 1, and the
  // table's other styles are not reached this way.
  return holder->displaySets[i]->styles[i];
}

ScreenTextItem* GetDisplaySetEntryWord(FlowResourceHolder* holder, int32_t i) {
  if (holder == nullptr || i < 0 || i >= kHolderDisplaySets || holder->displaySets[i] == nullptr)
    return nullptr;
  return GetTextStyleItem(holder->displaySets[i], i);
}

Ag2dScreenLayout* CreateSceneObjectFromHolder(FlowResourceHolder* holder, int32_t i, int32_t id) {
  // Only loaded scenes build objects.
  if (holder == nullptr || i < 0 || i >= kHolderScenes || holder->scenes[i] == nullptr) return nullptr;
  return CreateAg2dScreenLayout(holder->scenes[i], id);
}
