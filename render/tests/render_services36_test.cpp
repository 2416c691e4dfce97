// The match scene's rendering services over the recording device: the
// screen effect service's target chain, the fighter effect and star glare
// records, the off-screen view passes by pass mode with the job groups they
// re-run, and the shadow transforms' maths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/handlers.h"
#include "engine/math/matrix.h"
#include "render/passes/list_passes.h"
#include "render/passes/pass_data.h"
#include "render/services/offscreen_view_pass.h"
#include "render/services/render_service_list.h"
#include "render/services/screen_effect_service.h"
#include "render/tests/pass_test_support.h"
#include "sdk/d3d/d3d_device.h"

namespace {

using pass_test::PassWorld;
using pass_test::Raw;

// The record types, without the render context's own state records (types
// 3 and 4).
std::vector<uint32_t> Types(const std::vector<Raw>& records) {
  std::vector<uint32_t> out;
  for (const Raw& r : records)
    if (r.type != 3 && r.type != 4) out.push_back(r.type);
  return out;
}

size_t Count(const std::vector<uint32_t>& types, uint32_t type) {
  size_t n = 0;
  for (uint32_t t : types) n += t == type ? 1 : 0;
  return n;
}

class RenderServicesTest : public PassWorld {
 protected:
  void SetUp() override {
    PassWorld::SetUp();
    renderer->targetWidth = 1280;
    renderer->targetHeight = 720;
  }
  void TearDown() override {
    d3d::ClearBufferFailures();
    PassWorld::TearDown();
  }
  // The surfaces the device made, as {width, height, base tile}.
  std::vector<std::array<uint64_t, 3>> Surfaces() {
    std::vector<std::array<uint64_t, 3>> out;
    for (const d3d::RecordedCall& c : Calls())
      if (c.op == d3d::Op::CreateSurface) out.push_back({c.Arg(0), c.Arg(1), c.Arg(4)});
    return out;
  }
};

TEST_F(RenderServicesTest, A1280By720DisplayMakesTheFourSetsAndClearsThemOnce) {
  ScreenEffectService service(22, 0);
  sink->Clear();
  ClearRecords();
  CreateScreenEffectTargets(&service);
  EXPECT_EQ(service.targetWidth, 1280);
  EXPECT_EQ(service.targetHeight, 720);
  EXPECT_EQ(service.ready.load(), 1u);
  const auto surfaces = Surfaces();
  ASSERT_EQ(surfaces.size(), 7u);
  EXPECT_EQ(surfaces[0], (std::array<uint64_t, 3>{640, 360, 0}));
  EXPECT_EQ(surfaces[1], (std::array<uint64_t, 3>{640, 360, 184}));
  EXPECT_EQ(surfaces[2], (std::array<uint64_t, 3>{160, 90, 0}));
  EXPECT_EQ(surfaces[3], (std::array<uint64_t, 3>{160, 90, 12}));
  EXPECT_EQ(surfaces[5], (std::array<uint64_t, 3>{640, 360, 184}));
  EXPECT_EQ(surfaces[6], (std::array<uint64_t, 3>{320, 180, 0}));  // set D: no depth surface
  const std::vector<uint32_t> types = Types(Recorded());
  std::vector<uint32_t> expected = {36, 52, 53, 53, 38, 36, 52};
  for (int i = 0; i < 16; ++i) expected.push_back(53);
  for (uint32_t t : {38, 36, 52, 53, 53, 53, 53, 38, 36, 52, 53, 53, 38}) expected.push_back(t);
  EXPECT_EQ(types, expected);
}

TEST_F(RenderServicesTest, AFailedCreationLeavesTheServiceNotReady) {
  ScreenEffectService service(22, 0);
  d3d::InjectBufferFailure(d3d::BufferFailure::CreateSurface, 1, 3);
  CreateScreenEffectTargets(&service);
  EXPECT_EQ(service.ready.load(), 0u);
  ClearRecords();
  RunFighterEffects(&service);
  EXPECT_TRUE(Recorded().empty());
}

// The service's glare is the game's fixed description: each of its star
// lines is smeared in its passes through the ping-pong slots into a slot of
// its own, and the merge averages the lines into slot 0, which the
// composite samples. The definition freezes at the first build: a changed
// definition is undone at the next.
TEST_F(RenderServicesTest, TheFighterGlareIsTheConfiguredStarInItsSlots) {
  ScreenEffectService service(22, 0);
  CreateScreenEffectTargets(&service);
  ASSERT_EQ(service.ready.load(), 1u);
  const auto glare = [&] {
    ClearRecords();
    BuildStarGlare(&service, 160, 90);
    std::vector<std::string> out;
    for (const Raw& r : Recorded()) {
      if (r.type == 8) {
        using L = CmdBeginPassByNameLayout;
        out.push_back(std::string("begin ") + LoadField(r.r, L::technique) + " " +
                      std::to_string(LoadField(r.r, L::pass)));
      } else if (r.type == 53) {
        d3d::Texture* t = LoadField(r.r, CmdResolveLayout::destTexture);
        for (uint32_t k = 0; k < 8; ++k) {
          if (t == service.eighthColourTextures[k]) out.push_back("colour " + std::to_string(k));
          if (t == service.eighthDepthTextures[k]) out.push_back("depth " + std::to_string(k));
        }
      }
    }
    return out;
  };
  const uint32_t lines = kFixedGlareDescription.count;
  const int32_t passes = int32_t(kFixedGlareDescription.entryWord);
  ASSERT_GT(lines * uint32_t(passes), 1u);  // the merge runs
  std::vector<std::string> expected = {std::string("begin ") + kStarProgramNameB + " 0"};
  for (uint32_t k = 0; k < lines; ++k) {
    for (int32_t p = 0; p < passes; ++p) {
      const uint32_t slot = p == passes - 1 ? 3 + k : (p % 2 == 0 ? 1 : 2);
      expected.push_back("colour " + std::to_string(slot));
      expected.push_back("depth " + std::to_string(slot));
    }
  }
  expected.push_back(std::string("begin ") + kMergeProgramName + " " + std::to_string(lines - 1));
  expected.push_back("colour 0");
  expected.push_back("depth 0");
  EXPECT_EQ(glare(), expected);
  service.glareDefinition.count = 1;
  EXPECT_EQ(glare(), expected);
  EXPECT_EQ(service.glareDefinition.count, lines);
  // Every quad of the glare draws with the quad vertex's declaration.
  ClearRecords();
  BuildStarGlare(&service, 160, 90);
  const std::vector<Raw> declarations = Records(5);
  ASSERT_FALSE(declarations.empty());
  for (const Raw& r : declarations) {
    HandleRef ref = LoadField(r.r, CmdHandleRefLayout::object);
    EXPECT_NE(ResolveHandle(&ref), nullptr);
  }
}

// The sample colours of the glare's eight samples: the named spaced set's
// fixed table, warm and cool tints of the data header's six constants.
const Vector4 kGlareSampleColours[8] = {
    {kSpacedSetTintHalf, kSpacedSetTintHalf, kSpacedSetTintHalf, kMatrixZero},
    {kSpacedSetTintBright, kSpacedSetTintLow, kSpacedSetTintLow, kMatrixZero},
    {kMatrixOne, kSpacedSetTintFaint, kSpacedSetTintFaint, kMatrixZero},
    {kSpacedSetTintHalf, kSpacedSetTintFaint, kSpacedSetTintMid, kMatrixZero},
    {kSpacedSetTintFaint, kSpacedSetTintFaint, kMatrixOne, kMatrixZero},
    {kSpacedSetTintFaint, kSpacedSetTintLow, kSpacedSetTintFull, kMatrixZero},
    {kSpacedSetTintFaint, kSpacedSetTintMid, kSpacedSetTintFaint, kMatrixZero},
    {kSpacedSetTintLow, kSpacedSetTintHalf, kSpacedSetTintLow, kMatrixZero},
};

// The constructor configures the glare from the game's fixed description:
// its name, its streaks with their inclinations spread evenly round the
// circle after the definition's own, and the fixed colour table.
TEST_F(RenderServicesTest, TheConstructedServicesGlareIsTheFixedDescriptionWithTheFixedColours) {
  ScreenEffectService service(22, 0);
  const NamedSpacedSet& g = service.glareDefinition;
  EXPECT_STREQ(g.name, kGlareName);
  ASSERT_EQ(GlareStarLineCount(g), kGlareStarLines);
  const float step = kSpacedSetSpanB * (kSpacedSetSpanA / float(kGlareStarLines));
  for (uint32_t k = 0; k < kGlareStarLines; ++k) {
    const StarLine line = GlareStarLine(g, k);
    EXPECT_EQ(line.passes, kGlarePasses);
    EXPECT_EQ(line.sampleLength, kGlareSampleLength);
    EXPECT_EQ(line.attenuation, kGlareAttenuation);
    EXPECT_EQ(line.inclination, float(k) * step);
  }
  // The four streaks of the cross: a quarter turn apart.
  EXPECT_FLOAT_EQ(GlareStarLine(g, 1).inclination, std::numbers::pi_v<float> / 2.0f);
  EXPECT_EQ(GlareInclination(g), kGlareInclination);
  EXPECT_EQ(g.wordD, kGlareWord);
  EXPECT_EQ(GlareAltProgram(g), kGlareAltProgram);
  for (uint32_t s = 0; s < 8; ++s)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GlareColours(g)[s][i], kGlareSampleColours[s][i]) << s << " " << i;
}

