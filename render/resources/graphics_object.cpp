/*
 * Gives graphics objects a base behaviour that mostly does nothing and ties their lifetime to the
 * render-item table. RegisterRenderItem puts an object behind a handle, and DestroyRenderItemRef
 * takes it out again and deletes it. A replayed command reaches the object through its virtual
 * SetTextureOnSampler.
 */
#include "render/resources/graphics_object.h"

#include "engine/core/heap_object.h"
#include "render/resources/handle_table.h"

GraphicsObject::GraphicsObject() = default;
GraphicsObject::~GraphicsObject() = default;

void GraphicsObject::BuildTextureFromImage(int32_t id, const uint8_t*, uint32_t, uint32_t) { index = id; }
void GraphicsObject::WrapTexture(int32_t, d3d::Texture*, const uint32_t*) {}
d3d::BaseTexture* GraphicsObject::GetTexture() { return nullptr; }
void GraphicsObject::CreateEmptyTexture(const uint32_t*) {}
void GraphicsObject::ReleaseTextures() {}
void GraphicsObject::Replaced() {}
void GraphicsObject::SetTextureOnSampler(uint32_t) {}
void GraphicsObject::ClearFlags() { pixelsLocked = paletteLocked = 0; }
void GraphicsObject::ClearPaletteLock() { paletteLocked = 0; }

void GraphicsObject::ReplayRenderCommand(uint32_t argument, uint32_t) { SetTextureOnSampler(argument); }

void* GraphicsObjectLockPixels(GraphicsObject* object) {
  object->pixelsLocked = 1;
  return nullptr;
}

void* GraphicsObjectLockPalette(GraphicsObject* object) {
  object->paletteLocked = 1;
  return nullptr;
}

void DeleteGraphicsObject(GraphicsObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }

void RegisterRenderItem(HandleRef* out, GraphicsObject* object) {
  *out = HandleRef{0, nullptr};
  uint32_t handle = 0;
  // The handle stays 0 without a table or a free entry; the object then still belongs to the
  // caller.
  AllocateHandle(&handle, gRenderItemTable.load(), object);
  *out = HandleRef{handle, handle ? object : nullptr};
}

void DestroyRenderItemRef(HandleRef* ref) {
  RendererArray* array = gRenderItemTable.load();
  ResolveHandleRef(array, ref);
  // A handle already freed gives null here, so a second call on the same reference deletes
  // nothing.
  void* object = FreeHandle(array, &ref->handle);
  if (object) DeleteGraphicsObject(static_cast<GraphicsObject*>(object), 1);
  ref->object = nullptr;
}
