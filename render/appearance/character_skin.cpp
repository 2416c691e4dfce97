/*
 * Gives a character skin its textures and carries painted texels to the device. The constructor
 * fills the skin's own description tables and requests the pack; when the data arrives, OnData
 * builds the render items and then both texture groups. After painting, UploadSkinTextures reads
 * group 1, buffer 0, and writes group 0 at bufferIndexB, converting by format and filling the
 * smaller levels. BindSkinToTarget uses that same index, so a FlipSkinBuffers call between upload
 * and bind would bind the other buffer. Code that touches the device takes its lock, unless the
 * thread already holds it.
 */
#include "render/appearance/character_skin.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/text/string_utils.h"
#include "render/appearance/palette_ops.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/texture_object.h"
#include "sdk/d3dx/surface_compression.h"

namespace {

// The level count and heap set here are defaults. ConfigureSkinTextures overwrites both for kind 0
// and the device level count for kind 1; kind 2 builds from the defaults as they stand.
ItemCreationRecord Description(uint32_t table, uint32_t size, uint32_t format) {
  return ItemCreationRecord{.table = int32_t(table),
                            .kind = kSkinTextureKind,
                            .format = int32_t(format),
                            .width = size,
                            .height = size,
                            .renderMode = kSkinDefaultLevels,  // the level count
                            .heap = kSkinDefaultHeap};
}

// One group of the texture set from its description table, on the device.
void BuildSkinGroup(CharacterSkin* skin, int32_t g, uint32_t buffers, uint32_t records,
                    const ItemCreationRecord* table) {
  BuildItemSlotGroup(&skin->textureSet, g, int32_t(kSkinTextureCount), int32_t(buffers), int32_t(records),
                     table);
}

// The level's texels into the locked level: rows one by one when the
// pitch is wider than a row, else at once.
void CopyLevel(const uint8_t* source, uint32_t width, uint32_t height, const d3d::LockedRect& locked) {
  // Texels are four bytes, so a 256-texel row is 1024 bytes. With a pitch of 1280, one block copy
  // would shift each row after the first, hence the row loop; with a pitch of 1024 the whole level
  // goes over in one copy.
  const uint32_t row = width * 4;
  auto* d = static_cast<uint8_t*>(locked.bits);
  if (uint32_t(locked.pitch) > row) {
    for (uint32_t y = 0; y < height; ++y)
      std::memcpy(d + size_t(y) * locked.pitch, source + size_t(y) * row, row);
  } else {
    std::memcpy(d, source, size_t(row) * height);
  }
}

// The level loop of both uploads: level 0 from the work texels, later levels
// halved from the one before on heap A; `write` puts one level into the
// locked destination.
template <typename Write>
void UploadLevels(CharacterSkin* skin, TextureObject* device, TextureObject* work, Write write) {
  d3d::Device* d3dDevice = GetGraphicsDevice(gRenderer.load());
  auto* texture = device && device->GetTexture() && device->GetTexture()->kind() == d3d::ResourceKind::Texture
                      ? static_cast<d3d::Texture*>(device->GetTexture())
                      : nullptr;
  // Nothing is locked or allocated yet, so these early returns have nothing to undo. Past the work
  // lock below, every exit from the loop must be a break, to reach the free and the unlock at the
  // end.
  if (d3dDevice == nullptr || texture == nullptr || work == nullptr) return;
  uint32_t width = device->textureWidth, height = device->textureHeight;
  // Mended: the work texels are read as a width x height image; a work
  // texture of another size is not uploaded.
  if (work->textureWidth != width || work->textureHeight != height || width == 0 || height == 0) return;
  auto* workTexels = static_cast<uint8_t*>(work->LockTextureBits());
  if (workTexels == nullptr) return;
  uint8_t* level = workTexels;
  uint32_t levelWidth = width, levelHeight = height;  // of `level`
  // width and height are the size of the level being written, levelWidth and levelHeight the size
  // of the texels in `level`. From 256 x 256, pass 1 starts with width 128 and levelWidth 256,
  // allocates 128 x 128 x 4 = 65536 bytes, halves into them, and then both sizes agree again
  // before write runs.
  for (uint32_t l = 0; l < skin->levelCount; ++l) {
    if (l > 0) {
      // Mended: a level of one row or column has no halving; the levels end.
      if (levelWidth < 2 || levelHeight < 2) break;
      uint8_t* halved = nullptr;
      {
        // The heap choice lasts for this allocation alone; the writer below runs with the thread's
        // earlier heap back in place.
        ScopedThreadHeap heap(GetWordA(skin->owner));
        SetHeapAllocMode(1);
        // The product is taken in 64 bits so that it cannot wrap to a small size; anything too
        // large for the limit becomes the largest 32-bit request.
        const uint64_t bytes = uint64_t(width) * height * 4;
        halved = static_cast<uint8_t*>(
            AllocHeapBlock(bytes > 0x3FFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes), kAllocArray));
      }
      if (halved == nullptr) break;  // mended: no buffer, no further levels
      Downsample2x(halved, levelWidth, levelHeight, level);
      // The previous level is needed until the halving has read it. Level 0 is the work texture's
      // own locked memory and must not go to HeapFree, hence the comparison.
      if (level != workTexels) HeapFree(level, kAllocArray);
      level = halved;
      levelWidth /= 2;
      levelHeight /= 2;
    }
    d3d::LockedRect locked;
    if (d3d::Failed(d3dDevice->LockRect(texture, l, &locked, nullptr, 0))) break;  // mended: stop
    write(level, width, height, locked);
    d3dDevice->UnlockRect(texture, l);
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
  }
  // Frees the last halved buffer, whether the loop ran out or broke off; when just level 0 was
  // written there is none.
  if (level != workTexels) HeapFree(level, kAllocArray);
  work->UnlockTexture();
}

}  // namespace

