// The xenos plug-in drawing the sample data's own pictures: its effects with
// their GLSL, its font page and stage textures; a paint's counts, and a frame
// drawn again.
#include "runtime/host/tests/gpu_draw_fixture.h"

namespace zorn::ui {
namespace {

// The sample data's effect archive (a resource set, little-endian): each
// entry's name and compiled effect.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleArchiveEntries() {
  const std::vector<uint8_t> set = sample_data::SampleEffectArchive();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
  if (set.size() < 16) return out;
  const uint32_t count = LoadLE32(set.data()), table = LoadLE32(set.data() + 12);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = size_t(table) + size_t(i) * 32;
    if (at + 32 > set.size()) break;
    const uint32_t size = LoadLE32(set.data() + at + 20), offset = LoadLE32(set.data() + at + 24);
    if (size_t(offset) + size > set.size()) break;
    std::string name(reinterpret_cast<const char*>(set.data() + at), 16);
    name.resize(std::strlen(name.c_str()));
    out.emplace_back(name, std::vector<uint8_t>(set.begin() + offset, set.begin() + offset + size));
  }
  return out;
}

// Every shader of the sample effects has GLSL that builds: drawing each
// pass logs nothing, and the quads' passes draw their colour register
// (times sampler 0) at the pixel positions they are given.
TEST_F(GpuDrawTest, TheSampleEffectsDrawWithTheirOwnGlsl) {
  const auto entries = SampleArchiveEntries();
  ASSERT_FALSE(entries.empty());
  fx::ParameterPool* pool = nullptr;
  ASSERT_EQ(fx::CreatePool(&pool), d3d::kOk);
  std::vector<fx::EffectRecord*> effects;
  std::map<std::string, fx::EffectRecord*> byName;
  for (const auto& [name, bytes] : entries) {
    fx::EffectRecord* effect = nullptr;
    ASSERT_EQ(fx::CreateEffect(device_.get(), ByteView(bytes.data(), bytes.size()), pool, &effect), d3d::kOk)
        << name;
    effects.push_back(effect);
    byName[name] = effect;
  }
  auto technique = [&](const char* effect, const char* name) -> fx::Pass* {
    fx::EffectRecord* e = byName[effect];
    if (!e) return nullptr;
    for (uint32_t t = 0; t < e->techniqueCount; ++t)
      if (std::strcmp(e->techniques[t]->name, name) == 0) return e->techniques[t]->passes[0];
    return nullptr;
  };
  // The pixel size and the colour, as the quad views write them.
  const float pixel[4] = {2.0f / kWidth, 2.0f / kHeight, 0, 0};
  const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
  const uint32_t expected = 0xFFFF8040u;
  d3d::Texture* white = device_->CreateTexture(4, 4, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  d3d::LockedRect locked;
  ASSERT_EQ(device_->LockRect(white, 0, &locked, nullptr, 0), d3d::kOk);
  for (uint32_t y = 0; y < 4; ++y)
    std::memset(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, 0xFF, 16);
  device_->UnlockRect(white, 0);
  auto capture = std::make_shared<zorn::LogCaptureSink>();
  zorn::AddSink(capture);
  for (const sample_data::SampleQuadPass& qc : sample_data::SampleQuadPasses()) {
    SCOPED_TRACE(qc.technique);
    fx::Pass* pass = technique(qc.effect, qc.technique);
    ASSERT_NE(pass, nullptr);
    Clear(0xFF000000u);
    fx::SetPassShaders(device_.get(), pass->shaderBlock);
    device_->SetVertexShaderConstantF(0, pixel, 1, 0);
    device_->SetVertexShaderConstantF(1, colour, 1, 0);
    device_->SetTexture(0, white, d3d::SamplerMask(0));
    // The left half of the picture, in pixels.
    if (qc.textured)
      TexturedQuad(0, 0, kWidth / 2, kHeight);
    else
      ColourQuad(0, 0, kWidth / 2, kHeight, 0.5f, 0xFFFFFFFFu);
    const auto pixels = PresentAndRead();
    EXPECT_TRUE(Near(Pixel(pixels, 8, 16), expected));
    EXPECT_TRUE(Near(Pixel(pixels, 56, 16), 0xFF000000u));
  }
  // Every other pass builds too.
  for (fx::EffectRecord* e : effects)
    for (uint32_t t = 0; t < e->techniqueCount; ++t)
      for (uint32_t p = 0; p < e->techniques[t]->passCount; ++p) {
        const fx::ShaderBlock* block = e->techniques[t]->passes[p]->shaderBlock;
        ASSERT_NE(block, nullptr);
        ASSERT_NE(block->vertexShader, nullptr);
        ASSERT_NE(block->pixelShader, nullptr);
        fx::SetPassShaders(device_.get(), block);
        TexturedQuad();
      }
  PresentAndRead();
  zorn::RemoveSink(capture);
  for (const auto& line : capture->Snapshot()) ADD_FAILURE() << "logged: " << line.message;
  device_->SetVertexShader(nullptr);
  device_->SetPixelShader(nullptr);
  device_->SetTexture(0, nullptr, 0);
  device_->Release(white);
  for (fx::EffectRecord* e : effects) fx::ReleaseEffect(e);
  fx::ReleasePool(pool);
}

}  // namespace
}  // namespace zorn::ui

