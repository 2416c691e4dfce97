#include "render/render_support.h"

#include "render/render_data.h"
#include "render/renderer.h"

SharedRenderStateBlock gSharedRenderStateBlock{};
DisplayEffect* gDisplayEffect = nullptr;
RenderCallLists* gRenderCallLists = nullptr;
RenderFrameStore* gRenderFrameStore = nullptr;
RenderStateInterface* gRenderStateInterface = nullptr;
FrameStepObject* gFrameStepObject = nullptr;

RenderContext::RenderContext(SharedRenderStateBlock* sharedBlock, uint32_t width, uint32_t height)
    : shared(sharedBlock) {
  viewport = d3d::Viewport{0, 0, float(width), float(height), kContextMinDepth, kContextMaxDepth};
  for (uint32_t& w : tableWordA) w = 2;
}

DisplayObject::DisplayObject(uint32_t heapIndex) : heap(heapIndex) {}

DisplayObject::~DisplayObject() { ReleaseDisplayObjectResources(this); }

void AttachDisplayObject(DisplayObject* display, Renderer* renderer) {
  if (!display || !renderer) return;
  ReleaseDisplayObjectResources(display);
  if (d3d::Device* device = GetGraphicsDevice(renderer))
    display->frontTexture = device->CreateTexture(renderer->targetWidth, renderer->targetHeight, 1, 0,
                                                  d3d::kFormatA8R8G8B8, 0, 0, 0);
}

void ConfigureDisplayObject(DisplayObject* display, uint32_t a, uint32_t b, Renderer*) {
  if (!display) return;
  display->configuration[0] = a;
  display->configuration[1] = b;
}

void ReleaseDisplayObjectResources(DisplayObject* display) {
  if (!display) return;
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = renderer ? GetGraphicsDevice(renderer) : nullptr;
  if (display->frontTexture) {
    if (device)
      device->Release(display->frontTexture);
    else
      display->frontTexture->Release();
  }
  display->frontTexture = nullptr;
  display->colourTexture = nullptr;
  display->depthTexture = nullptr;
}

void BeginDisplayTargets(DisplayObject* display) {
  if (!display || !display->targetWord) return;
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = renderer ? GetGraphicsDevice(renderer) : nullptr;
  if (!device) return;
  display->savedTarget = device->GetRenderTarget(0);
  display->savedDepth = device->GetDepthStencilSurface();
  device->SetRenderTarget(0, renderer->colourSurface);
  device->SetDepthStencilSurface(renderer->depthSurface);
  device->Clear(0, nullptr, d3d::kClearAllTargets | d3d::kClearDepth | d3d::kClearStencil, 0, kFarDepth, 0,
                0);
  display->active = 1;
}

void EndDisplayTargets(DisplayObject* display) {
  if (!display || !display->active) return;
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = renderer ? GetGraphicsDevice(renderer) : nullptr;
  if (!device) return;
  device->Resolve(d3d::kResolveRenderTarget0, nullptr, display->colourTexture, nullptr, 0, 0, nullptr,
                  kFarDepth, 0, nullptr);
  device->Resolve(d3d::kResolveDepthStencil, nullptr, display->depthTexture, nullptr, 0, 0, nullptr,
                  kFarDepth, 0, nullptr);
  device->SetRenderTarget(0, display->savedTarget);
  device->SetDepthStencilSurface(display->savedDepth);
  device->Release(display->savedTarget);
  device->Release(display->savedDepth);
  display->savedTarget = nullptr;
  display->savedDepth = nullptr;
  display->active = 0;
}

void PresentThroughDisplayObject(DisplayObject* display) {
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = renderer ? GetGraphicsDevice(renderer) : nullptr;
  if (!display || !device) return;
  if (display->active) EndDisplayTargets(display);
  device->Resolve(d3d::kResolveRenderTarget0, nullptr, display->frontTexture, nullptr, 0, 0, nullptr,
                  kFarDepth, 0, nullptr);
  device->Present();
}

DisplayEffect::DisplayEffect() : currentItem(&item) {}

void RunDisplayEffect(DisplayEffect* effect) {
  if (effect) ++effect->runs;
}

void FinishDisplayEffect(DisplayEffect* effect) {
  if (effect) ++effect->finishes;
}

void RenderCallLists::Append(RenderCall function, uintptr_t argument) {
  std::lock_guard lock(sideLock_);
  sides_[fill_].push_back({function, argument});
}

void RenderCallLists::AppendOneShot(RenderCall function, uintptr_t argument) {
  std::lock_guard lock(oneShotLock_);
  oneShots_.push_back({function, argument});
}

void RenderCallLists::RunQueued() {
  std::vector<Call> calls;
  {
    std::lock_guard lock(sideLock_);
    calls.swap(sides_[fill_ ^ 1]);
  }
  for (const Call& c : calls)
    if (c.function) c.function(c.argument);
}

void RenderCallLists::Swap() {
  std::lock_guard lock(sideLock_);
  fill_ ^= 1;
}

void RenderCallLists::RunOneShots() {
  std::vector<Call> calls;
  {
    std::lock_guard lock(oneShotLock_);
    calls.swap(oneShots_);
  }
  for (const Call& c : calls)
    if (c.function) c.function(c.argument);
}

RenderStateInterface::RenderStateInterface(Renderer* owner) : renderer(owner) {
  gRenderStateInterface = this;
  if (d3d::Device* device = GetGraphicsDevice(owner)) {
    device->SetRenderState(d3d::rs::kZEnable, 1);
    device->SetRenderState(d3d::rs::kCullMode, 6);
  }
}

void RenderStateInterfaceEndFrame(RenderStateInterface* object) {
  if (object) ++object->endFrames;
}

FrameStepObject::FrameStepObject() { gFrameStepObject = this; }

void FrameStepObjectStep(FrameStepObject* object) {
  if (object) ++object->steps;
}

namespace {
std::atomic<uint32_t> gGlobalRenderMode{0};
}

uint32_t GetGlobalRenderMode() { return gGlobalRenderMode.load(std::memory_order_relaxed); }
void SetGlobalRenderMode(uint32_t mode) { gGlobalRenderMode.store(mode, std::memory_order_relaxed); }
