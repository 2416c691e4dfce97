/*
 * Turns a template, a reference point and an offset scale pair into a finished quad or line of
 * text. Both apply functions work out the position first, then fill in size and content, and
 * anchor the item once its size is known. They overwrite the item's colour and scale, so a caller
 * that wants other values must set them after the call.
 */
#include "screens/ingame_screens/elements/templates.h"

#include <utility>

#include "engine/text/record_locator.h"
#include "render/views/display_mode_object.h"
#include "screens/ingame_screens/elements/anchored_quad.h"
#include "screens/ingame_screens/elements/screen_text_item.h"
#include "screens/ingame_screens/screens_data.h"
#include "ui/draw2d/draw2d.h"
#include "ui/text/text_label.h"

namespace sd = screens_data;

namespace {

float OrUnit(float v) { return v == sd::kZeroConstant ? sd::kUnitConstant : v; }

// The offset is scaled but the point is not: x 100 with an offset of 20 and a scale of 0.5 gives
// 110.
Vector4 Offset(const LayoutPoint& point, const float* offsetScale, float ox, float oy) {
  return Vector4{point.x + ox * offsetScale[0], point.y + oy * offsetScale[1], point.z, point.w};
}

}  // namespace

const char* LocatorText(int32_t id) {
  // A text without a locator is the empty text rather than nothing.
  RecordLocator* locator = gRecordLocator;
  return locator != nullptr ? locator->TextById(static_cast<uint32_t>(id)) : "";
}

void ApplyQuadTemplate(AnchoredQuad* quad, const LayoutPoint& point, const float* offsetScale,
                       const QuadTemplate& t) {
  const Vector4 p = Offset(point, offsetScale, t.offsetX, t.offsetY);
  quad->scale.x = offsetScale[0] * OrUnit(t.scaleX);
  quad->scale.y = offsetScale[1] * OrUnit(t.scaleY);
  quad->scale.z = sd::kUnitConstant;
  // The full-texture case skips the texel arithmetic, so such a template needs no texture size;
  // any other template divides by textureWidth and textureHeight and must have both non-zero.
  const bool whole = t.pixelRect[0] == 0 && t.pixelRect[1] == 0 && t.pixelRect[2] == 0 &&
                     t.pixelRect[3] == 0 && t.flipU == 0 && t.flipV == 0;
  if (whole) {
    quad->firstUv[0] = sd::kZeroConstant;
    quad->firstUv[1] = sd::kZeroConstant;
    quad->secondUv[0] = sd::kUnitConstant;
    quad->secondUv[1] = sd::kUnitConstant;
  } else {
    float x1 = static_cast<float>(t.pixelRect[2]);
    float y1 = static_cast<float>(t.pixelRect[3]);
    if (x1 == sd::kZeroConstant) x1 = t.textureWidth;
    if (y1 == sd::kZeroConstant) y1 = t.textureHeight;
    const float du = sd::kUnitConstant / t.textureWidth;
    const float dv = sd::kUnitConstant / t.textureHeight;
    // Texels become texture fractions: x0 64 in a texture 256 wide gives a quarter of the unit
    // constant.
    float u0 = static_cast<float>(t.pixelRect[0]) * du;
    float u1 = x1 * du;
    float v0 = static_cast<float>(t.pixelRect[1]) * dv;
    float v1 = y1 * dv;
    // Swapping the two ends mirrors the picture while the quad's corners stay where they are.
    if (t.flipU != 0) std::swap(u0, u1);
    if (t.flipV != 0) std::swap(v0, v1);
    quad->firstUv[0] = u0;
    quad->firstUv[1] = v0;
    quad->secondUv[0] = u1;
    quad->secondUv[1] = v1;
  }
  quad->halfExtent.x = t.halfWidth;
  quad->halfExtent.y = t.halfHeight;
  quad->SetColourRgbaFrom(t.colour);
  // Placement comes last because the corner anchors depend on the scale and half extents set
  // above.
  if (t.anchorMode == 1) {
    quad->PlaceFromNearCorner(p);
  } else if (t.anchorMode == 2) {
    quad->PlaceFromFarCorner(p);
  } else {
    quad->PlaceCentred(p);
  }
}

void ApplyTextTemplate(ScreenTextItem* item, const LayoutPoint& point, const float* offsetScale,
                       const TextTemplate& t, const char* text) {
  float sx = OrUnit(t.scaleX);
  float sy = OrUnit(t.scaleY);
  if (text == nullptr) text = LocatorText(t.textId);
  const DisplayMode* mode = gDisplayModeObject;
  // The mode word is the display record's last; without a record it reads 0.
  if (mode == nullptr || mode->displayParameter == 0) {
    // The table scale for the current layout mode multiplies the template's own scale, and is left
    // out when the display parameter is not 0.
    const int32_t m = ScreenLayoutMode != 0 ? 1 : 0;
    sx *= sd::kTextScaleTable[m][0];
    sy *= sd::kTextScaleTable[m][1];
  }
  Vector4 p = Offset(point, offsetScale, t.offsetX, t.offsetY);
  item->SetScale(offsetScale[0] * sx, offsetScale[1] * sy, sd::kUnitConstant);
  SetUpTextObject(item, text);
  // The limit is scaled like the offsets: 200 with an x scale of 0.5 fits the text to 100. The
  // text and its scale must already be set. fixedAdvance is cleared again after the fit, so a
  // limited text leaves here with 0.
  if (t.widthLimit != 0) {
    item->fixedAdvance = 0;
    FitTextToWidth(item, static_cast<float>(t.widthLimit) * offsetScale[0]);
    item->fixedAdvance = 0;
  }
  // Positioned after the fit, so that the anchor applies to the final width.
  if (t.anchorMode == 1) {
    TextLabelSetCorner(item, &p);
  } else if (t.anchorMode == 2) {
    SetTextPosition(item, &p);
  } else {
    TextLabelSetCentre(item, &p);
  }
  for (int i = 0; i < 4; ++i) item->colour[i] = t.colour[i];
}