namespace zorn::ui {
namespace {

// The sample font's page, loaded as the fonts load it and drawn with the
// textured quad's pass at one pixel a texel of the glyphs' bitmaps (each
// cell scaled down by the font's scale, sampled at the texels' centres):
// each glyph of a line of text shows its bitmap, set texels in the colour,
// the others (and the cell's spacing) the clear.
TEST_F(GpuDrawTest, TheSampleFontPageDrawsItsGlyphs) {
  const std::vector<uint8_t> file = sample_data::SampleFontPageTexture();
  d3d::Texture* page = nullptr;
  ASSERT_EQ(d3dx::CreateTexture2DFromMemory(device_.get(), file.data(), uint32_t(file.size()), d3dx::kDefault,
                                            d3dx::kDefault, 1, 0, d3dx::kDefault, 0, d3dx::kFilterNone,
                                            d3dx::kDefault, 0, nullptr, nullptr, &page),
            d3d::kOk);
  ASSERT_NE(page, nullptr);
  Clear(0xFF000000u);
  PointSampling();
  device_->SetRenderState(g::kAlphaBlendEnable, 1);
  device_->SetRenderState(g::kSrcBlend, g::kBlendSrcAlpha);
  device_->SetRenderState(g::kDestBlend, g::kBlendInvSrcAlpha);
  device_->SetTexture(0, page, d3d::SamplerMask(0));
  const char text[] = "Go 4!";
  const float size = float(sample_data::kSampleFontPageSize);
  const uint32_t scale = sample_data::kSampleFontScale;
  const uint32_t cellW = sample_data::kSampleFontCellWidth / scale,
                 cellH = sample_data::kSampleFontCellHeight / scale;
  // Each glyph's cell, left to right from pixel (2, 2).
  for (size_t i = 0; text[i]; ++i) {
    uint32_t cx = 0, cy = 0;
    sample_data::SampleGlyphCell(uint32_t(uint8_t(text[i])), &cx, &cy);
    const float x0 = -1.0f + 2.0f * float(2 + i * cellW) / kWidth;
    const float y0 = 1.0f - 2.0f * 2.0f / kHeight;
    const float w = 2.0f * float(cellW) / kWidth;
    const float h = 2.0f * float(cellH) / kHeight;
    device_->SetVertexDeclaration(texDecl_);
    const float u0 = float(cx) / size, v0 = float(cy) / size;
    const float u1 = float(cx + sample_data::kSampleFontCellWidth) / size;
    const float v1 = float(cy + sample_data::kSampleFontCellHeight) / size;
    const float v[4][5] = {{x0, y0, 0.5f, u0, v0},
                           {x0 + w, y0, 0.5f, u1, v0},
                           {x0 + w, y0 - h, 0.5f, u1, v1},
                           {x0, y0 - h, 0.5f, u0, v1}};
    void* space = device_->BeginVertices(g::kPrimitiveQuadList, 4, 20);
    ASSERT_NE(space, nullptr);
    std::memcpy(space, v, sizeof v);
    device_->EndVertices();
  }
  const auto pixels = PresentAndRead();
  for (size_t i = 0; text[i]; ++i) {
    SCOPED_TRACE(std::string(1, text[i]));
    for (uint32_t y = 0; y < cellH; ++y)
      for (uint32_t x = 0; x < cellW; ++x) {
        const bool set = sample_data::SampleGlyphTexel(uint32_t(uint8_t(text[i])), x, y);
        const uint32_t px = 2 + uint32_t(i) * cellW + x, py = 2 + y;
        EXPECT_TRUE(Near(Pixel(pixels, px, py), set ? 0xFFFFFFFFu : 0xFF000000u)) << px << "," << py;
      }
  }
  device_->SetTexture(0, nullptr, 0);
  device_->SetRenderState(g::kAlphaBlendEnable, 0);
  device_->Release(page);
}

}  // namespace
}  // namespace zorn::ui

