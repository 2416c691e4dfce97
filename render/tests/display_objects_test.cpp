// The frame surfaces (the device calls of an untiled and a tiled frame,
// layouts and surface sizes) and the display gamma ramp.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/math/saturating_truncate.h"
#include "render/display/display_data.h"
#include "render/display/frame_surfaces.h"
#include "render/display/gamma_ramp.h"
#include "render/render_data.h"
#include "render/tests/render_test_support.h"
#include "render/tests/replay_test_support.h"

namespace {

using d3d::Op;
using d3d::PtrArg;

using replay_test::Ops;

// Runs the frame surfaces that belong to the renderer of the render test world. The tests change
// the renderer's target size and the frame flags, so the fixture puts both back afterwards.
class FrameSurfacesTest : public RenderWorld {
 protected:
  // The base set-up comes first because the renderer is used right after it. A failed assertion
  // here keeps the test body from running, so the tests can use these pointers without checking
  // them.
  void SetUp() override {
    RenderWorld::SetUp();
    surfaces = renderer->displayObject;
    ASSERT_NE(surfaces, nullptr);
    ASSERT_NE(surfaces->resolveTarget, nullptr);  // the render-target set's colour texture
    ASSERT_NE(surfaces->tileResolveTarget, nullptr);
  }
  // Restores the size and clears both flags while the renderer is still there, and only then lets
  // the base take the world down.
  void TearDown() override {
    renderer->targetWidth = savedWidth;
    renderer->targetHeight = savedHeight;
    surfaces->frameBegun = surfaces->frameEnded = 0;
    RenderWorld::TearDown();
  }
  // Frame targets for a display of this size.
  void MakeTargets(uint32_t width, uint32_t height, uint32_t multisampleType, uint32_t selector) {
    // The size has to be set before the targets are created, because the function reads it from
    // the renderer. Clearing the sink afterwards drops the creation calls, so a test sees only the
    // calls of its own frame.
    renderer->targetWidth = width;
    renderer->targetHeight = height;
    CreateFrameTargets(surfaces, multisampleType, selector, renderer);
    sink->Clear();
  }

