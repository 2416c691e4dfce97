// TextLabelLayoutSprites: the full re-layout of a label drawn as sprites.
// The line starts at the bounds' left edge; each glyph is centred
// vertically on the line halfY below the bounds' top by its own height (no
// common baseline); the pen is a whole number, each advance truncated
// before it is added; kerning and letter spacing pull the following
// characters left. The bounds are left as they were.
#include <cmath>

#include "engine/math/saturating_truncate.h"
#include "engine/text/utf8_text.h"
#include "render/views/display_mode_object.h"
#include "ui/text/font.h"
#include "ui/text/font_texture.h"
#include "ui/text/text_data.h"
#include "ui/text/text_label.h"

using namespace text_data;

namespace {

int32_t CountPrintableUtf16(const uint16_t* text) {
  int32_t n = 0;
  for (const uint16_t* p = text; *p; ++p)
    if (IsPrintableCode(*p)) ++n;
  return n;
}

// Walks the label's text one character at a time.
struct TextWalk {
  const char* utf8;
  const uint16_t* utf16;
  // The next code, false at the end.
  bool Next(uint32_t* code) {
    if (utf8) {
      if (*utf8 == 0) return false;
      uint32_t length = 0;
      *code = NextUtf8Character(&utf8, &length);
      return true;
    }
    if (!utf16 || *utf16 == 0) return false;
    *code = *utf16++;
    return true;
  }
};

}  // namespace

void TextLabelLayoutSprites(TextLabel* label) {
  int32_t n = 0;
  if (label->utf8Text)
    n = CountPrintableUtf8(label, label->utf8Text);
  else if (label->utf16Text)
    n = CountPrintableUtf16(label->utf16Text);
  if (!label->font || n == 0) {
    label->ClearGlyphSprites();
    return;
  }
  const int32_t x0 = TruncateSaturating(label->boxMin.x);
  const int32_t y0 = TruncateSaturating(label->boxMin.y);
  const float halfY = label->GetViewExtents().y;
  label->SetGlyphQuadCount(n);

  const bool reduced = TextModeReduced();
  const DisplayMode* mode = gDisplayModeObject;
  const float sx = label->scale.x, sy = label->scale.y;
  const float sxEffective = reduced ? sx * kAnchorFraction : sx;
  const float syEffective = reduced ? sy * kAnchorFraction : sy;
  const float centring = reduced ? kTextModeCentring : kAnchorFraction;
  const float z = GlyphDepthFromZ(label->boxMin.z);
  const int32_t spacingStep = reduced ? 2 * label->letterSpacing : label->letterSpacing;

  int32_t pen = x0;
  int32_t spacingSum = 0;
  uint32_t previous = 0;
  int32_t i = 0;
  TextWalk walk{label->utf8Text, label->utf8Text ? nullptr : label->utf16Text};
  uint32_t c = 0;
  while (i < n && label->spriteArray && i < label->spriteCount && walk.Next(&c)) {
    if (!IsPrintableCode(c)) continue;
    GlyphSprite* sprite = label->spriteArray[i++];
    const Glyph* glyph = nullptr;
    int32_t kerning = 0;
    if (!GetGlyphAndKerning(label, previous, c, &glyph, &kerning)) {
      c = label->font->missingGlyphCode;
      if (!GetGlyphAndKerning(label, previous, c, &glyph, &kerning)) continue;
    }
    previous = c;
    const int32_t w = glyph->width, h = glyph->height;
    const float hs = float(h) * sy;
    float left = std::fma(-float(kerning + spacingSum), sxEffective, float(pen));
    float top = float(y0) - std::fma(hs, centring, -halfY);
    float right = std::fma(float(w), sxEffective, left);
    float bottom = std::fma(float(h), syEffective, top);
    if (mode && mode->offsetEnable == 1) {
      left += mode->offset[0];
      right += mode->offset[0];
      top += mode->offset[1];
      bottom += mode->offset[1];
    }
    if (mode && mode->scaleEnable == 1) {
      left *= mode->scale[0];
      right *= mode->scale[0];
      top *= mode->scale[1];
      bottom *= mode->scale[1];
    }
    pen += TruncateSaturating(float(w - kerning) * sxEffective);
    spacingSum += spacingStep;
    // An array entry the allocator could not fill takes no sprite.
    if (!sprite) continue;
    sprite->code = c;
    if (LookupFontTexture(&label->fontTexture)) {
      if (HandleRef* page = FontTexturePage(&label->fontTexture, uint32_t(FontFindPage(label->font, c))))
        sprite->pageTexture = *page;
    }
    PlaceGlyphBox(*glyph, left, top, right, bottom, z, sprite->corners, sprite->uv);
    if (c < kFirstIconCode) {
      for (int k = 0; k < 4; ++k) sprite->colour[k] = label->colour[k];
    } else {
      sprite->colour[0] = sprite->colour[1] = sprite->colour[2] = kIconColourComponent;
      sprite->colour[3] = label->colour[3];
    }
  }
  label->dirtyFlags = 0;
}
