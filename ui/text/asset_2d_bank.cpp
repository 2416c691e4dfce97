/*
 * Loads a pack into two record arrays, texture sets and data entries, and finds them again by key.
 * A load clears the bank, counts the keys present to size each array, fills the records in
 * ascending key order and then builds the texture pages. A set's nested pack lives only until its
 * pages are bound, while a data entry keeps its pack until the clear.
 */
#include "ui/text/asset_2d_bank.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/pack_entry.h"

namespace {

template <typename Record>
void Resize(Asset2DVector<Record>* vector, uint32_t n) {
  // Compares with the count, not the capacity: after a resize to 0, any n above 0 takes new
  // storage.
  if (n > vector->Count()) {
    // Frees the block without releasing what its records own, so the caller must have released
    // that already.
    HeapFree(vector->begin, kAllocArray);
    *vector = Asset2DVector<Record>{};
    auto* records = static_cast<Record*>(NewArrayBlock(uint32_t(uint64_t(n) * sizeof(Record))));
    // Without room the vector stays empty: no record past the storage.
    if (!records) return;
    vector->begin = records;
    vector->capacityEnd = records + n;
  }
  vector->end = vector->begin + (vector->begin ? n : 0);
  // Every record starts cleared, so that a record whose resource or pages
  // cannot be made holds nothing for the clear to free.
  for (Record* r = vector->begin; r != vector->end; ++r) new (r) Record{};
}

bool HasEntry(const PachHandle* pack, uint32_t key) { return PachFindEntry(pack, key) >= 0; }

// Probes each key from first up to, but not including, end; other keys in the pack are ignored.
uint32_t CountKeys(const PachHandle* pack, uint16_t first, uint16_t end) {
  uint32_t n = 0;
  for (uint32_t key = first; key < end; ++key)
    if (HasEntry(pack, key)) ++n;
  return n;
}

// Nulling the pointer lets the clear call this again after the pages were bound.
void ReleasePagePack(Asset2DResource* resource) {
  if (!resource->pagePack) return;
  PachDeleteHandle(resource->pagePack);
  resource->pagePack = nullptr;
}

}  // namespace

Asset2DBank::Asset2DBank(const uint32_t* tagWord, uint32_t loadHeapIndex, int32_t pageHeapIndex)
    : RingQueue{}, loadHeap(loadHeapIndex), pageHeap(pageHeapIndex) {
  tag = tagCopyA = tagCopyB = tagWord ? *tagWord : 0;
}

Asset2DBank::~Asset2DBank() {
  // Must come before the storage is freed, because the clear walks both arrays to release what the
  // records own.
  Asset2DBankClear(this);
  HeapFree(textureSets.begin, kAllocArray);
  textureSets = {};
  HeapFree(dataEntries.begin, kAllocArray);
  dataEntries = {};
}

void Asset2DBankResizeSets(Asset2DVector<TextureSetRecord>* vector, uint32_t n) { Resize(vector, n); }
void Asset2DBankResizeData(Asset2DVector<DataEntryRecord>* vector, uint32_t n) { Resize(vector, n); }

void Asset2DBankLoad(Asset2DBank* bank, const PachHandle* pack) {
  ScopedThreadHeap loadHeap(bank->loadHeap);
  Asset2DBankClear(bank);
  Asset2DBankResizeSets(&bank->textureSets, CountKeys(pack, kAsset2DTextureKeyFirst, kAsset2DTextureKeyEnd));
  TextureSetRecord* record = bank->textureSets.begin;
  // The second condition also ends the loop at once when the resize found no room, as begin then
  // equals end.
  for (uint32_t key = kAsset2DTextureKeyFirst; key < kAsset2DTextureKeyEnd && record != bank->textureSets.end;
       ++key) {
    if (!HasEntry(pack, key)) continue;
    PachHandle* pages;
    {
      // The nested pack is a temporary: from the top of the page heap.
      const uint32_t heap = bank->pageHeap < 0 ? LastHeapIndex() : uint32_t(bank->pageHeap);
      ScopedThreadHeap pageHeap(heap);
      // The allocation mode is saved and put back around the extraction, so that only the
      // temporary pack comes from the top of the heap.
      const uint32_t fromTop = GetThreadAllocFromTop();
      SetHeapAllocMode(1);
      pages = PachExtractNestedPack(pack, PachFindEntry(pack, key));
      SetHeapAllocMode(fromTop);
    }
    Asset2DResource* resource = NewHeapObject<Asset2DResource>();
    if (resource)
      resource->pagePack = pages;
    else
      PachDeleteHandle(pages);  // nothing would ever bind or free it
    // A record is made even without a resource; building then skips it.
    record->resource = resource;
    record->instances = nullptr;
    record->key = uint16_t(key);
    ++record;
  }
  Asset2DBankResizeData(&bank->dataEntries, CountKeys(pack, kAsset2DDataKeyFirst, kAsset2DDataKeyEnd));
  DataEntryRecord* entry = bank->dataEntries.begin;
  for (uint32_t key = kAsset2DDataKeyFirst; key < kAsset2DDataKeyEnd && entry != bank->dataEntries.end;
       ++key) {
    if (!HasEntry(pack, key)) continue;
    // Unlike the texture packs, this one is kept, so it is extracted on the load heap in the
    // thread's usual mode.
    entry->data = PachExtractNestedPack(pack, PachFindEntry(pack, key));
    entry->key = uint16_t(key);
    ++entry;
  }
  Asset2DBankBuildTextureSets(bank);
}

