// The renderer's device lock, render contexts, per-thread render state and
// timing services.
#include "render/renderer.h"

#include <cstring>

#include "engine/core/job_worker.h"
#include "engine/core/log.h"
#include "engine/math/matrix.h"
#include "render/render_data.h"
#include "render/views/view_camera.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"

std::atomic<Renderer*> gRenderer{nullptr};
// Divisor that turns counter differences into time; at the initial 1.0 they come out as raw
// counter ticks.
double TicksPerTimeUnit = 1.0;

namespace {

struct ThreadRenderSlot {
  Matrix4 matrix;
  ViewCamera* wordA;
  uint32_t wordB, wordC, wordD, wordE;
};
// Worker 0 and threads without a job worker share slot 0. The fields are plain, so two such
// threads must not use it at the same time.
ThreadRenderSlot gThreadSlots[2];

// The calling thread's slot: its job worker's index, else 0. A worker that
// reports an index outside the two slots uses slot 0 rather than memory
// past the table.
ThreadRenderSlot& CallingSlot() {
  JobWorker* worker = ThreadContext();
  uint32_t index = worker ? worker->index : 0;
  if (index >= 2) {
    EngineLog().error("render: job worker index {} has no render-state slot", index);
    index = 0;
  }
  return gThreadSlots[index];
}

uint64_t Counter() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return uint64_t(c.QuadPart);
}

}  // namespace

d3d::Device* GetGraphicsDevice(Renderer* renderer) { return renderer ? renderer->device : nullptr; }

d3d::Device* CurrentGraphicsDevice() { return GetGraphicsDevice(gRenderer.load(std::memory_order_relaxed)); }

// The lock comes first, so device ownership and the owner id only change under it. The result is 0
// even when nothing was locked.
uint32_t AcquireGraphicsDevice(Renderer* renderer) {
  if (!renderer || !renderer->deviceLockReady) return 0;
  RtlEnterCriticalSection(&renderer->deviceLock);
  if (renderer->device) renderer->device->AcquireThreadOwnership();
  renderer->ownerThreadId.store(GetCurrentThreadId());
  return 0;
}

// Undoes the acquire in reverse order. The owner id is cleared before the lock is left; clearing
// it afterwards could wipe the id of the next owner.
uint32_t ReleaseGraphicsDevice(Renderer* renderer) {
  if (!renderer || !renderer->deviceLockReady) return 0;
  if (renderer->device) renderer->device->ReleaseThreadOwnership();
  renderer->ownerThreadId.store(0);
  RtlLeaveCriticalSection(&renderer->deviceLock);
  return 0;
}

bool OwnsGraphicsDevice(Renderer* renderer) {
  return renderer && renderer->ownerThreadId.load() == uint64_t(GetCurrentThreadId());
}

void SetDeviceThreadId(Renderer* renderer, uint32_t slot, uint64_t threadId) {
  if (!renderer) return;
  if (slot >= 3) {
    EngineLog().error("render: device thread-id slot {} does not exist", slot);
    return;
  }
  renderer->threadIds[slot].store(threadId);
}

// The caller must hold the lock exactly once: the critical section is recursive, so with a second
// entry the leave below would let no other thread in.
void YieldGraphicsDeviceIfDue(Renderer* renderer) {
  if (!renderer || !renderer->deviceLockReady) return;
  double elapsed = double(Counter() - renderer->lastPresentCounter) / TicksPerTimeUnit;
  // Reaching the limit is enough: with limit 5, an elapsed 4.9 keeps the device and 5.0 gives it
  // up for a moment.
  if (renderer->deviceHoldLimit > elapsed) return;
  if (renderer->device) renderer->device->ReleaseThreadOwnership();
  renderer->ownerThreadId.store(0);
  RtlLeaveCriticalSection(&renderer->deviceLock);
  RtlEnterCriticalSection(&renderer->deviceLock);
  if (renderer->device) renderer->device->AcquireThreadOwnership();
  renderer->ownerThreadId.store(GetCurrentThreadId());
}

void SetDeviceHoldLimit(Renderer* renderer, float limit) {
  if (renderer) renderer->deviceHoldLimit = limit;
}

float GetDeviceHoldLimit(Renderer* renderer) { return renderer ? renderer->deviceHoldLimit.load() : 0.0f; }

