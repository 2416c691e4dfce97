/*
 * Tints and flattens ranges of four-byte palette entries and halves images, in integer arithmetic
 * apart from the background scale. A shifting tint takes each entry through RgbToHsv, adds the
 * steps, clamps them and writes back with HsvToRgb. No state is kept between calls, and the caller
 * must supply buffers that cover the whole range.
 */
#include "render/appearance/palette_ops.h"

#include "render/appearance/colour_data.h"

namespace {

constexpr int32_t kHueTurn = 8192;
constexpr int32_t kGreenStart = 2730;
constexpr int32_t kBlueStart = 5461;
constexpr int32_t kSaturationOne = 8192;

int32_t ClampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// 65025 is 255 * 255, so two full factors leave the alpha unchanged. The largest product, 255
// cubed, fits in 32 bits.
uint32_t ScaledAlpha(uint32_t a, uint32_t c0, uint32_t alpha) { return (a * c0 * alpha) / 65025u; }

}  // namespace

void RgbToHsv(int32_t out[3], const uint8_t* entry) {
  const int32_t r = entry[1], g = entry[2], b = entry[3];
  const int32_t max = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const int32_t min = r < g ? (r < b ? r : b) : (g < b ? g : b);
  out[2] = max;
  // Greys and black leave here, which also keeps delta and max from being zero in the divisions
  // below.
  if (max == min) {
    out[0] = 0;
    out[1] = 0;
    return;
  }
  const int32_t delta = max - min;
  out[1] = (delta * kSaturationOne) / max;
  int32_t h;
  if (r == max) {
    h = ((g - b) * kHueTurn / delta) / 6;
  } else if (g == max) {
    h = kGreenStart + ((b - r) * kHueTurn / delta) / 6;
  } else {
    h = kBlueStart + ((r - g) * kHueTurn / delta) / 6;
  }
  // The mask wraps a negative hue into the turn: red 255, green 0, blue 128 gives -685, which
  // becomes 7507.
  out[0] = h & 0x1FFF;
}

// Hue picks one of six sectors and f is the position within it. Hue 2048, saturation 8192, value
// 200 gives sector 1, f 4096, p 0 and q 100, so the entry becomes 100, 200, 0.
void HsvToRgb(uint8_t* entry, int32_t hue, int32_t saturation, int32_t value) {
  const int32_t v = ClampTo(value, 0, 255);
  if (saturation == 0) {
    entry[1] = entry[2] = entry[3] = uint8_t(v);
    return;
  }
  const int32_t sector = (hue * 6) >> 13;
  // The mask drops the lowest bit, which is always 0 because hue * 6 is even.
  const int32_t f = (hue * 6) & 0x1FFE;
  const int32_t p = ((kSaturationOne - saturation) * v) >> 13;
  const int32_t q = ClampTo(((kSaturationOne - ((saturation * f) >> 13)) * v) >> 13, 0, 255);
  const int32_t t =
      ClampTo((v * (kSaturationOne - (((kSaturationOne - f) * saturation) >> 13))) >> 13, 0, 255);
  int32_t r, g, b;
  switch (sector) {
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    case 5:
      r = v, g = p, b = q;
      break;
    // Takes sector 0 and also sector 6, which a hue of exactly 8192 gives; f is then 0 and the
    // result equals hue 0.
    default:
      r = v, g = t, b = p;
      break;
  }
  entry[1] = uint8_t(r);
  entry[2] = uint8_t(g);
  entry[3] = uint8_t(b);
}

