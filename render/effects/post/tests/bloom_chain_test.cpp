// The scene post-process effect and its bloom chain on the recording
// device: the targets it creates and hands back, the composite's switch
// mask as its pass number with the bindings and constants it selects, the
// alternating adaptation textures, the measure's shrinking viewports, the
// streaks' targets, the Gaussian kernels and the chain's switches.
#include "render/effects/post/bloom_chain.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "render/context/deferred_release_queue.h"
#include "render/context/render_interface.h"
#include "render/effects/post/effect_support.h"
#include "render/effects/post/scene_post_process_effect.h"
#include "render/effects/post/tests/post_effect_test_support.h"
#include "render/services/screen_effect_service.h"
#include "render/services/screen_quads.h"
#include "render/views/view_camera.h"

namespace {

using namespace post_settings;

// Gives each test a world with loaded effects and an empty slot for one post-process effect. A
// test changes the back-buffer size before it makes the effect, because the constructor sizes the
// targets.
class BloomChainTest : public PostEffectWorld {
 protected:
  // The base world comes up first, and the effects are loaded before a test constructs anything,
  // since the constructor binds its shaders by name.
  void SetUp() override {
    PostEffectWorld::SetUp();
    LoadEffects();
  }
  // The order matters: the thread's view is reset first because tests point it at a camera on
  // their own stack, which is gone by now. Deleting the effect queues its resources, so the queues
  // are drained after it and before the base world goes down.
  void TearDown() override {
    if (Renderer* r = renderer) MultiplyThreadMatrix(r, nullptr);
    if (effect) DeleteScenePostProcessEffect(effect, 1);
    if (DeferredReleaseQueue* queue = gDeferredReleaseQueue) {
      DrainReleaseLists(queue);
      DrainCompositeReleaseLists(queue);
    }
    PostEffectWorld::TearDown();
  }
  // Construction leaves records and device calls behind; both are dropped so that a test counts
  // just what it causes itself. The effect has no owning stage here.
  ScenePostProcessEffect* Make() {
    effect = NewHeapObject<ScenePostProcessEffect>(nullptr);
    ForgetRecorded();
    sink->Clear();
    return effect;
  }
  // Returns the records of this one draw, as older ones are forgotten first.
  std::vector<RawRecord> Run() {
    ForgetRecorded();
    DrawScenePostProcessEffect(effect);
    return Recorded();
  }
  // The member hides the namespace function of the same name, so the call must stay qualified;
  // unqualified it would call itself without end.
  void SetFloat(uint32_t& word, float value) { post_settings::SetFloat(word, value); }

