// Sample game data of the title's first screens: the two logos' and the
// notice's pictures, each a pack whose entry 0 is a PNG image, in directory
// SYS of the disc index. The pictures are our own placeholders: lines of
// text in the sample font's bitmap, drawn large on a plate.
#include <cstdint>
#include <string>
#include <vector>

#include "screens/services/service_data.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/texture_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {

namespace {

struct PictureLine {
  const char* text;
  uint32_t scale;  // texels a bitmap texel
  uint32_t colour;
  uint32_t top;
};

// A picture of the given lines, each centred across the picture, on a
// plate of the background colour with a border of the border colour.
std::vector<uint8_t> TextPicture(uint32_t width, uint32_t height, uint32_t background, uint32_t border,
                                 const std::vector<PictureLine>& lines) {
  std::vector<uint32_t> texels(size_t(width) * height, background);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      if (x < kSamplePictureBorder || y < kSamplePictureBorder || x + kSamplePictureBorder >= width ||
          y + kSamplePictureBorder >= height)
        texels[size_t(y) * width + x] = border;
  for (const PictureLine& line : lines) {
    const std::string text = line.text;
    const uint32_t advance = 4 * line.scale;  // three columns and a gap
    const uint32_t lineWidth = uint32_t(text.size()) * advance;
    const uint32_t left = lineWidth < width ? (width - lineWidth) / 2 : 0;
    for (size_t c = 0; c < text.size(); ++c)
      for (uint32_t y = 0; y < 5 * line.scale; ++y)
        for (uint32_t x = 0; x < 3 * line.scale; ++x) {
          const uint32_t px = left + uint32_t(c) * advance + x, py = line.top + y;
          if (px >= width || py >= height) continue;
          if (SampleGlyphTexel(uint8_t(text[c]), x / line.scale, y / line.scale))
            texels[size_t(py) * width + px] = line.colour;
        }
  }
  return fixtures::WritePng(width, height, texels);
}

std::vector<uint8_t> PicturePack(const std::vector<uint8_t>& png) {
  return fixtures::WritePack({{uint16_t(screen_step_data::kImageKey), fixtures::PackEntryKind::Plain, png}});
}

}  // namespace

std::vector<uint8_t> SampleLogoPicture(bool light) {
  // The light logo stands on the white backdrop, the dark one on the grey.
  const uint32_t plate = light ? 0xFFE8ECF4u : 0xFF303440u;
  const uint32_t ink = light ? 0xFF182040u : 0xFFF0F0F0u;
  return TextPicture(kSampleLogoWidth, kSampleLogoHeight, plate, 0xFFC03020u,
                     {{"GORVANE", 24, ink, 120}, {"SAMPLE GAME DATA", 8, 0xFFC03020u, 352}});
}

std::vector<uint8_t> SampleNoticePicture() {
  const uint32_t ink = 0xFFE0E0E0u;
  return TextPicture(kSampleNoticeWidth, kSampleNoticeHeight, 0xFF101018u, 0xFF606878u,
                     {{"NOTICE", 16, 0xFFF0C040u, 80},
                      {"THIS IS THE GORVANE SAMPLE GAME DATA.", 6, ink, 280},
                      {"EVERY PICTURE, TEXT AND SOUND IN IT IS A PLACEHOLDER", 6, ink, 370},
                      {"OF THE PROJECT'S OWN, MADE BY ITS SAMPLE WRITER.", 6, ink, 460}});
}

fixtures::DiscDirectorySpec SampleSystemScreensDirectory() {
  fixtures::DiscDirectorySpec directory{"SYS", 0, false, 1, {}};
  directory.files.push_back(
      {DiscIndexFileName(screen_step_data::kLightImageName), 0, PicturePack(SampleLogoPicture(true))});
  directory.files.push_back(
      {DiscIndexFileName(screen_step_data::kDarkImageName), 0, PicturePack(SampleLogoPicture(false))});
  directory.files.push_back(
      {DiscIndexFileName(screen_step_data::kNoticeImageName), 0, PicturePack(SampleNoticePicture())});
  return directory;
}

}  // namespace sample_data
