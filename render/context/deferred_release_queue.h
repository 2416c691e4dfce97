// Graphics resources handed to the render thread for release. Recorded
// commands of the current and the next frame may still use a resource that
// game code drops, so the code hands it over instead; the render thread
// drains the lists between frames: it unbinds every texture, the index
// buffer and the vertex streams from the device first and then releases the
// entries, list by list in a fixed order. What a frame hands over waits one
// more boundary (AgeReleaseLists): that frame's own records are replayed in
// the frame after it and may still name the resource.
//
// Nine lists under one console critical section, which a drain holds for
// its whole run (an append waits until the drain ends):
//   lists 0, 1, 2, 3, 4 and 8: single resources (the texture release puts
//     2D textures on list 2, cube textures on list 3, volume textures on
//     list 4);
//   list 5: arrays of arrays of resources, with an outer and inner count;
//   lists 6 and 7: arrays of resources, with an element count.
// Arrays are engine-heap blocks of the array kind; the drain frees them.
//
// Each list starts with room for 1024 entries and grows when a producer
// hands over more: a release is never dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "runtime/xapi/xcritical_section.h"
#include "sdk/d3d/d3d_types.h"

namespace d3d {
class Device;
}

inline constexpr uint32_t kReleaseListCount = 9;
inline constexpr uint32_t kReleaseListCapacity = 1024;  // entries each list holds before it grows

// Releases a resource at once, through the device when there is one.
void ReleaseDeviceResource(d3d::Device* device, d3d::Resource* resource);

class DeferredReleaseQueue {
 public:
  // Empty lists, the section initialised; publishes the instance in
  // gDeferredReleaseQueue.
  DeferredReleaseQueue();
  // Clears the global. Entries still queued are left to the caller (the
  // renderer drains before it goes).
  virtual ~DeferredReleaseQueue();
  DeferredReleaseQueue(const DeferredReleaseQueue&) = delete;
  DeferredReleaseQueue& operator=(const DeferredReleaseQueue&) = delete;

  // One entry: a resource (lists 0-4, 8), an array (6, 7) or an array of
  // arrays (5), with its counts.
  struct Entry {
    void* item;
    uint32_t outerCount;  // list 5: number of inner arrays; lists 6, 7: element count
    uint32_t innerCount;  // list 5: resources per inner array
  };
  std::vector<Entry> lists[kReleaseListCount];      // guarded by lock
  std::vector<Entry> waiting[kReleaseListCount];    // guarded by lock: handed over in the frame just recorded
  std::atomic<uint32_t> counts[kReleaseListCount];  // read without the lock by the drains
  RTL_CRITICAL_SECTION lock;
};
// The renderer core's name for the same object.

extern DeferredReleaseQueue* gDeferredReleaseQueue;

// Single-resource appends, each under the lock: list 0 the model nodes'
// vertex buffers, list 1 a list no producer uses.
void LockedAppendVertexBuffer(DeferredReleaseQueue* queue, d3d::Resource* resource);
void LockedAppendSpareResource(DeferredReleaseQueue* queue, d3d::Resource* resource);
void LockedAppendA(DeferredReleaseQueue* queue, d3d::Resource* resource);              // list 2: 2D textures
void LockedAppendCubeTexture(DeferredReleaseQueue* queue, d3d::Resource* resource);    // cube textures
void LockedAppendVolumeTexture(DeferredReleaseQueue* queue, d3d::Resource* resource);  // volume textures
void LockedAppendB(DeferredReleaseQueue* queue, d3d::Resource* resource);              // list 8
// Arrays of resources with their element count (list 6 the model nodes'
// index-buffer arrays, list 7 a list no producer uses), and an array of
// arrays (list 5) with its outer and inner counts.
void LockedAppendIndexBufferArray(DeferredReleaseQueue* queue, d3d::Resource** array, uint32_t count);
void LockedAppendSpareArray(DeferredReleaseQueue* queue, d3d::Resource** array, uint32_t count);
void LockedAppendArrayOfArrays(DeferredReleaseQueue* queue, d3d::Resource*** arrays, uint32_t outerCount,
                               uint32_t innerCount);

// Render thread. Answer the number of list entries visited; 0 at once,
// without the lock and without unbinding, when their lists are empty.
// Lists 0, 1, 2, 3, 4, 8 in this order: every non-zero resource released.
uint32_t DrainReleaseLists(DeferredReleaseQueue* queue);
// Lists 5, 6, 7 in this order: non-zero resources released, arrays freed.
uint32_t DrainCompositeReleaseLists(DeferredReleaseQueue* queue);

// Render thread, at a frame boundary before the drains: the entries of the
// frame recorded before the last one become the lists the drains release;
// the ones handed over since the last boundary wait for the next.
void AgeReleaseLists(DeferredReleaseQueue* queue);

// Deleting destructor: bit 0 of flags frees the block (kind 1).
DeferredReleaseQueue* DeleteDeferredReleaseQueue(DeferredReleaseQueue* queue, uint32_t flags);
