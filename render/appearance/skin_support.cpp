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

// --- Palette images.

PaletteImage::~PaletteImage() {
  if (texels) HeapFree(texels, kAllocPlain);
  if (palette) HeapFree(palette, kAllocPlain);
}

uint8_t* PaletteImage::LockTexels() {
  if (texels == nullptr) return nullptr;
  ++locks;
  return texels;
}
void PaletteImage::UnlockTexels() {
  if (locks) --locks;
}
uint8_t* PaletteImage::LockPalette() {
  if (palette == nullptr) return nullptr;
  ++locks;
  return palette;
}
void PaletteImage::UnlockPalette() {
  if (locks) --locks;
}

PaletteImage* NewPaletteImage(uint32_t width, uint32_t height, bool indexed) {
  if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF) return nullptr;
  const uint32_t bpp = indexed ? 1 : 4;
  const uint64_t bytes = uint64_t(width) * height * bpp;
  auto* image = NewHeapObject<PaletteImage>();
  if (image == nullptr) return nullptr;
  image->width = width;
  image->height = height;
  image->bytesPerTexel = bpp;
  image->texels = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(bytes), kAllocPlain));
  if (indexed) image->palette = static_cast<uint8_t*>(AllocHeapBlock(kPaletteBytes, kAllocPlain));
  if (image->texels == nullptr || (indexed && image->palette == nullptr)) {
    DeletePaletteImage(image);
    return nullptr;
  }
  std::memset(image->texels, 0, size_t(bytes));
  if (image->palette) std::memset(image->palette, 0, kPaletteBytes);
  return image;
}

void DeletePaletteImage(PaletteImage* image) { DeleteHeapObject(image, 1); }

PaletteImage* LoadPaletteImage(const uint8_t* data, uint32_t size) {
  ByteView view(data, data ? size : 0);
  const auto fail = [](const char* why) -> PaletteImage* {
    EngineLog().error("palette image: {}", why);
    return nullptr;
  };
  if (view.size() < kPaletteImageHeaderBytes) return fail("shorter than its header");
  const uint8_t idLength = view.U8(0).value_or(0);
  const uint8_t mapType = view.U8(1).value_or(0);
  const uint8_t imageType = view.U8(2).value_or(0);
  const uint16_t mapFirst = view.LE16(3).value_or(1);
  const uint16_t mapLength = view.LE16(5).value_or(0);
  const uint8_t mapBits = view.U8(7).value_or(0);
  const uint16_t width = view.LE16(12).value_or(0);
  const uint16_t height = view.LE16(14).value_or(0);
  const uint8_t texelBits = view.U8(16).value_or(0);
  const bool indexed = imageType == 1;
  if (!(indexed && mapType == 1 && mapFirst == 0 && mapLength == kPaletteEntries && mapBits == 32 &&
        texelBits == 8) &&
      !(imageType == 2 && mapType == 0 && texelBits == 32))
    return fail("neither an 8-bit colour-mapped nor a 32-bit image");
  if (width == 0 || height == 0) return fail("an empty image");
  const uint64_t paletteAt = kPaletteImageHeaderBytes + uint64_t(idLength);
  const uint64_t texelsAt = paletteAt + (indexed ? kPaletteBytes : 0);
  const uint64_t texelBytes = uint64_t(width) * height * (indexed ? 1 : 4);
  if (texelsAt + texelBytes > view.size()) return fail("cut short");
  PaletteImage* image = NewPaletteImage(width, height, indexed);
  if (image == nullptr) return fail("no room on the heap");
  const auto argb = [](const uint8_t* bgra, uint8_t* out) {
    out[0] = bgra[3];
    out[1] = bgra[2];
    out[2] = bgra[1];
    out[3] = bgra[0];
  };
  if (indexed)
    for (uint32_t i = 0; i < kPaletteEntries; ++i) argb(data + paletteAt + 4 * i, image->palette + 4 * i);
  std::memcpy(image->texels, data + texelsAt, size_t(texelBytes));  // 32-bit texels keep the file's order
  return image;
}

// --- Asset holders.

void ReleaseHeldBlocks(AssetHolder* holder) {
  if (holder == nullptr) return;
  if (holder->graphics) DeletePaletteImage(holder->graphics);
  holder->graphics = nullptr;
  if (holder->data) HeapFree(holder->data, kAllocPlain);
  holder->data = nullptr;
  holder->size = 0;
}

void LoadAssetFromPack(AssetHolder* holder, const PachHandle* view, int32_t index) {
  if (holder == nullptr) return;
  ReleaseHeldBlocks(holder);
  holder->size = PachEntryUnpackedSize(view, index);
  holder->data = PachExtractEntry(view, index);
  if (holder->data == nullptr) {
    holder->size = 0;
    return;
  }
  holder->graphics = LoadPaletteImage(holder->data, holder->size);
}

PaletteImage* GetHeldImage(const AssetHolder* holder) { return holder ? holder->graphics : nullptr; }
uint32_t GetHeldImageWidth(const AssetHolder* holder) {
  const PaletteImage* image = GetHeldImage(holder);
  return image ? image->width : 0;
}
uint32_t GetHeldImageHeight(const AssetHolder* holder) {
  const PaletteImage* image = GetHeldImage(holder);
  return image ? image->height : 0;
}

