/*
 * Draws a label's text to the screen or in local space, either from its prepared glyph sprites or
 * character by character. The four text loops share one template, which takes a walk that hands
 * out character codes and two switches for local drawing and icon scaling. Per character it looks
 * up the glyph, places it on the pen, which writes the glyph's rectangle into the drawer's bounds,
 * and draws it. The bounds thus serve as working storage during a screen draw and are put back
 * afterwards.
 */
#include "ui/text/text_drawer.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/saturating_truncate.h"
#include "engine/text/utf8_text.h"
#include "render/views/screen_view.h"
#include "render/views/view_quad.h"
#include "ui/text/font.h"
#include "ui/text/text_data.h"

using namespace text_data;

namespace {

// The cast through uint8_t keeps a signed char from turning into a huge code.
bool IsIconSeparator(uint32_t c) {
  for (char s : kIconSeparators)
    if (c == uint32_t(uint8_t(s))) return true;
  return false;
}

// The character walks of the text loops.
struct Utf16Walk {
  const uint16_t* p;
  uint32_t limit;
  uint32_t examined = 0;
  // Counts units, so a surrogate pair comes out as two codes. With limit 3 the fourth call fails;
  // characters that the loop later skips count as well.
  bool Next(uint32_t* code) {
    if (*p == 0 || ++examined > limit) return false;
    *code = *p++;
    return true;
  }
};

struct Utf8Walk {
  const char* p;
  uint32_t limit;
  uint32_t consumed = 0;
  // The whole sequence is charged before it is decoded, so one that crosses the limit is left out:
  // with limit 4, a 2-byte and then a 3-byte character reach 5 and the second is not drawn. A
  // length of 0 ends the text, because NextUtf8Character would not move past such a byte.
  bool Next(uint32_t* code) {
    if (*p == 0) return false;
    const uint32_t length = Utf8SeqLenTable[uint8_t(*p)];
    consumed += length;
    if (consumed > limit || length == 0) return false;
    uint32_t stepped = 0;
    *code = NextUtf8Character(&p, &stepped);
    return true;
  }
};

// The drawer's icon scaling: icons at the label's icon scales, the rest at
// the pen's starting scales; the pen offset back at its start at each icon
// and at the first ordinary character after an icon or a separator.
struct IconScaling {
  float startX, startY, startOffset;
  float iconX, iconY;
  // Whether the next ordinary character puts the pen back at its start
  // (pending), the one just placed did (placed), or neither (settled).
  enum State { kSettled = 0, kResetPending = 1, kResetPlaced = 2 };
  State state = kResetPending;

  // Must be built after BeginGlyphLayout has filled the pen. The pen's scales are already reduced
  // there, so the label's raw icon scales need the same factor here: 1.0 becomes 0.5 in the
  // reduced mode.
  IconScaling(const TextLabel& label, const GlyphLayout& pen)
      : startX(pen.scaleX), startY(pen.scaleY), startOffset(pen.baseline) {
    iconX = label.iconScaleX;
    iconY = label.iconScaleY;
    if (TextModeReduced()) {
      iconX *= kAnchorFraction;
      iconY *= kAnchorFraction;
    }
  }
  // Runs before PlaceGlyph, which reads the scales set here. For an A, an icon and "BC", the A
  // resets the pen, the icon takes the icon scales, the B resets the pen again and the C leaves it
  // alone. A separator restores the scales but not the baseline.
  void BeforePlacing(GlyphLayout* pen, uint32_t code) {
    if (IsPrivateUseCode(nullptr, static_cast<int32_t>(code)) != 0) {
      pen->scaleX = iconX;
      pen->scaleY = iconY;
      pen->baseline = startOffset;
      state = kResetPending;
    } else if (IsIconSeparator(code)) {
      pen->scaleX = startX;
      pen->scaleY = startY;
      state = kResetPending;
    } else if (state == kResetPending) {
      pen->scaleX = startX;
      pen->scaleY = startY;
      pen->baseline = startOffset;
      state = kResetPlaced;
    }
  }
  void AfterDrawing(GlyphLayout* pen) {
    if (state != kResetPlaced) return;
    pen->scaleX = startX;
    pen->scaleY = startY;
    state = kSettled;
  }
};

// The body of the four text loops.
template <typename Walk>
void DrawTextLoop(TextDrawer* drawer, Walk walk, void* context, bool local, bool iconScaling) {
  if (!drawer->font) return;
  const int32_t x0 = local ? 0 : TruncateSaturating(drawer->boxMin.x);
  const int32_t y0 = local ? 0 : TruncateSaturating(drawer->boxMin.y);
  const Vector4 ext = drawer->GetViewExtents();
  // PlaceGlyph overwrites the bounds with one glyph's rectangle after another, so the label's own
  // bounds are kept here. Local drawing does not put them back.
  const Vector4 savedMin = drawer->boxMin, savedMax = drawer->boxMax;
  if (drawer->BeginDraw()) {
    GlyphLayout pen{};
    drawer->BeginGlyphLayout(&pen, x0, y0, ext.y, 0);
    if (local) pen.transformOn = 0;  // the drawable's projection places a local line
    IconScaling icons(*drawer, pen);
    // Holds the last character drawn, 0 before the first. Skipped characters do not change it, so
    // in "A", a line feed, "B" the B is kerned against the A; after a replacement the next one is
    // kerned against '*'.
    uint32_t previous = 0;
    uint32_t code = 0;
    while (walk.Next(&code)) {
      if (!IsPrintableCode(code)) continue;
      const Glyph* glyph = nullptr;
      int32_t kerning = 0;
      // The lookup fails for a label with neither text set, so a text passed in by a caller needs
      // a label that also holds one.
      if (!GetGlyphAndKerning(drawer, previous, code, &glyph, &kerning)) {
        code = kMissingCharacterCode;
        if (!GetGlyphAndKerning(drawer, previous, code, &glyph, &kerning)) continue;
      }
      if (iconScaling) icons.BeforePlacing(&pen, code);
      drawer->PlaceGlyph(&pen, kerning, glyph);
      previous = code;
      if (local)
        drawer->DrawGlyph(code, glyph, context, &ext, 1);
      else
        drawer->DrawGlyph(code, glyph, context, nullptr, 0);
      if (iconScaling) icons.AfterDrawing(&pen);
    }
    drawer->EndDraw();
  }
  if (!local) {
    drawer->boxMin = savedMin;
    drawer->boxMax = savedMax;
  }
}

}  // namespace

