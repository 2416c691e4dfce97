/*
 * Loads graphics resources and their 16-bit entry keys out of a pack, and hands out entries by
 * index. A load starts with StartGraphicsSetLoad; when the data arrives, OnData passes it to the
 * fill function, which opens the outer pack and lets FillFromEntry unpack one inner pack per
 * resource. The set remembers a heap number, and the constructors, key allocation and fills switch
 * the calling thread to that heap while they work. Lookups check their indices and answer an empty
 * reference when nothing is there.
 */
#include "screens/manager/states/graphics_set.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "render/resources/graphics_resource.h"

namespace {

// Runs the body with the calling thread on heap, then switches back.
class HeapSwitch {
 public:
  // Remembers the thread's current heap before changing it, and the destructor puts it back on
  // each way out, early returns included. Copying is deleted because a copy would restore the heap
  // a second time.
  explicit HeapSwitch(int32_t heap) : saved_(GetThreadHeap()) { SetThreadHeap(uint32_t(heap)); }
  ~HeapSwitch() { SetThreadHeap(saved_); }
  HeapSwitch(const HeapSwitch&) = delete;
  HeapSwitch& operator=(const HeapSwitch&) = delete;

 private:
  uint32_t saved_;
};

// Takes the pointer by reference and clears it, so freeing twice in a row does nothing the second
// time.
void FreeKeys(uint32_t*& keys) {
  if (keys != nullptr) HeapFree(keys, kAllocArray);
  keys = nullptr;
}

void DeleteResource(GraphicsResource*& resource) {
  if (resource != nullptr) GraphicsResourceDelete(resource, 1);
  resource = nullptr;
}

uint32_t* NewKeys(int32_t count) {
  // The upper limit keeps the byte size within 32 bits: 0x3FFFFFFF words need 0xFFFFFFFC bytes,
  // while 0x40000000 words would wrap to 0. A count of zero or less also gives no array.
  if (count <= 0 || uint32_t(count) >= 0x40000000u) return nullptr;
  return static_cast<uint32_t*>(AllocHeapBlock(uint32_t(count) * 4u, kAllocArray));
}

// Fills one resource and its keys from entry key of the outer pack; answers
// the entry count, or -1 when the entry is missing or cannot be unpacked.
int32_t FillFromEntry(GraphicsResource* resource, uint32_t*& keys, int32_t& keyCount, const PachHandle* outer,
                      uint16_t key) {
  // Every -1 return comes before the resource or keys are touched, so a missing or unreadable
  // entry leaves the earlier contents in place.
  const int32_t index = PachFindEntry(outer, key);
  if (index < 0 || PachEntryData(outer, index) == nullptr) return -1;
  uint8_t* unpacked = PachExtractEntry(outer, index);
  if (unpacked == nullptr) return -1;
  PachHandle inner;
  PachOpen(&inner, unpacked, PachEntryUnpackedSize(outer, index), 1);
  GraphicsResourceLoadFromPack(resource, &inner, 0, 0);
  const int32_t n = resource->refCount;
  // The keys are read while the inner pack is still open, since PachEntryKey needs it. If the
  // array cannot be had, keyCount is 0 but the resource's own entry count is still returned.
  FreeKeys(keys);
  keys = NewKeys(n);
  keyCount = keys != nullptr ? n : 0;
  for (int32_t i = 0; i < keyCount; ++i) keys[i] = PachEntryKey(&inner, i);
  PachRelease(&inner);
  return n;
}

}  // namespace

GraphicsSet::GraphicsSet(int32_t heap) : heap(heap) {
  HeapSwitch on(heap);
  resource = NewHeapObject<GraphicsResource>();
}

GraphicsSet::~GraphicsSet() {
  FreeKeys(keys);
  DeleteResource(resource);
}

TripleGraphicsSet::TripleGraphicsSet(int32_t heap) : heap(heap) {
  HeapSwitch on(heap);
  for (GraphicsResource*& r : resources) r = NewHeapObject<GraphicsResource>();
}

TripleGraphicsSet::~TripleGraphicsSet() {
  for (int32_t k = 0; k < 3; ++k) {
    FreeKeys(keys[k]);
    DeleteResource(resources[k]);
  }
}

// The old array goes first, so its keys are lost even when the new one cannot be allocated. The
// new words are not written here; SetGraphicsSetKey stores them.
void AllocGraphicsSetKeys(GraphicsSet* set, int32_t count) {
  if (set == nullptr) return;
  HeapSwitch on(set->heap);
  FreeKeys(set->keys);
  set->keys = NewKeys(count);
  set->count = set->keys != nullptr ? count : 0;
}