// What the star passes send the shader: each sample's weight is its fixed
// table colour, moved towards the white level, times the sample's fall-off.
TEST_F(RenderServicesTest, TheGlaresSampleWeightsCarryTheFixedColours) {
  ScreenEffectService service(22, 0);
  CreateScreenEffectTargets(&service);
  ASSERT_EQ(service.ready.load(), 1u);
  ClearRecords();
  BuildStarGlare(&service, 160, 90);
  std::vector<float> weights;
  for (const Raw& r : Records(26))
    if (LoadField(r.r, CmdConstantBlockLayout::firstRegister) == 16) {
      weights = RegisterFloats(r);
      break;
    }
  ASSERT_EQ(weights.size(), 32u);
  // One pass per streak: colour table row 0, level 1.
  ASSERT_EQ(kGlarePasses, 1);
  for (uint32_t s = 0; s < 8; ++s) {
    Vector4 c{};
    for (int i = 0; i < 3; ++i) {
      const float colour = kGlareSampleColours[s][i];
      const float t = colour + kRatioStep * (kWhiteLevel - colour);
      c[i] = kWhiteLevel + kBlend * (t - kWhiteLevel);
    }
    const float* w = &weights[4 * s];
    if (s == 0) {  // no fall-off at the centre
      for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(w[i], kBlend * c[i]) << i;
    }
    ASSERT_GT(w[0], 0.0f) << s;
    EXPECT_NEAR(w[1] / w[0], c.y / c.x, 1e-5f) << s;
    EXPECT_NEAR(w[2] / w[0], c.z / c.x, 1e-5f) << s;
    EXPECT_EQ(w[3], 0.0f) << s;
  }
}

