// Text in the 2D layer: text slots, the text layout of text elements and
// the text element routine.
#include <cstring>

#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/math/saturating_truncate.h"
#include "engine/text/letter_case.h"
#include "engine/text/string_utils.h"
#include "engine/text/utf8_text.h"
#include "render/views/view_object.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/draw2d_data.h"
#include "ui/text/font_asset.h"
#include "ui/text/font_set.h"
#include "ui/text/text_data.h"
#include "ui/text/text_drawer.h"
#include "ui/text/text_label.h"

using namespace draw2d_data;

namespace {

// Binds text drawers from font sets to an object's text slots, measures text elements, and draws
// them line by line. A slot holds a pool and a record index, and the drawer is looked up again
// from them at each use, so layout and drawing of one slot work on the same drawer and overwrite
// its text, spacing and scale. Layout settles a scale from the element's own content and returns a
// width; drawing works out its own scale for every line. Text must be set before it is measured,
// and scale before the measurement that depends on it.
TextDrawer* PoolTextObject(FontSet* pool, int32_t recordIndex) {
  if (!pool || !pool->assets || recordIndex < 0 || uint32_t(recordIndex) >= pool->count) return nullptr;
  return pool->assets[recordIndex].textDrawer;
}

void SetScale(TextDrawer* t, float x, float y, float z) { SetViewScaleXyz(t, x, y, z); }

// The text style byte: its case (0 none, 1 upper, 2 lower, 3 title), its
// style flag and its line handling.
enum class Lines { kSplit, kOne, kFirst };
struct TextStyle {
  int32_t caseMode;
  uint32_t styleFlag;
  Lines lines;
};
// The byte packs three choices by range: 0 to 3 set the style flag, 0 to 7 split at newlines, 8 to
// 11 keep one line, and 12 takes the first line only. Style 9, for example, gives upper case, flag
// 0 and one line. Values above 12 fall back to no case change, flag 0 and splitting.
TextStyle StyleOf(uint8_t style) {
  static constexpr int32_t kCases[13] = {1, 0, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0};
  if (style > 12) return {0, 0, Lines::kSplit};
  const Lines lines = style >= 12 ? Lines::kFirst : style >= 8 ? Lines::kOne : Lines::kSplit;
  return {kCases[style], style <= 3 ? 1u : 0u, lines};
}

void ApplyCase(char* text, int32_t caseMode) {
  if (caseMode == 1)
    Utf8ToUpperInPlace(text);
  else if (caseMode == 2)
    Utf8ToLowerInPlace(text);
  else if (caseMode == 3)
    Utf8ToTitleCaseInPlace(text);
}

// The thread's heap and its allocation end, put back on every path.
class LastHeapScope {
 public:
  // The old heap and mode are read before either is changed, so the destructor can restore them on
  // early returns too.
  LastHeapScope() : heap_(GetThreadHeap()), fromTop_(GetThreadAllocFromTop()) {
    SetThreadHeap(LastHeapIndex());
    SetHeapAllocMode(1);
  }
  ~LastHeapScope() {
    SetHeapAllocMode(fromTop_);
    SetThreadHeap(heap_);
  }
  LastHeapScope(const LastHeapScope&) = delete;
  LastHeapScope& operator=(const LastHeapScope&) = delete;

 private:
  uint32_t heap_;
  uint32_t fromTop_;
};

}  // namespace

// The slot is recorded even when the pool has no such drawer. A negative gap is stored but not
// passed on to the drawer here.
void Set2DTextSlot(Object2D* object, FontSet* pool, int32_t slot, int32_t recordIndex, int32_t gapValue) {
  if (slot < 0 || slot >= kObject2DTextSlots) return;  // eight slots
  object->textPools[slot] = pool;
  object->textRecordIndices[slot] = recordIndex;
  object->textGapValues[slot] = gapValue;
  if (gapValue < 0) return;
  if (TextDrawer* text = PoolTextObject(pool, recordIndex)) text->letterSpacing = gapValue;
}

TextDrawer* Object2DTextObject(Object2D* object, int32_t slot) {
  if (slot < 0 || slot >= kObject2DTextSlots) return nullptr;
  return PoolTextObject(object->textPools[slot], object->textRecordIndices[slot]);
}

// Only the pointer is stored, so the string must stay valid for as long as the drawer may read it.
// The rebuild flag is ORed in, which keeps other pending flags.
void SetUpTextObject(TextDrawer* text, const char* utf8) {
  text->utf8Text = utf8;
  text->utf16Text = nullptr;
  text->utf8ByteLimit = text_data::kDefaultUtf8ByteLimit;
  text->utf16UnitLimit = 0;
  text->dirtyFlags |= text_data::kDirtyRebuild;
  ClearIndexA(&text->extentCache);
}

// The fraction is dropped: a measured 41.9 is returned as 41.
int32_t TextObjectWidth(TextDrawer* text) {
  float width = kOriginConstant;
  text->Measure(&width, nullptr, nullptr, nullptr);
  return TruncateSaturating(width);
}

