/*
 * Runs a worker thread that calls an installed update step for the keys that asked for it. A key
 * sits in a slot: ResourceLoaderRequest raises the slot's request word, ResourceLoaderLatch copies
 * the words, calls the prepare step and resets the events, and ResourceLoaderPass on the thread
 * calls the update step and sets the events. Latching belongs between two passes; the thread
 * arrives at the frame barrier after each one. Latch, pass and key changes share the loader's
 * lock, while lookups by key read without it.
 */
#include "render/resources/resource_loader.h"

#include <cstdio>
#include <new>

#include "engine/core/frame_barrier.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "render/render_thread.h"
#include "render/resources/resources_data.h"
#include "runtime/xapi/xevent.h"
#include "sdk/crt/crt.h"

std::atomic<ResourceLoader*> ResourceLoaderInstance{nullptr};

namespace {

// Both steps are null until installed; latch and pass skip a null step but still reset and set the
// events.
std::atomic<ResourceLoaderClientStep> gBeginFrameStep{nullptr};
std::atomic<ResourceLoaderClientStep> gUpdateStep{nullptr};

ThreadParams LoaderParams(const ThreadParams* params) {
  ThreadParams p = params ? *params : ThreadParams{0x10000, nullptr, 2, 0, "ResourceLoader"};
  // The entry is replaced even in the caller's own parameters, so the thread runs the loop below
  // in either case.
  p.entry = ResourceLoaderEntry;
  return p;
}

void FreeArrays(ResourceLoader* loader) {
  if (loader->slots) {
    for (uint32_t i = 0; i < loader->capacity; ++i)
      if (loader->slots[i].event) CloseHandle(loader->slots[i].event);
  }
  HeapFree(loader->latched, kAllocArray);
  HeapFree(loader->requests, kAllocArray);
  HeapFree(loader->slots, kAllocArray);
  HeapFree(loader->keys, kAllocArray);
  loader->latched = nullptr;
  loader->requests = nullptr;
  loader->slots = nullptr;
  loader->keys = nullptr;
}

// Under the lock, the first slot keyed `from` takes `to` with its latch
// cleared: 1, or 0 when no slot holds `from`.
uint32_t ReplaceFirstKey(ResourceLoader* loader, uintptr_t from, uintptr_t to) {
  if (!loader) return 0;
  RtlEnterCriticalSection(&loader->lock);
  for (uint32_t i = 0; i < loader->capacity; ++i) {
    if (loader->keys[i].load() == from) {
      loader->keys[i].store(to);
      // The latch belonged to the old key; left set, the next pass would update the new key
      // without its prepare step.
      loader->latched[i] = 0;
      RtlLeaveCriticalSection(&loader->lock);
      return 1;
    }
  }
  RtlLeaveCriticalSection(&loader->lock);
  return 0;
}

}  // namespace

void SetResourceLoaderClientSteps(ResourceLoaderClientStep beginFrame, ResourceLoaderClientStep update) {
  gBeginFrameStep.store(beginFrame);
  gUpdateStep.store(update);
}

ResourceLoader::ResourceLoader(const ThreadParams* params) : EngineThread(params) {}

ResourceLoader::~ResourceLoader() {
  // The thread reads the arrays on each pass, so it must be stopped before they are freed. A
  // loader whose initialisation failed was never published and leaves the render threads alone.
  if (ResourceLoaderInstance.load() == this) StopRenderThreads();
  FreeArrays(this);
  ResourceLoader* self = this;
  ResourceLoaderInstance.compare_exchange_strong(self, nullptr);
}

bool ResourceLoaderInit(ResourceLoader* loader, uint32_t capacity, const ThreadParams* params) {
  ThreadParams p = LoaderParams(params);
  new (loader) ResourceLoader(&p);
  // The lock and arrays can follow the constructor because the thread is created suspended.
  RtlInitializeCriticalSectionAndSpinCount(&loader->lock, 1024);
  // A loader with no thread would never arrive at the frame barrier.
  if (loader->threadHandle == nullptr) {
    EngineLog().error("resource loader: its thread could not be created (error {})", GetLastError());
    return false;
  }
  // Arrays whose byte count does not fit 32 bits cannot be had.
  bool ok = uint64_t(capacity) * sizeof(ResourceLoaderSlot) < 0xFFFFFFF0u;
  // The slot is the largest of the four element types, so the size test above covers the other
  // arrays too. Capacity 0 allocates nothing and still gives a published loader, one without
  // slots.
  if (ok && capacity) {
    loader->slots =
        static_cast<ResourceLoaderSlot*>(AllocHeapBlock(capacity * sizeof(ResourceLoaderSlot), kAllocArray));
    loader->keys =
        static_cast<std::atomic<uintptr_t>*>(AllocHeapBlock(capacity * sizeof(uintptr_t), kAllocArray));
    loader->latched = static_cast<uint32_t*>(AllocHeapBlock(capacity * 4, kAllocArray));
    loader->requests = static_cast<std::atomic<uint32_t>*>(AllocHeapBlock(capacity * 4, kAllocArray));
    ok = loader->slots && loader->keys && loader->latched && loader->requests;
  }
  if (ok) {
    loader->capacity = capacity;
    for (uint32_t i = 0; i < capacity; ++i) {
      new (&loader->keys[i]) std::atomic<uintptr_t>(0);
      new (&loader->requests[i]) std::atomic<uint32_t>(0);
      loader->latched[i] = 0;
      std::snprintf(loader->slots[i].name, sizeof loader->slots[i].name, "ResourceLoaderSlot%u", i);
      loader->slots[i].event = CreateEvent(nullptr, TRUE, FALSE, loader->slots[i].name);
      // The loop goes on after a failed event, so that each slot holds a handle or null when
      // FreeArrays walks them.
      ok = ok && loader->slots[i].event;
    }
  }
  if (!ok) {
    EngineLog().error("resource loader: no memory or events for {} slots", capacity);
    loader->capacity = capacity;
    FreeArrays(loader);
    loader->capacity = 0;
    return false;
  }
  // Published last, so whoever finds the loader through the global finds its arrays and events in
  // place.
  ResourceLoaderInstance.store(loader);
  return true;
}

