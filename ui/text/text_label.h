// The text label: the game's drawable for one line of text. It holds the
// text (UTF-8, or UTF-16 while there is no UTF-8 text), the font it is set
// in, the handle of the font's glyph-page textures, the spacing rules, a
// one-text measurement cache and, for labels drawn as sprites, one glyph
// sprite per printable character. It derives from the textured material
// (render/views/material.h: position, scales, colour, layer, bounds,
// anchor, texture rectangle and texture handle); the bounds are the frame in
// which its text is laid out, and the anchor says whether the position is
// the centre of that frame (0) or its minimum corner (1).
//
// One line: characters below 32 and 127 are never drawn or measured, and no
// character breaks the line. The label's parts live in: text_label.cpp
// (construction, positions, the update dispatch, glyph sprites, the cache,
// glyph placement), text_label_measure.cpp (TextLabelMeasure),
// glyph_sprite_layout.cpp (TextLabelLayoutSprites), glyph_quad_list.h
// (TextLabelBuildQuads), glyph_drawing.cpp (TextLabelDrawGlyph); the drawing
// class is TextDrawer (text_drawer.h).
//
// A label belongs to the thread that draws it; nothing here locks.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"
#include "render/views/material.h"
#include "ui/text/text_measure.h"

struct Font;
struct Glyph;
struct GlyphQuadList;

// One laid-out character: its quad's corners in strip order (left-top,
// left-bottom, right-top, right-bottom; top and left the smaller values),
// its texture coordinates, colour, the texture of its font page and the
// character.
struct GlyphSprite {
  Vector4 corners[4];
  float uv[4];  // uLeft, vTop, uRight, vBottom
  int32_t colour[4];
  HandleRef pageTexture;
  uint32_t code;
  uint32_t unused;  // not written
};

// A glyph's quad (a sprite's or a quad list's) over the box from (left, top)
// to (right, bottom) at depth z, in strip order, with the glyph's texture
// rectangle.
void PlaceGlyphBox(const Glyph& glyph, float left, float top, float right, float bottom, float z,
                   Vector4 corners[4], float uv[4]);

// The object through which a label makes and frees its glyph sprites.
class GlyphAllocator {
 public:
  virtual ~GlyphAllocator() = default;
  // A block of bytes for the sprite addresses; null when there is no room.
  virtual void* AllocGlyphBlock(uint32_t bytes) = 0;
  virtual void FreeGlyphBlock(void* block) = 0;
  // One sprite; null when there is no room.
  virtual GlyphSprite* AllocGlyphQuad() = 0;
  virtual void FreeGlyphQuad(GlyphSprite* sprite) = 0;
};

// The last measured text and its extent; the key is the text alone.
struct TextMeasureCache {
  TextExtent extent{};
  char utf8Key[64] = {};       // without terminator
  uint16_t utf16Key[64] = {};  // without terminator
  int32_t keyLength = -1;      // bytes or units of the key; -1: empty
};

// The pen block of glyph placement (BeginGlyphLayout, PlaceGlyph):
// the scales, the screen transform, the spacing and the pen of one line.
struct GlyphLayout {
  float scaleX, scaleY;              // glyph scales (the label's, times the anchor fraction in text mode 1)
  float offsetX, offsetY;            // screen offset, added before the screen scale
  float screenScaleX, screenScaleY;  // screen scale
  uint32_t transformOn;              // non-zero: offset and screen scale apply to every rectangle
  int32_t gapAdjust;                 // letter spacing (doubled in text mode 1)
  float baseline;                    // y of the line's glyph centres (the pen offset)
  float gapOffset;                   // spacing taken off the glyphs placed so far
  float penX;                        // where the next glyph starts
};

// The virtual operations the label adds to the textured material's, in
// table order. The partial updates and the full rebuild are what
// UpdateTextObject dispatches the update flags to.
class TextLabel : public TexturedMaterial {
 public:
  // Runs TextLabelInit.
  explicit TextLabel(GlyphAllocator* allocator = nullptr);
  // Runs TextLabelDestroy.
  ~TextLabel() override;

  // GetHalfExtent: MeasureTextHalfSize.
  Vector4 GetViewExtents() const override;

