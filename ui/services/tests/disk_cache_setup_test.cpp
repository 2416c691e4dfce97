#include "ui/services/boot/disk_cache_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/disk_cache.h"
#include "ui/services/boot_services_data.h"

namespace {

namespace bsd = boot_services_data;

class DiskCacheSetupTest : public ::testing::Test {
 protected:
  DiskCacheSetupTest() : heaps_(8u << 20, 1, 1024) {}
  void TearDown() override {
    if (gDiskCache != nullptr) DeleteHeapObject(gDiskCache, 1);
    SetDiskCacheScript({});
  }
  engine_test::ArenaHeaps heaps_;
};

// The done word reads 0 once the job is posted and 1 once the job thread
// has run it; a cache without cache storage is made, skips its checks and
// its configuration, and is still asked to enable itself.
TEST_F(DiskCacheSetupTest, TheJobMakesTheCacheAndSetsItsDoneWord) {
  AsyncJobQueue queue;
  ConstructAsyncJobQueue(&queue, 0, 100);
  AsyncJobQueue* saved = gAsyncJobQueue;
  gAsyncJobQueue = &queue;
  std::atomic<int32_t> done{7};
  PostCacheSetupJob(&done);
  EXPECT_EQ(done.load(), 0);
  EXPECT_EQ(gDiskCache, nullptr);
  RunAsyncJob(&queue);
  EXPECT_EQ(done.load(), 1);
  ASSERT_NE(gDiskCache, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(gDiskCache), 0u);
  EXPECT_EQ(std::memcmp(gDiskCache->params, bsd::kDiskCacheParams, sizeof gDiskCache->params), 0);
  EXPECT_EQ(gDiskCache->checkCount, 0u);
  EXPECT_EQ(gDiskCache->configureCount, 0u);
  EXPECT_EQ(gDiskCache->tableCount, 0u);
  EXPECT_EQ(gDiskCache->enabled, 1u);
  gAsyncJobQueue = saved;
  DestroyAsyncJobQueue(&queue);
}

// A usable cache: from the check level on, the second file is checked and,
// when that failed or found the copy identical, the first as well; then the
// configuration is applied again and both tables are registered.
TEST_F(DiskCacheSetupTest, AUsableCacheIsCheckedConfiguredAndGivenItsTables) {
  const struct {
    uint32_t level;
    int32_t answer;
    uint32_t identical;
    uint32_t checks;
  } cases[] = {{bsd::kDiskCacheCheckLevel - 1, 0, 0, 0},
               {bsd::kDiskCacheCheckLevel, 0, 0, 1},
               {bsd::kDiskCacheCheckLevel, 0, 1, 2},
               {bsd::kDiskCacheCheckLevel + 4, kDiskCacheFailed, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checks);
    if (gDiskCache != nullptr) DeleteHeapObject(gDiskCache, 1);
    SetDiskCacheScript({1, c.level, c.answer, c.identical});
    SetThreadHeap(1);
    SetUpDiskCache();
    EXPECT_EQ(GetThreadHeap(), 1u);
    DiskCache* cache = gDiskCache;
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->checkCount, c.checks);
    if (c.checks != 0) {
      EXPECT_EQ(std::string(cache->lastChecked), c.checks == 1 ? bsd::kDiskCacheFileB : bsd::kDiskCacheFileA);
    }
    EXPECT_EQ(cache->resetCount, 1u);
    EXPECT_EQ(cache->configureCount, 1u);
    ASSERT_EQ(cache->tableCount, 2u);
    EXPECT_EQ(cache->tables[0].id, bsd::kDiskCacheTableAId);
    EXPECT_EQ(cache->tables[0].count, bsd::kDiskCacheTableACount);
    EXPECT_EQ(cache->tables[1].id, bsd::kDiskCacheTableBId);
    EXPECT_EQ(cache->tables[1].count, bsd::kDiskCacheTableBCount);
    EXPECT_EQ(cache->enabled, 1u);
    SetThreadHeap(0);
  }
}

}  // namespace
