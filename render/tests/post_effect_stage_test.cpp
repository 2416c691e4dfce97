// The render services: the hub and its singletons, the post-effect stage
// and its holders (effect order, the state it sets and restores, the
// display mode kept across the effects), the animated-phase effect, the
// screen-space quads and the two-texture copy pass, the reserved names.
#include "render/services/post_effect_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "render/context/render_call_queue.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/effects/post/stage_effects.h"
#include "render/resources/render_target_set.h"
#include "render/resources/shader_library.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/device_service_object.h"
#include "render/services/render_service_hub.h"
#include "render/services/scene_post_effects.h"
#include "render/services/screen_quads.h"
#include "render/services/services_data.h"
#include "render/services/view_block.h"
#include "render/tests/context_test_support.h"
#include "render/tests/render_test_support.h"
#include "render/views/display_mode_object.h"

namespace {

using d3d::Op;

// The order in which test effects ran or updated, by list index.
std::vector<uint32_t> gRuns;
std::vector<uint32_t> gUpdates;

class TraceEffect : public EffectBase {
 public:
  TraceEffect(PostEffectStage* stage, uint32_t index, uint32_t handles)
      : EffectBase(stage), index(index), handles(handles) {}
  void Update() override { gUpdates.push_back(index); }
  uint32_t Run() override {
    gRuns.push_back(index);
    if (DisplayMode* mode = gDisplayModeObject) {
      DisplayMode defaults{};
      ResetDisplayMode(&defaults);
      sawDefaults = std::memcmp(mode, &defaults, sizeof defaults) == 0;
      mode->offsetEnable = 0xDEAD;  // undone by the stage
    }
    return handles;
  }
  uint32_t index;
  uint32_t handles;
  bool sawDefaults = false;
};

class ServicesTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 16);
    previousMode = gDisplayModeObject;
    gDisplayModeObject = &mode;
    gRuns.clear();
    gUpdates.clear();
  }
  void TearDown() override {
    gDeviceServiceObject.store(nullptr);
    gDisplayModeObject = previousMode;
    if (stage) DeletePostEffectStage(stage, 1);
    DestroyShaderLibrary(library);
    HeapFree(library, kAllocObject);
    RenderWorld::TearDown();
  }

  PostEffectStage* NewStage() {
    stage = NewHeapObject<PostEffectStage>(HandlerGroup(30), HandlerGroup(31));
    return stage;
  }
  // Replaces the stage's nine effects by test effects; handles[i] is what effect i's run answers.
  void TraceEffects(const uint32_t (&handles)[kPostEffectCount]) {
    BuildPostEffectList(stage);
    for (uint32_t i = 0; i < kPostEffectCount; ++i) {
      DeleteEffectBase(stage->effects[i], 1);
      stage->effects[i] = NewHeapObject<TraceEffect>(stage, i, handles[i]);
    }
  }
  std::vector<Rec> Recorded() { return BufferRecords(rt, 0); }
  std::vector<uint32_t> RecordedTypes() {
    std::vector<uint32_t> types;
    for (const Rec& r : Recorded()) types.push_back(r.type);
    return types;
  }
  std::vector<d3d::RecordedCall> CallsOf(Op op) {
    std::vector<d3d::RecordedCall> out;
    for (const auto& c : Calls())
      if (c.op == op) out.push_back(c);
    return out;
  }
  RenderContext* Context() { return renderer->renderContexts[0]; }

  ShaderLibrary* library = nullptr;
  PostEffectStage* stage = nullptr;
  DisplayMode mode{{1, 2}, {3, 4}, 5, 6, 7, 8};
  DisplayMode* previousMode = nullptr;
};

// --- Hub.

class CountedHubObject : public RenderServiceHubObject {
 public:
  ~CountedHubObject() override { ++deleted; }
  static inline int deleted = 0;
};

