// A 2D text object of the in-game screens (`PanelTextObject`), laid out
// from a 64-byte text record. Least form: its alpha and style words and the
// text it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "flow/screens/anchored_quad.h"

struct ScreenTextRecord {
  float offsetX;
  float offsetY;
  uint32_t words8[9];
  int32_t baseAlpha;
  int32_t textId;
  uint32_t words52[3];
};
static_assert(sizeof(ScreenTextRecord) == 64);
static_assert(offsetof(ScreenTextRecord, baseAlpha) == 44);
static_assert(offsetof(ScreenTextRecord, textId) == 48);

class ScreenTextItem {
 public:
  virtual ~ScreenTextItem() = default;
  virtual void Draw() { ++draws; }
  int32_t alphaWord = 0;
  uint32_t styleWord = 0;
  std::string text;
  int32_t textId = -1;
  float x = 0.0f;
  float y = 0.0f;
  uint32_t draws = 0;
};

// Lays the text out at the origin plus the record's offsets times the scale
// pair; without a text it takes the record's text id.
inline void PlaceTextObject(ScreenTextItem* item, const ScreenOrigin& origin, const float* scale,
                            const ScreenTextRecord& record, const char* text) {
  item->x = origin.x + record.offsetX * scale[0];
  item->y = origin.y + record.offsetY * scale[1];
  if (text != nullptr) {
    item->text = text;
    item->textId = -1;
  } else {
    item->text.clear();
    item->textId = record.textId;
  }
}
