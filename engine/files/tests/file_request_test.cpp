#include "engine/files/file_request_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_service_port.h"
#include "engine/files/file_system.h"
#include "engine/files/files_memory.h"
#include "engine/files/resource_handle.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xdevice.h"
#include "tools/fixtures/disc_writer.h"

namespace fs = std::filesystem;
using namespace fixtures;

namespace {

std::vector<uint8_t> Fill(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 3);
  return v;
}

// Counts the opens that reach the file service.
class CountingPort final : public FileServicePort {
 public:
  explicit CountingPort(FileServicePort* inner) : inner_(inner) {}
  void* Open(const char* n, uint32_t f, uint32_t m) override {
    ++opens;
    return inner_->Open(n, f, m);
  }
  void Close(void* f) override { inner_->Close(f); }
  void Seek(void* f, uint32_t s, uint32_t h, uint32_t o) override { inner_->Seek(f, s, h, o); }
  uint32_t ReadSectors(void* f, void* b, uint32_t s, uint32_t* r) override { return inner_->ReadSectors(f, b, s, r); }
  int32_t Status(void* f) override { return inner_->Status(f); }
  void Cancel(void* f, bool w) override { inner_->Cancel(f, w); }
  int opens = 0;

 private:
  FileServicePort* inner_;
};

struct Delivery {
  int calls = 0;
  std::vector<uint8_t> bytes;
  bool failed = false;
};

void Deliver(void* buffer, uint32_t size, void* argument) {
  auto* d = static_cast<Delivery*>(argument);
  ++d->calls;
  d->failed = buffer == nullptr;
  if (buffer) d->bytes.assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
  FilesFree(buffer);
}

class FileRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("gorvane_freq_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    zorn::xapi::XapiRoots roots;
    roots.gameData = root_;
    roots.userData = root_ / "user";
    zorn::xapi::SetRoots(roots);
    DiscDirectorySpec dir{"SHRT", 0, false, 0, {{"ABCD", 0, a_}, {"WXYZ", 0, b_}}};
    DiscDirectorySpec nums{"NUMS", 0, true, 0, {{"", 0x10, Fill(5000, 3)}}};
    WriteDisc(root_, BuildDisc({{"data0.arc", {dir, nums}}}), "", "index.lst");
    FileSystemInit(nullptr, nullptr);
    DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
    port_ = std::make_unique<CountingPort>(GetFileServicePort());
    SetFileServicePort(port_.get());
    zorn::xapi::SetDirtyDiscHandler([this](DWORD) { ++screens_; });
    zorn::xapi::SetRelaunchHandler([](std::vector<uint8_t>) {});
  }
  void TearDown() override {
    SetFileServicePort(nullptr);
    zorn::xapi::SetDirtyDiscHandler(nullptr);
    zorn::xapi::ResetLoaderForTests();
    zorn::xapi::ClearInjectedErrors();
    FileSystemShutdown();
    fs::remove_all(root_);
  }
  // Pumps until nothing is pending; answers the steps taken.
  int PumpAll(int limit = 200) {
    int steps = 0;
    while (FileRequestsPending() && steps < limit) {
      FileRequestServicePump();
      ++steps;
    }
    return steps;
  }
  FileCompletionRecord To(Delivery* d) { return FileCompletionRecord{Deliver, d, 0, 0}; }

  fs::path root_;
  std::vector<uint8_t> a_ = Fill(1000, 1), b_ = Fill(700, 2);
  std::unique_ptr<CountingPort> port_;
  int screens_ = 0;
};

}  // namespace

