// The render side on the renderer: its render thread (master of the frame
// barrier), resource loader and service thread, handle tables and device.
#include <atomic>

#include "engine/core/engine_heap.h"
#include "engine/core/frame_barrier.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/log.h"
#include "match/match_request_queue.h"
#include "render/display_timing.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/render_service.h"
#include "render/render_start_steps.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/resource_loader.h"
#include "render/services/debug_draw.h"
#include "screens/text_system.h"
#include "title/render_side.h"
#include "title/thread_params.h"
#include "title/title_data.h"

namespace {

constexpr uint32_t kLoaderCapacity = 256;
constexpr uint32_t kRenderHeapCategory = 2;
constexpr uint32_t kCommandBufferCount = 11;
constexpr uint32_t kThreadSlotCount = 2;
// Heap whose free space is measured to size the frame blocks; a separate constant from the
// category above, though both are 2.
constexpr uint32_t kRenderHeap = 2;

// The three parameter blocks have static storage because their addresses are handed to the thread
// creators and must stay valid after BootRenderSide returns.
ThreadParams gRenderParams{};
ThreadParams gLoaderParams{};
ThreadParams gServiceParams{};
// Stays null until the loader has been fully initialised, so a non-null value means it can be
// stepped.
ResourceLoader* gLoader = nullptr;
bool gStarted = false;
// Set once the renderer holds its device; the boot loader waits for it.
std::atomic<bool> gDeviceReady{false};

// Works on a copy, so the shared parameter table keeps its own entry point.
ThreadParams WithEntry(uint32_t index, LPTHREAD_START_ROUTINE entry) {
  ThreadParams params = *GetThreadParams(index);
  params.entry = entry;
  return params;
}

// The render thread's start step: the render-side resources of the
// subsystems that have them.
void InitRenderThreadResources() {
  // Handed to CreateRenderThread as a callback; BootRenderSide does not call it itself.
  InitEffectMaterials();
  InitPassResources();
  InitTextResources();
  CreateLineShader();
  CreateEffectSharedResources();
  InitMotionResources();
}

}  // namespace

void SetDisplayParams(const uint32_t words[8]) { ApplyDisplayParameters(words); }

// Builds in dependency order: the support objects take the render thread, and the loader comes
// last. A failed step returns 0 at once and does not undo the steps before it.
uint32_t BootRenderSide(uint64_t gameThreadId) {
  // The boot's render pools are the handle tables the renderer works with.
  if (gRenderItemTable.load() == nullptr || gEffectHandleTable.load() == nullptr ||
      gRegistryHandleTable.load() == nullptr) {
    EngineLog().error("video boot: no room for the renderer's handle tables");
    return 0;
  }

  HeapInfo info{};
  GetHeapInfo(kRenderHeap, &info);
  // Rounds the largest free block down to a whole MiB, then takes a 32nd of it in heap units. For
  // example, 50.5 MiB becomes 50 MiB, whose 32nd is 1,638,400 bytes, divided by kHeapUnitBytes.
  // Less than 1 MiB gives 0.
  const uint32_t largest = info.largestFreeBytes & 0xFFF00000u;
  const uint32_t frameBlockUnits = largest / 32 / kHeapUnitBytes;
  gRenderParams = WithEntry(kRenderThreadParams, &RenderThreadEntry);
  RenderThread* rt =
      CreateRenderThread(0, kRenderHeapCategory, kCommandBufferCount, kThreadSlotCount, frameBlockUnits,
                         &gRenderParams, gameThreadId, &InitRenderThreadResources);
  if (rt == nullptr) {
    EngineLog().error("video boot: the render thread could not be created");
    return 0;
  }
  Renderer* renderer = CreateRenderer();
  if (renderer == nullptr) {
    EngineLog().error("video boot: the renderer could not be created");
    return 0;
  }
  // The release store pairs with the acquire load in GraphicsDeviceReady: a thread that reads true
  // also sees the writes made while the renderer was created.
  gDeviceReady.store(true, std::memory_order_release);
  CreateRenderSupportObjects(rt);
  gServiceParams = WithEntry(kRenderServiceParams, &RenderServiceEntry);
  if (CreateRenderService(&gServiceParams) == nullptr) {
    EngineLog().error("video boot: the render-side service thread could not be created");
    return 0;
  }
  gLoaderParams = WithEntry(kGraphicsLoaderParams, &ResourceLoaderEntry);
  void* memory = AllocHeapBlock(sizeof(ResourceLoader), kAllocObject);
  // Initialisation is tried only on a real block; if it fails, the block is freed here because
  // gLoader does not yet own it.
  if (memory == nullptr ||
      !ResourceLoaderInit(static_cast<ResourceLoader*>(memory), kLoaderCapacity, &gLoaderParams)) {
    if (memory != nullptr) HeapFree(memory, kAllocObject);
    EngineLog().error("video boot: the graphics resource loader could not be created");
    return 0;
  }
  gLoader = static_cast<ResourceLoader*>(memory);
  return 1;
}

