#include "render/resources/graphics_object.h"

#include "engine/core/heap_object.h"
#include "render/render_support.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"

GraphicsObject::GraphicsObject() = default;
GraphicsObject::~GraphicsObject() = default;

void GraphicsObject::InitFromData(int32_t i, const uint8_t*, uint32_t, uint32_t) { index = i; }
d3d::Texture* GraphicsObject::GetTexture() { return nullptr; }
void GraphicsObject::MakeRenderTarget(const uint32_t*, uint32_t, uint32_t) {}
void GraphicsObject::ReleaseGraphicsObjects() {}
void GraphicsObject::Replaced() {}
void GraphicsObject::ClearFlags() { state[5] = state[6] = 0; }
void GraphicsObject::ClearFlag2() { state[6] = 0; }

void* GraphicsObjectSetFlag1(GraphicsObject* object) {
  object->state[5] = 1;
  return nullptr;
}

void* GraphicsObjectSetFlag2(GraphicsObject* object) {
  object->state[6] = 1;
  return nullptr;
}

void DeleteGraphicsObject(GraphicsObject* object, uint32_t flags) { DeleteHeapObject(object, flags); }

RenderItem::~RenderItem() { ReleaseGraphicsObjects(); }

void RenderItem::InitFromData(int32_t i, const uint8_t* bytes, uint32_t size, uint32_t extraArgument) {
  index = i;
  data = bytes;
  dataSize = size;
  extra = extraArgument;
}

d3d::Texture* RenderItem::GetTexture() { return texture; }

void RenderItem::MakeRenderTarget(const uint32_t description[6], uint32_t, uint32_t) {
  ReleaseGraphicsObjects();
  targetWidth = description[1];
  targetHeight = description[2];
  targetFormat = description[3];
  renderMode = GetGlobalRenderMode();
  Renderer* renderer = gRenderer.load();
  if (d3d::Device* device = renderer ? GetGraphicsDevice(renderer) : nullptr)
    texture = device->CreateTexture(targetWidth, targetHeight, 1, 1, targetFormat, 0, 0, 0);
}

void RenderItem::ReleaseGraphicsObjects() {
  if (!texture) return;
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = renderer ? GetGraphicsDevice(renderer) : nullptr;
  if (device)
    device->Release(texture);
  else
    texture->Release();
  texture = nullptr;
}

RenderItem* AllocRenderItem() { return NewHeapObject<RenderItem>(); }

void RegisterRenderItem(HandleRef* out, GraphicsObject* object) {
  *out = HandleRef{0, nullptr};
  uint32_t handle = 0;
  AllocateHandle(&handle, gRenderItemTable.load(), object);
  *out = HandleRef{handle, handle ? object : nullptr};
}

void DestroyRenderItemRef(HandleRef* ref) {
  HandleTable* table = gRenderItemTable.load();
  ResolveHandleRef(table, ref);
  void* object = FreeHandle(table, &ref->handle);
  if (object) DeleteGraphicsObject(static_cast<GraphicsObject*>(object), 1);
  ref->object = nullptr;
}