  FrameSurfaces* surfaces = nullptr;
  // The size written back at the end comes from table entry 5, not from what the renderer held
  // when the test began.
  const uint32_t savedWidth = BackBufferSizeTable[5].width;
  const uint32_t savedHeight = BackBufferSizeTable[5].height;
};

TEST_F(FrameSurfacesTest, AnUntiledFrameClearsResolvesAndPresents) {
  // Gives the clear colour a value that can be recognised: 0x20 in the red byte under full alpha
  // must arrive as 0xFF200000 in the Clear call.
  renderer->clearRed = 0x20;
  MakeTargets(640, 480, 1, 0);  // no preset: one tile
  ASSERT_EQ(surfaces->tileLayout.tileCount, 1u);
  ASSERT_NE(surfaces->colourSurface, nullptr);
  EXPECT_EQ(surfaces->colourSurface->width, 640u);
  EXPECT_EQ(surfaces->colourSurface->multiSample, 1u);
  // 640 x 480 at two samples of four bytes: 480 tiles; the depth surface
  // starts behind them.
  EXPECT_EQ(surfaces->depthSurface->parameters.baseTile, 480u);

  // Begin sets one flag, end sets the other, and present clears both so that the next frame can
  // start.
  BeginFrameSurfaces(surfaces);
  EXPECT_EQ(surfaces->frameBegun, 1u);
  EndFrameSurfaces(surfaces);
  EXPECT_EQ(surfaces->frameEnded, 1u);
  PresentFrameSurfaces(surfaces);
  EXPECT_EQ(surfaces->frameBegun, 0u);
  EXPECT_EQ(surfaces->frameEnded, 0u);

  auto calls = Calls();
  // An assertion rather than an expectation, because the checks below index into the list up to
  // call 11 and mean nothing if the order differs.
  ASSERT_EQ(Ops(calls),
            (std::vector<Op>{Op::SetRenderTarget, Op::SetDepthStencilSurface, Op::Clear, Op::SetPredication,
                             Op::Resolve, Op::SetPredication, Op::Resolve, Op::UnsetAll, Op::SetRenderTarget,
                             Op::SetDepthStencilSurface, Op::Resolve, Op::Swap}));
  EXPECT_EQ(calls[0].Arg(1), PtrArg(surfaces->colourSurface));
  EXPECT_EQ(calls[1].Arg(0), PtrArg(surfaces->depthSurface));
  EXPECT_EQ(calls[2].args,
            (std::vector<uint64_t>{0, 0, 63, 0xFF200000u, d3d::FloatArg(kFrameClearDepth), 0, 0}));
  EXPECT_EQ(calls[3].Arg(0), 3u);  // tile 0 selected
  // The first resolve copies tile 0's rectangle into the tile target. The second, with predication
  // back at 0, copies the whole frame into the resolve target.
  EXPECT_EQ(calls[4].Arg(0), 20u);
  EXPECT_EQ(calls[4].Arg(1), PtrArg(&surfaces->tileLayout.tiles[0]));
  EXPECT_EQ(calls[4].Arg(2), PtrArg(surfaces->tileResolveTarget));
  EXPECT_EQ(calls[5].Arg(0), 0u);
  EXPECT_EQ(calls[6].Arg(0), 0u);  // the whole frame, no rectangle
  EXPECT_EQ(calls[6].Arg(1), 0u);
  EXPECT_EQ(calls[6].Arg(2), PtrArg(surfaces->resolveTarget));
  // After the frame's own surfaces are unset, the renderer's colour and depth surfaces are bound
  // again. The last resolve then fills the full-screen texture, and that same texture is handed to
  // the swap.
  EXPECT_EQ(calls[8].Arg(1), PtrArg(renderer->colourSurface));
  EXPECT_EQ(calls[9].Arg(0), PtrArg(renderer->depthSurface));
  EXPECT_EQ(calls[10].Arg(2), PtrArg(surfaces->fullScreenTexture));
  EXPECT_EQ(calls[11].Arg(0), PtrArg(surfaces->fullScreenTexture));
}

TEST_F(FrameSurfacesTest, ATiledFrameDrawsAndResolvesTileByTile) {
  // Size and multisample type are taken from the preset itself, so the lookup must find it and
  // copy it unchanged, which the byte comparison checks.
  const TileLayout& preset = kTileLayoutPresets[0][1];
  MakeTargets(preset.width, preset.height, preset.multisampleType, 0);
  ASSERT_GE(preset.tileCount, 2u);
  ASSERT_EQ(std::memcmp(&surfaces->tileLayout, &preset, sizeof preset), 0);
  uint32_t width = 0, height = 0;
  // The surfaces are sized for the largest tile, not for the whole display, since the tiles are
  // drawn one after another into the same memory.
  ComputeTiledSurfaceSize(&preset, &width, &height);
  EXPECT_EQ(surfaces->colourSurface->width, width);
  EXPECT_EQ(surfaces->colourSurface->height, height);
  // Depth starts at the first tile behind the colour surface. In the untiled test the same rule
  // gives 480: 640 * 480 * 2 * 4 = 2,457,600 bytes at 5,120 bytes a tile.
  EXPECT_EQ(surfaces->depthSurface->parameters.baseTile,
            EmbeddedSurfaceBytes(width, height, surfaces->colourSurface->format, preset.multisampleType) /
                kEmbeddedTileBytes);

  renderer->clearBlue = 0xFF;
  BeginFrameSurfaces(surfaces);
  PresentFrameSurfaces(surfaces);  // not ended yet: the present ends the frame first

  auto calls = Calls();
  // Three opening calls, two for each tile and seven to close: a preset of two tiles gives 14
  // calls. Unlike the untiled frame there is no separate Clear, and no resolve of the whole frame
  // into the resolve target.
  std::vector<Op> expected = {Op::SetRenderTarget, Op::SetDepthStencilSurface, Op::BeginTiling};
  for (uint32_t i = 0; i < preset.tileCount; ++i) {
    expected.push_back(Op::SetPredication);
    expected.push_back(Op::Resolve);
  }
  for (Op op : {Op::SetPredication, Op::EndTiling, Op::UnsetAll, Op::SetRenderTarget,
                Op::SetDepthStencilSurface, Op::Resolve, Op::Swap})
    expected.push_back(op);
  ASSERT_EQ(Ops(calls), expected);
  // The tiling call carries the tile rectangles and the clear depth, so the clear travels with it.
  const d3d::RecordedCall& begin = calls[2];
  EXPECT_EQ(begin.Arg(1), preset.tileCount);
  EXPECT_EQ(begin.data.size(), preset.tileCount * sizeof(d3d::Rect));
  EXPECT_EQ(std::memcmp(begin.data.data(), preset.tiles, begin.data.size()), 0);
  EXPECT_EQ(begin.Arg(4), d3d::FloatArg(kFrameClearDepth));
  // Tile i has its predication call at 3 + 2i and its resolve at 4 + 2i. The mask uses two bits
  // for each tile: 3 for tile 0, 12 for tile 1, 48 for tile 2.
  for (uint32_t i = 0; i < preset.tileCount; ++i) {
    EXPECT_EQ(calls[3 + 2 * i].Arg(0), 3u << (2 * i)) << i;
    EXPECT_EQ(calls[4 + 2 * i].Arg(0), 20u) << i;
    EXPECT_EQ(calls[4 + 2 * i].Arg(1), PtrArg(&surfaces->tileLayout.tiles[i])) << i;
    EXPECT_EQ(calls[4 + 2 * i].Arg(2), PtrArg(surfaces->tileResolveTarget)) << i;
  }
  // The call right after the last tile's resolve sets predication back to 0, so what follows is
  // not limited to one tile.
  EXPECT_EQ(calls[3 + 2 * preset.tileCount].Arg(0), 0u);
  EXPECT_EQ(calls.back().Arg(0), PtrArg(surfaces->fullScreenTexture));
}

TEST_F(FrameSurfacesTest, WithoutAResolveTargetBeginDoesNothing) {
  MakeTargets(640, 480, 0, 0);
  // Dropping the pointer loses no reference: the release test below shows that the frame surfaces
  // do not own this texture.
  surfaces->resolveTarget = nullptr;
  BeginFrameSurfaces(surfaces);
  EXPECT_EQ(surfaces->frameBegun, 0u);
  // Since the frame never began, present skips the ending part, but it still resolves and swaps,
  // so the display gets a picture.
  PresentFrameSurfaces(surfaces);
  EXPECT_EQ(Ops(Calls()), (std::vector<Op>{Op::Resolve, Op::Swap}));
}

TEST_F(FrameSurfacesTest, WithoutMultisamplingNoSurfacesAreMade) {
  // Type 0 leaves both surface pointers null, while the type and selector are stored all the same.
  MakeTargets(1280, 720, 0, 1);
  EXPECT_EQ(surfaces->colourSurface, nullptr);
  EXPECT_EQ(surfaces->depthSurface, nullptr);
  EXPECT_EQ(surfaces->multisampleType, 0u);
  EXPECT_EQ(surfaces->layoutSelector, 1u);
}

TEST_F(FrameSurfacesTest, TheFullScreenTextureHasTheDisplaySize) {
  sink->Clear();
  CreateFullScreenTexture(surfaces, renderer);
  auto calls = Calls();
  // Earlier objects are released before the new texture is made, so the creation is looked for at
  // the end of the list. The new texture's pointer is its last argument.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().op, Op::CreateTexture);
  EXPECT_EQ(calls.back().args, (std::vector<uint64_t>{1280, 720, 1, 0, 0x28280106u, 0, 0, 3,
                                                      PtrArg(surfaces->fullScreenTexture)}));
  // Creating the texture also forgets the resolve target. It must be set again before the next
  // frame, because begin does nothing without one.
  EXPECT_EQ(surfaces->resolveTarget, nullptr);  // released with the rest, not given up
}

TEST_F(FrameSurfacesTest, ReleaseGivesUpWhatItOwnsAndForgetsTheTargets) {
  // Type 1 makes the colour and depth surfaces exist, so together with the full-screen texture
  // there are exactly three objects to release.
  MakeTargets(640, 480, 1, 0);
  // Kept aside because the surfaces forget the pointer. An unchanged reference count at the end
  // proves the texture was only borrowed; giving up a reference here would take one from its real
  // owner.
  d3d::Texture* resolve = surfaces->resolveTarget;
  const uint32_t references = resolve->RefCount();
  ReleaseFrameSurfaces(surfaces);
  auto calls = Calls();
  EXPECT_EQ(Ops(calls), (std::vector<Op>{Op::Release, Op::Release, Op::Release}));
  EXPECT_EQ(surfaces->fullScreenTexture, nullptr);
  EXPECT_EQ(surfaces->colourSurface, nullptr);
  EXPECT_EQ(surfaces->resolveTarget, nullptr);
  EXPECT_EQ(surfaces->tileResolveTarget, nullptr);
  EXPECT_EQ(resolve->RefCount(), references);
}

TEST(TileLayoutTest, PresetsMatchOnSizeAndMultisampleType) {
  TileLayout layout{};
  // The lookup has to match width, height and multisample type within the selector's own table,
  // here the one for selector 1.
  const TileLayout& preset = kTileLayoutPresets[1][3];
  FindTileLayout(preset.width, preset.height, preset.multisampleType, 1, &layout);
  EXPECT_EQ(std::memcmp(&layout, &preset, sizeof layout), 0);
  // No preset: one tile over the whole size.
  FindTileLayout(100, 60, 0, 0, &layout);
  EXPECT_EQ(layout.tileCount, 1u);
  EXPECT_EQ(layout.tiles[0].right, 100);
  EXPECT_EQ(layout.tiles[0].bottom, 60);
  // Mended: a selector with no table has no presets.
  FindTileLayout(preset.width, preset.height, preset.multisampleType, 2, &layout);
  // The size and type that matched a preset under selector 1 now give the single tile, which keeps
  // the requested multisample type.
  EXPECT_EQ(layout.tileCount, 1u);
  EXPECT_EQ(layout.multisampleType, preset.multisampleType);
}

TEST(TileLayoutTest, SurfaceSizesFollowTheTileGridOfTheMultisampleType) {
  struct Case {
    uint32_t multisampleType, tileCount;
    uint32_t width, height;
  };
  // With one tile the layout size is rounded up to multiples of 32: 1000 becomes 1024 and 700
  // becomes 704. With more tiles the largest tile is rounded to the type's grid first and to 32
  // afterwards; for type 2, 100 goes to 120 and then 128.
  const Case cases[] = {
      {0, 1, 1024, 704},  // one tile: the layout's own size, up to 32
      {0, 2, 160, 64},    // 100 x 50 -> 160 x 64 -> 160 x 64
      {1, 2, 160, 64},    // 100 x 50 -> 160 x 56 -> 160 x 64
      {2, 2, 128, 64},    // 100 x 50 -> 120 x 56 -> 128 x 64
      {3, 2, 128, 64},    // kept: 100 x 50 -> 128 x 64
  };
  for (const Case& c : cases) {
    TileLayout layout{1000, 700, c.multisampleType, c.tileCount, {}};
    // The first tile is 100 by 40 and the second 80 by 50, so the right extent of 100 by 50
    // belongs to neither. Width and height must each be the maximum over the tiles.
    layout.tiles[0] = d3d::Rect{0, 0, 100, 40};
    layout.tiles[1] = d3d::Rect{100, 0, 180, 50};
    uint32_t extent[2];
    MaxTileExtent(&layout, extent);
    if (c.tileCount == 2) {
      EXPECT_EQ(extent[0], 100u);
      EXPECT_EQ(extent[1], 50u);
    }
    uint32_t w = 0, h = 0;
    ComputeTiledSurfaceSize(&layout, &w, &h);
    EXPECT_EQ(w, c.width) << c.multisampleType << " " << c.tileCount;
    EXPECT_EQ(h, c.height) << c.multisampleType << " " << c.tileCount;
  }
}

// --- Gamma ramp.

class GammaRampTest : public RenderWorld {
 protected:
  // The ramp is the renderer's own object and also the global one, so a change made through the
  // pointer is seen when the renderer presents a frame.
  void SetUp() override {
    RenderWorld::SetUp();
    ramp = renderer->frameStepObject;
    ASSERT_EQ(ramp, gGammaRamp);
  }
  std::vector<d3d::RecordedCall> GammaCalls() {
    std::vector<d3d::RecordedCall> out;
    for (const auto& c : Calls())
      if (c.op == Op::SetGammaRamp) out.push_back(c);
    return out;
  }
  // The ramp the device holds after a present at this level.
  d3d::GammaRampRecord RampAt(float level) {
    DisplayFloatRoutineA(ramp, level);
    SetDisplayFlagA(ramp);
    ApplyGammaRamp(ramp);
    return Device()->CurrentGammaRamp();
  }
  GammaRamp* ramp = nullptr;
};

TEST_F(GammaRampTest, StartsCleanAtTheInitialLevel) {
  EXPECT_EQ(ramp->dirty.load(), 0u);
  EXPECT_EQ(ramp->level.load(), kGammaInitialLevel);
  // With the dirty flag at 0, applying the ramp must not reach the device at all.
  ApplyGammaRamp(ramp);
  EXPECT_TRUE(GammaCalls().empty());
}

TEST_F(GammaRampTest, TwoMarksBeforeAPresentRebuildOnce) {
  DisplayFloatRoutineA(ramp, DisplayFloatRoutineB(2));
  EXPECT_TRUE(GammaCalls().empty());  // a level alone changes nothing
  // The mark is a flag and not a count. The first present rebuilds the ramp and clears it, so the
  // second frame sends nothing and one call remains over both frames.
  SetDisplayFlagA(ramp);
  SetDisplayFlagA(ramp);
  BeginFrameTargets(renderer);
  PresentFrame(renderer);
  BeginFrameTargets(renderer);
  PresentFrame(renderer);
  auto calls = GammaCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Arg(0), 2u);
  EXPECT_EQ(calls[0].data.size(), sizeof(d3d::GammaRampRecord));
  EXPECT_EQ(ramp->dirty.load(), 0u);
}

