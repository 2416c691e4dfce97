// The sample font: our own 3 x 5 bitmap font of ASCII 32-126, drawn at
// a few times its size on one page texture, packed as the font pack FONT/FONTS.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "tools/fixtures/font_writer.h"
#include "tools/fixtures/texture_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {
namespace {

// One glyph per code from 32: five rows, top first, one octal digit each
// (4: left column, 2: middle, 1: right).
constexpr uint16_t kGlyphRows[kSampleFontLastCode - kSampleFontFirstCode + 1] = {
    000000, 022202, 055000, 057575, 036236, 051245, 025253, 022000,  //  !"#$%&'
    012221, 042224, 005250, 002720, 000024, 000700, 000002, 011244,  // ()*+,-./
    075557, 026227, 071747, 071317, 055711, 074717, 074757, 071111,  // 01234567
    075757, 075717, 002020, 002024, 012421, 007070, 042124, 071302,  // 89:;<=>?
    075747, 025755, 065656, 034443, 065556, 074647, 074644, 034553,  // @ABCDEFG
    055755, 072227, 011152, 055655, 044447, 057755, 065555, 025552,  // HIJKLMNO
    065644, 025563, 065655, 034216, 072222, 055557, 055552, 055775,  // PQRSTUVW
    055255, 055222, 071247, 064446, 044211, 031113, 025000, 000007,  // XYZ[\]^_
    042000, 003553, 046556, 003443, 013553, 003563, 012722, 003536,  // `abcdefg
    046555, 020222, 010152, 045655, 062227, 007755, 006555, 002552,  // hijklmno
    006564, 003531, 003444, 003616, 027221, 005553, 005552, 005577,  // pqrstuvw
    005225, 005536, 007147, 032623, 022222, 062326, 003600,          // xyz{|}~
};

constexpr uint32_t kColumns = 16;
// A glyph's cell: its 3 x 5 bitmap at scale and one empty column and row
// for the filtering; sixteen cells a row, six rows, on a square page.
constexpr uint32_t CellWidth(uint32_t scale) { return 4 * scale; }
constexpr uint32_t CellHeight(uint32_t scale) { return 6 * scale; }
constexpr uint16_t PageSize(uint32_t scale) { return uint16_t(kColumns * CellWidth(scale)); }
static_assert(CellWidth(kSampleFontScale) == kSampleFontCellWidth &&
              CellHeight(kSampleFontScale) == kSampleFontCellHeight &&
              PageSize(kSampleFontScale) == kSampleFontPageSize);
constexpr uint32_t kTexelsOn = 0xFFFFFFFFu, kTexelsOff = 0x00FFFFFFu;  // white, its alpha the glyph

}  // namespace

void SampleGlyphCell(uint32_t code, uint32_t* x, uint32_t* y, uint32_t scale) {
  const uint32_t cell = code - kSampleFontFirstCode;
  *x = (cell % kColumns) * CellWidth(scale);
  *y = (cell / kColumns) * CellHeight(scale);
}

bool SampleGlyphTexel(uint32_t code, uint32_t x, uint32_t y) {
  if (code < kSampleFontFirstCode || code > kSampleFontLastCode || x >= 3 || y >= 5) return false;
  const uint32_t rows = kGlyphRows[code - kSampleFontFirstCode];
  return (rows >> (3 * (4 - y) + (2 - x))) & 1;
}

std::vector<uint8_t> SampleFontPageTexture(uint32_t scale) {
  const uint16_t size = PageSize(scale);
  std::vector<uint8_t> texels(size_t(size) * size * 4);
  for (size_t i = 0; i < texels.size(); i += 4) StoreLE32(&texels[i], kTexelsOff);
  for (uint32_t code = kSampleFontFirstCode; code <= kSampleFontLastCode; ++code) {
    uint32_t x0 = 0, y0 = 0;
    SampleGlyphCell(code, &x0, &y0, scale);
    for (uint32_t y = 0; y < 5 * scale; ++y)
      for (uint32_t x = 0; x < 3 * scale; ++x)
        if (SampleGlyphTexel(code, x / scale, y / scale))
          StoreLE32(&texels[(size_t(y0 + y) * size + x0 + x) * 4], kTexelsOn);
  }
  fixtures::TextureContainerSpec recipe;
  recipe.width = size;
  recipe.height = size;
  recipe.format = fixtures::kFontPageTextureFormat;
  recipe.texels = std::move(texels);
  return fixtures::WriteTextureContainer(recipe);
}

fixtures::FontPackFontSpec SampleFont(uint16_t pageKey, uint32_t scale) {
  fixtures::FontFileSpec font;
  fixtures::FontPageSpec page;
  page.textureWidth = PageSize(scale);
  page.textureHeight = PageSize(scale);
  for (uint32_t code = kSampleFontFirstCode; code <= kSampleFontLastCode; ++code) {
    uint32_t x0 = 0, y0 = 0;
    SampleGlyphCell(code, &x0, &y0, scale);
    // The glyph's box: its bitmap and one column and row of spacing.
    page.glyphs.push_back(
        {uint16_t(code), int16_t(x0), int16_t(y0), uint16_t(CellWidth(scale)), uint16_t(CellHeight(scale))});
  }
  font.pages.push_back(page);
  fixtures::FontPackFontSpec pack{pageKey, {SampleFontPageTexture(scale)}, font};
  pack.pagesKind = fixtures::PackEntryKind::Zlib;  // the page is mostly empty texels
  return pack;
}

std::vector<uint8_t> SampleFontPack() { return fixtures::WriteFontPack({SampleFont(0)}); }

}  // namespace sample_data
