/*
 * Fills, reads and empties the slots of the in-game screens' holder. LoadFlowPackSet opens up to
 * four nested packs and hands them to SetHolderScene and SetHolderDisplaySet, and the lookups then
 * read those slots, answering null or 0 when one is empty. A slot owns what it points to, whereas
 * the inGameFlow link only repeats the global InGameFlowHolder, through which the task is deleted.
 * Allocation runs under a ScopedThreadHeap that selects the screen heap, so new loading code needs
 * the same scope.
 */
#include "flow/ingame/flow_resource_holder.h"

#include <algorithm>

#include "base/blob.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "flow/ingame/flow_data.h"
#include "flow/ingame/flow_timing.h"
#include "flow/ingame/in_game_flow_task.h"
#include "flow/screens/flow_scene_object.h"

FlowResourceHolder* FlowResourceHolderGlobal = nullptr;

FlowResourceBitCounter* FlowResourceBitCounterGlobal = nullptr;

// Objects of the second kind are let go through this virtual call, so a derived class can replace
// the plain deletion done here.
void FlowHolderObject::Release(uint32_t flags) { DeleteHeapObject(this, flags); }

// The pointer arrays have no initialisers of their own, so this reset must run before any setter
// or release looks at a slot.
FlowResourceHolder::FlowResourceHolder() { FlowListReset(this); }

FlowResourceHolder::~FlowResourceHolder() {
  CloseFlowListener();
  ReleaseFlowResources(this);
}

FlowResourceBitCounter::~FlowResourceBitCounter() {
  if (ownedBlock != nullptr) HeapFree(ownedBlock, kAllocPlain);
  ownedBlock = nullptr;
}

DisplaySet* BuildDisplaySetFromPack(DisplaySet* set, const PachHandle* pack) {
  static constexpr uint32_t kKeys[3] = {0, 10, 20};
  for (int i = 0; i < 3; ++i) {
    // A negative index means the pack lacks the key. The part is then null and its size 0, and the
    // other parts are still built.
    const int32_t index = PachFindEntry(pack, kKeys[i]);
    set->parts[i] = index >= 0 ? PachExtractEntry(pack, index) : nullptr;
    set->partSizes[i] = set->parts[i] != nullptr ? PachEntryUnpackedSize(pack, index) : 0;
  }
  return set;
}

// Frees the three extracted parts but not the set itself, which FreeDisplaySet returns to the heap
// afterwards.
void DestroyDisplaySet(DisplaySet* set) {
  for (void*& part : set->parts) {
    if (part != nullptr) HeapFree(part, kAllocPlain);
    part = nullptr;
  }
  for (uint32_t& size : set->partSizes) size = 0;
}

namespace {

void ReleasePack(PachHandle*& slot) {
  if (slot != nullptr) PachDeleteHandle(slot);
  slot = nullptr;
}

// Takes the slot by reference so that it ends up null. The parts must go first, because the set
// holds the pointers to them.
void FreeDisplaySet(DisplaySet*& slot) {
  if (slot != nullptr) {
    DestroyDisplaySet(slot);
    HeapFree(slot, kAllocObject);
  }
  slot = nullptr;
}

}  // namespace

