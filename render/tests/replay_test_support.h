// Helpers of the replay tests: the operations of a recorded call list and a
// record of a type without a writer, built in place.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/render_thread.h"
#include "sdk/d3d/trace.h"

namespace replay_test {

inline std::vector<d3d::Op> Ops(const std::vector<d3d::RecordedCall>& calls) {
  std::vector<d3d::Op> ops;
  for (const auto& c : calls) ops.push_back(c.op);
  return ops;
}

// Reserves the record in the calling thread's buffer, lets fill write its
// bytes and commits it.
template <typename F>
void RawRecord(uint32_t type, uint32_t extra, F fill) {
  auto* r = static_cast<uint8_t*>(ReserveRecord(type, extra));
  ASSERT_NE(r, nullptr);
  fill(r);
  CommitRecord(extra);
}

}  // namespace replay_test