TEST_F(RenderServicesTest, TheFighterPassWritesNothingWhileOffAndTogglesItsParity) {
  ScreenEffectService service(22, 0);
  CreateScreenEffectTargets(&service);
  service.params.effectOn = 0;
  ClearRecords();
  RunFighterEffects(&service);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(service.runParity, 0u);
  service.params.effectOn = 1;
  service.params.onePerRun = 1;
  for (auto& r : service.params.records) r.glareEnabled = 0;
  ClearRecords();
  RunFighterEffects(&service);
  const std::vector<uint32_t> one = Types(Recorded());
  EXPECT_EQ(service.runParity, 1u);
  service.params.onePerRun = 0;
  ClearRecords();
  RunFighterEffects(&service);
  const std::vector<uint32_t> both = Types(Recorded());
  EXPECT_GT(both.size(), one.size());
  EXPECT_EQ(Count(both, 18), 4u);  // composite and quarter quad per fighter
  EXPECT_EQ(service.runParity, 0u);
  EXPECT_EQ(SelectEffectRecord(&service, nullptr), 2);
  int32_t actor = 0;
  EXPECT_EQ(SetEffectDrawConstant(&service, &actor, 4, 2.0), 1);  // index outside: nothing stored
  EXPECT_EQ(SetEffectDrawConstant(&service, &actor, 1, 0.1), 1);
  EXPECT_EQ(service.params.records[0].drawConstantA[1], 0.1f);  // rounded to single precision
}