bool GraphicsDeviceReady() { return gDeviceReady.load(std::memory_order_acquire); }

// Slot 1 names the I/O thread; slot 0 is filled with the render thread's id in StartRenderThreads.
void SetDeviceIoThread(uint32_t threadId) { SetDeviceThreadId(gRenderer.load(), 1, threadId); }

// Needs a successful BootRenderSide, as the renderer, render thread, loader and service are used
// without a null test.
void StartRenderThreads(FrameBarrier* barrier) {
  Renderer* renderer = gRenderer.load();
  RenderThread* rt = gRenderThread.load();
  // The calling thread has held the device since boot, so it lets go before the render thread is
  // resumed and can take it over.
  ReleaseGraphicsDevice(renderer);
  SetDeviceThreadId(renderer, 0, rt->threadId);
  ResumeEngineThread(rt);
  // Registered while still suspended, so the barrier knows the thread before it can run; the
  // service thread below follows the same order.
  RegisterBarrierThread(barrier, gLoader->threadId, kLoaderBarrierName);
  ResumeEngineThread(gLoader);
  RenderService* service = gRenderService.load();
  RegisterBarrierThread(barrier, service->threadId, kRenderServiceBarrierName);
  ResumeEngineThread(service);
  gStarted = true;
}

void PostEndOfFrame(void* scratch) { PostFrameMarker(scratch); }

float DisplayFrameTime() { return gDisplayTiming.frameStep; }

void RenderServiceSwapStep() {
  if (RenderService* service = gRenderService.load()) ServiceFrameStep(service);
}

void FinishRenderServicePass() { FinishServicePass(gRenderService.load()); }

void RenderLoaderFrameStep() {
  // The loader may be missing before boot has finished or after a boot that failed; the step is
  // then skipped.
  if (gLoader != nullptr) ResourceLoaderLatch(gLoader);
}

void RenderThreadFrameStep() { AdvanceRenderFrame(gRenderThread.load()); }

uint32_t WorkerGroupBeginHook(uint32_t group, uint32_t workerIndex) {
  return WorkerGroupBegin(group, workerIndex);
}
void WorkerGroupEndHook(uint32_t group, uint32_t workerIndex) { WorkerGroupEnd(group, workerIndex); }
void WorkerRenderThreadInit(JobWorker* worker) { BindWorkerRenderContext(worker); }
void WorkerRenderFrameBegin(JobWorker* worker) { PrepareWorkerFrame(worker); }

void StopRenderSide() {
  // Before StartRenderThreads the threads are still suspended or do not exist, so there is nothing
  // to stop.
  if (!gStarted) return;
  StopRenderThreads();
}

void ShutdownRenderSide() {
  // The threads must be stopped before anything is deleted, because they work on the objects freed
  // below.
  StopRenderSide();
  if (RenderThread* rt = gRenderThread.load()) DeleteRenderThread(rt, 1);
  DestroyHeapSingleton(gLoader, &ResourceLoaderDelete);
  if (RenderService* service = gRenderService.load()) DeleteRenderService(service, 1);
  gStarted = false;
  // With nothing left that draws, the renderer and the objects around it
  // release their graphics resources through the device; the handle tables
  // (the render pools) go after this, because the renderer's render targets
  // are items of them.
  DestroyRenderSupportObjects();
  if (Renderer* renderer = gRenderer.load()) {
    // This thread still owns the device if boot succeeded but the threads were never started;
    // after a start, ownership was given up, hence the test.
    if (OwnsGraphicsDevice(renderer)) ReleaseGraphicsDevice(renderer);
    DeleteRenderer(renderer, 1);
  }
  // Cleared once the renderer is gone, so GraphicsDeviceReady answers false until another boot
  // sets it.
  gDeviceReady.store(false, std::memory_order_release);
}
