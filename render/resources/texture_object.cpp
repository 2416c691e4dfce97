/*
 * Fills texture objects from image files, descriptions or existing textures, and routes their
 * release away from the GPU's current work. The mip-level setting is one process-wide value read
 * at creation, so a loader must set it before building and restore it after. Release goes to the
 * installed append, else to the deferred queue, else straight to the device. Destruction releases
 * nothing, so ReleaseTextures has to run before an object is deleted.
 */
#include "render/resources/texture_object.h"

#include <atomic>

#include "engine/core/heap_object.h"
#include "render/context/deferred_release_queue.h"
#include "render/renderer.h"
#include "render/resources/resources_data.h"
#include "sdk/d3dx/texture_from_memory.h"

namespace {

// Written by loaders around their own loads and by the render thread's
// type-58 replay around its creation; each puts the old value back.
std::atomic<uint32_t> gImageTextureMipLevels{kInitialImageTextureMipLevels};
std::atomic<TextureReleaseAppend> gTextureReleaseAppend{nullptr};

d3d::Device* CurrentDevice() {
  Renderer* renderer = gRenderer.load();
  return renderer ? GetGraphicsDevice(renderer) : nullptr;
}

void HandOver(uint32_t list, d3d::BaseTexture* texture) {
  if (!texture) return;
  if (TextureReleaseAppend append = gTextureReleaseAppend.load()) {
    append(list, texture);
  } else if (DeferredReleaseQueue* queue = gDeferredReleaseQueue) {
    // Recorded commands may still use the texture: the render thread
    // releases it when it drains the list.
    if (list == kReleaseListCube)
      LockedAppendCubeTexture(queue, texture);
    else if (list == kReleaseListVolume)
      LockedAppendVolumeTexture(queue, texture);
    else
      LockedAppendA(queue, texture);
  } else if (d3d::Device* device = CurrentDevice()) {
    // No render thread queue: released at once, under the device lock like
    // any other device call.
    Renderer* renderer = gRenderer.load();
    // The calling thread may already hold the device. Only a hold taken here is given back, so the
    // caller's own stays in force.
    const bool held = OwnsGraphicsDevice(renderer);
    if (!held) AcquireGraphicsDevice(renderer);
    device->Release(texture);
    if (!held) ReleaseGraphicsDevice(renderer);
  } else {
    texture->Release();
  }
}

}  // namespace

TextureObject::TextureObject() = default;
TextureObject::~TextureObject() = default;

void TextureObject::BuildTextureFromImage(int32_t id, const uint8_t* data, uint32_t size,
                                          uint32_t textureKind) {
  d3d::Device* device = CurrentDevice();
  // Left 0 x 0 when the library fails before it has read the file.
  d3dx::ImageInfo info{};
  const uint32_t levels = GetImageTextureMipLevels();
  using d3dx::kDefault;
  switch (textureKind) {
    case kTextureKind2D:
      d3dx::CreateTexture2DFromMemory(device, data, size, kDefault, kDefault, levels, 0, kDefault, 0,
                                      d3dx::kFilterLinear, kDefault, 0, &info, nullptr, &texture2D);
      break;
    case kTextureKindCube:
      d3dx::CreateCubeTextureFromMemory(device, data, size, kDefault, levels, 0, kDefault, 0,
                                        d3dx::kFilterLinear, kDefault, 0, &info, nullptr, &cubeTexture);
      break;
    case kTextureKindVolume:
      d3dx::CreateVolumeTextureFromMemory(device, data, size, kDefault, kDefault, kDefault, levels, 0,
                                          kDefault, 0, d3dx::kFilterLinear, kDefault, 0, &info, nullptr,
                                          &volumeTexture);
      break;
    default:
      break;
  }
  // Stored even when creation failed: the object then has its id and kind but a null texture,
  // which SetTextureOnSampler skips.
  index = id;
  textureWidth = imageWidth = info.width;
  textureHeight = imageHeight = info.height;
  kind = textureKind;
}

