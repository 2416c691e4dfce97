// The render thread object: owner of all command memory (two frame blocks,
// the per-frame command buffers and the worker buffer table) and the render
// thread itself, master of the frame barrier, which replays each frame's
// records one frame later and presents.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/engine_thread.h"
#include "engine/frame_timing.h"
#include "render/commands/render_command.h"

// One buffer descriptor; positions and sizes in 16-byte units.
struct CommandBuffer {
  uint8_t* base;         // frame block the buffer lies in; null without a window
  uint32_t position;     // where the next record goes
  uint32_t end;          // first unit past the window
  uint32_t recordedEnd;  // position reached when the buffers were last reset
  uint32_t start;        // first unit of the window
};

// One row of a worker buffer table; a row whose buffer is -1 ends the table.
struct WorkerBufferRow {
  uint32_t worker;      // job worker index (= thread slot)
  uint32_t firstGroup;  // first job group ordinal of the row's range
  int32_t buffer;       // buffer index; -1 terminates
  uint32_t size;        // size of buffer k for row k, in table granules
};

using RenderSetupCallback = void (*)();

inline constexpr uint32_t kWorkerTableGranule = 640;  // units per table granule (10,240 bytes)
inline constexpr uint32_t kFrameBlockAlignment = 64 * 1024;
inline constexpr uint32_t kMaxThreadSlots = 8;

class RenderThread : public EngineThread {
 public:
  explicit RenderThread(const ThreadParams* params);
  ~RenderThread() override;

  RenderSetupCallback setupCallback = nullptr;
  uint32_t frameBlockSize = 0;  // units
  uint32_t writeSlot = 0;
  uint32_t replaySlot = 1;
  uint32_t replayCursor = 0;
  uint8_t* frameBlocks[2] = {nullptr, nullptr};
  CommandBuffer* buffers = nullptr;
  CommandBuffer* snapshot = nullptr;
  uint32_t tripleBufferFlag = 0;
  uint32_t heapCategory = 0;
  uint32_t bufferCount = 0;
  const WorkerBufferRow* currentTable = nullptr;
  std::atomic<const WorkerBufferRow*> pendingTable{nullptr};
  uint32_t tableGranule = kWorkerTableGranule;
  uint32_t threadSlotCount = 0;
  int32_t* slotMap = nullptr;

  // Records refused for want of room, per thread slot since the last reset,
  // and in all.
  std::atomic<uint32_t> droppedThisFrame[8] = {};
  std::atomic<uint64_t> droppedTotal{0};
  // Records the replay refused because they ran past their buffer.
  std::atomic<uint64_t> malformedRecords{0};
  std::atomic<uint64_t> framesReplayed{0};
  // Shutdown: the thread leaves its loop at the next frame boundary.
  std::atomic<uint32_t> stopRequested{0};
  std::atomic<uint32_t> running{0};
  // Replay, frame and frame-with-present timing of the render thread.
  FrameTimingRecord timing[3] = {};
};

// The one render thread object; every record writer reads it.
extern std::atomic<RenderThread*> gRenderThread;

// Creates the object, its engine thread (suspended) and all command memory
// on the given heap category; stores it in gRenderThread. Null, with a log
// line, when any allocation fails (nothing is left allocated then).
RenderThread* CreateRenderThread(uint32_t tripleBufferFlag, uint32_t heapCategory, uint32_t bufferCount,
                                 uint32_t threadSlotCount, uint32_t frameBlockUnits,
                                 const ThreadParams* params, uint64_t creatorThreadId,
                                 RenderSetupCallback setupCallback);
// Stops the render threads first if they still run, then frees the command
// memory and clears gRenderThread.
void DestroyRenderThread(RenderThread* renderThread);
// The deleting form: bit 0 of flags frees the object.
RenderThread* DeleteRenderThread(RenderThread* renderThread, uint32_t flags);

// Thread slot of the calling thread: its job worker's index, 0 without one.
uint32_t CurrentThreadSlot();

// Recording (any drawing thread, its own buffer only). ReserveCommand and
// CommitCommand are inline, in render/commands/record_slot.h.
void WriteBufferEndMarker(RenderThread* renderThread);
// The reserve and commit of the record writers on the global object; a
// refused record is counted as dropped.
void* ReserveRecord(uint32_t type, uint32_t extraUnits);
void CommitRecord(uint32_t extraUnits);

// Render thread, at the frame boundary.
void ResetCommandBuffers(RenderThread* renderThread);
void SetWorkerBufferTable(RenderThread* renderThread, const WorkerBufferRow* table);
const WorkerBufferRow* GetWorkerBufferTable(RenderThread* renderThread);
// The job worker pool's group hooks.
uint32_t WorkerGroupBegin(uint32_t group, uint32_t worker);
void WorkerGroupEnd(uint32_t group, uint32_t worker);

// Marker record writers; the scratch area is the caller's and is not written.
void EmitBeginDisplayTargets(void* scratch);
void EmitEndDisplayTargets(void* scratch);
void EmitSetDisplayArguments(void* scratch, uint32_t a, uint32_t b);
void PostFrameMarker(void* scratch);

// The thread and the frame hand-off.
void RenderThreadMain(RenderThread* renderThread);
DWORD RenderThreadEntry(void* engineThread);
void ReplayCommandBuffers(RenderThread* renderThread);
void AdvanceRenderFrame(RenderThread* renderThread);
void CreateRenderSupportObjects(RenderThread* renderThread);
void DestroyRenderSupportObjects();
// The boundary's release of what the frame before the last one handed
// over (the deferred release queue ages one frame, then drains).
void FlushRenderFrameStore();
void RunRenderOneShotCalls();
class JobWorker;
void BindWorkerRenderContext(JobWorker* worker);
void PrepareWorkerFrame(JobWorker* worker);

// Ends the render thread, the resource loader thread and the render-side
// service thread together at one frame boundary and waits for them; safe to
// call more than once. Called on the game thread once its frame loop has
// ended; the destroy operations call it themselves.
void StopRenderThreads();