  ScenePostProcessEffect* effect = nullptr;
};

// Width and height are rounded down to multiples of 8: 1283 = 160 * 8 + 3 gives 1280 and 725 = 90
// * 8 + 5 gives 720. The bloom targets are an eighth of that, 160 x 90.
TEST_F(BloomChainTest, TheTargetsAreMadeInOrderAndTheFiveTexturesCleared) {
  renderer->presentParameters.backBufferWidth = 1283;
  renderer->presentParameters.backBufferHeight = 725;
  effect = NewHeapObject<ScenePostProcessEffect>(nullptr);
  const BloomChain& chain = effect->chain;
  EXPECT_EQ(chain.width, 1280);
  EXPECT_EQ(chain.height, 720);
  EXPECT_EQ(chain.targetsReady, 1u);
  struct Made {
    d3d::Op op;
    uint64_t width, height, format;
    bool operator==(const Made&) const = default;
  };
  std::vector<Made> made;
  std::vector<uint64_t> locked;
  for (const auto& c : Calls()) {
    // The format sits in a different argument for each call: the fifth of CreateTexture, the third
    // of CreateSurface.
    if (c.op == d3d::Op::CreateTexture) made.push_back({c.op, c.Arg(0), c.Arg(1), c.Arg(4)});
    if (c.op == d3d::Op::CreateSurface) made.push_back({c.op, c.Arg(0), c.Arg(1), c.Arg(2)});
    // A clear shows up as a lock of the texture, so the list of locked objects tells which
    // textures were cleared and in what order.
    if (c.op == d3d::Op::LockRect) locked.push_back(c.Arg(0));
  }
  const auto tex = [](uint64_t w, uint64_t h, uint64_t f) { return Made{d3d::Op::CreateTexture, w, h, f}; };
  const auto sur = [](uint64_t w, uint64_t h, uint64_t f) { return Made{d3d::Op::CreateSurface, w, h, f}; };
  std::vector<Made> expected = {
      tex(64, 64, kBloomFloatFormat),   sur(64, 64, kBloomFloatFormat),   tex(16, 16, kBloomFloatFormat),
      tex(16, 16, kBloomFloatFormat),   sur(16, 16, kBloomFloatFormat),   tex(160, 90, kBloomColourFormat),
      sur(160, 90, kBloomColourFormat), tex(160, 90, kBloomColourFormat), sur(160, 90, kBloomColourFormat),
  };
  // The extra textures share a single surface, made after them; they are filled by resolving that
  // surface into one after another.
  for (uint32_t i = 0; i < kBloomExtraTextures; ++i) expected.push_back(tex(160, 90, kBloomColourFormat));
  expected.push_back(sur(160, 90, kBloomColourFormat));
  EXPECT_EQ(made, expected);
  const std::vector<uint64_t> cleared = {d3d::PtrArg(chain.adaptTextureA), d3d::PtrArg(chain.adaptTextureB),
                                         d3d::PtrArg(chain.bloomSourceTexture),
                                         d3d::PtrArg(chain.bloomBlurTexture),
                                         d3d::PtrArg(chain.measureTexture)};
  EXPECT_EQ(locked, cleared);
  for (const d3d::Rect& r : chain.rects) EXPECT_EQ(r.right, int32_t(kBloomMeasureSize));
  // Preset 4 with its view entry.
  EXPECT_STREQ(chain.preset.presetName, kEffectPresetTableA[kScenePostProcessPreset].name);
  EXPECT_EQ(
      chain.preset.presetView.directionCount,
      uint32_t(kEffectPresetTableB[kEffectPresetTableA[kScenePostProcessPreset].viewEntry].directionCount));
  // The composite's shader is the adaptation's.
  EXPECT_EQ(effect->compositeShader.handle, chain.adaptShader.handle);
  EXPECT_NE(effect->compositeShader.object, nullptr);
  // The constructor copies the pointer itself, so both fields name the same surface object.
  EXPECT_EQ(effect->defaultColourSurface, renderer->colourSurface);
}

// Deletion does not free the device objects at once but puts them on the deferred queue, textures
// on list 2 and surfaces on list 8, where their order can be read.
TEST_F(BloomChainTest, DeletionHandsTheResourcesBackInTheChainsOrder) {
  Make();
  DeferredReleaseQueue* queue = gDeferredReleaseQueue;
  ASSERT_NE(queue, nullptr);
  // Emptied beforehand, so that afterwards the lists hold nothing but what this deletion adds.
  DrainReleaseLists(queue);
  // A copy by value, because the effect's memory is gone after the deletion. Its pointers are
  // compared and not followed.
  const BloomChain chain = effect->chain;
  DeleteScenePostProcessEffect(effect, 1);
  effect = nullptr;
  std::vector<void*> textures, surfaces;
  for (const auto& e : queue->lists[2]) textures.push_back(e.item);
  for (const auto& e : queue->lists[8]) surfaces.push_back(e.item);
  std::vector<void*> expectedTextures = {chain.measureTexture, chain.adaptTextureA, chain.adaptTextureB,
                                         chain.bloomSourceTexture, chain.bloomBlurTexture};
  for (d3d::Texture* t : chain.extraTextures) expectedTextures.push_back(t);
  EXPECT_EQ(textures, expectedTextures);
  EXPECT_EQ(surfaces, (std::vector<void*>{chain.measureTarget, chain.adaptTarget, chain.bloomSourceTarget,
                                          chain.bloomBlurTarget, chain.extraTarget}));
}

// A width of 7 rounds down to 0, and with one side at 0 no targets are made, although the height
// is still large enough.
TEST_F(BloomChainTest, UnderEightPixelsTheChainIsNotMadeAndTheEffectRunsNothing) {
  renderer->presentParameters.backBufferWidth = 7;
  Make();
  EXPECT_EQ(effect->chain.width, 0);
  EXPECT_EQ(effect->chain.targetsReady, 0u);
  EXPECT_EQ(effect->chain.bloomSourceTexture, nullptr);
  // Bloom is switched on so that the empty recording comes from the missing targets and not from a
  // chain with its switches off.
  BloomEnable(*settings) = 1;
  EXPECT_EQ(DrawScenePostProcessEffect(effect), 0u);
  EXPECT_TRUE(Recorded().empty());
}

// The composite pass's technique record: its pass number is the mask.
TEST_F(BloomChainTest, TheSwitchMaskIsThePassAndSelectsTheUploadsAndBindings) {
  Make();
  ViewCamera camera;
  // One element off the diagonal is made distinct, so a matrix sent without transposing would show
  // 7 in the wrong place.
  camera.viewProjection.m[1] = 7.0f;
  aux.constant = Vector4{1, 2, 3, 4};
  std::array<d3d::Texture*, 4> auxTextures{};
  for (auto& t : auxTextures) t = renderer->device->CreateTexture(4, 4, 1, 0, d3d::kFormatA8R8G8B8, 0, 0, 0);
  for (int i = 0; i < 4; ++i) aux.textures[i] = auxTextures[i];
  // One row per switch alone, two rows where a switch lacks its view, and one with everything on.
  // Mask 63 is 1 + 2 + 4 + 8 + 16 + 32. Both lists are in recording order: the chain's samplers 7,
  // 8, 9 precede sampler 0, and the colour registers 27, 29, 30 precede the bloom's 31 and 32.
  struct Row {
    uint32_t range, view, bloom, adaptB, adaptA, colour, auxEnable;
    uint32_t mask;
    std::vector<uint32_t> registers;  // the constant registers uploaded after register 5
    std::vector<uint32_t> samplers;   // the samplers bound
  } rows[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, {}, {0}},
      {1, 0, 0, 0, 0, 0, 0, 0, {}, {0}},  // no view: no range blend
      {1, 1, 0, 0, 0, 0, 0, 1, {20, 21}, {0, 2, 3, 6}},
      {0, 0, 1, 0, 0, 0, 0, 2, {31, 32}, {7, 8, 9, 0}},
      {0, 0, 0, 1, 0, 0, 0, 4, {}, {7, 8, 9, 0}},
      {0, 0, 0, 0, 1, 0, 0, 8, {33}, {7, 8, 9, 0}},
      {0, 0, 0, 0, 0, 1, 0, 16, {27, 29, 30}, {0, 3}},
      {0, 0, 0, 0, 0, 0, 1, 0, {}, {0}},  // no view: no auxiliary textures
      {0, 1, 0, 0, 0, 0, 1, 32, {34, 35}, {0, 3, 10, 11, 12, 13}},
      {1,
       1,
       1,
       1,
       1,
       1,
       1,
       63,
       {20, 21, 27, 29, 30, 31, 32, 33, 34, 35},
       {7, 8, 9, 0, 2, 3, 6, 10, 11, 12, 13}},
  };
  for (const Row& r : rows) {
    // Each row starts from nothing, so a switch left on by the row before cannot add to the mask.
    SwitchEverythingOff();
    RangeEnable(*settings) = int32_t(r.range);
    BloomEnable(*settings) = r.bloom;
    AdaptationB(*settings) = r.adaptB;
    AdaptationA(*settings) = r.adaptA;
    ColourBlockEnable(*settings) = r.colour;
    aux.enable = r.auxEnable;
    // Sets the calling thread's view for the row, or takes it away with null.
    MultiplyThreadMatrix(renderer, r.view ? &camera : nullptr);
    ForgetRecorded();
    CompositeScenePostProcess(effect);
    const std::vector<RawRecord> records = Recorded();
    // Type 8 is the record that opens a technique pass. Exactly one is required before it is read,
    // since an empty list has no first element.
    const std::vector<RawRecord> techniques = OfType(records, 8);
    ASSERT_EQ(techniques.size(), 1u) << r.mask;
    EXPECT_EQ(techniques[0].Field(CmdBeginPassByNameLayout::pass), r.mask);
    EXPECT_EQ(techniques[0].Field(CmdBeginPassByNameLayout::commit), 0u);
    std::vector<uint32_t> registers, samplers;
    // Word 16 holds the first register of an upload. Register 5 is left out because it is sent
    // whatever the mask is.
    for (const RawRecord& c : OfType(records, 26))
      if (c.Word(16) != 5) registers.push_back(c.Word(16));
    for (const RawRecord& b : OfType(records, 35)) samplers.push_back(b.Field(CmdSetTextureLayout::sampler));
    EXPECT_EQ(registers, r.registers) << r.mask;
    EXPECT_EQ(samplers, r.samplers) << r.mask;
    // Register 5 goes out twice, as a vertex and a pixel constant.
    EXPECT_EQ(OfType(records, 19).size(), 1u);
    EXPECT_EQ(OfType(records, 19)[0].Word(16), 5u);
    // The composite ends with the depth clear (then only the restored states).
    EXPECT_EQ(EffectTypes(records).back(), 52u);
  }
  // The view matrix goes out transposed.
  bool sawMatrix = false;
  // The records still present are those of the last row, the one with every switch on, so the
  // matrix upload must be among them.
  for (const RawRecord& c : OfType(Recorded(), 26)) {
    if (c.Word(16) != 35) continue;
    sawMatrix = true;
    EXPECT_EQ(c.Register(1, 0), 7.0f);  // element (0, 1) arrives as (1, 0)
  }
  EXPECT_TRUE(sawMatrix);
  for (d3d::Texture* t : auxTextures) t->Release();
}

