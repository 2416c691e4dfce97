/*
 * Keeps a text label's state, measures it for positioning, places glyphs along a pen and manages
 * the glyph sprites and the cached extents. The position setters measure the text first, derive
 * the bounds from its half size and set an update flag; UpdateTextObject later turns the flags
 * into layout, colour or opacity work on the sprites. For drawing from the text, BeginGlyphLayout
 * starts a pen and PlaceGlyph advances it, writing one glyph's rectangle at a time into the
 * label's bounds. In the reduced display mode scales are halved, and values that must keep their
 * size on screen are doubled to make up for it.
 */
#include "ui/text/text_label.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/text/utf8_text.h"
#include "render/views/display_mode_object.h"
#include "render/views/view_object.h"
#include "ui/text/font.h"
#include "ui/text/glyph_quad_list.h"
#include "ui/text/text_data.h"

using namespace text_data;

TextLabel::TextLabel(GlyphAllocator* allocator) { TextLabelInit(this, allocator); }

TextLabel::~TextLabel() { TextLabelDestroy(this); }

Vector4 TextLabel::GetViewExtents() const {
  Vector4 half;
  // Measuring only refreshes the cache, which const readers may do.
  MeasureTextHalfSize(&half, const_cast<TextLabel*>(this));
  return half;
}

void TextLabel::SetPositionA(const Vector4* position) { TextLabelSetCentre(this, position); }
void TextLabel::SetPositionC(const Vector4* position) { TextLabelSetCorner(this, position); }
uint32_t TextLabel::TextOperation(uint32_t, uint32_t, int32_t) { return 0; }
void TextLabel::RebuildForPosition() { TextLabelLayoutSprites(this); }
void TextLabel::RebuildLayoutA() { TextLabelLayoutSprites(this); }
void TextLabel::RebuildLayoutB() { TextLabelLayoutSprites(this); }

// Opacity is copied for text and icons alike, so the opacity flag is cleared together with the
// colour flag.
void TextLabel::ApplyTextColours() {
  for (int32_t i = 0; spriteArray && i < spriteCount; ++i) {
    GlyphSprite* sprite = spriteArray[i];
    if (!sprite) continue;
    if (int32_t(sprite->code) < int32_t(kFirstIconCode)) {
      for (int c = 0; c < 4; ++c) sprite->colour[c] = colour[c];
    } else {
      sprite->colour[3] = colour[3];  // an icon keeps its own colours
    }
  }
  dirtyFlags &= ~(kDirtyColours | kDirtyAlpha);
}

void TextLabel::ApplyTextAlpha() {
  for (int32_t i = 0; spriteArray && i < spriteCount; ++i)
    if (GlyphSprite* sprite = spriteArray[i]) sprite->colour[3] = colour[3];
  dirtyFlags &= ~kDirtyAlpha;
}

void TextLabel::RebuildAll() { TextLabelLayoutSprites(this); }

// An unchanged count keeps the present sprites with their contents. Any other count releases them
// all first, and 0 or less leaves the label without sprites.
void TextLabel::SetGlyphQuadCount(int32_t n) {
  if (spriteCount == n) return;
  ClearGlyphSprites();
  if (n <= 0) return;
  const uint32_t arrayBytes = uint32_t(n) * uint32_t(sizeof(GlyphSprite*));
  void* block = spriteAllocator ? spriteAllocator->AllocGlyphBlock(arrayBytes)
                                : AllocHeapBlock(arrayBytes, kAllocPlain);
  // Without an array there is nothing to keep sprites in: the label stays
  // without sprites rather than writing through a failed block.
  if (!block) return;
  auto** array = static_cast<GlyphSprite**>(block);
  for (int32_t i = 0; i < n; ++i) {
    GlyphSprite* sprite = spriteAllocator
                              ? spriteAllocator->AllocGlyphQuad()
                              : static_cast<GlyphSprite*>(AllocHeapBlock(sizeof(GlyphSprite), kAllocPlain));
    // New sprites start cleared: a character without a glyph leaves its
    // sprite as it was.
    if (sprite) new (sprite) GlyphSprite{};
    // A failed sprite allocation leaves a null entry, which is why the loops over the array test
    // each pointer.
    array[i] = sprite;
  }
  // The label receives the array after its last entry is set, so the count does not cover unfilled
  // entries.
  spriteArray = array;
  spriteCount = n;
}

