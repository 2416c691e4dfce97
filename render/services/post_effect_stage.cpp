/*
 * Gives a stage its effect list and drives that list once per frame on two paths: the job run
 * draws the effects and the frame run updates them. Both paths pass the same gate, so a stage
 * without a finished list, or with the scene switch off, does nothing. Construction only binds
 * shared resources, and the list needs a separate build call afterwards. The last effect in the
 * list is defined here too, and its phases, stepped by the update, feed its draw.
 */
#include "render/services/post_effect_stage.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/text/string_utils.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/effects/post/stage_effects.h"
#include "render/resources/render_target_set.h"
#include "render/resources/shader_library.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/device_service_object.h"
#include "render/services/screen_quads.h"
#include "render/services/services_data.h"
#include "render/services/view_block.h"
#include "render/views/display_mode_object.h"

std::atomic<AnimatedPhaseEffect*> gAnimatedPhaseEffect{nullptr};
float gAnimatedPhaseThreshold = kAnimatedPhaseThresholdInitial;

namespace {

// The list's construction order: index 4 is built before index 3.
constexpr uint32_t kBuildOrder[kPostEffectCount] = {0, 1, 2, 4, 3, 5, 6, 7, 8};
// Stage settings: the alpha function code of the effects' pass.
constexpr uint32_t kStageAlphaFunc = 5;

struct EffectClass {
  uint32_t size;
  EffectBase* (*construct)(void* effect, PostEffectStage* stage);
};

// Indexes past the class table fall through to the animated-phase effect. With eight classes in
// the table, index 8 is the one that does so.
EffectClass ClassAt(uint32_t index) {
  if (index < kStageEffectClassCount)
    return {kStageEffectClasses[index].size, kStageEffectClasses[index].construct};
  return {uint32_t(sizeof(AnimatedPhaseEffect)), &AnimatedPhaseEffectInit};
}

// Looks the name up in the shader library; both words 0 when absent.
void FindParameter(HandleRef* out, const char* name) {
  Name16 buffer;
  CopyName16(&buffer, name);
  FindEffectByName(out, gShaderLibrary.load(), buffer.text);
}

// Leaves the handle on a declaration for these elements. The second lookup is needed because the
// first one found nothing usable, and adding to the library does not touch the handle passed in.
void BindDeclaration(HandleRef* handle, const d3d::VertexElement* elements) {
  ShaderLibrary* library = gShaderLibrary.load();
  FindVertexDeclaration(handle, library, elements);
  ResolveHandle(handle);
  if (handle->object != nullptr) return;
  AddVertexDeclaration(library, elements);
  FindVertexDeclaration(handle, library, elements);
  ResolveHandle(handle);
}

// The acquire load pairs with the release store in CreateSceneEffectSettings, so a non-null
// pointer comes with initialised settings. The null tests must stay ahead of the reads they guard.
bool StageMayRun(const PostEffectStage* stage) {
  const SceneEffectSettings* settings = gSceneEffectSettings.load(std::memory_order_acquire);
  return stage != nullptr && settings != nullptr && settings->stageEnable != 0 && stage->built != 0 &&
         stage->effects != nullptr;
}

}  // namespace

void PostEffectStageJobPart::Run() { RunPostEffectStage(static_cast<PostEffectStage*>(this)); }
// The frame part is the second base, so its address differs from the stage's. static_cast makes
// that adjustment, which a reinterpret_cast would not.
void PostEffectStageFramePart::Run() { UpdatePostEffectStage(static_cast<PostEffectStage*>(this)); }

