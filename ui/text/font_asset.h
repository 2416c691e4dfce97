// Font assets: one usable font. A font lies in a 'PACH' pack as two
// entries with consecutive keys: a nested pack of glyph-page textures, then
// the font file (ui/text/font.h). Loading builds the asset's Font, its page
// textures behind a font texture handle (ui/text/font_texture.h) and binds
// its text drawer to both. Asset n uses the keys 10n and 10n + 1; the
// current language may move them (font_data::kLanguageKeyShifts) when the
// pack holds the moved page entry.
//
// The drawer: one handed to the constructor stays its giver's (the asset
// binds it at each load but never deletes it); without one the first load
// makes a TextDrawer, which is the asset's and goes with each unload.
//
// Everything a load allocates lies on the asset's heap (the page pack's
// handle and the font file's copy are temporaries taken from the top of it).
// A pack without the page entry gives an asset without pages; one without
// the font file an empty font. Nothing is locked: the owner serialises
// loading, drawing and destruction.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"
#include "ui/text/font.h"

struct PachHandle;
class TextDrawer;

class FontAsset {
 public:
  // FontAssetInit: empty texture handle, FontInit, the given drawer (may be
  // null; kept, never deleted by the asset), nothing pending.
  explicit FontAsset(TextDrawer* drawer = nullptr);
  // FontAssetDtor: FontAssetUnload, then FontRelease.
  virtual ~FontAsset();
  FontAsset(const FontAsset&) = delete;
  FontAsset& operator=(const FontAsset&) = delete;

  HandleRef texture{0, nullptr};  // of the font texture pool
  Font font;
  TextDrawer* textDrawer = nullptr;
  PachHandle* pagePack = nullptr;  // only during a load
  uint32_t heapIndex = 0;          // set by FontAssetMarkPending
  uint32_t pending = 0;
  uint32_t pageCount = 0;      // entries of the page pack (1 when the page entry is no pack, 0 without one)
  uint32_t textureOption = 0;  // nonzero: the page entries are unpacked into copies first
  uint32_t ownsDrawer = 0;     // 1: the asset made its drawer and deletes it
};

void FontAssetMarkPending(FontAsset* asset, uint32_t heapIndex);
// Loads asset number n from the pack when it is pending (a heap index that
// names no heap loads nothing); unloads first.
void FontAssetLoad(FontAsset* asset, const PachHandle* pack, uint32_t assetNumber);
// Releases what the asset loaded: the font's arrays, the drawer when it is
// the asset's, the page textures and a page pack; the asset stays made.
void FontAssetUnload(FontAsset* asset);
// The pack keys of asset n's pages and font file in this pack.
void FontAssetKeys(const PachHandle* pack, uint32_t assetNumber, uint16_t* pageKey, uint16_t* fontKey);
// The deleting destructor of single assets (made with NewHeapObject) and of
// arrays (made with HeapNewArray): flag bit 1 marks the first element of an
// array, destroyed last to first; bit 0 frees the memory. Answers the start
// of the block (the array's count header, else the asset).
void* FontAssetVectorDelete(FontAsset* asset, uint32_t flags);
