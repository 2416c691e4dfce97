#include "screens/ingame/gauge_layout.h"

namespace {

// The panels are laid out for the 1280 x 720 frame, each from its top
// corner: side 0's pictures and texts reach rightwards from its origin
// (anchor 1, the near corner), side 1's mirror them leftwards (anchor 2,
// the far corner), so a bar that empties keeps its outer end.
constexpr float Sign(int side) { return side == 0 ? 1.0f : -1.0f; }
constexpr int32_t Anchor(int side) { return side == 0 ? 1 : 2; }

// A picture shown whole (its texture stretched over the quad).
constexpr QuadTemplate Picture(int side, float x, float y, float halfWidth, float halfHeight, int32_t r,
                               int32_t g, int32_t b, int32_t alpha) {
  return QuadTemplate{Sign(side) * x, y,  0.0f, 0.0f, halfWidth, halfHeight, Anchor(side), {r, g, b, alpha},
                      {0, 0, 0, 0},   0u, 0u,   1.0f, 1.0f};
}

// A bar: its texture's texel rectangle is given, so a bar shortened to its
// fill shows as much of its texture.
constexpr QuadTemplate Bar(int side, float x, float y, float halfWidth, float halfHeight, int32_t r,
                           int32_t g, int32_t b, int32_t texelWidth, int32_t texelHeight) {
  return QuadTemplate{Sign(side) * x,
                      y,
                      0.0f,
                      0.0f,
                      halfWidth,
                      halfHeight,
                      Anchor(side),
                      {r, g, b, 255},
                      {0, 0, texelWidth, texelHeight},
                      0u,
                      0u,
                      float(texelWidth),
                      float(texelHeight)};
}

constexpr TextTemplate Text(int side, float x, float y, float scale, int32_t alpha, int32_t id) {
  return TextTemplate{Sign(side) * x, y, scale, scale, 0, Anchor(side), {255, 255, 255, alpha}, id};
}

constexpr GaugeLayoutTable MakeTable() {
  GaugeLayoutTable t{};
  for (int side = 0; side < 2; ++side) {
    // Block A from origin A: the plate, the condition bar's trail and the
    // bar itself (their half widths follow the condition), the secondary
    // gauge's plate and its two bars.
    t.blockA[side][0] = Picture(side, 0.0f, 0.0f, 220.0f, 22.0f, 255, 255, 255, 255);
    t.blockA[side][1] = Bar(side, 20.0f, 8.0f, 200.0f, 14.0f, 255, 176, 48, 64, 28);
    t.blockA[side][2] = Bar(side, 20.0f, 8.0f, 200.0f, 14.0f, 72, 220, 96, 64, 28);
    t.blockA[side][3] = Picture(side, 0.0f, 50.0f, 130.0f, 9.0f, 255, 255, 255, 255);
    t.blockA[side][4] = Bar(side, 10.0f, 53.0f, 120.0f, 6.0f, 96, 160, 255, 64, 12);
    t.blockA[side][5] = Bar(side, 10.0f, 53.0f, 120.0f, 6.0f, 255, 96, 200, 64, 12);
    // Block B from origin B: the four body parts' marks in a row (coloured
    // by the part's damage, hidden while it has none); the fifth picture,
    // which no part colours, is not shown.
    for (int i = 0; i < 4; ++i)
      t.blockB[side][i] = Picture(side, 30.0f * float(i), 0.0f, 10.0f, 10.0f, 255, 255, 255, 255);
    t.blockB[side][4] = Picture(side, 0.0f, 0.0f, 10.0f, 10.0f, 255, 255, 255, 0);
    // The texts from origin A: 0 the fighter's name above the plate (1, the
    // same name, is not shown), 2 and 3 the secondary gauge's captions, 4
    // and 5 the banner's lines (from the banner's origin), 6 to 11 the
    // notice lines (from the notices' origin: a caption, the amount and the
    // key's text, two lines each).
    t.text[side][0] = Text(side, 0.0f, -34.0f, 5.0f, 255, 0);
    t.text[side][1] = Text(side, 0.0f, -34.0f, 5.0f, 0, 0);
    t.text[side][2] = Text(side, 270.0f, 46.0f, 2.0f, 255, 0);
    t.text[side][3] = Text(side, 270.0f, 46.0f, 2.0f, 255, 0);
    t.text[side][4] = Text(side, 0.0f, 0.0f, 4.0f, 255, 0);
    t.text[side][5] = Text(side, 0.0f, 0.0f, 4.0f, 255, 0);
    for (int k = 0; k < 6; ++k) t.text[side][6 + k] = Text(side, 0.0f, 28.0f * float(k / 2), 4.0f, 255, 0);
    // The condition's number at the bar's inner end, inside the plate.
    t.number[side][0] =
        TextTemplate{Sign(side) * 430.0f, 12.0f, 4.0f, 4.0f, 0, side == 0 ? 2 : 1, {255, 255, 255, 255}, 0};
    // The pop-ups: a caption plate below each panel, zooming in and out.
    for (int i = 0; i < 2; ++i)
      t.popup[side][i] = QuadTemplate{0.0f,         0.0f, 0.0f, 0.0f, 96.0f, 32.0f, 0, {255, 255, 255, 255},
                                      {0, 0, 0, 0}, 0u,   0u,   1.0f, 1.0f};
    t.popupOrigin[side] = LayoutPoint{side == 0 ? 268.0f : 1012.0f, 232.0f, 0.0f, 1.0f};
  }
  return t;
}

}  // namespace

const GaugeLayoutTable kGaugeLayoutTable = MakeTable();
