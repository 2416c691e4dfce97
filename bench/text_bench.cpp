// Fonts and text: loading a 7,000-glyph font from its file (the check of
// the file, the pages, the kerning pairs, the function icons and the direct
// table), measuring a line of text in it, and a screen of 2,000 glyphs per
// frame drawn into the command buffer: each label measured (from its cache)
// and its text laid out and drawn glyph by glyph, or laid out into sprites
// and drawn from them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_render_world.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/text/string_utils.h"
#include "render/display_timing.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/shader_library.h"
#include "render/services/shader_resource_service.h"
#include "render/tests/named_game_effect.h"
#include "render/views/views_data.h"
#include "runtime/xapi/xthread.h"
#include "sdk/d3d/trace.h"
#include "tools/fixtures/font_writer.h"
#include "ui/text/font.h"
#include "ui/text/font_asset.h"
#include "ui/text/font_data.h"
#include "ui/text/font_texture.h"
#include "ui/text/text_data.h"
#include "ui/text/text_drawer.h"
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

// The font benchmarks' heaps; the screen makes its own (whichever runs first
// carves them, as the benchmarks run one after the other).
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

// ----- a screen of text per frame -----

constexpr int kLabels = 40;
constexpr int kGlyphsPerLabel = 50;
constexpr uint32_t kFrameBlockUnits = (8u << 20) / 16;

// An allocator of sprites from the heap, for the labels drawn as sprites.
class HeapGlyphAllocator : public GlyphAllocator {
 public:
  void* AllocGlyphBlock(uint32_t bytes) override { return AllocHeapBlock(bytes, kAllocPlain); }
  void FreeGlyphBlock(void* block) override { HeapFree(block, kAllocPlain); }
  GlyphSprite* AllocGlyphQuad() override {
    return static_cast<GlyphSprite*>(AllocHeapBlock(sizeof(GlyphSprite), kAllocPlain));
  }
  void FreeGlyphQuad(GlyphSprite* sprite) override { HeapFree(sprite, kAllocPlain); }
};

// The heaps' sizes.
constexpr uint32_t kHeapSizes[] = {65536, 16384, 65536, kHeapSizeListEnd};

// A renderer on a recording device with an empty trace, the textured quads'
// effect, a font loaded from a pack (two page textures) and 40 labels of 50
// glyphs each (letters, spaces and an icon), placed down the screen.
struct TextScreen : bench_support::RenderWorld {
  TextScreen()
      : RenderWorld({kHeapBytes, kHeapSizes, 48}, 64, kFrameBlockUnits, [](RenderWorld& w) {
          InstallFontTexturePool(&w.fonts, 0, font_data::kFontTexturePoolCapacity, 0);
        }) {
    CreateShaderResourceService();
    ShaderLibrary* library = gShaderLibrary.load();
    ResetShaderLibraryEffects(library, 1);
    RegisterNamedGameEffect(library, 0, kMaterialBindingNameB);

    fixtures::FontFileSpec recipe;
    fixtures::FontPageSpec letters{256, 256, {}, {}};
    for (uint16_t c = 0x20; c < 0x7F; ++c)
      letters.glyphs.push_back({c, int16_t(c % 16 * 16), int16_t(c / 16 * 16), uint16_t(6 + c % 7), 16});
    for (uint16_t l = 'A'; l <= 'Z'; ++l) letters.kerning.push_back({l, uint16_t('a' + l % 26), 1});
    recipe.pages.push_back(letters);
    recipe.pages.push_back({64, 64, {{0xE007, 0, 0, 16, 16}}, {}});
    packBytes = fixtures::WriteFontPack(
        {{0, {fixtures::FontPageTexture(256, 256, 1), fixtures::FontPageTexture(64, 64, 2)}, recipe}});
    PachOpen(&pack, packBytes.data(), uint32_t(packBytes.size()), 0);
    AcquireGraphicsDevice(renderer);
    FontAssetMarkPending(&asset, 0);
    FontAssetLoad(&asset, &pack, 0);
    ReleaseGraphicsDevice(renderer);

    const std::string words = "Round 3 judges score the bout 10-9 \xEE\x80\x87 Press to continue now ok";
    for (int i = 0; i < kLabels; ++i) {
      std::string text;
      int glyphs = 0;
      for (size_t k = i % 7; glyphs < kGlyphsPerLabel; k = (k + 1) % words.size()) {
        const unsigned char lead = uint8_t(words[k]);
        if (lead >= 0x80 && lead < 0xC0) continue;  // whole characters only
        const size_t len = lead >= 0xE0 ? 3 : 1;
        if (k + len > words.size()) continue;
        text.append(words, k, len);
        k += len - 1;
        ++glyphs;
      }
      texts.push_back(text);
    }
    for (int i = 0; i < kLabels; ++i) {
      drawers.push_back(std::make_unique<TextDrawer>());
      sprites.push_back(std::make_unique<TextDrawer>(&allocator));
      for (TextDrawer* d : {drawers.back().get(), sprites.back().get()}) {
        SetTextFont(d, &asset.texture, &asset.font);
        d->utf8Text = texts[size_t(i)].c_str();
        d->colour[0] = d->colour[1] = d->colour[2] = 200;
        d->colour[3] = 255;
        const Vector4 corner{40.0f, 16.0f + 17.0f * float(i), float(i % 8), 1.0f};
        TextLabelSetCorner(d, &corner);
      }
    }
    ResetCommandBuffers(rt);
  }
  void NewFrame() {
    ResetCommandBuffers(rt);
    ResetCommandBuffers(rt);
  }
  static constexpr size_t kHeapBytes = size_t(512) << 20;
  std::vector<uint8_t> packBytes;
  PachHandle pack{};
  FontAsset asset;
  HeapGlyphAllocator allocator;
  std::vector<std::string> texts;
  std::vector<std::unique_ptr<TextDrawer>> drawers;
  std::vector<std::unique_ptr<TextDrawer>> sprites;
};