void TextLabel::ClearGlyphSprites() { ReleaseGlyphQuads(this); }

void TextLabel::Measure(float* width, float* height, TextExtent* extent, int32_t* spacingTotal) {
  TextLabelMeasure(this, width, height, extent, spacingTotal);
}

// The baseline is the vertical middle of the line: the top y0 plus half the text height. A nonzero
// plain leaves out the display mode's offset and scale.
void TextLabel::BeginGlyphLayout(GlyphLayout* pen, int32_t x0, int32_t y0, float halfY, int32_t plain) {
  pen->baseline = float(y0) + halfY;
  if (TextModeReduced()) {
    pen->scaleX = scale.x * kAnchorFraction;
    pen->scaleY = scale.y * kAnchorFraction;
    // Spacing is later multiplied by the halved scale. A spacing of 3 at scale 1 gives 6 * 0.5 = 3
    // units, the same shift as in the normal mode.
    pen->gapAdjust = letterSpacing * 2;
  } else {
    pen->scaleX = scale.x;
    pen->scaleY = scale.y;
    pen->gapAdjust = letterSpacing;
  }
  pen->transformOn = 0;
  pen->offsetX = pen->offsetY = kOriginConstant;
  pen->screenScaleX = pen->screenScaleY = kUnitConstant;
  const DisplayMode* mode = gDisplayModeObject;
  if (plain == 0 && mode) {
    // Offset and scale are enabled separately; the one that is off keeps its neutral value, and
    // either one turns the transformation on.
    if (mode->offsetEnable == 1) {
      pen->offsetX = mode->offset[0];
      pen->offsetY = mode->offset[1];
      pen->transformOn = 1;
    }
    if (mode->scaleEnable == 1) {
      pen->screenScaleX = mode->scale[0];
      pen->screenScaleY = mode->scale[1];
      pen->transformOn = 1;
    }
  }
  pen->gapOffset = kOriginConstant;
  pen->penX = float(x0);
}

// Without a glyph both the pen and the bounds stay as they were. Otherwise the x and y of the
// bounds are replaced, while z and w are kept.
void TextLabel::PlaceGlyph(GlyphLayout* pen, int32_t kerning, const Glyph* glyph) {
  if (!glyph) return;
  const float sx = pen->scaleX, sy = pen->scaleY;
  const int32_t w = glyph->width, h = glyph->height;
  float left, right;
  // Glyphs are centred on the baseline, so different heights share one middle line: height 16 at
  // scale 1 and baseline 50 spans 42 to 58.
  const float top = std::fma(-(float(h) * kAnchorFraction), sy, pen->baseline);
  const float bottom = std::fma(float(h), sy, top);
  const int32_t pitch = fixedAdvance;
  if (pitch != 0) {
    // A glyph wider than the pitch is squeezed to it; a narrower one is
    // centred in it. Kerning and spacing do not apply.
    const int32_t drawn = w < pitch ? w : pitch;
    // With pitch 12 at scale 1, a glyph 8 wide starts 2 units in and one 15 wide is drawn 12 wide;
    // the pen moves by 12 in both cases.
    left = std::fma(float(pitch - drawn) * kAnchorFraction, sx, pen->penX);
    right = std::fma(float(drawn), sx, left);
    pen->penX = std::fma(float(pitch), sx, pen->penX);
  } else {
    // Spacing gathers in gapOffset and is subtracted, so a positive value draws the glyphs
    // together: three glyphs of width 10 with spacing 2, scale 1 and no kerning start at 0, 8 and
    // 16. Kerning is taken from the glyph's left edge and from the pen's advance alike.
    left = pen->penX - std::fma(float(kerning), sx, pen->gapOffset);
    right = std::fma(float(w), sx, left);
    pen->gapOffset = std::fma(float(pen->gapAdjust), sx, pen->gapOffset);
    pen->penX = std::fma(float(w - kerning), sx, pen->penX);
  }
  float y0 = top, y1 = bottom;
  if (pen->transformOn != 0) {
    // The offset is added before scaling: left 10 with offset 5 and scale 2 becomes 30. The pen
    // itself stays in untransformed units, so the next glyph is not transformed twice.
    left = (left + pen->offsetX) * pen->screenScaleX;
    right = (right + pen->offsetX) * pen->screenScaleX;
    y0 = (y0 + pen->offsetY) * pen->screenScaleY;
    y1 = (y1 + pen->offsetY) * pen->screenScaleY;
  }
  boxMin.x = left;
  boxMin.y = y0;
  boxMax.x = right;
  boxMax.y = y1;
}

