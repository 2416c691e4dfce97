#include "title/main_loop.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/async_job_queue.h"
#include "engine/core/dispatcher.h"
#include "engine/core/frame_barrier.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/core/thread_update_queue.h"
#include "engine/engine_clock.h"
#include "engine/file_service/boot_file.h"
#include "engine/file_service/file_service.h"
#include "engine/files/file_request_service.h"
#include "engine/frame_timing.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/region_settings.h"
#include "engine/storage/storage_manager.h"
#include "match/actors/match_records.h"
#include "match/cmif/cmif_manager.h"
#include "online/front_end_state.h"
#include "online/frontend/online_layer.h"
#include "runtime/logging.h"
#include "runtime/title_exit.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"
#include "screens/manager/system_flow_controller.h"
#include "title/boot_sequence.h"
#include "title/close_of_the_loop.h"
#include "title/file_service_install.h"
#include "title/frame_callback.h"
#include "title/frame_hash.h"
#include "title/game_root_boot.h"
#include "title/heap_names.h"
#include "title/io_service_thread.h"
#include "title/render_side.h"
#include "title/scene_end.h"
#include "title/screen_table_sequence.h"
#include "title/sequence_switch.h"
#include "title/thread_params.h"
#include "title/title_data.h"
#include "title/title_main.h"
#include "title/title_screens.h"

float GameFrameTime = 0.0f;

namespace {

// The shutdown's wait for the online layer: the barrier is passed in rounds
// of this many passages until the layer is idle or the time below has gone
// by. The layer stops on threads and timers of its own, so a count alone is
// too short on a loaded host (600 passages can go by in 40 ms).
constexpr uint32_t kOnlineDrainPassages = 600;
constexpr uint64_t kOnlineDrainNanoseconds = 3'000'000'000;

// Answers whether the online layer went idle within the wait.
bool DrainOnlineLayer(FrameBarrier* barrier) {
  const uint64_t start = zorn::xapi::HostNanoseconds();
  while (DrainBarrierUntilIdle(barrier, &PollOnlineLayerIdle, kOnlineDrainPassages) == kOnlineDrainPassages) {
    if (zorn::xapi::HostNanoseconds() - start >= kOnlineDrainNanoseconds) return false;
    Sleep(1);
  }
  return true;
}

int64_t Counter() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return c.QuadPart;
}

// A start-up step the game cannot run without failed: say which, and end
// the title (the main thread wakes up and returns).
[[noreturn]] void EndTitleAtStartup(GameThread* thread, const char* step) {
  EngineLog().error("game thread start-up failed at \"{}\"; the title ends", step);
  ReportTitleStartFailure(step);
  SetEvent(thread->doneEvent);
  ExitThread(1);
}

}  // namespace

uint32_t SettleBackgroundWork(uint32_t (*pending)(), uint32_t stepUs, uint32_t limitUs) {
  if (pending == nullptr) return 0;
  uint32_t waits = 0;
  for (uint32_t waited = 0; pending() != 0 && waited < limitUs; waited += stepUs == 0 ? 1 : stepUs) {
    zorn::xapi::SleepTestStep(stepUs);
    ++waits;
  }
  return waits;
}

uint32_t BackgroundWorkPending() {
  // A read the file service thread has taken ends after real time, not
  // after frames: it is waited for, so the request's next step sees it done
  // on the same frame in every run.
  if (FileServiceWorkInFlight(gFileService) != 0) return 1;
  // The same for a storage request (a save's write, a content scan): the
  // storage thread performs it in real time.
  if (StorageRequestInFlight(gStorageManager) != 0) return 1;
  // The boot file, once the loader can read it (before the device is ready
  // it waits for frames the game thread has yet to run).
  if (BootLoader* loader = gBootLoader.load();
      loader != nullptr && loader->done.load() == 0 && GraphicsDeviceReady())
    return 1;
  // The I/O thread parks after each pass: a frame starts only once it is
  // parked, so the frame's merge always lets it do exactly one pass (a merge
  // that found it still at work would be skipped, and its pass would fall
  // into the next frame in one run and not in another).
  if (IoServiceParksEachPass() != 0) return IoServiceAwaitsMerge() != 0 ? 0 : 1;
  if (FileRequestsPending() != 0) return 1;
  AsyncJobQueue* queue = gAsyncJobQueue;
  if (queue == nullptr) return 0;
  MutexRecordLock lock(&queue->lock);
  return queue->cursor != nullptr ? 1 : 0;
}

