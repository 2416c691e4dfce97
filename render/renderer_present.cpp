// Renderer construction, video mode selection, the back buffer in embedded
// frame memory, the frame's targets, presentation and the mode change.
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "render/commands/render_commands.h"
#include "render/context/render_context.h"
#include "render/context/render_interface.h"
#include "render/display/frame_surfaces.h"
#include "render/display/gamma_ramp.h"
#include "render/display_timing.h"
#include "render/render_data.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/render_target_set.h"
#include "render/views/draw_manager.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"

namespace {

uint64_t PresentCounter() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return uint64_t(c.QuadPart);
}

// Rates 30 and 25 present at every second interval and all other rates at every one, so 60 gives 1
// and 30 gives 2. Used for the device's first parameters and again by PresentFrame when the rate
// changes.
uint32_t IntervalForRate(uint32_t rate) { return (rate == 30 || rate == 25) ? 2 : 1; }

// A code past the end of the table takes the high-definition entry, so callers can index with a
// stored mode code without a check of their own.
BackBufferSize SizeOf(uint32_t code) {
  return code < kBackBufferSizeCount ? BackBufferSizeTable[code]
                                     : BackBufferSizeTable[kHighDefinitionModeCode];
}

// The renderer's draw manager (one renderer at a time).
DrawManager gRendererDrawManager;

}  // namespace

// The tests run in order of priority: high definition, then wide screen, then the 4:3 flag, then
// the rest. The record keeps the output size, while its modeCode picks the back-buffer size
// through SizeOf. The two may differ, and ComputeVideoScaler bridges the gap.
void SelectVideoMode(VideoModeRecord* record) {
  XVIDEO_MODE mode;
  XGetVideoMode(&mode);
  // All three conditions must hold. A PAL display with another height, or one that is not
  // interlaced, takes the same records as a display of any other standard, with fiftyHertz 0.
  bool pal576i =
      mode.VideoStandard == XC_VIDEO_STANDARD_PAL_I && mode.dwDisplayHeight == 576 && mode.fIsInterlaced;
  BackBufferSize hd = BackBufferSizeTable[kHighDefinitionModeCode];
  if (mode.fIsHiDef) {
    *record = {5, hd.width, hd.height, 0};
  } else if (mode.fIsWideScreen) {
    *record = pal576i ? VideoModeRecord{5, 640, 432, 1} : VideoModeRecord{5, hd.width, hd.height, 0};
  } else if (DisplayStandard43Flag()) {
    *record = pal576i ? VideoModeRecord{1, 640, 576, 1} : VideoModeRecord{0, 640, 480, 0};
  } else {
    *record = pal576i ? VideoModeRecord{5, 640, 432, 1} : VideoModeRecord{5, 640, 360, 0};
  }
}

// A height difference always asks for scaling, but a width difference counts only with fiftyHertz
// set. With fiftyHertz 0, a 720x480 back buffer and a 640x480 output leave the scaler zeroed; with
// fiftyHertz 1 the same sizes fill it in.
void ComputeVideoScaler(const VideoModeRecord* record, d3d::VideoScalerParameters* scaler) {
  BackBufferSize s = SizeOf(record->modeCode);
  bool needed = s.height != record->outputHeight || (record->fiftyHertz && s.width != record->outputWidth);
  if (needed)
    *scaler =
        d3d::VideoScalerParameters{0, 0, s.width, s.height, record->outputWidth, record->outputHeight, 0};
  else
    *scaler = d3d::VideoScalerParameters{};
}

// Width is padded to a multiple of 80 and height to a multiple of 16, and 5120 is one such 80x16
// block at 4 bytes a pixel. So 1280x720 at 4 bytes takes 720 tiles and at 8 bytes 1440, while
// 100x20 is padded to 160x32 and takes 4.
uint32_t ColourSurfaceTiles(uint32_t width, uint32_t height, uint32_t format) {
  uint32_t low = format & 0x3F;
  uint32_t bytesPerPixel = (low == 0x15 || low == 0x20 || low == 0x25) ? 8 : 4;
  return ((width + 79) / 80 * 80) * ((height + 15) / 16 * 16) * bytesPerPixel / 5120;
}