void TextLabel::DrawGlyph(uint32_t code, const Glyph* glyph, void* context, const Vector4* halfExtent,
                          uint32_t local) {
  TextLabelDrawGlyph(this, code, glyph, context, halfExtent, local);
}

uint32_t TextLabel::BuildQuads(GlyphQuadList* list) { return TextLabelBuildQuads(this, list); }
uint32_t TextLabel::ReleaseQuads(GlyphQuadList* list) { return GlyphQuadListRelease(this, list); }

// For fresh labels only: the sprite array pointer is overwritten, not released. With no update
// flag set, UpdateTextObject does nothing until a position or another change sets one.
void TextLabelInit(TextLabel* label, GlyphAllocator* allocator) {
  label->spriteArray = nullptr;
  label->spriteCount = 0;
  label->spriteAllocator = allocator;
  label->dirtyFlags = 0;
  label->iconTintFlag = 0;
  label->fontTexture = HandleRef{0, nullptr};
  label->pageTexture = HandleRef{0, nullptr};
  label->font = nullptr;
  label->utf8Text = nullptr;
  label->utf16Text = nullptr;
  label->utf8ByteLimit = kDefaultUtf8ByteLimit;
  label->utf16UnitLimit = kDefaultUtf16UnitLimit;
  label->letterSpacing = 0;
  label->fixedAdvance = 0;
  label->textLayoutModeWord = 0;
  label->layoutWordB = -1;
  label->layoutWordC = -1;
  label->iconScaleX = 1.0f;
  label->iconScaleY = 1.0f;
  label->extentCache = TextMeasureCache{};
}

void TextLabelDestroy(TextLabel* label) { ReleaseGlyphQuads(label); }
TextLabel* TextLabelDelete(TextLabel* label, uint32_t flags) { return DeleteHeapObject(label, flags); }

// Puts the text's centre at the position. The bounds come from the size measured at this call, so
// text, font and scale have to be set beforehand.
void TextLabelSetCentre(TextLabel* label, const Vector4* position) {
  const Vector4 ext = label->GetViewExtents();
  // Copied before the label is written, so the pointer may refer to the label's own position or
  // bounds.
  const Vector4 p = *position;
  label->position = p;
  label->boxMin = Vector4{p.x - ext.x, p.y - ext.y, p.z - ext.z, p.w};
  label->boxMax = Vector4{p.x + ext.x, p.y + ext.y, p.z + ext.z, p.w};
  ViewCopyFloats(label, p);
  label->alignment = 0;
  label->dirtyFlags |= kDirtyPosition;
}

