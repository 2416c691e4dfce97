/*
 * Compresses 32-bit texels into DXT1 or DXT5 blocks and decodes single blocks back to words.
 * CompressSurface gathers 4 x 4 texels at a time and hands them to EncodeColourBlock, preceded by
 * EncodeAlphaBlock for DXT5. Encoders and decoders build their palettes with the same two
 * functions, so the encoder picks each index against the very colours the decoder will produce.
 * The order of a block's two endpoints selects its palette form, so it must not change once the
 * indices are chosen.
 */
#include "sdk/d3dx/surface_compression.h"

#include <algorithm>
#include <cstring>

namespace d3dx {
namespace {

struct Texel {
  int a, r, g, b;
};

// Rounds each channel to the nearest step: 128 in five bits is (128 * 31 + 127) / 255 = 16.
uint16_t Pack565(int r, int g, int b) {
  const auto q = [](int v, int bits) {
    const int top = (1 << bits) - 1;
    return std::clamp((v * top + 127) / 255, 0, top);
  };
  return uint16_t(q(r, 5) << 11 | q(g, 6) << 5 | q(b, 5));
}

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7 =
// 255, and 16 becomes 128 | 4 = 132.
Texel Unpack565(uint16_t c) {
  const int r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
  return {255, r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

// Writes the low byte first whatever the host's byte order; Load16 reads it back the same way.
void Store16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
uint16_t Load16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Squared distance over red, green and blue; alpha takes no part.
int Distance(const Texel& a, const Texel& b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The block's four (or three and transparent) colours from its endpoints.
void ColourPalette(uint16_t c0, uint16_t c1, bool fourColours, Texel out[4]) {
  const Texel a = Unpack565(c0), b = Unpack565(c1);
  out[0] = a;
  out[1] = b;
  // For a channel with ends 255 and 0, the four-colour form adds 170 and 85; the other form adds
  // 127 and a transparent black at index 3.
  if (fourColours) {
    out[2] = {255, (2 * a.r + b.r) / 3, (2 * a.g + b.g) / 3, (2 * a.b + b.b) / 3};
    out[3] = {255, (a.r + 2 * b.r) / 3, (a.g + 2 * b.g) / 3, (a.b + 2 * b.b) / 3};
  } else {
    out[2] = {255, (a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
    out[3] = {0, 0, 0, 0};
  }
}

// One colour block; transparent[i] marks texels of the three-colour form
// (dxt5 blocks never use it).
void EncodeColourBlock(const Texel texels[16], const bool transparent[16], bool allowTransparent,
                       uint8_t out[8]) {
  // Starts inside out, so the first opaque texel sets both ends.
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  bool anyTransparent = false, anyOpaque = false;
  for (int i = 0; i < 16; ++i) {
    if (allowTransparent && transparent[i]) {
      anyTransparent = true;
      continue;
    }
    anyOpaque = true;
    const int c[3] = {texels[i].r, texels[i].g, texels[i].b};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], c[k]);
      hi[k] = std::max(hi[k], c[k]);
    }
  }
  // With no opaque texel the box is still inside out; zeroing it gives equal endpoints, and every
  // texel then takes index 3.
  if (!anyOpaque) lo[0] = lo[1] = lo[2] = hi[0] = hi[1] = hi[2] = 0;
  // The box's diagonal that follows the colours: a channel that falls while
  // the widest channel rises takes its ends the other way round.
  int widest = 0;
  for (int k = 1; k < 3; ++k)
    if (hi[k] - lo[k] > hi[widest] - lo[widest]) widest = k;
  int sum[3] = {0, 0, 0}, count = 0;
  for (int i = 0; i < 16; ++i)
    if (!(allowTransparent && transparent[i])) {
      sum[0] += texels[i].r;
      sum[1] += texels[i].g;
      sum[2] += texels[i].b;
      ++count;
    }
  bool flip[3] = {false, false, false};
  if (count > 0)
    for (int k = 0; k < 3; ++k) {
      if (k == widest) continue;
      int64_t covariance = 0;
      for (int i = 0; i < 16; ++i) {
        if (allowTransparent && transparent[i]) continue;
        const int c[3] = {texels[i].r, texels[i].g, texels[i].b};
        // Both factors are scaled by count to avoid dividing for the mean; only the sign of the
        // total is used.
        covariance += int64_t(c[widest] * count - sum[widest]) * (c[k] * count - sum[k]);
      }
      flip[k] = covariance < 0;
    }
  for (int k = 0; k < 3; ++k) {  // draw the box in by a sixteenth of its extent
    // An extent of 160 moves each end in by 10; extents below 16 stay as they are.
    const int inset = (hi[k] - lo[k]) / 16;
    lo[k] += inset;
    hi[k] -= inset;
  }
  for (int k = 0; k < 3; ++k)
    if (flip[k]) std::swap(lo[k], hi[k]);
  uint16_t c0 = Pack565(hi[0], hi[1], hi[2]);
  uint16_t c1 = Pack565(lo[0], lo[1], lo[2]);
  const bool fourColours = !anyTransparent;
  // A DXT1 decoder reads c0 > c1 as four colours and anything else as three with transparency. The
  // swap comes before the palette is built so that the indices refer to the final order.
  if (fourColours ? c0 < c1 : c0 > c1) std::swap(c0, c1);
  Texel palette[4];
  ColourPalette(c0, c1, fourColours, palette);
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    uint32_t best = 0;
    if (anyTransparent && transparent[i]) {
      best = 3;
    } else if (c0 != c1) {
      int bestDistance = Distance(texels[i], palette[0]);
      // The three-colour search stops before index 3, so an opaque texel cannot become
      // transparent.
      for (uint32_t p = 1; p < (fourColours ? 4u : 3u); ++p) {
        const int d = Distance(texels[i], palette[p]);
        if (d < bestDistance) {
          bestDistance = d;
          best = p;
        }
      }
    }
    indices |= best << (2 * i);
  }
  Store16(out, c0);
  Store16(out + 2, c1);
  // Each byte holds one row of four texels, the leftmost in the lowest bits.
  for (int k = 0; k < 4; ++k) out[4 + k] = uint8_t(indices >> (8 * k));
}

// With a0 above a1 there are six steps between them: 210 and 0 give 180, 150 and so on down to 30.
// Otherwise there are four steps, plus fixed 0 and 255.
void AlphaPalette(int a0, int a1, int out[8]) {
  out[0] = a0;
  out[1] = a1;
  if (a0 > a1) {
    for (int k = 1; k < 7; ++k) out[1 + k] = ((7 - k) * a0 + k * a1) / 7;
  } else {
    for (int k = 1; k < 5; ++k) out[1 + k] = ((5 - k) * a0 + k * a1) / 5;
    out[6] = 0;
    out[7] = 255;
  }
}

void EncodeAlphaBlock(const Texel texels[16], uint8_t out[8]) {
  int lo = 255, hi = 0;
  for (int i = 0; i < 16; ++i) {
    lo = std::min(lo, texels[i].a);
    hi = std::max(hi, texels[i].a);
  }
  int palette[8];
  // The larger value goes first, which selects the six-step form unless all alphas are equal; then
  // index 0 returns that alpha exactly.
  AlphaPalette(hi, lo, palette);
  uint64_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    uint64_t best = 0;
    if (hi != lo) {
      int bestDistance = std::abs(texels[i].a - palette[0]);
      for (int p = 1; p < 8; ++p) {
        const int d = std::abs(texels[i].a - palette[p]);
        if (d < bestDistance) {
          bestDistance = d;
          best = uint64_t(p);
        }
      }
    }
    // Sixteen 3-bit indices fill 48 bits and some cross a byte boundary, such as texel 5 in bits
    // 15 to 17, so they are collected in one word first.
    indices |= best << (3 * i);
  }
  out[0] = uint8_t(hi);
  out[1] = uint8_t(lo);
  for (int k = 0; k < 6; ++k) out[2 + k] = uint8_t(indices >> (8 * k));
}

uint32_t ToWord(const Texel& t) {
  return uint32_t(t.a) << 24 | uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | t.b;
}

}  // namespace

// Width and height set the area to compress; sourceRect supplies only its top left corner. The
// destination point must lie on a block corner, and destPitch counts the bytes of one row of
// blocks.
d3d::HRESULT CompressSurface(void* dest, uint32_t destPitch, uint32_t width, uint32_t height,
                             uint32_t destFormat, const d3d::Point* destPoint, const void* source,
                             uint32_t sourcePitch, uint32_t sourceFormat, const d3d::Rect* sourceRect,
                             uint32_t flags, float alphaReference) {
  const bool dxt5 = destFormat == kFormatDxt5;
  if (!dest || !source || width == 0 || height == 0 || sourceFormat != kFormatLinearA8R8G8B8 ||
      (destFormat != kFormatDxt1 && !dxt5))
    return d3d::kErrorInvalidCall;
  if (destPoint && (destPoint->x < 0 || destPoint->y < 0 || destPoint->x % 4 || destPoint->y % 4))
    return d3d::kErrorInvalidCall;
  const uint32_t blockBytes = dxt5 ? 16 : 8;
  const uint8_t* src = static_cast<const uint8_t*>(source);
  if (sourceRect) src += size_t(sourceRect->top) * sourcePitch + size_t(sourceRect->left) * 4;
  uint8_t* dst = static_cast<uint8_t*>(dest);
  // Point (8, 4) in DXT1 is one block row down and two blocks across, so destPitch + 16 bytes.
  if (destPoint) dst += size_t(destPoint->y / 4) * destPitch + size_t(destPoint->x / 4) * blockBytes;
  // A reference of 0.5 gives 128: alpha 127 counts as transparent and 128 as opaque.
  const int threshold = int(alphaReference * 255.0f + 0.5f);
  const bool alphaTest = !dxt5 && (flags & kCompressAlphaReference);
  for (uint32_t by = 0; by < height; by += 4) {
    uint8_t* row = dst + size_t(by / 4) * destPitch;
    for (uint32_t bx = 0; bx < width; bx += 4) {
      Texel texels[16];
      bool transparent[16];
      for (uint32_t i = 0; i < 16; ++i) {
        // Blocks that overhang the edge repeat the last column or row: with width 6 the second
        // block reads columns 4, 5, 5, 5.
        const uint32_t x = std::min(bx + i % 4, width - 1), y = std::min(by + i / 4, height - 1);
        const uint8_t* t = src + size_t(y) * sourcePitch + size_t(x) * 4;
        // The source bytes are taken in memory order as alpha, red, green, blue.
        texels[i] = {t[0], t[1], t[2], t[3]};
        transparent[i] = texels[i].a < threshold;
      }
      uint8_t* block = row + size_t(bx / 4) * blockBytes;
      if (dxt5) {
        EncodeAlphaBlock(texels, block);
        // Transparency is off here, so even texels with zero alpha help to shape the colour
        // endpoints.
        EncodeColourBlock(texels, transparent, false, block + 8);
      } else {
        EncodeColourBlock(texels, transparent, alphaTest, block);
      }
    }
  }
  return d3d::kOk;
}

void DecodeDxt1Block(const uint8_t block[8], uint32_t out[16]) {
  const uint16_t c0 = Load16(block), c1 = Load16(block + 2);
  Texel palette[4];
  ColourPalette(c0, c1, c0 > c1, palette);
  for (int i = 0; i < 16; ++i) out[i] = ToWord(palette[block[4 + i / 4] >> (2 * (i % 4)) & 3]);
}

void DecodeDxt5Block(const uint8_t block[16], uint32_t out[16]) {
  int alphas[8];
  AlphaPalette(block[0], block[1], alphas);
  uint64_t indices = 0;
  for (int k = 0; k < 6; ++k) indices |= uint64_t(block[2 + k]) << (8 * k);
  const uint16_t c0 = Load16(block + 8), c1 = Load16(block + 10);
  Texel palette[4];
  ColourPalette(c0, c1, true, palette);  // a DXT5 colour block always has four colours
  for (int i = 0; i < 16; ++i) {
    Texel t = palette[block[12 + i / 4] >> (2 * (i % 4)) & 3];
    // The colour palette gives alpha 255, which is replaced by the value from the block's alpha
    // half.
    t.a = alphas[indices >> (3 * i) & 7];
    out[i] = ToWord(t);
  }
}

}  // namespace d3dx