// Reads size and formats from presentParameters, so those must be up to date first. The two
// surface pointers are overwritten without a release: whoever calls this for a second time must
// release the old surfaces beforehand, as ApplyVideoModeChange does.
void CreateBackBufferSurfaces(Renderer* renderer) {
  d3d::Device* device = renderer->device;
  if (!device) return;
  const d3d::PresentParameters& pp = renderer->presentParameters;
  uint32_t w = pp.backBufferWidth, h = pp.backBufferHeight;
  d3d::SurfaceParameters colour{0, 0, 0};
  // The colour buffer starts at tile 0, which is why its tile count alone gives the depth buffer's
  // start.
  renderer->colourSurface = device->CreateSurface(w, h, pp.backBufferFormat, 0, &colour);
  // The depth buffer lies in embedded memory directly behind the colour buffer.
  d3d::SurfaceParameters depth{ColourSurfaceTiles(w, h, pp.backBufferFormat), 0, 0};
  renderer->depthSurface = device->CreateSurface(w, h, pp.autoDepthStencilFormat, 0, &depth);
}

// The order matters: mode and present parameters first, because the device is created from them,
// then the lock, then everything that needs the device. On success the calling thread owns the
// device and has the first render context bound.
Renderer* CreateRenderer() {
  Renderer* renderer = static_cast<Renderer*>(AllocHeapBlock(sizeof(Renderer), kAllocObject));
  if (!renderer) {
    EngineLog().error("render: no memory for the renderer");
    return nullptr;
  }
  // Value initialisation zeroes the plain pointers and counters. DestroyRenderer relies on this
  // when device creation fails, since it then meets members that were never filled in.
  new (renderer) Renderer();
  uint32_t heap = GetThreadHeap();
  renderer->heap = heap;
  renderer->clearAlpha = 255;
  renderer->loadingWord = 1;
  renderer->displayArguments[0] = 0;
  renderer->displayArguments[1] = 1;
  // Published before the device exists, so a reader of the global during construction must expect
  // a null device. DestroyRenderer takes it back on the failure path.
  gRenderer.store(renderer);

  std::memset(&renderer->videoMode, 0, sizeof renderer->videoMode);
  SelectVideoMode(&renderer->videoMode);
  renderer->currentModeCode = renderer->videoMode.modeCode;
  renderer->requestedModeCode.store(renderer->videoMode.modeCode);
  renderer->modeChangePending.store(0);
  renderer->modeChangeWaitCount = 0;
  // The render size comes from the mode code, not from the record's output size.
  BackBufferSize size = SizeOf(renderer->currentModeCode);
  renderer->targetWidth = size.width;
  renderer->targetHeight = size.height;

  d3d::PresentParameters& pp = renderer->presentParameters;
  pp = d3d::PresentParameters{};
  pp.backBufferWidth = size.width;
  pp.backBufferHeight = size.height;
  pp.backBufferFormat = d3d::kFormatA8R8G8B8;
  pp.backBufferCount = 1;
  pp.swapEffect = 1;
  pp.enableAutoDepthStencil = 0;
  pp.autoDepthStencilFormat = d3d::kFormatD24S8;
  pp.presentationInterval = IntervalForRate(gDisplayTiming.frameRate);
  // The automatic buffers are switched off because CreateBackBufferSurfaces makes the colour and
  // depth surfaces and places them in embedded memory itself.
  pp.disableAutoBackBuffer = 1;
  pp.disableAutoFrontBuffer = 1;
  pp.ringBuffer.primarySize = 0x8000;
  pp.ringBuffer.secondarySize = 0x2800000;
  pp.ringBuffer.segmentCount = 32;
  // Has to come before CreateDevice, which receives the scaler as part of these parameters.
  ComputeVideoScaler(&renderer->videoMode, &pp.videoScaler);
  renderer->displayObjectEnabled = 1;

  d3d::HRESULT hr = d3d::CreateDevice(0, 1, nullptr, 1, &pp, &renderer->device);
  if (d3d::Failed(hr) || !renderer->device) {
    // Without a device there is no renderer: boot must stop here.
    EngineLog().error("render: the graphics device could not be created (0x{:08X})", uint32_t(hr));
    // A null device makes DestroyRenderer skip the surface releases and the device destruction. It
    // does not free the renderer's own block, hence the HeapFree after it.
    renderer->device = nullptr;
    DestroyRenderer(renderer);
    HeapFree(renderer, kAllocObject);
    return nullptr;
  }
  // The lock is created only once the device exists, and deviceLockReady is raised after it, so a
  // renderer that failed earlier never shows a usable lock.
  RtlInitializeCriticalSectionAndSpinCount(&renderer->deviceLock, 1024);
  renderer->deviceLockReady = 1;
  renderer->ownerThreadId.store(GetCurrentThreadId());
  for (auto& id : renderer->threadIds) id.store(0);
  renderer->deviceHoldLimit = kDefaultDeviceHoldLimit;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  TicksPerTimeUnit = double(frequency.QuadPart) * kTicksPerTimeUnitFactor;
  // Stamp and present counter start equal, so a first present without a render stamp in between
  // records an interval of 0.
  renderer->lastPresentCounter = PresentCounter();
  renderer->lastFrameInterval = 0;
  renderer->renderStampCounter = renderer->lastPresentCounter;

  // This function does not leave the lock or give up device ownership again. The creating thread
  // still holds both on return, and other threads wait until it releases them.
  RtlEnterCriticalSection(&renderer->deviceLock);
  renderer->device->AcquireThreadOwnership();
  CreateBackBufferSurfaces(renderer);
  // With the device and the display size known: the render interface (which
  // sets the device's start-up state), the three render contexts (their
  // viewports take the display size), the gamma ramp and the frame
  // surfaces. A failed allocation leaves a null the users test.
  renderer->renderStateInterface =
      InitRenderInterface(AllocHeapBlock(sizeof(RenderInterface), kAllocObject), renderer);
  // The draw manager the front end's draws test for lives with the render
  // interface: without it every menu and dialog would draw nothing.
  gRendererDrawManager = DrawManager{};
  gDrawManager = &gRendererDrawManager;
  for (RenderContext*& c : renderer->renderContexts)
    c = ConstructRenderContext(AllocHeapBlock(sizeof(RenderContext), kAllocObject));
  // The binding is per thread: only the creating thread gets context 0 here, and the other two
  // contexts are just stored.
  SetThreadRenderContext(renderer, renderer->renderContexts[0]);
  renderer->frameStepObject = InitGammaRamp(AllocHeapBlock(sizeof(GammaRamp), kAllocObject));
  if (renderer->displayObjectEnabled) {
    // PresentFrame compares these two words with the surfaces' multisampleType and layoutSelector
    // and makes the targets again on a difference. They must therefore match the 0 and 1 handed to
    // CreateFrameTargets below.
    renderer->displayArguments[0] = 0;
    renderer->displayArguments[1] = 1;
    auto* surfaces = static_cast<FrameSurfaces*>(AllocHeapBlock(sizeof(FrameSurfaces), kAllocObject));
    renderer->displayObject = surfaces;
    if (surfaces) {
      InitFrameSurfaces(surfaces, heap);
      CreateFullScreenTexture(surfaces, renderer);
      CreateFrameTargets(surfaces, 0, 1, renderer);
    } else {
      // No frame surfaces: present through the device directly.
      EngineLog().warn("render: no memory for the frame surfaces; presenting directly");
      renderer->displayObjectEnabled = 0;
    }
  }
  renderer->clearEnabled = 1;
  ResetThreadRenderSlots();
  // The same rate chose the presentation interval above, so PresentFrame sets a new interval only
  // after a real change.
  renderer->lastFrameRate = gDisplayTiming.frameRate;
  return renderer;
}