// Puts the minimum corner at the position: a text of 40 by 20 at (100, 50) reaches to (140, 70).
void TextLabelSetCorner(TextLabel* label, const Vector4* position) {
  const Vector4 ext = label->GetViewExtents();
  const Vector4 p = *position;
  label->position = p;
  label->boxMin = p;
  const float cx = kCornerFactor * ext.x, cy = kCornerFactor * ext.y, cz = kCornerFactor * ext.z;
  label->boxMax = Vector4{p.x + cx, p.y + cy, p.z + cz, p.w};
  ViewCopyFloats(label, label->position);
  label->alignment = 1;
  label->dirtyFlags |= kDirtyPosition;
}

// Puts the right end of the text at x and its top at y: 40 by 20 at (100, 50) covers (60, 50) to
// (100, 70).
void SetTextPosition(TextLabel* label, const Vector4* position) {
  const Vector4 ext = label->GetViewExtents();
  const Vector4 p = *position;
  label->position = p;
  label->boxMin = Vector4{std::fma(-ext.x, kCornerFactor, p.x), p.y, p.z, p.w};
  label->boxMax = Vector4{p.x, std::fma(ext.y, kCornerFactor, p.y), p.z, p.w};
  ViewCopyFloats(label, label->position);
  label->alignment = 2;
  label->dirtyFlags |= kDirtyPosition;
}

// The point is the minimum corner, as it goes through SetPositionC.
void SetTextPositionXYZ(TextLabel* label, float x, float y, float z) {
  const Vector4 point{x, y, z, kUnitConstant};
  label->SetPositionC(&point);
}

void RebuildTextObject(TextLabel* label) { label->RebuildAll(); }

uint32_t ZeroPairDefault(const void*, uint32_t pair[2]) {
  pair[0] = 0;
  pair[1] = 0;
  return 1;
}

// TextOperation as defined in this class ignores its arguments and answers 0, so for a plain label
// nothing is drawn here.
uint32_t TextLabelDrawRotated(TextLabel* label) { return label->TextOperation(1, 0, -1); }

// At the terminator the position stays and both the length and the code are 0. The reported length
// is the one the lead byte announces, even when the text ends sooner: a 3-byte lead with one byte
// after it moves the position by 2 and still reports 3.
uint32_t NextUtf8Character(const char** position, uint32_t* sequenceLength) {
  const char* p = *position;
  const uint8_t lead = uint8_t(*p);
  if (lead == 0) {
    *sequenceLength = 0;
    return 0;
  }
  const uint32_t length = Utf8SeqLenTable[lead];
  const uint32_t code = uint32_t(Utf8CharCode(p));
  // A sequence cut short by the terminator ends there: the walk never
  // steps past the end of the text.
  for (uint32_t k = 0; k < length && *p != 0; ++k) ++p;
  *position = p;
  *sequenceLength = length;
  return code;
}

// Control characters are stepped over without being counted, so "A", a line feed and "B" give 2.
int32_t CountPrintableUtf8(const TextLabel*, const char* text) {
  if (!text) return 0;
  int32_t count = 0;
  const char* p = text;
  uint32_t length = 0;
  while (*p != 0) {
    const uint32_t c = NextUtf8Character(&p, &length);
    if (c >= kFirstPrintableCode && c != kDeleteCode) ++count;
  }
  return count;
}

void UpdateTextObject(TextLabel* label) {
  if (label->dirtyFlags == 0) return;
  // A full rebuild takes the place of the separate updates, so the other flags are not looked at
  // in this call.
  if (label->dirtyFlags & kDirtyRebuild) {
    label->RebuildAll();
    return;
  }
  // Each update may clear bits: the flags are read again before each test.
  if (label->dirtyFlags & kDirtyLayoutA) label->RebuildLayoutA();
  if (label->dirtyFlags & kDirtyLayoutB) label->RebuildLayoutB();
  if (label->dirtyFlags & kDirtyPosition) label->RebuildForPosition();
  // ApplyTextColours in this class also clears the opacity flag, so with both set the opacity pass
  // below is skipped.
  if (label->dirtyFlags & kDirtyColours) label->ApplyTextColours();
  if (label->dirtyFlags & kDirtyAlpha) label->ApplyTextAlpha();
}

