// The file service's file objects driven directly: chunked reads whose
// completions run on the issuing thread, cancellation, whole reads, reset.
#include "engine/file_service/pooled_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xfile.h"
#include "tools/fixtures/temp_game_root.h"

namespace {

namespace fs = std::filesystem;

// Uses PooledFile objects on the stack with no service or pool, so each test itself makes the
// calls that a service pass would make: prepare, open, post, step.
class PooledFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("pfile", fixtures::GameRootLayout::kGameOnly);
    fs::create_directories(root_);
    // The bytes run from 0 to 99 without repeats, so a chunk stored at the wrong offset shows up
    // in the comparison.
    for (int i = 0; i < 100; ++i) data_.push_back(uint8_t(i));
    FILE* f = std::fopen((root_ / "f.bin").c_str(), "wb");
    std::fwrite(data_.data(), 1, data_.size(), f);
    std::fclose(f);
  }
  void TearDown() override {
    zorn::xapi::ClearInjectedErrors();
    fs::remove_all(root_);
  }
  // Opens the 100-byte file unbuffered and prepares a read of `count`
  // bytes in chunks of 64, posted as the service posts it.
  void OpenChunked(PooledFile& f, DWORD count = 100) {
    PooledFilePrepareOpen(&f, "game:\\f.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | kUnbufferedAttribute);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(PooledFileOpenNow(&f), 1u);
    EXPECT_EQ(f.sizeLow, 100u);
    PooledFilePrepareRead(&f, out_.data(), count, 64);
    PooledFilePost(&f, kFileRequestRead);
  }
  fs::path root_;
  std::vector<uint8_t> data_;
  // Has room for 128 bytes because one test asks for 120, more than the file holds.
  std::vector<uint8_t> out_ = std::vector<uint8_t>(128, 0);
};

// The 100 bytes split into 64 and 36. A step only issues a chunk; the position and request state
// move on when the pending completion runs.
TEST_F(PooledFileTest, ChunkedReadTakesSixtyFourThenThirtySix) {
  PooledFile f;
  OpenChunked(f);
  ASSERT_EQ(PooledFileReadStep(&f), 1u);
  EXPECT_EQ(f.chunk, 64u);
  EXPECT_EQ(f.requestState, kRequestTaken);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(f.requestState, kRequestPosted);  // ready for the next chunk
  EXPECT_EQ(PooledFilePosition(&f), 64u);
  ASSERT_EQ(PooledFileReadStep(&f), 1u);
  EXPECT_EQ(f.chunk, 36u);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(f.requestState, kRequestComplete);
  EXPECT_EQ(f.result, 1);
  EXPECT_EQ(f.transferred, 100u);
  EXPECT_TRUE(std::equal(data_.begin(), data_.end(), out_.begin()));
  PooledFileCloseHandle(&f);
  // Reset comes after the handle is closed. It clears the name and the count but sets the share
  // mode to 1, not to zero.
  PooledFileReset(&f);
  EXPECT_EQ(f.shareMode, 1u);
  EXPECT_EQ(f.transferred, 0u);
  EXPECT_EQ(f.name[0], '\0');
}

// The cancel arrives after the second chunk was issued. Its completion still has to run before the
// request ends, and its 36 bytes are not counted: transferred stays at the 64 of the first chunk.
TEST_F(PooledFileTest, CancelWhileTheSecondChunkIsInFlight) {
  PooledFile f;
  OpenChunked(f);
  PooledFileReadStep(&f);
  zorn::xapi::RunPendingApcs();
  PooledFileReadStep(&f);
  EXPECT_EQ(PooledFileRequestCancel(&f), 1u);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(f.result, -1);
  EXPECT_EQ(f.transferred, 64u);
  PooledFileCloseHandle(&f);
}

TEST_F(PooledFileTest, AFailedChunkFailsAndAShortOneEndsTheReadWithWhatArrived) {
  PooledFile f;
  OpenChunked(f);
  // The error is not cleared before the second file is read, so the test relies on this one failed
  // step using it up.
  zorn::xapi::InjectError("ReadFileEx", ERROR_CRC);
  PooledFileReadStep(&f);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(f.requestState, kRequestComplete);
  EXPECT_EQ(f.result, -1);
  PooledFileCloseHandle(&f);

  // Sector-rounded reads ask past the end: the last chunk is short.
  PooledFile g;
  // Asking for 120 gives chunks of 64 and 56. Only 36 bytes of the second exist, and the read
  // succeeds with 64 + 36 = 100.
  OpenChunked(g, 120);
  PooledFileReadStep(&g);
  zorn::xapi::RunPendingApcs();
  PooledFileReadStep(&g);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(g.result, 1);
  EXPECT_EQ(g.transferred, 100u);
  PooledFileCloseHandle(&g);
}

TEST_F(PooledFileTest, WholeReadsPlainFilesAndMissingFiles) {
  PooledFile f;
  PooledFilePrepareOpen(&f, "game:\\f.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL);
  ASSERT_EQ(PooledFileOpenNow(&f), 1u);
  // A chunk size of 0 goes with PooledFileReadNow, which reads the whole count in one call and
  // needs no post.
  PooledFilePrepareRead(&f, out_.data(), 100, 0);
  EXPECT_EQ(PooledFileReadNow(&f), 1u);
  EXPECT_EQ(f.transferred, 100u);
  EXPECT_EQ(PooledFileReadStep(&f), 0u);       // no chunks without the unbuffered flag
  EXPECT_EQ(PooledFileRequestCancel(&f), 0u);  // nothing posted to cancel
  PooledFileCloseHandle(&f);

  PooledFile missing;
  PooledFilePrepareOpen(&missing, "game:\\none.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
  EXPECT_EQ(PooledFileOpenNow(&missing), 0u);
  // A failed open leaves a null handle, not the INVALID_HANDLE_VALUE that CreateFile answers on
  // failure.
  EXPECT_EQ(missing.handle, nullptr);
}

}  // namespace
