// The Renderer: the one owner of the graphics device, its lock, the render
// contexts, the per-thread render state, the back buffer and presentation.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"
#include "runtime/xapi/xcritical_section.h"
#include "sdk/d3d/d3d_device.h"

class ViewCamera;
class RenderContext;
struct FrameSurfaces;
struct RenderInterface;
struct GammaRamp;

struct VideoModeRecord {
  uint32_t modeCode;
  uint32_t outputWidth;
  uint32_t outputHeight;
  uint32_t fiftyHertz;
};

struct Renderer {
  uint32_t heap;
  d3d::PresentParameters presentParameters;
  d3d::Device* device;
  std::atomic<uint64_t> ownerThreadId;
  std::atomic<uint64_t> threadIds[3];
  RTL_CRITICAL_SECTION deviceLock;
  std::atomic<float> deviceHoldLimit;
  uint64_t lastPresentCounter;
  uint64_t renderStampCounter;
  int64_t lastFrameInterval;
  d3d::Surface* colourSurface;
  d3d::Surface* depthSurface;
  uint32_t clearRed, clearGreen, clearBlue, clearAlpha;
  // While non-zero the view quads draw without their blend preset (set by a
  // rendering service on another thread; read by every recording thread).
  std::atomic<uint32_t> blendOverride;
  ViewCamera* mainView;
  RenderInterface* renderStateInterface;  // the render interface
  GammaRamp* frameStepObject;             // the display gamma ramp
  VideoModeRecord videoMode;
  uint32_t currentModeCode;
  std::atomic<uint32_t> requestedModeCode;
  std::atomic<uint32_t> modeChangePending;
  int32_t modeChangeWaitCount;
  uint32_t targetWidth, targetHeight;
  uint32_t frameBegun;
  uint32_t displayObjectEnabled;
  FrameSurfaces* displayObject;  // the frame surfaces
  uint32_t displayArguments[2];
  std::atomic<uint32_t> clearEnabled;
  std::atomic<uint32_t> targetRedirect;  // written by drawing threads and the render thread
  Matrix4 mainViewMatrix;
  uint32_t lastFrameRate;
  std::atomic<uint32_t> loadingWord;
  RenderContext* renderContexts[3];
  uint32_t deviceLockReady;  // the lock exists (device creation succeeded)
};

// Set at the start of construction, before the device exists.
extern std::atomic<Renderer*> gRenderer;
extern double TicksPerTimeUnit;

// Device and lock.
d3d::Device* GetGraphicsDevice(Renderer* renderer);
// The current renderer's device; null without a renderer or device.
d3d::Device* CurrentGraphicsDevice();
uint32_t AcquireGraphicsDevice(Renderer* renderer);
uint32_t ReleaseGraphicsDevice(Renderer* renderer);
// True when the calling thread holds the device lock.
bool OwnsGraphicsDevice(Renderer* renderer);
// Slot 0 render thread, 1 I/O and async-job thread, 2 long build; other
// slots are refused.
void SetDeviceThreadId(Renderer* renderer, uint32_t slot, uint64_t threadId);
void YieldGraphicsDeviceIfDue(Renderer* renderer);
void SetDeviceHoldLimit(Renderer* renderer, float limit);
float GetDeviceHoldLimit(Renderer* renderer);

// Timing.
void StampRenderTime(Renderer* renderer);
double GetLastFrameInterval(Renderer* renderer);

// Render contexts. Null on a thread that has none bound. Inline: every
// render-interface call starts with it.
namespace render_detail {
extern constinit thread_local RenderContext* tCurrentRenderContext;
}
inline RenderContext* CurrentRenderContext() { return render_detail::tCurrentRenderContext; }
void SetThreadRenderContext(Renderer* renderer, RenderContext* context);
// Null for an index outside 0..2.
RenderContext* GetRenderContext(Renderer* renderer, uint32_t index);

// Per-thread render-state slots (slot = job worker index, 0 without one).
Matrix4* GetThreadMatrixBlock(Renderer* renderer);
void SetThreadMatrixBlock(Renderer* renderer, Matrix4 matrix);
ViewCamera* GetThreadRenderWordA(Renderer* renderer);
uint32_t GetThreadRenderWordB(Renderer* renderer);
uint32_t GetThreadRenderWordC(Renderer* renderer);
uint32_t GetThreadRenderWordD(Renderer* renderer);
void SetThreadRenderWordB(Renderer* renderer, uint32_t value);
void SetThreadRenderWordC(Renderer* renderer, uint32_t value);
void SetThreadRenderWordD(Renderer* renderer, uint32_t value);
void SetThreadRenderWordE(Renderer* renderer, uint32_t value);
void MultiplyThreadMatrix(Renderer* renderer, ViewCamera* view);
void SetThreadViewMatrix(Renderer* renderer, ViewCamera* view);
uint32_t IsPointInView(Renderer* renderer, const Vector4& point, float margin);
// Words A, B and C of both slots back to 0 (construction).
void ResetThreadRenderSlots();

uint32_t GetCurrentVideoModeCode(Renderer* renderer);
uint32_t GetModeChangePending(Renderer* renderer);
void SetRendererLoadingWord(Renderer* renderer, uint32_t value);

// Construction, video mode and presentation.
// Null when the allocation or the device creation fails (logged); the
// global is clear then and nothing is left allocated.
Renderer* CreateRenderer();
void DestroyRenderer(Renderer* renderer);
Renderer* DeleteRenderer(Renderer* renderer, uint32_t flags);
void SelectVideoMode(VideoModeRecord* record);
void ComputeVideoScaler(const VideoModeRecord* record, d3d::VideoScalerParameters* scaler);
void CreateBackBufferSurfaces(Renderer* renderer);
// Tiles of embedded frame memory a colour surface of this size takes.
uint32_t ColourSurfaceTiles(uint32_t width, uint32_t height, uint32_t format);
void BindBackBufferTargets(Renderer* renderer);
void EmitBackBufferTargets(Renderer* renderer);
void BeginFrameTargets(Renderer* renderer);
void PresentFrame(Renderer* renderer);
void RequestVideoMode(Renderer* renderer, uint32_t modeCode);
void ApplyVideoModeChange(Renderer* renderer);
void RendererBeginDisplayTargets(Renderer* renderer);
void AllocateRenderTargetSet();