TEST_F(FileRequestTest, ReadsThroughEveryStateAndServesTheCache) {
  Delivery d;
  FileRequestId id;
  auto c = To(&d);
  RequestFileByName(&id, "SHRT/ABCD", kDataCacheHeapId, &c);
  FileRequestRecord* r = FindFileRequest(id);
  ASSERT_NE(r, nullptr);
  std::vector<uint32_t> states;
  while (FindFileRequest(id)) {
    states.push_back(r->state);
    FileRequestServicePump();
  }
  EXPECT_EQ(states, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(d.calls, 1);
  ASSERT_EQ(d.bytes.size(), 1024u);  // whole 256-byte units
  EXPECT_TRUE(std::equal(a_.begin(), a_.end(), d.bytes.begin()));
  EXPECT_EQ(port_->opens, 1);
  EXPECT_EQ(DataCacheCountHeld(gDataCache), 1u);

  Delivery again;
  auto c2 = To(&again);
  RequestFileByName(&id, "SHRT/ABCD", kDataCacheHeapId, &c2);
  r = FindFileRequest(id);
  FileRequestServicePump();
  EXPECT_EQ(r->state, uint32_t(RequestComplete));
  FileRequestServicePump();
  EXPECT_EQ(again.calls, 1);
  EXPECT_EQ(again.bytes, d.bytes);
  EXPECT_EQ(port_->opens, 1);  // served from the cache
  FlushFileSystemCaches();
  EXPECT_EQ(DataCacheCountHeld(gDataCache), 0u);
}

TEST_F(FileRequestTest, LongPathsDoNotShareCacheEntries) {
  // Both paths are 16 characters or more, so neither keeps a path copy.
  Delivery first, second;
  FileRequestId id;
  auto c1 = To(&first), c2 = To(&second);
  RequestFileByName(&id, "SHRTxxxx/ABCDefgh", kDataCacheHeapId, &c1);
  PumpAll();
  RequestFileByName(&id, "SHRTxxxx/WXYZefgh", kDataCacheHeapId, &c2);
  PumpAll();
  ASSERT_EQ(second.calls, 1);
  EXPECT_TRUE(std::equal(b_.begin(), b_.end(), second.bytes.begin()));
  EXPECT_EQ(port_->opens, 2);
}

TEST_F(FileRequestTest, CancelPaths) {
  Delivery d;
  FileRequestId id;
  auto c = To(&d);
  RequestFileByName(&id, "SHRT/ABCD", 0, &c);
  FileRequestRecord* r = FindFileRequest(id);
  EXPECT_EQ(CancelFileRequest(r, 0), 1);
  EXPECT_EQ(r->state, uint32_t(RequestCancelled));
  FileRequestServicePump();
  EXPECT_EQ(r->state, uint32_t(RequestAbandoned));
  EXPECT_EQ(CancelFileRequest(r, 1), 1);
  EXPECT_EQ(r->state, uint32_t(RequestFree));
  EXPECT_EQ(d.calls, 0);

  // A cancel while completing answers 0 and the callback still runs.
  RequestFileByName(&id, "SHRT/WXYZ", 0, &c);
  r = FindFileRequest(id);
  while (r->state != RequestComplete) FileRequestServicePump();
  EXPECT_EQ(CancelFileRequest(r, 1), 0);
  FileRequestServicePump();
  EXPECT_EQ(d.calls, 1);
}

TEST_F(FileRequestTest, PendingCount) {
  Delivery d;
  FileRequestId id;
  auto c = To(&d);
  RequestFileByName(&id, "SHRT/ABCD", 0, &c);
  FileRequestServicePump();  // now the current request
  RequestFileByName(&id, "SHRT/WXYZ", 0, &c);
  RequestFileByName(&id, "NUMS/0010", 0, &c);
  EXPECT_EQ(PendingFileRequestCount(), 3u);
  PumpAll();
  EXPECT_EQ(d.calls, 3);
  EXPECT_EQ(PendingFileRequestCount(), 0u);
}

TEST_F(FileRequestTest, FailuresReachTheRequester) {
  Delivery unknown;
  FileRequestId id;
  auto c = To(&unknown);
  RequestFileByName(&id, "NOPE/ABCD", 0, &c);
  PumpAll();
  EXPECT_EQ(unknown.calls, 1);
  EXPECT_TRUE(unknown.failed);
  EXPECT_EQ(screens_, 0);  // an unknown name is no disc fault

  // A read that fails a few times is retried, then succeeds.
  Delivery retried;
  auto c2 = To(&retried);
  zorn::xapi::InjectError("ReadFile", ERROR_CRC, 2);
  RequestFileByName(&id, "SHRT/WXYZ", 0, &c2);
  PumpAll();
  EXPECT_EQ(retried.calls, 1);
  EXPECT_FALSE(retried.failed);
  EXPECT_EQ(screens_, 0);

  // A read that keeps failing is a media error: the screen, then failure.
  Delivery broken;
  auto c3 = To(&broken);
  zorn::xapi::InjectError("ReadFile", ERROR_CRC, 50);
  RequestFileByName(&id, "SHRT/ABCD", 0, &c3);
  int steps = PumpAll();
  EXPECT_LT(steps, 200);
  EXPECT_EQ(broken.calls, 1);
  EXPECT_TRUE(broken.failed);
  EXPECT_EQ(screens_, 1);
  zorn::xapi::ClearInjectedErrors();

  // A container the index names but the disc lacks.
  fs::remove(root_ / "data0.arc");
  Delivery missing;
  auto c4 = To(&missing);
  RequestFileByName(&id, "SHRT/WXYZ", 0, &c4);
  PumpAll();
  EXPECT_TRUE(missing.failed);
  EXPECT_EQ(screens_, 2);
}

namespace {

class CountingHandle final : public ResourceHandle {
 public:
  ~CountingHandle() override { ResourceHandleDestroy(this); }
  uint32_t OnData(uint8_t* buffer, uint32_t size) override {
    ++dataCalls;
    lastSize = size;
    if (ownsLoadedBuffer) FilesFree(buffer);
    return 0;
  }
  void OnReady() override { ++readyCalls; }
  int dataCalls = 0, readyCalls = 0;
  uint32_t lastSize = 0;
};

}  // namespace

TEST_F(FileRequestTest, ResourceHandleLoadsAndCancelsTheOldRequest) {
  CountingHandle h;
  ResourceHandleLoad(&h, "SHRT/ABCD", nullptr);
  FileRequestServicePump();
  ResourceHandleLoad(&h, "SHRT/WXYZ", nullptr);  // the first request is cancelled
  EXPECT_STREQ(h.name.text, "SHRT/WXYZ");
  PumpAll();
  EXPECT_EQ(h.dataCalls, 1);
  EXPECT_EQ(h.lastSize, 768u);
  EXPECT_EQ(h.ready, 1u);
  EXPECT_EQ(h.readyCalls, 1);
  EXPECT_EQ(h.ownsLoadedBuffer, 1u);
}

TEST_F(FileRequestTest, DestroyingAHandleCancelsItsRequest) {
  auto* h = new CountingHandle;
  ResourceHandleLoad(h, "SHRT/ABCD", nullptr);
  FileRequestServicePump();
  FileRequestServicePump();
  delete h;
  PumpAll();
  EXPECT_EQ(FileRequestCountBusy(gFileRequestTable), 0u);
}

TEST(ResourceRecords, DefaultRecordStandsIn) {
  static const ResourceRecord table[2] = {};
  EXPECT_EQ(GetResourceRecord(0), DefaultResourceRecord());
  SetResourceTable(table, 2);
  EXPECT_EQ(GetResourceRecord(0), &table[0]);
  EXPECT_EQ(GetResourceRecord(-1), DefaultResourceRecord());
  EXPECT_EQ(GetResourceRecord(2), DefaultResourceRecord());
  SetResourceTable(nullptr, 0);
}
