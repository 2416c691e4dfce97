// Recording side of the command stream: the render thread object's command
// memory, the per-thread buffers, reserve and commit, the worker buffer
// table and the marker writers.
#include <algorithm>
#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "render/commands/command_layouts.h"
#include "render/commands/record_slot.h"
#include "render/render_thread.h"

// Published by CreateRenderThread once the object is complete and cleared by DestroyRenderThread.
// Recording functions load it with acquire, so they see the fields set before the store.
std::atomic<RenderThread*> gRenderThread{nullptr};

namespace {

// Works on a copy, so the caller's table keeps its own entry. A null table selects the defaults.
ThreadParams RenderThreadParams(const ThreadParams* params) {
  ThreadParams p = params ? *params : ThreadParams{0x20000, nullptr, 0, 0, "RenderThread"};
  // Whatever the table names, the thread runs the render thread's body.
  p.entry = RenderThreadEntry;
  return p;
}

// CreateRenderThread also calls this for a partly built object, so pointers it never reached must
// have started out null.
void FreeCommandMemory(RenderThread* rt) {
  HeapFree(rt->snapshot, kAllocArray);
  HeapFree(rt->buffers, kAllocArray);
  HeapFree(rt->frameBlocks[0], kAllocArray);
  HeapFree(rt->frameBlocks[1], kAllocArray);
  HeapFree(rt->slotMap, kAllocArray);
  rt->snapshot = rt->buffers = nullptr;
  rt->frameBlocks[0] = rt->frameBlocks[1] = nullptr;
  rt->slotMap = nullptr;
}

}  // namespace

RenderThread::RenderThread(const ThreadParams* params) : EngineThread(params) {}

RenderThread::~RenderThread() = default;

// Threads without a job worker context share slot 0 with the worker of index 0.
uint32_t CurrentThreadSlot() {
  const JobWorker* worker = ThreadContext();
  return worker ? worker->index : 0;
}

RenderThread* CreateRenderThread(uint32_t tripleBufferFlag, uint32_t heapCategory, uint32_t bufferCount,
                                 uint32_t threadSlotCount, uint32_t frameBlockUnits,
                                 const ThreadParams* params, uint64_t, RenderSetupCallback setupCallback) {
  // ResetCommandBuffers writes slotMap[0] and indexes the per-slot drop counters up to
  // threadSlotCount, so neither count may be zero and the slots may not exceed kMaxThreadSlots.
  if (bufferCount == 0 || threadSlotCount == 0 || threadSlotCount > kMaxThreadSlots) {
    EngineLog().error("render thread: {} buffers for {} thread slots cannot be laid out", bufferCount,
                      threadSlotCount);
    return nullptr;
  }
  ScopedThreadHeap heap(heapCategory);
  ThreadParams p = RenderThreadParams(params);
  RenderThread* rt = NewHeapObject<RenderThread>(&p);
  if (!rt) {
    EngineLog().error("render thread: no memory for the render thread object");
    return nullptr;
  }
  if (rt->threadHandle == nullptr) {
    // Nothing would ever replay or present: there is no render thread.
    const DWORD error = GetLastError();
    // The error code is read before this call because freeing the object could overwrite the
    // thread's last error.
    DeleteHeapObject(rt, 1);
    EngineLog().error("render thread: its thread could not be created (error {})", error);
    return nullptr;
  }
  rt->setupCallback = setupCallback;
  rt->frameBlockSize = frameBlockUnits;
  rt->writeSlot = 0;
  rt->replaySlot = 1;
  rt->replayCursor = 0;
  rt->tripleBufferFlag = tripleBufferFlag;
  rt->heapCategory = heapCategory;
  rt->bufferCount = bufferCount;
  rt->threadSlotCount = threadSlotCount;

  // The product is formed in 64 bits: 0x10000000 units of 16 bytes make 2^32, which would wrap to
  // 0 in 32 bits. The next line rounds up to a whole multiple of the alignment.
  uint64_t blockBytes = uint64_t(frameBlockUnits) * kRenderUnitBytes;
  blockBytes = (blockBytes + kFrameBlockAlignment - 1) / kFrameBlockAlignment * kFrameBlockAlignment;
  // Rejects an empty block and keeps the size within what the cast to uint32_t below can hold.
  bool ok = blockBytes > 0 && blockBytes <= 0xFFFF0000u;
  // After one failed allocation ok stays false, so the second block is not attempted.
  for (uint8_t*& block : rt->frameBlocks) {
    if (ok)
      block =
          static_cast<uint8_t*>(HeapAllocAligned(uint32_t(blockBytes), kFrameBlockAlignment, kAllocArray));
    ok = ok && block;
  }
  uint32_t descriptorBytes = bufferCount * uint32_t(sizeof(CommandBuffer));
  // Each allocation is tried only if the one before it succeeded, so a non-null slotMap proves
  // that everything is there.
  if (ok) rt->buffers = static_cast<CommandBuffer*>(AllocHeapBlock(descriptorBytes, kAllocArray));
  if (rt->buffers) rt->snapshot = static_cast<CommandBuffer*>(AllocHeapBlock(descriptorBytes, kAllocArray));
  if (rt->snapshot) rt->slotMap = static_cast<int32_t*>(AllocHeapBlock(threadSlotCount * 4, kAllocArray));
  if (!rt->slotMap) {
    EngineLog().error("render thread: no memory for {} bytes of command memory", blockBytes * 2);
    FreeCommandMemory(rt);
    DeleteHeapObject(rt, 1);
    return nullptr;
  }
  std::memset(rt->buffers, 0, descriptorBytes);
  std::memset(rt->snapshot, 0, descriptorBytes);
  // -1 means that the thread slot has no buffer. The windows and the map are first laid out by
  // ResetCommandBuffers.
  for (uint32_t i = 0; i < threadSlotCount; ++i) rt->slotMap[i] = -1;
  gRenderThread.store(rt);
  return rt;
}