// The object's own release runs while its blocks still exist. Clearing each pointer means a second
// call finds no block to free twice.
void ReleaseHeldBlocks(SkinHeldObject* object) {
  if (object == nullptr) return;
  object->ReleaseHeld();
  for (void*& block : object->heldBlocks) {
    if (block) HeapFree(block, kAllocPlain);
    block = nullptr;
  }
}

CharacterSkin::CharacterSkin(CharacterStateObject* owner, uint32_t kind, uint32_t renderMode,
                             uint32_t levelCount)
    : owner(owner), kind(kind), renderMode(renderMode), levelCount(levelCount) {
  // In the two-per-texture layout, record i describes texture i / 2, so records 6 and 7 both
  // belong to texture 3. For kind 0 the records past the first kSkinTableD1Records are filled too,
  // but its group is built without them.
  InitItemSlotGroups(&textureSet);
  // D1: one record per texture; D2: two per texture (both buffers).
  for (uint32_t i = 0; i < kSkinTableD2Records; ++i)
    deviceTable[i] = kind == 0 && i < kSkinTableD1Records
                         ? Description(i, kSkinSizes[i], kSkinFormatArgbTiled)
                         : Description(i / 2, kSkinSizes[i / 2], SkinD2Format(i / 2));
  for (uint32_t i = 0; i < kSkinTableW1Records; ++i)
    workTable[i] = Description(i, kSkinSizes[i], kSkinFormatArgbLinear);
  // The tables are filled before the load is requested because the load step builds the textures
  // from them. An unknown kind requests no pack.
  if (kind < kSkinKindCount) {
    ResourceHandleLoad(this, kSkinResourceName, nullptr);
    // Kind 0 has a single device buffer, slot 0, while the member starts at 1; uploads and binds
    // look textures up by this index.
    if (kind == 0) bufferIndexB = 0;
  }
}

