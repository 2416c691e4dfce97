/*
 * Screens the images a skin is painted from and answers questions about them. The width and height
 * lookups go through GetHeldImage, so an image it turns down measures 0, the same as an absent
 * one. HeldImageTexelBytes makes no such check and divides whatever depth it is given, so its
 * callers screen the image first.
 */
#include "render/appearance/skin_support.h"

#include <algorithm>
#include <cstring>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "render/appearance/palette_ops.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"

namespace {}  // namespace

// --- Asset holders.

TgaImage* GetHeldImage(const TgaFileHolder* holder) {
  if (holder == nullptr || holder->image == nullptr) return nullptr;
  TgaImage* image = holder->image;
  const TgaHeader& h = image->header;
  // With the first entry at 0 and kPaletteEntries entries of 32 bits, an 8-bit texel indexes the
  // palette directly: texel 200 finds its colour at byte 800.
  const bool indexed = h.imageType == kTgaColourMapped && h.colourMapType == 1 && h.colourMapFirst == 0 &&
                       h.colourMapLength == kPaletteEntries && h.colourMapEntryBits == 32 &&
                       h.pixelDepth == 8;
  const bool trueColour = h.imageType == kTgaTrueColour && h.colourMapType == 0 && h.pixelDepth == 32;
  if (!indexed && !trueColour) return nullptr;
  if (h.width == 0 || h.height == 0 || image->Pixels() == nullptr) return nullptr;
  if (indexed && image->Palette() == nullptr) return nullptr;
  return image;
}
uint32_t GetHeldImageWidth(const TgaFileHolder* holder) {
  const TgaImage* image = GetHeldImage(holder);
  return image ? image->header.width : 0;
}
uint32_t GetHeldImageHeight(const TgaFileHolder* holder) {
  const TgaImage* image = GetHeldImage(holder);
  return image ? image->header.height : 0;
}
uint32_t HeldImageTexelBytes(const TgaImage* image) { return image ? image->header.pixelDepth / 8u : 0; }

// --- Appearance record.

SkinComponentEntry* GetComponentEntry(AppearanceRecord* record, int32_t i) {
  // The sign is tested before the cast to unsigned; a null record or an index outside the
  // components gives null.
  return record && i >= 0 && uint32_t(i) < kSkinComponentCount ? &record->components[i] : nullptr;
}

void StoreWordAt(uint32_t* address, uint32_t value) {
  if (address) *address = value;
}
