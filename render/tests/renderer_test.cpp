// Renderer construction, video mode, back buffer, frame targets, present,
// mode change and the render-target set.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/context/render_context.h"
#include "render/display/frame_surfaces.h"
#include "render/render_data.h"
#include "render/render_support.h"
#include "render/resources/render_target_set.h"
#include "render/resources/texture_object.h"
#include "render/tests/render_test_support.h"
#include "render/views/draw_manager.h"

namespace {

using d3d::Op;

// Checks the renderer through two records: its own fields and the device calls caught in `sink`.
// Tests on this fixture start with a renderer already built, while the creation tests make their
// own and the video mode tests need none. A frame runs from BeginFrameTargets, which binds and
// clears, to PresentFrame, which ends it and also advances a waiting mode change. Calls recorded
// into the command stream reach `sink` only after ReplayRecorded. Display timing, the display
// effect and the console's video mode are globals, so tests that alter them put them back.
class RendererTest : public RenderWorld {};

TEST_F(RendererTest, ConstructionBuildsTheBackBufferInEmbeddedMemory) {
  EXPECT_EQ(gRenderer.load(), renderer);
  EXPECT_EQ(renderer->currentModeCode, 5u);
  EXPECT_EQ(renderer->targetWidth, BackBufferSizeTable[5].width);
  EXPECT_EQ(renderer->colourSurface->parameters.baseTile, 0u);
  // 1280 x 720 at 4 bytes per pixel: 720 tiles, the depth buffer behind them.
  EXPECT_EQ(renderer->depthSurface->parameters.baseTile, 720u);
  EXPECT_EQ(renderer->depthSurface->format, d3d::kFormatD24S8);
  EXPECT_TRUE(OwnsGraphicsDevice(renderer));  // the constructing thread keeps the device
  EXPECT_EQ(GetLastFrameInterval(renderer), 0.0);
  EXPECT_EQ(CurrentRenderContext(), GetRenderContext(renderer, 0));
  // Index 3 is past the last context, and the lookup answers null instead of reading beyond the
  // array.
  EXPECT_EQ(GetRenderContext(renderer, 3), nullptr);
  EXPECT_EQ(renderer->renderContexts[1]->viewport.width, 1280u);  // the display size, as integers
  EXPECT_EQ(renderer->presentParameters.presentationInterval, 1u);
  EXPECT_EQ(renderer->presentParameters.videoScaler.sourceRight, 0u);  // high definition: no scaling
}

// The front end's menus, dialogs and record screens draw only while the
// draw manager exists: the renderer makes it with the render interface and
// takes it away with it.
TEST(RendererCreationTest, TheRendererMakesTheDrawManagerAndTakesItAway) {
  EnsureRenderTestHeaps();
  SetThreadHeap(0);
  ApplyTestDisplayParameters();
  // Cleared first, so that a non-null value afterwards can only have been set by CreateRenderer.
  gDrawManager = nullptr;
  Renderer* made = CreateRenderer();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(gDrawManager, nullptr);
  EXPECT_NE(gRenderInterface, nullptr);
  // Both start at 1, so the zeros below show that the call really wrote them.
  uint32_t a = 1, b = 1;
  GetRenderSplitPair(gDrawManager, &a, &b);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 0u);
  // The constructing thread still holds the device here, so it is given up before the renderer is
  // deleted.
  if (OwnsGraphicsDevice(made)) ReleaseGraphicsDevice(made);
  DeleteRenderer(made, 1);
  EXPECT_EQ(gDrawManager, nullptr);
  EXPECT_EQ(gRenderInterface, nullptr);
}

