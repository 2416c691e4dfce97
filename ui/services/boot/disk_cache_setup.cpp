/*
 * Sets up the disk cache in a queued job and reports the end through an atomic word.
 * PostCacheSetupJob clears the word and queues a wrapper, which turns its integer argument back
 * into the pointer and calls CacheSetupJob. The word must therefore outlive the job.
 */
#include "ui/services/boot/disk_cache_setup.h"

#include <array>

#include "base/blob.h"
#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/disk_cache.h"
#include "ui/services/boot_services_data.h"

namespace {

namespace bsd = boot_services_data;

template <uint32_t N>
constexpr std::array<uint32_t, N> CacheGroupTable() {
  // Each entry holds its own index: N = 3 gives 0, 1, 2.
  std::array<uint32_t, N> table{};
  for (uint32_t i = 0; i < N; ++i) table[i] = i;
  return table;
}
constexpr auto kCacheTableA = CacheGroupTable<bsd::kDiskCacheTableACount>();
constexpr auto kCacheTableB = CacheGroupTable<bsd::kDiskCacheTableBCount>();

uint32_t RunCacheSetupJob(uintptr_t argument) {
  CacheSetupJob(reinterpret_cast<std::atomic<int32_t>*>(argument));
  return 0;
}

}  // namespace

void PostCacheSetupJob(std::atomic<int32_t>* done) {
  if (done == nullptr) return;
  // Cleared before posting, since a later store could wipe out the 1 of a job that had already
  // finished.
  done->store(0);
  if (gAsyncJobQueue != nullptr)
    PostAsyncJob(gAsyncJobQueue, &RunCacheSetupJob, reinterpret_cast<uintptr_t>(done), nullptr);
}

void CacheSetupJob(std::atomic<int32_t>* done) {
  SetUpDiskCache();
  // Set whichever way SetUpDiskCache returned, so 1 means the attempt is over, not that a cache
  // exists.
  if (done != nullptr) done->store(1);
}

void SetUpDiskCache() {
  ScopedThreadHeap onHeap0{0};
  DiskCache* cache = gDiskCache;
  if (cache == nullptr) cache = NewHeapObject<DiskCache>(bsd::kDiskCacheParams);
  if (cache == nullptr) return;
  if (cache->ready.load() != 0) {
    uint8_t info[kDiskCacheInfoBytes] = {};
    DiskCacheGetInfo(cache, info);
    if (LoadBE32(info + 8) >= bsd::kDiskCacheCheckLevel) {
      ScopedThreadHeap onLast{LastHeapIndex()};
      uint32_t identical = 0;
      const int32_t answer = DiskCacheCheckFile(cache, bsd::kDiskCacheFileB, &identical);
      // File A is checked only when the check of file B answers non-zero or sets its flag; the
      // result for A is not used.
      if (answer != 0 || identical != 0) {
        identical = 0;
        DiskCacheCheckFile(cache, bsd::kDiskCacheFileA, &identical);
      }
    }
    DiskCacheResetConfig(cache);
    DiskCacheConfigure(cache, bsd::kDiskCacheParams);
    DiskCacheRegisterTable(cache, bsd::kDiskCacheTableAId, kCacheTableA.data(), bsd::kDiskCacheTableACount);
    DiskCacheRegisterTable(cache, bsd::kDiskCacheTableBId, kCacheTableB.data(), bsd::kDiskCacheTableBCount);
  }
  DiskCacheEnable(cache, 1);
}
