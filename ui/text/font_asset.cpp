/*
 * Turns two entries of a pack, a nested pack of page textures and a font file, into a Font, a
 * texture handle and a text drawer bound to both. A load runs only once the asset is marked
 * pending; it unloads the old contents, finds the keys, builds textures and then the font, and
 * binds the drawer last. Loading and destruction share one unload, which therefore also accepts an
 * asset that holds nothing.
 */
#include "ui/text/font_asset.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/heap_new.h"
#include "engine/foundation/pack_entry.h"
#include "ui/text/font_data.h"
#include "ui/text/font_texture.h"
#include "ui/text/language_table.h"
#include "ui/text/text_drawer.h"

namespace {

// FindPackName: the pack has data under the key.
bool PackHasEntry(const PachHandle* pack, uint32_t key) {
  const int32_t index = PachFindEntry(pack, key);
  return index >= 0 && PachEntryData(pack, index) != nullptr;
}

void ReleasePagePack(FontAsset* asset) {
  if (!asset->pagePack) return;
  PachRelease(asset->pagePack);
  HeapDelete(asset->pagePack);
  asset->pagePack = nullptr;
}

}  // namespace

FontAsset::FontAsset(TextDrawer* drawer) : textDrawer(drawer) { FontInit(&font); }

FontAsset::~FontAsset() {
  FontAssetUnload(this);
  FontRelease(&font);
}

void FontAssetMarkPending(FontAsset* asset, uint32_t heapIndex) {
  asset->heapIndex = heapIndex;
  asset->pending = 1;
}

// Asset 3 starts at key 30; under language 6 it moves to 130 if the pack has data there, giving
// 130 and 131. Only the page entry is tested; the font key simply follows it.
void FontAssetKeys(const PachHandle* pack, uint32_t assetNumber, uint16_t* pageKey, uint16_t* fontKey) {
  uint16_t page = uint16_t(font_data::kFontKeyStride * assetNumber);
  const uint32_t language = CurrentLanguageId();
  for (const auto& shift : font_data::kLanguageKeyShifts)
    if (language == shift.language && PackHasEntry(pack, uint16_t(page + shift.shift)))
      page = uint16_t(page + shift.shift);
  *pageKey = page;
  *fontKey = uint16_t(page + 1);
}

void FontAssetUnload(FontAsset* asset) {
  FontRelease(&asset->font);
  // A drawer given to the constructor stays set for the next load to bind; the asset's own is
  // nulled so that the next load makes another.
  if (asset->textDrawer && asset->ownsDrawer) {
    TextDrawerDelete(asset->textDrawer, 1);
    asset->textDrawer = nullptr;
  }
  asset->ownsDrawer = 0;
  ReleaseFontTexture(&asset->texture);
  ReleasePagePack(asset);
}

void FontAssetLoad(FontAsset* asset, const PachHandle* pack, uint32_t assetNumber) {
  if (!asset->pending) return;
  FontAssetUnload(asset);
  uint16_t pageKey = 0, fontKey = 0;
  FontAssetKeys(pack, assetNumber, &pageKey, &fontKey);
  ScopedThreadHeap heap(asset->heapIndex);
  // With no heap selected the asset is left unloaded but still pending, so a later call tries
  // again.
  if (!heap.Selected()) return;

  // The page pack's handle is a temporary: from the top of the heap. A pack
  // without the page entry gives no page pack and no pages.
  const uint32_t fromTop = GetThreadAllocFromTop();
  SetHeapAllocMode(1);
  if (PachFindEntry(pack, pageKey) >= 0) {
    if (auto* handle = static_cast<PachHandle*>(NewObjectBlock(sizeof(PachHandle)))) {
      new (handle) PachHandle{};
      PachOpenEntryAsPack(handle, pack, pageKey);
      asset->pagePack = handle;
    }
  }
  SetHeapAllocMode(fromTop);
  // A page entry that could not be opened (no room to unpack it) has no pages either.
  asset->pageCount = asset->pagePack && asset->pagePack->blob ? PachEntryCount(asset->pagePack) : 0;

  CreateFontPageTextures(&asset->texture,
                         asset->pagePack && asset->pagePack->blob ? asset->pagePack : nullptr,
                         asset->textureOption);

  SetHeapAllocMode(1);
  uint8_t* file = nullptr;
  uint32_t size = 0;
  const int32_t index = PachFindEntry(pack, fontKey);
  if (index >= 0) {
    file = PachExtractEntry(pack, index);
    size = file ? PachEntryUnpackedSize(pack, index) : 0;
  }
  SetHeapAllocMode(fromTop);
  // The result needs no test: the unload above emptied the font, and a refused file leaves it
  // empty.
  if (file) {
    FontLoad(&asset->font, file, size, 0, 0);
    HeapFree(file, kAllocPlain);
  }

  if (!asset->textDrawer) {
    if (void* memory = AllocHeapBlock(sizeof(TextDrawer), kAllocObject))
      asset->textDrawer = TextDrawerInit(memory, nullptr);
    asset->ownsDrawer = asset->textDrawer ? 1 : 0;
  }
  if (asset->textDrawer) SetTextFont(asset->textDrawer, &asset->texture, &asset->font);
  ReleasePagePack(asset);
  asset->pending = 0;
}

// Flags 3 destroys and frees an array, 2 only destroys its elements, 1 destroys and frees a single
// asset, 0 only destroys it. After a free the answer is an address, no longer usable memory.
void* FontAssetVectorDelete(FontAsset* asset, uint32_t flags) {
  if (!asset) return nullptr;
  if (flags & 2) {
    void* block = reinterpret_cast<uint8_t*>(asset) - kArrayCountBytes;
    if (flags & 1) {
      HeapDeleteArray(asset);
    } else {
      for (uint32_t i = HeapArrayCount(asset); i > 0; --i) asset[i - 1].~FontAsset();
    }
    return block;
  }
  DeleteHeapObject(asset, flags & 1);
  return asset;
}
