/*
 * Builds a heap object holding a graphics resource from a block of bytes: a view over the bytes
 * gives the entry count, the resource's array is sized to it, and the entries are then added. An
 * empty set or a failed allocation answers null.
 */
#include "render/resources/resource_pair_creator.h"

#include "engine/core/heap_object.h"
#include "render/resources/texture_object.h"

namespace {

// The texture setting the pair's resources are made with.
constexpr uint32_t kResourcePairMipLevels = 3;

}  // namespace

ResourcePairObject* CreateResourcePairResource(const uint8_t* data, uint32_t size, uint32_t flag) {
  GraphicsResourceSet view;
  GraphicsResourceSetInit(&view, data, size);
  ResourcePairResource* made = nullptr;
  const int32_t count = GraphicsResourceSetCount(&view);
  if (count != 0) {
    const uint32_t saved = GetImageTextureMipLevels();
    SetImageTextureMipLevels(kResourcePairMipLevels);
    made = NewHeapObject<ResourcePairResource>();
    if (made != nullptr) {
      GraphicsResourceAllocArray(&made->resource, count);
      GraphicsResourceAddFromSet(&made->resource, &view, 0, flag);
    }
    // Put back after a failed allocation too, so textures made later keep the caller's setting.
    SetImageTextureMipLevels(saved);
  }
  GraphicsResourceSetRelease(&view);
  return made;
}

GraphicsResource* ResourcePairGraphics(ResourcePairObject* object) {
  auto* pair = dynamic_cast<ResourcePairResource*>(object);
  return pair != nullptr ? &pair->resource : nullptr;
}