int32_t TextObjectHeight(TextDrawer* text) {
  float height = kOriginConstant;
  text->Measure(nullptr, &height, nullptr, nullptr);
  return TruncateSaturating(height);
}

namespace {

// Steps 1 to 5 of the layout and the x scale that fits the element's own
// text; false when there is nothing to lay out.
bool FitElementText(Object2D* o, Scene2DElement* e, TextDrawer** out, float* sxOut, float* syOut) {
  if (!e->node || e->node->kind != 1) return false;
  const int32_t k = e->slotIndex;
  TextDrawer* t = Object2DTextObject(o, k);
  if (!t || !e->content) return false;
  SetUpTextObject(t, e->content);
  t->letterSpacing = o->textGapValues[k];
  float sx = e->scaleX * (o->accumulatedScale.x * e->animatedScale.x);
  float sy = e->scaleY * (o->accumulatedScale.y * e->animatedScale.y);
  SetScale(t, sx, sy, kUnitConstant);
  if (e->height != kOriginConstant) {
    const int32_t h = TextObjectHeight(t);
    // A text that measures no height keeps its scale.
    if (h != 0) {
      sy = e->height / float(h);
      SetScale(t, sx, sy, kUnitConstant);
    }
  }
  // Width only ever shrinks the text: with sx 1, a text measuring 200 in a width of 100 gets sx
  // 0.5, while a narrower one keeps its scale. It is measured after the height step because that
  // step may have changed the drawer's scale.
  if (e->width != kOriginConstant) {
    if (float(TextObjectWidth(t)) > e->width) {
      const int32_t w = TextObjectWidth(t);
      if (w != 0) sx = (e->width / float(w)) * sx;
    }
  }
  *out = t;
  *sxOut = sx;
  *syOut = sy;
  return true;
}

}  // namespace

float Layout2DObject(Object2D* object, Scene2DElement* element) {
  TextDrawer* t = nullptr;
  float sx = 0.0f, sy = 0.0f;
  if (!FitElementText(object, element, &t, &sx, &sy)) return kOriginConstant;
  SetScale(t, sx, sy, kUnitConstant);
  return float(TextObjectWidth(t));
}

// The scales come from the element's own content and are then applied to the given text, so the
// result is not limited to the element's width.
float Layout2DObjectWithText(Object2D* object, Scene2DElement* element, const char* text) {
  TextDrawer* t = nullptr;
  float sx = 0.0f, sy = 0.0f;
  if (!FitElementText(object, element, &t, &sx, &sy)) return kOriginConstant;
  SetUpTextObject(t, text);
  t->letterSpacing = object->textGapValues[element->slotIndex];
  SetScale(t, sx, sy, kUnitConstant);
  return float(TextObjectWidth(t));
}