// Tears down the parts but leaves the Renderer block itself to the caller. It also has to cope
// with a renderer whose device was never created.
void DestroyRenderer(Renderer* renderer) {
  if (!renderer) return;
  // The parts that release graphics resources find the device through the
  // global while they go; it is cleared at the end.
  if (RenderTargetSet* set = gRenderTargetSet.exchange(nullptr)) {
    // The exchange has already emptied the global, so a later reader finds null instead of a set
    // that is being destroyed.
    DestroyRenderTargetSet(set);
    HeapFree(set, kAllocObject);
  }
  d3d::Device* device = renderer->device;
  if (FrameSurfaces* surfaces = renderer->displayObject) {
    ReleaseFrameSurfaces(surfaces);
    HeapFree(surfaces, kAllocObject);
  }
  renderer->displayObject = nullptr;
  if (device) {
    device->Release(renderer->depthSurface);
    device->Release(renderer->colourSurface);
  }
  renderer->depthSurface = renderer->colourSurface = nullptr;
  // Each global is cleared only while it still points at this renderer's object, and before that
  // object is freed, so no stale pointer stays behind.
  if (gRenderInterface == renderer->renderStateInterface) gRenderInterface = nullptr;
  if (gDrawManager == &gRendererDrawManager) gDrawManager = nullptr;
  if (gGammaRamp == renderer->frameStepObject) gGammaRamp = nullptr;
  HeapFree(renderer->renderStateInterface, kAllocObject);
  HeapFree(renderer->frameStepObject, kAllocObject);
  renderer->renderStateInterface = nullptr;
  renderer->frameStepObject = nullptr;
  for (RenderContext*& c : renderer->renderContexts) {
    // Only the calling thread's binding can be undone here, because it is thread-local. Any other
    // thread must have dropped its context before the renderer is destroyed.
    if (CurrentRenderContext() == c) SetThreadRenderContext(renderer, nullptr);
    DeleteRenderContext(c, 1);
    c = nullptr;
  }
  // The device goes last, after the surfaces and contexts made with it.
  if (device) d3d::DestroyDevice(device);
  renderer->device = nullptr;
  // A failed exchange writes the current value into its first argument, so a local copy is passed.
  // If another renderer has been published meanwhile, it stays.
  Renderer* expected = renderer;
  gRenderer.compare_exchange_strong(expected, nullptr);
}

