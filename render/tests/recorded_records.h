// The records a thread wrote into its command buffer, read back in order for
// tests (type and address of each), and the vertices of a type-18 record.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "render/commands/command_layouts.h"
#include "render/render_thread.h"

struct RecordedRecord {
  uint32_t type;
  uint32_t units;  // the header's extra units
  const uint8_t* bytes;
};

inline std::vector<RecordedRecord> RecordedRecords(const RenderThread* rt, uint32_t buffer) {
  std::vector<RecordedRecord> out;
  const CommandBuffer& b = rt->buffers[buffer];
  if (b.base == nullptr) return out;
  for (uint32_t at = b.start; at < b.position;) {
    const uint8_t* r = b.base + size_t(at) * kRenderUnitBytes;
    out.push_back(RecordedRecord{RecordU32(r, 0), RecordU32(r, 8), r});
    at += RecordU32(r, 8) + 1;
  }
  return out;
}

inline std::vector<RecordedRecord> RecordsOfType(const std::vector<RecordedRecord>& all, uint32_t type) {
  std::vector<RecordedRecord> out;
  for (const RecordedRecord& r : all)
    if (r.type == type) out.push_back(r);
  return out;
}

// The floats of a type-18 record's vertex area.
inline std::vector<float> InlineVertexFloats(const RecordedRecord& record) {
  using L = CmdDrawInlineVerticesLayout;
  const uint32_t bytes = LoadField(record.bytes, L::vertexCount) * LoadField(record.bytes, L::stride);
  std::vector<float> out(bytes / 4);
  std::memcpy(out.data(), TailBytes(record.bytes, L::vertices), size_t(bytes / 4) * 4);
  return out;
}
