// The record writers' reserve and commit, inline: every record a drawing
// thread writes passes here, so the calling thread's buffer is looked up
// once a record and the path holds no call but the thread-word read.
// Internal to the render layer's record writers.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/core/job_worker.h"
#include "render/commands/render_command.h"
#include "render/render_thread.h"

// A reserved record (header written), the buffer its commit advances and
// by how many units; false when the record was refused.
struct RecordSlot {
  uint8_t* at;
  CommandBuffer* buffer;
  uint32_t units;
  explicit operator bool() const { return at != nullptr; }
};

// Counts a refused record as dropped; answers the empty slot.
RecordSlot DropRecord(RenderThread* renderThread);

// The calling thread's buffer of the render thread object, or null.
inline CommandBuffer* CallingThreadBuffer(RenderThread* rt) {
  const JobWorker* worker = ThreadContext();
  const uint32_t slot = worker ? worker->index : 0;
  if (slot >= rt->threadSlotCount || !rt->slotMap) return nullptr;
  const int32_t index = rt->slotMap[slot];
  if (index < 0 || uint32_t(index) >= rt->bufferCount) return nullptr;
  return &rt->buffers[index];
}

// ReserveRecord in one look-up. Commit on the thread that reserved, before
// it reserves anything else.
inline RecordSlot ReserveRecordSlot(uint32_t type, uint32_t extraUnits) {
  RenderThread* rt = gRenderThread.load(std::memory_order_acquire);
  if (!rt) return RecordSlot{nullptr, nullptr, 0};
  CommandBuffer* b = CallingThreadBuffer(rt);
  // Fits only when position + extra units + 1 <= end (as ReserveCommand).
  if (!b || !b->base || uint64_t(b->position) + extraUnits >= b->end) [[unlikely]]
    return DropRecord(rt);
  uint8_t* record = b->base + size_t(b->position) * kRenderUnitBytes;
  const RenderCommandRecord header{type, 0, extraUnits, 0};
  std::memcpy(record, &header, sizeof header);
  return RecordSlot{record, b, extraUnits + 1};
}

inline void CommitRecordSlot(const RecordSlot& slot) { slot.buffer->position += slot.units; }
