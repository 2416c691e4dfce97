// Pieces of the 2D scene recipes the draw suites write with the tools'
// writers: an element record and a one-entry animation asset.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/scene2d_writer.h"

namespace draw2d_test {

// An element record of a scene recipe: its id, node and short name.
inline fixtures::Scene2DElementSpec ElementSpec(uint32_t id, int32_t node, const char* name = "") {
  fixtures::Scene2DElementSpec e;
  e.id = id;
  e.nodeIndex = node;
  e.shortName = name;
  return e;
}

// An animation asset of `endFrame` frames with one channel and one entry
// that shows no picture.
inline std::vector<uint8_t> OneEntryAsset(int32_t endFrame) {
  fixtures::Ag2dAssetSpec recipe;
  recipe.endFrame = endFrame;
  recipe.entries = {{0, 0, -1, 0}};
  recipe.channels = {{}};
  return fixtures::WriteAg2dAsset(recipe);
}

}  // namespace draw2d_test
