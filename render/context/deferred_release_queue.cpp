/*
 * Holds dropped device resources back until they may be released. Producers append under the lock;
 * at a frame boundary AgeReleaseLists exchanges the fresh entries for those that waited, and the
 * two drains then release what is in lists. The order matters: a drain run before the ageing would
 * release what was handed over in the frame just recorded. The counts mirror the list sizes, so a
 * drain with nothing to do returns without the lock.
 */
#include "render/context/deferred_release_queue.h"

#include <iterator>

#include "engine/core/heap_object.h"
#include "render/context/render_call_queue.h"
#include "render/renderer.h"

DeferredReleaseQueue* gDeferredReleaseQueue = nullptr;

namespace {

// Samplers and vertex streams the drains unbind before they release.
constexpr uint32_t kUnboundSamplers = 20;
constexpr uint32_t kUnboundStreams = 5;

constexpr uint32_t kSingleLists[] = {0, 1, 2, 3, 4, 8};
constexpr uint32_t kCompositeLists[] = {5, 6, 7};

void Append(DeferredReleaseQueue* q, uint32_t list, DeferredReleaseQueue::Entry entry) {
  if (q == nullptr) return;
  RtlEnterCriticalSection(&q->lock);
  q->lists[list].push_back(entry);
  // Stored after push_back and still under the lock, so the count matches the list whenever the
  // lock is free.
  q->counts[list].store(uint32_t(q->lists[list].size()), std::memory_order_release);
  RtlLeaveCriticalSection(&q->lock);
}

// Works without the lock, so an append running at the same time may be missed; its entry then
// stays for a later drain.
bool AllEmpty(const DeferredReleaseQueue* q, const uint32_t* lists, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (q->counts[lists[i]].load(std::memory_order_acquire) != 0) return false;
  return true;
}

// Nothing may stay bound to a resource the drain is about to release.
void UnbindDeviceResources(d3d::Device* device) {
  if (device == nullptr) return;
  // Each sampler has its own mask bit, counted down from 31: sampler 0 gives bit 31, sampler 19
  // bit 12.
  for (uint32_t s = 0; s < kUnboundSamplers; ++s) device->SetTexture(s, nullptr, uint64_t(1) << (31 - s));
  device->SetIndices(nullptr);
  // Up to three streams share a mask bit: for streams 0 to 2 (95 - i) / 3 is 31, giving bit 0, and
  // for 3 and 4 it is 30, giving bit 1.
  for (uint32_t i = 0; i < kUnboundStreams; ++i)
    device->SetStreamSource(i, nullptr, 0, 0, uint64_t(1) << (31 - (95 - i) / 3));
}

}  // namespace

DeferredReleaseQueue::DeferredReleaseQueue() {
  for (uint32_t l = 0; l < kReleaseListCount; ++l) {
    lists[l].reserve(kReleaseListCapacity);
    waiting[l].reserve(kReleaseListCapacity);
    counts[l].store(0, std::memory_order_relaxed);
  }
  RtlInitializeCriticalSectionAndSpinCount(&lock, kRenderQueueSpinCount);
  // Published last, when the lists and the lock are ready for use.
  gDeferredReleaseQueue = this;
}

DeferredReleaseQueue::~DeferredReleaseQueue() {
  // A newer instance may have taken over the global, which must then stay published.
  if (gDeferredReleaseQueue == this) gDeferredReleaseQueue = nullptr;
}

DeferredReleaseQueue* DeleteDeferredReleaseQueue(DeferredReleaseQueue* queue, uint32_t flags) {
  return DeleteHeapObject(queue, flags);
}

void LockedAppendVertexBuffer(DeferredReleaseQueue* q, d3d::Resource* r) { Append(q, 0, {r, 0, 0}); }
void LockedAppendSpareResource(DeferredReleaseQueue* q, d3d::Resource* r) { Append(q, 1, {r, 0, 0}); }
void LockedAppendA(DeferredReleaseQueue* q, d3d::Resource* r) { Append(q, 2, {r, 0, 0}); }
void LockedAppendCubeTexture(DeferredReleaseQueue* q, d3d::Resource* r) { Append(q, 3, {r, 0, 0}); }
void LockedAppendVolumeTexture(DeferredReleaseQueue* q, d3d::Resource* r) { Append(q, 4, {r, 0, 0}); }
void LockedAppendB(DeferredReleaseQueue* q, d3d::Resource* r) { Append(q, 8, {r, 0, 0}); }

