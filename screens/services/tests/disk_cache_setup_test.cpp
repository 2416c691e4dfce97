#include "screens/services/boot/disk_cache_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/file_service/file_cache_controller.h"
#include "engine/file_service/file_cache_library.h"
#include "screens/services/boot_services_data.h"

namespace {

namespace bsd = boot_services_data;

// A cache library that records what the controller asks of it and reports
// the status level and start answer a test gives it. It holds no cached
// copies, so every check finds the copy different.
class ScriptedCacheLibrary : public FileCacheLibrary {
 public:
  uint32_t Start(uint32_t w0, uint32_t w2, uint32_t w3, uint32_t w4, uint32_t w5) override {
    calls.push_back("start");
    starts.push_back({w0, w2, w3, w4, w5});
    return startAnswer;
  }
  int32_t StartSecondStep(uint32_t, uint32_t w6, uint32_t) override {
    secondStep = w6;
    return 0;
  }
  void Stop() override { calls.push_back("stop"); }
  uint32_t SetMode(uint32_t mode) override {
    calls.push_back(mode == kFileCacheModeIdle ? "idle" : "active");
    return 0;
  }
  uint32_t ApplyNameList(uint32_t kind, const char* const* names, uint32_t count) override {
    calls.push_back("list");
    lists.push_back({kind, count, count != 0 ? names[0] : "", count != 0 ? names[count - 1] : ""});
    return FileCacheLibrary::ApplyNameList(kind, names, count);
  }
  uint32_t QueryStatus(uint8_t* status) override {
    calls.push_back("status");
    StoreBE32(status + 8, statusLevel);
    return 0;
  }
  HANDLE OpenCachedFile(const char* path) override {
    opened.push_back(path);
    return INVALID_HANDLE_VALUE;
  }
  struct List {
    uint32_t kind, count;
    std::string first, last;
  };
  uint32_t startAnswer = 0;
  uint32_t statusLevel = 0;
  uint32_t secondStep = 0;
  std::vector<std::string> calls;
  std::vector<std::vector<uint32_t>> starts;
  std::vector<List> lists;
  std::vector<std::string> opened;
};

class DiskCacheSetupTest : public ::testing::Test {
 protected:
  DiskCacheSetupTest() : heaps_(8u << 20, 1, 1024) { SetFileCacheLibrary(&library_); }
  void TearDown() override {
    if (gFileCacheController != nullptr) DeleteFileCacheController(gFileCacheController, 1);
    SetFileCacheLibrary(nullptr);
  }
  engine_test::ArenaHeaps heaps_;
  ScriptedCacheLibrary library_;
};

// The done word reads 0 once the job is posted and 1 once the job thread
// has run it; the controller is made on heap 0 with the boot's block,
// restarted with it, given both name lists and left idle.
TEST_F(DiskCacheSetupTest, TheJobStartsTheCacheRestartsItGivesItsListsAndSetsItIdle) {
  AsyncJobQueue queue;
  ConstructAsyncJobQueue(&queue, 0, 100);
  AsyncJobQueue* saved = gAsyncJobQueue;
  gAsyncJobQueue = &queue;
  std::atomic<int32_t> done{7};
  PostCacheSetupJob(&done);
  EXPECT_EQ(done.load(), 0);
  EXPECT_EQ(gFileCacheController, nullptr);
  RunAsyncJob(&queue);
  EXPECT_EQ(done.load(), 1);
  FileCacheController* cache = gFileCacheController;
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(cache), 0u);
  EXPECT_EQ(library_.calls, (std::vector<std::string>{"start", "active", "status", "stop", "start", "active",
                                                      "list", "list", "idle"}));
  const std::vector<uint32_t> block = {0xC0000020u, 0x60000000u, 5, 0x100000u, 0};
  EXPECT_EQ(library_.starts, (std::vector<std::vector<uint32_t>>{block, block}));
  EXPECT_EQ(library_.secondStep, 0x1000u);
  ASSERT_EQ(library_.lists.size(), 2u);
  EXPECT_EQ(library_.lists[0].kind, bsd::kDiskCacheTableAId);
  EXPECT_EQ(library_.lists[0].count, 2u);
  EXPECT_EQ(library_.lists[0].first, bsd::kDiskCacheFileA);
  EXPECT_EQ(library_.lists[0].last, bsd::kDiskCacheFileB);
  EXPECT_EQ(library_.lists[1].kind, bsd::kDiskCacheTableBId);
  EXPECT_EQ(library_.lists[1].count, 145u);
  EXPECT_EQ(library_.lists[1].first, "GROUP000");
  EXPECT_EQ(library_.lists[1].last, "GROUP144");
  EXPECT_TRUE(library_.opened.empty());  // below the check level
  EXPECT_EQ(cache->idle, 1u);
  EXPECT_EQ(FileCacheBusyCallback(cache), 0u);  // idle: the library is not held back
  gAsyncJobQueue = saved;
  DestroyAsyncJobQueue(&queue);
}

// From the check level on, the second file's copy is checked; a check
// that ran and found the copy different (no copy through this library)
// checks nothing more. The caller's heap comes back. A cache that did not start is not
// asked anything but is still set idle, which it refuses.
TEST_F(DiskCacheSetupTest, CopiesAreCheckedFromTheStatusLevelAndAStoppedCacheIsOnlySetIdle) {
  const struct {
    uint32_t level;
    uint32_t startAnswer;
    std::vector<std::string> opened;
  } cases[] = {{bsd::kDiskCacheCheckLevel - 1, 0, {}},
               {bsd::kDiskCacheCheckLevel, 0, {bsd::kDiskCacheFileB}},
               {bsd::kDiskCacheCheckLevel + 4, 1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    if (gFileCacheController != nullptr) DeleteFileCacheController(gFileCacheController, 1);
    library_.calls.clear();
    library_.opened.clear();
    library_.statusLevel = c.level;
    library_.startAnswer = c.startAnswer;
    SetThreadHeap(1);
    SetUpDiskCache();
    EXPECT_EQ(GetThreadHeap(), 1u);
    ASSERT_NE(gFileCacheController, nullptr);
    EXPECT_EQ(library_.opened, c.opened);
    if (c.startAnswer != 0) {
      EXPECT_EQ(library_.calls, (std::vector<std::string>{"start"}));
      EXPECT_EQ(gFileCacheController->started, 0u);
    } else {
      EXPECT_EQ(library_.calls.back(), "idle");
    }
    SetThreadHeap(0);
  }
}

}  // namespace
