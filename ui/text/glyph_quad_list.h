// The glyph quad list: a label's laid-out text handed to a caller as a
// plain array of quads, one per glyph, which the caller owns and draws. The
// label's own glyph placement (BeginGlyphLayout, PlaceGlyph, which a
// derived class may replace) decides where each glyph goes; the builder
// turns every placed glyph into a quad with its texture coordinates and the
// texture of its font page. The label is left as it was (its bounds are
// restored; sprites, flags and cache untouched).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

class TextLabel;

struct GlyphQuad {
  Vector4 corners[4];  // left-top, left-bottom, right-top, right-bottom; z the label's depth, w 1
  float uv[4];         // uLeft, vTop, uRight, vBottom
  HandleRef pageTexture;
  uint32_t unused[2];  // not written
};

// Owned by the caller: two zero words, filled by TextLabelBuildQuads,
// emptied by GlyphQuadListRelease.
struct GlyphQuadList {
  uint32_t count = 0;          // glyphs the list was built for
  GlyphQuad* quads = nullptr;  // count + 1 quads (the last never written), or null
};

// Builds the list from the label's text (a character the font lacks is
// drawn as '*', or left out when the font lacks that too): 0 without a font
// (the list untouched), else 1. A list whose array is too short for the text
// (or missing) gets a new one; a long enough one is used again. A failed
// allocation leaves count set and quads null: no quad is written.
uint32_t TextLabelBuildQuads(TextLabel* label, GlyphQuadList* list);
// Frees the array (kind 2), empties the list; answers 1. The label is not used.
uint32_t GlyphQuadListRelease(TextLabel* label, GlyphQuadList* list);
