// Screen views: a quad on the screen with a colour that shows a graphics
// resource, or the rectangle of it chosen in pixels.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

struct ScreenView {
  int32_t colour[4];   // red, green, blue, alpha (0..255); a view of alpha 0 is not drawn
  float position[2];   // top-left corner on the screen, pixels
  float size[2];       // pixels
  HandleRef resource;  // the graphics resource shown ({0, null}: none)
  int32_t rect[4];     // left, top, right, bottom of the resource, pixels
};

// Binds the view to the resource: the handle is stored as given, also when
// it does not resolve.
void ScreenViewSetup(ScreenView* view, HandleRef resource);
// Selects a rectangle of the bound resource; nothing changes while the
// view's resource does not resolve.
void ScreenViewSetupA(ScreenView* view, int32_t left, int32_t top, int32_t right, int32_t bottom);
