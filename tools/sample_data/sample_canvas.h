// A small ARGB canvas for the sample's placeholder pictures: filled and
// framed rectangles, vertical shades and text in the sample font's 3 x 5
// glyphs, written out as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sample_data {

class SampleCanvas {
 public:
  // A canvas of width x height texels, every texel `fill` (0xAARRGGBB).
  SampleCanvas(uint32_t width, uint32_t height, uint32_t fill = 0);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  // Texels outside the canvas are left alone.
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb);
  // A frame `thickness` texels wide along the rectangle's inside edges.
  void Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness, uint32_t argb);
  // From `top` at the first row to `bottom` at the last, channel by channel.
  void VerticalShade(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom);
  // The text's glyphs, each texel of a glyph `scale` texels square, one
  // column of spacing between glyphs; (x, y) the top-left corner.
  void Text(int32_t x, int32_t y, int32_t scale, uint32_t argb, const std::string& text);
  // The text centred on (cx, cy).
  void CentredText(int32_t cx, int32_t cy, int32_t scale, uint32_t argb, const std::string& text);
  std::vector<uint8_t> Png() const;

  // The width and height of a text drawn at scale.
  static int32_t TextWidth(const std::string& text, int32_t scale);
  static int32_t TextHeight(int32_t scale);

 private:
  uint32_t width_;
  uint32_t height_;
  std::vector<uint32_t> texels_;
};

}  // namespace sample_data