// Both outputs are written on success alone; on 0 the caller's values remain. The label must have
// a text and a font, whichever code is asked for.
uint32_t GetGlyphAndKerning(const TextLabel* label, uint32_t previous, uint32_t code, const Glyph** glyph,
                            int32_t* kerning) {
  if (!label->utf8Text && !label->utf16Text) return 0;
  if (!label->font) return 0;
  const Glyph* found = FontFindGlyph(label->font, code);
  if (!found) return 0;
  *kerning = int32_t(FontGetKerning(label->font, previous, code));
  *glyph = found;
  return 1;
}

void SetTextFixedPitch(TextLabel* label, int32_t value) {
  // Doubled because the pen's scale is halved: 12 becomes 24 and covers 24 * 0.5 = 12 units at
  // scale 1. The mode is read at this call, so a later mode change needs the pitch set again. A
  // value of 0 returns to proportional widths.
  label->fixedAdvance = TextModeReduced() ? value * 2 : value;
}

// Shrinks the horizontal scale and never widens a text that already fits. Icons have their own
// scale, so their width is taken off the limit first: with scales of 1, lead 40, body 60, icons
// 20, no gaps and limit 80, the new scale is (80 - 20) / 100 = 0.6.
void FitTextToWidth(TextLabel* label, float limit) {
  float width = 0.0f, height = 0.0f;
  TextExtent extent{};
  int32_t gaps = 0;
  label->Measure(&width, &height, &extent, &gaps);
  if (!(width > limit)) return;
  float sx = label->scale.x, sp = label->iconScaleX;
  if (TextModeReduced()) {
    sx *= text_data::kAnchorFraction;
    sp *= text_data::kAnchorFraction;
  }
  const float glyphs =
      std::fma(sx, float(int32_t(extent.leadWidth) - gaps), sx * float(int32_t(extent.bodyWidth)));
  // A text made of icons alone has no glyph width to divide by and keeps its scale.
  if (glyphs > text_data::kOriginConstant)
    label->scale.x = (limit - float(int32_t(extent.iconWidth)) * sp) / glyphs * label->scale.x;
}

// A null texture clears the reference. The label does not own the font, and TextLabelDestroy
// leaves it alone, so the font must stay alive while the label uses it.
void SetTextFont(TextLabel* label, const HandleRef* texture, const Font* font) {
  if (!label) return;
  label->fontTexture = texture ? *texture : HandleRef{0, nullptr};
  label->font = font;
}

void ReleaseGlyphQuads(TextLabel* label) {
  if (label->spriteArray) {
    // The allocator set now decides how the blocks are freed, so it must be the one they came
    // from; it may not change while the label holds sprites.
    GlyphAllocator* allocator = label->spriteAllocator;
    for (int32_t i = 0; i < label->spriteCount; ++i) {
      GlyphSprite* sprite = label->spriteArray[i];
      if (!sprite) continue;
      if (allocator)
        allocator->FreeGlyphQuad(sprite);
      else
        HeapFree(sprite, kAllocPlain);
    }
    if (allocator)
      allocator->FreeGlyphBlock(label->spriteArray);
    else
      HeapFree(label->spriteArray, kAllocPlain);
  }
  // Cleared so that a second release, such as the one in the destructor, finds nothing to free.
  label->spriteArray = nullptr;
  label->spriteCount = 0;
}

// A text measured as 40 by 20 gives (20, 10, 0, 1); the depth has no extent.
void MeasureTextHalfSize(Vector4* out, TextLabel* label) {
  float width = 0, height = 0;
  label->Measure(&width, &height, nullptr, nullptr);
  *out = Vector4{width * kAnchorFraction, height * kAnchorFraction, kOriginConstant, kUnitConstant};
}

