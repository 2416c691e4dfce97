/*
 * Draws the scene from the light's view into off-screen targets and publishes the resulting
 * textures and matrices to the render view state. The constructor queues the creation of the
 * targets; once they all exist, resourceState lets the job run. The job picks passes by passMode,
 * and each pass switches the thread to the light's view and its own targets, draws, resolves to a
 * texture and puts the caller's view and targets back. Saved targets are filled when the commands
 * replay, not when they are recorded, so their use depends on command order.
 */
#include "render/services/offscreen_view_pass.h"

#include <new>
#include <optional>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/math/matrix.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_call_queue.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/scene/render_view_state.h"
#include "render/services/services_data.h"
#include "sdk/d3d/d3d_device.h"

std::atomic<OffscreenViewPass*> OffscreenViewPassInstance{nullptr};
std::atomic<uint32_t> InGameFlowMode{0};

namespace {

constexpr uint32_t kResolveColour = 0;
constexpr uint32_t kResolveDepth = 4;

Renderer* R() { return gRenderer.load(); }

void Clear(uint32_t colour) {
  alignas(16) uint8_t scratch[64];
  EmitClear(scratch, 0, nullptr, kClearAllTargets, colour, kShadowUnit, 0);
}

void Resolve(uint32_t flags, d3d::Texture* texture) {
  alignas(16) uint8_t scratch[96];
  EmitResolve(scratch, flags, nullptr, texture, nullptr, 0, 0, nullptr, kShadowZero, 0, nullptr);
}

void BindTargets(d3d::Surface* const* colour, d3d::Surface* const* depth) {
  alignas(16) uint8_t scratch[32];
  EmitSetRenderTarget(scratch, 0, colour);
  EmitSetDepthStencil(scratch, depth);
}

void SaveTargets(OffscreenViewPass* s) {
  alignas(16) uint8_t scratch[32];
  // The fetch writes through this address at replay, so the pass object must outlive the recorded
  // commands, and recording code must not rely on the value.
  EmitGetRenderTarget(scratch, 0, &s->savedColourTarget);
  EmitGetDepthStencil(scratch, &s->savedDepthTarget);
}

// The saved targets back.
void RestoreTargets(OffscreenViewPass* s) { BindTargets(&s->savedColourTarget, &s->savedDepthTarget); }

// The references this pass's fetches took, given back in the same replay.
// Recorded whatever the words hold now: they show an earlier replay, which
// may not have reached its fetches yet.
void DropSavedReferences(OffscreenViewPass* s) {
  alignas(16) uint8_t scratch[32];
  EmitReleaseResourceAt(scratch, &s->savedColourTarget);
  EmitReleaseResourceAt(scratch, &s->savedDepthTarget);
}

// The pass's texture, the light's view-projection (the thread's matrix
// block from the light's view) and view matrix and the pass float into the
// render settings, where the scene's passes read them.
void Publish(OffscreenViewPass* s, bool second) {
  RenderViewState* settings = gRenderViewState.load();
  if (settings == nullptr) return;
  // The target size is published with the second texture only; the matrices and the pass float
  // below go out for both.
  if (second) {
    SetRenderSettingB(settings, s->secondTexture);
    SetRenderViewTargetWidth(settings, float(s->targetWidth));
    SetRenderViewTargetHeight(settings, float(s->targetHeight));
  } else {
    SetRenderSettingA(settings, s->depthTexture);
  }
  // The thread's block holds the light's matrices only until TargetPass puts the caller's view
  // back, so Publish has to run before that.
  if (Renderer* r = R()) {
    if (Matrix4* block = GetThreadMatrixBlock(r)) *RenderViewMatrixA(settings) = *block;
  }
  SetRenderViewMatrixC(settings, &s->lightViewMatrix);
  SetRenderViewPassValue(settings, s->publishValue);
}

d3d::Texture* CreatePassTexture(d3d::Device* device, uint32_t w, uint32_t h, uint32_t format) {
  return device->CreateTexture(w, h, 1, 0, format, 0, 0, 0);
}

d3d::Surface* CreatePassSurface(d3d::Device* device, uint32_t w, uint32_t h, uint32_t format, uint32_t base) {
  d3d::SurfaceParameters p{};
  p.baseTile = base;
  return device->CreateSurface(w, h, format, 0, &p);
}

}  // namespace

uint32_t OffscreenTiles(uint32_t width, uint32_t height) {
  // Widths round up to 80 pixels and heights to 16 rows, and one such block of 4-byte pixels is
  // 5120 bytes. For 1024 x 1024 that is 13 columns and 1024 rows, so 13 * 64 = 832 tiles. The
  // product is taken in 64 bits so that large sizes do not overflow.
  const uint32_t columns = (width + 79) / 80;
  const uint32_t rows = (height + 15) & ~15u;
  return uint32_t(uint64_t(columns) * 80 * rows * 4 / 5120);
}