// Bit 0 of flags decides whether the block is freed too. The pointer is returned either way, so
// after a call with that bit it is only an address and must not be dereferenced.
Renderer* DeleteRenderer(Renderer* renderer, uint32_t flags) {
  if (!renderer) return nullptr;
  DestroyRenderer(renderer);
  renderer->~Renderer();
  if (flags & 1) HeapFree(renderer, kAllocObject);
  return renderer;
}

// Sets the targets through direct device calls, while EmitBackBufferTargets goes through the
// render command functions. Both clear targetRedirect, since drawing goes to the back buffer
// again.
void BindBackBufferTargets(Renderer* renderer) {
  if (!renderer->device) return;
  renderer->device->SetRenderTarget(0, renderer->colourSurface);
  renderer->device->SetDepthStencilSurface(renderer->depthSurface);
  renderer->targetRedirect = 0;
}

void EmitBackBufferTargets(Renderer* renderer) {
  alignas(16) uint8_t scratch[32];
  // The command takes the address of the renderer's surface field, not the surface pointer itself.
  // The scratch block is shared by both calls.
  EmitSetRenderTarget(scratch, 0, &renderer->colourSurface);
  EmitSetDepthStencil(scratch, &renderer->depthSurface);
  renderer->targetRedirect = 0;
}

