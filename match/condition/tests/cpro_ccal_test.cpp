// The character parameters ('CPRO') and the motion-state snapshot ('CCAL').
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "match/actors/actor.h"
#include "match/condition/task_ccal.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/actor_state_flags.h"
#include "match/fighter/character.h"
#include "match/flow_statics.h"
#include "match/tests/fighter_test_support.h"

namespace {

using fighter_test::FighterTest;

// Checks that a 'CPRO' task takes its parameter block, halfword table and style code from the
// blocks it is given, and takes them again from the actor's table entry on a reload or an actor
// reset. It then checks when a 'CCAL' task copies the motion state's vector into the actor. Both
// work through globals (the record table holder, the play mode words, the game root), so each test
// that changes them puts them back before its locals go away.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  // The step of 7 is odd, so 256 bytes in a row all differ before the pattern repeats. Seeds 3 and
  // 5 make the two blocks differ at every index, which exposes a swap.
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + seed);
  return v;
}

TEST(TaskCproTest, ConstructionCopiesBothBlocksAndTheStyleCode) {
  Actor actor;
  std::vector<uint8_t> params = Pattern(kCproParamBytes, 3);
  // A code with its top bit set shows that the byte is widened without a sign: 0xF1 must become
  // 0xF1, not 0xFFFFFFF1.
  params[kCproStyleCodeByte] = 0xF1;
  const std::vector<uint8_t> words = Pattern(kCproWordTableBytes, 5);
  alignas(TaskCPRO) unsigned char memory[sizeof(TaskCPRO)];
  TaskCPRO* task = ConstructTaskCPRO(memory, &actor, params.data(), words.data());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->tag, kTagCPRO);
  EXPECT_EQ(task->payload, task);
  EXPECT_EQ(std::memcmp(task->params, params.data(), kCproParamBytes), 0);
  EXPECT_EQ(std::memcmp(task->paramsBase, task->params, kCproParamBytes), 0);
  EXPECT_EQ(std::memcmp(GetCproWordTable(task), words.data(), kCproWordTableBytes), 0);
  EXPECT_EQ(task->styleCode, 0xF1u);
  // The task lives in a stack buffer, so its destructor is called by hand, while the actor still
  // exists.
  task->~TaskCPRO();
  EXPECT_EQ(ConstructTaskCPRO(nullptr, &actor, params.data(), words.data()), nullptr);
}

class TaskCproTableTest : public FighterTest {};

TEST_F(TaskCproTableTest, ReloadReadsTheActorsTableEntry) {
  uint8_t* table = nullptr;
  gActorRecordTableHolder = &table;
  CreateEntryTable(gActorRecordTableHolder);
  ASSERT_NE(table, nullptr);
  Actor actor;
  actor.slotIndex = 1;
  uint8_t* entry = GetEntryC(gActorRecordTableHolder, 1);
  for (uint32_t i = 0; i < kCproParamBytes + kCproWordTableBytes; ++i) entry[i] = uint8_t(i ^ 0x5A);
  // Built from null blocks, the task starts with style code 0, so the values checked below can
  // come only from the reload.
  TaskCPRO task(&actor, nullptr, nullptr);
  EXPECT_EQ(task.styleCode, 0u);
  ReloadTaskCPRO(&task);
  EXPECT_EQ(std::memcmp(task.params, entry, kCproParamBytes), 0);
  EXPECT_EQ(std::memcmp(task.paramsBase, task.params, kCproParamBytes), 0);
  EXPECT_EQ(std::memcmp(task.wordTable, entry + kCproParamBytes, kCproWordTableBytes), 0);
  EXPECT_EQ(task.styleCode, uint32_t(uint8_t(kCproStyleCodeByte ^ 0x5A)));

  // Without an actor nothing changes.
  TaskCPRO lone(nullptr, nullptr, nullptr);
  lone.params[0] = 9;
  ReloadTaskCPRO(&lone);
  EXPECT_EQ(lone.params[0], 9);
  // The holder points at the local variable table, so the entries are freed and the global cleared
  // before the function returns.
  FreeAndClearPointer(gActorRecordTableHolder);
  gActorRecordTableHolder = nullptr;
}

