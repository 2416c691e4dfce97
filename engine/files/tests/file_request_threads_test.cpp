// The I/O service thread pumps requests while game threads load, cancel and
// destroy resource handles.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/resource_handle.h"
#include "engine/files/tests/files_test_heaps.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xthread.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Writes a one-container disc with the directory under the game root and
// loads the file layer's index from it.
void LoadDisc(const fs::path& root, const fixtures::DiscDirectorySpec& dir) {
  fixtures::WriteDisc(root, fixtures::BuildDisc({{"data0.arc", {dir}}}), "", "index.lst");
  FileSystemInit(nullptr, nullptr);
  DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
}

std::atomic<int> gEntered{0};
std::atomic<int> gFinished{0};

// Its data operation takes a while, so destruction can meet it mid-way.
class SlowHandle final : public ResourceHandle {
 public:
  ~SlowHandle() override {
    ResourceHandleDestroy(this);
    finishedAtDestroy = gFinished.load();
    alive = false;
  }
  uint32_t OnData(uint8_t* buffer, uint32_t) override {
    gEntered++;
    std::this_thread::sleep_for(20ms);
    if (!alive) std::abort();
    gFinished++;
    HeapFree(buffer, kAllocPlain);
    return 0;
  }
  std::atomic<bool> alive{true};
  static inline int finishedAtDestroy = 0;
};

}  // namespace

TEST(FileRequestThreads, DestroyWaitsForARunningCompletion) {
  FilesTestHeaps heaps;
  fs::path root = fixtures::MakeTempGameRoot("freq_thr", fixtures::GameRootLayout::kGameOnly);
  fixtures::DiscDirectorySpec dir{"SHRT", 0, false, 0, {{"ABCD", 0, std::vector<uint8_t>(3000, 1)}}};
  LoadDisc(root, dir);

  std::atomic<bool> stop{false};
  std::thread io([&] {
    RegisterHeapThread(GetCurrentThreadId());
    while (!stop) {
      if (FileRequestsPending()) FileRequestServicePump();
      std::this_thread::sleep_for(100us);
    }
  });
  for (int round = 0; round < 5; ++round) {
    auto* h = new SlowHandle;
    int before = gEntered.load();
    ResourceHandleLoad(h, "SHRT/ABCD", nullptr);
    while (gEntered.load() == before) std::this_thread::sleep_for(100us);
    delete h;  // the completion is running: destruction waits for it
    EXPECT_EQ(SlowHandle::finishedAtDestroy, gEntered.load());
  }
  // Loading and destroying at once, without waiting.
  for (int round = 0; round < 20; ++round) {
    auto* h = new SlowHandle;
    ResourceHandleLoad(h, "SHRT/ABCD", nullptr);
    std::this_thread::sleep_for(std::chrono::microseconds(round * 200));
    delete h;
  }
  stop = true;
  io.join();
  FileSystemShutdown();
  fs::remove_all(root);
}

namespace {

struct HeapDelivery {
  std::atomic<int> calls{0};
  std::atomic<int> wrongHeap{0};
  std::atomic<int> failed{0};
  uint32_t expected = 0;
};

void CheckHeap(void* buffer, uint32_t, void* argument) {
  auto* d = static_cast<HeapDelivery*>(argument);
  if (!buffer) {
    d->failed++;
  } else {
    if (HeapIndexOfBlock(buffer) != d->expected) d->wrongHeap++;
    HeapFree(buffer, kAllocPlain);
  }
  d->calls++;
}

}  // namespace

// The I/O thread keeps its own heap selection: it allocates each buffer on
// the heap its requester named while game threads allocate on theirs.
TEST(FileRequestThreads, TheIoThreadAllocatesOnTheRequestersHeap) {
  FilesTestHeaps heaps;
  fs::path root = fixtures::MakeTempGameRoot("freq_heap", fixtures::GameRootLayout::kGameOnly);
  std::vector<fixtures::DiscFileSpec> files;
  for (int i = 0; i < 8; ++i) {
    char name[5] = {'F', 'I', 'L', char('A' + i), 0};
    files.push_back({name, 0, std::vector<uint8_t>(1500 + 300 * size_t(i), uint8_t(i))});
  }
  fixtures::DiscDirectorySpec dir{"MANY", 0, false, 0, files};
  LoadDisc(root, dir);

  std::atomic<bool> stop{false};
  std::atomic<uint32_t> ioHeapAtEnd{0};
  std::thread io([&] {
    RegisterHeapThread(GetCurrentThreadId());
    SetThreadHeap(LastHeapIndex());
    while (!stop) {
      if (FileRequestsPending()) FileRequestServicePump();
      std::this_thread::sleep_for(50us);
    }
    ioHeapAtEnd = GetThreadHeap();
  });
  // A game thread busy on heap 1 meanwhile.
  std::atomic<bool> gameStop{false};
  std::atomic<uint32_t> gameHeapAtEnd{0};
  std::thread game([&] {
    RegisterHeapThread(GetCurrentThreadId());
    SetThreadHeap(1);
    while (!gameStop) {
      void* block = HeapAlloc(4096, kAllocPlain);
      HeapFree(block, kAllocPlain);
    }
    gameHeapAtEnd = GetThreadHeap();
  });
  SetThreadHeap(3);
  for (int32_t heap : {2, 3, kDataCacheHeapId}) {
    HeapDelivery d;
    d.expected = heap == kDataCacheHeapId ? uint32_t(gDataCache->cacheHeap) : uint32_t(heap);
    FileCompletionRecord completion{CheckHeap, &d, 0, 0};
    for (int round = 0; round < 2; ++round) {  // the second round hits the data cache
      for (const auto& f : files) {
        FileRequestId id;
        RequestFileByName(&id, ("MANY/" + f.name).c_str(), heap, &completion);
      }
    }
    while (d.calls.load() < int(2 * files.size())) std::this_thread::sleep_for(100us);
    EXPECT_EQ(d.wrongHeap.load(), 0) << heap;
    EXPECT_EQ(d.failed.load(), 0) << heap;
    EXPECT_EQ(GetThreadHeap(), 3u);
  }
  stop = true;
  io.join();
  gameStop = true;
  game.join();
  EXPECT_EQ(ioHeapAtEnd.load(), LastHeapIndex());
  EXPECT_EQ(gameHeapAtEnd.load(), 1u);
  SetThreadHeap(0);
  FileSystemShutdown();
  fs::remove_all(root);
}
