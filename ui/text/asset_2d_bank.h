// The 2D asset bank: the 2D assets of one 'PACH' pack loaded in one call.
// Under keys 0 to 99 the pack holds texture sets (each a nested pack whose
// entries are texture pages, keyed by page number), under keys 10000 to
// 10099 data entries that the screens pair with the texture set of the key
// less 10000. The screens build their 2D objects by asking the bank for the
// page handles of key k and the data of key 10000 + k. The bank owns what it
// loaded and releases it when cleared or destroyed.
//
// Everything a load makes lies on the bank's load heap, except the nested
// packs of the texture sets, which are unpacked from the top of the page
// heap (the last heap for -1) and freed once their pages are made. Missing
// keys have no record; a set whose pages cannot be made keeps empty page
// handles (resolving to nothing). A bank belongs to one thread.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/containers/ring_queue.h"
#include "engine/foundation/heap_new.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/handle_table.h"

struct PachHandle;

inline constexpr uint16_t kAsset2DTextureKeyFirst = 0;
inline constexpr uint16_t kAsset2DTextureKeyEnd = 100;  // one past the last
inline constexpr uint16_t kAsset2DDataKeyFirst = 10000;
inline constexpr uint16_t kAsset2DDataKeyEnd = 10100;

// The graphics resource of a texture set and the nested pack of its pages
// (owned; null once the pages are made).
class Asset2DResource : public GraphicsResource {
 public:
  PachHandle* pagePack = nullptr;
};

// What the bank's users attach to a texture set: an array made with
// HeapNewArray (count in front), destroyed with it by the bank's clear.
class Asset2DInstance {
 public:
  virtual ~Asset2DInstance() = default;
};

struct TextureSetRecord {
  HandleRef* pages = nullptr;  // HeapNewArray of pageCount handles; owned
  uint32_t pageCount = 0;      // the largest page key + 1
  Asset2DResource* resource = nullptr;
  uint16_t key = 0;
  Asset2DInstance* instances = nullptr;                       // owned; null as the bank makes the record
  void (*deleteInstances)(Asset2DInstance* first) = nullptr;  // how the attacher's array is destroyed
};

struct DataEntryRecord {
  PachHandle* data = nullptr;  // the extracted entry (owned)
  uint16_t key = 0;
};

// {begin, capacity end, end} over records of the current heap (kind 2).
template <typename Record>
struct Asset2DVector {
  Record* begin = nullptr;
  Record* capacityEnd = nullptr;
  Record* end = nullptr;
  uint32_t Count() const { return uint32_t(end - begin); }
};

class Asset2DBank : public RingQueue {
 public:
  // Asset2DBankInit: both vectors empty, the queue's read index 0, the tag
  // word (the creator's, not read here) in its three fields, the heaps.
  Asset2DBank(const uint32_t* tag, uint32_t loadHeap, int32_t pageHeap);
  // Asset2DBankDtor: cleared, the vectors' storage freed.
  virtual ~Asset2DBank();
  Asset2DBank(const Asset2DBank&) = delete;
  Asset2DBank& operator=(const Asset2DBank&) = delete;

  Asset2DVector<TextureSetRecord> textureSets;
  Asset2DVector<DataEntryRecord> dataEntries;
  uint32_t tag = 0, tagCopyA = 0, tagCopyB = 0;
  uint32_t loadHeap;
  int32_t pageHeap;  // -1: the last heap at load time
};

// Replaces the bank's contents with the assets of the pack.
void Asset2DBankLoad(Asset2DBank* bank, const PachHandle* pack);
// The page handles of the texture set with the key (pageCount of them), or
// null; the count, when asked for, is written (0 with no set).
HandleRef* Asset2DBankFindTextures(const Asset2DBank* bank, uint16_t key, uint32_t* pageCount = nullptr);
// The data entry's pack handle with the key, or null.
PachHandle* Asset2DBankFindData(const Asset2DBank* bank, uint16_t key);
// Releases every record's instances, pages, resource and data.
void Asset2DBankClear(Asset2DBank* bank);
// The deleting destructor (bit 0 of flags frees the bank).
void Asset2DBankDelete(Asset2DBank* bank, uint32_t flags);

// Steps of loading. The resizes set the count to n without keeping the
// contents (new storage when n is above the count; records start cleared);
// without room the vector stays empty.
void Asset2DBankResizeSets(Asset2DVector<TextureSetRecord>* vector, uint32_t n);
void Asset2DBankResizeData(Asset2DVector<DataEntryRecord>* vector, uint32_t n);
void Asset2DBankBuildTextureSets(Asset2DBank* bank);
// Makes the resource's pages from its nested pack and copies into pages
// (pageCount handles, null: none) the handle of each page key the pack has;
// then frees the nested pack.
void Asset2DBankBindPages(Asset2DResource* resource, HandleRef* pages, uint32_t pageCount);

// Destroys a record's instances (last to first) and frees their block.
void Asset2DBankReleaseInstances(TextureSetRecord* record);
// Attaches the user's instances (an array of HeapNewArray<T>) to a texture
// set; any it had are released first.
template <typename T>
void Asset2DBankAttachInstances(TextureSetRecord* record, T* first) {
  static_assert(std::is_base_of_v<Asset2DInstance, T>);
  Asset2DBankReleaseInstances(record);
  // An array of no elements holds no object to convert: its address is kept
  // only to free the block.
  record->instances = HeapArrayCount(first) > 0 ? static_cast<Asset2DInstance*>(first)
                                                : reinterpret_cast<Asset2DInstance*>(first);
  record->deleteInstances = [](Asset2DInstance* elements) {
    if (HeapArrayCount(elements) == 0) {
      HeapFree(reinterpret_cast<uint8_t*>(elements) - kArrayCountBytes, kAllocArray);
      return;
    }
    HeapDeleteArray(static_cast<T*>(elements));
  };
}