TEST(VideoModeTest, SelectionFollowsTheConsolesMode) {
  struct Case {
    BOOL hd, wide, interlaced;
    DWORD standard, height;
    uint32_t flag43;
    VideoModeRecord expected;
  };
  // Mode 5 keeps the 16:9 picture. On a 4:3 screen with flag43 clear it takes three quarters of
  // the standard's lines: 576 * 3/4 = 432 for PAL and 480 * 3/4 = 360 for NTSC. With flag43 set
  // the full height is used, under mode 1 (576 lines) or mode 0 (480 lines). The wide PAL case
  // also yields 432, but wide NTSC yields 1280 x 720 although it is not high definition.
  const Case cases[] = {
      {TRUE, TRUE, FALSE, XC_VIDEO_STANDARD_NTSC_M, 720, 0, {5, 1280, 720, 0}},
      {FALSE, TRUE, TRUE, XC_VIDEO_STANDARD_PAL_I, 576, 0, {5, 640, 432, 1}},
      {FALSE, TRUE, TRUE, XC_VIDEO_STANDARD_NTSC_M, 480, 0, {5, 1280, 720, 0}},
      {FALSE, FALSE, TRUE, XC_VIDEO_STANDARD_PAL_I, 576, 1, {1, 640, 576, 1}},
      {FALSE, FALSE, TRUE, XC_VIDEO_STANDARD_NTSC_M, 480, 1, {0, 640, 480, 0}},
      {FALSE, FALSE, TRUE, XC_VIDEO_STANDARD_PAL_I, 576, 0, {5, 640, 432, 1}},
      {FALSE, FALSE, TRUE, XC_VIDEO_STANDARD_NTSC_M, 480, 0, {5, 640, 360, 0}},
  };
  for (const Case& c : cases) {
    XVIDEO_MODE mode = zorn::xapi::DefaultVideoMode();
    mode.fIsHiDef = c.hd;
    mode.fIsWideScreen = c.wide;
    mode.fIsInterlaced = c.interlaced;
    mode.VideoStandard = c.standard;
    mode.dwDisplayHeight = c.height;
    zorn::xapi::SetVideoMode(mode);
    // The 4:3 choice comes from the display parameters and not from the console's mode, so both
    // must be in place before SelectVideoMode runs.
    gDisplayTiming.parameters[1] = c.flag43;
    VideoModeRecord r{};
    SelectVideoMode(&r);
    EXPECT_EQ(r.modeCode, c.expected.modeCode);
    EXPECT_EQ(r.outputWidth, c.expected.outputWidth);
    EXPECT_EQ(r.outputHeight, c.expected.outputHeight);
    EXPECT_EQ(r.fiftyHertz, c.expected.fiftyHertz);
  }
  zorn::xapi::ResetConfigForTests();
  gDisplayTiming.parameters[1] = 0;
}

TEST(VideoModeTest, ScalerOnlyWhenTheOutputDiffers) {
  d3d::VideoScalerParameters s;
  VideoModeRecord pal{5, 640, 432, 1};
  ComputeVideoScaler(&pal, &s);
  EXPECT_EQ(s.sourceRight, BackBufferSizeTable[5].width);
  EXPECT_EQ(s.scaledOutputHeight, 432u);
  // Same height, no 50 Hz flag: a differing width does not scale.
  VideoModeRecord wide{5, 640, 720, 0};
  // `s` still holds the PAL result, with sourceRight at 1280, so the zero below proves that the
  // unscaled path writes the field itself.
  ComputeVideoScaler(&wide, &s);
  EXPECT_EQ(s.sourceRight, 0u);
  EXPECT_EQ(ColourSurfaceTiles(1280, 720, d3d::kFormatA8R8G8B8), 720u);
  // Format 0x20 needs twice the tiles of the 4-byte format for the same size: 2 * 720 = 1440.
  EXPECT_EQ(ColourSurfaceTiles(1280, 720, 0x20), 1440u);
}

