// Shared set-up of the storage tests: a user data folder of its own, the
// default devices and a manager over the default config.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xfile.h"
#include "tools/fixtures/temp_game_root.h"

// Save data with a recognisable pattern.
inline std::vector<uint8_t> SaveBytes(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 5 + 1);
  return v;
}

class StorageTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot(
        std::string("storage_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        fixtures::GameRootLayout::kSplit);
    zorn::xapi::ResetStorageDevices();
    zorn::xapi::SetDeviceSelectorScript({});
    config_ = storage_data::MakeDefaultStorageConfig();
    manager_.reset(CreateStorageManager(nullptr, config_.data()));
  }
  void TearDown() override {
    manager_.reset();
    zorn::xapi::ClearInjectedErrors();
    std::filesystem::remove_all(root_);
  }
  // Posts a request and performs it on this thread; answers the status.
  uint32_t Run(uint32_t code) {
    EXPECT_EQ(StorageRequest(manager_.get(), code, 0), 1u);
    manager_->RunPendingRequest();
    EXPECT_EQ(manager_->pending.load(), 0u);
    return manager_->status.load();
  }

  std::filesystem::path root_;
  std::array<uint8_t, storage_data::kConfigSize> config_{};
  std::unique_ptr<StorageManager> manager_;
};