// Runs once a frame: frameBegun turns further calls into no-ops until PresentFrame clears it.
void BeginFrameTargets(Renderer* renderer) {
  if (!renderer || renderer->frameBegun) return;
  BindBackBufferTargets(renderer);
  if (renderer->clearEnabled && renderer->device) {
    // Packed as alpha, red, green, blue from the top byte down. The start values, alpha 255 and
    // the rest 0, give 0xFF000000. The masks keep an oversized component from spilling into its
    // neighbour.
    uint32_t colour = (renderer->clearAlpha & 0xFF) << 24 | (renderer->clearRed & 0xFF) << 16 |
                      (renderer->clearGreen & 0xFF) << 8 | (renderer->clearBlue & 0xFF);
    renderer->device->Clear(0, nullptr, 0x3F, colour, kFarDepth, 0, 0);
  }
  renderer->frameBegun = 1;
}

// The presentation part needs a begun frame, but the checks for changed frame targets and a new
// video mode at the end run on every call.
void PresentFrame(Renderer* renderer) {
  if (!renderer) return;
  d3d::Device* device = renderer->device;
  if (renderer->frameBegun && device) {
    // The split pair of the render thread's context goes back to 64/64,
    // as the register split does.
    if (renderer->displayObjectEnabled && renderer->displayObject) {
      if (renderer->renderStateInterface) RenderContextResetSplit(renderer->renderStateInterface);
      device->SetShaderGPRAllocation(0, 64, 64);
      PresentFrameSurfaces(renderer->displayObject);
    } else {
      BindBackBufferTargets(renderer);
      device->SetShaderGPRAllocation(0, 64, 64);
      if (renderer->renderStateInterface) RenderContextResetSplit(renderer->renderStateInterface);
      device->Present();
    }
    uint32_t rate = gDisplayTiming.frameRate;
    if (rate != renderer->lastFrameRate) {
      renderer->lastFrameRate = rate;
      device->SetPresentInterval(IntervalForRate(rate));
    }
    // Measures from the previous present to the latest render stamp, so it must be taken before
    // lastPresentCounter is renewed. A previous present at 1000 and a stamp at 1600 give 600; a
    // stamp older than that present gives a negative value.
    renderer->lastFrameInterval = int64_t(renderer->renderStampCounter - renderer->lastPresentCounter);
    renderer->lastPresentCounter = PresentCounter();
    ApplyGammaRamp(renderer->frameStepObject);
    renderer->frameBegun = 0;
  }
  if (FrameSurfaces* surfaces = renderer->displayObject) {
    if (surfaces->multisampleType != renderer->displayArguments[0] ||
        surfaces->layoutSelector != renderer->displayArguments[1])
      CreateFrameTargets(surfaces, renderer->displayArguments[0], renderer->displayArguments[1], renderer);
  }
  // The switch happens here, between frames. ApplyVideoModeChange may return early to wait; the
  // codes then still differ, and the next present calls it again.
  if (renderer->currentModeCode != renderer->requestedModeCode.load()) ApplyVideoModeChange(renderer);
}

// Only records the wish; PresentFrame carries it out. A newer request replaces one not yet
// started, but once the change is pending, its waiting frames included, requests are dropped.
void RequestVideoMode(Renderer* renderer, uint32_t code) {
  if (!renderer || renderer->modeChangePending.load()) return;
  if (code >= kBackBufferSizeCount) {
    EngineLog().warn("render: video mode {} has no back-buffer size; request ignored", code);
    return;
  }
  renderer->requestedModeCode.store(code);
  renderer->modeChangeWaitCount = 0;
}

