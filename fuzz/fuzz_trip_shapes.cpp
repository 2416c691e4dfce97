// The stage's collision data: the 'TRIP' shape data (the input as entry
// 996) built into a region task, then a few spheres tested against every
// region and through index lists taken from the input's tail (as entry 995
// gives them, every index checked against the regions).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "engine/core/thread_heap.h"
#include "fuzz/fuzz_heaps.h"
#include "match/collision/task_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  SetThreadHeap(LastHeapIndex());
  if (size > (1u << 20)) return 0;  // keep each run small
  std::vector<uint8_t> blob(data, data + size);
  TaskTRIP* task = NewTaskTRIP(blob.data(), uint32_t(blob.size()));
  if (task == nullptr) return 0;
  std::vector<uint16_t> list;
  for (size_t k = 0; k + 1 < size && list.size() < 16; k += 2) list.push_back(LoadLE16(data + size - 2 - k));
  const float ys[3] = {-2.0f, -0.5f, 3.0f};
  for (float y : ys) {
    ShapeElement e{};
    e.centre = {task->boundElement.centre.x, y, task->boundElement.centre.z, 1.0f};
    e.size = 1.0f;
    e.flags = 0x80;
    (void)TestTripShapes(task, &e, nullptr, 0);
    (void)TestTripShapes(task, &e, list.data(), int32_t(list.size()));
  }
  TaskTRIPDelete(task, 1);
  return 0;
}
