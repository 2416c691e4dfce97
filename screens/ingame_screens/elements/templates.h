// The placement templates of the in-game screens: a `QuadTemplate` says
// where a quad sits relative to a reference point, how it is scaled, which
// part of its texture it shows, its colour and how it is anchored; a
// `TextTemplate` says the same for a line of text and names the text.
// ApplyQuadTemplate and ApplyTextTemplate turn a template, a reference
// point and an offset scale pair into the item's fields and place it.
#pragma once

#include <cstdint>

#include "screens/ingame_screens/elements/layout_points.h"

class AnchoredQuad;
class ScreenTextItem;

struct QuadTemplate {
  float offsetX;  // from the point, in units of the offset scale
  float offsetY;
  float scaleX;  // the zero constant means the unit constant
  float scaleY;
  float halfWidth;
  float halfHeight;
  int32_t anchorMode;    // 1 near corner, 2 far corner, other centred
  int32_t colour[4];     // red, green, blue, alpha
  int32_t pixelRect[4];  // x0, y0, x1, y1 in texels; x1 0: the texture width, y1 0: its height
  uint32_t flipU;
  uint32_t flipV;
  float textureWidth;
  float textureHeight;
};

struct TextTemplate {
  float offsetX;
  float offsetY;
  float scaleX;  // the zero constant means the unit constant
  float scaleY;
  int32_t widthLimit;  // 0 none; else the widest the text may be, in units of the offset scale x
  int32_t anchorMode;
  int32_t colour[4];
  int32_t textId;  // the text shown when the caller gives none
};

void ApplyQuadTemplate(AnchoredQuad* quad, const LayoutPoint& point, const float* offsetScale,
                       const QuadTemplate& t);
// text: a zero-terminated text the item keeps pointing to, or null for the
// template's text id (the locator's text; empty without a locator).
void ApplyTextTemplate(ScreenTextItem* item, const LayoutPoint& point, const float* offsetScale,
                       const TextTemplate& t, const char* text);

// The locator's text of an id; "" without a locator.
const char* LocatorText(int32_t id);
