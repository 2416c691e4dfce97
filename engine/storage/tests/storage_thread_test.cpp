#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/storage/tests/storage_test_support.h"

namespace {

class StorageThreadTest : public StorageTestBase {
 protected:
  void TearDown() override {
    manager_.reset();
    // The console thread stand-in signals its end before its thread-local
    // clean-up has run; give that clean-up time before the process exits.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Takes the completion-queue table's lock after that clean-up released it.
    zorn::xapi::RunPendingApcs();
    StorageTestBase::TearDown();
  }
  // Posts a request to the running thread and polls until it is finished.
  uint32_t Post(uint32_t code) {
    while (!StorageRequest(manager_.get(), code, 0))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (manager_->pending.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(manager_->pending.load(), 0u);
    return manager_->status.load();
  }
};

}  // namespace

TEST_F(StorageThreadTest, RequestsRunOnTheManagersThread) {
  manager_->Resume();
  EXPECT_EQ(Post(106), StorageDeviceChosen);
  std::vector<uint8_t> data(256, 7), back(256);
  StorageSetWriteBuffer(manager_.get(), data.data(), 256);
  EXPECT_EQ(Post(101), StorageWritten);
  StorageSetReadBuffer(manager_.get(), back.data(), 256);
  EXPECT_EQ(Post(103), StorageReadDone);
  EXPECT_EQ(back, data);
}

// Once told to, the running thread leaves posted requests to the caller,
// which performs each between two frames: a request stays posted until the
// caller runs it, and it is then done on the caller's thread at once.
TEST_F(StorageThreadTest, RequestsLeftToTheGameThreadRunOnlyWhenItRunsThem) {
  EXPECT_EQ(StorageRunPostedRequest(manager_.get()), 0u);  // not ordered: nothing
  manager_->Resume();
  EXPECT_EQ(Post(106), StorageDeviceChosen);
  StorageRunRequestsBetweenFrames(manager_.get());
  std::vector<uint8_t> data(256, 9), back(256);
  StorageSetWriteBuffer(manager_.get(), data.data(), 256);
  ASSERT_EQ(StorageRequest(manager_.get(), 101, 0), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(StorageRequestInFlight(manager_.get()), 1u);  // the thread left it
  EXPECT_EQ(StorageRunPostedRequest(manager_.get()), 1u);
  EXPECT_EQ(StorageRequestInFlight(manager_.get()), 0u);
  EXPECT_EQ(manager_->status.load(), StorageWritten);
  EXPECT_EQ(StorageRunPostedRequest(manager_.get()), 0u);  // nothing posted
  StorageSetReadBuffer(manager_.get(), back.data(), 256);
  ASSERT_EQ(StorageRequest(manager_.get(), 103, 0), 1u);
  EXPECT_EQ(StorageRunPostedRequest(manager_.get()), 1u);
  EXPECT_EQ(manager_->status.load(), StorageReadDone);
  EXPECT_EQ(back, data);
  StorageRunRequestsBetweenFrames(nullptr);
  EXPECT_EQ(StorageRunPostedRequest(nullptr), 0u);
}
