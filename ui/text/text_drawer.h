// The text drawer: the drawing class of the text labels (font assets own
// one each; the screens derive their own label class from it). A label
// without a glyph allocator is drawn straight from its text: each character
// is looked up with its kerning, placed on the pen (PlaceGlyph writes
// its rectangle into the bounds) and drawn (DrawGlyph). A label with an
// allocator is brought up to date (UpdateTextObject) and drawn through its
// glyph sprites.
//
// Screen drawing places the line at the bounds' minimum corner and leaves
// the bounds as they were; local drawing places it at the origin and hands
// every glyph the label's half extent, so that it is moved by the anchor
// and projected through the drawable's own transformation. A character
// without a glyph is drawn as '*' (when the font has one), else skipped.
//
// A drawer is drawn by one thread at a time: drawing writes its bounds,
// texture rectangle and texture binding. The context is the caller's
// opaque draw context; without one nothing is drawn (DrawGlyph). The
// pass-through arguments are handed on and not read.
#pragma once

#include <cstdint>

#include "ui/text/text_label.h"

class TextDrawer : public TextLabel {
 public:
  // TextDrawerInit.
  explicit TextDrawer(GlyphAllocator* allocator = nullptr);
  // TextDrawerDestroy.
  ~TextDrawer() override;

  // TextDrawerDraw: nothing at opacity 0; the UTF-8 text, else the UTF-16
  // text, by sprites with an allocator and from the text without one.
  virtual void Draw(void* context, uint32_t pass, int32_t spriteIndex);
  // TextDrawerDrawLocal: the text's local drawing (never by sprites).
  virtual void DrawLocal(void* context, uint32_t a, int32_t b);
  // The text loops: at most limit bytes (UTF-8) or units (UTF-16) examined.
  virtual void DrawUtf8Text(const char* text, uint32_t limit, void* context, uint32_t a, int32_t b);
  virtual void DrawUtf16Text(const uint16_t* text, uint32_t limit, void* context, uint32_t a, int32_t b);
  // All count sprites for a negative index, else the one at index (below
  // count); each with its page texture, texture coordinates and colour.
  virtual void DrawGlyphSprites(GlyphSprite* const* sprites, int32_t count, int32_t index);
  virtual void DrawUtf8TextLocal(const char* text, uint32_t limit, void* context, uint32_t a, int32_t b);
  virtual void DrawUtf16TextLocal(const uint16_t* text, uint32_t limit, void* context, uint32_t a, int32_t b);
};

TextDrawer* TextDrawerInit(void* memory, GlyphAllocator* allocator);
void TextDrawerDestroy(TextDrawer* drawer);
// The deleting destructor (bit 0 of flags frees the drawer); answers it.
TextDrawer* TextDrawerDelete(TextDrawer* drawer, uint32_t flags);

void TextDrawerDraw(TextDrawer* drawer, void* context, uint32_t pass, int32_t spriteIndex);
void TextDrawerDrawLocal(TextDrawer* drawer, void* context, uint32_t a, int32_t b);
