/*
 * Pumps the notification service pass by pass and checks its state machine. It idles until the
 * storage manager names a device, watches for storage-device notifications, queries the device
 * when one arrives, and ends up either confirmed and watching again or with the device lost and
 * its word raised. The tests steer it through the manager's device id, the gate word in the game
 * root and the number of polls a query stays pending. The last test runs the service beside the
 * hub's poller, where both must notice the same removal.
 */
#include "screens/services/notification_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xoverlapped.h"
#include "screens/services/service_data.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/notification_poller.h"
#include "screens/services/tests/content_host.h"
#include "screens/services/tests/notification_notices.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

constexpr uint32_t kDevice = xa::kDefaultStorageDeviceId;

class NotificationServiceTest : public ::testing::Test {
 protected:
  // The dispatcher is created after heaps_ and destroyed in the destructor body, so it lives
  // inside the heaps' lifetime and outlasts TearDown.
  NotificationServiceTest() : heaps_(4 << 20) { engine_test::CreateBootEventDispatcher(); }
  ~NotificationServiceTest() override { DestroyEventDispatcher(); }
  void SetUp() override {
    dir_ = services_test::UseFreshHostRoots("notify_service");
    xa::ResetPendingOperations();
    root_ = std::make_unique<GameRoot>();
    // A nonzero gate word lets the state machine run; TheGateFreezesTheStateMachine sets it to 0.
    root_->head.words[RootHeadWord::kGated] = 1;
    gGameRoot = root_.get();
    config_ = storage_data::MakeDefaultStorageConfig();
    storage_.reset(CreateStorageManager(nullptr, config_.data()));
    ASSERT_NE(storage_, nullptr);
    CreateNotificationService();
    ASSERT_NE(gNotificationService, nullptr);
    s_ = gNotificationService;
    services_test::TakeStartNotice(s_->listener);
  }
  void TearDown() override {
    // Takes things down in the reverse order of SetUp: the service reads the storage manager and
    // the game root, so it goes first.
    DestroyNotificationServiceSingleton();
    storage_.reset();
    gGameRoot = nullptr;
    xa::ResetPendingOperations();
    xa::ResetStorageDevices();
    fs::remove_all(dir_);
  }
  // Writes the manager's device id directly, with no storage request; 0 stands for no device.
  void UseDevice(uint32_t id) { storage_->deviceId = id; }
  void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) PumpServiceNotifications(s_);
  }

  engine_test::ArenaHeaps heaps_;
  fs::path dir_;
  std::unique_ptr<GameRoot> root_;
  // Declared before storage_, so the bytes handed to CreateStorageManager outlive the manager.
  std::array<uint8_t, storage_data::kConfigSize> config_{};
  std::unique_ptr<StorageManager> storage_;
  NotificationService* s_ = nullptr;
};

TEST_F(NotificationServiceTest, WithoutADeviceNothingIsConsumed) {
  EXPECT_NE(s_->listener, nullptr);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  Pass(3);
  EXPECT_EQ(s_->state, kNotifyServiceIdle);
  // The change posted while idle is kept, not lost: it is still there to be taken once a device is
  // set.
  EXPECT_EQ(xa::PendingNotificationCount(s_->listener), 1u);
  UseDevice(kDevice);
  // Leaving idle takes a pass of its own, and the queued notification is not touched until the
  // next one.
  Pass();
  EXPECT_EQ(s_->state, kNotifyServiceWatching);
  Pass();  // takes the queued change: the device is there
  EXPECT_EQ(s_->state, kNotifyServiceConfirmed);
  EXPECT_EQ(xa::PendingNotificationCount(s_->listener), 0u);
  Pass();
  EXPECT_EQ(s_->state, kNotifyServiceWatching);
  EXPECT_EQ(NotificationServiceWord(), 0u);
}

TEST_F(NotificationServiceTest, OtherNotificationsStayQueued) {
  UseDevice(kDevice);
  Pass();
  xa::PostNotification(XN_SYS_SIGNINCHANGED, 0);
  Pass(2);
  EXPECT_EQ(s_->state, kNotifyServiceWatching);
  EXPECT_EQ(xa::PendingNotificationCount(s_->listener), 1u);
}

