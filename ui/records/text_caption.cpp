/*
 * These functions keep a caption's plain state: opening stores the text id, and draws are counted
 * only while open; a null caption is tolerated throughout.
 */
#include "ui/records/text_caption.h"

void TextCaptionOpen(TextCaption* caption, int32_t textId) {
  if (caption == nullptr) return;
  caption->textId = textId;
  caption->open = 1;
}

void TextCaptionClose(TextCaption* caption) {
  if (caption != nullptr) caption->open = 0;
}

int32_t TextCaptionReady(const TextCaption* caption) { return caption != nullptr ? caption->ready : 0; }

void TextCaptionDraw(TextCaption* caption) {
  if (caption != nullptr && caption->open != 0) ++caption->draws;
}