// A null render item may be one that BindSkinToTarget handed to a target, which owns it from then
// on. The targets array is not touched here, since the skin does not own those objects.
CharacterSkin::~CharacterSkin() {
  ResourceHandleDestroy(this);  // no completion may reach the skin from here on
  for (TextureObject*& item : renderItems) {
    if (item) {
      item->ReleaseTextures();
      TextureObjectDelete(item, 1);
    }
    item = nullptr;
  }
  if (thirdRenderItem) {
    thirdRenderItem->ReleaseTextures();
    TextureObjectDelete(thirdRenderItem, 1);
  }
  thirdRenderItem = nullptr;
  for (int i = 1; i >= 0; --i) {
    if (heldObjects[i]) {
      ReleaseHeldBlocks(heldObjects[i]);
      DeleteHeapObject(heldObjects[i], 1);
    }
    heldObjects[i] = nullptr;
  }
  ReleaseItemSlotGroup(&textureSet, 1);
  ReleaseItemSlotGroup(&textureSet, 0);
  for (GraphicsResource*& r : graphicsResources) {
    if (r) {
      GraphicsResourceRelease(r);
      GraphicsResourceDelete(r, 1);
    }
    r = nullptr;
  }
  ReleaseItemSlotGroups(&textureSet);
}

uint32_t CharacterSkin::OnData(uint8_t* buffer, uint32_t size) {
  return LoadCharacterSkinPack(this, buffer, size);
}

// Builds in place, so the memory must be large enough and aligned for a CharacterSkin; null memory
// gives null.
CharacterSkin* ConstructCharacterSkin(void* memory, CharacterStateObject* owner, uint32_t kind,
                                      uint32_t renderMode, uint32_t levelCount) {
  return memory ? new (memory) CharacterSkin(owner, kind, renderMode, levelCount) : nullptr;
}

CharacterSkin* DeleteCharacterSkin(CharacterSkin* skin, uint32_t flags) {
  return DeleteHeapObject(skin, flags);
}

TextureObject* GetSkinTexture(const CharacterSkin* skin, int32_t g, uint32_t index, uint32_t buffer) {
  // The slot lookup takes signed numbers; a larger unsigned value would turn negative in the casts
  // below.
  if (skin == nullptr || index > uint32_t(INT32_MAX) || buffer > uint32_t(INT32_MAX)) return nullptr;
  // Both groups hold render items only (the description tables' kind).
  return static_cast<TextureObject*>(GetItemSlotItem(&skin->textureSet, g, int32_t(index), int32_t(buffer)));
}

uint32_t LoadCharacterSkinPack(CharacterSkin* skin, uint8_t* data, uint32_t size) {
  PachHandle pack;
  // The pack handle must stay open until the render items have been read from it. The inner block
  // puts the thread's previous heap back before the handle is released.
  PachOpen(&pack, data, size, skin->ownsLoadedBuffer);
  {
    ScopedThreadHeap heap(GetWordA(skin->owner));
    SetHeapAllocMode(1);
    CreateSkinRenderItems(skin, &pack);
    ConfigureSkinTextures(skin);
  }
  PachRelease(&pack);
  return 0;
}

void CreateSkinRenderItems(CharacterSkin* skin, const PachHandle* pack) {
  ScopedThreadHeap heapB(GetStateHeapIndex(skin->owner));
  // The mip level setting is global, so it is saved here and restored at the end; an early return
  // added in between would leave this skin's value in force for other textures.
  const uint32_t savedMode = GetImageTextureMipLevels();  // the global render mode
  SetImageTextureMipLevels(skin->renderMode);
  Name16 name;
  CopyName16(&name, kSkinItemName);
  Renderer* renderer = gRenderer.load();
  AcquireGraphicsDevice(renderer);
  uint8_t* data = nullptr;
  int32_t index = -1;
  {
    // The extracted image is temporary and goes on a different heap from the render items. The
    // block ends before the items are allocated, so those land on the owner's heap B.
    ScopedThreadHeap last(LastHeapIndex());
    SetHeapAllocMode(1);
    index = PachFindEntry(pack, kSkinItemEntryKey);
    if (index >= 0) data = PachExtractEntry(pack, index);
  }
  // Kinds 1 and 2 build both items from the same extracted image, which is why it is freed after
  // the loop.
  const uint32_t itemCount = skin->kind == 1 || skin->kind == 2 ? 2 : 1;
  for (uint32_t i = 0; i < itemCount; ++i) {
    TextureObject* item = AllocRenderItem();
    if (item) {
      const int32_t again = PachFindEntry(pack, kSkinItemEntryKey);
      // If the entry was not found or not extracted, the size is 0 and the item is still built and
      // stored, with null data.
      const uint32_t bytes = again >= 0 && data ? PachEntryUnpackedSize(pack, again) : 0;
      item->BuildTextureFromImage(int32_t(kSkinItemDataKind), data, bytes, 0);
      std::memcpy(item->name, name.text, 16);
    }
    skin->renderItems[i] = item;
  }
  if (data) HeapFree(data, kAllocPlain);
  ReleaseGraphicsDevice(renderer);
  SetImageTextureMipLevels(savedMode);
}

