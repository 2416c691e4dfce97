/*
 * Binds textures to views and materials and derives size and texture coordinates from the texture
 * object. The handle is stored first, then a copy of it is resolved, the sizes are read and
 * possibly halved, and a zero texture size is rejected before any division. Selecting a rectangle
 * instead works on the handle already stored, so a texture has to be bound before that call.
 */
#include "render/views/screen_view.h"

#include "render/resources/graphics_object.h"
#include "render/views/display_mode_object.h"
#include "render/views/material.h"

namespace {

// The four sizes of a texture object as signed integers, halved when the
// current display mode asks for it. No display mode: as read.
struct TextureSizes {
  int32_t textureWidth, textureHeight, imageWidth, imageHeight;
};

TextureSizes ReadTextureSizes(const GraphicsObject* texture) {
  TextureSizes s{int32_t(texture->textureWidth), int32_t(texture->textureHeight),
                 int32_t(texture->imageWidth), int32_t(texture->imageHeight)};
  // The mode is read on every call, so a view set up earlier keeps its old numbers until it is set
  // up again.
  const DisplayMode* mode = gDisplayModeObject;
  if (mode != nullptr && mode->halfSize == 1) {
    // Halving can turn a size of 1 into 0, which is why callers test the sizes after this step and
    // not before. An image 300 wide in a texture 512 wide becomes 150 in 256: the ratio holds but
    // the view's size halves.
    s.textureWidth >>= 1;
    s.textureHeight >>= 1;
    s.imageWidth >>= 1;
    s.imageHeight >>= 1;
  }
  return s;
}

// A texture of width or height 0 has no texel size to divide by.
bool HasTexelSize(const TextureSizes& s) { return s.textureWidth != 0 && s.textureHeight != 0; }

// The texture object a copy of the handle resolves to (the caller's record
// is not refreshed), or null.
const GraphicsObject* ResolveCopy(HandleRef handle) {
  // The lookup gets the address of the by-value parameter, so whatever it writes there is lost on
  // return.
  return static_cast<const GraphicsObject*>(GetRendererArrayEntry(&handle));
}

// Size and second pair from the image's share of the texture.
void SetupFromTexture(ViewObject* view, HandleRef handle) {
  const GraphicsObject* texture = ResolveCopy(handle);
  if (texture == nullptr) return;
  const TextureSizes s = ReadTextureSizes(texture);
  if (!HasTexelSize(s)) return;
  view->size.x = float(s.imageWidth);
  view->size.y = float(s.imageHeight);
  // An image 300 wide in a texture 512 wide gives about 0.586, so sampling ends at the image's
  // edge and not in the padding.
  view->secondUv[0] = float(s.imageWidth) / float(s.textureWidth);
  view->secondUv[1] = float(s.imageHeight) / float(s.textureHeight);
}

}  // namespace

void ScreenViewSetup(TexturedView* view, HandleRef handle) {
  if (view == nullptr) return;
  view->texture = handle;
  SetupFromTexture(view, handle);
}

void ScreenViewSetupB(CornerColourView* view, HandleRef handle) {
  if (view == nullptr) return;
  view->texture = handle;
  SetupFromTexture(view, handle);
}

void ScreenViewSetupA(TexturedView* view, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (view == nullptr) return;
  // The view's own handle is passed here, not a copy, so a refresh by the lookup stays in the
  // view.
  const auto* texture = static_cast<const GraphicsObject*>(GetRendererArrayEntry(&view->texture));
  if (texture == nullptr) return;
  const TextureSizes s = ReadTextureSizes(texture);
  if (!HasTexelSize(s)) return;
  const float tw = float(s.textureWidth);
  const float th = float(s.textureHeight);
  // An x of 64 on a texture 256 wide gives 0.25, or 0.5 when the display mode halves the width to
  // 128.
  view->firstUv[0] = float(x) / tw;
  view->firstUv[1] = float(y) / th;
  view->secondUv[0] = float(width) / tw;
  view->secondUv[1] = float(height) / th;
}

void SetMaterialTextureA(TexturedView* material, HandleRef handle) { ScreenViewSetup(material, handle); }

void SetMaterialTextureB(CornerColourView* material, HandleRef handle) { ScreenViewSetupB(material, handle); }

void SetMaterialFirstTexture(FiveSlotMaterial* material, HandleRef handle) {
  if (material == nullptr) return;
  // Only slot 0 is bound; the size and coordinates follow this texture, and the other slots stay
  // as they were.
  material->slots[0] = handle;
  SetupFromTexture(material, handle);
}

void SetMaterialFirstTexture(SixSlotMaterial* material, HandleRef handle) {
  if (material == nullptr) return;
  material->slots[0] = handle;
  SetupFromTexture(material, handle);
}

TexturedMaterial* TexturedMaterialInitWithView(void* memory, HandleRef handle) {
  TexturedMaterial* material = TexturedMaterialInit(memory);
  ScreenViewSetup(material, handle);
  return material;
}

// Needs a non-null view, which is written before any test.
void BindViewTexture(TexturedView* view, HandleRef handle) {
  view->texture = handle;
  const GraphicsObject* texture = ResolveCopy(handle);
  if (texture == nullptr) return;
  const TextureSizes s = ReadTextureSizes(texture);
  if (!HasTexelSize(s)) return;
  view->secondUv[0] = float(s.imageWidth) / float(s.textureWidth);
  view->secondUv[1] = float(s.imageHeight) / float(s.textureHeight);
}