// Host time the settle inside the frame's update took, kept out of the
// frame's work time (it waits for other threads only in scripted runs).
namespace {
uint64_t SettleInUpdateNanoseconds = 0;
// The frame the game thread is at, for the settle's warning.
uint64_t SettlingFrame = 0;

// The fixed clock's wait for background work. A wait that runs into its
// limit gives up on work still pending, so from that frame on the run may
// follow real time: the first one is said in the log (a twin of the run
// checks for it), the later ones only at debug level.
bool SettleLimitWarned = false;
void SettleFrame(const char* where) {
  // The I/O thread's pass begins with a short sleep, and the frame waits
  // for that pass: the sleep is cut short, so the pass runs at once (what it
  // does is the same, only sooner).
  if (IoServiceThread* io = gIoServiceThread; io != nullptr && io->threadId != 0)
    zorn::xapi::QueueApc(io->threadId, [] {});
  const uint32_t waits =
      SettleBackgroundWork(&BackgroundWorkPending, kTestFrameSettleStepUs, kTestFrameSettleLimitUs);
  if (uint64_t(waits) * kTestFrameSettleStepUs < kTestFrameSettleLimitUs) return;
  if (SettleLimitWarned) {
    EngineLog().debug(LOGLINE_FIXED_CLOCK_PENDING "{} of frame {}", where, SettlingFrame);
    return;
  }
  SettleLimitWarned = true;
  EngineLog().warn(LOGLINE_FIXED_CLOCK_PENDING
                   "{} of frame {} after {} waits; the frame goes "
                   "on without it, and the run's frames may follow real time",
                   where, SettlingFrame, waits);
}
}  // namespace

void SettleAfterThreadQueueMerge() {
  if (!zorn::xapi::FixedClockArmed()) return;
  const bool timed = zorn::xapi::FrameTimesWanted();
  const uint64_t start = timed ? zorn::xapi::HostNanoseconds() : 0;
  SettleFrame("after the merge");
  if (timed) SettleInUpdateNanoseconds += zorn::xapi::HostNanoseconds() - start;
}

uint32_t DrainBarrierUntilIdle(FrameBarrier* barrier, uint32_t (*pollIdle)(), uint32_t limit) {
  uint32_t passages = 0;
  while (pollIdle() == 0 && passages < limit) {
    SetJobGroupEnable(0);
    // Each passage hands the render service a pass, as a frame does; it ends
    // before the kick sets the workers' views, not beside it.
    FinishRenderServicePass();
    if (JobWorkerPool* pool = gJobWorkerPool) {
      KickJobWorkers(pool);
      WaitJobWorkers(pool);
    }
    FrameCheckpoint(barrier);
    ++passages;
  }
  return passages;
}

