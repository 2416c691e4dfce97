/*
 * Drives ServiceFile against a real 100-byte file below a temporary game root. Chunked reads take
 * two steps: ServiceFileReadNextChunk queues a read, and its completion runs only inside
 * RunPendingApcs, so the tests can look at the state in between or cancel there.
 * ServiceFileReadAll is covered as the path without chunks.
 */
#include "engine/files/service_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ServiceFileTest : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test processes running at the same time apart. Byte
  // i of the file holds the value i, so misplaced data shows up in a comparison.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("gorvane_sfile_" + std::to_string(::getpid()));
    fs::create_directories(root_);
    zorn::xapi::XapiRoots roots;
    roots.gameData = root_;
    zorn::xapi::SetRoots(roots);
    for (int i = 0; i < 100; ++i) data_.push_back(uint8_t(i));
    FILE* f = std::fopen((root_ / "f.bin").c_str(), "wb");
    std::fwrite(data_.data(), 1, data_.size(), f);
    std::fclose(f);
  }
  void TearDown() override {
    zorn::xapi::ClearInjectedErrors();
    fs::remove_all(root_);
  }
  // Leaves f ready for its first chunk: 100 bytes in chunks of 64, so 64 and then 36.
  void OpenChunked(ServiceFile& f) {
    ServiceFileSetup(&f, "game:\\f.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING);
    ASSERT_EQ(ServiceFileOpen(&f), 1);
    EXPECT_EQ(f.sizeLow, 100u);
    ServiceFileSetRead(&f, out_.data(), 100, 64);
    ServiceFileBeginOperation(&f, kChunkedReadOperation);
  }
  fs::path root_;
  std::vector<uint8_t> data_;
  std::vector<uint8_t> out_ = std::vector<uint8_t>(128, 0);
};

}  // namespace

TEST_F(ServiceFileTest, ChunkedReadInTwoChunks) {
  ServiceFile f;
  OpenChunked(f);
  ASSERT_EQ(ServiceFileReadNextChunk(&f), 1);
  // State 2 means a chunk is in flight, 1 that the next may be queued, and 3 that the operation
  // has ended.
  EXPECT_EQ(f.operationState, 2u);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(f.operationState, 1u);
  EXPECT_EQ(f.overlapped.Offset, 64u);
  ASSERT_EQ(ServiceFileReadNextChunk(&f), 1);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(f.operationState, 3u);
  EXPECT_EQ(f.operationResult, 1u);
  EXPECT_EQ(f.done, 100u);
  EXPECT_TRUE(std::equal(data_.begin(), data_.end(), out_.begin()));
  ServiceFileClose(&f);
  ServiceFileReset(&f);
  EXPECT_EQ(f.shareMode, 1u);
  EXPECT_EQ(f.done, 0u);
}

TEST_F(ServiceFileTest, CancelWhileTheSecondChunkIsInFlight) {
  ServiceFile f;
  OpenChunked(f);
  ServiceFileReadNextChunk(&f);
  zorn::xapi::RunPendingApcs();
  ServiceFileReadNextChunk(&f);
  EXPECT_EQ(ServiceFileRequestCancel(&f), 1);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(f.operationResult, 0xFFFFFFFFu);
  // Only the first chunk counts, although the second was already queued when the cancel came.
  EXPECT_EQ(f.done, 64u);
  ServiceFileClose(&f);
}

TEST_F(ServiceFileTest, FailedOrShortChunksEndTheRead) {
  ServiceFile f;
  OpenChunked(f);
  zorn::xapi::InjectError("ReadFileEx", ERROR_CRC);
  ServiceFileReadNextChunk(&f);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(f.operationState, 3u);
  EXPECT_EQ(f.operationResult, 0xFFFFFFFFu);
  ServiceFileClose(&f);
  // The file is shorter than the read asked for.
  ServiceFile g;
  OpenChunked(g);
  // Chunks of 64 and 56 are now due, but only 36 bytes remain for the second: done reaches 100 and
  // the operation still fails.
  ServiceFileSetRead(&g, out_.data(), 120, 64);
  ServiceFileReadNextChunk(&g);
  zorn::xapi::RunPendingApcs();
  ServiceFileReadNextChunk(&g);
  zorn::xapi::RunPendingApcs();
  EXPECT_EQ(g.operationResult, 0xFFFFFFFFu);
  EXPECT_EQ(g.done, 100u);
  ServiceFileClose(&g);
}

TEST_F(ServiceFileTest, ReadAllAndPlainFiles) {
  ServiceFile f;
  ServiceFileSetup(&f, "game:\\f.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  ASSERT_EQ(ServiceFileOpen(&f), 1);
  ServiceFileSetRead(&f, out_.data(), 100, 0);
  EXPECT_EQ(ServiceFileReadAll(&f), 1);
  EXPECT_EQ(f.done, 100u);
  EXPECT_EQ(ServiceFileReadNextChunk(&f), 0);  // no chunks without no-buffering
  EXPECT_EQ(ServiceFileRequestCancel(&f), 0);
  ServiceFileClose(&f);
  ServiceFile missing;
  ServiceFileSetup(&missing, "game:\\none.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
  EXPECT_EQ(ServiceFileOpen(&missing), 0);
}
