#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_service_port.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"
#include "engine/files/resource_handle.h"
#include "engine/files/tests/files_test_heaps.h"
#include "engine/files/tests/forwarding_port.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xdevice.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;
using namespace fixtures;

namespace {

std::vector<uint8_t> Fill(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 3);
  return v;
}

// Counts the opens that reach the file service.
class CountingPort final : public ForwardingPort {
 public:
  using ForwardingPort::ForwardingPort;
  void* Open(const char* n, uint32_t f, uint32_t m) override {
    ++opens;
    return ForwardingPort::Open(n, f, m);
  }
  int opens = 0;
};

struct Delivery {
  int calls = 0;
  std::vector<uint8_t> bytes;
  bool failed = false;
  uint32_t heap = kNoHeapIndex;  // the heap that owns the delivered buffer
  bool keep = false;             // keep the buffer (in `kept`) instead of freeing it
  uint8_t* kept = nullptr;
};

void Deliver(void* buffer, uint32_t size, void* argument) {
  auto* d = static_cast<Delivery*>(argument);
  ++d->calls;
  d->failed = buffer == nullptr;
  d->heap = HeapIndexOfBlock(buffer);
  if (buffer) d->bytes.assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
  if (d->keep)
    d->kept = static_cast<uint8_t*>(buffer);
  else
    HeapFree(buffer, kAllocPlain);
}

