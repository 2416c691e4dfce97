// The render side until the renderer lands: a master thread that runs the
// frame barrier and the between-frame callbacks and draws nothing.
#include <atomic>

#include "engine/engine_thread.h"
#include "engine/frame_barrier.h"
#include "engine/handlers.h"
#include "engine/heap_object.h"
#include "engine/job_worker.h"
#include "engine/log.h"
#include "engine/thread_heap.h"
#include "engine/title/render_side.h"
#include "engine/title/thread_params.h"
#include "runtime/xapi/xevent.h"

namespace {

// Carries the two flags that the master and the other threads share. They are atomic because the
// stopping side writes stopRequested while the master polls it, and GraphicsDeviceReady reads
// running from outside.
class FrameMasterThread final : public EngineThread {
 public:
  explicit FrameMasterThread(const ThreadParams* params) : EngineThread() { CreateThreadObject(this, params); }
  std::atomic<uint32_t> stopRequested{0};
  std::atomic<uint32_t> running{0};
};

FrameMasterThread* gFrameMaster = nullptr;
ThreadParams gMasterParams{};
bool gStarted = false;

DWORD FrameMasterMain(void* argument) {
  // The argument is taken as the EngineThread base, so the cast goes through that type before
  // reaching the derived flags.
  auto* master = static_cast<FrameMasterThread*>(static_cast<EngineThread*>(argument));
  master->running = 1;
  const uint64_t id = GetCurrentThreadId();
  RenderThreadId.store(id);
  RegisterHeapThread(id);
  SetThreadHeap(0);
  // With a stop already requested or no barrier, the loop is skipped and the thread just ends.
  if (master->stopRequested.load() == 0 && gFrameBarrier != nullptr) {
    RunBarrierCallbacks(gFrameBarrier);
    BarrierWaitAll(gFrameBarrier);
    if (gJobWorkerPool != nullptr) CallWorkerSyncHooks(gJobWorkerPool);
    for (;;) {
      // Callbacks and worker hooks run between a wait and the next release, while the arrived
      // threads are held.
      BarrierReleaseAll(gFrameBarrier);
      BarrierWaitAll(gFrameBarrier);
      if (master->stopRequested.load() != 0) {
        // Releases the arrivals once more before leaving, otherwise they would stay held at the
        // barrier with no master.
        BarrierReleaseAll(gFrameBarrier);
        break;
      }
      RunBarrierCallbacks(gFrameBarrier);
      if (gJobWorkerPool != nullptr) CallWorkerSyncHooks(gJobWorkerPool);
    }
  }
  master->running = 0;
  return 0;
}

}  // namespace

uint32_t BootRenderSide(uint64_t) {
  // Works on a copy, so changing the entry leaves the shared parameter table alone.
  gMasterParams = *GetThreadParams(kRenderThreadParams);
  gMasterParams.entry = &FrameMasterMain;
  gFrameMaster = NewHeapObject<FrameMasterThread>(&gMasterParams);
  if (gFrameMaster == nullptr || gFrameMaster->threadHandle == nullptr) {
    EngineLog().error("video boot: the frame master thread could not be created");
    return 0;
  }
  return 1;
}

bool GraphicsDeviceReady() { return gFrameMaster != nullptr && gFrameMaster->running.load() != 0; }

void SetDeviceIoThread(uint32_t) {}

void StartRenderThreads(FrameBarrier*) {
  if (gFrameMaster == nullptr) return;
  ResumeEngineThread(gFrameMaster);
  gStarted = true;
}

void PostEndOfFrame(void*) {}
float DisplayFrameTime() { return 1.0f / 60.0f; }
void RenderServiceSwapStep() {}
void RenderLoaderFrameStep() {}
void RenderThreadFrameStep() {}

// Only worker 0 gets 1: index 0 answers 1, index 3 answers 0.
uint32_t WorkerGroupBeginHook(uint32_t, uint32_t workerIndex) { return workerIndex == 0 ? 1 : 0; }
void WorkerGroupEndHook(uint32_t, uint32_t) {}
void WorkerRenderThreadInit(JobWorker*) {}
void WorkerRenderFrameBegin(JobWorker*) {}

void StopRenderSide() {
  if (gFrameMaster == nullptr || !gStarted) return;
  // The exchange lets only the first caller go on to the checkpoint and the wait.
  if (gFrameMaster->stopRequested.exchange(1) != 0) return;
  // One more arrival lets the master reach its boundary and leave.
  FrameCheckpoint(gFrameBarrier);
  WaitForSingleObject(gFrameMaster->threadHandle, INFINITE);
}

void ShutdownRenderSide() {
  // Stopping comes first because a running master still uses the flags inside the object deleted
  // next.
  StopRenderSide();
  if (gFrameMaster != nullptr) DeleteHeapObject(gFrameMaster, 1);
  gFrameMaster = nullptr;
  gStarted = false;
}
