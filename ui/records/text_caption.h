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
};

void TextCaptionOpen(TextCaption* caption, int32_t textId);
void TextCaptionClose(TextCaption* caption);
int32_t TextCaptionReady(const TextCaption* caption);
void TextCaptionDraw(TextCaption* caption);