  // The position setters: TextLabelSetCentre, TextLabelSetCorner.
  virtual void SetPositionA(const Vector4* position);
  virtual void SetPositionC(const Vector4* position);
  // The text operation TextLabelDrawRotated calls with (1, 0, -1); the
  // label's answers 0 and does nothing.
  virtual uint32_t TextOperation(uint32_t a, uint32_t b, int32_t c);
  // The partial updates (flags 0x01, 0x02, 0x04): a full re-layout; the
  // colour updates (0x08, 0x10): the colours into the sprites.
  virtual void RebuildForPosition();
  virtual void RebuildLayoutA();
  virtual void RebuildLayoutB();
  virtual void ApplyTextColours();
  virtual void ApplyTextAlpha();
  // The full re-layout (flag 0x20): TextLabelLayoutSprites.
  virtual void RebuildAll();
  // Makes the sprite array hold n sprites (SetGlyphQuadCount).
  virtual void SetGlyphQuadCount(int32_t n);
  // Empties the sprite array (ReleaseGlyphQuads).
  virtual void ClearGlyphSprites();
  // TextLabelMeasure.
  virtual void Measure(float* width, float* height, TextExtent* extent, int32_t* spacingTotal);
  // Glyph placement on a pen block: a line starting at (x0, y0), its glyph
  // centres halfY below y0; plain non-zero ignores the screen transform.
  virtual void BeginGlyphLayout(GlyphLayout* pen, int32_t x0, int32_t y0, float halfY, int32_t plain);
  // Writes the glyph's rectangle into the bounds (left and top to the
  // minimum, right and bottom to the maximum; z kept) and advances the pen.
  virtual void PlaceGlyph(GlyphLayout* pen, int32_t kerning, const Glyph* glyph);
  // TextLabelDrawGlyph.
  virtual void DrawGlyph(uint32_t code, const Glyph* glyph, void* context, const Vector4* halfExtent,
                         uint32_t local);
  // TextLabelBuildQuads / GlyphQuadListRelease.
  virtual uint32_t BuildQuads(GlyphQuadList* list);
  virtual uint32_t ReleaseQuads(GlyphQuadList* list);

  GlyphSprite** spriteArray = nullptr;
  int32_t spriteCount = 0;
  GlyphAllocator* spriteAllocator;    // null: sprites come from the current heap
  uint32_t dirtyFlags = 0;            // text_data::kDirty*
  uint32_t iconTintFlag = 0;          // 0: icons drawn white with the label's opacity
  HandleRef fontTexture{0, nullptr};  // of the font texture pool: the font's glyph-page resource
  HandleRef pageTexture{0, nullptr};  // the page texture of the glyph drawn last
  const Font* font = nullptr;
  const char* utf8Text = nullptr;
  const uint16_t* utf16Text = nullptr;  // used while utf8Text is null
  int32_t utf8ByteLimit;
  int32_t utf16UnitLimit;
  int32_t letterSpacing = 0;  // font pixels taken off each gap between characters
  int32_t fixedAdvance = 0;   // positive: every character measures this wide
  uint32_t textLayoutModeWord = 0;
  int32_t layoutWordB = -1;  // not read by the label
  int32_t layoutWordC = -1;  // not read by the label
  float iconScaleX = 1.0f;
  float iconScaleY = 1.0f;
  mutable TextMeasureCache extentCache;  // measurement keeps it up to date, also from const readers
};

// The constructor's set-up: no text, no font, no sprites, an empty cache,
// limits of text_data::kDefaultUtf8ByteLimit and kDefaultUtf16UnitLimit,
// icon scales 1, the sprites taken from allocator (null: the heap).
void TextLabelInit(TextLabel* label, GlyphAllocator* allocator);
// The destructor body: the sprites and their array are freed
// (ReleaseGlyphQuads); the texts and the font are others'.
void TextLabelDestroy(TextLabel* label);
// The deleting destructor (bit 0 of flags frees the label); answers it.
TextLabel* TextLabelDelete(TextLabel* label, uint32_t flags);

