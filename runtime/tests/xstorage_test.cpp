/*
 * The tests run the title storage calls against real files in a temporary game root. Most of them
 * write an item under the user folder, turn its name into a server path, pass that path to a
 * download and check the buffer, the results record and the OVERLAPPED. With an OVERLAPPED the
 * call answers ERROR_IO_PENDING and the outcome is read from the record; with a null one the
 * outcome is the return value. Scripted polls and injected errors are set up before the download
 * they are meant for.
 */
#include "runtime/xapi/xstorage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xprofile.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;

namespace {

// Injected errors and pending operations live outside the fixture, so both ends of a test reset
// them; otherwise one test's leftovers would reach the next.
class XStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("xstorage", fixtures::GameRootLayout::kSplit);
    fs::create_directories(root_ / "user" / "title_storage");
    zorn::xapi::ResetPendingOperations();
  }
  void TearDown() override {
    zorn::xapi::ClearInjectedErrors();
    // A pending operation still refers to its test's OVERLAPPED, a local that is gone by now, so
    // it must be dropped before anything polls again.
    zorn::xapi::ResetPendingOperations();
    fs::remove_all(root_);
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before a download reads them. The folder must exist already: a failed open goes unreported
  // here.
  void WriteItem(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / "user" / "title_storage" / name, std::ios::binary) << bytes;
  }
  std::u16string ServerPath(const std::u16string& item) {
    WCHAR path[512];
    // Goes in as the room in the path and comes back as the length written, without a terminator:
    // 512 in, 22 out for "title_storage/news.bin".
    DWORD length = 512;
    EXPECT_EQ(
        XStorageBuildServerPath(0, XSTORAGE_FACILITY_PER_TITLE, nullptr, 0, item.c_str(), path, &length), 0u);
    return std::u16string(path, length);
  }
  fs::path root_;
};

