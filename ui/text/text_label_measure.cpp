// TextLabelMeasure: the size of a label's text in screen units. The extent
// comes from the label's one-text cache or, on a miss, from measuring the
// text in the label's font (text_measure.h); a fixed advance and the letter
// spacing then apply, and the scales (times the anchor fraction in the
// reduced display mode). The cache keeps the extent as measured, before the
// fixed advance replaces it, and its key is the text alone.
#include <cmath>

#include "engine/text/utf8_text.h"
#include "ui/text/text_data.h"
#include "ui/text/text_label.h"

using namespace text_data;

void TextLabelMeasure(TextLabel* label, float* width, float* height, TextExtent* extentOut,
                      int32_t* spacingTotalOut) {
  TextExtent extent{0, 0, 0, 0};
  int32_t spacingTotal = 0;
  float w = 0.0f, h = 0.0f;
  if (label->utf8Text || label->utf16Text) {
    const bool reduced = TextModeReduced();
    float sx = label->scale.x, iconScale = label->iconScaleX, heightScale = label->iconScaleY;
    if (reduced) {
      sx *= kAnchorFraction;
      iconScale *= kAnchorFraction;
      heightScale *= kAnchorFraction;
    }
    uint32_t characters = 0;
    if (const char* utf8 = label->utf8Text) {
      if (!CacheLookupText8(&label->extentCache, utf8, &extent) && label->font) {
        MeasureUtf8Text(label->font, utf8, uint32_t(label->utf8ByteLimit), &extent);
        CacheStoreText8(&label->extentCache, utf8, &extent);
      }
      if (label->fixedAdvance > 0 || label->letterSpacing != 0) characters = Utf8CountChars(utf8);
    } else {
      const uint16_t* utf16 = label->utf16Text;
      if (!CacheLookupText16(&label->extentCache, utf16, &extent) && label->font) {
        MeasureText(label->font, utf16, uint32_t(label->utf16UnitLimit), &extent);
        CacheStoreText16(&label->extentCache, utf16, &extent);
      }
      if (label->fixedAdvance > 0 || label->letterSpacing != 0) characters = Utf16Length(utf16);
    }
    if (label->fixedAdvance > 0) {
      extent.leadWidth = characters * uint32_t(label->fixedAdvance);
      extent.bodyWidth = 0;
      extent.iconWidth = 0;
    }
    if (label->letterSpacing != 0) {
      const int32_t gaps = int32_t(characters) - 1;
      spacingTotal = reduced ? gaps * 2 * label->letterSpacing : gaps * label->letterSpacing;
    }
    const float lead = float(int32_t(extent.leadWidth)), body = float(int32_t(extent.bodyWidth));
    const float icon = float(int32_t(extent.iconWidth));
    // body x sx + ((lead - spacing) x sx + icon x iconScale), each multiply-add
    // rounded once.
    const float inner = std::fma(lead - float(spacingTotal), sx, icon * iconScale);
    w = std::fma(body, sx, inner);
    h = float(int32_t(extent.height)) * heightScale;
    if (spacingTotalOut) *spacingTotalOut = spacingTotal;
  }
  if (width) *width = w;
  if (height) *height = h;
  if (extentOut) *extentOut = extent;
}