// The auxiliary textures are the fighters' effect images: while the match's
// screen effect service draws them, its frame run hands them to the
// composite, which binds fighter 0's colour and depth and fighter 1's on
// samplers 10 to 13 with the effects' strength in register 34; while the
// service does not draw, and once it is gone, nothing of it is bound.
TEST_F(BloomChainTest, TheCompositeLaysTheFightersEffectImagesOverTheFrameWhileTheyAreDrawn) {
  // Drives the composite with the real screen effect service in place of hand-set auxiliary
  // textures, to check that the two agree on which image lands on which sampler.
  Make();
  ViewCamera camera;
  MultiplyThreadMatrix(renderer, &camera);
  auto* service = new ScreenEffectService(HandlerGroup(22), HandlerGroup(0));
  CreateScreenEffectTargets(service);
  ASSERT_EQ(service->ready.load(), 1u);
  struct Composite {
    std::map<uint32_t, d3d::Texture*> fighterSamplers;
    std::vector<float> register34;
  };
  // Runs one composite and keeps just what concerns the service: samplers 10 to 13 and the first
  // two words of register 34. Both stay empty when the auxiliary bit is off.
  const auto composite = [&] {
    ForgetRecorded();
    CompositeScenePostProcess(effect);
    Composite out;
    for (const RawRecord& b : OfType(Recorded(), 35)) {
      const uint32_t sampler = b.Field(CmdSetTextureLayout::sampler);
      if (sampler >= 10 && sampler <= 13)
        out.fighterSamplers[sampler] = b.Field(CmdSetTextureLayout::texture);
    }
    for (const RawRecord& c : OfType(Recorded(), 26))
      if (c.Word(16) == 34) out.register34 = {c.Register(0, 0), c.Register(0, 1)};
    return out;
  };
  // The samplers alternate colour and depth per fighter, whereas the service's auxiliary list has
  // both colours first; the composite's table swaps the middle two entries to get this order.
  const std::map<uint32_t, d3d::Texture*> images = {{10, service->fighterColourTextures[0]},
                                                    {11, service->fighterDepthTextures[0]},
                                                    {12, service->fighterColourTextures[1]},
                                                    {13, service->fighterDepthTextures[1]}};
  struct Case {
    const char* name;
    uint32_t job;
    int32_t effectOn;
    bool shown;
  };
  // Either switch alone is enough to hide the images: the service's job or the effect's own flag.
  // The shown case runs first, so the later two also prove that earlier images are withdrawn.
  for (const Case c :
       {Case{"drawn", 1, 1, true}, Case{"job off", 0, 1, false}, Case{"effect off", 1, 0, false}}) {
    SetScreenEffectEnabled(service, c.job);
    service->params.effectOn = c.effectOn;
    // The service passes its state on during its frame run, so the changed switches reach the
    // composite after this call.
    service->RunFrame();
    const Composite out = composite();
    if (c.shown) {
      EXPECT_EQ(out.fighterSamplers, images) << c.name;
      EXPECT_EQ(out.register34, (std::vector<float>{service->params.tailValue, 0.0f})) << c.name;
    } else {
      EXPECT_TRUE(out.fighterSamplers.empty()) << c.name;
      EXPECT_TRUE(out.register34.empty()) << c.name;
    }
  }
  // Switched back on before the deletion; otherwise the final check would pass just because the
  // last case had already hidden the images.
  SetScreenEffectEnabled(service, 1);
  service->params.effectOn = 1;
  service->RunFrame();
  delete service;
  EXPECT_TRUE(composite().fighterSamplers.empty());
}