TEST_F(ServicesTest, TheHubHoldsTheSettingsAndTheTextureSetAndDropsThemInOrder) {
  // The renderer's support objects made the hub.
  RenderServiceHub* hub = gRenderServiceHub.load();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->ownedObject, nullptr);
  EXPECT_EQ(hub->secondWord, 0u);
  SceneEffectSettings* settings = gSceneEffectSettings.load();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->stageEnable, 1);
  EXPECT_EQ(settings->centred.centreX, float(int32_t(renderer->targetWidth) / 2));
  ASSERT_NE(gRenderTargetSet.load(), nullptr);
  hub->ownedObject = NewHeapObject<CountedHubObject>();
  CountedHubObject::deleted = 0;
  DestroyRenderServiceHub();
  EXPECT_EQ(CountedHubObject::deleted, 1);
  EXPECT_EQ(gRenderServiceHub.load(), nullptr);
  EXPECT_EQ(gSceneEffectSettings.load(), nullptr);
  EXPECT_EQ(gRenderTargetSet.load(), nullptr);
  DestroyRenderServiceHub();  // nothing left: harmless
}

// --- Stage construction, list and holders.

TEST_F(ServicesTest, AStageBindsItsResourcesAndParameter) {
  NewStage();
  EXPECT_EQ(stage->effects, nullptr);
  EXPECT_EQ(stage->effectCount, 0u);
  EXPECT_EQ(stage->built, 0u);
  EXPECT_EQ(stage->quadDepth, kPostEffectQuadDepth);
  // Both declarations did not exist: they were made on the spot.
  auto* a = static_cast<VertexDeclarationEntry*>(stage->resourceA.object);
  auto* b = static_cast<VertexDeclarationEntry*>(stage->resourceB.object);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->key, kPostEffectResourceA);
  EXPECT_EQ(b->key, kPostEffectResourceB);
  EXPECT_NE(a->declaration, nullptr);
  // A second stage finds them.
  PostEffectStage* second = NewHeapObject<PostEffectStage>(HandlerGroup(30), HandlerGroup(31));
  EXPECT_EQ(second->resourceA.handle, stage->resourceA.handle);
  EXPECT_EQ(second->resourceB.object, stage->resourceB.object);
  // No effect of that name is loaded: the parameter stays unbound.
  EXPECT_EQ(stage->parameterHandle.handle, 0u);
  EXPECT_EQ(stage->parameterHandle.object, nullptr);
  DeletePostEffectStage(second, 1);
}

TEST_F(ServicesTest, TheListHoldsTheNineEffectsInListOrder) {
  NewStage();
  {
    // On a heap of its own, so that addresses show the construction order.
    ScopedThreadHeap heap(LastHeapIndex());
    BuildPostEffectList(stage);
  }
  ASSERT_NE(stage->effects, nullptr);
  EXPECT_EQ(stage->effectCount, 9u);
  EXPECT_EQ(stage->built, 1u);
  EffectBase** e = stage->effects;
  EXPECT_NE(dynamic_cast<ScreenFilterEffect*>(e[0]), nullptr);
  EXPECT_NE(dynamic_cast<SceneBlurEffect*>(e[1]), nullptr);
  EXPECT_NE(dynamic_cast<ScenePostProcessEffect*>(e[2]), nullptr);
  EXPECT_NE(dynamic_cast<CopyFilterEffect*>(e[3]), nullptr);
  EXPECT_NE(dynamic_cast<ViewMaterialEffect*>(e[4]), nullptr);
  EXPECT_NE(dynamic_cast<MaterialFillEffect*>(e[5]), nullptr);
  EXPECT_NE(dynamic_cast<ColourMatrixEffect*>(e[6]), nullptr);
  EXPECT_NE(dynamic_cast<ScreenOffsetEffect*>(e[7]), nullptr);
  EXPECT_NE(dynamic_cast<AnimatedPhaseEffect*>(e[8]), nullptr);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(e[i]->owner, stage) << i;
  // Index 4's effect is allocated before index 3's.
  const auto at = [&](uint32_t i) { return reinterpret_cast<uintptr_t>(dynamic_cast<void*>(e[i])); };
  EXPECT_LT(at(2), at(4));
  EXPECT_LT(at(4), at(3));
  EXPECT_LT(at(3), at(5));
  ReleasePostEffectList(stage);
  EXPECT_EQ(stage->effects, nullptr);
  EXPECT_EQ(stage->effectCount, 0u);
  EXPECT_EQ(stage->built, 0u);
  EXPECT_EQ(gAnimatedPhaseEffect.load(), nullptr);
}

