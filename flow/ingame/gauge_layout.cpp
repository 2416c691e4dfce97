/*
 * Builds the constant layout table of the gauge panels for both sides from one set of numbers,
 * with side 1 taking the negated x offsets of side 0.
 */
#include "flow/ingame/gauge_layout.h"

namespace {

constexpr ScreenLayoutRecord Bar(float x, float y, float halfWidth, int32_t alpha, int32_t texelBound) {
  return ScreenLayoutRecord{
      x,  y,  0.0f,   0.0f, halfWidth, 16.0f, 0, {255, 255, 255, alpha}, {0, 0, texelBound, 16},
      0u, 0u, 256.0f, 32.0f};
}

constexpr ScreenTextRecord Text(float x, float y, int32_t alpha, int32_t id) {
  return ScreenTextRecord{x, y, 0.0f, 0.0f, 0, 0, {255, 255, 255, alpha}, id};
}

constexpr GaugeLayoutTable MakeTable() {
  GaugeLayoutTable t{};
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? 1.0f : -1.0f;
    // Elements sit 8 apart: element 3 is at x = 24 on side 0 and at -24 on side 1.
    for (int i = 0; i < 6; ++i)
      t.blockA[side][i] = Bar(sign * 8.0f * static_cast<float>(i), 4.0f, 200.0f, 255, 200);
    for (int i = 0; i < 5; ++i)
      t.blockB[side][i] = Bar(sign * 12.0f * static_cast<float>(i), 40.0f, 24.0f, 255, 24);
    for (int i = 0; i < 12; ++i)
      t.text[side][i] = Text(sign * 10.0f, 20.0f + 4.0f * static_cast<float>(i), 255, 100 + i);
    t.number[side][0] = Text(sign * 180.0f, 4.0f, 255, 0);
    for (int i = 0; i < 2; ++i) t.popup[side][i] = Bar(sign * 60.0f, 64.0f, 64.0f, 255, 64);
    t.popupOrigin[side] = ScreenOrigin{sign * 120.0f, 80.0f, 0.0f, 0.0f};
  }
  return t;
}

}  // namespace

const GaugeLayoutTable kGaugeLayoutTable = MakeTable();