TEST_F(BloomChainTest, TheRangeAndColourConstantsFollowTheSettings) {
  Make();
  ViewCamera camera;
  MultiplyThreadMatrix(renderer, &camera);
  RangeEnable(*settings) = 1;
  // The values are chosen so that a wrong pairing shows: f - d = 8 - 4 and e - g = 10 - 6 are both
  // 4, while the remaining words all differ.
  const float v[7] = {1.0f, 2.0f, 3.0f, 4.0f, 10.0f, 8.0f, 6.0f};  // a..g
  for (int i = 0; i < 7; ++i) SetFloat(RangeScalar(*settings, i), v[i]);
  ColourBlockEnable(*settings) = 1;
  for (int i = 0; i < 3; ++i) SetFloat(ColourBlockScalar(*settings, i), 0.5f + float(i));
  for (int i = 0; i < 5; ++i) SetFloat(ColourBlockWord(*settings, i), 10.0f + float(i));
  ForgetRecorded();
  CompositeScenePostProcess(effect);
  // Keyed by register number, so the checks do not depend on upload order; if a register were sent
  // twice, the later values would stand.
  std::map<uint32_t, std::array<float, 4>> uploaded;
  for (const RawRecord& c : OfType(Recorded(), 26))
    uploaded[c.Word(16)] = {c.Register(0, 0), c.Register(0, 1), c.Register(0, 2), c.Register(0, 3)};
  EXPECT_EQ(uploaded[20],
            (std::array<float, 4>{kMatrixOne / (8.0f - 4.0f), kMatrixOne / (10.0f - 6.0f), 3.0f, 1.0f}));
  EXPECT_EQ(uploaded[21], (std::array<float, 4>{8.0f, 6.0f, 2.0f, kMatrixZero}));
  EXPECT_EQ(uploaded[27], (std::array<float, 4>{0.5f, 1.5f, 2.5f, kMatrixOne}));
  EXPECT_EQ(uploaded[29], (std::array<float, 4>{10.0f, 11.0f, 12.0f, 13.0f}));
  EXPECT_EQ(uploaded[30], (std::array<float, 4>{11.0f, 12.0f, 13.0f, 14.0f}));
}

