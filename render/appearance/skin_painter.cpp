// The pass-1 painter of the skin composition: one component, an 8-bit
// palette image with up to four 8-bit overlay layers, into 32-bit texels.
// The colours come from recoloured copies of the images' palettes: the
// appearance descriptor divides each palette into index ranges with a
// colour and a recolouring method each; overlay layers combine with the
// base by a rule its item's catalogue extra record names. Every texel costs
// one table lookup, or one rule call for a layered component.
#include <cstring>

#include "engine/slots/slot_catalogue.h"
#include "render/appearance/character_skin.h"
#include "render/appearance/palette_ops.h"

namespace {

uint8_t Byte(const AppearanceDescriptor& d, uint32_t at) { return d.bytes[at]; }

// The base ranges' membership of layer k's range: the k-th range of bytes
// 60-63 (range 0 starts at 0; the first 0 end ends the list).
void BuildRangeMask(const AppearanceDescriptor& d, int32_t layer, uint32_t mask[kPaletteEntries]) {
  std::memset(mask, 0, kPaletteEntries * sizeof(uint32_t));
  uint32_t start = 0;
  for (int32_t k = 0; k < 4; ++k) {
    const uint32_t end = Byte(d, 60 + k);
    if (end == 0) return;
    if (k == layer)
      for (uint32_t i = start; i <= end; ++i) mask[i] = 1;
    start = end + 1;
  }
}

}  // namespace

void SetPaletteRangeAlpha(uint8_t* palette, const AppearanceDescriptor& d) {
  uint32_t start = 0;
  const uint8_t bits = Byte(d, 95);
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t end = Byte(d, 64 + k);
    if (end == 0) break;
    if ((bits >> k & 1) && end >= start)
      for (uint32_t i = start; i <= end; ++i) palette[4 * i] = 255;
    start = end + 1;
  }
  if ((bits >> 4 & 1) && start < kPaletteEntries)
    for (uint32_t i = start; i < kPaletteEntries; ++i) palette[4 * i] = 255;
}

void RecolourBasePalette(uint8_t* destination, const uint8_t* source, const AppearanceDescriptor& d) {
  const uint8_t bits = Byte(d, 94);
  const uint32_t parameter = Byte(d, 6);
  const uint8_t* baseColours = &d.bytes[24];
  uint32_t start = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t end = Byte(d, 60 + k);
    if (end == 0) break;
    const uint8_t* colour = &d.bytes[24 + 4 * k];
    if (bits >> k & 1)
      FlattenPaletteRange(destination, source, start, end, colour, 0, baseColours, parameter);
    else
      TintPaletteRange(destination, source, start, end, colour, 0, parameter);
    start = end + 1;
  }
  if (start >= kPaletteEntries) return;
  if (bits >> 4 & 1) {
    const uint8_t white[4] = {255, 255, 255, 255};
    FlattenPaletteRange(destination, source, start, kPaletteEntries - 1, white, 0, baseColours, parameter);
  } else {
    const uint8_t tail[4] = {Byte(d, 5), 255, 255, 255};
    TintPaletteRange(destination, source, start, kPaletteEntries - 1, tail, 0, parameter);
  }
}

void RecolourLayerPalette(uint8_t* destination, const uint8_t* source, const AppearanceDescriptor& d,
                          int32_t k) {
  const uint32_t parameter = Byte(d, 6);
  uint32_t start = 0;
  const uint32_t end = Byte(d, 68 + k);
  if (d.LayerId(k) != 0xFFFF && end != 0) {
    const uint8_t* colour = &d.bytes[44 + 4 * k];
    if (Byte(d, 94) & 1)
      FlattenPaletteRange(destination, source, 0, end, colour, 0, colour, parameter);
    else
      TintPaletteRange(destination, source, 0, end, colour, 0, parameter);
    start = end + 1;
  }
  const uint8_t tail[4] = {Byte(d, 5), 255, 255, 255};
  if (start < kPaletteEntries)
    TintPaletteRange(destination, source, start, kPaletteEntries - 1, tail, 0, parameter);
}

void MultiplyLayerTexel(uint8_t* out, const uint8_t* base, const uint8_t* under, const uint8_t* layer,
                        uint32_t apply) {
  if (apply != 0 && layer[0] > kLayerRuleAlpha) {
    const uint8_t result[4] = {under[0], uint8_t(base[1] * layer[1] / 255), uint8_t(base[2] * layer[2] / 255),
                               uint8_t(base[3] * layer[3] / 255)};
    std::memcpy(out, result, 4);
  } else {
    std::memmove(out, under, 4);
  }
}

