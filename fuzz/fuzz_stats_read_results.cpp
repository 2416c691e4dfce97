// What a statistics read's results block does to the statistics read task's
// delivery: the input is the block the platform wrote into the task's
// buffer; its rows are taken into a statistics reply. Made and freed per
// input; the heap must be empty afterwards and no more rows than fit the
// block may come out.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_online_heap.h"
#include "online/requests/task_records.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/tasks/stats_read_task.h"

namespace {

void RunStatsResultsInput(const uint8_t* data, size_t size) {
  FuzzTaskResults<StatsReadTask, StatsReadMessage>(
      data, size, &StatsReadTask::results, &StatsReadTask::resultsSize, [size](StatsReadTask* task) {
        StatsReadReply out;
        if (task->GetResults(&out) == 1 && uint64_t(out.rows.count) * 48 > size) __builtin_trap();
      });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  return RunLeavingHeapEmpty(FuzzOnlineHeap(4u << 20), data, size, 16384, RunStatsResultsInput);
}