// All six words start nonzero, and the blend mode at 2, so they differ from the zeros the
// composite works with and a word that is not put back is noticed.
TEST_F(BloomChainTest, TheRunRestoresTheSixContextWords) {
  Make();
  RenderInterface* ri = gRenderInterface;
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetBlendMode(ri, 2);
  SetDepthWrite(ri, 1);
  SetDepthEnable(ri, 1);
  SetCullEnable(ri, 1);
  BloomEnable(*settings) = 1;
  Run();
  EXPECT_EQ(AlphaBlendEnable(ri), 1u);
  EXPECT_EQ(AlphaTestEnable(ri), 1u);
  EXPECT_EQ(BlendMode(ri), 2u);
  EXPECT_EQ(DepthWrite(ri), 1u);
  EXPECT_EQ(DepthEnable(ri), 1u);
  EXPECT_EQ(CullEnable(ri), 1u);
}

// Calls the chain directly, without the effect around it, so that nothing recorded by the
// composite can hide what the chain does.
TEST_F(BloomChainTest, WithItsThreeSwitchesOffTheChainRecordsNothing) {
  Make();
  ForgetRecorded();
  RunBloomChain(&effect->chain);
  EXPECT_TRUE(Recorded().empty());
  // Only the bloom: the chain runs, the adaptation does not swap.
  BloomEnable(*settings) = 1;
  // An adaptation step would exchange the two textures, so an unchanged pointer shows that it did
  // not run; the technique names checked below show the same from the recording.
  d3d::Texture* a = effect->chain.adaptTextureA;
  RunBloomChain(&effect->chain);
  EXPECT_EQ(effect->chain.adaptTextureA, a);
  bool adapt = false;
  for (const RawRecord& t : OfType(Recorded(), 8))
    adapt = adapt || std::strcmp(t.Field(CmdBeginPassByNameLayout::technique), kAdaptTechnique) == 0;
  EXPECT_FALSE(adapt);
  // It ends with the two raw blend states.
  const std::vector<RawRecord> states = OfType(Recorded(), 3);
  // Guards the index arithmetic below: with fewer than two state records, size - 2 would wrap
  // around.
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[states.size() - 2].Word(16), kBlendSourceState);
  EXPECT_EQ(states[states.size() - 2].Word(20), kBloomEndSourceBlend);
  EXPECT_EQ(states.back().Word(16), kBlendDestState);
  EXPECT_EQ(states.back().Word(20), kBloomEndDestBlend);
}

// Two frames are enough to see the swap: the texture written in frame 0 has to be the one read in
// frame 1, and the two frames must write different textures.
TEST_F(BloomChainTest, TheAdaptationTexturesAlternateFromFrameToFrame) {
  Make();
  AdaptationA(*settings) = 1;
  BloomChain* chain = &effect->chain;
  d3d::Texture* written[2] = {};
  d3d::Texture* read[2] = {};
  for (int frame = 0; frame < 2; ++frame) {
    ForgetRecorded();
    ASSERT_EQ(AdaptLuminance(chain, kAdaptRate), 1u);
    const std::vector<RawRecord> records = Recorded();
    // In order: set target, clear, two textures, begin pass, constants, quad, end pass, resolve.
    // The resolve comes last because it copies the finished target into the texture the next frame
    // reads.
    EXPECT_EQ(EffectTypes(records), (std::vector<uint32_t>{36, 52, 35, 35, 8, 26, 56, 9, 53}));
    read[frame] = OfType(records, 35)[0].Field(CmdSetTextureLayout::texture);
    written[frame] = OfType(records, 53)[0].Field(CmdResolveLayout::destTexture);
    EXPECT_EQ(OfType(records, 35)[1].Field(CmdSetTextureLayout::texture), chain->measureTexture);
    EXPECT_EQ(OfType(records, 26)[0].Word(16), 7u);
    EXPECT_EQ(OfType(records, 26)[0].Register(0, 0), kAdaptRate);
  }
  EXPECT_EQ(read[1], written[0]);  // frame n + 1 reads what frame n wrote
  EXPECT_NE(written[0], written[1]);
  // Without its shader: no swap, nothing recorded.
  effect->chain.adaptShader = HandleRef{0, nullptr};
  d3d::Texture* a = chain->adaptTextureA;
  ForgetRecorded();
  EXPECT_EQ(AdaptLuminance(chain, kAdaptRate), 0u);
  EXPECT_TRUE(Recorded().empty());
  // A swap without a draw would make the next frame read a texture nobody had written, so a
  // skipped step must leave the pair alone.
  EXPECT_EQ(chain->adaptTextureA, a);
}

