// Reading back the records a thread wrote into its command buffer, decoded
// by type, for the render context and render interface tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "render/commands/render_command.h"
#include "render/render_thread.h"

// One record: its type and the payload words the writer fills (the words a
// type leaves unwritten are not read).
struct Rec {
  uint32_t type;
  std::vector<uint32_t> words;
  bool operator==(const Rec&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rec& r) {
  out << "type " << r.type << " {";
  for (size_t i = 0; i < r.words.size(); ++i) out << (i ? ", " : "") << r.words[i];
  return out << "}";
}

inline Rec R3(uint32_t state, uint32_t value) { return {3, {state, value}}; }
inline Rec R4(uint32_t sampler, uint32_t state, uint32_t value) { return {4, {sampler, state, value}}; }
inline Rec R65() { return {65, {}}; }

// Words of each type's payload that the writers fill.
inline uint32_t WrittenPayloadWords(uint32_t type, uint32_t extraUnits) {
  switch (type) {
    case 3:
      return 2;
    case 4:
    case 60:
      return 3;
    case 64:
      return 4;
    case 65:
      return 0;
    default:
      return extraUnits * 4;
  }
}

// The records of buffer `index` from its window start to its position.
inline std::vector<Rec> BufferRecords(const RenderThread* rt, uint32_t index) {
  std::vector<Rec> out;
  const CommandBuffer& b = rt->buffers[index];
  if (b.base == nullptr) return out;
  for (uint32_t at = b.start; at < b.position;) {
    const uint8_t* r = b.base + size_t(at) * kRenderUnitBytes;
    Rec rec{RecordU32(r, 0), {}};
    const uint32_t extra = RecordU32(r, 8);
    for (uint32_t w = 0; w < WrittenPayloadWords(rec.type, extra); ++w)
      rec.words.push_back(RecordU32(r, 16 + 4 * w));
    out.push_back(rec);
    at += extra + 1;
  }
  return out;
}
