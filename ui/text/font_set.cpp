/*
 * Owns an array of font assets and fills it from a pack file read in the background. A request
 * marks one asset pending and starts the read; the delivery calls OnData, which opens the data as
 * a pack, loads the pending assets, frees the buffers and sets the loaded word last. The buffer
 * pointer links both halves: it tells the delivery whose memory it was given.
 */
#include "ui/text/font_set.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_system.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"

// When the heap is not selected or has no room, assets stays null while count keeps its value, so
// code must test assets before it trusts count.
FontSet::FontSet(uint32_t heapIndex, const uint32_t* tagWord, uint32_t assetCount, uint32_t textureOption)
    : count(assetCount), tag(tagWord ? *tagWord : 0), tagCopy(tagWord ? *tagWord : 0) {
  ScopedThreadHeap heap(heapIndex);
  if (!heap.Selected()) return;
  assets = HeapNewArray<FontAsset>(assetCount);
  if (!assets) return;
  for (uint32_t i = 0; i < assetCount; ++i) assets[i].textureOption = textureOption;
}

FontSet::~FontSet() {
  if (assets) FontAssetVectorDelete(assets, 3);
  assets = nullptr;
}

void FontSetLoadPending(FontSet* set, const PachHandle* pack) {
  if (!set || !set->assets) return;
  // The index doubles as the asset number for the keys: element 2 reads keys 20 and 21.
  for (uint32_t n = 0; n < set->count; ++n)
    if (set->assets[n].pending) FontAssetLoad(&set->assets[n], pack, n);
}

void FontSetDelete(FontSet* set, uint32_t flags) { DeleteHeapObject(set, flags); }

FontPackFile::FontPackFile(uint32_t heap, const uint32_t* tagWord, uint32_t assetCount, const char* name,
                           uint32_t textureOption)
    : FontSet(heap, tagWord, assetCount, textureOption) {
  // The folder prefix takes 5 of the 32 bytes and the terminator one, which leaves 26 characters
  // for name.
  if (name)
    FormatString(fileName, sizeof fileName, font_data::kFontPackNameFormat, name);
  else
    FormatString(fileName, sizeof fileName, "%s", font_data::kFontPackDefaultName);
}

// The FontSet part is destroyed after this body, so the assets still exist while the request is
// being cancelled.
FontPackFile::~FontPackFile() {
  // No completion may reach the file once its buffer is gone.
  ResourceHandleDestroy(this);
  if (buffer) HeapFree(buffer, kAllocPlain);
  buffer = nullptr;
}

uint32_t FontPackFile::OnData(uint8_t* data, uint32_t size) {
  return FontPackFileDataReady(this, data, size);
}

FontPackFileOnHeap::FontPackFileOnHeap(uint32_t heap, const uint32_t* tagWord, uint32_t assetCount,
                                       const char* name, uint32_t textureOption)
    : FontPackFile(heap, tagWord, assetCount, name, textureOption) {}

FontPackFileOnHeap::~FontPackFileOnHeap() = default;

uint32_t FontPackFileOnHeap::OnData(uint8_t* data, uint32_t size) {
  return FontPackFileOnHeapDataReady(this, data, size);
}

void FontPackFileRequest(FontPackFile* file, uint32_t assetIndex, uint32_t heapIndex, uint32_t noBuffer) {
  if (!file || !file->assets || assetIndex >= file->count) return;
  FontAssetMarkPending(&file->assets[assetIndex], heapIndex);
  // Stored before the load starts, because the on-heap delivery reads it.
  file->heapIndex = heapIndex;
  if (file->ready.load() != 0) return;
  if (noBuffer) {
    ResourceHandleLoad(file, file->fileName, nullptr);
    return;
  }
  uint8_t* previous = file->buffer;
  uint8_t* fresh = nullptr;
  {
    ScopedThreadHeap heap(heapIndex);
    SetHeapAllocMode(1);
    const uint64_t size = FileSizeByName(file->fileName);
    // A size of 5000 gives 7047 / 2048 = 3 sectors, 6144 bytes. The 64-bit sum cannot wrap for
    // sizes near 4 GiB, and the range is tested before the value is narrowed.
    const uint64_t rounded = (size + font_data::kFontPackBufferRounding - 1) /
                             font_data::kFontPackBufferRounding * font_data::kFontPackBufferRounding;
    if (heap.Selected() && rounded != 0 && rounded <= 0xFFFFFFFFu)
      fresh = static_cast<uint8_t*>(
          HeapAllocAligned(uint32_t(rounded), font_data::kFontPackBufferAlignment, kAllocPlain));
  }
  // Without room the file layer provides the memory.
  file->buffer = fresh;
  // The buffer field already names the new block here, since a delivery compares its data with
  // that field.
  ResourceHandleLoad(file, file->fileName, fresh);
  // The load before this one is cancelled by now: its buffer is free.
  if (previous) HeapFree(previous, kAllocPlain);
}

uint32_t FontPackFileDataReady(FontPackFile* file, uint8_t* data, uint32_t size) {
  PachHandle pack;
  PachOpen(&pack, data, data ? size : 0, 0);
  FontSetLoadPending(file, &pack);
  PachRelease(&pack);
  // A buffer the file layer provided is the file's to free.
  if (data && file->ownsLoadedBuffer && data != file->buffer) HeapFree(data, kAllocPlain);
  // Data that arrived in the file's own buffer was skipped by the test above, so it is freed once,
  // here.
  if (file->buffer) HeapFree(file->buffer, kAllocPlain);
  file->buffer = nullptr;
  // Set last, so a thread that reads 1 finds the assets finished. It is set for null data too,
  // which ends the owner's wait.
  file->loaded.store(1);
  return 0;
}

uint32_t FontPackFileOnHeapDataReady(FontPackFile* file, uint8_t* data, uint32_t size) {
  ScopedThreadHeap heap(file->heapIndex);
  // The front end waits on the loaded word of this kind of file too.
  return FontPackFileDataReady(file, data, size);
}

void FontPackFileDelete(FontPackFile* file, uint32_t flags) { DeleteHeapObject(file, flags); }

void FontPackFileOnHeapDelete(FontPackFileOnHeap* file, uint32_t flags) { DeleteHeapObject(file, flags); }