void TintPaletteRange(uint8_t* dst, const uint8_t* src, uint32_t first, uint32_t last,
                      const uint8_t colour[4], int32_t mode, uint32_t alpha) {
  if (!dst || !src || !colour) return;
  // The 64-bit counter lets the loop end even when last is the largest 32-bit value.
  for (uint64_t i = first; i <= last; ++i) {
    const uint8_t* sp = src + 4 * i;
    // A copy, because dst may be src and the source bytes are still needed after d is written.
    const uint8_t s[4] = {sp[0], sp[1], sp[2], sp[3]};
    uint8_t* d = dst + 4 * i;
    if (mode == 0) {
      d[0] = uint8_t(ScaledAlpha(s[0], colour[0], alpha));
      d[1] = uint8_t((uint32_t(s[1]) * colour[1]) / 255u);
      d[2] = uint8_t((uint32_t(s[2]) * colour[2]) / 255u);
      d[3] = uint8_t((uint32_t(s[3]) * colour[3]) / 255u);
      continue;
    }
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = s[3];
    d[0] = uint8_t(ScaledAlpha(s[0], colour[0], alpha));
    const int32_t hueStep = colour[1];
    const int32_t saturationStep = int8_t(colour[2]);
    const int32_t valueStep = int8_t(colour[3]);
    // Black or fully transparent entries keep their colour. A value step alone changes nothing; it
    // acts only along with a hue or saturation step.
    if ((s[1] | s[2] | s[3]) == 0 || s[0] == 0 || (hueStep == 0 && saturationStep == 0)) continue;
    int32_t hsv[3];
    RgbToHsv(hsv, s);
    int32_t hue = hsv[0] + hueStep * 32;
    // One subtraction is enough: the largest sum is 8191 + 255 * 32 = 16351.
    if (hue > kHueTurn) hue -= kHueTurn;
    if (hue < 0) hue += kHueTurn;
    const int32_t saturation = ClampTo(hsv[1] + saturationStep * 64, 0, kSaturationOne - 1);
    // The step counts about 1.75 times: 100 adds 200 - 25 = 175, and -128 takes away 224.
    const int32_t value = ClampTo(hsv[2] + valueStep * 2 - (valueStep >> 2), 0, 255);
    HsvToRgb(d, hue, saturation, value);
  }
}

void FlattenPaletteRange(uint8_t* dst, const uint8_t* src, uint32_t first, uint32_t last,
                         const uint8_t colour[4], int32_t mode, const uint8_t* background, uint32_t alpha) {
  if (mode != 0 || !dst || !src || !colour || !background) return;
  int32_t k[4] = {0, 0, 0, 0};
  // Background bytes are scaled once for the whole range; 200 becomes 150.
  for (int32_t c = 1; c <= 3; ++c)
    k[c] = int32_t(uint32_t(int64_t(float(background[c]) * colour_data::kBackgroundScale)) & 0xFFu);
  for (uint64_t i = first; i <= last; ++i) {
    const uint8_t* s = src + 4 * i;
    uint8_t* d = dst + 4 * i;
    int32_t m[4];
    // All four products are taken before d is written, so flattening in place works.
    for (int32_t c = 0; c < 4; ++c) m[c] = int32_t((uint32_t(s[c]) * colour[c]) / 255u);
    for (int32_t c = 0; c < 4; ++c) d[c] = uint8_t(m[c]);
    if (m[0] != 255) {
      // Signed arithmetic matters when the entry is darker than the background: m 100, k 150 and
      // alpha 128 give 150 - 25 = 125.
      for (int32_t c = 1; c <= 3; ++c) d[c] = uint8_t(k[c] + ((m[c] - k[c]) * m[0]) / 255);
      d[0] = 255;
    }
    // d[0] is 255 on both paths, so every entry ends with the given alpha.
    d[0] = uint8_t((alpha * d[0]) / 255u);
  }
}

// Each output byte is the truncated mean of the same channel in a 2 x 2 block. A 5 x 3 image gives
// 2 x 1 pixels.
void Downsample2x(uint8_t* dst, uint32_t width, uint32_t height, const uint8_t* src) {
  if (!dst || !src) return;
  // The stride uses the full width, so an odd last column is stepped over and rows stay aligned.
  const uint64_t stride = uint64_t(width) * 4;
  const uint32_t w2 = width / 2, h2 = height / 2;
  uint8_t* out = dst;
  for (uint32_t y = 0; y < h2; ++y) {
    const uint8_t* upperRow = src + 2 * uint64_t(y) * stride;
    const uint8_t* lowerRow = upperRow + stride;
    for (uint32_t x = 0; x < w2; ++x) {
      for (uint32_t c = 0; c < 4; ++c) {
        const uint32_t a = upperRow[8 * x + c], b = upperRow[8 * x + 4 + c];
        const uint32_t e1 = lowerRow[8 * x + c], e2 = lowerRow[8 * x + 4 + c];
        *out++ = uint8_t((a + b + e1 + e2) >> 2);
      }
    }
  }
}
