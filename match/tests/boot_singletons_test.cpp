#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_singleton_checks.h"
#include "engine/core/tests/test_heaps.h"
#include "match/actor_system.h"
#include "match/flow_statics.h"
#include "match/match_statics.h"
#include "match/motion_data_table.h"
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
  void* (*pointer)();
};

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
  EXPECT_EQ(gActorSlotManager, nullptr);
}

TEST_F(MatchBootSingletons, ActorSystemOwnsTheSlotManager) {
  CreateActorSystem();
  ASSERT_NE(gActorSlotManager, nullptr);
  for (uint32_t s : gActorSlotManager->slotStates) EXPECT_EQ(s, 0u);
  DestroyActorSystemSingleton();
  EXPECT_EQ(gActorSlotManager, nullptr);
}

TEST_F(MatchBootSingletons, MotionDataTableStartsCleared) {
  CreateMotionDataTable();
  ASSERT_NE(gMotionDataTable, nullptr);
  for (void* e : gMotionDataTable->entries) EXPECT_EQ(e, nullptr);
  EXPECT_EQ(gMotionDataTable->count, 0u);
  DestroyMotionDataTableSingleton();
}

TEST_F(MatchBootSingletons, StaticsResets) {
  gMatchStatics.ready = 0;
  ResetMatchStatics();
  EXPECT_EQ(gMatchStatics.ready, 1u);
  GameModeWord = 7;
  ResetFlowStatics();
  EXPECT_EQ(GameModeWord, 0u);
}