void ApplyVideoModeChange(Renderer* renderer) {
  // Allocations for the rebuilt targets are made with the heap that was current when the renderer
  // was created, whichever heap the calling thread uses now.
  ScopedThreadHeap heap(renderer->heap);
  renderer->modeChangePending.store(1);
  bool effectRun = false;
  DisplayEffect* effect = gDisplayEffect;
  if (effect && effect->active) {
    RenderThread* rt = gRenderThread.load();
    int32_t frames = (rt && rt->tripleBufferFlag == 0) ? 2 : 3;
    // With a limit of 2, the first two calls find counts 0 and 1 and return, and the third goes
    // on. The limit is 3 when there is no render thread or its tripleBufferFlag is set.
    // modeChangePending stays 1 throughout the wait.
    if (renderer->modeChangeWaitCount < frames) {
      if (effect->currentItem) effect->currentItem->words[2] = 0;
      ++renderer->modeChangeWaitCount;
      return;
    }
    RunDisplayEffect(effect);
    effectRun = true;
  }
  if (RenderTargetSet* set = gRenderTargetSet.exchange(nullptr)) {
    DestroyRenderTargetSet(set);
    HeapFree(set, kAllocObject);
  }
  FlushRenderFrameStore();
  RunRenderOneShotCalls();
  if (renderer->displayObject) ReleaseFrameSurfaces(renderer->displayObject);
  // Read once, so that the size and the currentModeCode stored at the end belong to the same
  // request.
  uint32_t code = renderer->requestedModeCode.load();
  BackBufferSize size = SizeOf(code);
  renderer->targetWidth = renderer->presentParameters.backBufferWidth = size.width;
  renderer->targetHeight = renderer->presentParameters.backBufferHeight = size.height;
  // The video mode record is not chosen again.
  ComputeVideoScaler(&renderer->videoMode, &renderer->presentParameters.videoScaler);
  d3d::Device* device = renderer->device;
  // The targets are detached before their surfaces are released, so the device is not left with
  // released surfaces bound.
  device->DetachTargets();
  if (renderer->depthSurface) device->Release(renderer->depthSurface);
  renderer->depthSurface = nullptr;
  if (renderer->colourSurface) device->Release(renderer->colourSurface);
  renderer->colourSurface = nullptr;
  device->Reset(&renderer->presentParameters);
  CreateBackBufferSurfaces(renderer);
  // The FrameSurfaces object survived the release above; only its contents are made anew, at the
  // new size.
  if (renderer->displayObject) {
    CreateFullScreenTexture(renderer->displayObject, renderer);
    CreateFrameTargets(renderer->displayObject, renderer->displayArguments[0], renderer->displayArguments[1],
                       renderer);
  }
  AllocateRenderTargetSet();
  // Pairs with RunDisplayEffect and so runs only if that was called in this pass, once the new
  // targets exist.
  if (effectRun) FinishDisplayEffect(effect);
  FlushRenderFrameStore();
  RunRenderOneShotCalls();
  // Equal codes stop PresentFrame from calling again. Clearing the pending flag lets
  // RequestVideoMode and RendererBeginDisplayTargets work once more.
  renderer->currentModeCode = code;
  renderer->modeChangePending.store(0);
  renderer->modeChangeWaitCount = 0;
}

// Does nothing while a mode change is pending, including the frames spent waiting for the display
// effect.
void RendererBeginDisplayTargets(Renderer* renderer) {
  if (!renderer || renderer->modeChangePending.load() || !renderer->displayObjectEnabled) return;
  if (renderer->displayObject) BeginFrameSurfaces(renderer->displayObject);
}

// The set is filled before it is published, and a failed allocation publishes null. The store does
// not free an earlier set, so the global must have been emptied first.
void AllocateRenderTargetSet() {
  auto* set = static_cast<RenderTargetSet*>(AllocHeapBlock(sizeof(RenderTargetSet), kAllocObject));
  if (set) CreateRenderTargetSet(set);
  gRenderTargetSet.store(set);
}