OffscreenViewPass::OffscreenViewPass(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : ServiceJobPart(jobGroup, 1),
      ServiceFramePart(frameGroup, 1),
      lightOffset{kShadowZero, kShadowZero, kLightOffsetZ, kShadowUnit},
      lightAngles{kLightAngleA, kLightAngleB},
      cameraFov(kShadowProjectionAngle),
      publishValue(kShadowPublishValue),
      passThreadValue(kShadowPassThreadValue),
      unitValue(kShadowUnit),
      targetWidth(kShadowTargetSize),
      targetHeight(kShadowTargetSize),
      farDistance(kShadowFarDistance),
      nearDistance(kShadowNearDistance),
      focusFraction(kShadowFocusFraction),
      focusRatio(kShadowFocusRatio),
      farOffset(kShadowFarOffset),
      nearOffset(kShadowNearOffset),
      lightDirection{kShadowHalf, kShadowHalf, kShadowHalf, kShadowUnit} {
  // The job stays off until BindDeviceRenderWordC passes a non-zero flag. The cast names the job
  // half's enabled word.
  static_cast<JobHandler*>(this)->enabled = 0;
  MatrixIdentity(&lightViewMatrix);
  MatrixIdentity(&lightProjection);
  MatrixIdentity(&trapezoidMatrix);
  if (Renderer* r = R()) SetThreadRenderWordC(r, 0);
  // Creation needs the graphics device, so it is left to the render call queue. The callback gets
  // no object and finds this one through OffscreenViewPassInstance.
  if (gRenderCallQueue != nullptr) QueueRenderCall(gRenderCallQueue, &CreateOffscreenTargetsCallback, 0);
  OffscreenViewPassInstance = this;
}

OffscreenViewPass::~OffscreenViewPass() {
  // Cleared first, so a creation callback that loads the pointer after this finds null and
  // returns.
  OffscreenViewPassInstance = nullptr;
  // No pass may sample a texture about to be released.
  if (RenderViewState* settings = gRenderViewState.load()) ClearRenderSettingsAB(settings);
  ReleaseOffscreenTargets(this);
}

void OffscreenViewPass::RunJob() { OffscreenViewPassJobRun(this); }
void OffscreenViewPass::RunFrame() { UpdateShadowTransforms(this); }

OffscreenViewPass* ConstructOffscreenViewPass(void* memory, HandlerGroup frameGroup, HandlerGroup jobGroup) {
  return new (memory) OffscreenViewPass(frameGroup, jobGroup);
}

OffscreenViewPass* DeleteOffscreenViewPass(OffscreenViewPass* service, uint32_t flags) {
  return DeleteHeapObject(service, flags);
}

void BindDeviceRenderWordC(OffscreenViewPass* service, uint32_t flag) {
  if (service == nullptr) return;
  // The job's enabled word and the calling thread's render word C are set to the same flag;
  // OffscreenViewPassJobRun repeats the second for the thread it runs on.
  static_cast<JobHandler*>(service)->enabled = flag;
  if (Renderer* r = R()) SetThreadRenderWordC(r, flag);
}

void CreateOffscreenTargetsCallback(uintptr_t) {
  if (OffscreenViewPass* s = OffscreenViewPassInstance.load()) CreateOffscreenTargets(s);
}

void CreateOffscreenTargets(OffscreenViewPass* s) {
  d3d::Device* device = CurrentGraphicsDevice();
  // Returns before the thread heap is switched, so there is nothing to put back.
  if (device == nullptr) return;
  const uint32_t saved = GetThreadHeap();
  SetThreadHeap(LastHeapIndex());
  const uint32_t w = s->targetWidth, h = s->targetHeight;
  // The colour surface starts at tile 0 and its depth surface at the first tile after it, tile 832
  // for 1024 x 1024 targets.
  const uint32_t tiles = OffscreenTiles(w, h);
  s->depthTexture = CreatePassTexture(device, w, h, kFormatFloat32);
  s->depthColourSurface = CreatePassSurface(device, w, h, kFormatFloat32, 0);
  s->depthStencilSurface = CreatePassSurface(device, w, h, kFormatD24S8, tiles);
  s->diagramTexture = CreatePassTexture(device, kShadowTargetSize, kShadowTargetSize, kFormatArgb8);
  // All three colour surfaces start at tile 0 and so share tile memory. Each pass must therefore
  // resolve to its texture before another pass draws.
  s->diagramColourSurface = CreatePassSurface(device, kShadowTargetSize, kShadowTargetSize, kFormatArgb8, 0);
  s->diagramStencilSurface =
      CreatePassSurface(device, kShadowTargetSize, kShadowTargetSize, kFormatD24S8, kDiagramDepthBase);
  s->secondTexture = CreatePassTexture(device, w, h, kFormatFloat32);
  s->secondColourSurface = CreatePassSurface(device, w, h, kFormatFloat32, 0);
  s->secondStencilSurface = CreatePassSurface(device, w, h, kFormatD24S8, tiles);
  const bool all = s->depthTexture != nullptr && s->depthColourSurface != nullptr &&
                   s->depthStencilSurface != nullptr && s->diagramTexture != nullptr &&
                   s->diagramColourSurface != nullptr && s->diagramStencilSurface != nullptr &&
                   s->secondTexture != nullptr && s->secondColourSurface != nullptr &&
                   s->secondStencilSurface != nullptr;
  // The passes use the targets without a test: they run only when all exist.
  if (all) {
    // Set last, after every pointer is stored, because the job takes a non-zero word as leave to
    // use them all.
    s->resourceState = 1;
  } else {
    EngineLog().error("shadow maps: a target could not be created; the passes stay off");
  }
  SetThreadHeap(saved);
}

void ReleaseOffscreenTargets(OffscreenViewPass* s) {
  // Cleared before the targets are handed over, so a job that starts from here on returns at once.
  // The pointers themselves stay in their fields, and this word alone marks them as out of use.
  s->resourceState = 0;
  DeferredReleaseQueue* q = gDeferredReleaseQueue;
  if (q == nullptr) return;
  // Surfaces go through LockedAppendB and textures through LockedAppendA; a new target must use
  // the call for its kind.
  LockedAppendB(q, s->depthStencilSurface);
  LockedAppendA(q, s->depthTexture);
  LockedAppendB(q, s->depthColourSurface);
  LockedAppendA(q, s->diagramTexture);
  LockedAppendB(q, s->diagramColourSurface);
  LockedAppendB(q, s->diagramStencilSurface);
  LockedAppendA(q, s->secondTexture);
  LockedAppendB(q, s->secondColourSurface);
  LockedAppendB(q, s->secondStencilSurface);
}

void OffscreenViewPassJobRun(OffscreenViewPass* s) {
  if (s->resourceState.load() == 0) return;
  if (Renderer* r = R()) SetThreadRenderWordC(r, JobEnabled(s));
  // Mode 0 draws the first depth texture only. Mode 1 draws the second, preceded by the first and
  // the diagram when diagramEnabled is set. Other modes draw nothing.
  switch (s->passMode) {
    case 0:
      RenderOffscreenPassA(s);
      break;
    case 1:
      if (s->diagramEnabled != 0) {
        RenderOffscreenPassA(s);
        RenderOffscreenDiagram(s);
      }
      RenderOffscreenPassC(s);
      break;
    default:
      break;
  }
}

void RunOffscreenPassGroups(OffscreenViewPass* s) {
  RenderInterface* ri = gRenderInterface;
  Renderer* r = R();
  // Put back alpha test first, then blending.
  ScopedRenderState alpha(RenderWord::kAlphaTestEnable, RenderWord::kAlphaBlendEnable);
  SetAlphaBlendEnable(ri, 0);
  SetAlphaTestEnable(ri, 0);
  // groupMode decides what is drawn: 0 takes set A, the characters and the stage, 2 the characters
  // and the stage, and other values the characters alone. The overlay group depends only on
  // InGameFlowMode.
  if (s->groupMode == 0)
    for (int32_t g : kShadowGroupsA) RunJobGroupNow(g);
  const auto setCharacterCull = [&](uint32_t mode) {
    if (s->altStateFlag == 0 || r == nullptr) return;
    // The passes hold word B at 1. It drops to 0 just for the cull change and goes back up before
    // any group runs.
    SetThreadRenderWordB(r, 0);
    SetCullMode(ri, mode);
    SetThreadRenderWordB(r, 1);
  };
  setCharacterCull(2);
  for (int32_t g = kShadowGroupsCharactersFirst; g <= kShadowGroupsCharactersLast; ++g) RunJobGroupNow(g);
  // Returns to the mode TargetPass set under the same altStateFlag test, so the stage and overlay
  // groups do not inherit the characters' culling.
  setCharacterCull(1);
  if (s->groupMode == 0 || s->groupMode == 2) RunJobGroupNow(kShadowGroupStage);
  if (InGameFlowMode.load() != 1) RunJobGroupNow(kShadowGroupOverlay);
}

namespace {

void TargetPass(OffscreenViewPass* s, bool second) {
  RenderInterface* ri = gRenderInterface;
  Renderer* r = R();
  // The caller's view and word B are read before the pass replaces them, since both are put back
  // at the end.
  ViewCamera* view = r != nullptr ? GetThreadRenderWordA(r) : nullptr;
  const uint32_t lock = r != nullptr ? GetThreadRenderWordB(r) : 0;
  ScopedRenderState cull(RenderWord::kCullMode, RenderWord::kCullEnable);
  SetThreadViewFloatA(gRenderViewState.load(), s->passThreadValue);
  // The set-C pass turns blending off and leaves it so.
  std::optional<ScopedRenderState> blending;
  // Engaged for the first set only, so just the branch for that set may call Restore on it.
  if (!second) blending.emplace(RenderWord::kAlphaBlendEnable);
  SetAlphaBlendEnable(ri, 0);
  // From here the thread's matrix block is the light's, which both the drawing groups and Publish
  // rely on.
  if (r != nullptr) MultiplyThreadMatrix(r, &s->lightView);
  s->savedContextWord = cull.Saved(RenderWord::kCullMode);
  SetCullEnable(ri, 1);
  if (s->altStateFlag != 0) SetCullMode(ri, 1);
  if (r != nullptr) SetThreadRenderWordB(r, 1);
  // Must be recorded before BindTargets, or the fetch would return the pass's own targets.
  SaveTargets(s);
  if (second) {
    BindTargets(&s->secondColourSurface, &s->secondStencilSurface);
    // The two sets start from different values: all ones here, and 0xFF000000 for the first set.
    Clear(0xFFFFFFFFu);
  } else {
    BindTargets(&s->depthColourSurface, &s->depthStencilSurface);
    Clear(0xFF000000u);
  }
  RunOffscreenPassGroups(s);
  d3d::Texture* texture = second ? s->secondTexture : s->depthTexture;
  // The resolve comes while the pass's targets are still bound. A resolveMode other than 0 or 1
  // leaves the texture untouched.
  if (s->resolveMode == 0) Resolve(kResolveColour, texture);
  if (s->resolveMode == 1) Resolve(kResolveDepth, texture);
  RestoreTargets(s);
  // This clears the caller's targets, which are bound again by now; the second set leaves their
  // contents alone.
  if (!second) Clear(0xFF000000u);
  // Follows RestoreTargets, which still reads the two saved words at replay.
  DropSavedReferences(s);
  Publish(s, second);
  if (r != nullptr) SetThreadRenderWordB(r, lock);
  if (second) {
    cull.Restore();
    if (r != nullptr) MultiplyThreadMatrix(r, view);
  } else {
    if (r != nullptr) MultiplyThreadMatrix(r, view);
    cull.Restore();
    blending->Restore();
  }
}

}  // namespace

void RenderOffscreenPassA(OffscreenViewPass* s) { TargetPass(s, false); }
void RenderOffscreenPassC(OffscreenViewPass* s) { TargetPass(s, true); }

// Uses the same frame as TargetPass, with the light's view, word B at 1 and the targets swapped,
// but runs no groups and publishes nothing. The diagram texture therefore ends up holding just the
// clear colour.
void RenderOffscreenDiagram(OffscreenViewPass* s) {
  RenderInterface* ri = gRenderInterface;
  Renderer* r = R();
  ViewCamera* view = r != nullptr ? GetThreadRenderWordA(r) : nullptr;
  const uint32_t lock = r != nullptr ? GetThreadRenderWordB(r) : 0;
  ScopedRenderState blending(RenderWord::kAlphaBlendEnable);
  SetAlphaBlendEnable(ri, 0);
  if (r != nullptr) MultiplyThreadMatrix(r, &s->lightView);
  SetCullEnable(ri, 0);
  if (r != nullptr) SetThreadRenderWordB(r, 1);
  SaveTargets(s);
  BindTargets(&s->diagramColourSurface, &s->diagramStencilSurface);
  Clear(0x00000000u);
  // The construction's line strips belong to the debug line drawer; the
  // diagram here keeps its targets, clear and resolve.
  Resolve(kResolveColour, s->diagramTexture);
  // Comes after the resolve, which needs the diagram's targets bound, and before the references
  // are dropped.
  RestoreTargets(s);
  Clear(0xFF000000u);
  DropSavedReferences(s);
  if (r != nullptr) {
    SetThreadRenderWordB(r, lock);
    MultiplyThreadMatrix(r, view);
  }
  // Culling is left on for what follows, while blending returns to its earlier value.
  SetCullEnable(ri, 1);
  blending.Restore();
}