// Overwrites texture2D without releasing it, so an earlier texture must be released first. The
// kind is left alone, and SetTextureOnSampler uses the wrapped texture only while the kind is
// kTextureKind2D. Without sizes the old ones remain.
void TextureObject::WrapTexture(int32_t id, d3d::Texture* texture, const uint32_t* sizes) {
  texture2D = texture;
  index = id;
  if (sizes) {
    textureWidth = imageWidth = sizes[0];
    textureHeight = imageHeight = sizes[1];
  }
}

d3d::BaseTexture* TextureObject::GetTexture() {
  if (texture2D) return texture2D;
  if (volumeTexture) return volumeTexture;
  return cubeTexture;
}

// For example {7, 256, 128, format, x, usage} gives id 7 and 256 x 128 in both size pairs; x is
// not read. Id and sizes are stored even when there is no device to make the texture.
void TextureObject::CreateEmptyTexture(const uint32_t description[6]) {
  const uint32_t width = description[1], height = description[2];
  if (d3d::Device* device = CurrentDevice())
    texture2D = device->CreateTexture(width, height, GetImageTextureMipLevels(), description[5],
                                      description[3], 0, 0, d3d::kResourceTypeTexture);
  index = int32_t(description[0]);
  textureWidth = imageWidth = width;
  textureHeight = imageHeight = height;
}

void TextureObject::ReleaseTextures() {
  HandOver(kReleaseList2D, texture2D);
  HandOver(kReleaseListCube, cubeTexture);
  HandOver(kReleaseListVolume, volumeTexture);
  // Cleared so that a second call hands nothing over twice; HandOver ignores null.
  texture2D = nullptr;
  cubeTexture = nullptr;
  volumeTexture = nullptr;
}

// Goes by the kind, unlike GetTexture, which takes the first field that is set. An unknown kind or
// an empty field leaves the sampler as it was.
void TextureObject::SetTextureOnSampler(uint32_t sampler) {
  d3d::BaseTexture* texture = nullptr;
  switch (kind) {
    case kTextureKind2D:
      texture = texture2D;
      break;
    case kTextureKindCube:
      texture = cubeTexture;
      break;
    case kTextureKindVolume:
      texture = volumeTexture;
      break;
    default:
      return;
  }
  if (!texture) return;
  if (d3d::Device* device = CurrentDevice()) device->SetTexture(sampler, texture, d3d::SamplerMask(sampler));
}

void TextureObject::Replaced() {}

// Gives no row pitch; callers that need it use LockTextureRect. A non-null result must be followed
// by UnlockTexture.
void* TextureObject::LockTextureBits() {
  d3d::Device* device = CurrentDevice();
  if (!texture2D || !device) return nullptr;
  d3d::LockedRect locked;
  if (d3d::Failed(device->LockRect(texture2D, 0, &locked, nullptr, 0))) return nullptr;
  return locked.bits;
}

// Leaves out untouched when there is no 2D texture or no device, and does not report a failed
// lock.
void TextureObject::LockTextureRect(d3d::LockedRect* out, uint32_t flags) {
  d3d::Device* device = CurrentDevice();
  if (texture2D && out && device) device->LockRect(texture2D, 0, out, nullptr, flags);
}

void TextureObject::UnlockTexture() {
  d3d::Device* device = CurrentDevice();
  if (texture2D && device) device->UnlockRect(texture2D, 0);
}

// Any flag other than 0 returns at once, without waiting.
void TextureObject::WaitTextureIdle(uint32_t flag) {
  d3d::Device* device = CurrentDevice();
  if (flag == 0 && texture2D && device) device->BlockUntilNotBusy(texture2D);
}

void TextureObjectDelete(TextureObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }

TextureObject* AllocRenderItem() { return NewHeapObject<TextureObject>(); }

void ClearRenderItemHeader(RenderItemHeader* header) {
  header->words[0] = 1;
  header->words[1] = header->words[2] = header->words[3] = 0;
}

void SetImageTextureMipLevels(uint32_t value) {
  // Relaxed order is enough because no other data is published through this value.
  gImageTextureMipLevels.store(value, std::memory_order_relaxed);
}
uint32_t GetImageTextureMipLevels() { return gImageTextureMipLevels.load(std::memory_order_relaxed); }

void SetTextureReleaseAppend(TextureReleaseAppend append) { gTextureReleaseAppend.store(append); }
