/*
 * Drives the notification poller step by step against simulated storage devices. A start queries
 * the devices of the watched items one after another; the poller then listens, and a
 * storage-device notification sets off another round. A missing device ends the polling with
 * deviceLost set, which the service hub reports as a pending notification. Delayed queries advance
 * when the pending operations are polled, which StepsToRest does before each step.
 */
#include "screens/services/tasks/notification_poller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xoverlapped.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tests/content_host.h"
#include "screens/services/tests/notification_notices.h"

namespace fs = std::filesystem;
namespace xa = zorn::xapi;

namespace {

class NotificationPollerTest : public ::testing::Test {
 protected:
  NotificationPollerTest() : heaps_(4 << 20) {}
  void SetUp() override {
    dir_ = services_test::UseFreshHostRoots("poller");
    xa::AddStorageDevice(2, "unit", 1 << 20);
    xa::AddStorageDevice(3, "unit", 1 << 20);
    xa::ResetPendingOperations();
    CreateSystemTaskManager();
    ASSERT_NE(gSystemTaskManager, nullptr);
    // Three listed items on devices 1, 2 and 3.
    gSystemTaskManager->itemCount = 3;
    // Item i sits on device i + 1. The watch lists in the tests hold item indexes, not device ids,
    // so {1} means device 2.
    for (uint32_t i = 0; i < 3; ++i) gSystemTaskManager->contentList[i].DeviceID = i + 1;
    InitNotificationPollerState(&poller_);
  }
  void TearDown() override {
    // The poller state goes before the manager, whose content list its item indexes refer to.
    DestroyNotificationPollerState(&poller_);
    DestroySystemTaskManager();
    xa::ResetPendingOperations();
    xa::ResetStorageDevices();
    fs::remove_all(dir_);
  }
  // Steps until the round is over (listening with no round in progress); the steps taken.
  int StepsToRest() {
    int steps = 0;
    // A poller at rest already meets the end condition, so one step is taken before the check;
    // otherwise a freshly posted notification would not be picked up. The limit of 100 keeps a
    // stuck round from hanging the suite.
    do {
      xa::PollPendingOperations();  // the system's clock (the game's other listeners tick it)
      NotificationPoller(&poller_);
      ++steps;
    } while (!(poller_.state == kPollerListening && poller_.nextItem == 0) &&
             poller_.state != kPollerDeviceLost && steps < 100);
    return steps;
  }

  engine_test::ArenaHeaps heaps_;
  fs::path dir_;
  NotificationPollerState poller_;
};

TEST_F(NotificationPollerTest, AStartWithNoItemsAsksDeviceZeroOnce) {
  StartNotificationPoller(&poller_, nullptr, 0);
  // The start itself issues the first query, so the poller is querying before a single step is
  // taken.
  EXPECT_EQ(poller_.state, kPollerQuerying);
  EXPECT_EQ(poller_.query.deviceId, 0u);
  EXPECT_EQ(poller_.nextItem, 0);
  NotificationPoller(&poller_);  // device 0 is no device: lost
  EXPECT_EQ(poller_.state, kPollerDeviceLost);
  EXPECT_EQ(poller_.deviceLost, 1);
}

TEST_F(NotificationPollerTest, ANotificationQueriesEveryWatchedDeviceOnce) {
  const int32_t items[] = {0, 1, 2};
  xa::SetPendingPolls("XamContentGetDeviceState", 1);
  StartNotificationPoller(&poller_, items, 3);
  EXPECT_EQ(poller_.query.deviceId, 1u);
  // Takes the sign-in notice out of the queue, so that the count of 1 at the end stands for the
  // one posted below.
  services_test::TakeStartNotice(poller_.listener);
  StepsToRest();  // the start's own round
  EXPECT_EQ(poller_.state, kPollerListening);
  xa::PostNotification(XN_SYS_SIGNINCHANGED, 0);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  const int steps = StepsToRest();
  // Three watched devices need at least one step each.
  EXPECT_GE(steps, 3);
  EXPECT_EQ(poller_.deviceLost, 0);
  EXPECT_EQ(poller_.query.deviceId, 3u);  // the last of the round
  // Waits for the next notification; the other id stays queued.
  NotificationPoller(&poller_);
  EXPECT_EQ(poller_.state, kPollerListening);
  EXPECT_EQ(xa::PendingNotificationCount(poller_.listener), 1u);
}

TEST_F(NotificationPollerTest, AMissingDeviceStopsThePollerUntilTheNextStart) {
  const int32_t items[] = {0, 1, 2};
  StartNotificationPoller(&poller_, items, 3);
  StepsToRest();
  xa::SetStorageDevicePresent(2, false);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  StepsToRest();
  EXPECT_EQ(poller_.state, kPollerDeviceLost);
  EXPECT_EQ(poller_.deviceLost, 1);
  // The loss drops the listener and clears the watch list, so the device coming back is not
  // enough: the new start passes the items again.
  EXPECT_EQ(poller_.listener, nullptr);
  EXPECT_EQ(poller_.watchedItems[0], -1);
  xa::SetStorageDevicePresent(2, true);
  StartNotificationPoller(&poller_, items, 3);
  // The start clears the flag at once, before the returned device has been queried in a step.
  EXPECT_EQ(poller_.deviceLost, 0);
}

TEST_F(NotificationPollerTest, TheHubRunsItsPollerAndReportsTheLoss) {
  engine_test::CreateBootEventDispatcher();
  EXPECT_EQ(HubNotificationPending(), 0u);
  CreateSystemServiceHub();
  ASSERT_NE(gSystemServiceHub, nullptr);
  ASSERT_NE(gSystemServiceHub->pollerState, nullptr);
  EXPECT_EQ(HubNotificationPending(), 0u);
  const int32_t items[] = {1};
  StartNotificationPoller(gSystemServiceHub->pollerState, items, 1);
  gSystemServiceHub->Run();  // the start's round: present
  EXPECT_EQ(HubNotificationPending(), 0u);
  xa::SetStorageDevicePresent(2, false);
  xa::PostNotification(XN_SYS_STORAGEDEVICESCHANGED, 0);
  gSystemServiceHub->Run();
  EXPECT_EQ(HubNotificationPending(), 1u);
  // With the loss cleared by hand, the override alone has to raise the answer.
  gSystemServiceHub->pollerState->deviceLost = 0;
  gSystemServiceHub->notificationOverride = 1;
  EXPECT_EQ(HubNotificationPending(), 1u);
  DestroySystemServiceHubSingleton();
  EXPECT_EQ(HubNotificationPending(), 0u);
  DestroyEventDispatcher();
}

}  // namespace
