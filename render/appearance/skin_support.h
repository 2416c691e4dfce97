// What the character skin needs of its neighbours, as far as it uses them:
// the skin texture set (the motion code's), the palette images and their
// file form, the asset holders that keep them, the appearance record,
// descriptor and rule lookup (the game state's), and the word store of the
// record screens.
//
// Palette entries and the skin's texels are four bytes: alpha, red, green,
// blue. The texels of 32-bit images keep their file's order (blue, green,
// red, alpha): the skin's copies reverse them.
#pragma once

#include <cstdint>

#include "render/appearance/appearance_data.h"

class TextureObject;
class GraphicsResource;
struct PachHandle;

// --- Palette images: 8-bit indices with a 256-entry palette, or 32-bit
// texels. Rows follow each other without gaps (row length = width).
class PaletteImage {
 public:
  PaletteImage() = default;
  virtual ~PaletteImage();
  PaletteImage(const PaletteImage&) = delete;
  PaletteImage& operator=(const PaletteImage&) = delete;

  // Slots 12 and 13: the texels (null when the image has none), then done.
  virtual uint8_t* LockTexels();
  virtual void UnlockTexels();
  // Slots 18 and 19: the 256 four-byte palette entries (null for a 32-bit
  // image), then done.
  virtual uint8_t* LockPalette();
  virtual void UnlockPalette();

  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bytesPerTexel = 0;  // 1 (indexed) or 4
  uint8_t* texels = nullptr;   // engine-heap blocks (plain kind) the image owns
  uint8_t* palette = nullptr;
  uint32_t locks = 0;  // locks not yet unlocked
};

// The file form of the images (a TGA-style header, little-endian): 18
// bytes {id length 0, colour-map type (1 with a palette), image type (1
// colour-mapped, 2 true colour), first entry u16 0, entries u16 256, entry
// bits 32, x and y origin u16, width u16, height u16, texel bits 8 or 32,
// descriptor 0x28 (top-left origin, 8 alpha bits)}, then the palette and the
// texels, each four-byte value stored blue, green, red, alpha (palette
// entries are turned into alpha, red, green, blue; 32-bit texels are kept).
inline constexpr uint32_t kPaletteImageHeaderBytes = 18;
// The image of the file on the calling thread's current heap, or null (the
// reason logged) for a file that is not one or is cut short.
PaletteImage* LoadPaletteImage(const uint8_t* data, uint32_t size);
// An image of the given shape with zeroed texels (and palette); null when
// the heap has no room or the shape is empty.
PaletteImage* NewPaletteImage(uint32_t width, uint32_t height, bool indexed);
void DeletePaletteImage(PaletteImage* image);

// --- Asset holders: one pack entry unpacked (a plain block of the current
// heap) and its graphics object, the palette image read from it. A holder
// whose entry is no image keeps the data without a graphics object. The
// game state's item entries fill them by phase; the skin reads their images.
struct AssetHolder {
  PaletteImage* graphics = nullptr;
  uint8_t* data = nullptr;
  uint32_t size = 0;
};
// Releases what the holder held, then holds pack entry `index` unpacked and
// the image read from it (each null when it cannot be had).
void LoadAssetFromPack(AssetHolder* holder, const PachHandle* view, int32_t index);
// Deletes the image and frees the data block; the holder stays.
void ReleaseHeldBlocks(AssetHolder* holder);
// The holder's image: null for no holder or a holder without one.
PaletteImage* GetHeldImage(const AssetHolder* holder);
// The image's width / height word, 0 for a holder without an image.
uint32_t GetHeldImageWidth(const AssetHolder* holder);
uint32_t GetHeldImageHeight(const AssetHolder* holder);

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
  AssetHolder* baseImage;
  AssetHolder* detailImage;
  AssetHolder* thirdImage;
  AssetHolder* fourthImage;
  AssetHolder* layerImages[kSkinLayerCount];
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

// --- The skin texture set: per set kind (0 device textures, 1 work
// textures) a record count, a buffer count and records {state, id, format,
// a texture object per buffer}; the base index word offsets set kind 1's
// indices.
struct SkinTextureRecord {
  uint32_t state = 2;
  int32_t id = -1;
  uint32_t format = 0;
  TextureObject* textures[2] = {};
};
struct SkinTextureKind {
  uint32_t recordCount = 0;
  uint32_t bufferCount = 0;
  SkinTextureRecord* records = nullptr;  // array kind
};
struct SkinTextureSet {
  uint32_t baseIndex = 0;
  SkinTextureKind kinds[2];
};
void InitSkinTextureSet(SkinTextureSet* set);
// Stores the counts, allocates the records and creates, per record and
// buffer, the texture its 28-byte description asks for on the
// description's heap (under the device lock): a texture object holding a
// Direct3D texture of that size, format, usage and level count. A texture
// that cannot be made leaves its place null.
void ConfigureSkinTextureSet(SkinTextureSet* set, uint32_t kind, uint32_t eight, uint32_t buffers,
                             uint32_t records, const SkinTextureDescription* table);
// Null outside the kind's records or buffers.
TextureObject* GetSkinSetTexture(const SkinTextureSet* set, uint32_t kind, uint32_t index, uint32_t buffer);
uint32_t GetSkinSetTextureFormat(const SkinTextureSet* set, uint32_t kind, uint32_t index);
// Every texture of the kind released and deleted, the records freed, the
// kind's counts cleared.
void ReleaseSkinTextureSetKind(SkinTextureSet* set, uint32_t kind);
void DestroySkinTextureSet(SkinTextureSet* set);
// Binds the texture into entry i of the target: the target owns what it is
// bound, so it gets a binding object of its own (a texture object over the
// same Direct3D texture, with a reference of its own) that carries the
// 16-byte descriptor as its name. Nothing without the texture or target.
void BindSkinSetTexture(SkinTextureSet* set, uint32_t kind, uint32_t index, uint32_t buffer,
                        const char descriptor[16], int32_t entry, GraphicsResource* target);
