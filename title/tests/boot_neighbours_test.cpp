#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "match/actor_system.h"
#include "title/tests/title_test_support.h"
#include "ui/services/notification_service.h"

namespace {

TEST(NotificationServiceWord, FollowsTheService) {
  FreshDispatcher();
  EXPECT_EQ(NotificationServiceWord(), 0u);
  CreateNotificationService();
  ASSERT_NE(gNotificationService, nullptr);
  gNotificationService->pendingNotice = 5;
  EXPECT_EQ(NotificationServiceWord(), 5u);
  DestroyNotificationServiceSingleton();
  EXPECT_EQ(NotificationServiceWord(), 0u);
  DestroyEventDispatcher();
}

TEST(ActorSlots, ResetOnlyWithTheActorSystem) {
  SetUpTitleHeapsOnce();
  ResetActorSlotsIfReady();  // nothing to reset
  CreateActorSystem();
  ASSERT_NE(gActorSystem, nullptr);
  ASSERT_NE(gActorSlotManager, nullptr);
  for (uint32_t& state : gActorSlotManager->slotStates) state = 7;
  ResetActorSlotsIfReady();
  for (uint32_t state : gActorSlotManager->slotStates) EXPECT_EQ(state, 0u);
  DestroyActorSystemSingleton();
  EXPECT_EQ(gActorSlotManager, nullptr);
}

}  // namespace
