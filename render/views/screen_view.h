// The view texture set-up: binding a view to a texture (a render item of
// the render-item array, reached through a HandleRef) and taking the view's
// size and texture coordinates from the texture object's texture size and
// the size of the image inside it.
//
// When the current display mode's half-size word is 1 every texture size
// read here is first halved (arithmetic shift right by one); the caller's
// texel arguments never are. A handle that does not resolve, or a texture
// whose (halved) width or height is 0, leaves the size and the texture
// coordinates as they were: a division by such a size would store an
// infinity or a not-a-number. The calls take no lock.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

class TexturedView;
class CornerColourView;
class TexturedMaterial;

// Stores the handle in the view's texture handle (both words as passed,
// also when it does not resolve); when a copy of it resolves, the view's
// size becomes the image size and its second texture coordinate pair the
// image's share of the texture (image / texture size). A null view: nothing.
void ScreenViewSetup(TexturedView* view, HandleRef handle);
// The same for a corner-colour view.
void ScreenViewSetupB(CornerColourView* view, HandleRef handle);
// Selects a rectangle of the texture already bound, in texels: refreshes the
// view's own texture handle, then first pair = (x, y) / texture size, second
// pair = (width, height) / texture size. The size is left. A null view or a
// handle that does not resolve: nothing.
void ScreenViewSetupA(TexturedView* view, int32_t x, int32_t y, int32_t width, int32_t height);
// Constructs a textured material (TexturedMaterialInit) and sets it up on
// the handle (ScreenViewSetup). Answers the material.
TexturedMaterial* TexturedMaterialInitWithView(void* memory, HandleRef handle);
// Stores the handle in the view's texture handle; when a copy of it
// resolves, the second texture coordinate pair becomes the image's share of
// the texture. The size is left.
void BindViewTexture(TexturedView* view, HandleRef handle);