TEST_F(GammaRampTest, RampsAreEqualRisingAndStartAtTheLowerClamp) {
  const d3d::GammaRampRecord r = RampAt(DisplayFloatRoutineB(3));
  // Entry 0 sits on the lower clamp, converted to 16 bits by the same truncation that the ramp
  // uses.
  EXPECT_EQ(r.red[0], uint16_t(TruncateSaturating64(kGammaRampLow)));
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(r.red[i], r.green[i]);
    EXPECT_EQ(r.red[i], r.blue[i]);
    if (i > 0) {
      EXPECT_GE(r.red[i], r.red[i - 1]) << i;
    }
  }
  // A brighter level gives no darker entry.
  const d3d::GammaRampRecord brighter = RampAt(DisplayFloatRoutineB(kGammaLevelPresetCount - 1));
  // Entries held by a clamp can be equal at both levels, so this comparison allows equality. The
  // middle entry, 128, must be strictly brighter, or a ramp that ignores the level would pass.
  for (int i = 0; i < 256; ++i) EXPECT_GE(brighter.red[i], r.red[i]) << i;
  EXPECT_GT(brighter.red[128], r.red[128]);
}

TEST_F(GammaRampTest, EveryLevelPastTheCeilingGivesTheSameRamp) {
  // The level at which level times scale reaches the ceiling. Levels 1.5 and 4 times as high are
  // both cut to the same angle, so the two ramps must match byte for byte.
  const float pastCeiling = kGammaAngleCeiling / kGammaLevelScale;
  const d3d::GammaRampRecord a = RampAt(pastCeiling * 1.5f);
  const d3d::GammaRampRecord b = RampAt(pastCeiling * 4.0f);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(a.red[255], uint16_t(TruncateSaturating64(kGammaRampHigh)));
}

// Mended: the preset index comes from saved settings; past the table it
// is clamped to the last preset.
TEST(GammaPresetTest, APresetIndexPastTheTableTakesTheLastPreset) {
  EXPECT_EQ(DisplayFloatRoutineB(0), kGammaLevelPresets[0]);
  EXPECT_EQ(DisplayFloatRoutineB(kGammaLevelPresetCount - 1), kGammaLevelPresets[kGammaLevelPresetCount - 1]);
  // The first index past the table and one far beyond it both take the last preset, so no index
  // checked here reads outside the table.
  EXPECT_EQ(DisplayFloatRoutineB(kGammaLevelPresetCount), kGammaLevelPresets[kGammaLevelPresetCount - 1]);
  EXPECT_EQ(DisplayFloatRoutineB(255), kGammaLevelPresets[kGammaLevelPresetCount - 1]);
}

}  // namespace