// Stops the threads before freeing the memory they work on. The object itself survives;
// DeleteRenderThread frees it afterwards.
void DestroyRenderThread(RenderThread* rt) {
  if (!rt) return;
  StopRenderThreads();
  FreeCommandMemory(rt);
  RenderThread* expected = rt;
  // Clears the global only while it still names this object, so another render thread published
  // since then stays in place.
  gRenderThread.compare_exchange_strong(expected, nullptr);
}

RenderThread* DeleteRenderThread(RenderThread* rt, uint32_t flags) {
  if (!rt) return nullptr;
  DestroyRenderThread(rt);
  return DeleteHeapObject(rt, flags);
}

// The record is lost; the render thread reports the count at the boundary.
[[gnu::cold]] RecordSlot DropRecord(RenderThread* rt) {
  uint32_t slot = CurrentThreadSlot();
  // A slot beyond the counter array is still counted in the total below.
  if (slot < kMaxThreadSlots) rt->droppedThisFrame[slot].fetch_add(1, std::memory_order_relaxed);
  rt->droppedTotal.fetch_add(1, std::memory_order_relaxed);
  return RecordSlot{nullptr, nullptr, 0};
}

void* ReserveRecord(uint32_t type, uint32_t extraUnits) { return ReserveRecordSlot(type, extraUnits).at; }

void CommitRecord(uint32_t extraUnits) {
  RenderThread* rt = gRenderThread.load(std::memory_order_acquire);
  RenderCommandRecord header{0, 0, extraUnits, 0};
  CommitCommand(rt, &header);
}

void WriteBufferEndMarker(RenderThread* rt) {
  RenderCommandRecord header{uint32_t(RenderCommandType::CmdBufferEnd), 0, 1, 0};
  // The marker needs two free units and is not committed: the next record
  // of this buffer overwrites it.
  void* at = ReserveCommand(rt, &header);
  if (at) std::memcpy(at, &header, sizeof header);
}

// Closes the recorded frame and lays out windows for the next one in the block that writeSlot
// selects. No thread may record meanwhile, because the slot map is plain memory.
void ResetCommandBuffers(RenderThread* rt) {
  if (!rt || !rt->buffers) return;
  for (uint32_t t = 0; t < rt->threadSlotCount; ++t) {
    rt->slotMap[t] = -1;
    // Reading and clearing in one step keeps a drop counted at the same moment from being lost.
    uint32_t dropped = rt->droppedThisFrame[t].exchange(0, std::memory_order_relaxed);
    if (dropped)
      EngineLog().warn("render: {} command records of thread slot {} " LOGLINE_RENDER_COMMANDS_DROPPED,
                       dropped, t);
  }
  // The copy has to come before the descriptors are rewritten, since it preserves the finished
  // frame's bases and positions.
  std::memcpy(rt->snapshot, rt->buffers, size_t(rt->bufferCount) * sizeof(CommandBuffer));
  uint8_t* block = rt->frameBlocks[rt->writeSlot & 1];
  const uint32_t blockSize = rt->frameBlockSize;
  const WorkerBufferRow* table = rt->currentTable;
  // Without a table buffer 0 gets the whole block, the others get empty windows, and only slot 0
  // is mapped.
  if (!table) {
    for (uint32_t i = 0; i < rt->bufferCount; ++i) {
      CommandBuffer& b = rt->buffers[i];
      b.recordedEnd = b.position;
      if (i == 0) {
        b.base = block;
        b.start = b.position = 0;
        b.end = blockSize;
      } else {
        b.base = nullptr;
        b.position = b.end = b.start = 0;
      }
    }
    rt->slotMap[0] = 0;
    return;
  }
  uint32_t rows = 0;
  while (table[rows].buffer != -1) ++rows;
  uint64_t running = 0;
  for (uint32_t i = 0; i < rt->bufferCount; ++i) {
    CommandBuffer& b = rt->buffers[i];
    // Row i sizes buffer i; buffers beyond the rows get size 0. The 64-bit sums cannot wrap before
    // they are clamped.
    uint64_t size = i < rows ? uint64_t(table[i].size) * rt->tableGranule : 0;
    // Windows stay inside the frame block, however large the table's rows are.
    uint64_t start = std::min<uint64_t>(running, blockSize);
    uint64_t end = std::min<uint64_t>(start + size, blockSize);
    // The last buffer takes whatever is left. With 1000 units, three buffers and two rows of 256
    // units each, the windows are 0 to 256, 256 to 512 and 512 to 1000.
    if (i + 1 == rt->bufferCount) end = blockSize;
    running = start + size;
    b.base = block;
    // Must be taken before position is reset below, or the end of the recorded data is lost.
    b.recordedEnd = b.position;
    b.start = uint32_t(start);
    b.end = uint32_t(end);
    b.position = uint32_t(start);
  }
  for (uint32_t t = 0; t < rt->threadSlotCount; ++t) {
    for (uint32_t k = 0; k < rows; ++k) {
      if (table[k].worker == t) {
        // The cast turns a negative index into a huge one, so a single comparison rejects both
        // ends. The first row naming the worker wins.
        rt->slotMap[t] = uint32_t(table[k].buffer) < rt->bufferCount ? table[k].buffer : -1;
        break;
      }
    }
  }
}

