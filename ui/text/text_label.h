// The text label: one line of text drawn with a font. This is its least
// form: the font binding that the font objects set (font texture and font);
// the label's text, placement, measurement cache and drawing come with the
// label itself.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

struct Font;

class TextLabel {
 public:
  TextLabel() = default;
  virtual ~TextLabel();
  TextLabel(const TextLabel&) = delete;
  TextLabel& operator=(const TextLabel&) = delete;

  HandleRef fontTexture{0, nullptr};  // the font's glyph-page texture (font texture pool)
  const Font* font = nullptr;
};

// Binds the label to a font: the texture handle (both words) becomes the
// label's font texture and the font its font.
void Set2DObjectWordsA(TextLabel* label, const HandleRef* texture, const Font* font);
