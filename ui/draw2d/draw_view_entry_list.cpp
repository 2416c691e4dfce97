// Drawing a list of textured entries through one view: each entry's
// texture bound, its texture rectangle put over the view's, then the blur
// filter pass with the entry's corners and the view's colour.
#include "render/passes/screen_passes.h"
#include "render/views/screen_view.h"
#include "ui/draw2d/draw2d.h"
#include "ui/text/glyph_quad_list.h"

int32_t DrawViewEntryList(TexturedMaterial* view, GlyphQuadList* list) {
  if (!view || !list || list->count == 0) return 0;
  const int32_t count = int32_t(list->count);
  for (int32_t i = 0; list->quads && i < count; ++i) {
    GlyphQuad& entry = list->quads[i];
    ScreenViewSetup(view, entry.pageTexture);
    view->firstUv[0] = entry.uv[0];
    view->firstUv[1] = entry.uv[1];
    view->secondUv[0] = entry.uv[2];
    view->secondUv[1] = entry.uv[3];
    RenderBlurFilterPass(view, entry.corners, view->colour);
  }
  return 1;
}
