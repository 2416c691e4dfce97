// Texture objects: the game's holder of one graphics-library texture -- a
// 2D, cube or volume texture built from an image file in memory, an empty
// 2D texture built from a description, or a texture handed in -- with its
// id, its texture size and the size of the image inside it. Drawing code
// reaches them through handles in the render-item array (the render item
// is the texture object) and sets them on samplers with type-34 records.
#pragma once

#include <cstdint>

#include "render/resources/graphics_object.h"
#include "sdk/d3d/d3d_types.h"

// Kinds of texture a texture object holds.
inline constexpr uint32_t kTextureKind2D = 0;
inline constexpr uint32_t kTextureKindCube = 1;
inline constexpr uint32_t kTextureKindVolume = 2;

class TextureObject : public GraphicsObject {
 public:
  // TextureObjectInit: the three texture fields empty, the spare word -1.
  TextureObject();
  // Releases nothing: owners call ReleaseTextures first.
  ~TextureObject() override;

  // Kind 0, 1 or 2: the graphics helper library makes a 2D, cube or volume
  // texture from the image file (sizes and format from the file, the image
  // texture mip-level setting, linear filtering) into the field of that
  // kind. Stores id and kind, and the file's size as both the texture size
  // and the image size (0 x 0 when the file is not read). Another kind
  // makes nothing.
  void BuildTextureFromImage(int32_t id, const uint8_t* data, uint32_t size, uint32_t kind) override;
  // Stores the 2D texture and id; sizes {width, height}, when given, become
  // both size pairs.
  void WrapTexture(int32_t id, d3d::Texture* texture, const uint32_t* sizes) override;
  // The first texture of 2D, volume and cube; null when none.
  d3d::BaseTexture* GetTexture() override;
  // A 2D texture of the description's {id, width, height, format, -, usage}
  // with the mip-level setting; both size pairs = (width, height).
  void CreateEmptyTexture(const uint32_t description[6]) override;
  // Hands each texture to the deferred release lists and clears the fields.
  void ReleaseTextures() override;
  // Sets the texture of the object's kind on the sampler (render thread).
  void SetTextureOnSampler(uint32_t sampler) override;
  // Nothing: the replaced object's owner releases its textures.
  void Replaced() override;

  d3d::Texture* Get2DTexture() const { return texture2D; }
  // Locks level 0 of the 2D texture and answers its texels; null without one.
  void* LockTextureBits();
  // Locks level 0 of the 2D texture into the caller's record.
  void LockTextureRect(d3d::LockedRect* out, uint32_t flags);
  void UnlockTexture();
  // With flag 0, waits until the GPU is done with the 2D texture.
  void WaitTextureIdle(uint32_t flag);

  d3d::Texture* texture2D = nullptr;
  d3d::CubeTexture* cubeTexture = nullptr;
  d3d::VolumeTexture* volumeTexture = nullptr;
  int32_t spareWord = -1;  // not read here
};

// The deleting destructor (bit 0 of flags frees the object).
void TextureObjectDelete(TextureObject* object, uint32_t flags);

// Allocates one texture object on the calling thread's current heap (by
// bytes or by units, as the thread's allocation mode says) and constructs
// it; null, with nothing constructed, when the heap has no room.
TextureObject* AllocRenderItem();

struct RenderItemHeader {
  uint32_t words[4];
};
// Puts a header into its initial state (1, 0, 0, 0).
void ClearRenderItemHeader(RenderItemHeader* header);

// The image texture mip-level setting: the level count of every texture
// made from an image file or a description. Loaders save it, set their
// own, load and put it back.
void SetImageTextureMipLevels(uint32_t value);
uint32_t GetImageTextureMipLevels();

// Where ReleaseTextures hands the textures: lists 2 (2D), 3 (cube) and 4
// (volume) of the deferred release queue, which the render thread drains.
// Tests install an append of their own; without one the textures go to the
// queue, and without a queue (no render thread) they are released at once.
inline constexpr uint32_t kReleaseList2D = 2;
inline constexpr uint32_t kReleaseListCube = 3;
inline constexpr uint32_t kReleaseListVolume = 4;
using TextureReleaseAppend = void (*)(uint32_t list, d3d::BaseTexture* texture);
void SetTextureReleaseAppend(TextureReleaseAppend append);
