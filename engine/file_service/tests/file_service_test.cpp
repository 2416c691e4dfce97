/*
 * Exercises the file service through its open, read, seek, close, poll and cancel calls, then the
 * file cache controller that compares cached copies with what the service reads. Asynchronous
 * calls only post a request; it advances when a pass issues the work and an alertable sleep runs
 * the completion, so the tests choose exactly when each step happens. The synchronous and
 * asynchronous helpers find the service through the global gFileService, which a test points at
 * its own service and sets back to null before it ends.
 */
#include "engine/file_service/file_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/file_service/file_access.h"
#include "engine/file_service/file_cache_controller.h"
#include "engine/file_service/file_cache_library.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xfile.h"
#include "runtime/xapi/xthread.h"
#include "tools/fixtures/temp_game_root.h"

namespace {

namespace fs = std::filesystem;

// The service object with its pool, driven pass by pass on the test's own
// thread (its thread is created suspended and never started).
class FileServiceTest : public ::testing::Test {
 protected:
  // The order matters: the heaps must exist and be selected for this thread before NewHeapObject
  // can place the service in them.
  void SetUp() override {
    arena_.resize(8 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    // The region list ends with a sentinel entry, while the count given to CreateHeaps covers the
    // one real region.
    HeapRegion regions[] = {{start, start + arena_.size(), nullptr}, kHeapRegionEnd};
    CreateHeaps(regions, 1);
    SetThreadHeap(0);
    root_ = fixtures::MakeTempGameRoot(
        std::string("fs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        fixtures::GameRootLayout::kGameOnly);
    fs::create_directories(root_);
    params_ = ThreadParams{0x10000, &FileServiceLoop, 4, 0, "FileServiceTest"};
    service_ = NewHeapObject<FileService>(&params_);
    ASSERT_NE(service_, nullptr);
  }
  void TearDown() override {
    // The service lives inside arena_, so it has to be destroyed here, before the fixture's
    // members are.
    DeleteFileService(service_, 1);
    fs::remove_all(root_);
  }
  void WriteFile(const char* name, size_t size) {
    std::ofstream out(root_ / name, std::ios::binary);
    // Byte i holds (i * 7 + 1) cut to eight bits, so a test can work out any expected byte from
    // its offset: byte 4999 is 34994 mod 256 = 178. The pattern repeats every 256 bytes.
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7 + 1));
  }
  // The file written with `size` bytes and opened through the service,
  // made the current one.
  PooledFile* OpenWritten(const char* name, size_t size, uint32_t openFlags, uint32_t ignored) {
    WriteFile(name, size);
    // OpenFileSync takes no service argument and answers null while this global is null, so it is
    // set before the open.
    gFileService = service_;
    return OpenFileSync(("game:\\" + std::string(name)).c_str(), openFlags, ignored);
  }
  void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // One service pass, then the completions it queued on this thread.
  void Pass() {
    FileServicePass(service_);
    // The zero timeout does not wait; the alertable flag is what lets the completions queued on
    // this thread run. Without it a read would stay in the taken state.
    SleepEx(0, TRUE);
  }
  // The heaps work directly on this storage, so it must not be resized or moved after CreateHeaps.
  std::vector<uint8_t> arena_;
  fs::path root_;
  ThreadParams params_{};
  FileService* service_ = nullptr;
};

// The expected numbers are Win32 values. Flag 0x02 turns OPEN_EXISTING (3) into OPEN_ALWAYS (4)
// and drops the no-buffering bit 0x20000000, leaving only the overlapped bit 0x40000000. Flags
// 0x08 and 0x10 add write access to read access, giving 0xC0000000.
TEST_F(FileServiceTest, OpenFlagsChooseAccessDispositionAndAttributes) {
  WriteFile("a.bin", 10);
  const struct {
    uint32_t flags;
    DWORD access;
    DWORD disposition;
    DWORD attributes;
  } cases[] = {{4, 0x80000000u, 3, 0x60000000u},
               {0x02, 0x80000000u, 4, 0x40000000u},
               {0x08, 0xC0000000u, 3, 0x60000000u},
               {0x10 | 0x02, 0xC0000000u, 4, 0x40000000u}};
  for (const auto& c : cases) {
    PooledFile* file = FileServiceOpen(service_, "game:\\a.bin", c.flags, 0, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->access, c.access);
    EXPECT_EQ(file->disposition, c.disposition);
    EXPECT_EQ(file->attributes, c.attributes);
    EXPECT_EQ(file->shareMode, 1u);
    FileServiceClose(service_, file, 0);
  }
}

// With every pool slot claimed, one more open answers null. Slot 7 is then released before slot 3,
// yet the next open gets slot 3, so the choice follows the index and not the order of release.
TEST_F(FileServiceTest, PoolExhaustionAndLowestFreeIndexWins) {
  WriteFile("a.bin", 10);
  std::vector<PooledFile*> open;
  for (uint32_t i = 0; i < kFileServicePoolCount; ++i) {
    open.push_back(FileServiceOpen(service_, "game:\\a.bin", 4, 0, 0));
    ASSERT_NE(open.back(), nullptr) << i;
  }
  EXPECT_EQ(FileServiceOpen(service_, "game:\\a.bin", 4, 0, 0), nullptr);
  FileServiceClose(service_, open[7], 0);
  FileServiceClose(service_, open[3], 0);
  EXPECT_EQ(FileServiceOpen(service_, "game:\\a.bin", 4, 0, 0), open[3]);
  // Slot 3 was claimed again, but slot 7 is still closed, so this loop also closes an already
  // closed file.
  for (PooledFile* f : open) FileServiceClose(service_, f, 0);
}

// A pool slot may be null. Both scans have to step over it: the open falls through to slot 1, and
// the search for posted work finds nothing, as this kind of open posts no request.
TEST_F(FileServiceTest, MissingPoolEntriesAreSkipped) {
  WriteFile("a.bin", 10);
  DeletePooledFile(service_->pool[0], 1);
  service_->pool[0] = nullptr;
  PooledFile* file = FileServiceOpen(service_, "game:\\a.bin", 4, 0, 0);
  EXPECT_EQ(file, service_->pool[1]);
  EXPECT_EQ(TakePostedFile(service_), nullptr);
  FileServiceClose(service_, file, 0);
}

// The 5000 bytes fill two sectors of 2048 and 904 bytes of a third, so the sector count rounds up
// to 3 while transferred keeps the exact byte count.
TEST_F(FileServiceTest, SynchronousReadReportsTheRealResult) {
  PooledFile* file = OpenWritten("a.bin", 5000, 4, 511);
  ASSERT_NE(file, nullptr);
  // A nonzero start value shows that the high word is really written, not just left alone.
  uint32_t high = 9;
  EXPECT_EQ(QueryFileSize(file, &high), 5000u);
  EXPECT_EQ(high, 0u);
  std::vector<uint8_t> buffer(3 * kFileSectorBytes);
  EXPECT_EQ(FileSectorCount(file, buffer.data(), 3), 3u);
  EXPECT_EQ(file->transferred, 5000u);
  EXPECT_EQ(buffer[4999], static_cast<uint8_t>(4999 * 7 + 1));
  // Three sectors are 3 * 2048 = 6144 bytes, beyond the end at 5000; the seek itself still
  // succeeds.
  EXPECT_EQ(SeekFileSectors(file, 3, 0, 1), 0);
  EXPECT_EQ(PooledFilePosition(file), 6144u);
  // Past the end nothing arrives: no sectors, whatever the size at open.
  EXPECT_EQ(FileSectorCount(file, buffer.data(), 1), 0u);
  // Closing returns the object to the pool without destroying it, so the calls below can still use
  // the pointer and must answer with their failure values.
  EXPECT_EQ(CloseFileSync(file), 0);
  EXPECT_EQ(QueryFileState(file), 3u);  // not open any more
  EXPECT_EQ(SeekFileSectors(file, 0, 0, 0), -1);
  EXPECT_EQ(FileSectorCount(file, buffer.data(), 1), 0u);
  gFileService = nullptr;
}

TEST_F(FileServiceTest, EmptyFileReadsZeroSectors) {
  PooledFile* file = OpenWritten("empty.bin", 0, 4, 511);
  ASSERT_NE(file, nullptr);
  uint8_t byte = 0;
  // A count of zero is a valid request, so one byte of storage is enough.
  EXPECT_EQ(FileSectorCount(file, &byte, 0), 0u);
  CloseFileSync(file);
  gFileService = nullptr;
}

// The open hands out a pooled file before it has looked for the name, so a non-null answer does
// not mean that the file exists. The poll says 1 while the request waits and -1 once the pass has
// failed it, and after that poll the slot is free again.
TEST_F(FileServiceTest, AsynchronousOpenOfAMissingFileFailsAndFreesTheFile) {
  gFileService = service_;
  PooledFile* file = OpenFileAsync("game:\\missing.bin", 4, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(PollFile(file), 1);
  Pass();
  EXPECT_EQ(PollFile(file), -1);
  EXPECT_EQ(PooledFileIsFree(file), 1u);
  gFileService = nullptr;
}

TEST_F(FileServiceTest, AsynchronousCloseAndSeek) {
  PooledFile* file = OpenWritten("a.bin", 10, 4, 0);
  ASSERT_NE(file, nullptr);
  // A seek needs no pass: its poll answers 0 straight away. The close below is different, as it
  // stays pending until the service has run.
  EXPECT_EQ(SeekFileSectorsAsync(file, 1, 0, 0), 0);
  EXPECT_EQ(PollFile(file), 0);  // complete at once with success
  EXPECT_EQ(CloseFileAsync(file), 0);
  EXPECT_EQ(PollFile(file), 1);
  EXPECT_EQ(PooledFileIsFree(file), 0u);  // stays claimed until the poll
  Pass();
  EXPECT_EQ(PollFile(file), 0);
  EXPECT_EQ(PooledFileIsFree(file), 1u);
  gFileService = nullptr;
}

// The size is two full chunks plus 1000 bytes, so three passes are needed. Each pass moves the
// request from posted (1) to taken (2); each completion posts it again for the next chunk, except
// the last, which sets complete (3).
TEST_F(FileServiceTest, ThreeChunkReadPassesThroughTheRequestStates) {
  const size_t size = 2 * kFileReadChunkLimit + 1000;
  PooledFile* file = OpenWritten("big.bin", size, 4, 0);
  ASSERT_NE(file, nullptr);
  // Reads are asked for in whole sectors, so the buffer needs up to one sector more than the file
  // holds.
  std::vector<uint8_t> buffer(size + kFileSectorBytes);
  // Rounds up: 1000 bytes left over still count as one full sector. The request therefore reaches
  // past the end of the file, while transferred stops at the real size.
  const uint32_t sectors = static_cast<uint32_t>((size + kFileSectorBytes - 1) / kFileSectorBytes);
  ASSERT_EQ(ReadFileSectorsAsync(file, buffer.data(), sectors), 0);
  std::vector<uint32_t> states{file->requestState};
  for (int i = 0; i < 3; ++i) {
    FileServicePass(service_);
    states.push_back(file->requestState);
    // Pass() is not used here because it would hide the taken state between issuing a chunk and
    // its completion.
    SleepEx(0, TRUE);
    states.push_back(file->requestState);
  }
  EXPECT_EQ(states, (std::vector<uint32_t>{1, 2, 1, 2, 1, 2, 3}));
  EXPECT_EQ(PollFile(file), 0);
  EXPECT_EQ(file->ioState, kIoDone);
  EXPECT_EQ(file->transferred, size);
  EXPECT_EQ(PooledFilePosition(file), size);
  EXPECT_EQ(buffer[size - 1], static_cast<uint8_t>((size - 1) * 7 + 1));
  CloseFileSync(file);
  gFileService = nullptr;
}

// Flag 0x02 opens the file without the unbuffered attribute, and PooledFileReadStep refuses chunks
// for such a file. The request must still finish in one pass, with 3000 of the 4096 requested
// bytes.
TEST_F(FileServiceTest, AsynchronousReadOfABufferedFileCompletes) {
  PooledFile* file = OpenWritten("a.bin", 3000, 0x02, 0);
  ASSERT_NE(file, nullptr);
  std::vector<uint8_t> buffer(2 * kFileSectorBytes);
  ASSERT_EQ(ReadFileSectorsAsync(file, buffer.data(), 2), 0);
  Pass();
  EXPECT_EQ(PollFile(file), 0);
  EXPECT_EQ(file->transferred, 3000u);
  CloseFileSync(file);
  gFileService = nullptr;
}

TEST_F(FileServiceTest, AFailedChunkEndsTheReadWithFailure) {
  PooledFile* file = OpenWritten("a.bin", 3000, 4, 0);
  ASSERT_NE(file, nullptr);
  std::vector<uint8_t> buffer(2 * kFileSectorBytes);
  ASSERT_EQ(ReadFileSectorsAsync(file, buffer.data(), 2), 0);
  // The read above was only posted, so the error can still be set up here; ReadFileEx is not
  // reached until the pass.
  zorn::xapi::InjectError("ReadFileEx", ERROR_CRC);
  Pass();
  EXPECT_EQ(PollFile(file), -1);
  EXPECT_EQ(file->lastError, ERROR_CRC);
  EXPECT_EQ(file->transferred, 0u);
  zorn::xapi::ClearInjectedErrors();
  // A synchronous read reports its failure too.
  zorn::xapi::InjectError("ReadFileEx", ERROR_CRC);
  // This call answers a sector count, so a failed read shows up as 0 and cannot be told apart from
  // a read at the end of the file by the count alone.
  EXPECT_EQ(FileSectorCount(file, buffer.data(), 2), 0u);
  zorn::xapi::ClearInjectedErrors();
  CloseFileSync(file);
  gFileService = nullptr;
}

// Covers a cancel at three moments: with no request the call answers 0, with a posted request the
// pass completes it as failed and leaves the I/O state idle, and with finished I/O the call
// answers 1 and keeps the done state.
TEST_F(FileServiceTest, CancelledReadsCompleteWithFailure) {
  PooledFile* file = OpenWritten("a.bin", 3000, 4, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FileServiceCancel(service_, file, 1), 0u);  // idle: nothing to cancel
  std::vector<uint8_t> buffer(2 * kFileSectorBytes);
  ASSERT_EQ(ReadFileSectorsAsync(file, buffer.data(), 2), 0);
  file->cancel = 1;  // asked before the service takes it
  Pass();
  EXPECT_EQ(PollFile(file), -1);
  EXPECT_EQ(file->ioState, kIoIdle);
  file->ioState = kIoDone;
  EXPECT_EQ(FileServiceCancel(service_, file, 1), 1u);  // finished: nothing changes
  EXPECT_EQ(file->ioState, kIoDone);
  CloseFileSync(file);
  gFileService = nullptr;
}

// The files are posted as 7, then 3, but taken as 3, then 7: the service scans the pool from its
// lowest index and keeps no queue of arrival. A low slot can therefore overtake an older request
// in a higher one.
TEST_F(FileServiceTest, PostedRequestsAreServedInPoolOrder) {
  WriteFile("a.bin", 10);
  gFileService = service_;
  std::vector<PooledFile*> files;
  for (int i = 0; i < 8; ++i) files.push_back(OpenFileSync("game:\\a.bin", 4, 0));
  CloseFileAsync(files[7]);
  CloseFileAsync(files[3]);
  EXPECT_EQ(TakePostedFile(service_), files[3]);
  EXPECT_EQ(TakePostedFile(service_), files[7]);
  // Taking a request does not carry it out, so files 3 and 7 are still to be closed here along
  // with the others.
  for (PooledFile* f : files) CloseFileSync(f);
  gFileService = nullptr;
}

TEST_F(FileServiceTest, SizeByNameWritesHighThenLow) {
  WriteFile("a.bin", 5000);
  gFileService = service_;
  // The value 7 marks both words as untouched: a failed query must leave them alone and report
  // failure only through its return value.
  uint32_t high = 7, low = 7;
  EXPECT_EQ(QueryFileSizeByName("game:\\missing.bin", &high, &low), 0u);
  EXPECT_EQ(high, 7u);
  EXPECT_EQ(low, 7u);
  EXPECT_EQ(QueryFileSizeByName("game:\\a.bin", &high, &low), 1u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(low, 5000u);
  gFileService = nullptr;
  EXPECT_EQ(OpenFileSync("game:\\a.bin", 4, 0), nullptr);  // no service: no file
}

// Stands in for the cache library. It records the arguments it is started with and, when fail is
// set, answers 1 from Start, which the controller treats as a failed start.
class FailingStartLibrary : public FileCacheLibrary {
 public:
  uint32_t Start(uint32_t w0, uint32_t w2, uint32_t w3, uint32_t w4, uint32_t w5) override {
    started = {w0, w2, w3, w4, w5};
    return fail ? 1 : 0;
  }
  int32_t StartSecondStep(uint32_t, uint32_t w6, uint32_t) override {
    second = w6;
    return 0;
  }
  std::vector<uint32_t> started;
  // Starts at 99 so that the 0 seen later proves StartSecondStep was called.
  uint32_t second = 99;
  bool fail = false;
};

TEST_F(FileServiceTest, FileCacheControllerStartsIdlesAndAnswersBusy) {
  FailingStartLibrary library;
  // The library must be set before the controller is built, because the constructor already starts
  // the cache through it.
  SetFileCacheLibrary(&library);
  auto* controller = NewHeapObject<FileCacheController>(nullptr);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(gFileCacheController, controller);
  EXPECT_EQ(library.started, (std::vector<uint32_t>{0xC0000010u, 0, 2, 0, 0}));
  EXPECT_EQ(library.second, 0u);
  EXPECT_EQ(controller->started, 1u);
  // The busy answer depends on the idle flag: a started controller answers busy until idle is set
  // to 1, then 0. A null controller also gives 0.
  EXPECT_EQ(FileCacheBusyCallback(controller), kFileCacheBusyAnswer);
  EXPECT_EQ(SetFileCacheIdle(controller, 1), 0);
  EXPECT_EQ(FileCacheBusyCallback(controller), 0u);
  EXPECT_EQ(FileCacheBusyCallback(nullptr), 0u);
  EXPECT_EQ(ApplyFileCacheList(controller, 4, nullptr, 0), 0);
  EXPECT_EQ(ApplyFileCacheList(controller, 5, nullptr, 0), kFileCacheFailed);
  uint8_t status[kFileCacheStatusBytes];
  EXPECT_EQ(QueryFileCacheStatus(controller, status), 0);

  WriteFile("same.bin", 3000);
  // A null result pointer is refused even though the cache is started and the file exists.
  EXPECT_EQ(VerifyCachedFile(controller, "game:\\same.bin", nullptr), kFileCacheFailed);

  library.fail = true;
  StartFileCache(controller, nullptr);  // stops, then fails to start again
  EXPECT_EQ(controller->started, 0u);
  // A controller that is not started refuses the change, and the refusal must leave the earlier
  // idle value in place.
  const uint32_t idleBefore = controller->idle;
  EXPECT_EQ(SetFileCacheIdle(controller, 0), kFileCacheFailed);
  EXPECT_EQ(controller->idle, idleBefore);
  EXPECT_EQ(library.busyRoutine, &FileCacheBusyCallback);  // registered even so
  uint32_t result = 7;
  EXPECT_EQ(VerifyCachedFile(controller, "game:\\same.bin", &result), kFileCacheFailed);
  EXPECT_EQ(result, 7u);  // not started: nothing is read or stored
  DeleteFileCacheController(controller, 1);
  EXPECT_EQ(gFileCacheController, nullptr);
  // The library is a local object, so the global pointer to it has to be dropped before the test
  // returns.
  SetFileCacheLibrary(nullptr);
}

// A cache whose copy of game:\NAME is the file game:\cache_NAME,
// when there is one.
class CopyCacheLibrary : public FileCacheLibrary {
 public:
  HANDLE OpenCachedFile(const char* path) override {
    const std::string source(path);
    // For game:\file.bin the backslash is at index 5, so the name starts at 6 and the copy is
    // game:\cache_file.bin. With no backslash, npos + 1 wraps to 0 and the whole path counts as
    // the name.
    const size_t name = source.rfind('\\') + 1;
    const std::string copy = source.substr(0, name) + "cache_" + source.substr(name);
    return CreateFileA(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
};

// The cache's copy is compared with the file as the file service reads it:
// equal only with the same size and the same bytes.
TEST_F(FileServiceTest, VerifyCachedFileComparesTheCacheCopyWithTheFileServiceRead) {
  auto bytes = [](size_t size) {
    std::vector<uint8_t> b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 13 + 5);
    return b;
  };
  auto flipped = [](std::vector<uint8_t> b, size_t at) {
    // Flipping one bit always changes the byte, whatever it held. The vector is taken by value, so
    // the caller's source stays intact.
    b[at] ^= 0x40;
    return b;
  };
  // At 2048 bytes to a sector, 3000 bytes make one full sector and a partial one of 952, so offset
  // 2999 tests the very end of the partial sector.
  const std::vector<uint8_t> source = bytes(3000);
  const std::vector<uint8_t> longer = [&] {
    auto b = source;
    // The first 3000 bytes still match the source, so only the difference in size can make this
    // case unequal.
    b.push_back(0);
    return b;
  }();
  const struct {
    const char* what;
    bool hasSource;
    std::vector<uint8_t> sourceBytes;
    bool hasCopy;
    std::vector<uint8_t> copyBytes;
    uint32_t expected;
  } cases[] = {
      {"matching copy", true, source, true, source, 1},
      {"one byte differs at the start", true, source, true, flipped(source, 0), 0},
      {"one byte differs in the last sector", true, source, true, flipped(source, 2999), 0},
      {"copy one byte shorter", true, source, true, std::vector<uint8_t>(source.begin(), source.end() - 1),
       0},
      {"copy one byte longer", true, source, true, longer, 0},
      {"no copy in the cache", true, source, false, {}, 0},
      {"no source file", false, {}, true, source, 0},
      {"whole sectors, matching", true, bytes(4096), true, bytes(4096), 1},
      {"both empty", true, {}, true, {}, 1},
  };
  CopyCacheLibrary library;
  SetFileCacheLibrary(&library);
  auto* controller = NewHeapObject<FileCacheController>(nullptr);
  ASSERT_NE(controller, nullptr);
  gFileService = service_;
  // Measured after the controller was allocated, so that any later drop in free bytes comes from
  // the comparisons.
  const HeapInfo before = [] {
    HeapInfo info{};
    GetHeapInfo(0, &info);
    return info;
  }();
  for (const auto& c : cases) {
    // Files from the previous case would otherwise decide this one, above all in the cases without
    // a source or a copy. Removing a file that is not there is no error.
    fs::remove(root_ / "file.bin");
    fs::remove(root_ / "cache_file.bin");
    if (c.hasSource) WriteBytes("file.bin", c.sourceBytes);
    if (c.hasCopy) WriteBytes("cache_file.bin", c.copyBytes);
    uint32_t result = 7;
    // The return value and the result say different things: 0 means the check was carried out,
    // even with a file missing, and result holds 1 for equal or 0 for not equal.
    EXPECT_EQ(VerifyCachedFile(controller, "game:\\file.bin", &result), 0) << c.what;
    EXPECT_EQ(result, c.expected) << c.what;
    HeapInfo after{};
    GetHeapInfo(0, &after);
    EXPECT_EQ(after.freeBytes, before.freeBytes) << c.what;  // both buffers given back
  }

  // Without a file service the file cannot be read the game's way: no answer of "equal".
  WriteBytes("file.bin", source);
  WriteBytes("cache_file.bin", source);
  gFileService = nullptr;
  uint32_t result = 7;
  EXPECT_EQ(VerifyCachedFile(controller, "game:\\file.bin", &result), 0);
  EXPECT_EQ(result, 0u);

  // The default library keeps no copies: what it serves is the file itself.
  SetFileCacheLibrary(nullptr);
  gFileService = service_;
  // cache_file.bin still holds the unchanged source, so comparing against that copy would give 0.
  WriteBytes("file.bin", flipped(source, 100));
  EXPECT_EQ(VerifyCachedFile(controller, "game:\\file.bin", &result), 0);
  EXPECT_EQ(result, 1u);
  gFileService = nullptr;
  DeleteFileCacheController(controller, 1);
}

}  // namespace

namespace {

// Work is in flight from the post until the read's last chunk has come
// back: posted (1) and taken (2) count, complete (3) does not; no service
// has none.
TEST_F(FileServiceTest, WorkIsInFlightFromThePostUntilTheReadCompleted) {
  EXPECT_EQ(FileServiceWorkInFlight(nullptr), 0u);
  EXPECT_EQ(FileServiceWorkInFlight(service_), 0u);
  // One full chunk plus 1000 bytes makes two chunks, so the count is also sampled between them,
  // when the request is posted again.
  const size_t size = kFileReadChunkLimit + 1000;
  PooledFile* file = OpenWritten("two.bin", size, 4, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FileServiceWorkInFlight(service_), 0u);  // opened at once: nothing posted
  std::vector<uint8_t> buffer(size + kFileSectorBytes);
  const uint32_t sectors = static_cast<uint32_t>((size + kFileSectorBytes - 1) / kFileSectorBytes);
  ASSERT_EQ(ReadFileSectorsAsync(file, buffer.data(), sectors), 0);
  std::vector<uint32_t> inFlight{FileServiceWorkInFlight(service_)};
  for (int i = 0; i < 2; ++i) {
    FileServicePass(service_);
    inFlight.push_back(FileServiceWorkInFlight(service_));
    SleepEx(0, TRUE);
    inFlight.push_back(FileServiceWorkInFlight(service_));
  }
  // The samples are: posted, taken, posted again for the second chunk, taken, complete. Only the
  // last is 0, so the gap between two chunks does not look idle.
  EXPECT_EQ(inFlight, (std::vector<uint32_t>{1, 1, 1, 1, 0}));
  EXPECT_EQ(file->requestState, kRequestComplete);
  CloseFileSync(file);
  gFileService = nullptr;
}

}  // namespace
