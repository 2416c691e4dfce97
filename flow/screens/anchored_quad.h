// A 2D picture element of the in-game screens (`ScreenElement`), placed from
// a 96-byte layout record. Least form: it keeps what the placement and the
// colour operations gave it.
#pragma once

#include <cstddef>
#include <cstdint>

// The 96-byte picture record of the screens' layout tables.
struct ScreenLayoutRecord {
  float offsetX;
  float offsetY;
  uint32_t words8[4];
  float width;   // drawn width
  float height;  // drawn height
  uint32_t mode;
  uint32_t words36[3];
  int32_t colour[4];  // red, green, blue, alpha (the base alpha)
  int32_t texel[4];   // the third is the horizontal bound
  uint32_t words80[2];
  float textureWidth;
  float textureHeight;
};
static_assert(sizeof(ScreenLayoutRecord) == 96);
static_assert(offsetof(ScreenLayoutRecord, width) == 24);
static_assert(offsetof(ScreenLayoutRecord, mode) == 32);
static_assert(offsetof(ScreenLayoutRecord, colour) == 48);
static_assert(offsetof(ScreenLayoutRecord, texel) == 64);
static_assert(offsetof(ScreenLayoutRecord, textureWidth) == 88);

// A 16-byte origin: x, y and two further words.
struct ScreenOrigin {
  float x;
  float y;
  uint32_t words[2];
};

class AnchoredQuad {
 public:
  int32_t colour[4] = {128, 128, 128, 128};
  float width = 0.0f;
  float height = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  int32_t texel[4] = {};
  uint32_t placements = 0;
  uint32_t draws = 0;
  uint32_t variantDraws = 0;

  void Draw() { ++draws; }
  void DrawVariant() { ++variantDraws; }

  void SetAlpha(int32_t alpha) { colour[3] = alpha; }
  void SetColour(const int32_t* rgba) {
    for (int i = 0; i < 4; ++i) colour[i] = rgba[i];
  }
  void SetTint(const int32_t* rgba) {
    for (int i = 0; i < 3; ++i) colour[i] = rgba[i];
  }
};

// Places the element from the record: size, texel rectangle, colour, and
// the origin plus the record's offsets times the scale pair.
inline void PlaceScreenElement(AnchoredQuad* element, const ScreenOrigin& origin, const float* scale,
                               const ScreenLayoutRecord& record) {
  element->width = record.width;
  element->height = record.height;
  for (int i = 0; i < 4; ++i) element->texel[i] = record.texel[i];
  element->SetColour(record.colour);
  element->x = origin.x + record.offsetX * scale[0];
  element->y = origin.y + record.offsetY * scale[1];
  ++element->placements;
}
