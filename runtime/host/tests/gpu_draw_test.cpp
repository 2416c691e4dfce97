// The xenos plug-in drawing guest frames on a private X server (Xvfb, Mesa's
// llvmpipe): streams scripted on a recording device, read back from the
// window, against pixels the test computes.
#include "runtime/host/tests/gpu_draw_fixture.h"

namespace zorn::ui {
namespace {

// A pixel of the window and the colour it must show.
struct Probe {
  uint32_t x, y;
  uint32_t expected;
};

// One script of device calls and the pixels it must leave.
struct StateCase {
  const char* name;
  std::function<void(GpuDrawTest*, d3d::RecordingDevice&)> script;
  std::vector<Probe> probes;
};

// The clears, and the blends of one source over one destination colour.
std::vector<StateCase> ClearAndBlendCases() {
  const uint32_t dst = 0xFF204080u, src = 0x80C06020u;
  const int sa = 0x80;
  auto blendCase = [&](const char* name, uint32_t sf, uint32_t df, uint32_t op, uint32_t expected) {
    return StateCase{name,
                     [=](GpuDrawTest* t, d3d::RecordingDevice& d) {
                       t->Clear(dst);
                       d.SetRenderState(g::kAlphaBlendEnable, 1);
                       d.SetRenderState(g::kSrcBlend, sf);
                       d.SetRenderState(g::kDestBlend, df);
                       d.SetRenderState(g::kBlendOp, op);
                       t->FullQuad(src);
                     },
                     {{32, 16, expected}}};
  };
  auto mix = [&](int shift, float fs, float fd, bool reverse) {
    const float s = Ch(src, shift), dd = Ch(dst, shift);
    return int(std::lround(reverse ? dd * fd - s * fs : s * fs + dd * fd));
  };
  const float a = sa / 255.0f;
  const uint32_t alphaBlend = Argb(mix(24, a, 1 - a, false), mix(16, a, 1 - a, false),
                                   mix(8, a, 1 - a, false), mix(0, a, 1 - a, false));
  const uint32_t additive =
      Argb(mix(24, 1, 1, false), mix(16, 1, 1, false), mix(8, 1, 1, false), mix(0, 1, 1, false));
  const uint32_t reverse =
      Argb(mix(24, a, 1, true), mix(16, a, 1, true), mix(8, a, 1, true), mix(0, a, 1, true));
  auto invDest = [&](int shift) { return int(std::lround(Ch(src, shift) * (1 - Ch(dst, shift) / 255.0f))); };
  const uint32_t inverse = Argb(invDest(24), invDest(16), invDest(8), invDest(0));

  return {
      {"clear whole",
       [](GpuDrawTest* t, d3d::RecordingDevice&) { t->Clear(0xFF336699u); },
       {{5, 5, 0xFF336699u}}},
      {"clear one rectangle",
       [](GpuDrawTest* t, d3d::RecordingDevice& d) {
         t->Clear(0xFF000000u);
         const d3d::Rect r{8, 4, 24, 12};
         d.Clear(1, &r, g::kClearFirstTarget, 0xFFFF0000u, 1, 0, 0);
       },
       {{10, 6, 0xFFFF0000u}, {30, 20, 0xFF000000u}}},
      {"no blending overwrites",
       [src](GpuDrawTest* t, d3d::RecordingDevice&) {
         t->Clear(0xFF204080u);
         t->FullQuad(src);
       },
       {{32, 16, src}}},
      blendCase("blend source alpha, inverse source alpha", g::kBlendSrcAlpha, g::kBlendInvSrcAlpha,
                g::kBlendOpAdd, alphaBlend),
      blendCase("blend one, one", g::kBlendOne, g::kBlendOne, g::kBlendOpAdd, additive),
      blendCase("blend reverse subtract", g::kBlendSrcAlpha, g::kBlendOne, g::kBlendOpRevSubtract, reverse),
      blendCase("blend inverse destination colour, zero", g::kBlendInvDestColor, g::kBlendZero,
                g::kBlendOpAdd, inverse),
      blendCase("blend zero, source colour", g::kBlendZero, g::kBlendSrcColor, g::kBlendOpAdd,
                Argb(int(std::lround(Ch(dst, 24) * Ch(src, 24) / 255.0f)),
                     int(std::lround(Ch(dst, 16) * Ch(src, 16) / 255.0f)),
                     int(std::lround(Ch(dst, 8) * Ch(src, 8) / 255.0f)),
                     int(std::lround(Ch(dst, 0) * Ch(src, 0) / 255.0f)))),
  };
}

// The alpha test, depth, culling, fill, colour mask, stencil and scissor,
// viewport and half-pixel cases.
std::vector<StateCase> DrawStateCases() {
  // A half-white quad against an alpha test "greater than ref".
  auto alphaTest = [](uint32_t ref) {
    return [=](GpuDrawTest* t, d3d::RecordingDevice& d) {
      t->Clear(0xFF000000u);
      d.SetRenderState(g::kAlphaTestEnable, 1);
      d.SetRenderState(g::kAlphaFunc, g::kCompareGreater);
      d.SetRenderState(g::kAlphaRef, ref);
      t->FullQuad(0x80FFFFFFu);
    };
  };
  // A green quad at depth 0.25, then a red one at 0.75, under a depth test.
  auto depthTest = [](uint32_t func, float clearDepth) {
    return [=](GpuDrawTest* t, d3d::RecordingDevice& d) {
      d.Clear(0, nullptr, g::kClearAllTargets | g::kClearDepth | g::kClearStencil, 0xFF000000u, clearDepth, 0,
              0);
      d.SetRenderState(g::kZEnable, 1);
      d.SetRenderState(g::kZWriteEnable, 1);
      d.SetRenderState(g::kZFunc, func);
      t->FullQuad(0xFF00FF00u, 0.25f);
      t->FullQuad(0xFFFF0000u, 0.75f);
    };
  };
  // A white quad of the given winding under a cull mode.
  auto cull = [](uint32_t mode, bool counterClockwise) {
    return [=](GpuDrawTest* t, d3d::RecordingDevice& d) {
      t->Clear(0xFF000000u);
      d.SetRenderState(g::kCullMode, mode);
      t->FullQuad(0xFFFFFFFFu, 0.5f, counterClockwise);
    };
  };
  // Two-sided stencil: the left quad (clockwise) writes 1, the right one
  // (counter-clockwise) 2, in quadColour with colour writes on or off; then
  // a green quad only where the stencil holds 2.
  auto twoSidedStencil = [](uint32_t quadColour, bool maskColour) {
    return [=](GpuDrawTest* t, d3d::RecordingDevice& d) {
      t->Clear(0xFF000000u);
      d.SetRenderState(g::kStencilEnable, 1);
      d.SetRenderState(g::kTwoSidedStencilMode, 1);
      d.SetRenderState(g::kStencilMask, 0xFF);
      d.SetRenderState(g::kStencilWriteMask, 0xFF);
      d.SetRenderState(g::kStencilFunc, g::kCompareAlways);
      d.SetRenderState(g::kStencilPass, g::kStencilReplace);
      d.SetRenderState(g::kStencilRef, 1);
      d.SetRenderState(g::kCcwStencilFunc, g::kCompareAlways);
      d.SetRenderState(g::kCcwStencilPass, g::kStencilReplace);
      d.SetRenderState(g::kCcwStencilRef, 2);
      if (maskColour) d.SetRenderState(g::kColorWriteEnable, 0);
      t->ColourQuad(-1, 1, 0, -1, 0.5f, quadColour);
      t->ColourQuad(0, 1, 1, -1, 0.5f, quadColour, true);
      if (maskColour) d.SetRenderState(g::kColorWriteEnable, 0xF);
      d.SetRenderState(g::kTwoSidedStencilMode, 0);
      d.SetRenderState(g::kStencilPass, g::kStencilKeep);
      d.SetRenderState(g::kStencilFunc, g::kCompareEqual);
      d.SetRenderState(g::kStencilRef, 2);
      t->FullQuad(0xFF00FF00u);
    };
  };
  return {
      {"alpha test fails", alphaTest(0x90), {{32, 16, 0xFF000000u}}},
      {"alpha test passes", alphaTest(0x70), {{32, 16, 0x80FFFFFFu}}},
      {"depth less keeps the nearer", depthTest(g::kCompareLess, 1.0f), {{32, 16, 0xFF00FF00u}}},
      {"depth greater takes the farther", depthTest(g::kCompareGreater, 0.0f), {{32, 16, 0xFFFF0000u}}},
      {"cull clockwise hides a clockwise quad", cull(g::kCullClockwise, false), {{32, 16, 0xFF000000u}}},
      {"cull counter-clockwise keeps a clockwise quad",
       cull(g::kCullCounterClockwise, false),
       {{32, 16, 0xFFFFFFFFu}}},
      {"cull counter-clockwise hides a counter-clockwise quad",
       cull(g::kCullCounterClockwise, true),
       {{32, 16, 0xFF000000u}}},
      {"colour mask keeps red only",
       [](GpuDrawTest* t, d3d::RecordingDevice& d) {
         t->Clear(0xFF000000u);
         d.SetRenderState(g::kColorWriteEnable, 1);
         t->FullQuad(0xFFFFFFFFu);
       },
       {{32, 16, 0xFFFF0000u}}},
      {"scissor: drawn inside, not outside",
       [](GpuDrawTest* t, d3d::RecordingDevice& d) {
         t->Clear(0xFF000000u);
         const d3d::Rect r{0, 0, 16, 8};
         d.SetScissorRect(&r);
         d.SetRenderState(g::kScissorTestEnable, 1);
         t->FullQuad(0xFFFFFFFFu);
       },
       {{4, 4, 0xFFFFFFFFu}, {20, 20, 0xFF000000u}}},
      {"viewport places the quad top-left and leaves the rest",
       [](GpuDrawTest* t, d3d::RecordingDevice& d) {
         t->Clear(0xFF000000u);
         const d3d::Viewport vp{0, 0, 32, 16, 0, 1};
         d.SetViewport(&vp);
         t->FullQuad(0xFF0000FFu);
       },
       {{4, 4, 0xFF0000FFu}, {40, 24, 0xFF000000u}}},
      {"the top half of clip space is the top of the picture",
       [](GpuDrawTest* t, d3d::RecordingDevice&) {
         t->Clear(0xFF000000u);
         t->ColourQuad(-1, 1, 1, 0, 0.5f, 0xFF00FF00u);
       },
       {{32, 4, 0xFF00FF00u}}},
      {"two-sided stencil: each winding its own operations",
       twoSidedStencil(0xFFFFFFFFu, true),
       {{48, 16, 0xFF00FF00u}}},
      {"two-sided stencil: the clockwise side kept its own value",
       twoSidedStencil(0xFF000000u, false),
       {{16, 16, 0xFF000000u}}},
  };
}

TEST_F(GpuDrawTest, StateCasesDrawWhatTheStatesSay) {
  std::vector<StateCase> cases = ClearAndBlendCases();
  for (StateCase& c : DrawStateCases()) cases.push_back(std::move(c));
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the states the fixture set.
    for (uint32_t s : {g::kAlphaBlendEnable, g::kAlphaTestEnable, g::kZEnable, g::kZWriteEnable, g::kCullMode,
                       g::kStencilEnable, g::kTwoSidedStencilMode, g::kScissorTestEnable})
      device_->SetRenderState(s, 0);
    device_->SetRenderState(g::kColorWriteEnable, 0xF);
    const d3d::Viewport whole{0, 0, float(kWidth), float(kHeight), 0, 1};
    device_->SetViewport(&whole);
    c.script(this, *device_);
    const auto pixels = PresentAndRead();
    ASSERT_FALSE(pixels.empty());
    // The window shows no alpha: compare colour only.
    for (const Probe& probe : c.probes) {
      SCOPED_TRACE(::testing::Message() << "at " << probe.x << "," << probe.y);
      EXPECT_TRUE(Near(Pixel(pixels, probe.x, probe.y) | 0xFF000000u, probe.expected | 0xFF000000u));
    }
  }
}

// Formats uploaded and sampled: four-byte texels, DXT1 and DXT5 (from the
// texture library's compressor, against its decoder), an unknown format as
// magenta.
TEST_F(GpuDrawTest, EachFormatIsUploadedAndSampled) {
  const uint32_t texels[16] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF800000u, 0xFF008000u,
                               0xFF000080u, 0xFF808080u, 0xFFFF8000u, 0xFF00FF80u, 0xFF8000FFu, 0xFF404040u,
                               0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
  struct FormatCase {
    const char* name;
    uint32_t format;
  };
  for (const FormatCase& fc :
       {FormatCase{"A8R8G8B8", d3d::kFormatA8R8G8B8}, FormatCase{"linear A8R8G8B8", 0x18280086u},
        FormatCase{"DXT1", d3dx::kFormatDxt1}, FormatCase{"DXT5", d3dx::kFormatDxt5}}) {
    SCOPED_TRACE(fc.name);
    d3d::Texture* tex = device_->CreateTexture(4, 4, 1, 0, fc.format, 0, 0, 0);
    d3d::LockedRect locked;
    ASSERT_EQ(device_->LockRect(tex, 0, &locked, nullptr, 0), d3d::kOk);
    uint32_t expected[16];
    if (fc.format == d3dx::kFormatDxt1 || fc.format == d3dx::kFormatDxt5) {
      ASSERT_EQ(d3dx::CompressSurface(locked.bits, uint32_t(locked.pitch), 4, 4, fc.format, nullptr, texels,
                                      16, d3dx::kFormatLinearA8R8G8B8, nullptr, 0, 0.5f),
                d3d::kOk);
      if (fc.format == d3dx::kFormatDxt1)
        d3dx::DecodeDxt1Block(static_cast<const uint8_t*>(locked.bits), expected);
      else
        d3dx::DecodeDxt5Block(static_cast<const uint8_t*>(locked.bits), expected);
    } else {
      std::memcpy(locked.bits, texels, sizeof texels);
      std::memcpy(expected, texels, sizeof texels);
    }
    device_->UnlockRect(tex, 0);
    Clear(0xFF000000u);
    PointSampling();
    device_->SetTexture(0, tex, d3d::SamplerMask(0));
    TexturedQuad();
    const auto pixels = PresentAndRead();
    // Each texel covers 16 x 8 pixels of the 64 x 32 picture.
    for (uint32_t ty = 0; ty < 4; ++ty)
      for (uint32_t tx = 0; tx < 4; ++tx)
        EXPECT_TRUE(Near(Pixel(pixels, tx * 16 + 8, ty * 8 + 4), expected[ty * 4 + tx] | 0xFF000000u, 3))
            << "texel " << tx << "," << ty;
    device_->SetTexture(0, nullptr, 0);
    device_->Release(tex);
  }
  d3d::Texture* odd = device_->CreateTexture(4, 4, 1, 0, 0x1A20017Fu, 0, 0, 0);
  device_->SetTexture(0, odd, d3d::SamplerMask(0));
  TexturedQuad();
  EXPECT_TRUE(Near(Pixel(PresentAndRead(), 32, 16), 0xFFFF00FFu));
  device_->SetTexture(0, nullptr, 0);
  device_->Release(odd);
}

// Colour and depth resolves into textures, sampled back; Swap shows its
// texture; the gamma ramp is the identity until the game sets one.
TEST_F(GpuDrawTest, ResolvesSwapAndGamma) {
  d3d::Surface* target = device_->CreateSurface(kWidth, kHeight, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Texture* copy = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  device_->SetRenderTarget(0, target);
  device_->Clear(0, nullptr, g::kClearFirstTarget, 0xFF0000FFu, 1, 0, 0);
  const d3d::Rect source{0, 0, 32, 16};
  const d3d::Point to{32, 16};
  device_->Resolve(g::kResolveColour, &source, copy, &to, 0, 0, nullptr, 1, 0, nullptr);
  device_->SetRenderTarget(0, nullptr);
  Clear(0xFF00FF00u);
  PointSampling();
  device_->SetTexture(0, copy, d3d::SamplerMask(0));
  TexturedQuad();
  auto pixels = PresentAndRead();
  // The resolved rectangle went to the bottom-right quarter; the rest is
  // the texture's zero texels.
  EXPECT_TRUE(Near(Pixel(pixels, 48, 24), 0xFF0000FFu));
  EXPECT_TRUE(Near(Pixel(pixels, 8, 4), 0xFF000000u));

  // Depth: cleared to a half, resolved into a depth texture, sampled as its red.
  d3d::Surface* depth = device_->CreateSurface(kWidth, kHeight, d3d::kFormatD24S8, 0, nullptr);
  d3d::Texture* depthCopy = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatD24S8, 0, 0, 0);
  device_->SetRenderTarget(0, target);
  device_->SetDepthStencilSurface(depth);
  device_->Clear(0, nullptr, g::kClearDepth, 0, 0.5f, 0, 0);
  device_->Resolve(g::kResolveDepth, nullptr, depthCopy, nullptr, 0, 0, nullptr, 1, 0, nullptr);
  device_->SetRenderTarget(0, nullptr);
  device_->SetDepthStencilSurface(nullptr);
  device_->SetTexture(0, depthCopy, d3d::SamplerMask(0));
  TexturedQuad();
  pixels = PresentAndRead();
  EXPECT_TRUE(Near(Pixel(pixels, 20, 20) & 0xFFFF0000u, 0xFF800000u));

  // Swap shows the texture it is given.
  device_->SetTexture(0, nullptr, 0);
  device_->SetRenderTarget(0, target);
  device_->Clear(0, nullptr, g::kClearFirstTarget, 0xFFFF8000u, 1, 0, 0);
  device_->Resolve(g::kResolveColour, nullptr, copy, nullptr, 0, 0, nullptr, 1, 0, nullptr);
  device_->SetRenderTarget(0, nullptr);
  device_->Swap(copy);
  uint32_t w = 0, h = 0;
  pixels = graphics_->presenter()->ReadBackFrame(&w, &h);
  EXPECT_TRUE(Near(Pixel(pixels, 5, 5), 0xFFFF8000u));

  // An inverting ramp.
  d3d::GammaRampRecord ramp;
  for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t((255 - i) * 257);
  Clear(0xFF20A0F0u);
  device_->SetGammaRamp(2, &ramp);
  pixels = PresentAndRead();
  EXPECT_TRUE(Near(Pixel(pixels, 5, 5), 0xFFDF5F0Fu));
  for (d3d::Resource* r : std::initializer_list<d3d::Resource*>{target, copy, depth, depthCopy})
    device_->Release(r);
}

// A resolve of a whole target into a texture of its size and format takes
// no copy, and both keep their pictures for what comes next: more drawing
// on the target and a second resolve, a resolve of another target into the
// same texture, the next frame's resolve, a depth test against a resolved
// depth target.
TEST_F(GpuDrawTest, WholeResolvesKeepBothPictures) {
  d3d::Surface* target = device_->CreateSurface(kWidth, kHeight, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Surface* other = device_->CreateSurface(kWidth, kHeight, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Surface* depth = device_->CreateSurface(kWidth, kHeight, d3d::kFormatD24S8, 0, nullptr);
  d3d::Texture* first = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  d3d::Texture* second = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  d3d::Texture* third = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  d3d::Texture* depthCopy = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatD24S8, 0, 0, 0);
  auto resolveInto = [&](d3d::Texture* texture, uint32_t flags = g::kResolveColour) {
    device_->Resolve(flags, nullptr, texture, nullptr, 0, 0, nullptr, 1, 0, nullptr);
  };
  // Each texture squeezed into its half of the back buffer; answers the
  // texels at a quarter and three quarters across, left and right.
  struct Halves {
    uint32_t leftOfLeft, rightOfLeft, leftOfRight, rightOfRight;
  };
  auto show = [&](d3d::Texture* left, d3d::Texture* right) {
    device_->SetRenderTarget(0, nullptr);
    device_->SetDepthStencilSurface(nullptr);
    device_->SetRenderState(g::kZEnable, 0);
    Clear(0xFF000000u);
    PointSampling();
    device_->SetTexture(0, left, d3d::SamplerMask(0));
    TexturedQuad(-1, 1, 0, -1);
    device_->SetTexture(0, right, d3d::SamplerMask(0));
    TexturedQuad(0, 1, 1, -1);
    device_->SetTexture(0, nullptr, 0);
    const auto pixels = PresentAndRead();
    return Halves{Pixel(pixels, 8, 16), Pixel(pixels, 24, 16), Pixel(pixels, 40, 16), Pixel(pixels, 56, 16)};
  };
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, white = 0xFFFFFFFFu;

  device_->SetRenderTarget(0, target);
  device_->Clear(0, nullptr, g::kClearFirstTarget, red, 1, 0, 0);
  resolveInto(first);
  ColourQuad(-1, 1, 0, -1, 0.5f, green);  // the target's left half, over its red
  resolveInto(second);
  Halves h = show(first, second);
  EXPECT_TRUE(Near(h.leftOfLeft, red));
  EXPECT_TRUE(Near(h.rightOfLeft, red));
  EXPECT_TRUE(Near(h.leftOfRight, green));
  EXPECT_TRUE(Near(h.rightOfRight, red));

  // Another target into `second`; the first target, resolved again in the
  // next frame, still has its green and red.
  device_->SetRenderTarget(0, other);
  device_->Clear(0, nullptr, g::kClearFirstTarget, blue, 1, 0, 0);
  resolveInto(second);
  device_->SetRenderTarget(0, target);
  resolveInto(third);
  h = show(second, third);
  EXPECT_TRUE(Near(h.leftOfLeft, blue));
  EXPECT_TRUE(Near(h.rightOfLeft, blue));
  EXPECT_TRUE(Near(h.leftOfRight, green));
  EXPECT_TRUE(Near(h.rightOfRight, red));

  // Depth cleared to a quarter and resolved: a quad behind it stays hidden,
  // one in front of it (the target's right half) is drawn.
  device_->SetRenderTarget(0, target);
  device_->SetDepthStencilSurface(depth);
  device_->Clear(0, nullptr, g::kClearDepth | g::kClearStencil, 0, 0.25f, 0, 0);
  resolveInto(depthCopy, g::kResolveDepth);
  device_->SetRenderState(g::kZEnable, 1);
  device_->SetRenderState(g::kZFunc, g::kCompareLess);
  FullQuad(blue, 0.5f);
  ColourQuad(0, 1, 1, -1, 0.1f, white);
  resolveInto(first);
  h = show(first, depthCopy);
  EXPECT_TRUE(Near(h.leftOfLeft, green));
  EXPECT_TRUE(Near(h.rightOfLeft, white));
  EXPECT_TRUE(Near(h.leftOfRight & 0xFFFF0000u, 0xFF400000u));
  for (d3d::Resource* r :
       std::initializer_list<d3d::Resource*>{target, other, depth, first, second, third, depthCopy})
    device_->Release(r);
}

// A clear of depth alone waits for the depth's first use, in a later frame
// too: a draw there tests against it; a smaller target's clear reaches its
// own rectangle of the depth only; a whole clear made before the first use
// replaces it.
TEST_F(GpuDrawTest, AHeldDepthClearIsMadeBeforeTheDepthIsUsed) {
  d3d::Surface* target = device_->CreateSurface(kWidth, kHeight, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Surface* small = device_->CreateSurface(kWidth / 2, kHeight / 2, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Surface* depth = device_->CreateSurface(kWidth, kHeight, d3d::kFormatD24S8, 0, nullptr);
  d3d::Texture* copy = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  auto showTarget = [&] {
    device_->Resolve(g::kResolveColour, nullptr, copy, nullptr, 0, 0, nullptr, 1, 0, nullptr);
    device_->Swap(copy);
    uint32_t w = 0, h = 0;
    return graphics_->presenter()->ReadBackFrame(&w, &h);
  };
  const uint32_t black = 0xFF000000u, green = 0xFF00FF00u, white = 0xFFFFFFFFu;
  device_->SetRenderTarget(0, target);
  device_->SetDepthStencilSurface(depth);
  Clear(black);
  device_->Clear(0, nullptr, g::kClearDepth, 0, 0.25f, 0, 0);
  showTarget();

  device_->SetRenderState(g::kZEnable, 1);
  device_->SetRenderState(g::kZFunc, g::kCompareLess);
  FullQuad(0xFF0000FFu, 0.5f);  // behind the quarter: hidden
  device_->SetRenderTarget(0, small);
  device_->Clear(0, nullptr, g::kClearDepth, 0, 0.75f, 0, 0);
  device_->SetRenderTarget(0, target);
  FullQuad(green, 0.5f);  // in front of the small target's clear only
  auto pixels = showTarget();
  EXPECT_TRUE(Near(Pixel(pixels, 8, 4), green));
  EXPECT_TRUE(Near(Pixel(pixels, 8, 24), black));
  EXPECT_TRUE(Near(Pixel(pixels, 48, 4), black));
  EXPECT_TRUE(Near(Pixel(pixels, 48, 24), black));

  device_->Clear(0, nullptr, g::kClearDepth, 0, 0.0f, 0, 0);
  Clear(black);
  FullQuad(white, 0.5f);
  pixels = showTarget();
  EXPECT_TRUE(Near(Pixel(pixels, 8, 4), white));
  EXPECT_TRUE(Near(Pixel(pixels, 48, 24), white));

  device_->SetRenderState(g::kZEnable, 0);
  device_->SetRenderTarget(0, nullptr);
  device_->SetDepthStencilSurface(nullptr);
  for (d3d::Resource* r : std::initializer_list<d3d::Resource*>{target, small, depth, copy})
    device_->Release(r);
}

// An indexed triangle strip with the restart index between two quads, over
// a vertex buffer with colour words; the gap between them stays clear. The
// restart index is the device's setting (all ones until the game sets one),
// 16-bit indices comparing with its low half, also when it was set in an
// earlier frame.
TEST_F(GpuDrawTest, IndexedStripsRestartAtTheRestartIndex) {
  struct V {
    float x, y, z;
    uint32_t colour;
  };
  const V vertices[9] = {
      {-1, 1, 0.5f, 0xFFFF0000u},     {-1, -1, 0.5f, 0xFFFF0000u},  {-0.5f, 1, 0.5f, 0xFFFF0000u},
      {-0.5f, -1, 0.5f, 0xFFFF0000u}, {0.5f, 1, 0.5f, 0xFF0000FFu}, {0.5f, -1, 0.5f, 0xFF0000FFu},
      {1, 1, 0.5f, 0xFF0000FFu},      {1, -1, 0.5f, 0xFF0000FFu},   {0, 0, 0.5f, 0xFF00FF00u}};
  d3d::VertexBuffer* vb = device_->CreateVertexBuffer(sizeof vertices, 0, 0);
  std::memcpy(device_->LockVertexBuffer(vb, 0, 0, 0), vertices, sizeof vertices);
  device_->UnlockVertexBuffer(vb);
  struct RestartCase {
    const char* name;
    bool set;               // whether the game sets the index
    uint32_t setting;       // the value it sets
    bool earlierFrame;      // set in a frame before the drawn one
    uint16_t restartIndex;  // what the strip carries between its quads
  };
  // The cases run in order: the device keeps the setting.
  for (const RestartCase& rc : {RestartCase{"never set", false, 0, false, 0xFFFF},
                                RestartCase{"the start-up value", true, g::kResetIndexUnset, false, 0xFFFF},
                                RestartCase{"low half compared", true, 0x12340008u, false, 8},
                                RestartCase{"set a frame before", true, 0xFFFF0008u, true, 8}}) {
    SCOPED_TRACE(rc.name);
    if (rc.set) device_->SetPrimitiveResetIndex(rc.setting);
    if (rc.earlierFrame) PresentAndRead();
    const uint16_t indices[9] = {0, 1, 2, 3, rc.restartIndex, 4, 5, 6, 7};
    for (uint32_t indexFormat : {g::kIndex16A, g::kIndex16B}) {
      SCOPED_TRACE(indexFormat);
      d3d::IndexBuffer* ib = device_->CreateIndexBuffer(sizeof indices, 0, indexFormat, 0);
      std::memcpy(device_->LockIndexBuffer(ib, 0, 0, 0), indices, sizeof indices);
      device_->UnlockIndexBuffer(ib);
      Clear(0xFF000000u);
      device_->SetVertexDeclaration(colourDecl_);
      device_->SetStreamSource(0, vb, 0, sizeof(V), 0);
      device_->SetIndices(ib);
      device_->DrawIndexedPrimitive(g::kPrimitiveTriangleStrip, 0, 0, 9);
      const auto pixels = PresentAndRead();
      EXPECT_TRUE(Near(Pixel(pixels, 4, 16), 0xFFFF0000u));
      EXPECT_TRUE(Near(Pixel(pixels, 32, 16), 0xFF000000u));  // no triangle joins the two
      EXPECT_TRUE(Near(Pixel(pixels, 60, 16), 0xFF0000FFu));
      device_->SetIndices(nullptr);
      device_->Release(ib);
    }
  }
  device_->SetStreamSource(0, nullptr, 0, 0, 0);
  device_->Release(vb);
}

// Every element type the renderer declares reaches the shader: positions
// of float4 / half4 / float3 in the other numbering, colours of both
// numberings, packed normals and half texture coordinates.
TEST_F(GpuDrawTest, DeclarationsOfEveryElementTypeDraw) {
  struct DeclCase {
    const char* name;
    uint32_t positionType;
    uint32_t colourType;
    uint32_t stride;
  };
  for (const DeclCase& dc :
       {DeclCase{"float4 and colour", g::kElementFloat4, g::kElementColour, 20},
        DeclCase{"float4 in the other numbering", g::kElementFloat4B, g::kElementColourB, 20},
        DeclCase{"float3 in the other numbering", g::kElementFloat3B, g::kElementColour, 20}}) {
    SCOPED_TRACE(dc.name);
    const d3d::VertexElement elements[] = {{0, 0, dc.positionType, 0, g::kUsagePosition, 0, 0},
                                           {0, 16, dc.colourType, 0, g::kUsageColour, 0, 0},
                                           {d3d::kEndStream, 0, 0, 0, 0, 0, 0}};
    d3d::VertexDeclaration* decl = device_->CreateVertexDeclaration(elements);
    struct V {
      float p[4];
      uint32_t colour;
    };
    const V v[4] = {{{-1, 1, 0.5f, 1}, 0xFF12A0E0u},
                    {{1, 1, 0.5f, 1}, 0xFF12A0E0u},
                    {{1, -1, 0.5f, 1}, 0xFF12A0E0u},
                    {{-1, -1, 0.5f, 1}, 0xFF12A0E0u}};
    Clear(0xFF000000u);
    device_->SetVertexDeclaration(decl);
    void* space = device_->BeginVertices(g::kPrimitiveQuadList, 4, sizeof(V));
    std::memcpy(space, v, sizeof v);
    device_->EndVertices();
    EXPECT_TRUE(Near(Pixel(PresentAndRead(), 32, 16), 0xFF12A0E0u));
    device_->Release(decl);
  }
  // A stream declaration as the model passes use: float4 position, packed
  // normal, colour, half2 coordinates, then a half4 second position on
  // stream 1 that the plain program ignores.
  const d3d::VertexElement model[] = {{0, 0, g::kElementFloat4, 0, g::kUsagePosition, 0, 0},
                                      {0, 16, g::kElementPackedNormal, 0, g::kUsageNormal, 0, 0},
                                      {0, 20, g::kElementColour, 0, g::kUsageColour, 0, 0},
                                      {0, 24, g::kElementHalf2, 0, g::kUsageTexCoord, 0, 0},
                                      {1, 0, g::kElementHalf4, 0, g::kUsagePosition, 1, 0},
                                      {0, 28, g::kElementUnsignedBytes, 0, g::kUsageBlendIndices, 0, 0},
                                      {d3d::kEndStream, 0, 0, 0, 0, 0, 0}};
  d3d::VertexDeclaration* decl = device_->CreateVertexDeclaration(model);
  std::vector<uint8_t> bytes(4 * 32, 0);
  const float corners[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    const float p[4] = {corners[i][0], corners[i][1], 0.5f, 1};
    std::memcpy(&bytes[size_t(i) * 32], p, 16);
    const uint32_t colour = 0xFF40C020u;
    std::memcpy(&bytes[size_t(i) * 32 + 20], &colour, 4);
  }
  d3d::VertexBuffer* vb = device_->CreateVertexBuffer(uint32_t(bytes.size()), 0, 0);
  std::memcpy(device_->LockVertexBuffer(vb, 0, 0, 0), bytes.data(), bytes.size());
  device_->UnlockVertexBuffer(vb);
  d3d::VertexBuffer* morph = device_->CreateVertexBuffer(32, 0, 0);
  const uint16_t indices[4] = {0, 1, 2, 3};
  d3d::IndexBuffer* ib = device_->CreateIndexBuffer(8, 0, g::kIndex16B, 0);
  std::memcpy(device_->LockIndexBuffer(ib, 0, 0, 0), indices, 8);
  device_->UnlockIndexBuffer(ib);
  Clear(0xFF000000u);
  device_->SetVertexDeclaration(decl);
  device_->SetStreamSource(0, vb, 0, 32, 0);
  device_->SetStreamSource(1, morph, 0, 8, 0);
  device_->SetIndices(ib);
  device_->DrawIndexedPrimitive(g::kPrimitiveTriangleStrip, 0, 0, 4);
  EXPECT_TRUE(Near(Pixel(PresentAndRead(), 32, 16), 0xFF40C020u));
  device_->SetStreamSource(0, nullptr, 0, 0, 0);
  device_->SetStreamSource(1, nullptr, 0, 0, 0);
  device_->SetIndices(nullptr);
  for (d3d::Resource* r : std::initializer_list<d3d::Resource*>{decl, vb, morph, ib}) device_->Release(r);
}

// A shader pair with GLSL reads the constants by register through the
// prelude; a pixel shader whose GLSL does not compile draws with the plain
// program instead.
TEST_F(GpuDrawTest, GlslShadersReadRegistersAndBadGlslFallsBack) {
  d3d::Shader* vs = device_->CreateShader(d3d::ShaderStage::Vertex, 0x100u,
                                          "void main() { zornSetPosition(inPosition0); }\n");
  d3d::Shader* ps =
      device_->CreateShader(d3d::ShaderStage::Pixel, 0x101u,
                            "void main() { zornWrite(zornConst(3) * (zornBool(2) ? 1.0 : 0.5)); }\n");
  d3d::Shader* bad =
      device_->CreateShader(d3d::ShaderStage::Pixel, 0x102u, "void main() { this is not glsl }\n");
  const float colour[4] = {0.0f, 1.0f, 0.5f, 1.0f};
  device_->SetPixelShaderConstantF(3, colour, 1, 0);
  const uint32_t on = 1;
  device_->SetPixelShaderConstantB(2, &on, 1);
  Clear(0xFF000000u);
  device_->SetVertexShader(vs);
  device_->SetPixelShader(ps);
  FullQuad(0xFFFF0000u);
  EXPECT_TRUE(Near(Pixel(PresentAndRead(), 32, 16), 0xFF00FF80u));
  auto capture = std::make_shared<zorn::LogCaptureSink>();
  zorn::AddSink(capture);
  d3d::Shader* plain = device_->CreateShader(d3d::ShaderStage::Pixel, 0x103u);
  for (d3d::Shader* pixel : {bad, bad, plain, plain}) {
    Clear(0xFF000000u);
    device_->SetPixelShader(pixel);
    FullQuad(0xFFFF0000u);
    // The plain program: the colour element.
    EXPECT_TRUE(Near(Pixel(PresentAndRead(), 32, 16), 0xFFFF0000u));
  }
  zorn::RemoveSink(capture);
  // One line for each shader, however often it is drawn.
  auto linesNaming = [&](const std::string& code) {
    int n = 0;
    for (const auto& line : capture->Snapshot())
      if (line.message.find(code) != std::string::npos) ++n;
    return n;
  };
  EXPECT_EQ(linesNaming("0x102"), 1);
  EXPECT_EQ(linesNaming("0x103"), 1);
  device_->Release(plain);
  device_->SetVertexShader(nullptr);
  device_->SetPixelShader(nullptr);
  for (d3d::Resource* r : std::initializer_list<d3d::Resource*>{vs, ps, bad}) device_->Release(r);
}

// Frames the plug-in skipped still bring their resources: what lives has a
// GL object, what is gone has none, and nothing is left once the window
// lets the plug-in go.
TEST_F(GpuDrawTest, GlObjectsFollowTheLiveResourcesAcrossSkippedFrames) {
  uint32_t w = 0, h = 0;
  device_->Present();
  graphics_->presenter()->ReadBackFrame(&w, &h);
  const size_t base = zorn::GuestObjectCount();
  EXPECT_EQ(base, 2u);  // the fixture's declarations
  std::vector<d3d::VertexBuffer*> kept;
  for (int frame = 0; frame < 5; ++frame) {
    kept.push_back(device_->CreateVertexBuffer(16, 0, 0));
    d3d::Texture* passing = device_->CreateTexture(4, 4, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
    device_->Present();  // not painted
    passing->Release();  // gone without the device
  }
  // Each paint takes the oldest frame waiting: painted until none waits.
  auto paintAll = [&] {
    for (size_t i = 0; i <= zorn::kQueuedGuestFrames; ++i) graphics_->presenter()->ReadBackFrame(&w, &h);
  };
  device_->Present();
  paintAll();
  device_->Present();
  paintAll();
  EXPECT_EQ(zorn::GuestObjectCount(), base + kept.size());
  for (auto* vb : kept) device_->Release(vb);
  device_->Present();
  paintAll();
  device_->Present();
  paintAll();
  EXPECT_EQ(zorn::GuestObjectCount(), base);
  window_->SetPresenter(nullptr);
  EXPECT_EQ(zorn::GuestObjectCount(), 0u);
  EXPECT_FALSE(zorn::GuestFrameConsumerActive());
}

// Consecutive inline draws that change nothing between them go to OpenGL
// as one; a state change between two draws still applies to the second only.
TEST_F(GpuDrawTest, MergedDrawsKeepEachStateChangeInItsPlace) {
  Clear(0xFF000000u);
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  device_->SetPixelShaderConstantF(0, grey, 1, 0);
  ColourQuad(-1, 1, 0, -1, 0.5f, 0xFFFF0000u);
  device_->SetPixelShaderConstantF(0, grey, 1, 0);  // the same value: nothing changes
  device_->SetRenderState(g::kAlphaBlendEnable, 0);
  ColourQuad(0, 1, 1, -1, 0.5f, 0xFF00FF00u);
  device_->SetRenderState(g::kAlphaBlendEnable, 1);
  device_->SetRenderState(g::kSrcBlend, g::kBlendOne);
  device_->SetRenderState(g::kDestBlend, g::kBlendOne);
  device_->SetRenderState(g::kBlendOp, g::kBlendOpAdd);
  ColourQuad(0, 1, 1, -1, 0.5f, 0xFF0000FFu);
  device_->SetRenderState(g::kAlphaBlendEnable, 0);
  ColourQuad(-1, 1, -0.5f, -1, 0.5f, 0xFFFFFF00u);
  const auto pixels = PresentAndRead();
  EXPECT_TRUE(Near(Pixel(pixels, 24, 16), 0xFFFF0000u));
  EXPECT_TRUE(Near(Pixel(pixels, 48, 16), 0xFF00FFFFu));
  EXPECT_TRUE(Near(Pixel(pixels, 4, 16), 0xFFFFFF00u));
}

// What a frame replaces before anything reads it is left out, no pixel
// moved: a draw and a clear under a later whole clear, a resolve into a
// texture that another whole resolve replaces. A pass that a later one
// samples or resolves, one a clear covers in part only, and one the next
// frame reads are kept. Each case's picture is its target resolved and
// shown: what the left and right halves show.
TEST_F(GpuDrawTest, WhatTheFrameReplacesUnreadIsLeftOut) {
  d3d::Surface* target = device_->CreateSurface(kWidth, kHeight, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Surface* other = device_->CreateSurface(kWidth, kHeight, d3d::kFormatA8R8G8B8, 0, nullptr);
  d3d::Texture* first = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  d3d::Texture* second = device_->CreateTexture(kWidth, kHeight, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu, white = 0xFFFFFFFFu;
  auto clear = [&](d3d::Surface* surface, uint32_t argb) {
    device_->SetRenderTarget(0, surface);
    device_->Clear(0, nullptr, g::kClearFirstTarget, argb, 1, 0, 0);
  };
  auto resolveInto = [&](d3d::Texture* texture) {
    device_->Resolve(g::kResolveColour, nullptr, texture, nullptr, 0, 0, nullptr, 1, 0, nullptr);
  };
  auto leftHalf = [&](uint32_t argb) { ColourQuad(-1, 1, 0, -1, 0.5f, argb); };
  struct Case {
    const char* name;
    std::function<void()> calls;  // ends with the picture to show in `first`
    uint32_t left, right;
    uint32_t leftOut;
  };
  const Case cases[] = {
      {"a draw and a clear under a whole clear",
       [&] {
         clear(target, blue);
         FullQuad(green);
         clear(target, red);
         resolveInto(first);
       },
       red, red, 2},
      {"a resolve that another whole resolve replaces",
       [&] {
         clear(target, green);
         resolveInto(first);
         clear(other, blue);
         resolveInto(first);
       },
       blue, blue, 1},
      {"a pass that a later pass samples",
       [&] {
         clear(target, blue);
         leftHalf(green);
         resolveInto(second);
         clear(other, white);
         PointSampling();
         device_->SetTexture(0, second, d3d::SamplerMask(0));
         TexturedQuad();
         device_->SetTexture(0, nullptr, 0);
         clear(target, red);
         device_->SetRenderTarget(0, other);
         resolveInto(first);
       },
       green, blue, 0},
      {"a pass resolved before its target's whole clear",
       [&] {
         clear(target, red);
         leftHalf(white);
         resolveInto(first);
         clear(target, green);
         resolveInto(second);
       },
       white, red, 0},
      {"a pass a clear covers in part",
       [&] {
         clear(target, blue);
         FullQuad(green);
         const d3d::Rect left{0, 0, int32_t(kWidth / 2), int32_t(kHeight)};
         device_->Clear(1, &left, g::kClearFirstTarget, white, 1, 0, 0);
         resolveInto(first);
       },
       white, green, 0},
  };
  for (const Case& c : cases) {
    c.calls();
    device_->Swap(first);
    uint32_t w = 0, h = 0;
    const auto pixels = graphics_->presenter()->ReadBackFrame(&w, &h);
    EXPECT_TRUE(Near(Pixel(pixels, 8, 16), c.left)) << c.name;
    EXPECT_TRUE(Near(Pixel(pixels, 56, 16), c.right)) << c.name;
    const auto counts = zorn::LastPaintCounts();
    ASSERT_TRUE(counts.has_value()) << c.name;
    EXPECT_TRUE(counts->replayed) << c.name;
    EXPECT_EQ(counts->deadCalls, c.leftOut) << c.name;
  }

  // A pass whose target only the next frame reads: kept.
  clear(target, blue);
  leftHalf(white);
  clear(other, red);
  resolveInto(first);
  device_->Swap(first);
  uint32_t w = 0, h = 0;
  graphics_->presenter()->ReadBackFrame(&w, &h);
  ASSERT_TRUE(zorn::LastPaintCounts().has_value());
  EXPECT_EQ(zorn::LastPaintCounts()->deadCalls, 0u);
  device_->SetRenderTarget(0, target);
  resolveInto(first);
  device_->Swap(first);
  const auto pixels = graphics_->presenter()->ReadBackFrame(&w, &h);
  EXPECT_TRUE(Near(Pixel(pixels, 8, 16), white));
  EXPECT_TRUE(Near(Pixel(pixels, 56, 16), blue));

  device_->SetRenderTarget(0, nullptr);
  for (d3d::Resource* r : std::initializer_list<d3d::Resource*>{target, other, first, second})
    device_->Release(r);
}

}  // namespace
}  // namespace zorn::ui
