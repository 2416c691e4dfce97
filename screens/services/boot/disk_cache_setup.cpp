/*
 * Prepares the file cache in a queued job and reports completion through an atomic done word. The
 * queue carries the word's address as an integer, which RunCacheSetupJob turns back into a
 * pointer, so the word must stay alive until the job has run. The set-up itself checks existing
 * copies, restarts the cache, applies two name lists and sets it idle; its failures only show in
 * the log line, and the done word becomes 1 either way.
 */
#include "screens/services/boot/disk_cache_setup.h"

#include <array>
#include <cstdio>

#include "base/blob.h"
#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/file_service/file_cache_controller.h"
#include "engine/file_service/file_cache_library.h"
#include "screens/services/boot_services_data.h"

namespace {

namespace bsd = boot_services_data;

constexpr std::array<const char*, bsd::kDiskCacheTableACount> kBootFileList = {bsd::kDiskCacheFileA,
                                                                               bsd::kDiskCacheFileB};

// The data image's group slots, one name each.
struct GroupNameList {
  char text[bsd::kDiskCacheTableBCount][16] = {};
  // These pointers refer to this object's own text rows, so a copied list would still point into
  // the object it was copied from.
  const char* names[bsd::kDiskCacheTableBCount] = {};
  GroupNameList() {
    for (uint32_t i = 0; i < bsd::kDiskCacheTableBCount; ++i) {
      // Index 7 gives the prefix followed by 007. A row holds 15 characters and the terminator;
      // snprintf cuts anything longer.
      std::snprintf(text[i], sizeof text[i], "%s%03u", bsd::kDiskCacheGroupNamePrefix, i);
      names[i] = text[i];
    }
  }
};
const GroupNameList kGroupFileList;

uint32_t RunCacheSetupJob(uintptr_t argument) {
  CacheSetupJob(reinterpret_cast<std::atomic<int32_t>*>(argument));
  return 0;
}

}  // namespace

void PostCacheSetupJob(std::atomic<int32_t>* done) {
  if (done == nullptr) return;
  // Cleared before queuing: a job that finished at once would otherwise have its 1 overwritten by
  // this 0.
  done->store(0);
  if (gAsyncJobQueue != nullptr)
    PostAsyncJob(gAsyncJobQueue, &RunCacheSetupJob, reinterpret_cast<uintptr_t>(done), nullptr);
}

void CacheSetupJob(std::atomic<int32_t>* done) {
  SetUpDiskCache();
  if (done != nullptr) done->store(1);
}

void SetUpDiskCache() {
  ScopedThreadHeap onMainHeap{0};
  FileCacheController* cache = gFileCacheController;
  if (cache == nullptr) cache = NewHeapObject<FileCacheController>(&bsd::kDiskCacheParams);
  if (cache == nullptr) return;
  uint32_t checked = 0;
  int32_t listsApplied = 0;
  if (cache->started != 0) {
    uint8_t status[kFileCacheStatusBytes] = {};
    QueryFileCacheStatus(cache, status);
    // The level is the big-endian word at byte 8 of the status block.
    if (LoadBE32(status + 8) >= bsd::kDiskCacheCheckLevel) {
      ScopedThreadHeap onLast{LastHeapIndex()};
      uint32_t identical = 0;
      const int32_t answer = VerifyCachedFile(cache, bsd::kDiskCacheFileB, &identical);
      checked = 1;
      // File A is checked only when file B's check gave a nonzero answer or reported an identical
      // copy. The outcome does not change the steps below; only the count of checks is kept, for
      // the log.
      if (answer != 0 || identical != 0) {
        identical = 0;
        VerifyCachedFile(cache, bsd::kDiskCacheFileA, &identical);
        checked = 2;
      }
    }
    // By now the last heap's scope has ended, so the restart and the lists run on heap 0 again.
    StopFileCache(cache);
    StartFileCache(cache, &bsd::kDiskCacheParams);
    // Each comparison adds 1 when the call answers 0, so listsApplied ends at 2 when both lists
    // were taken.
    listsApplied += ApplyFileCacheList(cache, bsd::kDiskCacheTableAId, kBootFileList.data(),
                                       bsd::kDiskCacheTableACount) == 0;
    listsApplied += ApplyFileCacheList(cache, bsd::kDiskCacheTableBId, kGroupFileList.names,
                                       bsd::kDiskCacheTableBCount) == 0;
  }
  const int32_t idle = SetFileCacheIdle(cache, 1);
  EngineLog().debug(LOGLINE_FILE_CACHE({}, {}, {}, {}), cache->started != 0 ? "started" : "not started",
                    checked, listsApplied, idle == 0 ? "idle" : "not idle");
}