// Clears each slot after letting its content go, so a later call, such as the one in the
// destructor, meets no stale pointers. The load mask, the further word and the recorded option
// word keep their values.
void ReleaseFlowResources(FlowResourceHolder* holder) {
  if (InGameFlowHolder != nullptr) {
    DeleteInGameFlowTask(InGameFlowHolder, 1);
    InGameFlowHolder = nullptr;
  }
  // The link would name the deleted task.
  holder->inGameFlow = nullptr;
  for (PachHandle*& pack : holder->mainPacks) ReleasePack(pack);
  for (PachHandle*& pack : holder->furtherPacks) ReleasePack(pack);
  for (FlowScene*& scene : holder->scenes) {
    DeleteHeapObject(scene, 1);
    scene = nullptr;
  }
  for (DisplaySet*& set : holder->displaySets) FreeDisplaySet(set);
  for (FlowHolderObject*& object : holder->firstKindObjects) {
    DeleteHeapObject(object, 1);
    object = nullptr;
  }
  for (FlowHolderObject*& object : holder->secondKindObjects) {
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
  // The old set goes before the pack is tested, so passing a null pack is the way to empty a slot.
  FreeDisplaySet(holder->displaySets[index]);
  if (pack == nullptr) return;
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  DisplaySet* set = NewHeapObject<DisplaySet>();
  // The set comes from the heap without its parts filled in, and BuildDisplaySetFromPack writes
  // all three parts and sizes. A failed allocation leaves the slot null.
  holder->displaySets[index] = set != nullptr ? BuildDisplaySetFromPack(set, pack) : nullptr;
}

void SetHolderScene(FlowResourceHolder* holder, int32_t index, const PachHandle* pack) {
  // Only the five scene slots exist.
  if (pack == nullptr || index < 0 || index >= kHolderScenes) return;
  const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
  DeleteHeapObject(holder->scenes[index], 1);
  // Cleared before the new scene is allocated, so the slot does not name the deleted one in the
  // meantime.
  holder->scenes[index] = nullptr;
  FlowScene* scene = NewHeapObject<FlowScene>();
  const uint16_t pair[2] = {0, 0};
  holder->scenes[index] =
      scene != nullptr ? ConstructFlowScene(scene, pair, pack, static_cast<uint32_t>(ScreenHeapIndex()))
                       : nullptr;
}

void LinkInGameFlowTask(FlowResourceHolder* holder) {
  if (InGameFlowHolder == nullptr) {
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    CreateInGameFlowTask();
  }
  // Read from the global after the creation step, so the link is null if no task came out of it.
  // An existing task is disabled here as well as a new one.
  holder->inGameFlow = InGameFlowHolder;
  if (InGameFlowTask* flow = InGameFlowHolder) static_cast<JobHandler*>(flow)->enabled = 0;
}

const uint8_t* GetSceneImageEntries(FlowResourceHolder* holder, int32_t i, uint32_t* size) {
  *size = 0;
  if (holder == nullptr || i < 0 || i >= kHolderScenes || holder->scenes[i] == nullptr) return nullptr;
  const PachHandle* pack = holder->scenes[i]->sceneData;
  if (pack == nullptr) return nullptr;
  const int32_t index = PachFindEntry(pack, kSceneImageChunk);
  if (index < 0) return nullptr;
  *size = PachEntrySize(pack, index);
  return PachEntryData(pack, index);
}

// The entry's eight bytes are joined with the lowest byte first. A chunk of 24 bytes has entries 0
// to 2: n = 2 needs 3 * 8 = 24 bytes and passes, n = 3 needs 32 and gives 0. The product is taken
// in 64 bits so that a large n cannot wrap past the test.
uint64_t CopySceneImageEntry(FlowResourceHolder* holder, int32_t i, int32_t n) {
  uint32_t size = 0;
  const uint8_t* table = GetSceneImageEntries(holder, i, &size);
  // Only entries inside the chunk are read.
  if (table == nullptr || n < 0 || (static_cast<uint64_t>(n) + 1) * 8 > size) return 0;
  uint64_t value = 0;
  for (int b = 7; b >= 0; --b)
    value = (value << 8) | table[static_cast<size_t>(n) * 8 + static_cast<size_t>(b)];
  return value;
}

void LoadFlowPackSet(FlowResourceHolder* holder, const PachHandle* pack) {
  uint32_t mask = 0;
  for (uint32_t entry = 0; entry < 4; ++entry) {
    // Set before the lookup, so missing entries count too and the mask is 1 + 2 + 4 + 8 = 15 after
    // the loop. It does not tell which entries were found.
    mask |= 1u << entry;
    const int32_t index = PachFindEntry(pack, entry);
    if (index < 0) continue;
    PachHandle* nested;
    {
      // The inner block ends the heap switch right after the extraction; the setters below choose
      // the screen heap themselves.
      const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
      nested = PachExtractNestedPack(pack, index);
    }
    if (nested == nullptr) continue;
    if (entry == 0) {
      ReleasePack(holder->mainPacks[0]);
      holder->mainPacks[0] = nested;
      SetHolderScene(holder, 0, nested);
    } else {
      // Entry 1 goes to set 0, entry 2 to set 1 and entry 3 to set 2. The set keeps extracted
      // parts rather than the nested pack, which is therefore deleted here, while entry 0's pack
      // stays in its slot.
      SetHolderDisplaySet(holder, static_cast<int32_t>(entry) - 1, nested);
      PachDeleteHandle(nested);
    }
  }
  holder->loadMask = mask;
}

// Overwrites the pointers without freeing them, so a holder in use must go through
// ReleaseFlowResources first or its contents are lost.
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
  RefreshFlowTiming();
}

void* GetDisplaySetEntry(FlowResourceHolder* holder, int32_t i) {
  if (i < 0 || i >= kHolderDisplaySets || holder->displaySets[i] == nullptr) return nullptr;
  return holder->displaySets[i]->parts[i];
}

uint32_t GetDisplaySetWord(const DisplaySet* set, int32_t i) {
  // The display set count also bounds the part index; both are 3, and changing one needs a look at
  // the other.
  if (set == nullptr || i < 0 || i >= kHolderDisplaySets) return 0;
  const auto* part = static_cast<const uint8_t*>(set->parts[i]);
  // The part must reach four bytes past the word's offset, or the read would run over its end.
  if (part == nullptr || set->partSizes[i] < kDisplayPartWordOffset + 4) return 0;
  return LoadBE32(part + kDisplayPartWordOffset);
}

uint32_t GetDisplaySetEntryWord(FlowResourceHolder* holder, int32_t i) {
  if (i < 0 || i >= kHolderDisplaySets || holder->displaySets[i] == nullptr) return 0;
  return GetDisplaySetWord(holder->displaySets[i], i);
}

FlowSceneObject* CreateSceneObjectFromHolder(FlowResourceHolder* holder, int32_t i, int32_t id) {
  // Only loaded scenes build objects.
  if (holder == nullptr || i < 0 || i >= kHolderScenes || holder->scenes[i] == nullptr) return nullptr;
  return CreateFlowSceneObject(holder->scenes[i], id);
}

// Goes through the link rather than InGameFlowHolder, so it gives null until LinkInGameFlowTask
// has run.
FlowAnnouncer* HolderAnnouncer() {
  const FlowResourceHolder* holder = FlowResourceHolderGlobal;
  if (holder == nullptr || holder->inGameFlow == nullptr) return nullptr;
  return holder->inGameFlow->announcer;
}

FlowStatusBanner* HolderStatusBanner() {
  const FlowResourceHolder* holder = FlowResourceHolderGlobal;
  if (holder == nullptr || holder->inGameFlow == nullptr) return nullptr;
  return holder->inGameFlow->statusBanner;
}