TextScreen& Screen() {
  static TextScreen screen;
  return screen;
}

// Glyph quads recorded in one frame (the type-18 records of the buffer).
uint32_t QuadsRecorded(const RenderThread* rt) {
  uint32_t n = 0;
  const CommandBuffer& b = rt->buffers[0];
  for (uint32_t at = b.start; b.base && at < b.position;) {
    const uint8_t* r = b.base + size_t(at) * 16;
    uint32_t type, extra;
    std::memcpy(&type, r, 4);
    std::memcpy(&extra, r + 8, 4);
    if (type == 18) ++n;
    at += extra + 1;
  }
  return n;
}

// Glyph by glyph: measure (cached), lay out on the pen, draw each glyph.
void BM_TextScreenPerFrame(benchmark::State& state) {
  TextScreen& s = Screen();
  for (auto _ : state) {
    state.PauseTiming();
    s.NewFrame();
    state.ResumeTiming();
    for (auto& drawer : s.drawers) {
      float width = 0, height = 0;
      TextLabelMeasure(drawer.get(), &width, &height, nullptr, nullptr);
      benchmark::DoNotOptimize(width);
      TextDrawerDraw(drawer.get(), drawer.get(), 0, -1);
    }
  }
  const uint32_t quads = QuadsRecorded(s.rt);
  if (quads != uint32_t(kLabels * kGlyphsPerLabel)) state.SkipWithError("not every glyph was recorded");
  if (s.rt->droppedTotal.load() != 0) state.SkipWithError("records were dropped");
  state.counters["glyphs"] = double(quads);
  state.SetItemsProcessed(state.iterations() * kLabels * kGlyphsPerLabel);
}
BENCHMARK(BM_TextScreenPerFrame)->Unit(benchmark::kMillisecond);

// As sprites: every label's text replaced each frame (a full re-layout into
// its sprites), measured from the cache, drawn from the sprites.
void BM_TextSpriteScreenPerFrame(benchmark::State& state) {
  TextScreen& s = Screen();
  for (auto _ : state) {
    state.PauseTiming();
    s.NewFrame();
    state.ResumeTiming();
    for (auto& label : s.sprites) {
      float width = 0;
      TextLabelMeasure(label.get(), &width, nullptr, nullptr, nullptr);
      benchmark::DoNotOptimize(width);
      label->dirtyFlags |= text_data::kDirtyRebuild;
      TextDrawerDraw(label.get(), label.get(), 0, -1);
    }
  }
  const uint32_t quads = QuadsRecorded(s.rt);
  if (quads != uint32_t(kLabels * kGlyphsPerLabel)) state.SkipWithError("not every sprite was recorded");
  state.counters["glyphs"] = double(quads);
  state.SetItemsProcessed(state.iterations() * kLabels * kGlyphsPerLabel);
}
BENCHMARK(BM_TextSpriteScreenPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