void LockedAppendIndexBufferArray(DeferredReleaseQueue* q, d3d::Resource** array, uint32_t count) {
  Append(q, 6, {array, count, 0});
}
void LockedAppendSpareArray(DeferredReleaseQueue* q, d3d::Resource** array, uint32_t count) {
  Append(q, 7, {array, count, 0});
}
void LockedAppendArrayOfArrays(DeferredReleaseQueue* q, d3d::Resource*** arrays, uint32_t outerCount,
                               uint32_t innerCount) {
  Append(q, 5, {arrays, outerCount, innerCount});
}

// A resource handed over in frame N moves to waiting at the next boundary, back to lists at the
// one after, and is released by the drain that follows. Entries a drain did not take are exchanged
// too, so they come out later and are not lost.
void AgeReleaseLists(DeferredReleaseQueue* q) {
  if (q == nullptr) return;
  RtlEnterCriticalSection(&q->lock);
  for (uint32_t l = 0; l < kReleaseListCount; ++l) {
    // The lists were drained at the last boundary: what they hold now was
    // handed over since, and waits; what waited is released next.
    q->lists[l].swap(q->waiting[l]);
    q->counts[l].store(uint32_t(q->lists[l].size()), std::memory_order_release);
  }
  RtlLeaveCriticalSection(&q->lock);
}

uint32_t DrainReleaseLists(DeferredReleaseQueue* q) {
  if (q == nullptr || AllEmpty(q, kSingleLists, std::size(kSingleLists))) return 0;
  RtlEnterCriticalSection(&q->lock);
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  UnbindDeviceResources(device);
  uint32_t visited = 0;
  for (uint32_t l : kSingleLists) {
    // The lock is re-entrant, so a release must not lead back to an append on this thread:
    // push_back could move the entries under this loop.
    for (DeferredReleaseQueue::Entry& e : q->lists[l]) {
      ReleaseDeviceResource(device, static_cast<d3d::Resource*>(e.item));
      e.item = nullptr;
      ++visited;
    }
    q->lists[l].clear();
    q->counts[l].store(0, std::memory_order_release);
  }
  RtlLeaveCriticalSection(&q->lock);
  return visited;
}

uint32_t DrainCompositeReleaseLists(DeferredReleaseQueue* q) {
  if (q == nullptr || AllEmpty(q, kCompositeLists, std::size(kCompositeLists))) return 0;
  RtlEnterCriticalSection(&q->lock);
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  UnbindDeviceResources(device);
  uint32_t visited = 0;
  // Inner arrays go before the outer one, which holds their pointers. An entry with counts 2 and 3
  // releases up to 6 resources, frees up to 3 blocks and counts as 1 visited.
  for (DeferredReleaseQueue::Entry& e : q->lists[5]) {
    auto** outer = static_cast<d3d::Resource***>(e.item);
    for (uint32_t g = 0; outer && g < e.outerCount; ++g) {
      d3d::Resource** inner = outer[g];
      if (inner == nullptr) continue;
      for (uint32_t k = 0; k < e.innerCount; ++k) {
        ReleaseDeviceResource(device, inner[k]);
        inner[k] = nullptr;
      }
      HeapFree(inner, kAllocArray);
      outer[g] = nullptr;
    }
    if (outer) HeapFree(outer, kAllocArray);
    e = DeferredReleaseQueue::Entry{nullptr, 0, 0};
    ++visited;
  }
  for (uint32_t l : {6u, 7u}) {
    for (DeferredReleaseQueue::Entry& e : q->lists[l]) {
      auto** array = static_cast<d3d::Resource**>(e.item);
      for (uint32_t k = 0; array && k < e.outerCount; ++k) {
        ReleaseDeviceResource(device, array[k]);
        array[k] = nullptr;
      }
      if (array) HeapFree(array, kAllocArray);
      e = DeferredReleaseQueue::Entry{nullptr, 0, 0};
      ++visited;
    }
  }
  for (uint32_t l : kCompositeLists) {
    q->lists[l].clear();
    q->counts[l].store(0, std::memory_order_release);
  }
  RtlLeaveCriticalSection(&q->lock);
  return visited;
}

void ReleaseDeviceResource(d3d::Device* device, d3d::Resource* resource) {
  if (resource == nullptr) return;
  if (device)
    device->Release(resource);
  else
    resource->Release();
}
