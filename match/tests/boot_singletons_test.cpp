/*
 * Runs the create, destroy and reset functions of the match globals and checks the pointers and
 * words they leave behind. A table of function pointers lets the shared engine_test checks treat
 * three singletons alike, while later tests look closer at what a creation builds. The singletons
 * live in globals that outlast a test, so a test that creates one by hand also destroys it.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_singleton_checks.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actor_system.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/match_data_holder.h"
#include "match/flow_statics.h"
#include "match/match_statics.h"
#include "match/motion_data_table.h"
#include "match/scene_data.h"
#include "match/stage_task_root.h"

namespace {

// Heap 0 small enough to fill; the last heap takes the rest of the arena.
class MatchBootSingletons : public ::testing::Test {
 protected:
  MatchBootSingletons() : heaps_(1 << 20) {}

  void Exhaust() { heaps_.Exhaust(); }
  void Refill() { heaps_.Refill(); }

 private:
  engine_test::FillableHeaps heaps_;
};

struct Creator {
  const char* name;
  void (*create)();
  void (*destroy)();
  // Reads the global afresh on each call, because its value changes between create and destroy.
  void* (*pointer)();
};

// The lambdas capture nothing, so they convert to plain function pointers, and the cast to void*
// gives three unrelated types one signature.
const Creator kCreators[] = {
    {"actor system", &CreateActorSystem, &DestroyActorSystemSingleton,
     [] { return static_cast<void*>(gActorSystem); }},
    {"stage task root", &CreateStageTaskRoot, &DestroyStageTaskRootSingleton,
     [] { return static_cast<void*>(gStageTaskRoot); }},
    {"motion data table", &CreateMotionDataTable, &DestroyMotionDataTableSingleton,
     [] { return static_cast<void*>(gMotionDataTable); }},
};

}  // namespace

TEST_F(MatchBootSingletons, CreateSetsAndDestroyClears) {
  engine_test::ExpectCreateSetsAndDestroyClears(kCreators);
}

TEST_F(MatchBootSingletons, FailedAllocationLeavesNull) {
  Exhaust();
  engine_test::ExpectCreatorsLeaveNull(kCreators);
  // CreateActorSystem also sets the slot manager, so a failed creation must leave that null too.
  EXPECT_EQ(gActorSlotManager, nullptr);
}

TEST_F(MatchBootSingletons, ActorSystemOwnsTheSlotManager) {
  CreateActorSystem();
  // ASSERT, not EXPECT, since the next lines dereference the pointer.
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
  EXPECT_NE(gLoadedTableSet, nullptr);
  // This single call has to clear the dependent globals as well, not just gActorSystem.
  DestroyActorSystemSingleton();
  EXPECT_EQ(gActorSlotManager, nullptr);
  EXPECT_EQ(gFigureResourceTable, nullptr);
  EXPECT_EQ(gActorEventLists, nullptr);
  EXPECT_EQ(gMatchDataHolder, nullptr);
  EXPECT_EQ(SharedRecordA, nullptr);
  EXPECT_EQ(gLoadedTableSet, nullptr);
}

TEST_F(MatchBootSingletons, MotionDataTableStartsCleared) {
  CreateMotionDataTable();
  ASSERT_NE(gMotionDataTable, nullptr);
  for (void* e : gMotionDataTable->entries) EXPECT_EQ(e, nullptr);
  EXPECT_EQ(gMotionDataTable->count, 0u);
  DestroyMotionDataTableSingleton();
}

TEST_F(MatchBootSingletons, StaticsResets) {
  // Set to 0 first, so that the 1 checked below can only come from the reset.
  gMatchStatics.ready = 0;
  ResetMatchStatics();
  EXPECT_EQ(gMatchStatics.ready, 1u);
  GameModeWord = 7;
  ResetFlowStatics();
  EXPECT_EQ(GameModeWord, 0u);
}
