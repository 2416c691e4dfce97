// The render thread: master of the frame barrier. It releases the other
// engine threads into frame N+1, replays the records they wrote in frame N,
// waits for them, and with everybody held swaps the frame blocks, resets the
// buffers and presents.
#include "render/render_thread.h"

#include "engine/core/frame_barrier.h"
#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "render/commands/command_replay.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_call_queue.h"
#include "render/display_timing.h"
#include "render/passes/screen_passes.h"
#include "render/render_service.h"
#include "render/render_support.h"
#include "render/renderer.h"
#include "render/resources/resource_loader.h"
#include "render/scene/render_view_state.h"
#include "render/services/render_service_hub.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xtime.h"

namespace {

int64_t Now() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return c.QuadPart;
}

bool CallerIsBarrierParticipant() {
  return gFrameBarrier && FindThreadSlot(gFrameBarrier, GetCurrentThreadId()) != nullptr;
}

void JoinThread(EngineThread* thread) {
  if (thread && thread->threadHandle) WaitForSingleObject(thread->threadHandle, INFINITE);
}

}  // namespace

DWORD RenderThreadEntry(void* engineThread) {
  RenderThreadMain(static_cast<RenderThread*>(static_cast<EngineThread*>(engineThread)));
  return 0;
}

void RenderThreadMain(RenderThread* rt) {
  rt->running.store(1);
  if (rt->stopRequested.load()) {
    rt->running.store(0);
    return;
  }
  Renderer* renderer = gRenderer.load();
  if (renderer) AcquireGraphicsDevice(renderer);
  uint64_t id = GetCurrentThreadId();
  RenderThreadId.store(id);
  RegisterHeapThread(id);
  SetThreadHeap(0);
  if (renderer) SetThreadRenderContext(renderer, GetRenderContext(renderer, 0));
  rt->writeSlot = 0;
  rt->replaySlot = 1;
  InitFrameTimingRecord(&rt->timing[0], 0xFF00FF00u);
  InitFrameTimingRecord(&rt->timing[1], 0xFFFFFF00u);
  InitFrameTimingRecord(&rt->timing[2], 0xFFFF8F00u);
  if (renderer) BeginFrameTargets(renderer);
  if (gFrameBarrier) {
    RunBarrierCallbacks(gFrameBarrier);
    BarrierWaitAll(gFrameBarrier);
  }
  if (gJobWorkerPool) CallWorkerSyncHooks(gJobWorkerPool);
  ResetCommandBuffers(rt);
  if (renderer) PresentFrame(renderer);

  for (;;) {
    if (gFrameBarrier) BarrierReleaseAll(gFrameBarrier);
    int64_t t = Now();
    for (FrameTimingRecord& r : rt->timing) FrameTimingStart(&r, t);
    RunFrameRenderCalls(gRenderCallQueue);
    if (renderer) BeginFrameTargets(renderer);
    SetThreadHeap(rt->heapCategory);
    ReplayCommandBuffers(rt);
    rt->framesReplayed.fetch_add(1, std::memory_order_relaxed);
    if (renderer) ReleaseGraphicsDevice(renderer);
    FrameTimingEnd(&rt->timing[0], Now());
    if (gFrameBarrier) BarrierWaitAll(gFrameBarrier);
    if (renderer) StampRenderTime(renderer);
    if (rt->stopRequested.load()) {
      // Everybody is held: tell the other render threads to leave, let them
      // go once more and leave without the device.
      if (ResourceLoader* loader = ResourceLoaderInstance.load()) loader->stopRequested.store(1);
      if (RenderService* service = gRenderService.load()) service->stopRequested.store(1);
      if (gFrameBarrier) BarrierReleaseAll(gFrameBarrier);
      break;
    }
    if (renderer) AcquireGraphicsDevice(renderer);
    if (gFrameBarrier) RunBarrierCallbacks(gFrameBarrier);
    if (gJobWorkerPool) CallWorkerSyncHooks(gJobWorkerPool);
    rt->currentTable = rt->pendingTable.load();
    ResetCommandBuffers(rt);
    FlushRenderFrameStore();
    RunRenderOneShotCalls();
    FrameTimingEnd(&rt->timing[1], Now());
    if (renderer) PresentFrame(renderer);
    FrameTimingEnd(&rt->timing[2], Now());
    // The frame timer's table shows the render thread's records to readers
    // that may outlive this object (the debug overlay).
    PublishFrameTimingRecord(&FrameTimings.records[kFrameTimingRenderReplayRecord], rt->timing[0]);
    PublishFrameTimingRecord(&FrameTimings.records[kFrameTimingRenderFrameRecord], rt->timing[1]);
    PublishFrameTimingRecord(&FrameTimings.main, rt->timing[2]);
  }
  rt->running.store(0);
}

