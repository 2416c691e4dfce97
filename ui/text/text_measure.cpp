/*
 * Adds up glyph widths in three totals and keeps the greatest glyph height. UTF-8 text is first
 * converted into a stack buffer of UTF-16 units, then takes the same path as UTF-16 text.
 */
#include "ui/text/text_measure.h"

#include <algorithm>

#include "engine/text/utf8_text.h"
#include "ui/text/font.h"
#include "ui/text/font_data.h"

namespace {

constexpr uint16_t kSpace = 0x20;
constexpr uint16_t kFirstIcon = 0xE000;

}  // namespace

void MeasureText(const Font* font, const uint16_t* text, uint32_t maxChars, TextExtent* out) {
  if (!out) return;
  *out = TextExtent{0, 0, 0, 0};
  if (!font || !text) return;
  const uint32_t length = Utf16Length(text);
  bool wordStart = true;
  for (uint32_t i = 0; i < length && i < maxChars; ++i) {
    const uint16_t c = text[i];
    // A code below 256 whose direct slot is empty still goes through the search before the
    // missing-glyph code is tried.
    const Glyph* glyph = c < 256 && font->directGlyphs[c] ? font->directGlyphs[c] : FontSearchGlyph(font, c);
    if (!glyph) glyph = FontFindGlyph(font, font->missingGlyphCode);
    const uint32_t width = glyph ? glyph->width : 0;
    if (c >= kFirstIcon) {
      out->iconWidth += width;
      wordStart = true;
    } else if (c == kSpace) {
      out->bodyWidth += width;
      wordStart = true;
    } else if (wordStart) {
      // In "ab c", a and c are added here, while b and the space go to bodyWidth.
      out->leadWidth += width;
      wordStart = false;
    } else {
      out->bodyWidth += width;
    }
    if (glyph) out->height = std::max<uint32_t>(out->height, glyph->height);
  }
}

void MeasureUtf8Text(const Font* font, const char* text, uint32_t maxBytes, TextExtent* out) {
  if (!out) return;
  // The last unit is always the terminator.
  uint16_t buffer[font_data::kMeasureUtf8Units + 1] = {};
  // A failed conversion reports four zeros, so a partly filled buffer is never measured.
  if (Utf8ToUtf16String(text, maxBytes, buffer, font_data::kMeasureUtf8Units) != 0) {
    *out = TextExtent{0, 0, 0, 0};
    return;
  }
  MeasureText(font, buffer, font_data::kMeasureUtf8Units, out);
}