TextDrawer::TextDrawer(GlyphAllocator* allocator) : TextLabel(allocator) {}
TextDrawer::~TextDrawer() = default;

void TextDrawer::Draw(void* context, uint32_t pass, int32_t spriteIndex) {
  TextDrawerDraw(this, context, pass, spriteIndex);
}

void TextDrawer::DrawLocal(void* context, uint32_t a, int32_t b) { TextDrawerDrawLocal(this, context, a, b); }

// The one loop with icon scaling; in the other three an icon keeps the pen's ordinary scales.
void TextDrawer::DrawUtf8Text(const char* text, uint32_t limit, void* context, uint32_t, int32_t) {
  DrawTextLoop(this, Utf8Walk{text, limit}, context, false, true);
}

void TextDrawer::DrawUtf16Text(const uint16_t* text, uint32_t limit, void* context, uint32_t, int32_t) {
  DrawTextLoop(this, Utf16Walk{text, limit}, context, false, false);
}

void TextDrawer::DrawUtf8TextLocal(const char* text, uint32_t limit, void* context, uint32_t, int32_t) {
  DrawTextLoop(this, Utf8Walk{text, limit}, context, true, false);
}

void TextDrawer::DrawUtf16TextLocal(const uint16_t* text, uint32_t limit, void* context, uint32_t, int32_t) {
  DrawTextLoop(this, Utf16Walk{text, limit}, context, true, false);
}

void TextDrawer::DrawGlyphSprites(GlyphSprite* const* sprites, int32_t count, int32_t index) {
  if (!font) return;
  if (!BeginDraw()) return;
  int32_t first = 0, end = count;
  if (index >= 0) {
    // An index at or past the count names no sprite.
    first = index;
    // With count 5, index 2 gives the range 2 to 3, a single sprite.
    end = index < count ? index + 1 : index;
  }
  for (int32_t i = first; sprites && i < end; ++i) {
    const GlyphSprite* sprite = sprites[i];
    if (!sprite) continue;
    // Neighbouring sprites may lie on different font pages, so the texture is set for each. The
    // quad call receives corners and colour only; the texture rectangle goes through the drawer's
    // fields and must be written first.
    ScreenViewSetup(this, sprite->pageTexture);
    firstUv[0] = sprite->uv[0];
    firstUv[1] = sprite->uv[1];
    secondUv[0] = sprite->uv[2];
    secondUv[1] = sprite->uv[3];
    DrawBoundTextureQuad(this, sprite->corners, sprite->colour);
  }
  EndDraw();
}

// The caller provides memory large enough and aligned for a TextDrawer; TextDrawerDestroy ends the
// object without freeing that memory.
TextDrawer* TextDrawerInit(void* memory, GlyphAllocator* allocator) {
  return new (memory) TextDrawer(allocator);
}
void TextDrawerDestroy(TextDrawer* drawer) { drawer->~TextDrawer(); }
TextDrawer* TextDrawerDelete(TextDrawer* drawer, uint32_t flags) { return DeleteHeapObject(drawer, flags); }

void TextDrawerDraw(TextDrawer* drawer, void* context, uint32_t pass, int32_t spriteIndex) {
  // Leaves before any update, so the update flags of an invisible label stay set until it is drawn
  // with some opacity.
  if (drawer->colour[3] == 0) return;
  if (drawer->utf8Text) {
    if (drawer->spriteAllocator) {
      // Comes before the sprite array and count are read, since a rebuild may replace both.
      UpdateTextObject(drawer);
      drawer->DrawGlyphSprites(drawer->spriteArray, drawer->spriteCount, spriteIndex);
    } else {
      drawer->DrawUtf8Text(drawer->utf8Text, uint32_t(drawer->utf8ByteLimit), context, pass, spriteIndex);
    }
  } else if (drawer->utf16Text) {
    if (drawer->spriteAllocator) {
      UpdateTextObject(drawer);
      drawer->DrawGlyphSprites(drawer->spriteArray, drawer->spriteCount, spriteIndex);
    } else {
      drawer->DrawUtf16Text(drawer->utf16Text, uint32_t(drawer->utf16UnitLimit), context, pass, spriteIndex);
    }
  }
}

// Neither reads nor updates the sprites, so pending update flags remain for the next
// TextDrawerDraw.
void TextDrawerDrawLocal(TextDrawer* drawer, void* context, uint32_t a, int32_t b) {
  if (drawer->colour[3] == 0) return;
  if (drawer->utf8Text)
    drawer->DrawUtf8TextLocal(drawer->utf8Text, uint32_t(drawer->utf8ByteLimit), context, a, b);
  else if (drawer->utf16Text)
    drawer->DrawUtf16TextLocal(drawer->utf16Text, uint32_t(drawer->utf16UnitLimit), context, a, b);
}
