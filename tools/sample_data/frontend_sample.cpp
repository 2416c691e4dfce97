// Sample game data of the 2D layer: a front-end pack whose scene entry is
// one layer with a two-line text, a flipped and clipped image, a nine-slice
// frame, a colour quad, a clip rectangle pair, an animation and a button
// group placed twice (a scene for the expansion).
#include <fstream>
#include <string>
#include <vector>

#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

fixtures::Scene2DElementSpec Element(uint32_t id, int32_t node, const char* name, float x, float y, float w,
                                     float h) {
  fixtures::Scene2DElementSpec e;
  e.id = id;
  e.nodeIndex = node;
  e.shortName = name;
  e.longName = name;
  e.position[0] = x;
  e.position[1] = y;
  e.size[0] = w;
  e.size[1] = h;
  return e;
}

}  // namespace

std::vector<uint8_t> SampleFrontEndScene() {
  fixtures::Scene2DSpec recipe;
  recipe.version = "2";
  recipe.nodes = {
      {0, 11, 0, "main layer"},    {1001, 1, 0, "title text"}, {3001, 3, 0, "logo"},
      {7001, 7, 0, "panel frame"}, {2002, 2, 0, "shade"},      {12000, 12, 0, "clip on"},
      {12001, 12, 0, "clip off"},  {5001, 5, 0, "spinner"},    {9001, 9, 1, "button"},
  };
  auto title = Element(1000, 1, "title", 320.0f, 64.0f, 400.0f, 48.0f);
  title.contentFlag = 1;
  title.contentWord = 0;
  auto logo = Element(3000, 2, "logo", 64.0f, 64.0f, 128.0f, 64.0f);
  logo.clipRect[2] = 64;
  logo.clipRect[3] = 32;
  logo.extensionBytes[0] = 1;  // flipped horizontally
  auto shade = Element(2000, 4, "shade", 0.0f, 0.0f, 640.0f, 480.0f);
  shade.colour[3] = 0.5f;
  const std::vector<fixtures::Scene2DElementSpec> layer = {
      shade,
      Element(7000, 3, "panel", 160.0f, 120.0f, 320.0f, 240.0f),
      Element(12000, 5, "clip", 160.0f, 120.0f, 320.0f, 240.0f),
      logo,
      title,
      Element(12001, 6, "clip end", 0.0f, 0.0f, 0.0f, 0.0f),
      Element(5000, 7, "spin", 600.0f, 440.0f, 32.0f, 32.0f),
      Element(9000, 8, "start", 320.0f, 300.0f, 1.0f, 1.0f),
      Element(9000, 8, "options", 320.0f, 360.0f, 1.0f, 1.0f),
  };
  const std::vector<fixtures::Scene2DElementSpec> button = {
      Element(7000, 3, "button frame", 0.0f, 0.0f, 160.0f, 40.0f),
      Element(1001, 1, "button text", 0.0f, 0.0f, 140.0f, 24.0f),
  };
  recipe.groups = {layer, button};
  recipe.words = {0x00010001};  // the title's text id
  return fixtures::WriteScene2D(recipe);
}

bool WriteFrontEndSample(const std::filesystem::path& folder, std::string& error) {
  const auto pack =
      fixtures::WritePack({{kSampleFrontEndSceneKey, fixtures::PackEntryKind::Zlib, SampleFrontEndScene()}});
  const auto path = folder / kSampleFrontEndPack;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace sample_data
