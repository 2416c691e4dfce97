// The I/O service thread pumps requests while game threads load, cancel and
// destroy resource handles.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/files_memory.h"
#include "engine/files/resource_handle.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/disc_writer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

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
    FilesFree(buffer);
    return 0;
  }
  std::atomic<bool> alive{true};
  static inline int finishedAtDestroy = 0;
};

}  // namespace

TEST(FileRequestThreads, DestroyWaitsForARunningCompletion) {
  fs::path root = fs::temp_directory_path() / ("gorvane_freq_thr_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fixtures::DiscDirectorySpec dir{"SHRT", 0, false, 0, {{"ABCD", 0, std::vector<uint8_t>(3000, 1)}}};
  fixtures::WriteDisc(root, fixtures::BuildDisc({{"data0.arc", {dir}}}), "", "index.lst");
  zorn::xapi::XapiRoots roots;
  roots.gameData = root;
  zorn::xapi::SetRoots(roots);
  FileSystemInit(nullptr, nullptr);
  DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);

  std::atomic<bool> stop{false};
  std::thread io([&] {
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
