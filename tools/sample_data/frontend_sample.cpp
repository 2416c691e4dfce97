// Sample game data of the 2D layer: a front-end pack whose scene entry is
// one layer with the nine frame pieces, a colour quad, a nine-slice frame,
// a clip rectangle pair around a flipped and clipped image, a two-line
// text, an animation and a button group placed twice (a scene for the
// expansion), and the scene's images (its pictures and its animation) as a
// 2D asset bank pack.
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tools/fixtures/ag2d_writer.h"
#include "tools/fixtures/asset_bank_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/scene2d_writer.h"
#include "tools/fixtures/texture_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/screen_scene.h"

namespace sample_data {

namespace {

fixtures::Scene2DElementSpec Element(uint32_t id, int32_t node, const char* name, float x, float y, float w,
                                     float h) {
  fixtures::Scene2DElementSpec e = screen_scene::NamedElement(id, node, name, x, y);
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
  // Laid out for the 1280 x 720 frame. The 2D views draw texts at half
  // their height's width, so a text's width scale is its height over the
  // font's line.
  auto title = Element(1000, 1, "title", 640.0f, 96.0f, 800.0f, 72.0f);
  title.scale[0] = 72.0f / kSampleFontLineHeight;
  title.contentFlag = 1;
  title.contentWord = 0;
  auto logo = Element(3000, 2, "logo", 128.0f, 96.0f, 256.0f, 96.0f);
  // The whole picture: the views take a picture's texels at half size, so
  // the clip rectangle is half the picture's texels.
  logo.clipRect[2] = kSampleFrontEndLogoWidth / 2;
  logo.clipRect[3] = kSampleFrontEndLogoHeight / 2;
  logo.extensionBytes[0] = 1;  // flipped horizontally
  // Colour quads are placed by their right edge.
  auto shade = Element(2000, 4, "shade", 1280.0f, 0.0f, 1280.0f, 720.0f);
  shade.colour[0] = 0.2f;  // a dark blue veil
  shade.colour[1] = 0.3f;
  shade.colour[2] = 0.6f;
  shade.colour[3] = 0.5f;
  // Elements 0-8 name the nine pieces the nine-slice frames take (a frame
  // draws the pictures of the elements its piece indices give, 0-8 unless
  // a screen sets others); they are see-through, so not drawn themselves.
  std::vector<fixtures::Scene2DElementSpec> layer;
  for (uint32_t k = 0; k < 9; ++k) {
    auto piece = Element(3000, 2, kSampleFrontEndPictures[k], 0.0f, 0.0f, 0.0f, 0.0f);
    piece.colour[3] = 0.0f;
    layer.push_back(piece);
  }
  layer.insert(layer.end(), {
                                shade,
                                Element(7000, 3, "panel", 320.0f, 180.0f, 640.0f, 360.0f),
                                Element(12000, 5, "clip", 64.0f, 48.0f, 1152.0f, 168.0f),
                                logo,
                                Element(12001, 6, "clip end", 0.0f, 0.0f, 0.0f, 0.0f),
                                title,
                                Element(5000, 7, "spin", 1200.0f, 660.0f, 64.0f, 48.0f),
                                Element(9000, 8, "start", 640.0f, 450.0f, 1.0f, 1.0f),
                                Element(9000, 8, "options", 640.0f, 540.0f, 1.0f, 1.0f),
                            });
  auto buttonText = Element(1001, 1, "button text", 0.0f, 0.0f, 280.0f, 36.0f);
  buttonText.scale[0] = 36.0f / kSampleFontLineHeight;
  const std::vector<fixtures::Scene2DElementSpec> button = {
      Element(7000, 3, "button frame", 0.0f, 0.0f, 320.0f, 60.0f),
      buttonText,
  };
  recipe.groups = {layer, button};
  recipe.words = {0x00010001};  // the title's text id
  return fixtures::WriteScene2D(recipe);
}

namespace {

// The logo: an orange plate with a dark two-texel border and a light band
// across its middle, so flips and clips show.
std::vector<uint8_t> SampleLogoPicture() {
  const uint32_t w = kSampleFrontEndLogoWidth, h = kSampleFrontEndLogoHeight;
  std::vector<uint32_t> texels(size_t(w) * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t c = 0xFFE0A020u;
      if (x < 2 || y < 2 || x + 2 >= w || y + 2 >= h)
        c = 0xFF203060u;
      else if (y >= h / 2 - 2 && y < h / 2 + 2 && x < w / 2)
        c = 0xFFF8F0D0u;
      texels[size_t(y) * w + x] = c;
    }
  return fixtures::WritePng(w, h, texels);
}

// Piece k of the panel frame: half-transparent blue-grey with an opaque
// light edge on the sides of the frame the piece lies on.
std::vector<uint8_t> SamplePanelPicture(uint32_t k) {
  const uint32_t n = kSampleFrontEndPanelPieceSize;
  const uint32_t column = k % 3, row = k / 3;
  std::vector<uint32_t> texels(size_t(n) * n);
  for (uint32_t y = 0; y < n; ++y)
    for (uint32_t x = 0; x < n; ++x) {
      const bool edge = (column == 0 && x < 2) || (column == 2 && x + 2 >= n) || (row == 0 && y < 2) ||
                        (row == 2 && y + 2 >= n);
      texels[size_t(y) * n + x] = edge ? 0xFFD0D8E8u : 0xC0304058u;
    }
  return fixtures::WritePng(n, n, texels);
}

// The spinner: one element turning once over its frames.
std::vector<uint8_t> SampleSpinAnimation() {
  fixtures::Ag2dAssetSpec asset;
  asset.version = 1;
  asset.endFrame = kSampleFrontEndSpinFrames;
  asset.names = {kSampleFrontEndAnimations[0]};
  asset.entries = {{0, 0, 0, 0}};
  fixtures::Ag2dChannelSpec channel;
  channel.kind = 2;
  channel.keyForm = 0;
  channel.end.frame = kSampleFrontEndSpinFrames;
  channel.end.rotation = 2.0f * std::numbers::pi_v<float>;
  asset.channels = {channel};
  return fixtures::WriteAg2dAsset(asset);
}

}  // namespace

std::vector<uint8_t> SampleFrontEndImages() {
  std::vector<fixtures::AssetBankPageSpec> pages;
  for (uint16_t k = 0; k < 9; ++k) pages.push_back({k, SamplePanelPicture(k)});
  pages.push_back({9, SampleLogoPicture()});
  const std::vector<uint8_t> animations =
      fixtures::WritePack({{0, fixtures::PackEntryKind::Zlib, SampleSpinAnimation()}});
  return fixtures::WriteAsset2DBankPack({{kSampleFrontEndPictureSet, pages, fixtures::PackEntryKind::Zlib}},
                                        {{kSampleFrontEndAnimationTable, animations}});
}

std::vector<uint8_t> SampleFrontEndPack() {
  return fixtures::WritePack(
      {{kSampleFrontEndSceneKey, fixtures::PackEntryKind::Zlib, SampleFrontEndScene()},
       {kSampleFrontEndImagesKey, fixtures::PackEntryKind::Plain, SampleFrontEndImages()}});
}

bool WriteFrontEndSample(const std::filesystem::path& folder, std::string& error) {
  const auto pack = SampleFrontEndPack();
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