namespace zorn::ui {
namespace {

// The sample stage's DXT1 texture and PNG logo, loaded as the stage loads
// them and drawn over the picture: the checker's squares in their two
// colours (to the 5:6:5 the blocks keep), the ring over the clear.
TEST_F(GpuDrawTest, TheSampleStageTexturesDrawAsWritten) {
  const uint32_t dark = 0xFF6A4A3Au, light = 0xFFD0D0D8u;
  const std::vector<uint8_t> checker = sample_data::SampleStageTexture(dark, light);
  const std::vector<uint8_t> logo = sample_data::SampleStageLogo();
  auto load = [&](const std::vector<uint8_t>& file) {
    d3d::Texture* texture = nullptr;
    EXPECT_EQ(d3dx::CreateTexture2DFromMemory(
                  device_.get(), file.data(), uint32_t(file.size()), d3dx::kDefault, d3dx::kDefault, 1, 0,
                  d3dx::kDefault, 0, d3dx::kFilterNone, d3dx::kDefault, 0, nullptr, nullptr, &texture),
              d3d::kOk);
    return texture;
  };
  d3d::Texture* floor = load(checker);
  d3d::Texture* ring = load(logo);
  ASSERT_NE(floor, nullptr);
  ASSERT_NE(ring, nullptr);
  Clear(0xFF000000u);
  PointSampling();
  // The checker on the left half (32 x 32 pixels, one texel each), the
  // ring blended on the right.
  device_->SetTexture(0, floor, d3d::SamplerMask(0));
  TexturedQuad(-1, 1, 0, -1);
  device_->SetRenderState(g::kAlphaBlendEnable, 1);
  device_->SetRenderState(g::kSrcBlend, g::kBlendSrcAlpha);
  device_->SetRenderState(g::kDestBlend, g::kBlendInvSrcAlpha);
  device_->SetTexture(0, ring, d3d::SamplerMask(0));
  TexturedQuad(0, 1, 1, -1);
  const auto pixels = PresentAndRead();
  const uint32_t n = sample_data::kSampleStageTextureSize, square = sample_data::kSampleStageTextureSquare;
  for (uint32_t y = square / 2; y < n; y += square)
    for (uint32_t x = square / 2; x < n; x += square)
      EXPECT_TRUE(Near(Pixel(pixels, x, y), ((x / square + y / square) & 1) ? light : dark, 8))
          << x << "," << y;
  // The ring: its colour at a third of the way across, the clear at the
  // centre and in the corner.
  EXPECT_TRUE(Near(Pixel(pixels, 32 + 3, 16), 0xFFE0B020u));
  EXPECT_TRUE(Near(Pixel(pixels, 32 + 16, 16), 0xFF000000u));
  EXPECT_TRUE(Near(Pixel(pixels, 32 + 1, 1), 0xFF000000u));
  device_->SetRenderState(g::kAlphaBlendEnable, 0);
  device_->SetTexture(0, nullptr, 0);
  device_->Release(floor);
  device_->Release(ring);
}

// A paint's counts say what reached OpenGL: quads that change nothing
// between them are one draw, a draw that can change nothing (colour writes
// off, no depth) is left out, a rectangle resolved is one copy, the
// window's picture shown whole (the window's size, an identity ramp) one
// more copy, and nothing is read back once each target's framebuffer has
// been checked (its first paint).
TEST_F(GpuDrawTest, APaintsCountsSayWhatReachedOpenGL) {
  constexpr uint32_t kWindowPictureCopies = 1;
  std::optional<zorn::PaintCounts> counts;
  for (uint32_t red : {0xFFFF0000u, 0xFFC00000u}) {
    Clear(0xFF000000u);
    ColourQuad(-1, 1, -0.5f, -1, 0.5f, red);
    ColourQuad(-0.5f, 1, 0, -1, 0.5f, red);
    ColourQuad(0, 1, 0.5f, -1, 0.5f, red);
    device_->SetRenderState(g::kColorWriteEnable, 0);
    FullQuad(0xFF00FF00u);
    device_->SetRenderState(g::kColorWriteEnable, 0xF);
    const auto pixels = PresentAndRead();
    EXPECT_TRUE(Near(Pixel(pixels, 4, 16), red));
    EXPECT_TRUE(Near(Pixel(pixels, 60, 16), 0xFF000000u));
    counts = zorn::LastPaintCounts();
    ASSERT_TRUE(counts.has_value());
    EXPECT_TRUE(counts->replayed);
    EXPECT_EQ(counts->draws, 1u);
    EXPECT_EQ(counts->skippedDraws, 1u);
    EXPECT_EQ(counts->copies, kWindowPictureCopies);
  }
  EXPECT_EQ(counts->readbacks, 0u);

  d3d::Surface* target = device_->CreateSurface(kWidth, kHeight, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Texture* copy = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  for (uint32_t blue : {0xFF0000FFu, 0xFF0000C0u}) {
    device_->SetRenderTarget(0, target);
    device_->Clear(0, nullptr, g::kClearFirstTarget, blue, 1, 0, 0);
    const d3d::Rect source{0, 0, 32, 16};
    device_->Resolve(g::kResolveColour, &source, copy, nullptr, 0, 0, nullptr, 1, 0, nullptr);
    device_->SetRenderTarget(0, nullptr);
    Clear(0xFF00FF00u);
    PointSampling();
    device_->SetTexture(0, copy, d3d::SamplerMask(0));
    TexturedQuad();
    device_->SetTexture(0, nullptr, 0);
    const auto pixels = PresentAndRead();
    EXPECT_TRUE(Near(Pixel(pixels, 8, 4), blue));
    counts = zorn::LastPaintCounts();
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->copies, 1u + kWindowPictureCopies);
  }
  EXPECT_EQ(counts->readbacks, 0u);
  device_->Release(target);
  device_->Release(copy);
}

// A frame whose calls are those of the frame shown shows its picture again
// without drawing; one that reads what it draws (here a target that each
// frame adds red to) is drawn again, and its picture moves on.
TEST_F(GpuDrawTest, AFrameDrawnAgainIsShownAgainUnlessItReadsWhatItDraws) {
  // The first frame also made the declarations: the second and the third
  // are the same.
  for (int frame = 0; frame < 3; ++frame) {
    Clear(0xFF0000FFu);
    FullQuad(0xFFFF0000u);
    EXPECT_TRUE(Near(Pixel(PresentAndRead(), 8, 8), 0xFFFF0000u));
    ASSERT_TRUE(zorn::LastPaintCounts().has_value());
    EXPECT_EQ(zorn::LastPaintCounts()->replayed, frame < 2) << frame;
  }

  d3d::Surface* sum = device_->CreateSurface(kWidth, kHeight, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Texture* shown = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  device_->SetRenderTarget(0, sum);
  device_->Clear(0, nullptr, g::kClearFirstTarget, 0xFF000000u, 1, 0, 0);
  PresentAndRead();
  auto addRed = [&] {
    device_->SetRenderTarget(0, sum);
    device_->SetRenderState(g::kAlphaBlendEnable, 1);
    device_->SetRenderState(g::kSrcBlend, g::kBlendOne);
    device_->SetRenderState(g::kDestBlend, g::kBlendOne);
    FullQuad(0xFF200000u);
    device_->SetRenderState(g::kAlphaBlendEnable, 0);
    device_->Resolve(g::kResolveColour, nullptr, shown, nullptr, 0, 0, nullptr, 1, 0, nullptr);
    device_->SetRenderTarget(0, nullptr);
    PointSampling();
    device_->SetTexture(0, shown, d3d::SamplerMask(0));
    TexturedQuad();
    device_->SetTexture(0, nullptr, 0);
    return PresentAndRead();
  };
  EXPECT_TRUE(Near(Pixel(addRed(), 8, 8), 0xFF200000u));
  EXPECT_TRUE(Near(Pixel(addRed(), 8, 8), 0xFF400000u));
  ASSERT_TRUE(zorn::LastPaintCounts().has_value());
  EXPECT_TRUE(zorn::LastPaintCounts()->replayed);
  EXPECT_TRUE(Near(Pixel(addRed(), 8, 8), 0xFF600000u));
  device_->Release(sum);
  device_->Release(shown);
}

}  // namespace
}  // namespace zorn::ui