PostEffectStage::PostEffectStage(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : PostEffectStageJobPart(jobGroup),
      PostEffectStageFramePart(frameGroup),
      quadDepth(kPostEffectQuadDepth),
      parameterHandle{0, nullptr},
      resourceA{0, nullptr},
      resourceB{0, nullptr} {
  // Both parts are already enabled here while effects is null and built is 0, so any run before
  // BuildPostEffectList returns at the gate.
  BindPostEffectStageResources(this);
}

PostEffectStage::~PostEffectStage() { ReleasePostEffectList(this); }

PostEffectStage* ConstructPostEffectStage(void* memory, HandlerGroup frameGroup, HandlerGroup jobGroup) {
  return memory ? new (memory) PostEffectStage(frameGroup, jobGroup) : nullptr;
}

void BindPostEffectStageResources(PostEffectStage* stage) {
  if (stage == nullptr) return;
  BindDeclaration(&stage->resourceA, kPostEffectResourceA);
  BindDeclaration(&stage->resourceB, kPostEffectResourceB);
  FindParameter(&stage->parameterHandle, kPostEffectParameterName);
}

void BuildPostEffectList(PostEffectStage* stage) {
  if (stage == nullptr) return;
  // A second build would otherwise leak the old array and its effects. This also drops built to 0
  // for the duration of the build.
  ReleasePostEffectList(stage);
  void* array = AllocHeapBlock(kPostEffectCount * uint32_t(sizeof(EffectBase*)), kAllocArray);
  if (array == nullptr) {
    EngineLog().error("post-effect stage: no room for its effect list");
    return;
  }
  // Each constructor receives the stage with the array already attached, so entries not yet built
  // must read as null.
  std::memset(array, 0, kPostEffectCount * sizeof(EffectBase*));
  stage->effects = static_cast<EffectBase**>(array);
  stage->effectCount = kPostEffectCount;
  for (uint32_t index : kBuildOrder) {
    const EffectClass c = ClassAt(index);
    void* memory = AllocHeapBlock(c.size, kAllocObject);
    // The effect goes into its own index, so build order does not alter run order: effect 4 is
    // constructed before effect 3 but still runs after it.
    stage->effects[index] = memory ? c.construct(memory, stage) : nullptr;
  }
  // Set last, so the gate stays shut while the list is partly filled.
  stage->built = 1;
}

void ReleasePostEffectList(PostEffectStage* stage) {
  if (stage == nullptr) return;
  // Testing the array in the loop condition lets a stage that was never built, or was already
  // released, pass through. The destructor relies on this after an explicit release.
  for (uint32_t i = 0; stage->effects != nullptr && i < stage->effectCount; ++i) {
    if (stage->effects[i] != nullptr) DeleteEffectBase(stage->effects[i], 1);
    stage->effects[i] = nullptr;
  }
  if (stage->effects != nullptr) HeapFree(stage->effects, kAllocArray);
  stage->effects = nullptr;
  stage->effectCount = 0;
  stage->built = 0;
}

void RunPostEffectStage(PostEffectStage* stage) {
  if (!StageMayRun(stage)) return;
  // Mended: every run starts with the capture's one-shot skip words clear.
  // A run's own resolve leaves them set (so a later resolve of the same run
  // is skipped), and the next frame's first resolve would then be skipped
  // too: the effects would read a capture a frame old, the composite's own
  // result among it.
  if (RenderTargetSet* capture = gRenderTargetSet.load())
    capture->skipColourResolve = capture->skipDepthResolve = 0;
  uint32_t savedView[8] = {};
  CopyViewBlock(savedView);

  RenderInterface* ri = gRenderInterface;
  // Culling is the one state put back to its earlier value. Depth is simply set to 1 at the end,
  // and this function does not restore stencil, alpha function or alpha reference.
  ScopedRenderState cull(RenderWord::kCullEnable);
  SetDepthEnable(ri, 0);
  SetStencilEnable(ri, 0);
  SetAlphaFunc(ri, kStageAlphaFunc);
  SetAlphaRef(ri, 0);
  SetCullEnable(ri, 0);

  uint32_t handled = 0;
  // The results are ORed without an early exit, so an effect still draws after another has handled
  // the frame. Results of 0, 1, 0 give 1, and the copy pass is skipped.
  for (uint32_t i = 0; i < stage->effectCount; ++i)
    if (EffectBase* effect = stage->effects[i]) handled |= effect->Run();

  if (handled == 0 && GetDeviceServiceSource(gDeviceServiceObject.load()) != 0) DrawTwoTextureCopy(stage);

  cull.Restore();
  SetDepthEnable(ri, 1);
  if (DisplayMode* mode = gDisplayModeObject) Copy32Bytes(mode, savedView);
}

void UpdatePostEffectStage(PostEffectStage* stage) {
  if (!StageMayRun(stage)) return;
  for (uint32_t i = 0; i < stage->effectCount; ++i)
    if (EffectBase* effect = stage->effects[i]) effect->Update();
}

PostEffectStage* DeletePostEffectStage(PostEffectStage* stage, uint32_t flags) {
  return DeleteHeapObject(stage, flags);
}

AnimatedPhaseEffect::AnimatedPhaseEffect(PostEffectStage* stage)
    : EffectBase(stage), parameterHandle{0, nullptr}, unsetWords{}, reserved(0) {
  FindParameter(&parameterHandle, kAnimatedPhaseParameterName);
  for (float& phase : phases) phase = kAnimatedPhaseInitial;
  // Published last, when the handle and phases already hold their starting values.
  gAnimatedPhaseEffect.store(this);
}

AnimatedPhaseEffect::~AnimatedPhaseEffect() { gAnimatedPhaseEffect.store(nullptr); }

void AnimatedPhaseEffect::Update() { StepAnimatedPhases(); }

// The result feeds the stage's handled word, so a non-zero answer suppresses the fallback copy.
uint32_t AnimatedPhaseEffect::Run() { return DrawScreenCompositeEffect(this); }

void AnimatedPhaseEffect::StepAnimatedPhases() {
  const float r = gDisplayTiming.rateConstantC;
  if (r == 0.0f) return;  // no display timing yet: no frame to step by
  // Dividing by the relative frame rate keeps the speed per second constant. At r = 1 a step is A;
  // at r = 0.5, half as many frames each move by 2A.
  const float stepA = kAnimatedPhaseStepA / r;
  const float stepB = kAnimatedPhaseStepB / r;
  phases[0] = std::fmod(phases[0] + stepA, kAnimatedPhasePeriod);
  phases[3] = phases[3] + stepA;
  // Phase 3 is an accumulator that gates phases 1 and 2. Subtracting the threshold instead of
  // zeroing keeps the remainder: with a threshold of 1.0 and steps of 0.4, the sums 0.4 and 0.8
  // pass by, then 1.2 triggers and leaves 0.2. One call subtracts at most once.
  if (!(phases[3] < gAnimatedPhaseThreshold)) {
    phases[3] = phases[3] - gAnimatedPhaseThreshold;
    phases[1] = std::fmod(phases[1] + stepA, kAnimatedPhasePeriod);
    phases[2] = std::fmod(phases[2] + stepB, kAnimatedPhasePeriod);
  }
}

EffectBase* AnimatedPhaseEffectInit(void* effect, PostEffectStage* stage) {
  return effect ? new (effect) AnimatedPhaseEffect(stage) : nullptr;
}

AnimatedPhaseEffect* DeleteAnimatedPhaseEffect(AnimatedPhaseEffect* effect, uint32_t flags) {
  return DeleteHeapObject(effect, flags);
}
