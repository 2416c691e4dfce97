// TextLabelDrawGlyph: draws the one glyph that PlaceGlyph has just put
// into the label's bounds. The page texture of the glyph is bound to the
// drawable and the texture rectangle pointed at the glyph; then, with a
// context, the bounds become a quad (screen mode: as they are; local mode:
// moved by the anchor and projected through the drawable's own
// transformation), every x and y is snapped to a whole unit, and the quad
// is drawn in the label's colour (icons white while the tint flag is 0)
// with the drawable's bound-texture quad.
#include "engine/math/saturating_truncate.h"
#include "render/views/screen_view.h"
#include "render/views/view_quad.h"
#include "ui/text/font.h"
#include "ui/text/font_texture.h"
#include "ui/text/text_data.h"
#include "ui/text/text_label.h"

using namespace text_data;

namespace {

float Snap(float v) {
  const float moved = v > 0.0f ? v + kGlyphSnapOffset : v - kGlyphSnapOffset;
  return float(TruncateSaturating(moved));
}

}  // namespace

void TextLabelDrawGlyph(TextLabel* label, uint32_t code, const Glyph* glyph, void* context,
                        const Vector4* halfExtent, uint32_t local) {
  if (LookupFontTexture(&label->fontTexture)) {
    // A code outside every page, or a page the texture does not have, keeps
    // the page texture drawn last.
    if (HandleRef* page = FontTexturePage(&label->fontTexture, uint32_t(FontFindPage(label->font, code))))
      label->pageTexture = *page;
  }
  ScreenViewSetup(label, label->pageTexture);
  if (glyph) {
    label->firstUv[0] = glyph->uLeft;
    label->firstUv[1] = glyph->vTop;
    label->secondUv[0] = glyph->uRight;
    label->secondUv[1] = glyph->vBottom;
  }
  if (!context) return;

  const float z = GlyphDepthFromZ(label->boxMin.z);
  const Vector4 lo = label->boxMin, hi = label->boxMax;
  Vector4 corners[4] = {
      {lo.x, lo.y, z, 1.0f},
      {lo.x, hi.y, z, 1.0f},
      {hi.x, lo.y, z, 1.0f},
      {hi.x, hi.y, z, 1.0f},
  };
  if (local) {
    float ox = 0.0f, oy = 0.0f;
    if (halfExtent && label->alignment == 0) {
      ox = -halfExtent->x;
      oy = -halfExtent->y;
    } else if (halfExtent && label->alignment == 2) {
      ox = -(halfExtent->x * kRightAnchorFactor);
    }
    for (Vector4& corner : corners) {
      corner.x = corner.x + ox;
      corner.y = corner.y + oy;
    }
    label->TransformViewCorners(corners);
    // Only x and y of the projected corners are used.
    for (Vector4& corner : corners) {
      corner.z = z;
      corner.w = 1.0f;
    }
  }
  for (Vector4& corner : corners) {
    corner.x = Snap(corner.x);
    corner.y = Snap(corner.y);
  }
  int32_t colour[4] = {label->colour[0], label->colour[1], label->colour[2], label->colour[3]};
  if (code >= kFirstIconCode && label->iconTintFlag == 0)
    colour[0] = colour[1] = colour[2] = kIconColourComponent;
  DrawBoundTextureQuad(label, corners, colour);
}