namespace {

// The file service on heap 0, its thread started and its port installed.
void StartFileService(GameThread* thread) {
  FileService* fileService = nullptr;
  {
    ScopedThreadHeap onHeapZero(0);
    fileService = NewHeapObject<FileService>(GetThreadParams(kFileServiceParams));
  }
  if (fileService == nullptr || fileService->threadHandle == nullptr)
    EndTitleAtStartup(thread, "file service");
  ResumeEngineThread(fileService);
  InstallFileServicePort();
}

// The boot file's loader on heap 0; without room the game boots without it.
void StartBootLoader() {
  ScopedThreadHeap onHeapZero(0);
  if (auto* loader = static_cast<BootLoader*>(AllocHeapBlock(sizeof(BootLoader), kAllocObject))) {
    ConstructBootLoader(loader);
  } else {
    EngineLog().error("game thread start-up: no room for the boot loader; no boot file is loaded");
  }
}

// The frame barrier on heap 0, with the game thread its first member.
FrameBarrier* MakeFrameBarrier(GameThread* thread) {
  ScopedThreadHeap onHeapZero(0);
  FrameBarrier* barrier = NewHeapObject<FrameBarrier>();
  if (barrier == nullptr) EndTitleAtStartup(thread, "frame barrier");
  RegisterBarrierThread(barrier, GetCurrentThreadId(), kGameThreadBarrierName);
  return barrier;
}

// The boot sequence; one that stops ends the title.
void BootOrEndTitle(GameThread* thread) {
  if (BootSequence() != 0) return;
  // A boot that stops part way (damaged data the game cannot play on)
  // takes back what it made so far, as the end of a run does: every step
  // of the shutdown goes only for what exists, and no thread of the boot
  // has started yet.
  ShutdownSequence();
  DestroyRegionSettings();
  DestroyGameRoot();
  ReleaseLaunchBuffer();
  // The box names what stopped it, so the player knows which file.
  EndTitleAtStartup(thread, BootStopReason().empty() ? "boot" : BootStopReason().c_str());
}

// The I/O service thread on heap 0, named to the device layer and started.
IoServiceThread* StartIoServiceThread(GameThread* thread) {
  ScopedThreadHeap onHeapZero(0);
  IoServiceThread* ioThread = NewHeapObject<IoServiceThread>();
  if (ioThread == nullptr || ioThread->threadHandle == nullptr)
    EndTitleAtStartup(thread, "I/O service thread");
  SetDeviceIoThread(ioThread->threadId);
  ResumeThread(ioThread->threadHandle);
  return ioThread;
}

// The job workers of the pool: each threaded one joins the barrier and is
// started; an inline one runs its groups on the game thread.
void StartJobWorkers(GameThread* thread, FrameBarrier* barrier) {
  JobWorkerPool* pool = gJobWorkerPool;
  // A busy host can leave worker 1's thread asleep well after its kick:
  // the game thread then does that worker's share itself rather than wait.
  pool->takeLateBatches = 1;
  for (uint32_t i = 0; i < kJobWorkerCount; ++i) {
    // Scripted runs can have every worker run its groups on this thread.
    const uint32_t inlineWorker =
        ((i == 0 && pool->inlineFirst != 0) || zorn::xapi::JobWorkersInline()) ? 1 : 0;
    auto* worker = NewHeapObject<JobWorker>(i, GetThreadParams(kJobWorker0Params + i), kJobWorkerGroupCount,
                                            static_cast<WorkerHook>(&NoOpCallback), &WorkerRenderFrameBegin,
                                            &WorkerRenderThreadInit, inlineWorker, 0u);
    // A threaded worker must have its thread: the barrier waits for it.
    if (worker == nullptr || (inlineWorker == 0 && worker->threadHandle == nullptr))
      EndTitleAtStartup(thread, "job worker");
    SetPoolWorker(pool, worker);
    char name[kBarrierNameBytes];
    std::snprintf(name, sizeof(name), kJobWorkerBarrierFormat, i);
    if (inlineWorker == 0) {
      RegisterBarrierThread(barrier, worker->threadId, name);
      ResumeEngineThread(worker);
    }
  }

  // Each inline worker became this thread's current worker as it was made;
  // the game thread stays worker 0's, as when only that one runs inline.
  if (zorn::xapi::JobWorkersInline() && pool->workerCount != 0 && pool->workers[0] != nullptr)
    SetThreadLocalWord(pool->workers[0]);
}

void StartCmifManager(GameThread* thread) {
  auto* cmifManager = NewHeapObject<CmifManagerThread>(GetThreadParams(kCmifManagerParams));
  if (cmifManager == nullptr || cmifManager->threadHandle == nullptr)
    EndTitleAtStartup(thread, "CMIF manager thread");
  // As with worker 1: a pass its thread has not begun by the join is run
  // by the joining thread.
  cmifManager->takeLatePasses = 1;
  ResumeEngineThread(cmifManager);
}

// One frame of the game thread: the engine's update between the frame's
// start and its passage of the barrier, timed, then the frame's hash.
void RunGameFrame(GameThread* thread, FrameBarrier* barrier, FrameTimingRecord& timing, uint8_t* scratch) {
  // Scripted runs: the frame's pads and time, then its hash line.
  const uint64_t frame = thread->frameCounter.load(std::memory_order_relaxed);
  zorn::xapi::BeginTestFrame(frame);
  if (zorn::xapi::FixedClockArmed()) {
    SettlingFrame = frame;
    StorageRunPostedRequest(gStorageManager);
    SettleFrame("at the start");
  }
  GameFrameTime = DisplayFrameTime();
  FrameTimingStart(&timing, Counter());
  // The console counter is the fixed clock's in scripted runs: a
  // benchmark's frame time is the host's.
  SettleInUpdateNanoseconds = 0;
  const uint64_t workStart = zorn::xapi::FrameTimesWanted() ? zorn::xapi::HostNanoseconds() : 0;
  // The render service's pass (the figures' skinning job) ends before the
  // update, not beside it, so a frame reads the figures as the last one left
  // them whatever the threads' timing.
  FinishRenderServicePass();
  EngineUpdate();
  PostEndOfFrame(scratch);
  if (zorn::xapi::FrameTimesWanted())
    zorn::xapi::WriteFrameTime(frame, CurrentSequenceName(),
                               zorn::xapi::HostNanoseconds() - workStart - SettleInUpdateNanoseconds);
  FrameTimingEnd(&timing, Counter());
  FrameCheckpoint(barrier);
  RecordFrameHash(frame);
  zorn::xapi::EndTestFrame(frame);
  thread->frameCounter.fetch_add(1, std::memory_order_relaxed);
  AddFrameCount(1);
}

// The frames, from the first scene's until no sequence is left or a
// player's close ends them.
void RunGameFrames(GameThread* thread, FrameBarrier* barrier) {
  {
    ScopedThreadHeap onHeapZero(0);
    CreateScreenTableSequence();
  }
  InitFrameTimingRecord(&FrameTimings.records[0], kFrameTimingGameColour);
  FrameCheckpoint(barrier);

  FrameTimingRecord& timing = FrameTimings.records[0];
  uint8_t scratch[16] = {};
  if (zorn::xapi::FixedClockArmed()) StorageRunRequestsBetweenFrames(gStorageManager);
  zorn::AttachTitleExit();
  zorn::xapi::SetTestFrameHeldQuery(&OnlineMatchHoldsFrame);
  RegistryFrameHeld = &OnlineMatchHoldsFrame;
  // A player's close ends the loop too (once a save under way is done), so
  // that the online library stops (the other consoles see this one leave)
  // before the shell's hard exit.
  CloseOfTheLoop close;
  while (NoCurrentSequence() == 0 && !close.EndsFrames(thread->frameCounter.load(std::memory_order_relaxed)))
    RunGameFrame(thread, barrier, timing, scratch);
  SetAfterThreadQueueMerge(nullptr);
  zorn::xapi::SetTestFrameHeldQuery(nullptr);
  RegistryFrameHeld = nullptr;
}

// After the frames: the online layer stopped, the threads stopped and
// joined, the scene and the services taken down, the main thread woken.
[[noreturn]] void ShutDownGameThread(GameThread* thread, FrameBarrier* barrier, IoServiceThread* ioThread) {
  OnlineStatePump();
  // With no online layer there is nothing to wait for; with one, the wait
  // is bounded so a layer that never settles cannot hold the title.
  if (OnlineLayerPresent() != 0 && !DrainOnlineLayer(barrier))
    EngineLog().warn("online layer not idle at shutdown; going on");
  // A player's close ends the loop with a scene still running: from here
  // it runs the same shutdown as a normal end, and the shell's hard exit
  // waits (bounded) for the title to say it is done.
  const bool closing = zorn::TitleExitRequested();
  if (closing)
    EngineLog().info(LOGLINE_ONLINE_STOPPED_AT_CLOSE_AFTER "{} frames", thread->frameCounter.load());

  // Its worker is stopped and joined before the object goes.
  if (CmifManager != nullptr) DeleteCmifManagerThread(CmifManager, 1);
  CmifManager = nullptr;

  DeleteIoServiceThread(ioThread, 1);

  // The render threads are stopped (and joined) while the workers and the
  // dispatcher still exist: the job worker is kicked once (with the job
  // groups off, so no job runs again) so that it arrives at the barrier the
  // render thread leaves by.
  SetJobGroupEnable(0);
  KickJobWorkers(gJobWorkerPool);
  WaitJobWorkers(gJobWorkerPool);
  StopRenderSide();

  // With nothing else running, the scene goes before the services it uses.
  EndCurrentScene();
  ShutdownSequence();
  DestroyRegionSettings();
  DestroyGameRoot();
  ReleaseLaunchBuffer();
  if (closing)
    EngineLog().info(LOGLINE_GAME_THREAD_CLOSED_START "{} frames", thread->frameCounter.load());
  else
    EngineLog().info(LOGLINE_GAME_THREAD_SHUT_DOWN_START "{} frames", thread->frameCounter.load());
  SetEvent(thread->doneEvent);
  ExitThread(0);
}

}  // namespace

DWORD MainLoop(void* argument) {
  auto* thread = static_cast<GameThread*>(static_cast<EngineThread*>(argument));

  if (NameHeaps() == 0) EndTitleAtStartup(thread, "heaps");
  CreateCoreSingletons();
  if (gGameRoot == nullptr) EndTitleAtStartup(thread, "game root");
  CreateRegionSettings();
  StartFileService(thread);
  StartBootLoader();
  FrameBarrier* barrier = MakeFrameBarrier(thread);
  BootOrEndTitle(thread);
  IoServiceThread* ioThread = StartIoServiceThread(thread);
  StartRenderThreads(barrier);
  StartJobWorkers(thread, barrier);
  StartCmifManager(thread);
  RegisterBarrierCallback(barrier, &FrameCallback, 0, 0);
  SetAfterThreadQueueMerge(&SettleAfterThreadQueueMerge);
  RunGameFrames(thread, barrier);
  ShutDownGameThread(thread, barrier, ioThread);
}
