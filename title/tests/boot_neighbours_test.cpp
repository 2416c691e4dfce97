/*
 * Checks that two boot-time helpers follow the singletons behind them: the notification word reads
 * 0 whenever no service exists, and the slot reset can be called before the actor system is
 * created.
 */
#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "match/actor_system.h"
#include "match/actors/actor.h"
#include "screens/services/notification_service.h"
#include "title/tests/title_test_support.h"

namespace {

TEST(NotificationServiceWord, FollowsTheService) {
  FreshDispatcher();
  EXPECT_EQ(NotificationServiceWord(), 0u);
  CreateNotificationService();
  ASSERT_NE(gNotificationService, nullptr);
  // Any nonzero value works here, since 0 is also the answer without a service.
  gNotificationService->deviceLost = 5;
  EXPECT_EQ(NotificationServiceWord(), 5u);
  DestroyNotificationServiceSingleton();
  EXPECT_EQ(NotificationServiceWord(), 0u);
  DestroyEventDispatcher();
}

// The restart's reset releases the ready slots; the next slot step
// destroys their actors.
TEST(ActorSlots, ResetOnlyWithTheActorSystem) {
  SetUpTitleHeapsOnce();
  ResetActorSlotsIfReady();  // nothing to reset
  CreateActorSystem();
  ASSERT_NE(gActorSystem, nullptr);
  ActorSlotManager* slots = gActorSlotManager;
  ASSERT_NE(slots, nullptr);
  ASSERT_EQ(slots->slotCount, kActorSlots);
  Actor* actor = NewHeapObject<Actor>();
  slots->slots[2].state = kActorSlotReady;
  slots->slotActors.begin[2] = actor;
  slots->slotInUse.begin[2] = 1;
  slots->slots[5].state = kActorSlotBuilding;
  ResetActorSlotsIfReady();
  EXPECT_EQ(slots->slots[2].state, kActorSlotFree);
  EXPECT_EQ(slots->slotInUse.begin[2], 0u);
  // The reset only queues the teardown: slot 2 already reads free and unused while its pending
  // word stays 1 until the slot step.
  EXPECT_EQ(slots->releasedPending[2], 1u);
  EXPECT_EQ(slots->slots[5].state, kActorSlotBuilding);  // only ready slots are released
  ActorSlotStep(slots);
  EXPECT_EQ(slots->releasedPending[2], 0u);
  EXPECT_EQ(slots->releasedNotes[2].actor, nullptr);
  // Slot 5 was marked building by hand with no actor behind it, so it is put back before the
  // system is destroyed.
  slots->slots[5].state = kActorSlotFree;
  DestroyActorSystemSingleton();
  EXPECT_EQ(gActorSlotManager, nullptr);
}

}  // namespace