TEST_F(ServicesTest, ARequestedStageIsBuiltWhenTheRenderThreadDrainsTheQueue) {
  auto* request = NewHeapObject<PostEffectStageRequest>();
  ASSERT_EQ(RequestPostEffectStage(request, 30, 31, 0), 1u);
  EXPECT_EQ(request->args.holder, &request->holder);
  EXPECT_EQ(request->holder.ready.load(), 0u);
  EXPECT_EQ(request->holder.stage, nullptr);
  RunRenderCalls(gRenderCallQueue);
  ASSERT_EQ(request->holder.ready.load(), 1u);
  ASSERT_NE(request->holder.stage, nullptr);
  EXPECT_EQ(request->holder.stage->built, 1u);
  EXPECT_EQ(gAnimatedPhaseEffect.load(), request->holder.stage->effects[8]);
  ReleasePostEffectStage(&request->holder);
  EXPECT_EQ(request->holder.ready.load(), 0u);
  EXPECT_EQ(request->holder.stage, nullptr);
  EXPECT_EQ(gAnimatedPhaseEffect.load(), nullptr);
  ReleasePostEffectStage(&request->holder);  // twice: harmless
  EXPECT_EQ(request->holder.ready.load(), 0u);
  // The renderer core's direct form.
  CreatePostEffectStageFromRecord(request);
  EXPECT_EQ(request->holder.ready.load(), 1u);
  ReleasePostEffectStage(&request->holder);
  DeleteHeapObject(request, 1);
}

// The match scene's stage: a released stage stops running at once, but it
// lives on through the render thread's next boundary and the replay after
// it (the frame recorded before the boundary may name it in its quads),
// and only then goes with its effects.
class SceneStageTest : public ServicesTest {
 protected:
  // One boundary of the render thread as it runs it (the frame callback's
  // swap, the buffers handed over, the one-shot calls), then the next
  // frame's calls and the replay of what was recorded before it.
  void Boundary() {
    AdvanceRenderFrame(rt);
    rt->currentTable = rt->pendingTable.load();
    ResetCommandBuffers(rt);
    RunRenderCalls(gRenderCallQueue);
    RunFrameRenderCalls(gRenderCallQueue);
    ReplayCommandBuffers(rt);
  }
};

TEST_F(SceneStageTest, AReleasedSceneStageOutlivesTheReplayOfTheLastFrameThatNamesIt) {
  RequestScenePostEffects();
  EXPECT_EQ(ScenePostEffectStage(), nullptr);  // built on the render thread
  Boundary();
  PostEffectStage* built = ScenePostEffectStage();
  ASSERT_NE(built, nullptr);
  ASSERT_NE(gAnimatedPhaseEffect.load(), nullptr);
  ReleaseScenePostEffects();
  EXPECT_EQ(ScenePostEffectStage(), nullptr);
  EXPECT_EQ(static_cast<JobHandler*>(built)->enabled.load(), 0u);
  EXPECT_EQ(static_cast<FrameHandler*>(built)->enabled.load(), 0u);
  // A job of this frame drew its quad before the release took hold; the
  // replay after the boundary still finds the stage's declaration.
  const d3d::VertexDeclaration* declaration =
      static_cast<VertexDeclarationEntry*>(built->resourceA.object)->declaration;
  RecordScreenQuad(built, 0.0f, 0.0f, 1.0f, 1.0f);
  sink->Clear();
  Boundary();
  EXPECT_NE(gAnimatedPhaseEffect.load(), nullptr);
  const auto decl = CallsOf(Op::SetVertexDeclaration);
  ASSERT_EQ(decl.size(), 1u);
  EXPECT_EQ(decl[0].Arg(0), d3d::PtrArg(declaration));
  EXPECT_EQ(CallsOf(Op::EndVertices).size(), 1u);
  // Then the stage goes with its effects, within the frames it waits.
  for (uint32_t frame = 0; frame <= kScenePostEffectRetireFrames && gAnimatedPhaseEffect.load() != nullptr;
       ++frame)
    Boundary();
  EXPECT_EQ(gAnimatedPhaseEffect.load(), nullptr);
  // A second match asks for a stage of its own.
  RequestScenePostEffects();
  Boundary();
  EXPECT_NE(ScenePostEffectStage(), nullptr);
  ReleaseScenePostEffects();
  for (uint32_t frame = 0; frame <= kScenePostEffectRetireFrames + 1; ++frame) Boundary();
  EXPECT_EQ(gAnimatedPhaseEffect.load(), nullptr);
}