// Brightness is measured by drawing the scene into ever smaller viewports of one target. After
// each step the drawn corner is resolved into the measure texture, which the following step
// samples.
TEST_F(BloomChainTest, TheMeasureShrinksItsViewportFrom64To1) {
  Make();
  BloomChain* chain = &effect->chain;
  // Switched off: nothing, and the same answer as a run.
  EXPECT_EQ(MeasureSceneBrightness(chain), 1u);
  EXPECT_TRUE(Recorded().empty());
  BlurSwitchMeasure(*settings) = 1;
  EXPECT_EQ(MeasureSceneBrightness(chain), 1u);
  const std::vector<RawRecord> records = Recorded();
  // One target record, then four steps of seven records: texture, viewport, begin, constants,
  // quad, end, resolve. The first step binds its source with record type 34, the scene, where the
  // later ones use 35 for the measure texture.
  EXPECT_EQ(EffectTypes(records),
            (std::vector<uint32_t>{36, 34, 33, 8,  26, 56, 9,  53, 35, 33, 8,  26, 56, 9, 53,
                                   35, 33, 8,  26, 56, 9,  53, 35, 33, 8,  26, 56, 9,  53}));
  const std::vector<RawRecord> viewports = OfType(records, 33);
  const std::vector<RawRecord> resolves = OfType(records, 53);
  const std::vector<RawRecord> quads = OfType(records, 56);
  // The quad's far texture corner per step. The first two steps read their whole source; the later
  // ones read just the part the step before filled, since the texture keeps its full size.
  const float corners[4] = {kMatrixOne, kMatrixOne, kMeasureCorner16, kMeasureCorner4};
  for (uint32_t i = 0; i < kMeasureSteps; ++i) {
    EXPECT_EQ(viewports[i].Field(CmdSetViewportLayout::width), kMeasureViewports[i]);
    EXPECT_EQ(viewports[i].Field(CmdSetViewportLayout::height), kMeasureViewports[i]);
    EXPECT_EQ(viewports[i].Field(CmdSetViewportLayout::maxZ), kMatrixOne);
    EXPECT_EQ(resolves[i].Field(CmdResolveLayout::sourceRect), &chain->rects[i]);
    EXPECT_EQ(resolves[i].Field(CmdResolveLayout::destTexture), chain->measureTexture);
    QuadBlockA block;
    // The quad's block starts 32 bytes into the record. It is copied out because a pointer into
    // raw bytes need not be aligned for the struct.
    std::memcpy(&block, quads[i].bytes + 32, sizeof block);
    EXPECT_EQ(block.uRight, corners[i]);
    EXPECT_EQ(block.vBottom, corners[i]);
  }
  // The record holds the address of the chain's member and not the surface itself, so the surface
  // is looked up through the chain when the record is used.
  EXPECT_EQ(OfType(records, 36)[0].Field(CmdSetRenderTargetLayout::variable), &chain->measureTarget);
  // The first pass's 3 x 3 taps.
  const RawRecord taps = OfType(records, 26)[0];
  // The nine taps run through registers 0 to 8 with the centre at 4, so the first, middle and last
  // registers pin down both the order and the signs.
  EXPECT_EQ(taps.Register(0, 0), -kMeasureTapB);
  EXPECT_EQ(taps.Register(0, 1), kMeasureTapA);
  EXPECT_EQ(taps.Register(4, 0), 0.0f);
  EXPECT_EQ(taps.Register(4, 1), kMatrixZero);
  EXPECT_EQ(taps.Register(8, 1), kMeasureTapB);
  // Without its shader the measure answers 0 and records nothing.
  chain->measureShader = HandleRef{0, nullptr};
  ForgetRecorded();
  EXPECT_EQ(MeasureSceneBrightness(chain), 0u);
  EXPECT_TRUE(Recorded().empty());
}

// Three directions with 3, 1 and 0 passes cover the chain of passes, the single pass and the empty
// direction. Passes before a direction's last go to x[1] and x[2], and the last one goes to x[4 +
// direction].
TEST_F(BloomChainTest, TheStreaksWriteEachDirectionThroughThePingPongTextures) {
  Make();
  BloomChain* chain = &effect->chain;
  PresetViewBlock& view = chain->preset.presetView;
  view.directionCount = 3;
  view.directions[0].passCount = 3;
  view.directions[1].passCount = 1;
  view.directions[2].passCount = 0;
  ForgetRecorded();
  EXPECT_EQ(RenderBloomStreaks(chain), 1u);
  std::vector<d3d::Texture*> destinations, sources;
  const std::vector<RawRecord> records = Recorded();
  for (const RawRecord& r : OfType(records, 53))
    destinations.push_back(r.Field(CmdResolveLayout::destTexture));
  d3d::Texture* const* x = chain->extraTextures;
  // Read as: x[0] from the clear, x[1], x[2] and x[4] from direction 0, x[5] from direction 1,
  // nothing from direction 2, and x[0] again from the combine.
  EXPECT_EQ(destinations, (std::vector<d3d::Texture*>{x[0], x[1], x[2], x[4], x[5], x[0]}));
  // Pass sources: the bloom source, then the texture just written.
  for (const RawRecord& r : OfType(records, 35))
    if (r.Field(CmdSetTextureLayout::sampler) == 0) sources.push_back(r.Field(CmdSetTextureLayout::texture));
  // Just the first four sources are compared, as the combine binds sampler 0 as well. Direction 1
  // starts over from the bloom source and does not continue from direction 0.
  EXPECT_EQ(std::vector<d3d::Texture*>(sources.begin(), sources.begin() + 4),
            (std::vector<d3d::Texture*>{chain->bloomSourceTexture, x[1], x[2], chain->bloomSourceTexture}));
  // The combine binds the three direction textures and asks for pass n - 1.
  const RawRecord combine = OfType(records, 8).back();
  EXPECT_STREQ(combine.Field(CmdBeginPassByNameLayout::technique), kStreakCombineTechnique);
  EXPECT_EQ(combine.Field(CmdBeginPassByNameLayout::pass), 2u);
  const RawRecord weights = OfType(records, 26).back();
  EXPECT_EQ(weights.Word(16), 16u);
  // The directions are averaged: each of the three gets a third, the empty one included.
  for (uint32_t d = 0; d < 3; ++d) EXPECT_EQ(weights.Register(d, 0), kMatrixOne / 3.0f);
  // Every pass's first sample: offset 0, weight factor A^0 = 1.
  const RawRecord firstWeights = OfType(records, 26)[1];
  // Each pass uploads its offsets first and its weights second, so records 0 and 1 belong to the
  // first pass of direction 0.
  const RawRecord firstOffsets = OfType(records, 26)[0];
  EXPECT_EQ(firstOffsets.Register(0, 0), 0.0f);
  EXPECT_EQ(firstOffsets.Register(0, 1), 0.0f);
  const Vector4& c = StreakColourTable[2][0];  // a three-pass direction's first pass reads row 2
  EXPECT_EQ(firstWeights.Register(0, 0), ((c.x * 1.0f) * kMatrixOne) * kStreakWeight);
  EXPECT_EQ(firstWeights.Register(0, 3), c.w);
}

