#include "render/views/screen_view.h"

void ScreenViewSetup(ScreenView* view, HandleRef resource) { view->resource = resource; }

void ScreenViewSetupA(ScreenView* view, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (GetRendererArrayEntry(&view->resource) == nullptr) return;
  view->rect[0] = left;
  view->rect[1] = top;
  view->rect[2] = right;
  view->rect[3] = bottom;
}