void ReplaceLayerTexel(uint8_t* out, const uint8_t* base, const uint8_t* under, const uint8_t* layer,
                       uint32_t apply) {
  (void)base;
  if (apply != 0 && layer[0] > kLayerRuleAlpha) {
    const uint8_t result[4] = {under[0], layer[1], layer[2], layer[3]};
    std::memcpy(out, result, 4);
  } else {
    std::memmove(out, under, 4);
  }
}

uint32_t PaintPaletteComponent(CharacterSkin* skin, const SkinComponentEntry& entry, uint8_t* destination,
                               char*, uint32_t pitch) {
  const AppearanceDescriptor* descriptor =
      skin->appearanceRecord ? skin->appearanceRecord->descriptor : nullptr;
  TgaImage* base = GetHeldImage(entry.baseImage);
  if (descriptor == nullptr || base == nullptr || destination == nullptr) return 1;
  const AppearanceDescriptor& d = *descriptor;
  const uint32_t width = entry.width, height = entry.height;
  const size_t rowBytes = size_t(pitch) * 4;  // mended: the texture's own pitch
  // Mended: a layer holder without an image counts as no holder.
  bool layered = false;
  for (const TgaFileHolder* layer : entry.layerImages) layered = layered || GetHeldImage(layer) != nullptr;

  uint8_t* palette = LockTgaPalette(base);
  if (palette == nullptr) return 1;  // mended: an image without a palette paints nothing
  alignas(16) uint8_t p1[kPaletteBytes], p2[kPaletteBytes];
  std::memcpy(p2, palette, kPaletteBytes);
  RecolourBasePalette(p2, palette, d);
  if (layered) {
    std::memcpy(p1, palette, kPaletteBytes);
    SetPaletteRangeAlpha(p1, d);
  }
  const uint8_t* texels = LockTgaPixels(base);
  if (texels == nullptr || HeldImageTexelBytes(base) != 1) {
    return 1;
  }
  if (!layered) {
    for (uint32_t r = 0; r < height; ++r) {
      const uint8_t* s = texels + size_t(r) * base->header.width;
      uint8_t* out = destination + r * rowBytes;
      for (uint32_t c = 0; c < width; ++c) std::memcpy(out + 4 * c, p2 + 4 * s[c], 4);
    }
    return 1;
  }

  bool first = true;
  for (int32_t k = 0; k < 4; ++k) {
    TgaImage* layer = GetHeldImage(entry.layerImages[k]);
    if (layer == nullptr || width == 0 || height == 0) continue;  // mended: no division by an empty size
    uint8_t* layerPalette = LockTgaPalette(layer);
    if (layerPalette == nullptr) continue;
    alignas(16) uint8_t p3[kPaletteBytes];
    std::memcpy(p3, layerPalette, kPaletteBytes);
    RecolourLayerPalette(p3, layerPalette, d, k);
    const uint64_t hstep = layer->header.width / width;
    const uint64_t vstep = uint64_t(layer->header.height / height) * layer->header.width;
    uint32_t mask[kPaletteEntries];
    BuildRangeMask(d, k, mask);
    // No catalogue, or no extra record in the mode's cell, leaves the layer
    // out, as does a rule of neither kind.
    const uint8_t* extra = FindCatalogueExtraAt(gSlotCatalogue, kSkinLayerRuleRow, d.Mode(), d.LayerId(k));
    const uint8_t rule = extra ? extra[CatalogueExtraLayout::kLayerRule] : 0;
    if (rule != CatalogueExtraLayout::kLayerRuleMultiply && rule != CatalogueExtraLayout::kLayerRuleReplace)
      continue;
    const auto combine =
        rule == CatalogueExtraLayout::kLayerRuleMultiply ? &MultiplyLayerTexel : &ReplaceLayerTexel;
    const uint8_t* layerTexels = LockTgaPixels(layer);
    if (layerTexels == nullptr || HeldImageTexelBytes(layer) != 1) {
      continue;
    }
    const uint64_t layerBytes = uint64_t(layer->header.width) * layer->header.height;
    for (uint32_t r = 0; r < height; ++r) {
      const uint8_t* s = texels + size_t(r) * base->header.width;
      uint8_t* out = destination + r * rowBytes;
      const uint64_t rowStart = r * vstep;
      for (uint32_t c = 0; c < width; ++c) {
        const uint64_t at = rowStart + c * hstep;
        if (at >= layerBytes) break;  // mended: the layer is not read past its end
        const uint8_t b = s[c];
        uint8_t* texel = out + 4 * c;
        const uint8_t* under = first ? p2 + 4 * b : texel;
        combine(texel, p1 + 4 * b, under, p3 + 4 * layerTexels[at], mask[b]);
      }
    }
    first = false;
  }
  return 1;
}
