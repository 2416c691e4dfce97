#include "ui/text/text_label.h"

TextLabel::~TextLabel() = default;

void Set2DObjectWordsA(TextLabel* label, const HandleRef* texture, const Font* font) {
  if (!label) return;
  label->fontTexture = texture ? *texture : HandleRef{0, nullptr};
  label->font = font;
}