void Draw2DTextElement(Object2D* object, Scene2DElement* e) {
  Object2D* o = object;
  LastHeapScope heap;
  const int32_t k = e->slotIndex;
  TextDrawer* t = Object2DTextObject(o, k);
  if (!t) return;
  float alpha;
  if (e->alphaOverride < kOriginConstant)
    alpha = o->colourFactors[3] * (e->tint[3] * e->colour[3]);
  else
    alpha = e->alphaOverride;
  // Written as a negated comparison so that a NaN alpha is also rejected.
  if (!(alpha > kOriginConstant)) return;
  const Vector4& s = o->accumulatedScale;
  const Vector4& n = o->anchorSize;
  const float A = kAnchorFraction;
  Vector4 point = ElementPlacedPoint(o, e);
  // Mode 1 shifts x forward and y back, mode 4 shifts neither, and every other mode shifts both
  // back.
  if (e->anchorMode == 1) point.x += n.x * A;
  if (e->anchorMode != 1 && e->anchorMode != 4) point.x -= n.x * A;
  if (e->anchorMode != 4) point.y -= n.y * A;

  const TextStyle style = StyleOf(e->textStyle);
  int32_t lineCount = 1;
  bool singleLine = false;
  int32_t caseMode = 0;
  const char* text = e->content;
  char number[64];
  if (text) {
    singleLine = (e->elementFlags & kElementFlagSingleLine) != 0 || style.lines == Lines::kOne;
    caseMode = e->caseMode != 0 ? e->caseMode : style.caseMode;
    t->textLayoutModeWord = style.styleFlag;
    // Lines are counted only when the text will be split: "a\nb\nc" finds two newlines and gives
    // 3.
    if (!singleLine && style.lines != Lines::kFirst) {
      for (const char* p = text;;) {
        const int32_t at = Utf8FindChar(p, '\n');
        if (at < 0) break;
        ++lineCount;
        p += at + 1;
      }
    }
  } else if (e->numberShown == 0) {
    return;
  }
  // A shown number replaces the content even when both are present, so the line count goes back to
  // 1. The case mode chosen from the content stays in force.
  if (e->numberShown != 0) {
    FormatString(number, sizeof(number), kNumberFormat, e->numberValue);
    text = number;
    lineCount = 1;
    t->textLayoutModeWord = style.styleFlag;
  }
  const float red = (e->tint[0] * e->colour[0]) * o->colourFactors[0];
  const float green = (e->tint[1] * e->colour[1]) * o->colourFactors[1];
  const float blue = (e->colour[2] * e->tint[2]) * o->colourFactors[2];
  t->colour[0] = TruncateSaturating(kColourScale * red);
  t->colour[1] = TruncateSaturating(kColourScale * green);
  t->colour[2] = TruncateSaturating(kColourScale * blue);
  t->colour[3] = TruncateSaturating(kColourScale * alpha);
  SetUpTextObject(t, text);
  // Mode 4 moves the start up by a share of the extra lines, so one line moves nothing and three
  // lines move two spacings times kAnchorFraction.
  if (e->anchorMode == 4) {
    SetScale(t, s.x * (e->scaleX * e->animatedScale.x), e->scaleY * (e->animatedScale.y * s.y),
             kUnitConstant);
    const float spacing =
        e->lineSpacing != 0 ? float(e->lineSpacing) : float(TextObjectHeight(t)) * e->scaleY;
    point.y -= float(lineCount - 1) * spacing * A;
  }
  const char* rest = text;
  while (*rest != 0) {
    uint32_t length;
    bool newline = false;
    if (singleLine) {
      length = Utf8ByteLength(rest);
    } else {
      const int32_t at = Utf8FindChar(rest, '\n');
      if (at < 0) {
        length = Utf8ByteLength(rest);
      } else {
        // The newline counts towards the length so that rest steps past it, and the terminator
        // later overwrites it. For "ab\ncd" the first pass has length 3 and puts the zero at index
        // 2; the second has length 2 and puts it after the "d".
        length = uint32_t(at) + 1;
        newline = true;
      }
    }
    std::memset(o->lineBuffer, 0, sizeof(o->lineBuffer));
    char* buffer = o->lineBuffer;
    char* block = nullptr;
    // The extra byte is for the terminator; lines that do not fit the object's buffer get a heap
    // block of their own.
    if (length + 1 >= kObject2DLineBufferBytes) {
      block = HeapNewArray<char>(length + 1);
      if (!block) {  // no room for the long line: skip it
        rest += length;
        if (style.lines == Lines::kFirst) break;
        continue;
      }
      buffer = block;
    }
    std::memcpy(buffer, rest, length);
    rest += length;
    buffer[newline ? length - 1 : length] = 0;
    ApplyCase(buffer, caseMode);
    SetUpTextObject(t, buffer);
    t->letterSpacing = o->textGapValues[k];
    // Fixed pitch takes the place of the slot's gap spacing, so the spacing just set is zeroed.
    if (e->fixedPitch != 0) {
      SetTextFixedPitch(t, e->fixedPitch);
      t->letterSpacing = 0;
    }
    // Height is first measured at unit scale, which makes the fixed height independent of the
    // element's and object's scales: height 30 over a measured 20 gives 1.5.
    SetScale(t, kUnitConstant, kUnitConstant, kUnitConstant);
    const int32_t h0 = TextObjectHeight(t);
    const float sx = (e->animatedScale.x * s.x) * e->scaleX;
    const float sy = e->scaleY * (s.y * e->animatedScale.y);
    SetScale(t, sx, sy, kUnitConstant);
    const int32_t h1 = TextObjectHeight(t);
    float lineHeight = float(h1);
    float syFixed = sy;
    if (e->height != kOriginConstant && h0 != 0) {  // a text of no height keeps its scale
      syFixed = e->height / float(h0);
      SetScale(t, sx, syFixed, kUnitConstant);
      lineHeight = e->height;
    }
    // Fitting runs once per line, after the vertical scale is settled, so lines of one element may
    // end up with different x scales.
    if (e->width > kOriginConstant) FitTextToWidth(t, e->width);
    if (e->anchorMode == 1)
      t->SetPositionC(&point);
    else if (e->anchorMode == 4)
      t->SetPositionA(&point);
    else
      SetTextPosition(t, &point);
    if (e->rotation != kOriginConstant) {
      t->ViewSetFloat(kOriginConstant, kOriginConstant, e->rotation * kRotationFactor);
      t->TextOperation(1, 0, -1);
    } else {
      t->Draw(o, 0, -1);
    }
    point.y += e->lineSpacing != 0 ? float(e->lineSpacing) : lineHeight * syFixed;
    HeapDeleteArray(block);
    if (style.lines == Lines::kFirst) break;
  }
  // The pitch is a setting on the drawer, which outlives this call, so it is cleared for the next
  // text that uses it.
  if (e->fixedPitch != 0) SetTextFixedPitch(t, 0);
}