// --- Appearance record.

SkinComponentEntry* GetComponentEntry(AppearanceRecord* record, int32_t i) {
  return record && i >= 0 && uint32_t(i) < kSkinComponentCount ? &record->components[i] : nullptr;
}

void StoreWordAt(uint32_t* address, uint32_t value) {
  if (address) *address = value;
}

// --- Skin texture set.

void InitSkinTextureSet(SkinTextureSet* set) { *set = SkinTextureSet{}; }

void ConfigureSkinTextureSet(SkinTextureSet* set, uint32_t kind, uint32_t, uint32_t buffers, uint32_t records,
                             const SkinTextureDescription* table) {
  if (set == nullptr || kind > 1 || table == nullptr) return;
  SkinTextureKind& k = set->kinds[kind];
  k.bufferCount = std::min(buffers, 2u);
  k.recordCount = records;
  k.records = static_cast<SkinTextureRecord*>(
      AllocHeapBlock(uint32_t(records * sizeof(SkinTextureRecord)), kAllocArray));
  if (k.records == nullptr) {
    k.recordCount = 0;
    return;
  }
  for (uint32_t r = 0; r < records; ++r) new (&k.records[r]) SkinTextureRecord();
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = GetGraphicsDevice(renderer);
  if (device == nullptr) return;
  AcquireGraphicsDevice(renderer);
  for (uint32_t r = 0; r < records; ++r) {
    const SkinTextureDescription& d = table[r];
    k.records[r].format = d.format;
    k.records[r].id = int32_t(r);
    for (uint32_t b = 0; b < k.bufferCount; ++b) {
      ScopedThreadHeap heap(d.heap);
      TextureObject* object = AllocRenderItem();
      if (object == nullptr) continue;
      d3d::Texture* texture = device->CreateTexture(d.width, d.height, d.levels, d.usage, d.format, 0, 0,
                                                    d3d::kResourceTypeTexture);
      if (texture == nullptr) {
        TextureObjectDelete(object, 1);
        continue;
      }
      const uint32_t sizes[2] = {d.width, d.height};
      object->WrapTexture(int32_t(r), texture, sizes);
      k.records[r].textures[b] = object;
    }
  }
  ReleaseGraphicsDevice(renderer);
}

TextureObject* GetSkinSetTexture(const SkinTextureSet* set, uint32_t kind, uint32_t index, uint32_t buffer) {
  if (set == nullptr || kind > 1) return nullptr;
  const SkinTextureKind& k = set->kinds[kind];
  const uint64_t r = kind == 1 ? uint64_t(set->baseIndex) + index : index;
  if (k.records == nullptr || r >= k.recordCount || buffer >= k.bufferCount) return nullptr;
  return k.records[r].textures[buffer];
}

uint32_t GetSkinSetTextureFormat(const SkinTextureSet* set, uint32_t kind, uint32_t index) {
  if (set == nullptr || kind > 1) return 0;
  const SkinTextureKind& k = set->kinds[kind];
  return k.records && index < k.recordCount ? k.records[index].format : 0;
}

void ReleaseSkinTextureSetKind(SkinTextureSet* set, uint32_t kind) {
  if (set == nullptr || kind > 1) return;
  SkinTextureKind& k = set->kinds[kind];
  for (uint32_t r = 0; k.records && r < k.recordCount; ++r) {
    for (TextureObject*& t : k.records[r].textures) {
      if (t == nullptr) continue;
      t->ReleaseTextures();
      TextureObjectDelete(t, 1);
      t = nullptr;
    }
    k.records[r] = SkinTextureRecord{};
  }
  if (k.records) HeapFree(k.records, kAllocArray);
  k = SkinTextureKind{};
}

void DestroySkinTextureSet(SkinTextureSet* set) {
  ReleaseSkinTextureSetKind(set, 1);
  ReleaseSkinTextureSetKind(set, 0);
}

void BindSkinSetTexture(SkinTextureSet* set, uint32_t kind, uint32_t index, uint32_t buffer,
                        const char descriptor[16], int32_t entry, GraphicsResource* target) {
  TextureObject* texture = GetSkinSetTexture(set, kind, index, buffer);
  d3d::Texture* d3dTexture = texture ? texture->Get2DTexture() : nullptr;
  if (d3dTexture == nullptr || target == nullptr) return;
  // The target owns what it is given and releases it with itself: it gets
  // a binding object of its own over the same texture, holding a reference
  // of its own, so that target and set each release theirs.
  TextureObject* binding = AllocRenderItem();
  if (binding == nullptr) return;
  d3dTexture->AddRef();
  const uint32_t sizes[2] = {texture->textureWidth, texture->textureHeight};
  binding->WrapTexture(texture->index, d3dTexture, sizes);
  std::memcpy(binding->name, descriptor, 16);
  GraphicsResourceSetEntry(target, binding, entry);
}
