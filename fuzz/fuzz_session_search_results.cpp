// What the session service's search results do to the session search
// task's delivery: the input is the results block the service wrote into
// the task's buffer; the records are taken into a search reply. Made and
// freed per input; the heap must be empty afterwards and no more sessions
// than the block's records may come out.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_online_heap.h"
#include "online/requests/search_task_records.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/tasks/session_search_task.h"

namespace {

void RunSearchResultsInput(const uint8_t* data, size_t size) {
  FuzzTaskResults<SessionSearchTask, SessionSearchMessage>(
      data, size, &SessionSearchTask::resultBuffer, &SessionSearchTask::resultBufferSize,
      [size](SessionSearchTask* task) {
        SessionSearchReply out;
        if (task->GetResults(&out) == 1 && uint64_t(out.results.count) * 92 > size) __builtin_trap();
      });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  return RunLeavingHeapEmpty(FuzzOnlineHeap(4u << 20), data, size, 16384, RunSearchResultsInput);
}
