// Font sets and font pack files. A FontSet is a fixed array of FontAssets
// loaded together from one pack, asset n from the keys 10n and 10n + 1. A
// FontPackFile is a font set that reads its pack itself: a resource handle
// loads the named file in the background, and when its data arrive every
// asset requested meanwhile is loaded; then its loaded word becomes 1. A
// FontPackFileOnHeap does the data work on the heap of the last request.
//
// Nothing is locked: the data work runs on the thread that delivers the
// file, and the owner neither requests, draws with nor destroys the set's
// assets until the loaded word reads 1 (an atomic, for that wait).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"
#include "ui/text/font_asset.h"
#include "ui/text/font_data.h"

class FontSet {
 public:
  // FontSetInit: count assets made on heapIndex (the array's first element,
  // null when there is no room), each with the texture option; the tag word
  // stored twice.
  FontSet(uint32_t heapIndex, const uint32_t* tag, uint32_t count, uint32_t textureOption);
  // FontSetDelete's destruction: the assets, last to first.
  virtual ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  FontAsset* assets = nullptr;  // HeapNewArray, count in front
  uint32_t count = 0;
  uint32_t tag = 0;  // the creator's word, not read here
  uint32_t tagCopy = 0;
};

// Loads every pending asset of the set from the pack.
void FontSetLoadPending(FontSet* set, const PachHandle* pack);
// The deleting destructor (bit 0 of flags frees the set).
void FontSetDelete(FontSet* set, uint32_t flags);

class FontPackFile : public FontSet, public ResourceHandle {
 public:
  // FontPackFileInit: the file name from font_data::kFontPackNameFormat with
  // name, or font_data::kFontPackDefaultName without one.
  FontPackFile(uint32_t heapIndex, const uint32_t* tag, uint32_t count, const char* name,
               uint32_t textureOption);
  // FontPackFileDtor: the request is cancelled first, then the buffer freed.
  ~FontPackFile() override;
  // FontPackFileDataReady.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  char fileName[font_data::kFontPackFileNameBytes] = {};
  std::atomic<uint32_t> loaded{0};  // 1 once the file's data have been processed
  uint32_t heapIndex = 0;           // the heap of the latest request
  uint8_t* buffer = nullptr;        // a request's own buffer for the file, or null
};

class FontPackFileOnHeap : public FontPackFile {
 public:
  FontPackFileOnHeap(uint32_t heapIndex, const uint32_t* tag, uint32_t count, const char* name,
                     uint32_t textureOption);
  ~FontPackFileOnHeap() override;
  // FontPackFileOnHeapDataReady.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;
};

// Asks for asset assetIndex on heapIndex: it becomes pending, and unless the
// file has been delivered already its load starts (again): into a buffer of
// the file's size rounded up to whole sectors taken from the top of the heap,
// or, with noBuffer set or without room, into memory the file layer
// provides. An index beyond the set does nothing.
void FontPackFileRequest(FontPackFile* file, uint32_t assetIndex, uint32_t heapIndex, uint32_t noBuffer);
// The data work (both answer 0, so the handle marks itself done): the data
// opened as a pack, every pending asset loaded from it, the loaded word set
// and the file's buffer freed.
uint32_t FontPackFileDataReady(FontPackFile* file, uint8_t* data, uint32_t size);
// The same on the file's heap index (the heap of the latest request).
uint32_t FontPackFileOnHeapDataReady(FontPackFile* file, uint8_t* data, uint32_t size);
void FontPackFileDelete(FontPackFile* file, uint32_t flags);
void FontPackFileOnHeapDelete(FontPackFileOnHeap* file, uint32_t flags);
