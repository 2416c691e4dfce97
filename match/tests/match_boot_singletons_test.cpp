/*
 * Checks that the match singletons come and go cleanly: creating sets the global pointer,
 * destroying clears it, and a failed allocation leaves it null. The shared checks run over one
 * table of creators, while separate tests look at what the actor system brings with it and at the
 * state the resets and the new queue start from. The request tests use a queue of their own,
 * posting codes and then processing them in one go.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_singleton_checks.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/random.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/match_data_holder.h"
#include "match/flow_statics.h"
#include "match/match_request_queue.h"
#include "match/match_scene_data.h"
#include "match/match_statics.h"
#include "match/stage_task_root.h"

namespace {

using MatchBootSingletons = engine_test::BootSingletonsTest;

using Creator = engine_test::BootCreator;

// The last member is a function, not a pointer value, because the global changes between create
// and destroy and has to be read afresh. A new row is covered by both table tests.
const Creator kCreators[] = {
    {"actor system", &CreateActorSystem, &DestroyActorSystemSingleton,
     [] { return static_cast<void*>(gActorSystem); }},
    {"stage task root", &CreateStageTaskRoot, &DestroyStageTaskRootSingleton,
     [] { return static_cast<void*>(gStageTaskRoot); }},
    {"match request queue", &CreateMatchRequestQueue, &DestroyMatchRequestQueueSingleton,
     [] { return static_cast<void*>(gMatchRequestQueue); }},
};

}  // namespace

TEST_F(MatchBootSingletons, CreateSetsAndDestroyClears) {
  engine_test::ExpectCreateSetsAndDestroyClears(kCreators);
}

TEST_F(MatchBootSingletons, FailedAllocationLeavesNull) {
  // The heap must be used up before the creators run, or their allocations would succeed.
  Exhaust();
  engine_test::ExpectCreatorsLeaveNull(kCreators);
  // The slot manager is made by the actor system and has no row of its own, so it is checked
  // separately.
  EXPECT_EQ(gActorSlotManager, nullptr);
}

TEST_F(MatchBootSingletons, ActorSystemOwnsTheSlotManager) {
  CreateActorSystem();
  ASSERT_NE(gActorSlotManager, nullptr);
  ASSERT_EQ(gActorSlotManager->slotCount, kActorSlots);
  for (uint32_t i = 0; i < kActorSlots; ++i) EXPECT_EQ(gActorSlotManager->slots[i].state, kActorSlotFree);
  ASSERT_NE(gFigureResourceTable, nullptr);
  EXPECT_EQ(gFigureResourceTable->entryCount, scene_data::kFigureResourceCount);
  EXPECT_NE(gActorEventLists, nullptr);
  ASSERT_NE(gMatchDataHolder, nullptr);
  EXPECT_EQ(gMatchDataHolder->done, 0u);
  EXPECT_NE(SharedRecordA, nullptr);
  EXPECT_NE(SharedRecordB, nullptr);
  EXPECT_NE(SharedRecordC, nullptr);
  EXPECT_NE(HolderRecordTables(), nullptr);
  EXPECT_EQ(gPackedRecordTables.load(), nullptr);  // published once the match data is loaded
  // One destroy call takes down the parts along with the system.
  DestroyActorSystemSingleton();
  EXPECT_EQ(gActorSlotManager, nullptr);
  EXPECT_EQ(gFigureResourceTable, nullptr);
  EXPECT_EQ(gActorEventLists, nullptr);
  EXPECT_EQ(gMatchDataHolder, nullptr);
  EXPECT_EQ(SharedRecordA, nullptr);
  EXPECT_EQ(HolderRecordTables(), nullptr);
}

TEST_F(MatchBootSingletons, MatchRequestQueueStartsCleared) {
  CreateMatchRequestQueue();
  ASSERT_NE(gMatchRequestQueue, nullptr);
  for (int32_t code : gMatchRequestQueue->codes) EXPECT_EQ(code, 0);
  EXPECT_EQ(gMatchRequestQueue->codeCount, 0);
  DestroyMatchRequestQueueSingleton();
}

TEST_F(MatchBootSingletons, StaticsResets) {
  // Starting from 0, the 1 can only come from the reset; the 7 below serves the same end.
  gMatchStatics.ready = 0;
  ResetMatchStatics();
  EXPECT_EQ(gMatchStatics.ready, 1u);
  GameModeWord = 7;
  ResetFlowStatics();
  EXPECT_EQ(GameModeWord, 0u);
}

namespace {

TEST(MatchRequests, OnlyCodeOneResynchronisesAndEveryCodeIsCleared) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20, 1, 256};
  MatchRequestQueue queue;
  ProcessMatchRequests(&queue);  // nothing queued
  Actor actor;
  actor.resyncFloat = 3.0f;
  // The actor lives on the stack, so its table entry must be cleared before the test ends or the
  // table would keep a dangling pointer.
  SetActorTableEntry(2, &actor);
  // A non-zero start makes the reseeding visible.
  RandomByteIndex = 9;
  PostMatchRequest(&queue, 5);
  ProcessMatchRequests(&queue);
  EXPECT_EQ(actor.resyncFloat, 3.0f);  // another code is dropped
  EXPECT_EQ(queue.codeCount, 0);
  EXPECT_EQ(queue.codes[0], 0);
  // The 7 is queued ahead of the resync code to show that an ignored code does not stop the ones
  // after it.
  PostMatchRequest(&queue, 7);
  PostMatchRequest(&queue, kMatchRequestResync);
  ProcessMatchRequests(&queue);
  EXPECT_EQ(actor.resyncFloat, 0.0f);
  EXPECT_EQ(RandomByteIndex.load(), 0);  // seeded with 0 without a session
  // Two more posts than the queue holds: the extra ones are dropped and the count stops at
  // kMatchRequestCodes.
  for (int32_t i = 0; i < kMatchRequestCodes + 2; ++i) PostMatchRequest(&queue, 2);
  EXPECT_EQ(queue.codeCount, kMatchRequestCodes);
  ProcessMatchRequests(&queue);
  for (int32_t code : queue.codes) EXPECT_EQ(code, 0);
  ProcessMatchRequests(nullptr);
  SetActorTableEntry(2, nullptr);
}

}  // namespace