void StampRenderTime(Renderer* renderer) {
  if (renderer) renderer->renderStampCounter = Counter();
}

double GetLastFrameInterval(Renderer* renderer) {
  return renderer ? double(renderer->lastFrameInterval) / TicksPerTimeUnit : 0.0;
}

namespace render_detail {
constinit thread_local RenderContext* tCurrentRenderContext = nullptr;
}

// The context is thread-local, so each drawing thread has to bind its own; the renderer argument
// is ignored.
void SetThreadRenderContext(Renderer*, RenderContext* context) {
  render_detail::tCurrentRenderContext = context;
}

// The render thread binds index 0 and job worker n binds n + 1, so three contexts serve workers 0
// and 1.
RenderContext* GetRenderContext(Renderer* renderer, uint32_t index) {
  if (!renderer || index >= 3) return nullptr;
  return renderer->renderContexts[index];
}

// Points into the calling thread's slot, so a later matrix change on that slot shows through it.
Matrix4* GetThreadMatrixBlock(Renderer*) { return &CallingSlot().matrix; }
void SetThreadMatrixBlock(Renderer*, Matrix4 matrix) { CallingSlot().matrix = matrix; }
ViewCamera* GetThreadRenderWordA(Renderer*) { return CallingSlot().wordA; }
uint32_t GetThreadRenderWordB(Renderer*) { return CallingSlot().wordB; }
uint32_t GetThreadRenderWordC(Renderer*) { return CallingSlot().wordC; }
uint32_t GetThreadRenderWordD(Renderer*) { return CallingSlot().wordD; }
void SetThreadRenderWordB(Renderer*, uint32_t value) { CallingSlot().wordB = value; }
void SetThreadRenderWordC(Renderer*, uint32_t value) { CallingSlot().wordC = value; }
void SetThreadRenderWordD(Renderer*, uint32_t value) { CallingSlot().wordD = value; }
void SetThreadRenderWordE(Renderer*, uint32_t value) { CallingSlot().wordE = value; }

// Clearing wordB unlocks the view and matrix update in MultiplyThreadMatrix. The matrix, wordD and
// wordE keep their values.
void ResetThreadRenderSlots() {
  for (ThreadRenderSlot& s : gThreadSlots) {
    s.wordA = nullptr;
    s.wordB = 0;
    s.wordC = 0;
  }
}

// A nonzero wordB freezes the slot's view and matrix. A null view is stored, but the matrix keeps
// its last product.
void MultiplyThreadMatrix(Renderer*, ViewCamera* view) {
  ThreadRenderSlot& slot = CallingSlot();
  if (slot.wordB) return;
  slot.wordA = view;
  if (view) SdkMatrixMultiply(&slot.matrix, view->view, view->projection);
}

// The calling thread's wordB guards the renderer's main view too: while it is set, neither the
// main view nor the slot changes.
void SetThreadViewMatrix(Renderer* renderer, ViewCamera* view) {
  if (CallingSlot().wordB) return;
  if (renderer) {
    renderer->mainView = view;
    if (view) SdkMatrixMultiply(&renderer->mainViewMatrix, view->view, view->projection);
  }
  MultiplyThreadMatrix(renderer, view);
}

// Tests against the main view, not the calling thread's slot matrix. Only x and y count, and the
// edge is inside: with margin 1.0, x = 1.0 passes and x = 1.01 returns 0.
uint32_t IsPointInView(Renderer* renderer, const Vector4& point, float margin) {
  if (!renderer) return 0;
  Vector4 v{point.x, point.y, point.z, kFarDepth};
  TransformVectorByTranspose(&v, renderer->mainViewMatrix);
  float s = kFarDepth / v.w;
  float x = v.x * s;
  float y = v.y * s;
  if (x < -margin || x > margin || y < -margin || y > margin) return 0;
  return 1;
}

uint32_t GetCurrentVideoModeCode(Renderer* renderer) { return renderer ? renderer->currentModeCode : 0; }
uint32_t GetModeChangePending(Renderer* renderer) {
  return renderer ? renderer->modeChangePending.load() : 0;
}
void SetRendererLoadingWord(Renderer* renderer, uint32_t value) {
  if (renderer) renderer->loadingWord = value;
}
