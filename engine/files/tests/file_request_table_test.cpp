/*
 * Drives the request table, the data cache and the assembled file system on test heaps, checking
 * where blocks live as well as what they hold. Requests are taken straight from the table, faked
 * with a filled buffer for the cache, or sent by name and pumped until their completion has run.
 * The file system tests work on global state, so each FileSystemInit is matched by a
 * FileSystemShutdown before the next one.
 */
#include "engine/files/file_request_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_service_port.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"
#include "engine/files/index_node_allocator.h"
#include "engine/files/tests/files_test_heaps.h"
#include "engine/files/tests/forwarding_port.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace {

FileLocation Location(DirectoryNode* node, uint32_t sector, uint32_t units) {
  FileLocation l{};
  l.node = node;
  l.sector = sector;
  l.sizeUnits = units;
  return l;
}

// A request record holding a buffer of its own, as a completed request does.
struct FakeRequest {
  FileRequestRecord record;
  std::vector<uint8_t> bytes;
  // Sizes are in units of 256 bytes, so 1 unit gives a 256-byte buffer. The record only points
  // into bytes, which therefore has to stay alive while the record is in use.
  FakeRequest(FileLocation l, uint8_t fill) : bytes(l.sizeUnits * 256, fill) {
    record.location = l;
    record.buffer = bytes.data();
  }
};

}  // namespace

TEST(FileRequestTable, AllocationSerialsAndExhaustion) {
  FilesTestHeaps heaps;
  FileRequestTable table(64, 0);
  std::vector<FileRequestRecord*> taken;
  for (int i = 0; i < 64; ++i) taken.push_back(FileRequestAlloc(&table));
  EXPECT_EQ(FileRequestAlloc(&table), nullptr);
  EXPECT_EQ(FileRequestCountQueued(&table), 64u);
  // Marking the record free is all it takes to make its slot available again. With the other 63
  // still taken, the next allocation can only return this one, and its serial continues the count:
  // 0 to 63 are used, so it gets 64.
  taken[10]->state = RequestFree;
  FileRequestRecord* again = FileRequestAlloc(&table);
  EXPECT_EQ(again, taken[10]);
  EXPECT_EQ(again->serial, 64);
  // Puts the counter at the top of the 16-bit range: the next request gets 65535 and the one after
  // it wraps to 0.
  table.serial = 65535;
  again->state = RequestFree;
  EXPECT_EQ(FileRequestAlloc(&table)->serial, 65535);
  again->state = RequestFree;
  EXPECT_EQ(FileRequestAlloc(&table)->serial, 0);
}

TEST(DataCache, RecencyEvictionAndIdentity) {
  FilesTestHeaps heaps;
  DataCache cache(nullptr);
  DirectoryNode nodeA{}, nodeB{};
  std::vector<std::unique_ptr<FakeRequest>> files;
  // One file more than the 32 records the cache holds, so the last store has to evict.
  for (uint32_t i = 0; i < 33; ++i) {
    files.push_back(std::make_unique<FakeRequest>(Location(&nodeA, 100 + i, 1), uint8_t(i)));
    DataCacheStore(&cache, &files.back()->record);
    // At this point sectors 100 and 101 are stored. The hit on 100 makes 101 the least recent, and
    // so the one that the 33rd store pushes out.
    if (i == 1) {
      // A hit keeps the first file recent.
      FileRequestRecord probe;
      probe.location = Location(&nodeA, 100, 1);
      ASSERT_EQ(DataCacheSatisfy(&cache, &probe), 1);
      EXPECT_EQ(probe.buffer[0], 0);
      EXPECT_EQ(probe.ownsBuffer, 1u);
      // The hit handed over a copy that the probe owns, so the test frees it itself.
      HeapFree(probe.buffer, kAllocPlain);
    }
  }
  EXPECT_EQ(DataCacheCountHeld(&cache), 32u);
  EXPECT_NE(DataCacheFind(&cache, Location(&nodeA, 100, 1)), nullptr);  // kept by its hit
  EXPECT_EQ(DataCacheFind(&cache, Location(&nodeA, 101, 1)), nullptr);  // least recent: evicted
  // The same sector in another index file is another file.
  EXPECT_EQ(DataCacheFind(&cache, Location(&nodeB, 105, 1)), nullptr);
  // A copy: flushing the cache leaves what a requester got intact.
  FileRequestRecord probe;
  probe.location = Location(&nodeA, 120, 1);
  ASSERT_EQ(DataCacheSatisfy(&cache, &probe), 1);
  DataCacheFlush(&cache);
  // Sector 120 was stored at i = 20 and filled with that value; reading it after the flush shows
  // that the copy does not share the cache's memory.
  EXPECT_EQ(probe.buffer[0], 20);
  HeapFree(probe.buffer, kAllocPlain);
  EXPECT_EQ(DataCacheCountHeld(&cache), 0u);
  EXPECT_EQ(DataCacheSatisfy(&cache, &probe), 0);
  // Files not smaller than the cache are declined.
  HeapInfo cacheHeap{};
  ASSERT_EQ(GetHeapInfo(uint32_t(cache.cacheHeap), &cacheHeap), 1u);
  // Dividing the heap's total by 256 turns it into file units, which puts this file at the limit
  // itself rather than far beyond it.
  FakeRequest huge(Location(&nodeA, 1, cacheHeap.totalBytes / 256), 1);
  EXPECT_EQ(DataCacheStore(&cache, &huge.record), 0);
  EXPECT_EQ(DataCacheCountHeld(&cache), 0u);
}