TEST_F(RendererTest, BeginFrameTargetsBindsAndClearsOncePerFrame) {
  renderer->clearRed = 0x10;
  renderer->clearGreen = 0x20;
  renderer->clearBlue = 0x130;  // only the low byte counts
  BeginFrameTargets(renderer);
  // The second call must add nothing: the frame is already begun, so the list stays at three calls
  // with the clear last. PresentFrame resets frameBegun, which lets the next frame bind and clear
  // again.
  BeginFrameTargets(renderer);
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].op, Op::Clear);
  // Opaque alpha, then the low bytes of red, green and blue: 0x130 & 0xFF = 0x30, giving
  // 0xFF102030.
  EXPECT_EQ(calls[2].Arg(3), 0xFF102030u);
  EXPECT_EQ(calls[2].Arg(2), 0x3Fu);
  PresentFrame(renderer);
  EXPECT_EQ(renderer->frameBegun, 0u);
  EXPECT_EQ(Device()->PresentCount(), 1u);
  EXPECT_EQ(Device()->LastPresentedFrame().clearColorArgb, 0xFF102030u);
  // The frame went out through the frame surfaces' full-screen texture.
  EXPECT_EQ(Device()->SwappedTexture(), renderer->displayObject->fullScreenTexture);
}

TEST_F(RendererTest, APresentWithoutDisplayObjectGoesToTheDevice) {
  renderer->displayObjectEnabled = 0;
  BeginFrameTargets(renderer);
  // Drops the bind and clear calls, so that calls[0] below is the first one made by PresentFrame.
  sink->Clear();
  PresentFrame(renderer);
  auto calls = sink->Snapshot();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().op, Op::Present);
  EXPECT_EQ(calls[0].op, Op::SetRenderTarget);
  renderer->displayObjectEnabled = 1;
}

TEST_F(RendererTest, ARateChangeSetsThePresentIntervalOnce) {
  SwitchToHalfFrameRate();
  // Three frames at the halved rate: an interval set again on every present would be counted three
  // times instead of once.
  for (int i = 0; i < 3; ++i) {
    BeginFrameTargets(renderer);
    PresentFrame(renderer);
  }
  auto calls = sink->Snapshot();
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == Op::SetPresentInterval; }),
      1);
  EXPECT_EQ(Device()->PresentInterval(), 2u);
  RestoreFullFrameRate();
}

// The change takes three presents. The first accepts the latest request, marks it pending and
// clears the effect item's word; the second only waits; the third resets the device. While it is
// pending new requests are dropped, and after it a further present must not reset again.
TEST_F(RendererTest, ModeChangeWaitsForAnActiveDisplayEffectAndResetsOnce) {
  gDisplayEffect->active = 1;
  gDisplayEffect->item.words[2] = 9;
  RequestVideoMode(renderer, 0);
  RequestVideoMode(renderer, 1);  // a later request replaces it until the change starts
  EXPECT_EQ(renderer->requestedModeCode.load(), 1u);
  PresentFrame(renderer);
  EXPECT_EQ(GetModeChangePending(renderer), 1u);
  EXPECT_EQ(gDisplayEffect->item.words[2], 0u);
  RequestVideoMode(renderer, 5);  // ignored while pending
  EXPECT_EQ(renderer->requestedModeCode.load(), 1u);
  PresentFrame(renderer);
  EXPECT_EQ(Device()->ResetCount(), 0u);
  PresentFrame(renderer);  // two frames waited: now the reset
  EXPECT_EQ(Device()->ResetCount(), 1u);
  EXPECT_EQ(GetCurrentVideoModeCode(renderer), 1u);
  EXPECT_EQ(renderer->targetHeight, 576u);
  // The effect runs and finishes once over the whole change, not once for each waiting present.
  EXPECT_EQ(gDisplayEffect->runs, 1u);
  EXPECT_EQ(gDisplayEffect->finishes, 1u);
  ASSERT_NE(gRenderTargetSet.load(), nullptr);
  auto* quarter = static_cast<TextureObject*>(gRenderTargetSet.load()->quarterColourA.object);
  // The target set was rebuilt for the new 640 x 576 mode: 640 / 4 = 160 and 576 / 4 = 144.
  EXPECT_EQ(quarter->textureWidth, 160u);
  EXPECT_EQ(quarter->textureHeight, 144u);
  PresentFrame(renderer);
  EXPECT_EQ(Device()->ResetCount(), 1u);
  RequestVideoMode(renderer, 42);  // no such size: ignored
  EXPECT_EQ(renderer->requestedModeCode.load(), 1u);
  gDisplayEffect->active = 0;
}

