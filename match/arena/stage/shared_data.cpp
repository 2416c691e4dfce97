/*
 * Loads fixed data files for the arena and publishes one unpacked table from each into a slot of a
 * global holder. RequestSharedData builds a resource whose constructor starts the load; when the
 * bytes arrive, OnData unpacks entry 0, lets an installed hook prepare it and stores the pointer
 * in the slot of the resource's kind. Flags and slots are separate state: a flag says data is
 * wanted, a filled slot says it has arrived. Tables are kept only if a holder exists when they
 * arrive.
 */
#include "match/arena/stage/shared_data.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"

SharedDataHolder* gSharedDataHolder = nullptr;
uint32_t gSharedDataRequests[kSharedDataSlots] = {};

int32_t SharedDataRequested() { return int32_t(gSharedDataRequests[0]); }

namespace {

// Kinds other than 0 and 1 get the third file; the resources built here reach that case with kind
// 4.
const char* FileOfKind(int32_t kind) {
  return kind == 0 ? kSharedDataFileA : kind == 1 ? kSharedDataFileB : kSharedDataFileC;
}

// Callers pass an index already in range. Nulling the slot makes a second release do nothing and
// lets RequestSharedData see it as empty.
void FreeSlot(int32_t index) {
  if (gSharedDataHolder == nullptr || gSharedDataHolder->slots[index] == nullptr) return;
  HeapFree(gSharedDataHolder->slots[index], kAllocPlain);
  gSharedDataHolder->slots[index] = nullptr;
}

}  // namespace

void CreateSharedDataHolder(uint32_t* flags) {
  if (flags != nullptr)
    for (int32_t i = 0; i < kSharedDataSlots; ++i) flags[i] = 0;
  auto* holder = static_cast<SharedDataHolder*>(AllocHeapBlock(sizeof(SharedDataHolder), kAllocObject));
  if (holder != nullptr) RegisterHandlerA(holder, 0);
  gSharedDataHolder = holder;
}

ResourceHandle* RequestSharedData(uint32_t* flags, int32_t kind) {
  ResourceHandle* started = nullptr;
  // Without a holder the slot counts as empty, so the load still starts; OnData frees the table if
  // there is still no holder by then.
  bool slotEmpty = gSharedDataHolder == nullptr ||
                   (kind >= 0 && kind < kSharedDataSlots && gSharedDataHolder->slots[kind] == nullptr);
  if ((kind == 0 || kind == 1) && slotEmpty) {
    void* memory = AllocHeapBlock(sizeof(SharedDataResource), kAllocObject);
    started = kind == 0 ? InitSharedDataResourceA(memory) : InitSharedDataResourceB(memory);
  } else if (kind == 4) {
    started = InitSharedDataResourceC(AllocHeapBlock(sizeof(SharedDataResource), kAllocObject));
  }
  // Set even when nothing was started: kind 0 with a filled slot returns null but leaves flag 0 at
  // 1, and kinds 2, 3 and 5 do no more than mark their flag.
  if (flags != nullptr && kind >= 0 && kind < kSharedDataSlots) flags[kind] = 1;
  return started;
}

void ReleaseSharedData(uint32_t* flags, int32_t index) {
  if (index < 0 || index >= kSharedDataSlots) return;
  if (flags != nullptr) flags[index] = 0;
  FreeSlot(index);
}

void ReleaseAllSharedData(uint32_t* flags) {
  if (flags != nullptr)
    for (int32_t i = 0; i < kSharedDataSlots; ++i) flags[i] = 0;
  // Slots 2 and 3 are skipped because no resource here fills them; slot 2 takes the stage's object
  // records.
  for (int32_t index : {0, 1, 4, 5}) FreeSlot(index);
}

void DestroySharedDataHolder(uint32_t* flags) {
  // The tables go first, since their pointers are reached through the holder.
  ReleaseAllSharedData(flags);
  if (gSharedDataHolder == nullptr) return;
  HeapFree(gSharedDataHolder, kAllocObject);
  gSharedDataHolder = nullptr;
}

void RegisterHandlerA(SharedDataHolder* holder, uint32_t word) {
  if (holder == nullptr) return;
  for (uint8_t*& slot : holder->slots) slot = nullptr;
  holder->slots[0] = reinterpret_cast<uint8_t*>(uintptr_t(word));
}

SharedDataResource* InitSharedDataResourceA(void* memory) {
  return memory != nullptr ? new (memory) SharedDataResource(0) : nullptr;
}
SharedDataResource* InitSharedDataResourceB(void* memory) {
  return memory != nullptr ? new (memory) SharedDataResource(1) : nullptr;
}
SharedDataResource* InitSharedDataResourceC(void* memory) {
  return memory != nullptr ? new (memory) SharedDataResource(4) : nullptr;
}

// The kind is stored before the load starts, because OnData can run on the file layer's thread and
// picks its slot by it.
SharedDataResource::SharedDataResource(int32_t kind) : kind(kind) {
  ResourceHandleLoad(this, FileOfKind(kind), nullptr);
}

SharedDataResource::~SharedDataResource() { ResourceHandleDestroy(this); }

uint32_t SharedDataResource::OnData(uint8_t* buffer, uint32_t size) {
  PachHandle pack;
  PachOpen(&pack, buffer, buffer != nullptr ? size : 0, 0);
  uint8_t* table = nullptr;
  {
    ScopedThreadHeap heap(kSharedDataHeapIndex);
    int32_t index = buffer != nullptr ? PachFindEntry(&pack, 0) : -1;
    if (index >= 0 && PachEntryData(&pack, index) != nullptr) table = PachExtractEntry(&pack, index);
    // The fix-up runs before the table is published, so a reader that finds the slot filled sees a
    // prepared table.
    if (table != nullptr && gFillSkmySbmyRecord != nullptr) gFillSkmySbmyRecord(table);
  }
  // A second load replaces the slot's table without freeing it (its owner
  // releases through the flags); without a holder the table is dropped.
  if (gSharedDataHolder != nullptr) {
    // A failed unpack stores null, so the slot reads as empty and a later request can load it
    // again.
    gSharedDataHolder->slots[kind] = table;
  } else if (table != nullptr) {
    HeapFree(table, kAllocPlain);
  }
  PachRelease(&pack);
  // Freed last, because the pack was opened over this buffer.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}
