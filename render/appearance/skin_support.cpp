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