TEST_F(RendererTest, RenderTargetSetResolvesUnlessSkipped) {
  RenderTargetSet* set = gRenderTargetSet.load();
  ASSERT_NE(set, nullptr);
  auto* full = static_cast<TextureObject*>(set->fullColour.object);
  EXPECT_EQ(full->textureWidth, 1280u);
  EXPECT_EQ(static_cast<TextureObject*>(set->quarterDepth.object)->textureHeight, 180u);
  EXPECT_EQ(renderer->displayObject->resolveTarget, full->Get2DTexture());
  // The skip flag lasts for one resolve: the first ResolveColourTarget records nothing and clears
  // it, so the later one is recorded. That leaves two calls on replay, depth and then colour.
  set->skipColourResolve = 1;
  ResolveColourTarget(set);
  EXPECT_EQ(set->skipColourResolve, 0u);
  ResolveDepthTarget(set);
  ResolveColourTarget(set);
  sink->Clear();
  ReplayRecorded();
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Arg(0), d3d::kResolveDepthStencil);
  EXPECT_EQ(calls[1].Arg(0), d3d::kResolveColourTarget);
  EXPECT_EQ(calls[1].Arg(2), d3d::PtrArg(full->Get2DTexture()));
}

TEST_F(RendererTest, ViewCommandsRebindTheBackBufferThroughTheStream) {
  renderer->targetRedirect = 1;
  EmitBackBufferTargets(renderer);
  // The redirect ends as soon as the commands are emitted, before the replay makes the device
  // calls.
  EXPECT_EQ(renderer->targetRedirect, 0u);
  ReplayRecorded();
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Arg(1), d3d::PtrArg(renderer->colourSurface));
  EXPECT_EQ(calls[1].Arg(0), d3d::PtrArg(renderer->depthSurface));
}

TEST_F(RendererTest, DeviceHoldAndThreadIds) {
  SetDeviceThreadId(renderer, 2, 77);
  SetDeviceThreadId(renderer, 3, 99);  // refused
  EXPECT_EQ(renderer->threadIds[2].load(), 77u);
  // A limit this long cannot have run out, so the yield makes no device call. The negative limit
  // below is exceeded by any elapsed time, so ownership is released and taken back at once, and
  // the thread still owns the device afterwards.
  SetDeviceHoldLimit(renderer, 1e9f);
  sink->Clear();
  YieldGraphicsDeviceIfDue(renderer);
  EXPECT_EQ(sink->Size(), 0u);
  SetDeviceHoldLimit(renderer, -1.0f);
  YieldGraphicsDeviceIfDue(renderer);
  auto calls = sink->Snapshot();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, Op::ReleaseThreadOwnership);
  EXPECT_EQ(calls[1].op, Op::AcquireThreadOwnership);
  EXPECT_TRUE(OwnsGraphicsDevice(renderer));
}

TEST(RendererCreationTest, AFailedDeviceLeavesNoRenderer) {
  EnsureRenderTestHeaps();
  SetThreadHeap(0);
  ApplyTestDisplayParameters();
  // Makes device creation fail inside CreateRenderer, which must then return null and leave
  // neither the global renderer nor a current context behind.
  d3d::InjectCreateDeviceFailure(d3d::kErrorFail);
  EXPECT_EQ(CreateRenderer(), nullptr);
  EXPECT_EQ(gRenderer.load(), nullptr);
  EXPECT_EQ(CurrentRenderContext(), nullptr);
}

}  // namespace