TEST(DataCache, CopiesLiveOnTheCacheHeapAndAFullHeapEvicts) {
  FilesTestHeaps heaps;
  const DataCacheParams params{32, 1, 1, 0};
  DataCache cache(&params);
  DirectoryNode node{};
  // Three files of 300 KB fill most of the 1 MB cache heap; a fourth needs
  // the room of the least recent ones.
  constexpr uint32_t kUnits = 300 * 1024 / 256;
  std::vector<std::unique_ptr<FakeRequest>> files;
  // Each file is 1200 units, or 307200 bytes. Three fit into 1 MB, but four would need 1200 KB, so
  // the fourth store must evict.
  for (uint32_t i = 0; i < 4; ++i) {
    files.push_back(std::make_unique<FakeRequest>(Location(&node, 10 + i, kUnits), uint8_t(0x40 + i)));
    DataCacheStore(&cache, &files.back()->record);
    if (i < 3) {
      EXPECT_EQ(DataCacheCountHeld(&cache), i + 1);
    }
  }
  // The exact count depends on how the freed space lies in the heap: one eviction leaves three
  // copies, two leave two. The checks below accept both.
  uint32_t held = DataCacheCountHeld(&cache);
  EXPECT_GE(held, 2u);
  EXPECT_LE(held, 3u);
  EXPECT_EQ(DataCacheFind(&cache, Location(&node, 10, kUnits)), nullptr);  // least recent: evicted
  ASSERT_NE(DataCacheFind(&cache, Location(&node, 13, kUnits)), nullptr);  // the newest is kept
  // File 11 may have been evicted too, so only the copies still found are checked. The last byte
  // of each shows that the copy is complete.
  for (uint32_t i = 1; i < 4; ++i) {
    if (FileRequestRecord* r = DataCacheFind(&cache, Location(&node, 10 + i, kUnits))) {
      EXPECT_EQ(HeapIndexOfBlock(r->buffer), 1u);
      EXPECT_EQ(r->buffer[kUnits * 256 - 1], 0x40 + i);
    }
  }
  // A requester of another heap gets its copy there; the cache is unchanged.
  FileRequestRecord onHeap2;
  onHeap2.location = Location(&node, 13, kUnits);
  onHeap2.heap = 2;
  ASSERT_EQ(DataCacheSatisfy(&cache, &onHeap2), 1);
  EXPECT_EQ(HeapIndexOfBlock(onHeap2.buffer), 2u);
  EXPECT_EQ(onHeap2.buffer[0], 0x43);
  EXPECT_EQ(DataCacheCountHeld(&cache), held);
  // A requester of the cache's heap: room is made by evicting other copies,
  // never the one being copied.
  FileRequestRecord shared;
  shared.location = Location(&node, 13, kUnits);
  shared.heap = kDataCacheHeapId;
  ASSERT_EQ(DataCacheSatisfy(&cache, &shared), 1);
  EXPECT_EQ(HeapIndexOfBlock(shared.buffer), 1u);
  EXPECT_EQ(shared.buffer[kUnits * 256 - 1], 0x43);
  EXPECT_NE(DataCacheFind(&cache, Location(&node, 13, kUnits)), nullptr);
  // Requester and cache share heap 1 here, so serving the copy may have cost other cached files
  // their place.
  EXPECT_LE(DataCacheCountHeld(&cache), held);
  // A full requester heap: not served here (the request then reads the disc).
  {
    HeapFiller full(2);
    FileRequestRecord noRoom;
    noRoom.location = Location(&node, 13, kUnits);
    noRoom.heap = 2;
    EXPECT_EQ(DataCacheSatisfy(&cache, &noRoom), 0);
    EXPECT_EQ(noRoom.buffer, nullptr);
  }
  // Both copies belong to their requesters and are freed separately; the flush releases only what
  // the cache holds.
  HeapFree(onHeap2.buffer, kAllocPlain);
  HeapFree(shared.buffer, kAllocPlain);
  DataCacheFlush(&cache);
  EXPECT_EQ(DataCacheCountHeld(&cache), 0u);
}

