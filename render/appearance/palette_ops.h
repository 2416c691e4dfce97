// Palette and image pixel operations of the drawing module: palette ranges
// tinted (modulated or shifted in a fixed-point HSV), flattened over a
// background colour, and 32-bit images halved by a 2 x 2 box filter. A
// palette entry and a pixel are four bytes A, R, G, B (alpha first); a
// range is first..last (unsigned; nothing when first > last); dst and src
// may be the same palette. Integer arithmetic with truncating division; the
// background scaling alone is single-precision. Nothing is allocated.
//
// Fixed-point HSV: hue 0..8191 for a full turn (2730 and 5461 start the
// green and blue thirds), saturation 0..8192 (1.0), value 0..255.
#pragma once

#include <cstdint>

// A palette: 256 entries of four bytes.
inline constexpr uint32_t kPaletteEntries = 256;
inline constexpr uint32_t kPaletteBytes = kPaletteEntries * 4;

void RgbToHsv(int32_t out[3], const uint8_t* entry);
// Writes R, G and B of the entry; its A byte is kept.
void HsvToRgb(uint8_t* entry, int32_t hue, int32_t saturation, int32_t value);
// Mode 0 modulates by the colour; any other mode shifts hue (colour byte
// 1, unsigned), saturation and value (bytes 2 and 3, signed). The alpha of
// every entry is scaled by colour byte 0 and alpha.
void TintPaletteRange(uint8_t* dst, const uint8_t* src, uint32_t first, uint32_t last,
                      const uint8_t colour[4], int32_t mode, uint32_t alpha);
// Mode 0 only: modulated, composited over the scaled background (bytes 1-3
// of background) and written opaque with the given alpha; other modes
// change nothing.
void FlattenPaletteRange(uint8_t* dst, const uint8_t* src, uint32_t first, uint32_t last,
                         const uint8_t colour[4], int32_t mode, const uint8_t* background, uint32_t alpha);
// width / 2 x height / 2 pixels (an odd last column or row is dropped),
// written contiguously; source rows are width x 4 bytes apart.
void Downsample2x(uint8_t* dst, uint32_t width, uint32_t height, const uint8_t* src);