void ConfigureSkinTextures(CharacterSkin* skin) {
  if (skin->kind >= kSkinKindCount) return;
  // The textures are made on the device, which the render thread uses too.
  Renderer* renderer = gRenderer.load();
  // The lock is taken and given back here only if this thread did not hold it already, so a
  // caller's own hold survives the call.
  const bool held = OwnsGraphicsDevice(renderer);
  if (!held) AcquireGraphicsDevice(renderer);
  switch (skin->kind) {
    case 0:
      for (uint32_t i = 0; i < kSkinTableD1Records; ++i) {
        skin->deviceTable[i].renderMode = skin->levelCount;
        skin->deviceTable[i].heap = GetStateHeapIndex(skin->owner);
      }
      BuildSkinGroup(skin, 0, 1, kSkinTableD1Records, skin->deviceTable);
      break;
    case 1:
      // Unlike kind 0, this sets the level count alone and leaves the heap at its default.
      for (ItemCreationRecord& d : skin->deviceTable) d.renderMode = skin->levelCount;
      BuildSkinGroup(skin, 0, 2, kSkinTableD2Records, skin->deviceTable);
      break;
    default:
      BuildSkinGroup(skin, 0, 2, kSkinTableD2Kind2Records, skin->deviceTable);
      break;
  }
  if (skin->kind == 0) {
    const int32_t work = GetStateWorkHeapIndex(skin->owner);
    // A work heap index of -1 means the owner has none, and heap A is used instead.
    const uint32_t heap = work == -1 ? GetWordA(skin->owner) : uint32_t(work);
    for (ItemCreationRecord& d : skin->workTable) {
      d.renderMode = skin->levelCount;
      d.heap = heap;
    }
    BuildSkinGroup(skin, 1, 1, kSkinTableW1Records, skin->workTable);
  } else {
    BuildSkinGroup(skin, 1, 1, skin->kind == 1 ? kSkinTableW2Records : kSkinTableW2Kind2Records,
                   skin->workTable);
  }
  if (!held) ReleaseGraphicsDevice(renderer);
}

void UploadSkinTextures(CharacterSkin* skin) {
  if (skin == nullptr) return;
  // Declared before the lock is taken, this counts the run on leaving the function, after the
  // textures are written and the lock is given back. The release order lets a thread that reads
  // the new count with acquire also see those writes.
  struct Count {
    CharacterSkin* skin;
    ~Count() { skin->uploadRuns.fetch_add(1, std::memory_order_release); }
  } count{skin};
  // The levels are locked and written under the device lock (the finishing
  // job runs on the I/O service thread while the render thread draws).
  Renderer* renderer = gRenderer.load();
  const bool held = OwnsGraphicsDevice(renderer);
  if (!held) AcquireGraphicsDevice(renderer);
  for (uint32_t i = 0; i < kSkinTextureCount; ++i) {
    // The work group has one buffer for every kind, so its buffer number is fixed at 0.
    TextureObject* work = GetSkinTexture(skin, 1, i, 0);
    TextureObject* device = GetSkinTexture(skin, 0, i, skin->bufferIndexB);
    const uint32_t format = uint32_t(GetItemSlotTableFormat(&skin->textureSet, 0, int32_t(i)));
    if (format == kSkinFormatArgbTiled || format == kSkinFormatArgbLinear)
      UploadArgbTexture(skin, device, work);
    else if (format == kSkinFormatDxt5 || format == kSkinFormatDxt1)
      UploadCompressedTexture(skin, device, format, work);
  }
  if (!held) ReleaseGraphicsDevice(renderer);
}

