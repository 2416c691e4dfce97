// The text caption the record selection screen shows above its record
// screen: opened with a text id, closed, asked whether it is ready, drawn.
// Least form: the caption's display part is still to come; it keeps the
// text it shows and whether it is open, and is ready at once.
#pragma once

#include <cstdint>

class TextCaption {
 public:
  TextCaption() = default;
  virtual ~TextCaption() = default;

  int32_t textId = 0;
  int32_t open = 0;
  int32_t draws = 0;
  int32_t ready = 1;
  // Shown and hidden by the online session screen's states.
  int32_t shown = 0;
};

void TextCaptionOpen(TextCaption* caption, int32_t textId);
void TextCaptionClose(TextCaption* caption);
int32_t TextCaptionReady(const TextCaption* caption);
void TextCaptionDraw(TextCaption* caption);
// The online session screen's caption, built with its display object:
// shown, hidden and drawn directly.
inline void TextCaptionShow(TextCaption* caption) {
  if (caption != nullptr) caption->shown = 1;
}
inline void TextCaptionHide(TextCaption* caption) {
  if (caption != nullptr) caption->shown = 0;
}
inline void TextCaptionDrawDirect(TextCaption* caption) {
  if (caption != nullptr && caption->shown != 0) ++caption->draws;
}