// A stage released before the render thread built it is built and released
// on the same boundary's calls, and goes after the frames all the same.
TEST_F(SceneStageTest, ASceneStageReleasedBeforeItWasBuiltNeverRuns) {
  RequestScenePostEffects();
  ReleaseScenePostEffects();
  RunRenderCalls(gRenderCallQueue);  // built, then released, at one boundary
  AnimatedPhaseEffect* effect = gAnimatedPhaseEffect.load();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(static_cast<JobHandler*>(effect->owner)->enabled.load(), 0u);
  EXPECT_EQ(static_cast<FrameHandler*>(effect->owner)->enabled.load(), 0u);
  for (uint32_t frame = 0; frame <= kScenePostEffectRetireFrames + 1; ++frame) Boundary();
  EXPECT_EQ(gAnimatedPhaseEffect.load(), nullptr);
}

// --- The stage's run.

TEST_F(ServicesTest, WithTheStageSwitchOffOrNoListTheRunRecordsNothing) {
  NewStage();
  TraceEffects({0, 0, 0, 0, 0, 0, 0, 0, 0});
  SceneEffectSettings* settings = gSceneEffectSettings.load();
  settings->stageEnable = 0;
  ResetCommandBuffers(rt);
  RunPostEffectStage(stage);
  UpdatePostEffectStage(stage);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_TRUE(gRuns.empty());
  EXPECT_TRUE(gUpdates.empty());
  EXPECT_EQ(mode.scale[0], 1.0f);  // the display mode was not touched
  settings->stageEnable = 1;
  gSceneEffectSettings.store(nullptr);
  RunPostEffectStage(stage);
  EXPECT_TRUE(Recorded().empty());
  gSceneEffectSettings.store(settings);
  // A released list keeps the stage registered but it returns at once.
  ReleasePostEffectList(stage);
  RunPostEffectStage(stage);
  stage->PostEffectStageJobPart::Run();
  EXPECT_TRUE(Recorded().empty());
  EXPECT_TRUE(gRuns.empty());
}