// Position (x, y, z, w) as the centre of the bounds: bounds = position -/+
// the half extent (x, y, z; w as given), layer from z, anchor 0, flag 0x01.
void TextLabelSetCentre(TextLabel* label, const Vector4* position);
// Position as the minimum corner: bounds from it to it + the corner factor x
// the half extent; layer from z, anchor 1, flag 0x01.
void TextLabelSetCorner(TextLabel* label, const Vector4* position);
// Position as the right end of the line (the position operation B): bounds
// from (x - C x the half extent x, y, z) to (x, y + C x the half extent y,
// z), each with one rounding, C the corner factor; layer from z, anchor 2,
// flag 0x01.
void SetTextPosition(TextLabel* label, const Vector4* position);
// (x, y, z, the unit constant) to the label's SetPositionC.
void SetTextPositionXYZ(TextLabel* label, float x, float y, float z);
// The label's full re-layout (RebuildAll), whatever its update flags say.
void RebuildTextObject(TextLabel* label);
// The default pair query of the class: both words of pair 0; answers 1.
uint32_t ZeroPairDefault(const void* object, uint32_t pair[2]);
uint32_t TextLabelDrawRotated(TextLabel* label);
// Printable characters (>= 32, not 127) of a zero-terminated UTF-8 text; an
// invalid sequence counts as one unprintable character. The label is not
// used.
int32_t CountPrintableUtf8(const TextLabel* label, const char* text);

// Services of the label that its users and the text code call.
// The update: flag 0x20 runs RebuildAll alone; otherwise 0x02, 0x04, 0x01,
// 0x08 and 0x10 run their updates in that order, each flag read again just
// before its test. The flags are not cleared here.
void UpdateTextObject(TextLabel* label);
// With a text and a font, and a glyph for code: the glyph, and the kerning
// of (previous, code) (0 without a pair); answers 1. Else 0, nothing written.
uint32_t GetGlyphAndKerning(const TextLabel* label, uint32_t previous, uint32_t code, const Glyph** glyph,
                            int32_t* kerning);
// The fixed advance; twice the value while the display's text mode is 1.
void SetTextFixedPitch(TextLabel* label, int32_t value);
// Narrows the x scale of a label whose text measures wider than limit so
// that the glyphs (not the icons) take the rest of the width; a text
// without glyph width keeps its scale.
void FitTextToWidth(TextLabel* label, float limit);
// Binds the label to a font: the texture handle (both words) and the font.
// Nothing is marked changed.
void SetTextFont(TextLabel* label, const HandleRef* texture, const Font* font);
// Frees the sprites and their array (through the allocator when there is
// one); the array and count become 0.
void ReleaseGlyphQuads(TextLabel* label);
// The size of the label's text (Measure) times the anchor fraction, z the
// origin constant, w the unit constant.
void MeasureTextHalfSize(Vector4* out, TextLabel* label);
// 1 for the private-use codes (0xE000 to 0x7FFFFFFF), the icons.
uint32_t IsPrivateUseCode(const void* ignored, int32_t code);

// The measurement cache.
void ClearIndexA(TextMeasureCache* cache);
uint32_t CacheLookupText8(const TextMeasureCache* cache, const char* text, TextExtent* out);
uint32_t CacheStoreText8(TextMeasureCache* cache, const char* text, const TextExtent* extent);
uint32_t CacheLookupText16(const TextMeasureCache* cache, const uint16_t* text, TextExtent* out);
uint32_t CacheStoreText16(TextMeasureCache* cache, const uint16_t* text, const TextExtent* extent);

// The display's text mode is 1 (the reduced display mode).
bool TextModeReduced();
// The depth of a quad's corners from a z: the low 32 bits of z truncated
// toward zero to 64 bits, read unsigned, as a float.
float GlyphDepthFromZ(float z);
// One character of a zero-terminated UTF-8 text at *position: its code
// point (0 for an invalid sequence) and the sequence length of its lead
// byte, by which *position advances without passing the terminator.
uint32_t NextUtf8Character(const char** position, uint32_t* sequenceLength);

// Measurement (text_label_measure.cpp): width and height in screen units
// with the scales, spacing and fixed advance applied, the raw extent and
// the spacing total in font pixels; each out may be null.
void TextLabelMeasure(TextLabel* label, float* width, float* height, TextExtent* extent,
                      int32_t* spacingTotal);
// The full re-layout of the glyph sprites (glyph_sprite_layout.cpp).
void TextLabelLayoutSprites(TextLabel* label);
// Draws one placed glyph (glyph_drawing.cpp).
void TextLabelDrawGlyph(TextLabel* label, uint32_t code, const Glyph* glyph, void* context,
                        const Vector4* halfExtent, uint32_t local);
