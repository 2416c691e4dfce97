/*
 * Walks the same UTF-16 text twice: the first pass counts the glyphs so that the array can be
 * sized, the second places each one through the label and copies the result into a quad. Both
 * passes have to choose the same characters, or the count and the quads would disagree. PlaceGlyph
 * answers through the label's boxMin and boxMax, so these are saved first and put back at the end.
 */
#include "ui/text/glyph_quad_list.h"

#include "engine/foundation/heap_new.h"
#include "engine/math/saturating_truncate.h"
#include "engine/text/utf8_text.h"
#include "ui/text/font.h"
#include "ui/text/font_texture.h"
#include "ui/text/text_data.h"
#include "ui/text/text_label.h"

using namespace text_data;

uint32_t TextLabelBuildQuads(TextLabel* label, GlyphQuadList* list) {
  const Font* font = label->font;
  if (!font) return 0;
  const int32_t x0 = TruncateSaturating(label->boxMin.x);
  const int32_t y0 = TruncateSaturating(label->boxMin.y);
  const float z = GlyphDepthFromZ(label->boxMin.z);
  const float halfY = label->GetViewExtents().y;
  const Vector4 savedMin = label->boxMin, savedMax = label->boxMax;
  GlyphLayout pen{};
  label->BeginGlyphLayout(&pen, x0, y0, halfY, 0);

  // The converter is told of one unit less than the buffer holds, so a text that fills it still
  // ends in zero.
  uint16_t buffer[kQuadListUtf8Units + 1] = {};
  const uint16_t* text = nullptr;
  if (label->utf8Text) {
    // A failed conversion leaves text null, which then counts as an empty text; the answer is
    // still 1.
    if (Utf8ToUtf16String(label->utf8Text, uint32_t(label->utf8ByteLimit), buffer, kQuadListUtf8Units) == 0)
      text = buffer;
  } else {
    text = label->utf16Text;
  }
  static const uint16_t kEmpty[1] = {0};
  if (!text) text = kEmpty;

  // Counting pass: the glyphs that will be placed.
  uint32_t glyphs = 0;
  uint32_t previous = 0;
  for (const uint16_t* p = text; *p; ++p) {
    const uint32_t c = *p;
    if (!IsPrintableCode(c)) continue;
    if (FontFindGlyph(font, c)) {
      previous = c;
      ++glyphs;
      continue;
    }
    const Glyph* star = nullptr;
    int32_t kerning = 0;
    if (GetGlyphAndKerning(label, previous, kMissingCharacterCode, &star, &kerning)) {
      previous = kMissingCharacterCode;
      ++glyphs;
    }
  }

  // A list built for a shorter text (or whose allocation failed) gets a
  // new array: the quad pass never writes past the one it has.
  if (!list->quads || list->count < glyphs) {
    HeapDeleteArray(list->quads);
    list->quads = HeapNewArray<GlyphQuad>(glyphs + 1);
  }
  list->count = glyphs;

  // Quad pass.
  previous = 0;
  uint32_t j = 0;
  for (const uint16_t* p = text; *p && j < glyphs; ++p) {
    uint32_t c = *p;
    if (!IsPrintableCode(c)) continue;
    const Glyph* glyph = FontFindGlyph(font, c);
    int32_t kerning = 0;
    if (glyph) {
      kerning = int32_t(FontGetKerning(font, previous, c));
    } else {
      // Skipped exactly as in the counting pass: neither j nor previous moves.
      if (!GetGlyphAndKerning(label, previous, kMissingCharacterCode, &glyph, &kerning)) continue;
      // From here on c is the character drawn, so the page lookup and the next kerning pair use
      // the '*'.
      c = kMissingCharacterCode;
    }
    label->PlaceGlyph(&pen, kerning, glyph);
    if (GlyphQuad* quad = list->quads ? &list->quads[j] : nullptr) {
      const float left = label->boxMin.x, top = label->boxMin.y;
      const float right = label->boxMax.x, bottom = label->boxMax.y;
      PlaceGlyphBox(*glyph, left, top, right, bottom, z, quad->corners, quad->uv);
      // The texture is looked up again: a reload frees the one cached.
      if (HandleRef* page = FontTexturePage(&label->fontTexture, uint32_t(FontFindPage(font, c))))
        quad->pageTexture = *page;
    }
    previous = c;
    ++j;
  }
  label->boxMin = savedMin;
  label->boxMax = savedMax;
  return 1;
}

uint32_t GlyphQuadListRelease(TextLabel*, GlyphQuadList* list) {
  HeapDeleteArray(list->quads);
  // Cleared so that a later build allocates anew.
  list->quads = nullptr;
  list->count = 0;
  return 1;
}
