// Text measurement: the widths of a string's glyphs in a font, summed
// apart for the first letter of each word, the rest of the text and the
// icon characters, and the tallest glyph's height. Neither kerning nor
// spacing is applied; the layout adds those.
#pragma once

#include <cstdint>

struct Font;

struct TextExtent {
  // Characters that begin a word (the first character and each one after a
  // space or an icon), icons and spaces excluded.
  uint32_t leadWidth;
  // All other characters below 0xE000, spaces included.
  uint32_t bodyWidth;
  // Characters from 0xE000 up.
  uint32_t iconWidth;
  uint32_t height;  // the tallest glyph met, 0 when nothing was measured
};

// Measures the first min(length, maxChars) units of a zero-terminated UTF-16
// text. A character without a glyph is measured with the font's missing-glyph
// code; when the font lacks that too, the character counts for nothing (no
// width, no height) but still ends or begins a word as its code says.
void MeasureText(const Font* font, const uint16_t* text, uint32_t maxChars, TextExtent* out);
// Converts at most maxBytes bytes of a zero-terminated UTF-8 text (at most
// font_data::kMeasureUtf8Units characters) and measures the result; a null
// text measures as four zeros.
void MeasureUtf8Text(const Font* font, const char* text, uint32_t maxBytes, TextExtent* out);