ResourceLoader* ResourceLoaderDelete(ResourceLoader* loader, uint32_t flags) {
  return DeleteHeapObject(loader, flags);
}

uint32_t ResourceLoaderAdd(ResourceLoader* loader, uintptr_t key) { return ReplaceFirstKey(loader, 0, key); }

// A key added twice takes two slots, and one removal empties only the first of them.
uint32_t ResourceLoaderRemove(ResourceLoader* loader, uintptr_t key) {
  return ReplaceFirstKey(loader, key, 0);
}

void CancelGraphicsLoad(ResourceLoader* loader, uintptr_t address) {
  if (address != 0) ReplaceFirstKey(loader, address, 0);
}

uint32_t ResourceLoaderRequest(ResourceLoader* loader, uintptr_t key) {
  int32_t slot = ResourceLoaderFindSlot(loader, key);
  if (slot < 0) return 0;
  // Only a flag: several requests before one latch lead to a single update per pass.
  loader->requests[slot].store(1, std::memory_order_relaxed);
  return 1;
}

int32_t ResourceLoaderFindSlot(ResourceLoader* loader, uintptr_t key) {
  if (!loader) return -1;
  for (uint32_t i = 0; i < loader->capacity; ++i)
    if (loader->keys[i].load(std::memory_order_relaxed) == key) return int32_t(i);
  return -1;
}

void ResourceLoaderLatch(ResourceLoader* loader) {
  if (!loader) return;
  RtlEnterCriticalSection(&loader->lock);
  for (uint32_t i = 0; i < loader->capacity; ++i) loader->latched[i] = loader->requests[i].load();
  ResourceLoaderClientStep begin = gBeginFrameStep.load();
  for (uint32_t i = 0; i < loader->capacity; ++i) {
    uintptr_t key = loader->keys[i].load();
    if (key == 0 || loader->latched[i] == 0) continue;
    if (begin) begin(key);
    ResetEvent(loader->slots[i].event);
  }
  // A request has to be in before the latch starts, since one raised after the copy above is wiped
  // here.
  for (uint32_t i = 0; i < loader->capacity; ++i) loader->requests[i].store(0);
  RtlLeaveCriticalSection(&loader->lock);
}

// The lock is held across the update steps, so a removal from another thread waits for the pass to
// end. The latched words are kept: a second pass with no latch between would update the same keys
// again.
void ResourceLoaderPass(ResourceLoader* loader) {
  RtlEnterCriticalSection(&loader->lock);
  ResourceLoaderClientStep update = gUpdateStep.load();
  for (uint32_t i = 0; i < loader->capacity; ++i) {
    uintptr_t key = loader->keys[i].load();
    if (key == 0 || loader->latched[i] == 0) continue;
    if (update) update(key);
    SetEvent(loader->slots[i].event);
  }
  RtlLeaveCriticalSection(&loader->lock);
}

void ResourceLoaderLoop(ResourceLoader* loader) {
  loader->running.store(1);
  // A stop asked for before the thread first ran ends it here, ahead of the heap registration and
  // the barrier.
  if (loader->stopRequested.load()) {
    loader->running.store(0);
    return;
  }
  RegisterHeapThread(GetCurrentThreadId());
  // The passes draw from a generator of this thread's own, so their draws
  // do not depend on what other threads draw.
  crt::SeedThreadRandom(kResourceLoaderRandomSeed);
  // This first arrival comes before any pass. In the loop a stop is noticed only after the pass
  // and its arrival are complete.
  if (gFrameBarrier) FrameCheckpoint(gFrameBarrier);
  while (!loader->stopRequested.load()) {
    ResourceLoaderPass(loader);
    if (gFrameBarrier) FrameCheckpoint(gFrameBarrier);
  }
  loader->running.store(0);
}

DWORD ResourceLoaderEntry(void* engineThread) {
  // The void pointer stands for the EngineThread base, so it goes back through that type before
  // the downcast.
  ResourceLoaderLoop(static_cast<ResourceLoader*>(static_cast<EngineThread*>(engineThread)));
  return 0;
}