TEST(FileSystem, SetUpTakesTheCurrentHeap) {
  FilesTestHeaps heaps;
  // Stays in force for the whole test, so both set-ups below draw on heap 2.
  ScopedThreadHeap select(2);
  uint32_t freeBefore = HeapFreeBytes(2);
  FileSystemInit(nullptr, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(GetFileSystemParams().indexBuffer), 2u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetFileSystemParams().indexBuffer) % 64, 0u);
  EXPECT_EQ(HeapIndexOfBlock(GetDirectoryIndex()), 2u);
  EXPECT_EQ(GetDirectoryIndex()->nodeHeap, 2u);
  EXPECT_EQ(HeapIndexOfBlock(gIndexNodeAllocator), 2u);
  EXPECT_EQ(HeapIndexOfBlock(GetDirectoryIndex()->nodes), 2u);
  FileSystemShutdown();
  EXPECT_EQ(HeapFreeBytes(2), freeBefore);  // everything given back
  // Without room there is no index: lookups find nothing and a request for
  // a name fails to its requester.
  {
    HeapFiller full(2);
    FileSystemInit(nullptr, nullptr);
    EXPECT_EQ(GetFileSystemParams().indexBuffer, nullptr);
    EXPECT_EQ(GetDirectoryIndex(), nullptr);
    FileLocation location;
    // A stale value, so that the zero expected afterwards proves a failed lookup clears the
    // location.
    location.sector = 77;
    EXPECT_EQ(LookupFileByName("SHRT/ABCD", &location), 0);
    EXPECT_EQ(location.sector, 0u);
    EXPECT_EQ(location.node, nullptr);
    // Starts non-empty because the completion empties it only when it is given a null buffer; an
    // empty vector at the end therefore proves the failure was reported.
    std::vector<uint8_t> got{1};
    bool called = false;
    struct Outcome {
      bool* called;
      std::vector<uint8_t>* got;
    } outcome{&called, &got};
    // The lambda captures nothing, as a plain function pointer requires, and reaches the test's
    // variables through the argument.
    FileCompletionRecord c{[](void* buffer, uint32_t, void* argument) {
                             auto* o = static_cast<Outcome*>(argument);
                             *o->called = true;
                             if (!buffer) o->got->clear();
                           },
                           &outcome, 0, 0};
    FileRequestId id;
    RequestFileByName(&id, "SHRT/ABCD", 3, &c);
    // The bound turns a request that never finishes into a failed check instead of a hang.
    for (int i = 0; i < 10 && FileRequestsPending(); ++i) FileRequestServicePump();
    EXPECT_TRUE(called);
    EXPECT_TRUE(got.empty());
    FileSystemShutdown();
  }
}