void ReplayCommandBuffers(RenderThread* rt) {
  if (!rt || !rt->snapshot) return;
  const uint8_t* block = rt->frameBlocks[rt->replaySlot & 1];
  for (uint32_t i = 0; i < rt->bufferCount; ++i) {
    const CommandBuffer& b = rt->snapshot[i];
    rt->replayCursor = b.start;
    if (b.recordedEnd == b.start) continue;
    // A window that is not inside the frame block is not read at all.
    if (b.recordedEnd < b.start || b.recordedEnd > rt->frameBlockSize) {
      rt->malformedRecords.fetch_add(1, std::memory_order_relaxed);
      continue;
    }
    uint32_t cursor = b.start;
    while (cursor < b.recordedEnd) {
      rt->replayCursor = cursor;
      const auto* record =
          reinterpret_cast<const RenderCommandRecord*>(block + size_t(cursor) * kRenderUnitBytes);
      if (record->type == uint32_t(RenderCommandType::CmdFrameEnd)) return;
      if (record->type == uint32_t(RenderCommandType::CmdBufferEnd)) break;
      uint64_t units = uint64_t(record->extraUnits) + 1;
      // Every record is bounded by its buffer's recorded window.
      if (cursor + units > b.recordedEnd) {
        rt->malformedRecords.fetch_add(1, std::memory_order_relaxed);
        EngineLog().error(
            "render: record of type {} with {} extra units runs past its buffer; buffer {} skipped",
            record->type, record->extraUnits, i);
        break;
      }
      ExecuteCommand(record);
      cursor += uint32_t(units);
    }
  }
}

void AdvanceRenderFrame(RenderThread* rt) {
  if (!rt) return;
  rt->writeSlot = (rt->writeSlot + 1) % 2;
  rt->replaySlot = (rt->replaySlot + 1) % 2;
  SwapFrameRenderCalls(gRenderCallQueue);
  ResetCommandBuffers(rt);
}

void CreateRenderSupportObjects(RenderThread* rt) {
  CreateHeapSingleton(gRenderCallQueue);
  CreateHeapSingleton(gDeferredReleaseQueue);
  if (rt && rt->setupCallback) rt->setupCallback();
  CreateHeapSingleton(gDisplayEffect);
  // The hub makes the scene effect settings and the renderer's texture set.
  CreateRenderServiceHub();
}

void DestroyRenderSupportObjects() {
  // The passes' own programs go while the device and the effect array are there.
  ReleasePassShaders();
  DestroyRenderServiceHub();
  DestroyHeapSingleton(gDisplayEffect, &DeleteHeapObject<DisplayEffect>);
  // Whatever is still queued for release goes before the queue does: what
  // waits and what was handed over last.
  FlushRenderFrameStore();
  FlushRenderFrameStore();
  DestroyHeapSingleton(gDeferredReleaseQueue, &DeleteDeferredReleaseQueue);
  DestroyHeapSingleton(gRenderCallQueue, &DeleteRenderCallQueue);
}

void FlushRenderFrameStore() {
  AgeReleaseLists(gDeferredReleaseQueue);
  DrainReleaseLists(gDeferredReleaseQueue);
  DrainCompositeReleaseLists(gDeferredReleaseQueue);
}

void RunRenderOneShotCalls() { RunRenderCalls(gRenderCallQueue); }

void BindWorkerRenderContext(JobWorker* worker) {
  Renderer* renderer = gRenderer.load();
  if (!renderer || !worker) return;
  SetThreadRenderContext(renderer, GetRenderContext(renderer, worker->index + 1));
}

void PrepareWorkerFrame(JobWorker* worker) {
  Renderer* renderer = gRenderer.load();
  if (!renderer || !worker) return;
  MultiplyThreadMatrix(renderer, renderer->mainView);
  // A job worker draws with its own view record, refreshed from record 0.
  if (worker->index != 0) SyncThreadViewRecord(gRenderViewState.load(), worker->index);
}

void StopRenderThreads() {
  RenderThread* rt = gRenderThread.load();
  ResourceLoader* loader = ResourceLoaderInstance.load();
  RenderService* service = gRenderService.load();
  bool masterRunning = rt && rt->running.load() && !rt->stopRequested.load();
  if (masterRunning) {
    // The master sees the request at its next boundary, with everybody held,
    // and ends the others there; one more arrival of ours lets it get there.
    rt->stopRequested.store(1);
    if (CallerIsBarrierParticipant()) FrameCheckpoint(gFrameBarrier);
    JoinThread(rt);
  } else {
    // No master: threads that never ran start and leave at once, threads
    // parked at the barrier are let go to leave.
    if (rt) rt->stopRequested.store(1);
    if (loader) loader->stopRequested.store(1);
    if (service) service->stopRequested.store(1);
    if (rt && rt->threadHandle) ResumeEngineThread(rt);
    if (gFrameBarrier && ((loader && loader->running.load()) || (service && service->running.load())))
      BarrierReleaseAll(gFrameBarrier);
    JoinThread(rt);
  }
  for (EngineThread* t : {static_cast<EngineThread*>(loader), static_cast<EngineThread*>(service)}) {
    if (t && t->threadHandle) ResumeEngineThread(t);
  }
  JoinThread(loader);
  JoinThread(service);
}