// A job handler that counts its runs.
class CountingJob : public JobHandler {
 public:
  explicit CountingJob(HandlerGroup g) : JobHandler(g, 1) {}
  void Run() override { ++runs; }
  int runs = 0;
};

class OffscreenPassTest : public RenderServicesTest {
 protected:
  void SetUp() override {
    RenderServicesTest::SetUp();
    CreateEventDispatcher(16);
    ConfigureEventDispatcher(40, 40, 8, 8, 8);
    pass_ = new OffscreenViewPass(22, 0);
    CreateOffscreenTargets(pass_);
    ASSERT_EQ(pass_->resourceState.load(), 1u);
  }
  void TearDown() override {
    delete pass_;
    Drain();
    DestroyEventDispatcher();
    InGameFlowMode = 0;
    RenderServicesTest::TearDown();
  }
  std::vector<uint32_t> Run() {
    ClearRecords();
    OffscreenViewPassJobRun(pass_);
    return Types(Recorded());
  }
  OffscreenViewPass* pass_ = nullptr;
};

TEST_F(OffscreenPassTest, PassModesSelectThePasses) {
  pass_->passMode = 2;
  EXPECT_TRUE(Run().empty());
  pass_->passMode = 0;
  const std::vector<uint32_t> a = {37, 40, 36, 39, 52, 53, 36, 39, 52, 49, 49};
  EXPECT_EQ(Run(), a);
  EXPECT_EQ(GetRenderSettingA(state), pass_->depthTexture);
  pass_->passMode = 1;
  const std::vector<uint32_t> c = {37, 40, 36, 39, 52, 53, 36, 39, 49, 49};
  EXPECT_EQ(Run(), c);
  EXPECT_EQ(GetRenderSettingB(state), pass_->secondTexture);
  EXPECT_EQ(GetRenderViewTargetWidth(state), 1024.0f);
  pass_->diagramEnabled = 1;
  const std::vector<uint32_t> all = Run();
  EXPECT_EQ(all.size(), a.size() + 11 + c.size());
  pass_->resolveMode = 2;
  pass_->diagramEnabled = 0;
  EXPECT_EQ(Count(Run(), 53), 0u);  // no resolve
  // The fetches' references go back whatever the words hold while it records.
  EXPECT_EQ(Count(Run(), 49), 2u);
}

TEST_F(OffscreenPassTest, TheGroupModesReRunTheirJobGroups) {
  CountingJob g3(3), g13(13), g19(19), g25(25), g34(34);
  struct Case {
    uint32_t groupMode, flowMode;
    int a3, a13, a25, a34;
  };
  for (const Case c :
       {Case{0, 0, 1, 1, 1, 1}, Case{1, 0, 0, 1, 0, 1}, Case{2, 0, 0, 1, 1, 1}, Case{0, 1, 1, 1, 1, 0}}) {
    for (CountingJob* j : {&g3, &g13, &g19, &g25, &g34}) j->runs = 0;
    pass_->groupMode = c.groupMode;
    InGameFlowMode = c.flowMode;
    RunOffscreenPassGroups(pass_);
    EXPECT_EQ(g3.runs, c.a3) << c.groupMode;
    EXPECT_EQ(g13.runs, c.a13) << c.groupMode;
    EXPECT_EQ(g19.runs, c.a13) << c.groupMode;
    EXPECT_EQ(g25.runs, c.a25) << c.groupMode;
    EXPECT_EQ(g34.runs, c.a34) << c.groupMode << c.flowMode;
  }
}

