// Font data and glyph lookup. A font is a set of glyph pages: each page is
// one texture holding the pictures of a range of characters, with a table
// of its glyphs (texture rectangle, width, height, UTF-16 code, ascending
// by code) and an optional table of kerning pairs. Codes below 256 are also
// found through a direct table. Code units from 0xE000 up are icons; four
// of them (font_data::kFunctionIconFirst..) show the buttons the active
// controller mapping gives the first four pad functions.
//
// Font files come from packs, little-endian, and are read in place through
// a bounds-checked view (nothing is converted and nothing of the file is
// kept: it may be freed once FontLoad returns). Layout, offsets in bytes:
//   header: u32 version (100) at 0; u32 page count at 88; from 92, one u32
//     offset per page of its page header, from the file's start;
//   page header (100 bytes): u16 texture width at 40, u16 texture height at
//     42, u32 code table offset at 64, u32 kerning pair count at 76, u32
//     kerning table offset at 80, u32 glyph count at 92, u32 rectangle table
//     offset at 96 (table offsets from the page header's start);
//   code table: a u16 code per glyph, ascending;
//   rectangle table: 16 bytes per glyph: s16 x, y, width, height at 0..6;
//   kerning table: 8 bytes per pair: u16 left, right, amount at 0..4,
//     ascending by left code, then right code.
// Other bytes are not read.
#pragma once

#include <cstdint>

struct Glyph {
  float uLeft;
  float vTop;
  float uRight;
  float vBottom;
  uint16_t width;  // pixels: the advance that measurement uses
  uint16_t height;
  uint32_t code;  // the UTF-16 code unit
};

struct KerningPair {
  uint32_t left;
  uint32_t right;
  uint16_t amount;
};

struct FontPage {
  uint32_t textureWidth;
  uint32_t textureHeight;
  uint32_t glyphCount;
  uint32_t kerningPairCount;
  Glyph* glyphs;              // ascending by code (array block, kind 2)
  KerningPair* kerningPairs;  // null when the page has none
};

struct Font {
  uint32_t pageCount;
  FontPage* pages;  // array with its count in front (HeapNewArray); null when none
  uint32_t missingGlyphCode;
  const Glyph* directGlyphs[256];
};

// Empty: no pages, missing-glyph code font_data::kDefaultMissingGlyphCode.
void FontInit(Font* font);
// Checks that size bytes at file are a font file that FontLoad can read:
// the version, every page header and table inside the file, texture sizes
// not 0, codes and kerning pairs in ascending order. Reading the file
// little-endian in place replaces the conversion of its bytes; this check
// is what stays of it. Null or damaged: false.
bool FontFileSwapBytes(const uint8_t* file, uint32_t size);
// Builds the font's pages, glyphs and kerning pairs from a font file on the
// current heap; dx and dy are added to every glyph rectangle's x and y. A
// file that FontFileSwapBytes refuses leaves the font as it was (false). A
// loaded font is released first. When the heap has no room for an array the
// font is left empty (false).
bool FontLoad(Font* font, const uint8_t* file, uint32_t size, int32_t dx, int32_t dy);
// Frees the font's arrays; the font is then empty (no pages, no direct glyphs).
void FontRelease(Font* font);
// The index of the page that holds code (the last page whose code range
// holds it), or -1.
int32_t FontFindPage(const Font* font, uint32_t code);
// The glyph of code, or null.
const Glyph* FontFindGlyph(const Font* font, uint32_t code);
// The glyph of code from its page alone (the direct table not asked), or null.
const Glyph* FontSearchGlyph(const Font* font, uint32_t code);
// The amount of the kerning pair (left, right), 0 when the font has none.
uint32_t FontGetKerning(const Font* font, uint32_t left, uint32_t right);
