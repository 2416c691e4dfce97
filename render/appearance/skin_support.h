// What the character skin needs of its neighbours, as far as it uses them
// (besides its texture set, the item slot tables of
// render/resources/item_slot_groups.h): the TGA file holders that keep
// its images, the appearance record,
// descriptor and rule lookup (the game state's), and the word store of the
// record screens.
//
// Palette entries and the skin's texels are four bytes: alpha, red, green,
// blue. The texels of 32-bit images keep their file's order (blue, green,
// red, alpha): the skin's copies reverse them.
#pragma once

#include <cstdint>

#include "render/appearance/appearance_data.h"
#include "render/resources/tga_image.h"

struct PachHandle;

// --- Asset holders: a skin component's images are TGA file holders (one
// pack entry unpacked and the TGA image over it, render/resources/
// tga_image.h). The skin paints two forms of image: 8-bit indices with a
// 256-entry palette of 32-bit entries (alpha, red, green, blue once the
// holder has swapped them) or 32-bit texels (kept in the file's order:
// blue, green, red, alpha). Rows follow each other without gaps.
//
// The holder's image when it is one of those two forms with texels and a
// size; null otherwise (no holder, no image, another form, an entry that is
// no image or is cut short).
TgaImage* GetHeldImage(const TgaFileHolder* holder);
// The image's width / height word, 0 for a holder without an image.
uint32_t GetHeldImageWidth(const TgaFileHolder* holder);
uint32_t GetHeldImageHeight(const TgaFileHolder* holder);
// Bytes a texel of a held image: 1 (indexed) or 4.
uint32_t HeldImageTexelBytes(const TgaImage* image);

// --- The appearance descriptor: a 100-byte block read by byte offsets
// (16-bit fields big-endian). The game state's item record is one: its item
// id is the first field, its category the mode byte.
struct AppearanceDescriptor {
  uint8_t bytes[100];
  uint8_t Mode() const { return bytes[2]; }
  uint16_t FirstField() const { return uint16_t(bytes[0] << 8 | bytes[1]); }
  uint16_t LayerId(int k) const { return uint16_t(bytes[80 + 2 * k] << 8 | bytes[81 + 2 * k]); }
};
static_assert(sizeof(AppearanceDescriptor) == 100 && alignof(AppearanceDescriptor) == 1);

// One skin component, the game state's variant record: the size, position
// and texture index (its eight words, set from a colour preset), the base,
// detail, third and fourth images (its base assets, phase 1) and the layer
// images (its variant assets, phases 2 to 5).
inline constexpr uint32_t kSkinLayerCount = 4;
struct SkinComponentEntry {
  uint16_t width, height, x, y;
  uint16_t textureIndex;  // 0 or 1
  uint16_t halfwords[3];
  TgaFileHolder* baseImage;
  TgaFileHolder* detailImage;
  TgaFileHolder* thirdImage;
  TgaFileHolder* fourthImage;
  TgaFileHolder* layerImages[kSkinLayerCount];
};

// The record a skin composes: the game state's item entry is one, with its
// item record as the descriptor.
struct AppearanceRecord {
  const AppearanceDescriptor* descriptor = nullptr;
  SkinComponentEntry components[kSkinComponentCount] = {};
};
SkinComponentEntry* GetComponentEntry(AppearanceRecord* record, int32_t i);

// The recolouring methods and the image halving are the palette operations
// (render/appearance/palette_ops.h): method 1 is FlattenPaletteRange (the
// colours are its background), method 2 TintPaletteRange, both in mode 0
// with the parameter as their alpha; the halving is Downsample2x.

void StoreWordAt(uint32_t* address, uint32_t value);