// There is no upper bound: 0xFF01 counts as an icon just as 0xE013 does. The first argument is not
// read.
uint32_t IsPrivateUseCode(const void*, int32_t code) { return code >= int32_t(kFirstIconCode) ? 1 : 0; }

// A negative length makes both lookups miss; the stored keys may stay as they are.
void ClearIndexA(TextMeasureCache* cache) { cache->keyLength = -1; }

// An empty first byte means that the entry holds a UTF-16 text or an empty one, so an empty text
// is not found here. Lengths are compared before the bytes, which keeps the comparison within the
// stored key. Neither font nor limit is part of the key.
uint32_t CacheLookupText8(const TextMeasureCache* cache, const char* text, TextExtent* out) {
  if (!text || cache->keyLength < 0 || cache->utf8Key[0] == 0) return 0;
  const size_t n = std::strlen(text);
  if (n != size_t(cache->keyLength) || std::memcmp(cache->utf8Key, text, n) != 0) return 0;
  *out = cache->extent;
  return 1;
}

uint32_t CacheStoreText8(TextMeasureCache* cache, const char* text, const TextExtent* extent) {
  if (!text) return 0;
  const size_t n = std::strlen(text);
  // 64 bytes still fit and 65 are refused, in which case the earlier entry stays valid.
  if (n > kExtentCacheKeyLength) return 0;
  std::memcpy(cache->utf8Key, text, n);
  // The two keys share one length and one extent. Clearing the other key stops a UTF-16 lookup
  // from taking this entry for its own.
  std::memset(cache->utf16Key, 0, sizeof cache->utf16Key);
  cache->keyLength = int32_t(n);
  cache->extent = *extent;
  return 1;
}

uint32_t CacheLookupText16(const TextMeasureCache* cache, const uint16_t* text, TextExtent* out) {
  if (!text || cache->keyLength < 0 || cache->utf16Key[0] == 0) return 0;
  const uint32_t n = Utf16Length(text);
  if (n != uint32_t(cache->keyLength) || std::memcmp(cache->utf16Key, text, size_t(n) * 2) != 0) return 0;
  *out = cache->extent;
  return 1;
}

// Works as CacheStoreText8 does, but the limit counts units: 64 units fill 128 bytes of the key.
uint32_t CacheStoreText16(TextMeasureCache* cache, const uint16_t* text, const TextExtent* extent) {
  if (!text) return 0;
  const uint32_t n = Utf16Length(text);
  if (n > kExtentCacheKeyLength) return 0;
  std::memcpy(cache->utf16Key, text, size_t(n) * 2);
  std::memset(cache->utf8Key, 0, sizeof cache->utf8Key);
  cache->keyLength = int32_t(n);
  cache->extent = *extent;
  return 1;
}

// Without a display mode object the normal mode applies.
bool TextModeReduced() {
  const DisplayMode* mode = gDisplayModeObject;
  return mode && mode->halfSize == 1;
}

// The step through uint32_t drops any fraction, so the result is a whole depth.
float GlyphDepthFromZ(float z) { return float(uint32_t(ViewDepthFromZ(z))); }

// The corners zigzag from the left edge to the right, top before bottom, as in a triangle strip.
// The texture rectangle holds left and top, then right and bottom, the order in which
// DrawGlyphSprites splits a sprite's uv into two pairs.
void PlaceGlyphBox(const Glyph& glyph, float left, float top, float right, float bottom, float z,
                   Vector4 corners[4], float uv[4]) {
  corners[0] = Vector4{left, top, z, 1.0f};
  corners[1] = Vector4{left, bottom, z, 1.0f};
  corners[2] = Vector4{right, top, z, 1.0f};
  corners[3] = Vector4{right, bottom, z, 1.0f};
  uv[0] = glyph.uLeft;
  uv[1] = glyph.vTop;
  uv[2] = glyph.uRight;
  uv[3] = glyph.vBottom;
}
