// The post effects in the stage on the recording device: what each effect
// records when it alone is switched on, the effects without their shaders,
// the saved targets across two frames, the capture's skip words, the
// stage's construction and tear-down of the effects' resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/context/deferred_release_queue.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/stage_effects.h"
#include "render/effects/post/tests/post_effect_test_support.h"
#include "render/resources/graphics_object.h"
#include "render/services/match_render_words.h"
#include "sdk/d3d/recording_device.h"

namespace {

using namespace post_settings;

class PostEffectsTest : public PostEffectWorld {
 protected:
  // The stage built with the device held, so that the materials make their
  // vertex declarations.
  void BuildWithEffects(const std::vector<const char*>& except = {}) {
    LoadEffects(except);
    AcquireGraphicsDevice(renderer);
    BuildStage();
    ReleaseGraphicsDevice(renderer);
    ForgetRecorded();
    sink->Clear();
  }
  // The effects built with the passes that take the frame's targets on:
  // the colour matrix, the copy filter and the first blur.
  void BuildWithTheTargetPasses() {
    BuildWithEffects();
    ColourMatrixEnable(*settings) = 1;
    CopyFilterEnable(*settings) = 1;
    BlurSwitchMain(*settings) = 1;
  }
  // One frame of the stage: updates on this thread, then the draws. Each
  // frame starts with the capture's one-shot skip words clear, as after a
  // frame whose drawing resolved nothing ahead of the stage.
  std::vector<RawRecord> Frame() {
    ForgetRecorded();
    ResetRenderTargetSkips();
    UpdatePostEffectStage(stage);
    RunPostEffectStage(stage);
    return Recorded();
  }
  template <typename T>
  T* Effect(uint32_t slot) {
    return dynamic_cast<T*>(stage->effects[slot]);
  }
  uint32_t Count(d3d::Op op) {
    uint32_t n = 0;
    for (const auto& c : Calls()) n += c.op == op;
    return n;
  }
};

// The scene blur's two capture resolves, which every frame records.
const std::vector<uint32_t> kCaptures = {53, 53};
// The scene post-process effect with every switch off: no chain, but the
// composite still binds the capture, uploads register 5 twice (19, 26),
// draws pass 0 (8, 56, 9) and clears the depth (52), inside its type-38
// bracket.
const std::vector<uint32_t> kIdleComposite = {38, 35, 19, 26, 8, 56, 9, 52};
const std::vector<uint32_t> kBaseline = {53, 53, 38, 35, 19, 26, 8, 56, 9, 52};

std::vector<uint32_t> Join(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(PostEffectsTest, EachEffectAloneRecordsItsPass) {
  // Index 0, the filter, draws before the blur: its own capture resolve
  // comes first. Every other effect finds the blur's skip words set and
  // resolves nothing more.
  struct Row {
    const char* effect;
    void (*switchOn)(SceneEffectSettings&);
    std::vector<uint32_t> types;
  } rows[] = {
      {"nothing", [](SceneEffectSettings&) {}, kBaseline},
      {"screen filter", [](SceneEffectSettings& s) { FilterEnable(s) = 1; },
       Join({53, 34, 8, 26, 56, 9}, kBaseline)},
      {"scene blur (Gaussian)", [](SceneEffectSettings& s) { BlurSwitchMain(s) = 1; },
       Join(Join(kCaptures, {37, 40, 36, 34, 8, 26, 56, 9, 53, 36, 34, 8, 26, 26, 56, 9, 53, 36, 39, 49, 49}),
            kIdleComposite)},
      {"scene blur (mode 1)",
       [](SceneEffectSettings& s) {
         BlurSwitchExtra(s) = 1;
         BlurMode(s) = 1;
       },
       Join(Join(kCaptures, {37, 40, 36, 34, 8, 26, 56, 9, 53, 36, 34, 8, 26, 56, 9, 53, 36, 39, 49, 49}),
            kIdleComposite)},
      {"scene blur (mode 3: no technique)",
       [](SceneEffectSettings& s) {
         BlurSwitchPaired(s) = 1;
         BlurMode(s) = 3;
       },
       Join(Join(kCaptures, {37, 40, 36, 34, 8, 26, 56, 9, 53, 36, 34, 56, 9, 53, 36, 39, 49, 49}),
            kIdleComposite)},
      {"copy filter", [](SceneEffectSettings& s) { CopyFilterEnable(s) = 1; },
       Join(kBaseline, {37, 40, 36, 39, 53, 35, 8, 26, 26, 26, 56, 9, 36, 39, 49, 49})},
      {"material fill", [](SceneEffectSettings& s) { FillColour(s)[3] = 0.5f; },
       Join(kBaseline, {8, 19, 19, 5, 18, 9})},
      {"colour matrix", [](SceneEffectSettings& s) { ColourMatrixEnable(s) = 1; },
       Join(kBaseline, {37, 40, 36, 39, 35, 35, 8, 26, 26, 56, 9, 36, 39, 49, 49})},
      {"screen offset", [](SceneEffectSettings& s) { s.offsetEnable = 1; },
       Join(kBaseline, {34, 34, 8, 26, 56, 9})},
      {"screen composite", [](SceneEffectSettings& s) { s.compositeEnable = 1; },
       Join(kBaseline, {34, 34, 34, 34, 8, 26, 26, 56, 9})},
  };
  BuildWithEffects();
  const SceneEffectSettings defaults = *settings;
  for (const Row& row : rows) {
    *settings = defaults;
    row.switchOn(*settings);
    ResetRenderTargetSkips();
    EXPECT_EQ(EffectTypes(Frame()), row.types) << row.effect;
  }
}

TEST_F(PostEffectsTest, TheViewEffectDrawsFromItsSecondFrameAndCopiesFromTheFirst) {
  BuildWithEffects();
  View(*settings).enable = 1;
  View(*settings).firstValue = 1.0f;  // S: full alpha
  View(*settings).subStep = 1;
  auto* view = Effect<ViewMaterialEffect>(4);
  ASSERT_NE(view, nullptr);
  // First frame: primed, nothing drawn, the copy still made; it counts as drawn.
  EXPECT_EQ(EffectTypes(Frame()), Join(kBaseline, {53}));
  EXPECT_EQ(view->primed, 1u);
  EXPECT_EQ(view->active, 1u);
  EXPECT_EQ(view->material.colour[3], 255);
  // Second frame: the material through pass job B (the textured screen pass:
  // constants, state, texture, constants, technique, quad, end), then the copy.
  const std::vector<RawRecord> second = Frame();
  EXPECT_EQ(EffectTypes(second), Join(kBaseline, {19, 5, 34, 19, 8, 18, 9, 53}));
  EXPECT_EQ(OfType(second, 53).back().Field(CmdResolveLayout::destTexture), view->viewTexture);
  // Switched off: the draw unprimes, the update deactivates.
  View(*settings).enable = 0;
  EXPECT_EQ(EffectTypes(Frame()), kBaseline);
  EXPECT_EQ(view->primed, 0u);
  EXPECT_EQ(view->active, 0u);
}

TEST_F(PostEffectsTest, TheViewEffectClampsThePositionFromItsSecondUpdateOnly) {
  BuildWithEffects();
  auto* view = Effect<ViewMaterialEffect>(4);
  ASSERT_NE(view, nullptr);
  CentredEffectGroup& g = View(*settings);
  g.enable = 1;
  g.centreX = -50.0f;
  g.centreY = 1e6f;
  UpdateViewMaterialEffect(view);  // first update: unclamped
  EXPECT_EQ(view->material.position.x, -50.0f);
  EXPECT_EQ(view->material.position.y, 1e6f);
  UpdateViewMaterialEffect(view);
  EXPECT_EQ(view->material.position.x, kMatrixZero);
  EXPECT_EQ(view->material.position.y, float(BackBufferHeight()));
  g.centreX = std::numeric_limits<float>::quiet_NaN();
  UpdateViewMaterialEffect(view);
  EXPECT_EQ(view->material.position.x, kMatrixZero);  // the lower bound first
  EXPECT_EQ(view->material.renderWordC, kViewMaterialWordAfterM);
}

TEST_F(PostEffectsTest, WithoutTheirShadersTheEffectsSkipTheirPasses) {
  struct Row {
    const char* missing;
    void (*switchOn)(SceneEffectSettings&);
    std::vector<uint32_t> types;
  } rows[] = {
      {kScreenFilterParameterName, [](SceneEffectSettings& s) { FilterEnable(s) = 1; },
       Join({53}, kBaseline)},
      {kScreenOffsetParameterName, [](SceneEffectSettings& s) { s.offsetEnable = 1; }, kBaseline},
      {kAnimatedPhaseParameterName, [](SceneEffectSettings& s) { s.compositeEnable = 1; }, kBaseline},
      {kColourMatrixParameterName, [](SceneEffectSettings& s) { ColourMatrixEnable(s) = 1; },
       Join(kBaseline, {37, 40, 36, 39, 36, 39, 49, 49})},
      {kCopyFilterParameterName, [](SceneEffectSettings& s) { CopyFilterEnable(s) = 1; },
       Join(kBaseline, {37, 40, 36, 39, 53, 36, 39, 49, 49})},
      {kSceneBlurDownsampleName, [](SceneEffectSettings& s) { BlurSwitchMain(s) = 1; },
       Join(Join(kCaptures, {37, 40, 36, 39, 49, 49}), kIdleComposite)},
      {kSceneBlurBlurName, [](SceneEffectSettings& s) { BlurSwitchMain(s) = 1; },
       Join(Join(kCaptures, {37, 40, 36, 34, 8, 26, 56, 9, 53, 36, 39, 49, 49}), kIdleComposite)},
      // The post-process composite without its shader: no pass, the rest stays.
      {kBloomAdaptName, [](SceneEffectSettings&) {}, {53, 53, 38, 35, 19, 26, 52}},
  };
  for (const Row& row : rows) {
    BuildWithEffects({row.missing});
    row.switchOn(*settings);
    EXPECT_EQ(EffectTypes(Frame()), row.types) << row.missing;
    DeletePostEffectStage(stage, 1);
    stage = nullptr;
    InitSceneEffectSettings(settings);
    SwitchEverythingOff();
  }
}

TEST_F(PostEffectsTest, TheEffectsAnswerWhetherTheyDrew) {
  BuildWithEffects();
  FilterEnable(*settings) = 1;
  ColourMatrixEnable(*settings) = 1;
  CopyFilterEnable(*settings) = 1;
  BlurSwitchMain(*settings) = 1;
  EXPECT_EQ(stage->effects[0]->Run(), 1u);
  EXPECT_EQ(stage->effects[1]->Run(), 0u);  // the blur never counts as drawn
  EXPECT_EQ(stage->effects[3]->Run(), 1u);
  EXPECT_EQ(stage->effects[6]->Run(), 1u);
  EXPECT_EQ(stage->effects[7]->Run(), 0u);  // switched off
}

TEST_F(PostEffectsTest, TheScreenFilterIsSuppressedByOneCombinationOnly) {
  BuildWithEffects();
  auto* filter = Effect<ScreenFilterEffect>(0);
  ASSERT_NE(filter, nullptr);
  FilterEnable(*settings) = 1;
  struct Row {
    int32_t a, b;
    uint32_t c, d, e;
    uint32_t drew;
  } rows[] = {
      {1, 1, 0, 0, 1, 0}, {1, 1, 0, 0, 2, 1}, {0, 1, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 1},
      {1, 1, 1, 0, 1, 1}, {1, 1, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 1},
  };
  for (const Row& r : rows) {
    BlurSwitchMain(*settings) = r.a;
    BlurSwitchPaired(*settings) = r.b;
    BlurSwitchMeasure(*settings) = r.c;
    FilterSuppressWordA(*settings) = r.d;
    FilterSuppressWordB(*settings) = r.e;
    EXPECT_EQ(DrawScreenFilterEffect(filter), r.drew) << r.a << r.b << r.c << r.d << r.e;
  }
  // The pass number goes into the technique record unchanged.
  filter->passNumber = 3;
  BlurSwitchMain(*settings) = 0;
  ForgetRecorded();
  DrawScreenFilterEffect(filter);
  const std::vector<RawRecord> techniques = OfType(Recorded(), 8);
  ASSERT_EQ(techniques.size(), 1u);
  EXPECT_EQ(techniques[0].Field(CmdBeginPassByNameLayout::pass), 3u);
  EXPECT_EQ(techniques[0].Field(CmdBeginPassByNameLayout::commit), 0u);
}

TEST_F(PostEffectsTest, TheScreenRectangleIsTheWholeScreenOrThePixelsUnclamped) {
  const float w = float(BackBufferWidth()), h = float(BackBufferHeight());
  const EffectRect whole = ScreenEffectRect(0, 9, 9, 9, 9);
  EXPECT_EQ(whole.x0, kMatrixZero);
  EXPECT_EQ(whole.y1, kMatrixOne);
  const EffectRect r = ScreenEffectRect(1, -10, 20, int32_t(w) + 100, 40);
  EXPECT_EQ(r.x0, -10.0f * (kMatrixOne / w));
  EXPECT_EQ(r.y0, 20.0f * (kMatrixOne / h));
  EXPECT_GT(r.x1, kMatrixOne);  // beyond the far corner: not clamped
  EXPECT_EQ(r.y1, 60.0f * (kMatrixOne / h));
  // The far corner's sum wraps as a 32-bit word.
  const EffectRect wrapped = ScreenEffectRect(1, INT32_MAX, 0, 1, 0);
  EXPECT_EQ(wrapped.x1, float(INT32_MIN) * (kMatrixOne / w));
}

TEST_F(PostEffectsTest, TheOffsetEffectScalesOnePixelOffsetByEachSide) {
  BuildWithEffects();
  settings->offsetEnable = 1;
  settings->offsetPixels = 4.0f;
  auto* offset = Effect<ScreenOffsetEffect>(7);
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(gScreenOffsetEffect.load(), offset);
  ForgetRecorded();
  DrawScreenOffsetEffect(offset);
  const std::vector<RawRecord> constants = OfType(Recorded(), 26);
  ASSERT_EQ(constants.size(), 1u);
  EXPECT_EQ(constants[0].Register(0, 0), 4.0f / float(BackBufferWidth()));
  EXPECT_EQ(constants[0].Register(0, 1), 4.0f / float(BackBufferHeight()));
  // The depth capture goes to stage 1.
  const std::vector<RawRecord> bindings = OfType(Recorded(), 34);
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(bindings[1].Field(CmdCallObjectLayout::object).object, gRenderTargetSet.load()->fullDepth.object);
  EXPECT_EQ(bindings[1].Field(CmdCallObjectLayout::argument), 1u);
}

TEST_F(PostEffectsTest, TheCompositeTintsWithItsPhasesAndUploadsTheSettingsVector) {
  BuildWithEffects();
  settings->compositeEnable = 1;
  auto* composite = dynamic_cast<AnimatedPhaseEffect*>(stage->effects[8]);
  ASSERT_NE(composite, nullptr);
  composite->phases[0] = 0.25f;
  composite->phases[1] = 0.5f;
  composite->phases[2] = 0.75f;
  ForgetRecorded();
  EXPECT_EQ(composite->Run(), 1u);
  const std::vector<RawRecord> constants = OfType(Recorded(), 26);
  ASSERT_EQ(constants.size(), 2u);
  EXPECT_EQ(constants[0].Register(0, 0), 0.25f);
  EXPECT_EQ(constants[0].Register(0, 2), 0.75f);
  EXPECT_EQ(constants[0].Register(0, 3), kCompositeHeightNumerator / float(BackBufferHeight()));
  EXPECT_EQ(constants[1].Word(16), 4u);
  EXPECT_EQ(constants[1].Register(0, 0), settings->compositeConstant[0]);
  // Its update is the phase step.
  const float before = composite->phases[3];
  UpdatePostEffectStage(stage);
  ASSERT_NE(gDisplayTiming.rateConstantC, 0.0f);
  EXPECT_NE(composite->phases[3], before);
}

TEST_F(PostEffectsTest, EachFrameGivesBackTheTargetsItsReplayFetched) {
  BuildWithTheTargetPasses();
  d3d::Surface* colour = renderer->colourSurface;
  d3d::Surface* depth = renderer->depthSurface;
  BindBackBufferTargets(renderer);  // the frame's targets are bound when the stage's records replay
  const uint32_t colourBefore = colour->RefCount(), depthBefore = depth->RefCount();
  // The first frame too: each restore is followed by the releases of both
  // words, which the same replay's fetches fill.
  for (int frame = 0; frame < 3; ++frame) {
    const std::vector<RawRecord> records = Frame();
    EXPECT_EQ(OfType(records, 37).size(), 3u);
    EXPECT_EQ(OfType(records, 40).size(), 3u);
    EXPECT_EQ(OfType(records, 49).size(), 6u);
    const std::vector<uint32_t> types = EffectTypes(records);
    uint32_t restores = 0;
    for (size_t i = 0; i + 3 < types.size(); ++i)
      restores += types[i] == 36 && types[i + 1] == 39 && types[i + 2] == 49 && types[i + 3] == 49;
    EXPECT_EQ(restores, 3u) << frame;
    ReplayRecorded();
    EXPECT_EQ(colour->RefCount(), colourBefore) << frame;
    EXPECT_EQ(depth->RefCount(), depthBefore) << frame;
  }
  auto* matrix = Effect<ColourMatrixEffect>(6);
  EXPECT_EQ(LoadSavedSurface(matrix->savedColourSurface), colour);
  EXPECT_EQ(LoadSavedSurface(matrix->savedDepthSurface), depth);
  // The words keep no reference: the stage goes without giving any back,
  // and the back buffer goes with the renderer.
  DeletePostEffectStage(stage, 1);
  stage = nullptr;
  for (int boundary = 0; boundary < 2; ++boundary) {
    if (DeferredReleaseQueue* queue = gDeferredReleaseQueue) {
      AgeReleaseLists(queue);
      DrainReleaseLists(queue);
    }
  }
  EXPECT_EQ(colour->RefCount(), colourBefore);
  EXPECT_EQ(depth->RefCount(), depthBefore);
}

// The render thread replays a frame while the next one records: the second
// frame records before the first one's fetches have filled the words.
TEST_F(PostEffectsTest, AReplayThatLagsBehindTheNextFrameStillGivesEveryTargetBack) {
  BuildWithTheTargetPasses();
  d3d::Surface* colour = renderer->colourSurface;
  d3d::Surface* depth = renderer->depthSurface;
  BindBackBufferTargets(renderer);
  const uint32_t colourBefore = colour->RefCount(), depthBefore = depth->RefCount();
  Frame();
  // The frame boundary, without the replay.
  AdvanceRenderFrame(rt);
  rt->currentTable = rt->pendingTable.load();
  ResetCommandBuffers(rt);
  auto* matrix = Effect<ColourMatrixEffect>(6);
  ASSERT_EQ(LoadSavedSurface(matrix->savedColourSurface), nullptr);
  ResetRenderTargetSkips();
  UpdatePostEffectStage(stage);
  RunPostEffectStage(stage);
  ReplayCommandBuffers(rt);  // the first frame, late
  ReplayRecorded();          // the second
  EXPECT_EQ(colour->RefCount(), colourBefore);
  EXPECT_EQ(depth->RefCount(), depthBefore);
}

TEST_F(PostEffectsTest, TheRestoreReleasesBothWordsWhateverTheyHoldWhileItRecords) {
  BuildWithEffects();
  ColourMatrixEnable(*settings) = 1;
  auto* matrix = Effect<ColourMatrixEffect>(6);
  matrix->savedColourSurface = nullptr;
  matrix->savedDepthSurface = renderer->depthSurface;
  ForgetRecorded();
  DrawColourMatrixEffect(matrix);
  const std::vector<RawRecord> releases = OfType(Recorded(), 49);
  ASSERT_EQ(releases.size(), 2u);
  EXPECT_EQ(releases[0].Field(CmdReleaseResourceAtLayout::variable), &matrix->savedColourSurface);
  EXPECT_EQ(releases[1].Field(CmdReleaseResourceAtLayout::variable), &matrix->savedDepthSurface);
  matrix->savedDepthSurface = nullptr;
}

TEST_F(PostEffectsTest, TheBlurSetsTheSkipWordsAndLaterCapturesConsumeThem) {
  BuildWithEffects();
  RenderTargetSet* set = gRenderTargetSet.load();
  set->skipColourResolve = 1;  // left by an earlier capture
  ForgetRecorded();
  DrawSceneBlurEffect(Effect<SceneBlurEffect>(1));
  // Only the depth resolve: the colour was skipped once; both words now 1.
  EXPECT_EQ(EffectTypes(Recorded()), (std::vector<uint32_t>{53}));
  EXPECT_EQ(set->skipColourResolve, 1u);
  EXPECT_EQ(set->skipDepthResolve, 1u);
  settings->compositeEnable = 1;
  ForgetRecorded();
  stage->effects[8]->Run();
  EXPECT_TRUE(OfType(Recorded(), 53).empty());
  EXPECT_EQ(set->skipColourResolve, 0u);
}

TEST_F(PostEffectsTest, TheColourMatrixKeepsAlphaAndUploadsItsResult) {
  const Vector4 colour{0.2f, 0.4f, 0.6f, -3.5f};
  Vector4 out;
  ComputeColourMatrix(nullptr, &out, colour);
  EXPECT_EQ(out.w, -3.5f);
  const float* k = kColourMatrixK;
  EXPECT_EQ(out.x, std::fma(colour.z, k[6], std::fma(colour.y, k[3], colour.x * k[0])));
  EXPECT_EQ(out.y, std::fma(colour.z, k[7], std::fma(colour.x, k[4], colour.y * k[1])));
  EXPECT_EQ(out.z, std::fma(colour.x, k[7], std::fma(colour.z, k[5], colour.y * k[2])));
  // Against a plain double product the fused forms are at most a rounding away.
  EXPECT_NEAR(out.x, double(colour.x) * k[0] + double(colour.y) * k[3] + double(colour.z) * k[6], 1e-6);
}

TEST_F(PostEffectsTest, TheColourMatrixDrawsTheMatchMenusTintWhileItIsOn) {
  BuildWithEffects();
  auto* matrix = Effect<ColourMatrixEffect>(6);
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(DrawColourMatrixEffect(matrix), 0u);  // no tint yet
  const float colour[4] = {0.0f, 0.1f, 0.15f, 0.25f};
  SetScreenTint(0.25f, colour);
  ForgetRecorded();
  EXPECT_EQ(DrawColourMatrixEffect(matrix), 1u);
  // Register 0 carries the amount, register 1 the colour through the matrix.
  const std::vector<RawRecord> constants = OfType(Recorded(), 26);
  ASSERT_EQ(constants.size(), 2u);
  EXPECT_EQ(constants[0].Register(0, 0), 0.25f);
  Vector4 expected;
  ComputeColourMatrix(nullptr, &expected, Vector4{colour[0], colour[1], colour[2], colour[3]});
  EXPECT_EQ(constants[1].Word(16), 1u);
  EXPECT_EQ(constants[1].Register(0, 0), expected.x);
  EXPECT_EQ(constants[1].Register(0, 1), expected.y);
  EXPECT_EQ(constants[1].Register(0, 2), expected.z);
  EXPECT_EQ(constants[1].Register(0, 3), 0.25f);
  ClearScreenTint();
  ForgetRecorded();
  EXPECT_EQ(DrawColourMatrixEffect(matrix), 0u);
  EXPECT_TRUE(Recorded().empty());
}

// The fight's blur draws through the same group, softened by its amount and
// no colour (alpha 0); the tint wins while both are asked for, and the
// blur's 0 takes it away.
TEST_F(PostEffectsTest, TheColourMatrixDrawsTheFightsBlurWhileNoTintIsOn) {
  BuildWithEffects();
  auto* matrix = Effect<ColourMatrixEffect>(6);
  ASSERT_NE(matrix, nullptr);
  struct Case {
    bool tint;
    float blur;
    uint32_t drew;
    float amount, alpha;
  };
  const float colour[4] = {0.0f, 0.1f, 0.15f, 0.25f};
  for (const Case& c : {Case{false, 0.6f, 1, 0.6f, 0.0f}, Case{true, 0.6f, 1, 0.25f, 0.25f},
                        Case{false, 0.0f, 0, 0.0f, 0.0f}, Case{false, -1.0f, 0, 0.0f, 0.0f}}) {
    if (c.tint) SetScreenTint(0.25f, colour);
    SetScreenBlur(c.blur);
    ForgetRecorded();
    EXPECT_EQ(DrawColourMatrixEffect(matrix), c.drew) << c.tint << " " << c.blur;
    if (c.drew != 0) {
      const std::vector<RawRecord> constants = OfType(Recorded(), 26);
      ASSERT_EQ(constants.size(), 2u);
      EXPECT_EQ(constants[0].Register(0, 0), c.amount);
      EXPECT_EQ(constants[1].Register(0, 3), c.alpha);
    }
    ClearScreenTint();
    SetScreenBlur(0.0f);
  }
}

TEST_F(PostEffectsTest, TheFillDrawsOnAPositiveFourthWordOnly) {
  BuildWithEffects();
  auto* fill = Effect<MaterialFillEffect>(5);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->material.size.x, float(BackBufferWidth()));
  struct Row {
    float w;
    uint32_t drew;
  } rows[] = {{0.0f, 0}, {-0.0f, 0}, {-1.0f, 0}, {1e-30f, 1}, {2.0f, 1}};
  for (const Row& r : rows) {
    FillColour(*settings)[0] = 0.5f;
    FillColour(*settings)[3] = r.w;
    EXPECT_EQ(DrawMaterialFillEffect(fill), r.drew) << r.w;
    if (r.drew) {
      EXPECT_EQ(std::memcmp(fill->material.colour, FillColour(*settings), 16), 0);
    }
  }
}

TEST_F(PostEffectsTest, TheViewAlphaSaturatesAndNotANumberIsTheMostNegative) {
  EXPECT_EQ(ViewMaterialAlpha(1.0f), int32_t(kViewMaterialAlphaScale));
  EXPECT_EQ(ViewMaterialAlpha(0.5f), int32_t(0.5f * kViewMaterialAlphaScale));
  EXPECT_EQ(ViewMaterialAlpha(1e30f), INT32_MAX);
  EXPECT_EQ(ViewMaterialAlpha(-1e30f), INT32_MIN);
  EXPECT_EQ(ViewMaterialAlpha(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
  EXPECT_EQ(ViewMaterialAlpha(-0.9f / kViewMaterialAlphaScale), 0);  // toward zero
}

TEST_F(PostEffectsTest, TheStageMakesAndHandsBackTheEffectsResources) {
  LoadEffects();
  const uint32_t textures = Count(d3d::Op::CreateTexture), surfaces = Count(d3d::Op::CreateSurface);
  BuildStage();
  // Copy filter and view: one screen-sized texture each; blur: one quarter
  // surface; post-process: 17 textures and 5 surfaces.
  EXPECT_EQ(Count(d3d::Op::CreateTexture) - textures, 2u + 17u);
  EXPECT_EQ(Count(d3d::Op::CreateSurface) - surfaces, 1u + 5u);
  auto* copy = dynamic_cast<CopyFilterEffect*>(stage->effects[3]);
  ASSERT_NE(copy->copyTexture, nullptr);
  EXPECT_EQ(copy->copyTexture->width, uint32_t(BackBufferWidth()));
  EXPECT_EQ(copy->copyTexture->format, kCopyFilterTextureFormat);
  auto* view = dynamic_cast<ViewMaterialEffect*>(stage->effects[4]);
  EXPECT_EQ(view->viewTexture->format, kViewMaterialTextureFormat);
  EXPECT_NE(view->itemHandle.object, nullptr);
  auto* blur = dynamic_cast<SceneBlurEffect*>(stage->effects[1]);
  EXPECT_EQ(blur->blurTarget->width, uint32_t(BackBufferWidth() / 4));
  EXPECT_EQ(gScreenFilterEffect.load(), stage->effects[0]);
  // Tear-down hands the textures to list A (2) and the surfaces to list B (8).
  DeferredReleaseQueue* queue = gDeferredReleaseQueue;
  ASSERT_NE(queue, nullptr);
  const uint32_t a = queue->counts[2], b = queue->counts[8];
  ReleasePostEffectList(stage);
  EXPECT_EQ(queue->counts[2] - a, 2u + 17u);
  EXPECT_EQ(queue->counts[8] - b, 1u + 5u);
  EXPECT_EQ(gScreenFilterEffect.load(), nullptr);
  EXPECT_EQ(gScreenOffsetEffect.load(), nullptr);
  DrainReleaseLists(queue);
}

}  // namespace
