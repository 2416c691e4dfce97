/*
 * Draws shapes into one row-by-row texel array, which Png hands to the PNG writer. Frames, shades
 * and text all end in Fill, so the clipping at the canvas edges is done there alone. Fill
 * overwrites, alpha included, so what is drawn later replaces what lies under it.
 */
#include "tools/sample_data/sample_canvas.h"

#include "tools/fixtures/texture_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

SampleCanvas::SampleCanvas(uint32_t width, uint32_t height, uint32_t fill)
    : width_(width), height_(height), texels_(size_t(width) * height, fill) {}

void SampleCanvas::Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
  for (int32_t j = y; j < y + h; ++j)
    for (int32_t i = x; i < x + w; ++i)
      if (i >= 0 && j >= 0 && uint32_t(i) < width_ && uint32_t(j) < height_)
        texels_[size_t(j) * width_ + size_t(i)] = argb;
}

void SampleCanvas::Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness, uint32_t argb) {
  Fill(x, y, w, thickness, argb);
  // Set back by the thickness, so the strip ends on the rectangle's last row.
  Fill(x, y + h - thickness, w, thickness, argb);
  Fill(x, y, thickness, h, argb);
  Fill(x + w - thickness, y, thickness, h, argb);
}

void SampleCanvas::VerticalShade(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom) {
  for (int32_t j = 0; j < h; ++j) {
    uint32_t argb = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int32_t a = int32_t((top >> shift) & 0xFF), b = int32_t((bottom >> shift) & 0xFF);
      // Dividing by h - 1 makes the last row exactly `bottom`; a single row takes `top`, avoiding
      // a division by zero. From 0 to 255 over three rows gives 0, 127, 255.
      const int32_t c = h > 1 ? a + (b - a) * j / (h - 1) : a;
      argb |= uint32_t(c) << shift;
    }
    Fill(x, y + j, w, 1, argb);
  }
}

int32_t SampleCanvas::TextWidth(const std::string& text, int32_t scale) {
  // Four columns a glyph, less the gap after the last: three characters at scale 2 give 24 - 2 =
  // 22.
  return text.empty() ? 0 : int32_t(text.size()) * 4 * scale - scale;
}

int32_t SampleCanvas::TextHeight(int32_t scale) { return 5 * scale; }

void SampleCanvas::Text(int32_t x, int32_t y, int32_t scale, uint32_t argb, const std::string& text) {
  for (size_t k = 0; k < text.size(); ++k) {
    // Through unsigned char, so that bytes above 127 don't turn into huge codes where char is
    // signed.
    const uint32_t code = static_cast<unsigned char>(text[k]);
    const int32_t left = x + int32_t(k) * 4 * scale;
    for (uint32_t gy = 0; gy < 5; ++gy)
      for (uint32_t gx = 0; gx < 3; ++gx)
        if (SampleGlyphTexel(code, gx, gy))
          Fill(left + int32_t(gx) * scale, y + int32_t(gy) * scale, scale, scale, argb);
  }
}

void SampleCanvas::CentredText(int32_t cx, int32_t cy, int32_t scale, uint32_t argb,
                               const std::string& text) {
  Text(cx - TextWidth(text, scale) / 2, cy - TextHeight(scale) / 2, scale, argb, text);
}

std::vector<uint8_t> SampleCanvas::Png() const { return fixtures::WritePng(width_, height_, texels_); }

}  // namespace sample_data