void UploadArgbTexture(CharacterSkin* skin, TextureObject* device, TextureObject* work) {
  UploadLevels(skin, device, work,
               [](const uint8_t* level, uint32_t w, uint32_t h, const d3d::LockedRect& locked) {
                 CopyLevel(level, w, h, locked);
               });
}

void UploadCompressedTexture(CharacterSkin* skin, TextureObject* device, uint32_t format,
                             TextureObject* work) {
  // Any format other than DXT5 is treated as DXT1 here; UploadSkinTextures calls this for those
  // two formats alone.
  const uint32_t destination = format == kSkinFormatDxt5 ? d3dx::kFormatDxt5 : d3dx::kFormatDxt1;
  UploadLevels(skin, device, work,
               [&](const uint8_t* level, uint32_t w, uint32_t h, const d3d::LockedRect& locked) {
                 // Sets the heap for whatever the compressor allocates on this thread. The source
                 // pitch is w * 4 because the levels are tightly packed.
                 ScopedThreadHeap heap(kSkinCompressionHeap);
                 d3dx::CompressSurface(locked.bits, uint32_t(locked.pitch), w, h, destination, nullptr, level,
                                       w * 4, d3dx::kFormatLinearA8R8G8B8, nullptr, kSkinCompressionFlags,
                                       kSkinAlphaReference);
               });
}

void BindSkinToTarget(CharacterSkin* skin, GraphicsResource* target) {
  // A target that already has its table is left as it is: no textures bound, no render item handed
  // over and no entry made in targets.
  if (skin == nullptr || target == nullptr || target->refs != nullptr) return;
  ScopedThreadHeap heap(GetStateHeapIndex(skin->owner));
  GraphicsResourceAllocArray(target, int32_t(kSkinTargetEntries));
  for (uint32_t i = 0; i < kSkinTextureCount; ++i)
    BindItemSlotToRenderer(&skin->textureSet, 0, int32_t(i), int32_t(skin->bufferIndexB),
                           reinterpret_cast<const uint8_t*>(kSkinBindingNames[i]), int32_t(i), target);
  // The reference names the slot itself, so clearing it below empties the skin's slot. With two
  // items, the first bound target gets item 0 and the next gets item 1. The item's entry follows
  // the textures, at index kSkinTextureCount.
  TextureObject*& item = skin->renderItems[0] ? skin->renderItems[0] : skin->renderItems[1];
  if (item) {
    GraphicsResourceSetEntry(target, item, int32_t(kSkinTextureCount));
    item = nullptr;  // the target owns it now
  }
  skin->targets[skin->bufferIndexB & 1] = target;
}

void FlipSkinBuffers(CharacterSkin* skin) {
  if (skin == nullptr) return;
  // Subtracting 1 and masking toggles the index: 1 becomes 0, and 0 wraps to all ones and is
  // masked to 1. From the starting values A = 0 and B = 1 the two stay opposite after every flip.
  skin->bufferIndexA = (skin->bufferIndexA - 1) & 1;
  skin->bufferIndexB = (skin->bufferIndexB - 1) & 1;
}

void SetSkinTextureBase(CharacterSkin* skin, uint32_t value) {
  if (skin) StoreWordAt(reinterpret_cast<uint32_t*>(&skin->textureSet.groupOneBase), value);
}

void ResetSkinPass(CharacterSkin* skin, uint32_t pass) {
  if (skin) skin->passNumber = pass;
}