void Asset2DBankBuildTextureSets(Asset2DBank* bank) {
  ScopedThreadHeap heap(bank->loadHeap);
  for (TextureSetRecord* record = bank->textureSets.begin; record != bank->textureSets.end; ++record) {
    Asset2DResource* resource = record->resource;
    if (!resource) continue;
    // Handles are indexed by page key, so the array reaches the largest one: keys 0, 2 and 5 need
    // six handles, and 1, 3 and 4 stay empty.
    const uint32_t n = uint32_t(PachLastKey16(resource->pagePack)) + 1;
    record->pages = HeapNewArray<HandleRef>(n);
    record->pageCount = record->pages ? n : 0;
    // Called even when the handle array could not be made: the resource is still loaded and its
    // nested pack freed.
    Asset2DBankBindPages(resource, record->pages, record->pageCount);
  }
}

void Asset2DBankBindPages(Asset2DResource* resource, HandleRef* pages, uint32_t pageCount) {
  const PachHandle* pack = resource->pagePack;
  // Also stops a second call for the same resource, whose pack the first call released.
  if (!pack) return;
  const uint32_t n = uint32_t(PachLastKey16(pack)) + 1;
  GraphicsResourceLoadFromPack(resource, pack, 0, 0);
  if (pages) {
    for (uint32_t key = 0; key < n && key < pageCount; ++key) {
      // The resource's handles follow the pack's entry order, not the page keys: if key 5 is entry
      // 2, pages[5] takes refs[2].
      const int32_t index = PachFindEntry(pack, key);
      if (index < 0 || !PachEntryData(pack, index)) continue;
      // Only handles the resource made are copied: its page list may be
      // shorter than the pack's directory when its array could not be had.
      if (index < resource->refCount) pages[key] = resource->refs[index];
    }
  }
  ReleasePagePack(resource);
}

// A null result does not prove that the key is absent: a set whose handle array could not be made
// also gives null and a count of 0.
HandleRef* Asset2DBankFindTextures(const Asset2DBank* bank, uint16_t key, uint32_t* pageCount) {
  for (const TextureSetRecord* r = bank->textureSets.begin; r != bank->textureSets.end; ++r) {
    if (r->key != key) continue;
    if (pageCount) *pageCount = r->pageCount;
    return r->pages;
  }
  if (pageCount) *pageCount = 0;
  return nullptr;
}

// The bank still owns the returned pack, and the next load or clear frees it.
PachHandle* Asset2DBankFindData(const Asset2DBank* bank, uint16_t key) {
  for (const DataEntryRecord* r = bank->dataEntries.begin; r != bank->dataEntries.end; ++r)
    if (r->key == key) return r->data;
  return nullptr;
}

void Asset2DBankReleaseInstances(TextureSetRecord* record) {
  // The stored function knows the element type, which the base pointer no longer tells.
  if (record->instances && record->deleteInstances) record->deleteInstances(record->instances);
  record->instances = nullptr;
  record->deleteInstances = nullptr;
}

void Asset2DBankClear(Asset2DBank* bank) {
  for (TextureSetRecord* record = bank->textureSets.begin; record != bank->textureSets.end; ++record) {
    // Instances go first, while the set's pages and resource still exist.
    Asset2DBankReleaseInstances(record);
    HeapDeleteArray(record->pages);
    record->pages = nullptr;
    record->pageCount = 0;
    if (Asset2DResource* resource = record->resource) {
      ReleasePagePack(resource);
      GraphicsResourceDelete(resource, 1);
      record->resource = nullptr;
    }
  }
  // Sets the count to 0 but keeps the block, which a later resize above 0 or the destructor frees.
  Asset2DBankResizeSets(&bank->textureSets, 0);
  for (DataEntryRecord* entry = bank->dataEntries.begin; entry != bank->dataEntries.end; ++entry) {
    PachDeleteHandle(entry->data);
    entry->data = nullptr;
  }
  bank->dataEntries.end = bank->dataEntries.begin;
}

void Asset2DBankDelete(Asset2DBank* bank, uint32_t flags) { DeleteHeapObject(bank, flags); }