class FileRequestTest : public ::testing::Test {
 protected:
  FilesTestHeaps heaps_;
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("freq", fixtures::GameRootLayout::kUserInside);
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
  // The named file asked for and pumped until its request is complete,
  // its delivery not yet run.
  static FileRequestRecord* RequestToCompletion(FileRequestId* id, const char* name,
                                                FileCompletionRecord* c) {
    RequestFileByName(id, name, 0, c);
    FileRequestRecord* r = FindFileRequest(*id);
    while (r->state != RequestComplete) FileRequestServicePump();
    return r;
  }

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

// The delivery of a completed read is due from the pump that completed it
// until the next pump runs it (the I/O service runs that pump in the same
// pass); no delivery is due without a request or while one still reads.
TEST_F(FileRequestTest, ACompletedReadsDeliveryIsDueUntilTheNextPump) {
  EXPECT_EQ(FileRequestCompletionDue(), 0);
  Delivery d;
  FileRequestId id;
  auto c = To(&d);
  RequestFileByName(&id, "SHRT/ABCD", kDataCacheHeapId, &c);
  FileRequestRecord* r = FindFileRequest(id);
  ASSERT_NE(r, nullptr);
  while (r->state != uint32_t(RequestComplete)) {
    EXPECT_EQ(FileRequestCompletionDue(), 0) << r->state;
    FileRequestServicePump();
  }
  EXPECT_EQ(FileRequestCompletionDue(), 1);
  EXPECT_EQ(d.calls, 0);
  FileRequestServicePump();
  EXPECT_EQ(d.calls, 1);
  EXPECT_EQ(FileRequestCompletionDue(), 0);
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
  // The repeated forced cancel takes a queued request at once.
  RequestFileByName(&id, "SHRT/ABCD", 0, &c);
  r = FindFileRequest(id);
  CancelFileRequestWait(r);
  EXPECT_EQ(r->state, uint32_t(RequestFree));
  EXPECT_EQ(FindFileRequest(id), nullptr);
  FileRequestServicePump();
  EXPECT_EQ(d.calls, 0);

  // A cancel while completing answers 0 and the callback still runs.
  r = RequestToCompletion(&id, "SHRT/WXYZ", &c);
  EXPECT_EQ(CancelFileRequest(r, 1), 0);
  FileRequestServicePump();
  EXPECT_EQ(d.calls, 1);
}

TEST_F(FileRequestTest, StreamRequestOperationsOnAKey) {
  Delivery d;
  FileRequestId id;
  auto c = To(&d);
  // A key that names no request: every operation answers 0.
  const FileRequestId stale{12345, 77};
  EXPECT_EQ(IsStreamRequestBusy(stale), 0);
  EXPECT_EQ(PackCheckB(stale), 0);
  EXPECT_EQ(RequestIdComplete(stale), 0);
  EXPECT_EQ(TryResetStreamRequest(stale), 0);
  EXPECT_EQ(RequestIdReleaseAbandoned(stale), 0);
  RequestIdRelease(stale);  // returns at once
  RequestFileByName(&id, "SHRT/ABCD", 0, &c);
  EXPECT_EQ(IsStreamRequestBusy(id), 1);        // queued
  EXPECT_EQ(RequestIdReleaseAbandoned(id), 0);  // not abandoned: untouched
  EXPECT_EQ(IsStreamRequestBusy(id), 1);
  EXPECT_EQ(TryResetStreamRequest(id), 1);
  FileRequestServicePump();
  EXPECT_EQ(RequestIdReleaseAbandoned(id), 1);  // the abandoned request goes
  EXPECT_EQ(IsStreamRequestBusy(id), 0);
  EXPECT_EQ(d.calls, 0);
  // A request run to completion is in state 9 until released.
  RequestToCompletion(&id, "SHRT/WXYZ", &c);
  EXPECT_EQ(RequestIdComplete(id), 1);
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
    if (ownsLoadedBuffer) HeapFree(buffer, kAllocPlain);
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

// A handle's load as its owner polls it: in progress while the request is
// queued, opens, seeks and is about to read; finished while it reads; then
// neither once the data is delivered. A handle that never loaded is
// settled.
TEST_F(FileRequestTest, AHandlesLoadStatesFollowItsRequest) {
  CountingHandle h;
  EXPECT_EQ(ResourceHandleLoadInProgress(&h), 0);
  EXPECT_EQ(ResourceHandleLoadFinished(&h), 0);
  EXPECT_EQ(ResourceHandleLoadSettled(&h), 1);
  ResourceHandleLoad(&h, "SHRT/ABCD", nullptr);
  std::vector<std::pair<int32_t, int32_t>> seen;
  while (FindFileRequest(h.request) != nullptr) {
    seen.push_back({ResourceHandleLoadInProgress(&h), ResourceHandleLoadFinished(&h)});
    FileRequestServicePump();
  }
  const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},
                                                             {0, 1}, {0, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(h.dataCalls, 1);
  EXPECT_EQ(h.ready, 1u);
  EXPECT_EQ(ResourceHandleLoadInProgress(&h), 0);
  EXPECT_EQ(ResourceHandleLoadFinished(&h), 0);
}

// A cancelled load delivers nothing; it settles once its request has wound
// down on the I/O side and been released, and leaves no request behind.
TEST_F(FileRequestTest, ACancelledLoadSettlesWithoutDelivering) {
  CountingHandle h;
  ResourceHandleLoad(&h, "SHRT/WXYZ", nullptr);
  FileRequestServicePump();
  FileRequestServicePump();
  ASSERT_EQ(ResourceHandleLoadInProgress(&h), 1);
  EXPECT_EQ(ResourceHandleCancelLoad(&h), 1);
  EXPECT_EQ(ResourceHandleLoadSettled(&h), 0);  // still winding down
  PumpAll(20);
  EXPECT_EQ(ResourceHandleLoadSettled(&h), 1);
  EXPECT_EQ(h.dataCalls, 0);
  EXPECT_EQ(h.ready, 0u);
  EXPECT_EQ(FindFileRequest(h.request), nullptr);
  EXPECT_EQ(FileRequestCountBusy(gFileRequestTable), 0u);

  // A load whose data came already counts as cancelled and settled: its
  // owner has nothing left to wait for.
  CountingHandle done;
  ResourceHandleLoad(&done, "SHRT/ABCD", nullptr);
  PumpAll();
  ASSERT_EQ(done.ready, 1u);
  EXPECT_EQ(ResourceHandleCancelLoad(&done), 1);
  EXPECT_EQ(ResourceHandleLoadSettled(&done), 1);
  EXPECT_EQ(done.dataCalls, 1);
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

// A handle that never loaded holds no request: its first load and its
// destruction leave alone a request whose id is the empty one (an unknown
// name's request, at sector 0, taking the table's serial 0).
TEST_F(FileRequestTest, AFreshHandleLeavesAnotherHandlesRequestAlone) {
  gFileRequestTable->serial = 0;
  CountingHandle unknown;
  ResourceHandleLoad(&unknown, "NOPE/ABCD", nullptr);
  EXPECT_EQ(unknown.request.sector, 0u);
  EXPECT_EQ(unknown.request.serial, 0u);
  CountingHandle fresh;
  ResourceHandleLoad(&fresh, "SHRT/WXYZ", nullptr);
  { CountingHandle never; }  // destroyed without a load
  PumpAll();
  EXPECT_EQ(unknown.dataCalls, 1);  // its failure still reaches it
  EXPECT_EQ(unknown.lastSize, 0u);
  EXPECT_EQ(unknown.ready, 1u);
  EXPECT_EQ(fresh.dataCalls, 1);
  EXPECT_EQ(fresh.lastSize, 768u);
}

TEST_F(FileRequestTest, DeliveredDataLiesOnTheRequestersHeap) {
  struct Case {
    const char* what;
    int32_t heap;
    uint32_t expected;
    int opensAfter;
  };
  // The first read fills the data cache (heap 0); later requests for the same
  // file are copies from it, each on the heap its requester named.
  const Case cases[] = {
      {"read from the disc onto heap 2", 2, 2, 1},
      {"cache hit onto heap 3", 3, 3, 1},
      {"cache hit onto heap 1", 1, 1, 1},
      {"the data cache's heap id", kDataCacheHeapId, 0, 1},
      {"the last heap", int32_t(LastHeapIndex()), LastHeapIndex(), 1},
  };
  for (const Case& c : cases) {
    Delivery d;
    FileRequestId id;
    auto completion = To(&d);
    RequestFileByName(&id, "SHRT/ABCD", c.heap, &completion);
    PumpAll();
    ASSERT_EQ(d.calls, 1) << c.what;
    EXPECT_FALSE(d.failed) << c.what;
    EXPECT_EQ(d.heap, c.expected) << c.what;
    EXPECT_TRUE(std::equal(a_.begin(), a_.end(), d.bytes.begin())) << c.what;
    EXPECT_EQ(port_->opens, c.opensAfter) << c.what;
  }
  // The cached copy itself lies on the data cache's heap.
  FileLocation location;
  ASSERT_EQ(LookupFileByName("SHRT/ABCD", &location), 1);
  FileRequestRecord* cached = DataCacheFind(gDataCache, location);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(cached->buffer), uint32_t(gDataCache->cacheHeap));
}

TEST_F(FileRequestTest, RequestBuffersAreRoundedAndAligned) {
  void* normal = AllocRequestBuffer(1, 2);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(normal), 2u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(normal) % 64, 0u);
  EXPECT_GE(HeapBlockSize(normal), files_data::kSectorSize);
  // The data cache's buffers are sector-aligned blocks of its heap.
  void* cached = AllocRequestBuffer(1, kDataCacheHeapId);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(cached), uint32_t(gDataCache->cacheHeap));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(cached) % files_data::kSectorSize, 0u);
  // With the cache disabled its heap id stands for the calling thread's heap.
  gDataCache->enabled = 0;
  void* current = nullptr;
  {
    ScopedThreadHeap select(3);
    current = AllocRequestBuffer(1, kDataCacheHeapId);
  }
  gDataCache->enabled = 1;
  EXPECT_EQ(HeapIndexOfBlock(current), 3u);
  // A heap that does not exist gives no buffer and leaves the selection alone.
  uint32_t before = GetThreadHeap();
  EXPECT_EQ(AllocRequestBuffer(1, 60), nullptr);
  EXPECT_EQ(AllocRequestBuffer(1, -7), nullptr);
  EXPECT_EQ(GetThreadHeap(), before);
  for (void* block : {normal, cached, current}) HeapFree(block, kAllocPlain);
}