TEST_F(NotificationServiceTest, ARemovedDeviceRaisesTheWordAndStopsWatching) {
  UseDevice(kDevice);
  Pass();
  // The query answers after two polls of the pending operations. Passes do not advance it by
  // themselves, so the state is still pending after the first poll and turns to lost after the
  // second.
  xa::SetPendingPolls("XamContentGetDeviceState", 2);
  xa::SetStorageDevicePresent(kDevice, false);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  Pass();
  EXPECT_EQ(s_->state, kNotifyServiceQueryPending);
  xa::PollPendingOperations();  // the system's clock (the game's other listeners tick it)
  Pass();
  EXPECT_EQ(s_->state, kNotifyServiceQueryPending);
  xa::PollPendingOperations();
  Pass();
  EXPECT_EQ(s_->state, kNotifyServiceDeviceLost);
  EXPECT_EQ(NotificationServiceWord(), 1u);
  EXPECT_EQ(s_->listener, nullptr);
  EXPECT_EQ(s_->currentDevice, 0u);
  Pass(2);  // a device still reported: nothing changes
  EXPECT_EQ(s_->state, kNotifyServiceDeviceLost);
  // The lost state is left when the manager reports no device. From idle, a new device is then
  // picked up as before.
  UseDevice(0);
  Pass();
  EXPECT_EQ(s_->state, kNotifyServiceIdle);
  UseDevice(kDevice);
  xa::SetStorageDevicePresent(kDevice, true);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  // The first pass goes from idle to watching and the other two stay there: the listener was
  // dropped with the loss, so the new notification reaches no query and the word stays 1.
  Pass(3);  // never queries again
  EXPECT_EQ(s_->state, kNotifyServiceWatching);
  EXPECT_EQ(NotificationServiceWord(), 1u);
}

TEST_F(NotificationServiceTest, TheGateFreezesTheStateMachine) {
  UseDevice(kDevice);
  Pass();
  xa::SetPendingPolls("XamContentGetDeviceState", 5);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  Pass();
  ASSERT_EQ(s_->state, kNotifyServiceQueryPending);
  root_->head.words[RootHeadWord::kGated] = 0;
  // With the gate open, losing the device would abandon the query and go idle, as in the next
  // test. Here neither the state nor currentDevice may move.
  UseDevice(0);
  Pass(3);
  EXPECT_EQ(s_->state, kNotifyServiceQueryPending);
  EXPECT_EQ(s_->currentDevice, kDevice);
}

TEST_F(NotificationServiceTest, AnAbandonedQueryIsCancelledBeforeTheNextStarts) {
  UseDevice(kDevice);
  Pass();
  // Fifty polls, and the test makes none, so the first query cannot finish by itself.
  xa::SetPendingPolls("XamContentGetDeviceState", 50);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  Pass();
  ASSERT_EQ(s_->state, kNotifyServiceQueryPending);
  UseDevice(0);
  Pass();  // abandoned
  EXPECT_EQ(s_->state, kNotifyServiceIdle);
  UseDevice(kDevice);
  // The new query answers at once, so two passes are enough: one to watch, one to take the
  // notification and confirm.
  xa::SetPendingPolls("XamContentGetDeviceState", 0);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  Pass(2);
  EXPECT_EQ(s_->state, kNotifyServiceConfirmed);
  // Zero shows that the old query was cancelled, since it would otherwise still be waiting for its
  // polls.
  EXPECT_EQ(xa::PendingOperationCount(), 0u);
}

TEST_F(NotificationServiceTest, DeletingTheServiceMidQueryLeavesNothingPending) {
  UseDevice(kDevice);
  Pass();
  xa::SetPendingPolls("XamContentGetDeviceState", 50);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  Pass();
  EXPECT_EQ(xa::PendingOperationCount(), 1u);
  // From here s_ points at a deleted service and must not be pumped. TearDown calls the same
  // function again with the global already null.
  DestroyNotificationServiceSingleton();
  EXPECT_EQ(gNotificationService, nullptr);
  EXPECT_EQ(xa::PendingOperationCount(), 0u);
}

// The road of a storage-device removal: one notification 11 with the device
// gone reaches both watchers, and the engine's pump reads both words.
TEST_F(NotificationServiceTest, ARemovalReachesTheServiceAndTheHubsPoller) {
  CreateSystemTaskManager();
  ASSERT_NE(gSystemTaskManager, nullptr);
  gSystemTaskManager->itemCount = 1;
  gSystemTaskManager->contentList[0].DeviceID = kDevice;
  CreateSystemServiceHub();
  ASSERT_NE(gSystemServiceHub, nullptr);
  // Item 0 of the content list, which was put on kDevice above, so service and poller watch the
  // same device.
  const int32_t watched[] = {0};
  StartNotificationPoller(gSystemServiceHub->pollerState, watched, 1);
  UseDevice(kDevice);
  // Lets the service go from idle to watching and the poller finish the round of its start, so
  // both are listening before the removal.
  for (int frame = 0; frame < 2; ++frame) {
    Pass();
    gSystemServiceHub->Run();
  }
  EXPECT_EQ(NotificationServiceWord(), 0u);
  EXPECT_EQ(HubNotificationPending(), 0u);
  xa::SetStorageDevicePresent(kDevice, false);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  // No polling delay is set, so a few frames are enough for both to take the notification, query
  // and report the loss.
  for (int frame = 0; frame < 3; ++frame) {
    Pass();
    gSystemServiceHub->Run();
  }
  EXPECT_EQ(NotificationServiceWord(), 1u);
  EXPECT_EQ(HubNotificationPending(), 1u);
  EXPECT_EQ(gSystemServiceHub->pollerState->state, kPollerDeviceLost);
  // The hub and the task manager belong to this test alone; TearDown does not destroy them.
  DestroySystemServiceHubSingleton();
  DestroySystemTaskManager();
}

}  // namespace