TEST_F(OffscreenPassTest, TheShadowTransformsPublishByPassMode) {
  const auto counters = [&] {
    return std::vector<uint32_t>{state->records[0].counter, state->records[1].counter};
  };
  for (uint32_t i = 0; i < 2; ++i) state->records[i].counter = 4 + i;
  pass_->resourceState = 0;
  UpdateShadowTransforms(pass_);
  EXPECT_EQ(counters(), (std::vector<uint32_t>{4, 5}));  // nothing before the targets exist
  pass_->resourceState = 1;
  pass_->passMode = 2;
  UpdateShadowTransforms(pass_);
  EXPECT_EQ(counters(), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(GetRenderViewTargetWidth(state), 0.0f);
  pass_->passMode = 0;
  pass_->optionFlags = 0;
  pass_->lightAngles[0] = pass_->lightAngles[1] = 0.0f;
  SetRenderSettingC(state, 1);
  UpdateShadowTransforms(pass_);
  EXPECT_EQ(GetRenderSettingC(state), 0u);
  EXPECT_EQ(GetRenderViewTargetHeight(state), 1024.0f);
  EXPECT_EQ(RenderViewMatrixB(state)->at(0, 0), 1.0f);
  EXPECT_EQ(pass_->lightDirection.z, 1.0f);
  const float length = std::fabs(pass_->lightOffset.z);  // the offset lies on the z axis
  EXPECT_EQ(GetRenderViewLightNear(state), length - 500.0f);
  EXPECT_EQ(GetRenderViewLightFar(state), length + 500.0f);
  pass_->targetWidth = 0xFFFFFFFFu;
  UpdateShadowTransforms(pass_);
  EXPECT_EQ(GetRenderViewTargetWidth(state), 4294967296.0f);
  pass_->targetWidth = 1024;
  // The warp from the camera of the world: finite everywhere.
  pass_->passMode = 1;
  pass_->optionFlags = 1;
  pass_->lightAngles[0] = 1.0f;
  pass_->lightAngles[1] = 0.5f;
  UpdateShadowTransforms(pass_);
  EXPECT_EQ(GetRenderSettingC(state), 1u);
  EXPECT_EQ(std::memcmp(RenderViewMatrixB(state), &pass_->trapezoidMatrix, sizeof(Matrix4)), 0);
  for (float e : RenderViewMatrixB(state)->m) EXPECT_TRUE(std::isfinite(e));
  for (const Vector4& c : pass_->warpedCorners) EXPECT_FALSE(std::isnan(c.x) || std::isnan(c.y));
}

// The light looks at its focus point: whatever its angles, the focus lies
// inside the light's view, in the middle of its depth range.
TEST_F(OffscreenPassTest, TheLightSeesItsFocusPointInTheMiddleOfItsRange) {
  pass_->passMode = 0;
  pass_->optionFlags = 0;
  const float angles[][2] = {{0.0f, 0.0f}, {kLightAngleA, kLightAngleB}, {0.9f, 0.4f}};
  for (const auto& a : angles) {
    pass_->lightAngles[0] = a[0];
    pass_->lightAngles[1] = a[1];
    UpdateShadowTransforms(pass_);
    Vector4 focus{0.0f, 0.0f, 0.0f, 1.0f};
    TransformVectorByTranspose(&focus, pass_->lightViewMatrix);
    EXPECT_NEAR(focus.z, std::fabs(pass_->lightOffset.z), 1e-3f) << a[0];
    TransformVectorByTranspose(&focus, pass_->lightProjection);
    ASSERT_GT(focus.w, 0.0f);
    EXPECT_LT(std::fabs(focus.x / focus.w), 1.0f);
    EXPECT_LT(std::fabs(focus.y / focus.w), 1.0f);
    EXPECT_GT(focus.z / focus.w, 0.0f);
    EXPECT_LT(focus.z / focus.w, 1.0f);
  }
}

// The map the service renders is the one the scene's model passes bind (on
// the settings slot, 12), drawn from the light: in warp mode the second map, in plain mode the
// first; once the service is gone no map of its own is bound any more.
TEST_F(OffscreenPassTest, TheSceneModelPassBindsTheServicesShadowMap) {
  AddEffect(kSharedMaterialName, 8);
  fixtures::ModelNodeDataSpec recipe;
  recipe.batches = {fixtures::SimpleModelBatch(3, kSharedMaterialName)};
  ModelRenderNode* node = MakeNode(recipe);
  ModelRenderNode* list[] = {node};
  const auto boundMaps = [&] {
    std::vector<d3d::Texture*> out;
    for (const Raw& r : Records(35))
      if (LoadField(r.r, CmdSetTextureLayout::sampler) == kSettingsTextureSlot)
        out.push_back(LoadField(r.r, CmdSetTextureLayout::texture));
    return out;
  };
  struct Case {
    uint32_t passMode;
    d3d::Texture* OffscreenViewPass::*map;
  };
  for (const Case c :
       {Case{1, &OffscreenViewPass::secondTexture}, Case{0, &OffscreenViewPass::depthTexture}}) {
    pass_->passMode = c.passMode;
    UpdateShadowTransforms(pass_);
    OffscreenViewPassJobRun(pass_);
    // The map is the scene from the light: the light's view-projection is
    // what the passes drew with, and what they publish.
    Matrix4 light;
    SdkMatrixMultiply(&light, pass_->lightViewMatrix, pass_->lightProjection);
    EXPECT_EQ(std::memcmp(RenderViewMatrixA(state), &light, sizeof light), 0) << c.passMode;
    ClearRecords();
    DrawPassObjectBatches(list, 1);
    EXPECT_EQ(boundMaps(), std::vector<d3d::Texture*>{pass_->*c.map}) << c.passMode;
  }
  delete pass_;
  pass_ = nullptr;
  ClearRecords();
  DrawPassObjectBatches(list, 1);
  EXPECT_TRUE(boundMaps().empty());
}

TEST(ShadowMaths, LinesAndDistances) {
  Vector4 out;
  IntersectLines2D(&out, {0, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1});
  EXPECT_EQ(out.x, 0.5f);
  EXPECT_EQ(out.y, 0.5f);
  EXPECT_EQ(out.w, 1.0f);
  IntersectLines2D(&out, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1});
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, 0.0f);
  EXPECT_EQ(PointLineDistanceSq({0, 1, 0, 1}, {0, 0, 0, 1}, {2, 0, 0, 1}), 1.0f);
  EXPECT_EQ(PointLineDistanceSq({3, 4, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}), 25.0f);
  EXPECT_EQ(OffscreenTiles(1000, 1000), 819u);
  EXPECT_EQ(OffscreenTiles(1024, 1024), 832u);
  EXPECT_EQ(EdramTiles(640, 360), 184u);
  EXPECT_EQ(EdramTiles(160, 90), 12u);
}

TEST_F(RenderServicesTest, TheListMakesBothServicesAndDeletesThem) {
  CreateRenderServiceList();
  ASSERT_NE(gRenderServiceList, nullptr);
  EXPECT_EQ(OffscreenViewPassInstance.load(), gRenderServiceList->viewPass);
  EXPECT_EQ(ScreenEffectServiceInstance.load(), gRenderServiceList->screenEffects);
  EXPECT_EQ(JobEnabled(gRenderServiceList->viewPass), 0u);
  DeleteRenderServiceList();
  EXPECT_EQ(OffscreenViewPassInstance.load(), nullptr);
  EXPECT_EQ(ScreenEffectServiceInstance.load(), nullptr);
  Drain();
}

}  // namespace
