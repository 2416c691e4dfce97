// Graphics objects: the base class of the render items (texture objects,
// texture_object.h) and of the other graphics objects the renderer keeps
// behind handles.
#pragma once

#include <cstdint>

#include "render/commands/render_commands.h"
#include "sdk/d3d/d3d_types.h"

// GraphicsObjectBaseInit is the constructor: name cleared, index -1, the
// eight state words 0; GraphicsObjectBaseDtor the destructor. A type-34
// record names a graphics object and replays as its SetTextureOnSampler.
class GraphicsObject : public RenderCommandCallable {
 public:
  GraphicsObject();
  virtual ~GraphicsObject();
  GraphicsObject(const GraphicsObject&) = delete;
  GraphicsObject& operator=(const GraphicsObject&) = delete;

  // Virtual operations; the base keeps the index and otherwise does nothing.
  // Initialise from data: (index, data, size, extra); a texture object reads
  // extra as the texture kind.
  virtual void BuildTextureFromImage(int32_t id, const uint8_t* data, uint32_t size, uint32_t kind);
  // Hands the object a texture made elsewhere; sizes = {width, height} or null.
  virtual void WrapTexture(int32_t id, d3d::Texture* texture, const uint32_t* sizes);
  virtual d3d::BaseTexture* GetTexture();
  // Make a render target: description {id, width, height, format, unused, usage}.
  virtual void CreateEmptyTexture(const uint32_t description[6]);
  // Release the graphics-library objects.
  virtual void ReleaseTextures();
  // Called just before another object takes this one's place in a graphics resource.
  virtual void Replaced();
  virtual void SetTextureOnSampler(uint32_t sampler);
  virtual void ClearFlags();        // GraphicsObjectClearFlags
  virtual void ClearPaletteLock();  // ClearPaletteLock

  // The type-34 replay: (sampler, 0).
  void ReplayRenderCommand(uint32_t argument, uint32_t zero) final;

  uint32_t derivedWords[3] = {};  // left to derived classes
  char name[16] = {};
  int32_t index = -1;  // a texture object's id
  // The eight state words.
  uint32_t textureWidth = 0, textureHeight = 0;
  uint32_t imageWidth = 0, imageHeight = 0;
  uint32_t kind = 0;  // texture kind: 0 2D, 1 cube, 2 volume
  uint32_t pixelsLocked = 0, paletteLocked = 0;
  uint32_t lastStateWord = 0;  // cleared with the others; nothing reads it
};

void* GraphicsObjectLockPixels(GraphicsObject* object);
void* GraphicsObjectLockPalette(GraphicsObject* object);
// GraphicsObjectBaseDelete: the destructor, then frees the object when bit
// 0 of flags is set.
void DeleteGraphicsObject(GraphicsObject* object, uint32_t flags);

struct HandleRef;
// Registers the object in the render-item array: out = {handle, object}.
void RegisterRenderItem(HandleRef* out, GraphicsObject* object);
// Frees the reference's handle, deletes its object and clears the cached word.
void DestroyRenderItemRef(HandleRef* ref);
