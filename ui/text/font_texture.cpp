/*
 * Keeps font page textures behind handles of one global pool, so a released texture is found
 * missing instead of being reached through an old pointer. The pool must be installed before
 * textures are made; each creation allocates a resource, gives it a handle and then loads the
 * pages, and lookups go through the pool again.
 */
#include "ui/text/font_texture.h"

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "render/resources/graphics_resource.h"
#include "ui/text/font_data.h"

std::atomic<RendererArray*> gFontTexturePool{nullptr};

void InstallFontTexturePool(RendererArray* pool, uint32_t heap, uint32_t capacity, uint32_t growth) {
  // The table is set up before it is published, so whoever sees the pointer finds it ready.
  InitRendererArray(pool, heap, capacity, growth);
  gFontTexturePool.store(pool);
}

void RemoveFontTexturePool(RendererArray* pool) {
  // A copy, because a failed exchange overwrites expected, and pool is still needed for the
  // destruction below.
  RendererArray* expected = pool;
  gFontTexturePool.compare_exchange_strong(expected, nullptr);
  DestroyHandleTable(pool);
}

void CreateFontTexturePool() {
  if (RendererArray* pool = NewHeapObject<RendererArray>())
    InstallFontTexturePool(pool, font_data::kFontTexturePoolHeap, font_data::kFontTexturePoolCapacity,
                           font_data::kFontTexturePoolGrowth);
}

void DestroyFontTexturePoolSingleton() {
  RendererArray* pool = gFontTexturePool.load();
  if (!pool) return;
  RemoveFontTexturePool(pool);
  DeleteHeapObject(pool, 1);
}

void CreateFontTextureHandle(HandleRef* out, GraphicsResource* object) {
  *out = HandleRef{0, nullptr};
  uint32_t key = 0;
  AllocateHandle(&key, gFontTexturePool.load(), object);
  if (key != 0) *out = HandleRef{key, object};
}

GraphicsResource* LookupFontTexture(HandleRef* handle) {
  return static_cast<GraphicsResource*>(ResolveHandleRef(gFontTexturePool.load(), handle));
}

void ReleaseFontTexture(HandleRef* handle) {
  if (!handle) return;
  LookupFontTexture(handle);
  // The pool's answer decides the deletion, not the cached object, so a stale handle deletes
  // nothing.
  if (void* object = FreeHandle(gFontTexturePool.load(), &handle->handle))
    GraphicsResourceDelete(static_cast<GraphicsResource*>(object), 1);
  handle->object = nullptr;
}

void CreateFontPageTextures(HandleRef* out, const PachHandle* pagePack, uint32_t textureOption) {
  *out = HandleRef{0, nullptr};
  GraphicsResource* resource = NewHeapObject<GraphicsResource>();
  if (!resource) return;
  CreateFontTextureHandle(out, resource);
  if (!LookupFontTexture(out)) {
    // No handle: nothing could ever release the resource.
    GraphicsResourceDelete(resource, 1);
    return;
  }
  if (textureOption) resource->extractFlag = 1;
  // Without a pack the handle still resolves, to a resource into which no pages were loaded.
  if (pagePack) GraphicsResourceLoadFromPack(resource, pagePack, 0, 0);
}

HandleRef* FontTexturePage(HandleRef* texture, uint32_t page) {
  GraphicsResource* resource = texture ? LookupFontTexture(texture) : nullptr;
  // The count is signed, so values of 0 or less are refused before the cast would turn a negative
  // one into a huge limit. With 3 pages, 0 to 2 pass.
  if (!resource || !resource->refs || resource->refCount <= 0 || page >= uint32_t(resource->refCount))
    return nullptr;
  return &resource->refs[page];
}