TEST_F(ServicesTest, TheRunSetsTheStagesStateRunsTheEffectsInOrderAndRestores) {
  NewStage();
  TraceEffects({0, 0, 0, 0, 1, 0, 0, 0, 0});
  RenderContext* c = Context();
  for (uint32_t cull : {1u, 0u}) {
    SCOPED_TRACE(cull);
    gRuns.clear();
    mode = DisplayMode{{1, 2}, {3, 4}, 5, 6, 7, 8};
    SetCullEnable(gRenderInterface, cull);
    SetDepthEnable(gRenderInterface, 0);
    ResetCommandBuffers(rt);
    RunPostEffectStage(stage);
    EXPECT_EQ(gRuns, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The effects ran with the default display mode (each one changes it,
    // so only the first sees the defaults); afterwards the mode is back.
    EXPECT_TRUE(static_cast<TraceEffect*>(stage->effects[0])->sawDefaults);
    EXPECT_FALSE(static_cast<TraceEffect*>(stage->effects[1])->sawDefaults);
    {
      const DisplayMode before{{1, 2}, {3, 4}, 5, 6, 7, 8};
      EXPECT_EQ(std::memcmp(&mode, &before, sizeof before), 0);
    }
    EXPECT_EQ(c->cullEnable, cull);
    EXPECT_EQ(c->depthEnable, 1u);
    EXPECT_EQ(c->stencilEnable, 0u);
    EXPECT_EQ(c->alphaFunc, 5u);
    EXPECT_EQ(c->alphaRef, 0u);
    // Effect 4 handled the frame: no copy pass.
    for (uint32_t type : RecordedTypes()) EXPECT_TRUE(type == 3 || type == 4) << type;
  }
  // The frame part updates them in the same order.
  stage->PostEffectStageFramePart::Run();
  EXPECT_EQ(gUpdates, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// Mended: each run resolves its own frame. The capture's one-shot skip words
// that the last run's resolve left set are cleared before the effects run,
// so the first resolve of the frame is not skipped; a stage that does not
// run leaves them as they are.
TEST_F(ServicesTest, EachRunStartsWithTheCapturesSkipWordsClear) {
  NewStage();
  TraceEffects({0, 0, 0, 0, 0, 0, 0, 0, 0});
  RenderTargetSet* capture = gRenderTargetSet.load();
  ASSERT_NE(capture, nullptr);
  SceneEffectSettings* settings = gSceneEffectSettings.load();
  for (uint32_t on : {0u, 1u}) {
    settings->stageEnable = on;
    capture->skipColourResolve = capture->skipDepthResolve = 1;
    RunPostEffectStage(stage);
    EXPECT_EQ(capture->skipColourResolve, 1u - on);
    EXPECT_EQ(capture->skipDepthResolve, 1u - on);
  }
}

// Mended: without a current display mode the stage runs and restores nothing.
TEST_F(ServicesTest, TheRunWorksWithoutADisplayMode) {
  NewStage();
  TraceEffects({0, 0, 0, 0, 0, 0, 0, 0, 1});
  gDisplayModeObject = nullptr;
  RunPostEffectStage(stage);
  EXPECT_EQ(gRuns.size(), 9u);
  EXPECT_FALSE(static_cast<TraceEffect*>(stage->effects[0])->sawDefaults);
  EXPECT_EQ(Context()->depthEnable, 1u);
}

TEST_F(ServicesTest, NullEntriesAreSkipped) {
  NewStage();
  TraceEffects({0, 0, 0, 0, 0, 0, 0, 0, 0});
  DeleteEffectBase(stage->effects[2], 1);
  stage->effects[2] = nullptr;
  RunPostEffectStage(stage);
  stage->PostEffectStageFramePart::Run();
  EXPECT_EQ(gRuns, (std::vector<uint32_t>{0, 1, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(gUpdates, gRuns);
  ReleasePostEffectList(stage);  // skips the null entry
}

TEST_F(ServicesTest, WhenNoEffectHandledTheFrameTheCopyPassDrawsTheDeviceServicesSource) {
  NewStage();
  TraceEffects({0, 0, 0, 0, 0, 0, 0, 0, 0});
  ResetCommandBuffers(rt);
  RunPostEffectStage(stage);  // no device service: no copy pass
  for (uint32_t type : RecordedTypes()) EXPECT_TRUE(type == 3 || type == 4) << type;
  DeviceServiceObject service;
  gDeviceServiceObject.store(&service);
  ResetCommandBuffers(rt);
  RunPostEffectStage(stage);  // a service without its first job: still none
  for (uint32_t type : RecordedTypes()) EXPECT_TRUE(type == 3 || type == 4) << type;
  std::atomic<uint32_t> firstJobEnabled{0};
  service.firstJobEnabled.store(&firstJobEnabled);
  ResetCommandBuffers(rt);
  RunPostEffectStage(stage);  // its first job disabled: none
  for (uint32_t type : RecordedTypes()) EXPECT_TRUE(type == 3 || type == 4) << type;
  firstJobEnabled.store(1);
  ResetCommandBuffers(rt);
  RunPostEffectStage(stage);
  std::vector<uint32_t> passes;
  for (uint32_t type : RecordedTypes())
    if (type != 3 && type != 4) passes.push_back(type);
  EXPECT_EQ(passes, (std::vector<uint32_t>{8, 34, 34, 56, 9}));
}

// --- Animated phases.

TEST_F(ServicesTest, AnimatedPhasesAdvanceWithTheFrame) {
  auto* effect = static_cast<AnimatedPhaseEffect*>(
      AnimatedPhaseEffectInit(AllocHeapBlock(sizeof(AnimatedPhaseEffect), kAllocObject), nullptr));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(gAnimatedPhaseEffect.load(), effect);
  EXPECT_EQ(effect->reserved, 0u);
  for (float p : effect->phases) EXPECT_EQ(p, kAnimatedPhaseInitial);
  EXPECT_EQ(effect->Run(), 0u);
  // At 60 Hz a step is A; with Q = 2.5 A phases 1 and 2 move on every third step.
  const float a = kAnimatedPhaseStepA;
  const float savedQ = gAnimatedPhaseThreshold;
  gAnimatedPhaseThreshold = 2.5f * a;
  effect->StepAnimatedPhases();
  effect->StepAnimatedPhases();
  EXPECT_EQ(effect->phases[1], kAnimatedPhaseInitial);
  EXPECT_EQ(effect->phases[2], kAnimatedPhaseInitial);
  EXPECT_GT(effect->phases[3], 1.5f * a);
  effect->StepAnimatedPhases();
  EXPECT_EQ(effect->phases[1], kAnimatedPhaseInitial + a);
  EXPECT_EQ(effect->phases[2], kAnimatedPhaseInitial + kAnimatedPhaseStepB);
  EXPECT_LT(effect->phases[3], gAnimatedPhaseThreshold);
  // Phase 0 wraps at the period.
  effect->phases[0] = kAnimatedPhasePeriod - 0.5f * a;
  effect->StepAnimatedPhases();
  EXPECT_GE(effect->phases[0], 0.0f);
  EXPECT_LT(effect->phases[0], a);
  // At 50 Hz a frame steps further.
  ApplyTestDisplayParameters(50);
  effect->phases[0] = 0.0f;
  effect->StepAnimatedPhases();
  EXPECT_GT(effect->phases[0], a);
  ApplyTestDisplayParameters();
  gAnimatedPhaseThreshold = savedQ;
  DeleteAnimatedPhaseEffect(effect, 1);
  EXPECT_EQ(gAnimatedPhaseEffect.load(), nullptr);
}

// --- Screen-space quads.

TEST_F(ServicesTest, AScreenQuadIsRecordedWithTheViewportSwitchOffAndLeavesItOn) {
  NewStage();
  for (uint32_t before : {0u, 1u}) {
    SetViewportEnable(gRenderInterface, before);
    ResetCommandBuffers(rt);
    RecordScreenQuad(stage, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(Context()->viewportEnable, 1u);
    const std::vector<Rec> records = Recorded();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], R3(d3d::rs::kViewportEnable, 0));
    EXPECT_EQ(records[1].type, 56u);
    EXPECT_EQ(records[2], R3(d3d::rs::kViewportEnable, 1));
  }
}

TEST_F(ServicesTest, TheScreenQuadCoversTheViewportShiftedByHalfAPixel) {
  NewStage();
  ResetCommandBuffers(rt);
  RecordScreenQuad(stage, 0.0f, 0.0f, 1.0f, 1.0f);
  d3d::Viewport vp;
  vp.width = 1280;
  vp.height = 720;
  Device()->SetViewport(&vp);
  sink->Clear();
  ReplayRecorded();
  const auto decl = CallsOf(Op::SetVertexDeclaration);
  ASSERT_EQ(decl.size(), 1u);
  EXPECT_EQ(decl[0].Arg(0),
            d3d::PtrArg(static_cast<VertexDeclarationEntry*>(stage->resourceA.object)->declaration));
  const auto draws = CallsOf(Op::EndVertices);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].Arg(0), d3d::kPrimitiveQuadList);
  EXPECT_EQ(draws[0].Arg(1), 4u);
  EXPECT_EQ(draws[0].Arg(2), 24u);
  ASSERT_EQ(draws[0].data.size(), 96u);
  ScreenQuadVertex v[4];
  std::memcpy(v, draws[0].data.data(), 96);
  const float h = kScreenQuadHalfPixel;
  const ScreenQuadVertex expected[4] = {
      {-h, -h, kScreenQuadDepthW, kScreenQuadDepthW, 0.0f, 0.0f},
      {1280.0f - h, -h, kScreenQuadDepthW, kScreenQuadDepthW, 1.0f, 0.0f},
      {1280.0f - h, 720.0f - h, kScreenQuadDepthW, kScreenQuadDepthW, 1.0f, 1.0f},
      {-h, 720.0f - h, kScreenQuadDepthW, kScreenQuadDepthW, 0.0f, 1.0f},
  };
  EXPECT_EQ(std::memcmp(v, expected, sizeof v), 0);
  if (h == 0.5f) {  // the corners of a 1280 x 720 viewport
    EXPECT_EQ(v[0].x, -0.5f);
    EXPECT_EQ(v[2].x, 1279.5f);
    EXPECT_EQ(v[2].y, 719.5f);
  }
}

// Mended: a source whose vertex declaration does not resolve draws nothing.
TEST_F(ServicesTest, AnUnresolvedSourceDrawsNothing) {
  NewStage();
  stage->resourceA = HandleRef{0, nullptr};
  ResetCommandBuffers(rt);
  RecordScreenQuad(stage, 0, 0, 1, 1);
  RecordScaledScreenQuad(stage, 0, 0, 1, 1, 0, 0.5f, 0.5f);
  RecordScreenQuad(nullptr, 0, 0, 1, 1);
  sink->Clear();
  ReplayRecorded();
  EXPECT_TRUE(CallsOf(Op::BeginVertices).empty());
  EXPECT_TRUE(CallsOf(Op::SetVertexDeclaration).empty());
  EXPECT_TRUE(CallsOf(Op::SetHalfPixelOffset).empty());
}

TEST_F(ServicesTest, TheScaledQuadRestoresTheDevicesSettings) {
  NewStage();
  stage->quadDepth = 0.25f;
  d3d::Viewport vp;
  vp.width = 1280;
  vp.height = 720;
  for (uint32_t flag : {0u, 1u}) {
    for (uint32_t halfPixel : {0u, 1u}) {
      SCOPED_TRACE(flag * 2 + halfPixel);
      ResetCommandBuffers(rt);
      RecordScaledScreenQuad(stage, 0.0f, 0.0f, 1.0f, 1.0f, flag, 0.5f, 0.25f);
      EXPECT_EQ(RecordedTypes(), (std::vector<uint32_t>{56}));  // the viewport switch untouched
      Device()->SetViewport(&vp);
      Device()->SetHalfPixelOffset(halfPixel);
      Device()->SetRenderState(kScaledQuadDepthState, 7);
      sink->Clear();
      ReplayRecorded();
      EXPECT_EQ(Device()->HalfPixelOffset(), halfPixel);
      EXPECT_EQ(Device()->RenderState(kScaledQuadDepthState), 7u);
      // While drawing, the half-pixel bit (and with flag 0 the depth test) was off.
      std::vector<Op> order;
      for (const auto& c : Calls())
        if (c.op == Op::SetHalfPixelOffset || c.op == Op::SetRenderState || c.op == Op::EndVertices)
          order.push_back(c.op);
      const std::vector<Op> expected =
          flag == 0 ? std::vector<Op>{Op::SetHalfPixelOffset, Op::SetRenderState, Op::EndVertices,
                                      Op::SetRenderState, Op::SetHalfPixelOffset}
                    : std::vector<Op>{Op::SetHalfPixelOffset, Op::EndVertices, Op::SetHalfPixelOffset};
      EXPECT_EQ(order, expected);
      const auto draws = CallsOf(Op::EndVertices);
      ASSERT_EQ(draws.size(), 1u);
      ScreenQuadVertex v[4];
      std::memcpy(v, draws[0].data.data(), 96);
      EXPECT_EQ(v[0].x, kScaledQuadNearEdge);
      EXPECT_EQ(v[0].y, kScaledQuadNearEdge);
      EXPECT_EQ(v[2].x, 640.0f - kScreenQuadHalfPixel);
      EXPECT_EQ(v[2].y, 180.0f - kScreenQuadHalfPixel);
      EXPECT_EQ(v[1].z, 0.25f);
      EXPECT_EQ(v[3].w, kScreenQuadDepthW);
    }
  }
}

TEST_F(ServicesTest, TheCopyPassLeavesTheEightStatesAsTheyWere) {
  NewStage();
  RenderInterface* ri = gRenderInterface;
  SetAlphaBlendEnable(ri, 1);
  SetAlphaTestEnable(ri, 1);
  SetColorWrite(ri, 0);
  SetColorWriteAlpha(ri, 0);
  SetDepthWrite(ri, 0);
  SetDepthEnable(ri, 0);
  SetCullEnable(ri, 1);
  SetDepthFunc(ri, 4);
  ResetCommandBuffers(rt);
  DrawTwoTextureCopy(stage);
  EXPECT_EQ(AlphaBlendEnable(ri), 1u);
  EXPECT_EQ(AlphaTestEnable(ri), 1u);
  EXPECT_EQ(ColorWrite(ri), 0u);
  EXPECT_EQ(ColorWriteAlpha(ri), 0u);
  EXPECT_EQ(DepthWrite(ri), 0u);
  EXPECT_EQ(DepthEnable(ri), 0u);
  EXPECT_EQ(CullEnable(ri), 1u);
  EXPECT_EQ(DepthFunc(ri), 4u);
  // The pass: begin, texture B on stage 0 and A on stage 1, clamped and
  // linear, the quad, end.
  RenderTargetSet* set = gRenderTargetSet.load();
  ASSERT_NE(set, nullptr);
  std::vector<Rec> passes;
  for (const Rec& r : Recorded())
    if (r.type == 8 || r.type == 34 || r.type == 9) passes.push_back(r);
  ASSERT_EQ(passes.size(), 4u);
  EXPECT_EQ(passes[0].type, 8u);
  EXPECT_EQ(passes[1].words[0], (set->*kCopyPassTextureB).handle);
  EXPECT_EQ(passes[1].words[3], 0u);  // sampler stage 0
  EXPECT_EQ(passes[2].words[0], (set->*kCopyPassTextureA).handle);
  EXPECT_EQ(passes[2].words[3], 1u);
  EXPECT_EQ(passes[3].type, 9u);
  EXPECT_EQ(PixelSamplerAddress(ri, 0), kCopyPassAddressMode);
  EXPECT_EQ(PixelSamplerFilter(ri, 1), kCopyPassFilter);
}

// --- A stage whose heap has no room.

class ServicesHeapTest : public ::testing::Test {
 protected:
  engine_test::FillableHeaps heaps;
};

TEST_F(ServicesHeapTest, ACreationWithoutRoomLeavesAnEmptyReadyHolder) {
  PostEffectStageHolder holder;
  heaps.Exhaust();
  CreatePostEffectStage(&holder, 30, 31, 0);
  EXPECT_EQ(holder.stage, nullptr);
  EXPECT_EQ(holder.ready.load(), 1u);
  ReleasePostEffectStage(&holder);
  EXPECT_EQ(holder.ready.load(), 0u);
  EXPECT_EQ(CreateSceneEffectSettings(), nullptr);
  EXPECT_EQ(gSceneEffectSettings.load(), nullptr);
  heaps.Refill();
}

// --- Reserved names.

TEST(ReservedNames, AllSixteenBytesMustMatch) {
  for (const char* reserved : kReservedNames) {
    char name[16] = {};
    std::strncpy(name, reserved, 15);
    EXPECT_EQ(IsReservedName(name), 1u) << reserved;
    name[9] = 'x';  // the first eight bytes still match
    EXPECT_EQ(IsReservedName(name), 0u) << reserved;
  }
  char other[16] = "anything";
  EXPECT_EQ(IsReservedName(other), 0u);
  EXPECT_EQ(IsReservedName(nullptr), 0u);
}

}  // namespace
