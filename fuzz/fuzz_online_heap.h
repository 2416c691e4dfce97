// The online layer's framework heap for the fuzz targets of online code: a
// region of `regionBytes` on top of the engine heaps, made once per process
// (at the first call; each target asks with one size) and registered as
// online heap 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_heaps.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

inline FrameworkHeap* FuzzOnlineHeap(uint32_t regionBytes) {
  static FrameworkHeap heap;
  static std::vector<uint8_t> region(regionBytes);
  static const bool ready = [] {
    FuzzEnsureHeaps();
    HeapCreate(&heap, region.data(), uint32_t(region.size()));
    return RegisterOnlineHeap(0, &heap) != 0;
  }();
  if (!ready) __builtin_trap();
  return &heap;
}

// Runs one input through `run` on the online heap of regionBytes; a run that
// leaves a block of the heap behind traps.
template <typename Run>
int RunOnBalancedOnlineHeap(uint32_t regionBytes, Run run) {
  FrameworkHeap* heap = FuzzOnlineHeap(regionBytes);
  const uint32_t used = HeapSumUsedBytes(heap);
  run();
  if (HeapSumUsedBytes(heap) != used) __builtin_trap();
  return 0;
}

// Runs one input of at most `most` bytes through `run(data, size)`; a run
// that leaves a block of `heap` in use traps.
template <typename Run>
int RunLeavingHeapEmpty(FrameworkHeap* heap, const uint8_t* data, size_t size, size_t most, Run run) {
  if (size > most) return 0;
  run(data, size);
  if (heap->usedBytes != 0) __builtin_trap();
  return 0;
}

// A task made over a fresh record of its own (the task takes it), `fill`
// given the record first; null, nothing left on the heap, when either
// cannot be made.
template <typename Task, typename Record, typename Fill>
Task* FuzzNewTask(Fill fill) {
  auto* record = OnlineNew<Record>(2);
  if (record == nullptr) return nullptr;
  fill(record);
  auto* task = OnlineNew<Task>(2, record);  // takes the record
  if (task == nullptr) OnlineDelete(record, 1);
  return task;
}
template <typename Task, typename Record>
Task* FuzzNewTask() {
  return FuzzNewTask<Task, Record>([](Record*) {});
}

// A copy of `size` input bytes on the online heap (tag 2), as the platform
// fills a task's buffer (a block of one byte for none); null when the heap
// is full.
inline uint8_t* FuzzOnlineBlock(const uint8_t* data, size_t size) {
  SetOnlineAllocTag(2);
  auto* block = static_cast<uint8_t*>(OnlineAllocFlags(uint32_t(size != 0 ? size : 1), 16));
  SetOnlineAllocTag(0);
  if (block != nullptr && size != 0) std::memcpy(block, data, size);
  return block;
}

// One delivery of a results task over the input: `Task`, made over a fresh
// `Record`, is given a copy of the input as its results buffer (`buffer`
// and its size `bufferSize`), `take(task)` takes its results, and the task
// is freed again.
template <typename Task, typename Record, typename Take>
void FuzzTaskResults(const uint8_t* data, size_t size, uint8_t* Task::*buffer, uint32_t Task::*bufferSize,
                     Take take) {
  auto* task = FuzzNewTask<Task, Record>();
  if (task == nullptr) return;
  task->*buffer = FuzzOnlineBlock(data, size);
  if (task->*buffer != nullptr) {
    task->*bufferSize = uint32_t(size);
    take(task);
  }
  OnlineDelete(task, 1);
}
