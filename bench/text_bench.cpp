// Fonts and text: loading a 7,000-glyph font from its file (the check of
// the file, the pages, the kerning pairs, the function icons and the direct
// table), and measuring a line of text in it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "tools/fixtures/font_writer.h"
#include "ui/text/font.h"
#include "ui/text/text_measure.h"

namespace {

constexpr uint32_t kGlyphs = 7000;

// A large font: Latin letters on a first page, then pages of 2,000 glyphs
// of the CJK range, kerning pairs on the first page and icons on the last.
std::vector<uint8_t> LargeFont() {
  fixtures::FontFileSpec fontFile;
  uint32_t made = 0;
  fixtures::FontPageSpec latin{1024, 1024, {}, {}};
  for (uint16_t c = 0x20; c < 0x20 + 500; ++c, ++made)
    latin.glyphs.push_back({c, int16_t(c % 64 * 16), int16_t(c / 64 * 16), 14, 16});
  for (uint16_t l = 'A'; l <= 'Z'; ++l)
    for (uint16_t r = 'A'; r <= 'Z'; ++r) latin.kerning.push_back({l, r, uint16_t((l + r) % 5)});
  fontFile.pages.push_back(latin);
  uint16_t code = 0x4E00;
  while (made < kGlyphs) {
    fixtures::FontPageSpec page{2048, 2048, {}, {}};
    for (uint32_t i = 0; i < 2000 && made < kGlyphs - 16; ++i, ++made, ++code)
      page.glyphs.push_back({code, int16_t(i % 128 * 16), int16_t(i / 128 * 16), 16, 16});
    if (made >= kGlyphs - 16)
      for (uint16_t icon = 0xE000; icon < 0xE010; ++icon, ++made)
        page.glyphs.push_back({icon, 0, 2000, 20, 20});
    fontFile.pages.push_back(page);
  }
  return fixtures::WriteFontFile(fontFile);
}

engine_test::ArenaHeaps& Heaps() {
  static engine_test::ArenaHeaps heaps(size_t(64) << 20);
  return heaps;
}

void BM_FontLoad7000Glyphs(benchmark::State& state) {
  Heaps();
  const std::vector<uint8_t> file = LargeFont();
  Font font;
  FontInit(&font);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FontLoad(&font, file.data(), uint32_t(file.size()), 0, 0));
    FontRelease(&font);
  }
  state.counters["glyphs"] = kGlyphs;
}
BENCHMARK(BM_FontLoad7000Glyphs)->Unit(benchmark::kMicrosecond);

void BM_MeasureUtf8Line(benchmark::State& state) {
  Heaps();
  const std::vector<uint8_t> file = LargeFont();
  Font font;
  FontInit(&font);
  FontLoad(&font, file.data(), uint32_t(file.size()), 0, 0);
  const char* line = "ROUND 3  \xE4\xB8\x80\xE4\xB8\x81 judges' scores: 10-9, 10-8 \xEE\x80\x85 continue";
  TextExtent extent;
  for (auto _ : state) {
    MeasureUtf8Text(&font, line, 256, &extent);
    benchmark::DoNotOptimize(extent);
  }
  FontRelease(&font);
}
BENCHMARK(BM_MeasureUtf8Line);

}  // namespace

BENCHMARK_MAIN();