// The actor's reset runs the reset of every task it holds: its 'CPRO' task
// reads its character's blocks again, and what the match wrote into the
// halfword table is gone.
TEST_F(TaskCproTableTest, TheActorsResetReloadsItsCharactersBlocks) {
  uint8_t* table = nullptr;
  gActorRecordTableHolder = &table;
  CreateEntryTable(gActorRecordTableHolder);
  ASSERT_NE(table, nullptr);
  uint8_t* entry = GetEntryC(gActorRecordTableHolder, 0);
  for (uint32_t i = 0; i < kCproParamBytes + kCproWordTableBytes; ++i) entry[i] = uint8_t(i * 7);
  {
    Actor actor;
    actor.slotIndex = 0;
    TaskCPRO* task = NewHeapObject<TaskCPRO>(&actor, entry, entry + kCproParamBytes);
    ASSERT_NE(task, nullptr);
    AddToAuxListOrdered(&actor, task, 1);
    // One more than the loaded halfword differs from it even when 65535 wraps to 0, so the later
    // EXPECT_NE proves that the written value was replaced.
    const uint16_t written = uint16_t(task->wordTable[0] + 1);
    task->wordTable[0] = written;
    task->params[kCproStyleCodeByte] = 0;
    task->styleCode = 0;
    // The reload is not called directly here; it has to be reached from the actor's task root.
    ResetActorMotionState(&actor.taskRoot);
    EXPECT_EQ(std::memcmp(task->params, entry, kCproParamBytes), 0);
    EXPECT_EQ(std::memcmp(task->wordTable, entry + kCproParamBytes, kCproWordTableBytes), 0);
    EXPECT_NE(task->wordTable[0], written);
    EXPECT_EQ(task->styleCode, uint32_t(entry[kCproStyleCodeByte]));
  }
  FreeAndClearPointer(gActorRecordTableHolder);
  gActorRecordTableHolder = nullptr;
}

TEST(TaskCproTest, StyleQueriesNeedANonZeroMatchingCode) {
  Actor actor;
  EXPECT_EQ(ActorActionStat(&actor, 0), 0);  // no 'CPRO' task
  TaskCPRO task(&actor, nullptr, nullptr);
  actor.taskLinks[kTaskLinkCPRO] = &task;
  EXPECT_EQ(ActorActionStat(&actor, 0), 0);  // code 0 never matches
  // With code 12 set, the factor query for 12 below does match, so its 0 comes from the absent
  // table and not from a mismatch.
  task.styleCode = 12;
  EXPECT_EQ(ActorActionStat(&actor, 12), 1);
  EXPECT_EQ(ActorActionStat(&actor, 13), 0);
  // Without the style table the factors are the floor constant.
  EXPECT_EQ(ActorStyleFactor(&actor, 12), 0.0f);
  EXPECT_EQ(ActorStyleFactorInRange(&actor, 10, 12), 0.0f);
}

class TaskCcalTest : public FighterTest {
 protected:
  TaskCcalTest() {
    GameModeWord = 1;
    PlayModeAux = 0;
    gActorStateFlagRefreshes = 0;
    // Four different components let the checks on x, z and w tell a full copy from a shifted one.
    state_.stateVector = {1.0f, 2.0f, 3.0f, 4.0f};
    actor_.motionState = &state_;
  }
  ~TaskCcalTest() override {
    GameModeWord = 0;
    PlayModeAux = 0;
  }
  Actor actor_;
  ActorMotionState state_;
};

TEST_F(TaskCcalTest, SnapshotWaitsForBothReadinessWordsAndTheSubState) {
  TaskCCAL task(&actor_);
  EXPECT_EQ(task.tag, kTagCCAL);
  EXPECT_EQ(task.group, kCcalFrameGroup);
  EXPECT_EQ(task.FrameHandler::enabled.load(), 1u);
  struct Case {
    uint32_t readyA, readyB, subState;
    bool copies;
  };
  // The first row opens every gate; each other row closes just one, so a failure points to the
  // condition that was ignored.
  const Case cases[] = {{1, 1, 0, true}, {0, 1, 0, false}, {1, 0, 0, false}, {1, 1, 1, false}};
  for (const Case& c : cases) {
    // The vector and the counter are cleared for each row, or the copy made by the first row would
    // still show in the rows that must not copy.
    actor_.snapshotVector = {0.0f, 0.0f, 0.0f, 0.0f};
    gActorStateFlagRefreshes = 0;
    actor_.readyWordA = c.readyA;
    actor_.readyWordB = c.readyB;
    PlayModeAux = c.subState;
    task.Run();
    EXPECT_EQ(actor_.snapshotVector.w, c.copies ? 4.0f : 0.0f);
    EXPECT_EQ(actor_.snapshotVector.x, c.copies ? 1.0f : 0.0f);
    EXPECT_EQ(gActorStateFlagRefreshes, c.copies ? 1u : 0u);
  }
  // Nothing is compared here: the check is that a null task returns without a crash.
  CcalFrameUpdate(nullptr);
}

TEST_F(TaskCcalTest, TheForcingWordTakesTheSnapshotWhateverTheState) {
  auto root = std::make_unique<GameRoot>();
  GameRoot* saved = gGameRoot;
  gGameRoot = root.get();
  GetGameRootPart()->onlineSessionWord = 1;
  TaskCCAL task(&actor_);
  PlayModeAux = 1;
  // Both readiness words and the sub-state would now block the copy, so only onlineSessionWord can
  // let it through.
  actor_.readyWordA = actor_.readyWordB = 0;
  task.Run();
  EXPECT_EQ(actor_.snapshotVector.z, 3.0f);
  EXPECT_EQ(gActorStateFlagRefreshes, 1u);
  // The old root goes back before the unique_ptr frees the temporary one, so the global does not
  // point at freed memory.
  gGameRoot = saved;
}

}  // namespace
