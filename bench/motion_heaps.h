// The heaps the motion benchmarks run on, made once for the program: 64 MiB
// cut into `sizedHeaps` heaps of `heapKilobytes` and a last heap with the
// rest, heap 0 the thread's; with the sine table built and the frame rate
// constants of 60 Hz.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/tests/test_heaps.h"
#include "engine/math/angles.h"
#include "render/display_timing.h"

namespace bench_support {

inline void EnsureMotionHeaps(uint32_t sizedHeaps = 0, uint32_t heapKilobytes = 0) {
  static const bool done = [&] {
    static engine_test::ArenaHeaps heaps(size_t(64) << 20, sizedHeaps, heapKilobytes);
    BuildSineTable();
    SetFrameRateConstants(60);
    return true;
  }();
  (void)done;
}

}  // namespace bench_support
