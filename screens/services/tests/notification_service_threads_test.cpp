// The notification service reads the storage manager's device word on the
// game thread while the storage thread chooses devices: run under
// ThreadSanitizer, this shows the read and the thread's writes never race.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xui.h"
#include "screens/services/notification_service.h"
#include "screens/services/service_data.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

TEST(NotificationServiceThreads, PumpsWhileTheStorageThreadChoosesDevices) {
  engine_test::ArenaHeaps heaps(4 << 20);
  engine_test::CreateBootEventDispatcher();
  const fs::path dir = fixtures::MakeTempGameRoot("notify_threads", fixtures::GameRootLayout::kSplit);
  xa::ResetStorageDevices();
  xa::SetDeviceSelectorScript({});
  auto root = std::make_unique<GameRoot>();
  root->head.words[RootHeadWord::kGated] = 1;
  gGameRoot = root.get();
  const std::array<uint8_t, storage_data::kConfigSize> config = storage_data::MakeDefaultStorageConfig();
  std::unique_ptr<StorageManager> storage(CreateStorageManager(nullptr, config.data()));
  ASSERT_NE(storage, nullptr);
  storage->Resume();  // as the boot does: requests run on the storage thread
  CreateNotificationService();
  ASSERT_NE(gNotificationService, nullptr);

  // The storage thread's selector takes real time (its pauses): the game
  // thread pumps until each request ends, bounded by time, not by a count
  // of passes that a fast build uses up first.
  constexpr int kRequests = 5;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool ended = true;
  for (int r = 0; r < kRequests && ended; ++r) {
    ASSERT_NE(StorageRequest(storage.get(), 106, 0), 0u);
    while (storage->pending.load() != 0 && (ended = std::chrono::steady_clock::now() < deadline)) {
      xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
      PumpServiceNotifications(gNotificationService);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  for (int i = 0; i < 4; ++i) PumpServiceNotifications(gNotificationService);
  EXPECT_TRUE(ended);
  EXPECT_EQ(gNotificationService->currentDevice, xa::kDefaultStorageDeviceId);
  EXPECT_EQ(NotificationServiceWord(), 0u);

  DestroyNotificationServiceSingleton();
  storage.reset();
  gGameRoot = nullptr;
  DestroyEventDispatcher();
  xa::ResetSystemUiForTests();
  xa::ResetStorageDevices();
  fs::remove_all(dir);
}

}  // namespace
