// Graphics objects: the base class of the render items, and the render
// item the renderer core creates (a texture or render target made from data
// or from a description).
#pragma once

#include <cstdint>

#include "sdk/d3d/d3d_types.h"

class GraphicsObject {
 public:
  // GraphicsObjectBaseInit.
  GraphicsObject();
  // GraphicsObjectBaseDtor.
  virtual ~GraphicsObject();
  GraphicsObject(const GraphicsObject&) = delete;
  GraphicsObject& operator=(const GraphicsObject&) = delete;

  // Virtual operations, in slot order.
  virtual void InitFromData(int32_t index, const uint8_t* data, uint32_t size, uint32_t extra);
  virtual d3d::Texture* GetTexture();
  // description: {0, width, height, format, 0, 0}
  virtual void MakeRenderTarget(const uint32_t description[6], uint32_t a, uint32_t b);
  virtual void ReleaseGraphicsObjects();
  virtual void Replaced();
  virtual void ClearFlags();  // GraphicsObjectClearFlags
  virtual void ClearFlag2();  // GraphicsObjectClearFlag2

  uint32_t derivedWords[3];
  char name[16] = {};
  int32_t index = -1;
  uint32_t state[8] = {};  // [5] flag 1, [6] flag 2
};

void* GraphicsObjectSetFlag1(GraphicsObject* object);
void* GraphicsObjectSetFlag2(GraphicsObject* object);
// GraphicsObjectBaseDelete: the destructor, then frees the object when bit
// 0 of flags is set.
void DeleteGraphicsObject(GraphicsObject* object, uint32_t flags);

class RenderItem : public GraphicsObject {
 public:
  RenderItem() = default;
  ~RenderItem() override;
  void InitFromData(int32_t index, const uint8_t* data, uint32_t size, uint32_t extra) override;
  d3d::Texture* GetTexture() override;
  void MakeRenderTarget(const uint32_t description[6], uint32_t a, uint32_t b) override;
  void ReleaseGraphicsObjects() override;

  const uint8_t* data = nullptr;  // the item's source bytes (not owned)
  uint32_t dataSize = 0;
  uint32_t extra = 0;
  uint32_t renderMode = 0;  // global render mode in force when made a target
  uint32_t targetWidth = 0, targetHeight = 0, targetFormat = 0;
  d3d::Texture* texture = nullptr;
};

// Allocates (current heap) and constructs one render item; null on failure.
RenderItem* AllocRenderItem();

struct HandleRef;
// Registers the object in the render-item handle table: out = {handle, object}.
void RegisterRenderItem(HandleRef* out, GraphicsObject* object);
// Frees the reference's handle, deletes its object and clears the cached word.
void DestroyRenderItemRef(HandleRef* ref);