TEST_F(FileRequestTest, ACallersBufferNamesItsOwnHeap) {
  uint8_t* buffer = nullptr;
  {
    ScopedThreadHeap select(2);
    buffer = static_cast<uint8_t*>(HeapAllocAligned(4096, 64, kAllocPlain));
  }
  ASSERT_NE(buffer, nullptr);
  Delivery d;
  d.keep = true;
  FileRequestId id;
  auto c = To(&d);
  RequestFileIntoBuffer(&id, "SHRT/WXYZ", buffer, &c);
  FileRequestRecord* r = FindFileRequest(id);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->heap, 2);
  EXPECT_EQ(r->storeInCache, 1u);  // heap 2 is not the cache's
  PumpAll();
  EXPECT_EQ(d.kept, buffer);
  EXPECT_TRUE(std::equal(b_.begin(), b_.end(), buffer));
  HeapFree(buffer, kAllocPlain);
}

TEST_F(FileRequestTest, AFullHeapFailsTheRequestAndKeepsWhatItHolds) {
  Delivery first;
  first.keep = true;
  FileRequestId id;
  auto c1 = To(&first);
  RequestFileByName(&id, "SHRT/ABCD", 2, &c1);
  PumpAll();
  ASSERT_NE(first.kept, nullptr);
  ASSERT_EQ(first.heap, 2u);
  {
    HeapFiller full(2);
    // Neither the disc read nor a copy from the cache finds room on heap 2.
    for (const char* name : {"SHRT/WXYZ", "SHRT/ABCD"}) {
      Delivery d;
      auto c = To(&d);
      RequestFileByName(&id, name, 2, &c);
      PumpAll();
      EXPECT_EQ(d.calls, 1) << name;
      EXPECT_TRUE(d.failed) << name;
    }
    EXPECT_EQ(screens_, 0);  // no room is no disc fault
    EXPECT_EQ(FileRequestCountBusy(gFileRequestTable), 0u);
    // What was delivered and what the cache holds are untouched.
    EXPECT_TRUE(std::equal(a_.begin(), a_.end(), first.kept));
    EXPECT_EQ(DataCacheCountHeld(gDataCache), 1u);
  }
  // With room again the same request succeeds.
  Delivery later;
  auto c3 = To(&later);
  RequestFileByName(&id, "SHRT/WXYZ", 2, &c3);
  PumpAll();
  EXPECT_FALSE(later.failed);
  EXPECT_EQ(later.heap, 2u);
  HeapFree(first.kept, kAllocPlain);
}

TEST_F(FileRequestTest, AFullCacheHeapStillDeliversOnTheRequestersHeap) {
  HeapFiller full(0);  // the data cache's heap
  Delivery d;
  FileRequestId id;
  auto c = To(&d);
  RequestFileByName(&id, "SHRT/ABCD", 3, &c);
  PumpAll();
  EXPECT_FALSE(d.failed);
  EXPECT_EQ(d.heap, 3u);
  EXPECT_EQ(DataCacheCountHeld(gDataCache), 0u);  // no room to keep a copy
  // A requester that left the choice to the cache gets the file on the
  // reading thread's heap; one that named the cache's heap gets nothing.
  Delivery shared;
  auto c2 = To(&shared);
  {
    ScopedThreadHeap select(1);
    RequestFileByName(&id, "SHRT/ABCD", kDataCacheHeapId, &c2);
    PumpAll();
  }
  EXPECT_FALSE(shared.failed);
  EXPECT_EQ(shared.heap, 1u);
  Delivery named;
  auto c3 = To(&named);
  RequestFileByName(&id, "SHRT/ABCD", gDataCache->cacheHeap, &c3);
  PumpAll();
  EXPECT_EQ(named.calls, 1);
  EXPECT_TRUE(named.failed);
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
