/*
 * Loads one named resource in the background and keeps a copy of its bytes, with the record table
 * read from them, until it is released. LoadResourceSlot makes the object and starts the load,
 * OnData stores what arrives, and UpdateResourceSlot, run each frame, moves the slot to loaded
 * once the object's ready flag is set. An object is not released while its load runs: the request
 * is noted in releasePending and carried out by a later update.
 */
#include "screens/manager/resource_slot_loader.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "screens/manager/manager_data.h"

namespace md = manager_data;

ResourceSlotLoader* gResourceSlotLoader = nullptr;

namespace {

// Clears the pointer but leaves the state alone, so callers set the new state themselves.
void ReleaseSlotObject(ResourceSlotEntry& entry) {
  if (entry.object != nullptr) DeleteHeapObject(entry.object, 1);
  entry.object = nullptr;
}

}  // namespace

ResourceSlotObject::~ResourceSlotObject() {
  ResourceHandleDestroy(this);
  if (data != nullptr) HeapFree(data, kAllocPlain);
}

// The bytes are copied because the incoming buffer may be freed at the end of this call. If the
// copy cannot be allocated, size is 0, yet the record table is still read, since it takes the
// incoming buffer.
uint32_t ResourceSlotObject::OnData(uint8_t* buffer, uint32_t bytes) {
  if (buffer != nullptr) {
    if (data != nullptr) HeapFree(data, kAllocPlain);
    data = static_cast<uint8_t*>(HeapAllocOn(uint32_t(loadHeap), bytes, 0, kAllocPlain));
    size = data != nullptr ? bytes : 0;
    if (data != nullptr) std::memcpy(data, buffer, bytes);
    LoadPackRecordSet(&entries, buffer, bytes);
  }
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

ResourceSlotLoader::ResourceSlotLoader(HandlerGroup group, int32_t heapIndex)
    : FrameHandler(group), heapIndex(heapIndex) {}

ResourceSlotLoader::~ResourceSlotLoader() {
  ReleaseSlotObject(entry);
  // Deleted as a registrant at the end as well as by its destroy function:
  // the global must not keep it.
  if (gResourceSlotLoader == this) gResourceSlotLoader = nullptr;
}

void ResourceSlotLoader::Run() { UpdateResourceSlot(this); }

void CreateResourceSlotLoader(HandlerGroup group, int32_t heap) {
  if (gResourceSlotLoader != nullptr) return;
  gResourceSlotLoader = NewHeapObject<ResourceSlotLoader>(group, heap);
}

void DestroyResourceSlotLoader() {
  if (ResourceSlotLoader* loader = gResourceSlotLoader) DeleteHeapObject(loader, 1);
  gResourceSlotLoader = nullptr;
}

// The index picks only the resource name, as there is one slot. Asking for 1 while 0 is loaded
// answers 0 and keeps resource 0, so release it first to change.
uint32_t LoadResourceSlot(ResourceSlotLoader* loader, int32_t index, int32_t loadHeap) {
  if (loader == nullptr) return 0;
  ResourceSlotEntry& entry = loader->entry;
  if (entry.object != nullptr) {
    if (entry.state == ResourceSlotEntry::kLoading || entry.state == ResourceSlotEntry::kLoaded) {
      entry.releasePending = 0;
      return 0;
    }
    ReleaseSlotObject(entry);
  }
  char name[md::kResourceSlotNameBytes] = {};
  if (index == 0 || index == 1) FormatString(name, sizeof name, md::kResourceSlotNameFormat, index);
  {
    // The object comes from the loader's own heap, while its data will come from loadHeap. The
    // scope ends before the load starts.
    ScopedThreadHeap onHeap{uint32_t(loader->heapIndex)};
    entry.object = NewHeapObject<ResourceSlotObject>();
  }
  // A failed allocation starts no load: the slot stays empty.
  if (entry.object == nullptr) return 0;
  // Must be set before the load starts, because OnData allocates from this heap.
  entry.object->loadHeap = loadHeap;
  ResourceHandleLoad(entry.object, name, nullptr);
  entry.state = ResourceSlotEntry::kLoading;
  return 1;
}

uint32_t ReleaseResourceSlot(ResourceSlotLoader* loader, int32_t) {
  if (loader == nullptr || loader->entry.object == nullptr) return 0;
  ResourceSlotEntry& entry = loader->entry;
  if (entry.state == ResourceSlotEntry::kLoading) {
    entry.releasePending = 1;
  } else if (entry.state != ResourceSlotEntry::kReleased) {
    ReleaseSlotObject(entry);
    entry.releasePending = 0;
    entry.state = ResourceSlotEntry::kReleased;
  }
  return 1;
}

// Takes at most one step per call. A release asked for during loading therefore happens on the run
// after the one that marks the slot loaded.
void UpdateResourceSlot(ResourceSlotLoader* loader) {
  if (loader == nullptr) return;
  ResourceSlotEntry& entry = loader->entry;
  if (entry.state == ResourceSlotEntry::kLoading) {
    if (entry.object != nullptr && entry.object->ready.load() != 0) entry.state = ResourceSlotEntry::kLoaded;
  } else if (entry.state == ResourceSlotEntry::kLoaded && entry.releasePending == 1) {
    ReleaseSlotObject(entry);
    entry.releasePending = 0;
    entry.state = ResourceSlotEntry::kReleased;
  }
}

// The object is handed out from the moment its load starts, so check for the loaded state before
// using its data.
ResourceSlotObject* GetResourceSlotObject(const ResourceSlotLoader* loader, int32_t) {
  return loader != nullptr ? loader->entry.object : nullptr;
}

int32_t GetResourceSlotState(const ResourceSlotLoader* loader, int32_t) {
  return loader != nullptr ? loader->entry.state : 0;
}