TEST_F(BloomChainTest, StreakDataBeyondTheTexturesIsClampedAndSamplesOutsideAreCut) {
  Make();
  BloomChain* chain = &effect->chain;
  PresetViewBlock& view = chain->preset.presetView;
  // Both counts are set beyond what the chain accepts: 40 directions are cut to 8 and 9 passes to
  // 3, giving 1 + 24 + 1 = 26 resolves and combine pass 8 - 1 = 7.
  view.directionCount = 40;
  for (auto& d : view.directions) {
    d.passCount = 9;
    d.length = 1e6f;  // every sample past the first lies outside
  }
  ForgetRecorded();
  RenderBloomStreaks(chain);
  const std::vector<RawRecord> records = Recorded();
  // 8 directions of 3 passes, the clear and the combine.
  EXPECT_EQ(OfType(records, 53).size(), 1u + 8u * 3u + 1u);
  EXPECT_EQ(OfType(records, 8).back().Field(CmdBeginPassByNameLayout::pass), 7u);
  const RawRecord offsets = OfType(records, 26)[0];
  const RawRecord weights = OfType(records, 26)[1];
  // Starts at 1 because the first sample has offset 0 and therefore lies inside the image whatever
  // the length is.
  for (uint32_t s = 1; s < kStreakSamples; ++s) {
    EXPECT_EQ(offsets.Register(s, 0), kMatrixZero);
    EXPECT_EQ(offsets.Register(s, 1), kMatrixZero);
    EXPECT_EQ(weights.Register(s, 0), 0.0f);
    EXPECT_EQ(weights.Register(s, 3), StreakColourTable[2][s].w);  // only w is kept
  }
  // No directions at all: the cleared texture stays, nothing is combined.
  view.directionCount = 0;
  ForgetRecorded();
  EXPECT_EQ(RenderBloomStreaks(chain), 1u);
  // The one resolve left is the one that follows the clear.
  EXPECT_EQ(OfType(Recorded(), 53).size(), 1u);
  EXPECT_EQ(OfType(Recorded(), 8).size(), 1u);
}

// A part switched off by its preset still sets its target, clears it and resolves it, so the
// composite samples a cleared image and not the one from an earlier frame.
TEST_F(BloomChainTest, ThePresetSwitchesTheStreaksAndTheBlurOff) {
  Make();
  BloomChain* chain = &effect->chain;
  chain->preset.presetValues[4] = 0.0f;
  ForgetRecorded();
  EXPECT_EQ(RenderBloomStreaks(chain), 1u);
  EXPECT_EQ(EffectTypes(Recorded()), (std::vector<uint32_t>{36, 52, 53}));
  // NaN fails every ordered comparison, so the blur has to treat a value it cannot compare as off,
  // just like zero.
  chain->preset.presetValues[1] = std::numeric_limits<float>::quiet_NaN();
  ForgetRecorded();
  EXPECT_EQ(BlurBloomTexture(chain), 1u);
  EXPECT_EQ(EffectTypes(Recorded()), (std::vector<uint32_t>{36, 52, 53}));
  EXPECT_EQ(OfType(Recorded(), 53)[0].Field(CmdResolveLayout::destTexture), chain->bloomBlurTexture);
  // With the blur on, three passes into the blur texture.
  chain->preset.presetValues[1] = 1.0f;
  ForgetRecorded();
  BlurBloomTexture(chain);
  EXPECT_EQ(OfType(Recorded(), 53).size(), 3u);
}

