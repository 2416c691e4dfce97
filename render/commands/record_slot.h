// The record writers' reserve and commit, inline: every record a drawing
// thread writes passes here (ReserveCommand, copy, CommitCommand), so the
// path holds no call but the thread-word read.
// Internal to the render layer's record writers.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/core/job_worker.h"
#include "render/commands/render_command.h"
#include "render/render_thread.h"

// A reserved record (header written), the render thread object its commit
// goes to and the record's extra-unit count; false when the record was
// refused.
struct RecordSlot {
  uint8_t* at;
  RenderThread* renderThread;
  uint32_t extraUnits;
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

// The address where a record with this header's extra-unit count fits in
// the calling thread's buffer, or null (no buffer, or no room: it fits only
// when position + extra units + 1 <= end). The position does not move.
inline void* ReserveCommand(RenderThread* rt, const RenderCommandRecord* header) {
  if (!rt || !header) return nullptr;
  CommandBuffer* b = CallingThreadBuffer(rt);
  if (!b || !b->base) return nullptr;
  if (uint64_t(b->position) + header->extraUnits >= b->end) return nullptr;
  return b->base + size_t(b->position) * kRenderUnitBytes;
}

// Advances the calling thread's write position past the record reserved
// with the same header on this thread.
inline void CommitCommand(RenderThread* rt, const RenderCommandRecord* header) {
  if (!rt || !header) return;
  CommandBuffer* b = CallingThreadBuffer(rt);
  if (!b) return;
  b->position += header->extraUnits + 1;
}

// ReserveRecord: the header is written at the reserved address. Commit on
// the thread that reserved, before it reserves anything else.
inline RecordSlot ReserveRecordSlot(uint32_t type, uint32_t extraUnits) {
  RenderThread* rt = gRenderThread.load(std::memory_order_acquire);
  if (!rt) return RecordSlot{nullptr, nullptr, 0};
  const RenderCommandRecord header{type, 0, extraUnits, 0};
  uint8_t* record = static_cast<uint8_t*>(ReserveCommand(rt, &header));
  if (!record) [[unlikely]]
    return DropRecord(rt);
  std::memcpy(record, &header, sizeof header);
  return RecordSlot{record, rt, extraUnits};
}

inline void CommitRecordSlot(const RecordSlot& slot) {
  const RenderCommandRecord header{0, 0, slot.extraUnits, 0};
  CommitCommand(slot.renderThread, &header);
}
