#include "title/thread_params.h"

#include "engine/core/job_worker.h"
#include "engine/file_service/file_service.h"
#include "match/cmif/cmif_manager.h"
#include "title/io_service_thread.h"
#include "title/main_loop.h"
#include "title/title_data.h"

namespace {

// Entry functions by role; the roles whose bodies belong to the render side
// and to the storage manager are filled in by their creators.
constexpr LPTHREAD_START_ROUTINE kEntries[kThreadParamsCount] = {
    &MainLoop,      &IoServiceLoop, nullptr,          nullptr, nullptr,        nullptr,
    &JobWorkerLoop, &JobWorkerLoop, &FileServiceLoop, nullptr, &CmifWorkerLoop};

ThreadParams MakeEntry(uint32_t i) {
  const ThreadParamsValues& v = kThreadParamsValues[i];
  return ThreadParams{v.stackSize, kEntries[i], v.processor, v.priority, v.eventName};
}

const ThreadParams kTable[kThreadParamsCount] = {
    MakeEntry(0), MakeEntry(1), MakeEntry(2), MakeEntry(3), MakeEntry(4),  MakeEntry(5),
    MakeEntry(6), MakeEntry(7), MakeEntry(8), MakeEntry(9), MakeEntry(10),
};

}  // namespace

const ThreadParams* GetThreadParams(uint32_t index) {
  return index < kThreadParamsCount ? &kTable[index] : nullptr;
}