void AllocGraphicsSet3Keys(TripleGraphicsSet* set, int32_t k, int32_t count) {
  if (set == nullptr || k < 0 || k > 2) return;
  HeapSwitch on(set->heap);
  FreeKeys(set->keys[k]);
  set->keys[k] = NewKeys(count);
  set->keyCounts[k] = set->keys[k] != nullptr ? count : 0;
}

void SetGraphicsSetKey(GraphicsSet* set, int32_t i, uint32_t key) {
  if (set == nullptr || set->keys == nullptr || i < 0 || i >= set->count) return;
  // Keys are 16 bits wide in 32-bit words, so the upper half is dropped: 0x12345 is stored as
  // 0x2345.
  set->keys[i] = key & 0xFFFFu;
}

void SetGraphicsSet3Key(TripleGraphicsSet* set, int32_t k, int32_t i, uint32_t key) {
  if (set == nullptr || k < 0 || k > 2 || set->keys[k] == nullptr || i < 0 || i >= set->keyCounts[k]) return;
  set->keys[k][i] = key & 0xFFFFu;
}

namespace {

// The output is emptied before any check, so a failed lookup cannot leave the caller with an older
// reference.
void GetEntry(HandleRef* out, const GraphicsResource* resource, int32_t i) {
  if (out == nullptr) return;
  *out = HandleRef{0, nullptr};
  if (resource == nullptr || resource->refs == nullptr || i < 0 || i >= resource->refCount) return;
  *out = resource->refs[i];
}

}  // namespace

void GetGraphicsSetEntry(HandleRef* out, const GraphicsSet* set, int32_t i) {
  GetEntry(out, set != nullptr ? set->resource : nullptr, i);
}

void GetGraphicsSet3Entry(HandleRef* out, const TripleGraphicsSet* set, int32_t k, int32_t i) {
  GetEntry(out, set != nullptr && k >= 0 && k <= 2 ? set->resources[k] : nullptr, i);
}

// The set is stored before the load starts, because OnData fills whatever set the loader holds.
// The loader does not own it, so the set must stay alive until the load is over.
void StartGraphicsSetLoad(GraphicsSetLoader* loader, GraphicsSet* set, const char* name) {
  if (loader == nullptr) return;
  loader->set = set;
  ResourceHandleLoad(loader, name, nullptr);
}

void StartGraphicsSetLoad(TripleGraphicsSetLoader* loader, TripleGraphicsSet* set, const char* name) {
  if (loader == nullptr) return;
  loader->set = set;
  ResourceHandleLoad(loader, name, nullptr);
}

void FillGraphicsSet(GraphicsSet* set, const uint8_t* data, uint32_t size) {
  // A set whose resource could not be made takes no load.
  if (set == nullptr || set->resource == nullptr || data == nullptr) return;
  HeapSwitch on(set->heap);
  PachHandle outer;
  PachOpen(&outer, data, size, 0);
  FillFromEntry(set->resource, set->keys, set->count, &outer, 0);
  PachRelease(&outer);
}

void FillTripleGraphicsSet(TripleGraphicsSet* set, const uint8_t* data, uint32_t size) {
  if (set == nullptr || data == nullptr) return;
  HeapSwitch on(set->heap);
  PachHandle outer;
  PachOpen(&outer, data, size, 0);
  int32_t counts[3] = {};
  for (uint16_t k = 0; k < 3; ++k) {
    // A missing resource or entry is skipped without stopping the other two. With results 4, -1
    // and 7, the counts become 4, 0 and 7, and the set's count is 7.
    if (set->resources[k] == nullptr) continue;
    const int32_t n = FillFromEntry(set->resources[k], set->keys[k], set->keyCounts[k], &outer, k);
    counts[k] = n < 0 ? 0 : n;
  }
  set->count = counts[2];
  PachRelease(&outer);
}

uint32_t GraphicsSetLoader::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr && set != nullptr) {
    FillGraphicsSet(set, buffer, size);
    // Says that data arrived for a set, not that its entries could be read: the fill reports no
    // result.
    dataWord = 1;
  }
  // The buffer is freed only after the fill, which reads the pack straight from it, and also when
  // there was no set to fill.
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}

uint32_t TripleGraphicsSetLoader::OnData(uint8_t* buffer, uint32_t size) {
  if (buffer != nullptr && set != nullptr) {
    FillTripleGraphicsSet(set, buffer, size);
    dataWord = 1;
  }
  if (ownsLoadedBuffer != 0 && buffer != nullptr) HeapFree(buffer, kAllocPlain);
  return 0;
}