TEST(FileSystem, DefaultsAndCallerParameters) {
  FilesTestHeaps heaps;
  FileSystemInit(nullptr, nullptr);
  EXPECT_EQ(GetFileSystemParams().indexBufferSize, 65536u);
  EXPECT_EQ(GetDirectoryIndex()->bufferSize, 65536u);
  EXPECT_EQ(GetDirectoryIndex()->sectorBias, 8u);
  EXPECT_EQ(gFileRequestTable->recordCount, 64u);
  EXPECT_EQ(gDataCache->recordCount, 32u);
  EXPECT_EQ(gDataCache->cacheHeap, 0);
  EXPECT_EQ(IsDataCacheEnabled(), 1u);
  EXPECT_EQ(GetFileSystemParams().asyncMode, 0u);
  EXPECT_EQ(FileRequestPauseFlag, 0u);
  FlushFileSystemCaches();
  FileSystemShutdown();
  std::vector<uint8_t> own(4096);
  FileSystemParams p;
  p.indexBuffer = own.data();
  p.indexBufferSize = 4096;
  p.requestRecords = 4;
  DataCacheParams c{8, 3, 0, 0};
  FileSystemInit(&p, &c);
  EXPECT_EQ(GetDirectoryIndex()->bufferStart, own.data());
  // Handing in an index buffer is what marks it as the caller's, and shutdown goes by that mark.
  EXPECT_EQ(GetFileSystemParams().callerOwned, 1u);
  EXPECT_EQ(IsDataCacheEnabled(), 0u);
  FileSystemShutdown();  // the caller's buffer is not freed (ASan would tell)
}

namespace {

// Asynchronous operations that report "pending" once before they finish.
class SlowAsyncPort final : public ForwardingPort {
 public:
  using ForwardingPort::ForwardingPort;
  int32_t AsyncResult(void* f) override {
    // One counter serves all operations, so odd polls say pending and even polls give the result.
    // This matches one delay per operation as long as each is polled to its end before the next
    // begins.
    if (++polls_ % 2 == 1) return kAsyncPending;
    return inner_->Status(f) == kFileServiceFailed ? kAsyncFailed : kAsyncDone;
  }

 private:
  int polls_ = 0;
};

}  // namespace

TEST(FileSystem, AsynchronousModeWaitsForEachStep) {
  FilesTestHeaps heaps;
  namespace fs = std::filesystem;
  fs::path root = fixtures::MakeTempGameRoot("async", fixtures::GameRootLayout::kGameOnly);
  std::vector<uint8_t> data(3000, 0x5A);
  fixtures::WriteDisc(root,
                      fixtures::BuildDisc({{"data0.arc", {{"SHRT", 0, false, 0, {{"ABCD", 0, data}}}}}}), "",
                      "index.lst");
  std::vector<uint8_t> indexBuffer(65536);
  FileSystemParams p;
  p.indexBuffer = indexBuffer.data();
  p.asyncMode = 1;
  FileSystemInit(&p, nullptr);
  DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
  // Installed only after the boot load, so the index is read through the ordinary port and just
  // the request below meets the delays.
  SlowAsyncPort port(GetFileServicePort());
  SetFileServicePort(&port);
  std::vector<uint8_t> got;
  FileCompletionRecord c{Keep, &got, 0, 0};
  FileRequestId id;
  RequestFileByName(&id, "SHRT/ABCD", 0, &c);
  // The pointer is taken once and read only while the id can still be found, since the record may
  // be reused after that.
  FileRequestRecord* r = FindFileRequest(id);
  std::vector<uint32_t> states;
  while (FindFileRequest(id) && states.size() < 40) {
    // Records a state only when it changes, so pumps that merely met a pending operation leave no
    // repeats in the list.
    if (states.empty() || states.back() != r->state) states.push_back(r->state);
    FileRequestServicePump();
  }
  EXPECT_EQ(states, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Files arrive in whole units: 3000 bytes round up to 12 units of 256, or 3072 bytes. Index 2999
  // is the last byte of real data.
  ASSERT_EQ(got.size(), 3072u);
  EXPECT_EQ(got[2999], 0x5A);
  // The slow port lives on this stack frame, so it is taken out of use before the frame ends.
  SetFileServicePort(nullptr);
  FileSystemShutdown();
  fs::remove_all(root);
}