TEST_F(XStorageTest, ServerPathNamesTheItemAndRefusesUnsafeNames) {
  EXPECT_EQ(ServerPath(u"news.bin"), u"title_storage/news.bin");
  struct Case {
    DWORD user;
    std::u16string name;
    DWORD size;
    DWORD expected;
  };
  // Each row changes one thing in a call that succeeds (user 0, "news.bin", 512). The last offers
  // room for 10 characters where the path takes 22.
  const Case cases[] = {
      {4, u"news.bin", 512, ERROR_INVALID_PARAMETER},  {0, u"", 512, ERROR_INVALID_PARAMETER},
      {0, u"../x", 512, ERROR_INVALID_PARAMETER},      {0, u"a/b", 512, ERROR_INVALID_PARAMETER},
      {0, u"a\\b", 512, ERROR_INVALID_PARAMETER},      {0, u"c:x", 512, ERROR_INVALID_PARAMETER},
      {0, u"news.bin", 10, ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& c : cases) {
    WCHAR path[512];
    DWORD length = c.size;
    EXPECT_EQ(XStorageBuildServerPath(c.user, XSTORAGE_FACILITY_PER_TITLE, nullptr, 0, c.name.c_str(), path,
                                      &length),
              c.expected);
  }
}

TEST_F(XStorageTest, DownloadCompletesWithTheFileBytes) {
  WriteItem("news.bin", std::string("\x01\x02\x03", 3));
  const std::u16string path = ServerPath(u"news.bin");
  // The 0xEE fill shows where writing stops: three bytes arrive and buffer[3] keeps its fill.
  std::vector<BYTE> buffer(64, 0xEE);
  XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS results;
  OVERLAPPED overlapped;
  EXPECT_EQ(XStorageDownloadToMemory(0, path.c_str(), 64, buffer.data(), 20, &results, &overlapped),
            ERROR_IO_PENDING);
  // With no polls scripted the download is finished when the call returns, although it returned
  // ERROR_IO_PENDING.
  EXPECT_EQ(overlapped.Internal, 0u);
  EXPECT_EQ(results.dwBytesTotal, 3u);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(buffer[3], 0xEE);
  DWORD count = 0;
  EXPECT_EQ(XGetOverlappedResult(&overlapped, &count, TRUE), 0u);
  EXPECT_EQ(count, 3u);
}

// The game data's title files are served for a name the user data does
// not hold; the user data's own file comes first.
TEST_F(XStorageTest, TheGameDataServesTheTitlesFilesBehindTheUsersOwn) {
  fs::create_directories(root_ / "game" / "title_storage");
  std::ofstream(root_ / "game" / "title_storage" / "news.bin", std::ios::binary) << "game";
  std::ofstream(root_ / "game" / "title_storage" / "shop.bin", std::ios::binary) << "shop";
  struct Case {
    bool own;
    std::string expected;
  };
  // The order matters: the user's file stays once written, so the case without it has to run
  // first.
  for (const Case& c : {Case{false, "game"}, Case{true, "mine"}}) {
    SCOPED_TRACE(c.expected);
    if (c.own) WriteItem("news.bin", "mine");
    const std::u16string path = ServerPath(u"news.bin");
    std::vector<BYTE> buffer(16, 0);
    XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS results;
    EXPECT_EQ(XStorageDownloadToMemory(0, path.c_str(), 16, buffer.data(), 20, &results, nullptr), 0u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + results.dwBytesTotal), c.expected);
    EXPECT_EQ(StoragePathRequest(0, path.c_str(), nullptr), 0u);
  }
  // One entry a name, the user's size for the name both hold.
  std::vector<BYTE> out(4096, 0);
  const std::u16string all = u"title_storage/*";
  EXPECT_EQ(XStorageEnumerate(0, all.c_str(), 0, 10, DWORD(out.size()), out.data(), nullptr), 0u);
  // Two entries: news.bin, held by both folders, and shop.bin, held by the game data alone. The
  // count is the buffer's first four bytes, big-endian.
  EXPECT_EQ(LoadBE32(out.data()), 2u);
  const std::u16string missing = ServerPath(u"none.bin");
  std::vector<BYTE> buffer(16, 0);
  XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS results;
  EXPECT_EQ(XStorageDownloadToMemory(0, missing.c_str(), 16, buffer.data(), 20, &results, nullptr),
            DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(XStorageTest, DownloadFailuresCompleteTheRecordWithTheError) {
  WriteItem("big.bin", std::string(100, 'x'));
  struct Case {
    std::u16string item;
    DWORD injected;
    DWORD expected;
  };
  // The item of 100 bytes does not fit the buffer of 64. The last row would fail that way too, so
  // its ERROR_ACCESS_DENIED shows the injected error winning.
  const Case cases[] = {
      {u"missing.bin", 0, ERROR_FILE_NOT_FOUND},
      {u"big.bin", 0, ERROR_INSUFFICIENT_BUFFER},
      {u"big.bin", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    // One call uses the injected error up: the download after the loop gets ERROR_FILE_NOT_FOUND.
    if (c.injected != 0) zorn::xapi::InjectError("XStorageDownloadToMemory", c.injected);
    const std::u16string path = ServerPath(c.item);
    std::vector<BYTE> buffer(64);
    XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS results;
    OVERLAPPED overlapped;
    EXPECT_EQ(XStorageDownloadToMemory(0, path.c_str(), 64, buffer.data(), 20, &results, &overlapped),
              ERROR_IO_PENDING);
    EXPECT_EQ(XGetOverlappedResult(&overlapped, nullptr, TRUE), c.expected);
    EXPECT_EQ(XGetOverlappedExtendedError(&overlapped), c.expected);
  }
  // A server path outside the title-storage folder reads nothing.
  std::vector<BYTE> buffer(64);
  XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS results;
  EXPECT_EQ(XStorageDownloadToMemory(0, u"title_storage/../secret", 64, buffer.data(), 20, &results, nullptr),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(XStorageTest, ScriptedPollsKeepTheDownloadPendingUntilTheClockTicks) {
  WriteItem("news.bin", "abcd");
  zorn::xapi::SetPendingPolls("XStorageDownloadToMemory", 2);
  const std::u16string path = ServerPath(u"news.bin");
  std::vector<BYTE> buffer(64);
  XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS results;
  OVERLAPPED overlapped;
  ASSERT_EQ(XStorageDownloadToMemory(0, path.c_str(), 64, buffer.data(), 20, &results, &overlapped),
            ERROR_IO_PENDING);
  EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
  // Asking for the result neither blocks, despite the TRUE, nor counts as a poll; if it counted,
  // the first XNotifyGetNext below would already complete the download.
  EXPECT_EQ(XGetOverlappedResult(&overlapped, nullptr, TRUE), ERROR_IO_INCOMPLETE);
  // The notification poll is the system's clock.
  HANDLE listener = XNotifyCreateListener(XNOTIFY_SYSTEM);
  XNotifyGetNext(listener, 0, nullptr, nullptr);
  EXPECT_EQ(overlapped.Internal, ERROR_IO_PENDING);
  XNotifyGetNext(listener, 0, nullptr, nullptr);
  EXPECT_EQ(overlapped.Internal, 0u);
  EXPECT_EQ(overlapped.InternalHigh, 4u);
  EXPECT_EQ(zorn::xapi::PendingOperationCount(), 0u);
}

TEST_F(XStorageTest, ACancelledPendingDownloadNeverWritesItsRecord) {
  WriteItem("news.bin", "abcd");
  // One poll, so the single PollPendingOperations below would complete the download had it not
  // been cancelled.
  zorn::xapi::SetPendingPolls("XStorageDownloadToMemory", 1);
  const std::u16string path = ServerPath(u"news.bin");
  std::vector<BYTE> buffer(64);
  XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS results;
  OVERLAPPED overlapped;
  XStorageDownloadToMemory(0, path.c_str(), 64, buffer.data(), 20, &results, &overlapped);
  EXPECT_EQ(XCancelOverlapped(&overlapped), 0u);
  EXPECT_EQ(overlapped.Internal, ERROR_CANCELLED);
  // A marker value makes any later write to the record visible, even a second ERROR_CANCELLED.
  overlapped.Internal = 12345;
  zorn::xapi::PollPendingOperations();
  EXPECT_EQ(overlapped.Internal, 12345u);
}

}  // namespace