void SetWorkerBufferTable(RenderThread* rt, const WorkerBufferRow* table) {
  // Only the pointer is kept, so the table must outlive its use. Layout reads currentTable, not
  // this pending one.
  if (rt) rt->pendingTable.store(table);
}

const WorkerBufferRow* GetWorkerBufferTable(RenderThread* rt) {
  if (!rt) return nullptr;
  const WorkerBufferRow* pending = rt->pendingTable.load();
  return pending ? pending : rt->currentTable;
}

// Returns 1 if the worker should record the group. Without a table worker 0 takes every group; an
// empty table gives none to anyone.
uint32_t WorkerGroupBegin(uint32_t group, uint32_t worker) {
  RenderThread* rt = gRenderThread.load(std::memory_order_acquire);
  const WorkerBufferRow* table = rt ? rt->currentTable : nullptr;
  if (!table) return worker == 0;
  if (table[0].buffer == -1) return 0;
  for (uint32_t k = 0; table[k].buffer != -1; ++k) {
    const WorkerBufferRow& row = table[k];
    // A row covers groups up to the next row's firstGroup, so the terminator row must carry the
    // end bound. With first groups 0, 4 and a terminator at 10, the second row covers 4 to 9.
    if (row.worker == worker && row.firstGroup <= group && group < table[k + 1].firstGroup) {
      // The calling thread switches buffers only at the first group of a range, so a range has to
      // be begun from its start.
      if (group == row.firstGroup) {
        uint32_t slot = CurrentThreadSlot();
        if (slot < rt->threadSlotCount)
          rt->slotMap[slot] = uint32_t(row.buffer) < rt->bufferCount ? row.buffer : -1;
      }
      return 1;
    }
  }
  return 0;
}

void WorkerGroupEnd(uint32_t group, uint32_t worker) {
  RenderThread* rt = gRenderThread.load(std::memory_order_acquire);
  const WorkerBufferRow* table = rt ? rt->currentTable : nullptr;
  if (!table || table[0].buffer == -1) return;
  // Looks for a range of another worker that starts right after this group. The terminator is
  // compared before the loop ends on it, so its firstGroup can close the last range too.
  for (uint32_t k = 1;; ++k) {
    const WorkerBufferRow& row = table[k];
    if (row.worker != worker && row.firstGroup == group + 1) {
      WriteBufferEndMarker(rt);
      return;
    }
    if (row.buffer == -1) return;
  }
}

namespace {

void EmitMarker(RenderCommandType type) {
  if (const RecordSlot r = ReserveRecordSlot(uint32_t(type), 0)) CommitRecordSlot(r);
}

}  // namespace

void EmitBeginDisplayTargets(void*) { EmitMarker(RenderCommandType::CmdBeginDisplayTargets); }
void EmitEndDisplayTargets(void*) { EmitMarker(RenderCommandType::CmdEndDisplayTargets); }
void EmitSetDisplayArguments(void*, uint32_t a, uint32_t b) {
  using L = CmdSetDisplayArgumentsLayout;
  const uint32_t extra = FixedExtraUnits(RenderCommandType::CmdSetDisplayArguments);
  const RecordSlot r = ReserveRecordSlot(uint32_t(RenderCommandType::CmdSetDisplayArguments), extra);
  // Without a reserved record there is no address to store the fields at, and nothing is
  // committed.
  if (!r) return;
  StoreField(r.at, L::first, a);
  StoreField(r.at, L::second, b);
  CommitRecordSlot(r);
}
void PostFrameMarker(void*) { EmitMarker(RenderCommandType::CmdFrameEnd); }