// The two steps are independent: the downsample reports 0 and records nothing, while the blur goes
// on with whatever the source texture holds.
TEST_F(BloomChainTest, WithoutTheDownsampleShaderTheBlurStillRuns) {
  Make();
  BloomChain* chain = &effect->chain;
  chain->downsampleShader = HandleRef{0, nullptr};
  ForgetRecorded();
  EXPECT_EQ(DownsampleBloomSource(chain), 0u);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(BlurBloomTexture(chain), 1u);
  EXPECT_FALSE(Recorded().empty());
}

TEST_F(BloomChainTest, TheTwoDimensionalKernelIsTheThirteenTapDiamond) {
  Vector4 offsets[16], weights[16];
  // The arrays are filled with 99, a value the kernel does not produce here, so entries it leaves
  // alone can be told from entries it wrote.
  for (int i = 0; i < 16; ++i) offsets[i] = weights[i] = Vector4{99, 99, 99, 99};
  const float scale = 2.0f;
  BuildGaussianKernel2D(nullptr, 160, 90, offsets, weights, scale);
  // The taps with |x| + |y| <= 2 from a 5 x 5 grid, x in the outer loop and y in the inner: 1 + 3
  // + 5 + 3 + 1 = 13, with the centre at index 6.
  const int taps[13][2] = {{-2, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -2}, {0, -1}, {0, 0},
                           {0, 1},  {0, 2},   {1, -1}, {1, 0},  {1, 1},  {2, 0}};
  float sum = 0.0f;
  for (int k = 0; k < 13; ++k) {
    EXPECT_EQ(offsets[k].x, float(taps[k][0]) * (kMatrixOne / 160.0f)) << k;
    EXPECT_EQ(offsets[k].y, float(taps[k][1]) * (kMatrixOne / 90.0f)) << k;
    sum += weights[k].x;
  }
  // The weights are normalised to the scale and not to 1, so they add up to 2 here, apart from
  // rounding.
  EXPECT_NEAR(sum, scale, 1e-5);
  // Symmetric taps weigh the same; the centre most.
  EXPECT_EQ(weights[0].x, weights[12].x);
  EXPECT_EQ(weights[1].x, weights[11].x);
  EXPECT_GT(weights[6].x, weights[5].x);
  for (int k = 13; k < 16; ++k) EXPECT_EQ(offsets[k].x, 99.0f);  // past the taps: untouched
}

// Entry 0 is the centre, 1 to 7 lie on the positive side and 8 to 14 mirror them. For k = 3 at
// width 160 the offsets are 3/160 = 0.01875 in entry 3 and -0.01875 in entry 10.
TEST_F(BloomChainTest, TheOneDimensionalKernelIsSymmetricAlongX) {
  Vector4 offsets[16], weights[16];
  for (int i = 0; i < 16; ++i) offsets[i] = weights[i] = Vector4{99, 99, 99, 99};
  BuildGaussianKernel1D(nullptr, 160, offsets, weights, kBloomBlurSigma, kBloomBlurGain);
  EXPECT_EQ(offsets[0].x, kKernelCentreOffset.x);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(offsets[k].x, float(k) * (kMatrixOne / 160.0f));
    EXPECT_EQ(offsets[k].y, kMatrixZero);
    EXPECT_EQ(offsets[7 + k].x, -offsets[k].x);
    // Comparing with == cannot tell -0 from 0, so the sign bit is read to show that the whole
    // offset was negated.
    EXPECT_TRUE(std::signbit(offsets[7 + k].y));  // 0 negated too
    EXPECT_EQ(weights[7 + k].x, weights[k].x);
    EXPECT_EQ(weights[k].w, kMatrixOne);
    EXPECT_LT(weights[k].x, weights[k - 1].x);  // falling away from the centre
  }
  EXPECT_EQ(offsets[15].x, 99.0f);
  // The vertical pass's count only sets the spacing: still along x.
  BuildGaussianKernel1D(nullptr, 90, offsets, weights, kBloomBlurSigma, kBloomBlurGain);
  EXPECT_EQ(offsets[1].x, kMatrixOne / 90.0f);
  EXPECT_EQ(offsets[1].y, kMatrixZero);
  // Against the density in double: exp((k = 0 ? Kc : -k^2) / (K2 s^2)) /
  // sqrt(K3 s^2) x gain (with the constants chosen, the normal density).
  const double s2 = double(kBloomBlurSigma) * kBloomBlurSigma;
  for (int k = 0; k <= 7; ++k) {
    // The centre has its own numerator in the exponent, whereas the other taps use -k * k; the
    // model must make the same exception to match entry 0.
    const double top = k == 0 ? double(kKernelCentre) : -double(k * k);
    const double model =
        kBloomBlurGain * std::exp(top / (kKernelBound * s2)) / std::sqrt(kKernelSigmaRoot * s2);
    EXPECT_NEAR(weights[k].x, model, 1e-6) << k;
  }
}

}  // namespace
