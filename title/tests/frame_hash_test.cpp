// The frame hash of scripted runs follows every piece of state it covers:
// the same state hashes the same, and a change to any one of them changes
// the hash.
#include "title/frame_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_jdgp.h"
#include "match/condition/task_chp.h"
#include "online/frontend/online_match_machines.h"
#include "online/frontend/online_match_session.h"
#include "screens/ingame/in_game_flow_task.h"

namespace {

// Assembles a small match from stack actors, seeded generators and a record store, then alters it
// step by step and compares FrameStateHash before and after. The hash takes no arguments and reads
// process-wide state, so the fixture resets the generators, actor table, round index and clock on
// both sides of a test. One test applies a list of changes with no online session set. The other
// points gOnlineMatchSession at a running session and checks which changes still count, then
// clears the pointer and checks again.
class FrameHash : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRandomForTests();
    ClearActorTable();
    CurrentRoundIndex = 0;
    MatchClockFrames = 0;
  }
  void TearDown() override {
    // The tests register actors that are their own locals, already destroyed by now, so their
    // entries must not stay for a later test.
    ClearActorTable();
    ResetRandomForTests();
    CurrentRoundIndex = 0;
    MatchClockFrames = 0;
  }
};

TEST_F(FrameHash, EveryPartOfTheStateChangesTheHash) {
  EXPECT_TRUE(CurrentSequenceName().empty());
  Actor fighter;
  Actor opponent;
  TaskCHP condition(&fighter, 0);
  // Only the first fighter gets a condition task and a judges' card, so the hash also has to cope
  // with an opponent that has neither.
  fighter.taskLinks[kTaskLinkCHP] = &condition;
  TaskJdgP card(&fighter);
  fighter.auxTaskList = &card;
  SetActorTableEntry(kFirstFighter, &fighter);
  SetActorTableEntry(kSecondFighter, &opponent);
  SeedGenerator(&MainRandom, 7);
  SeedGenerator(&SecondaryRandom, 9);
  CreatePlayerRecordStore();
  InitPlayerRecordStore();
  const auto config = storage_data::MakeDefaultStorageConfig();
  std::unique_ptr<StorageManager> storage(CreateStorageManager(nullptr, config.data()));
  ASSERT_NE(storage, nullptr);

  struct Change {
    std::string what;
    std::function<void()> apply;
  };
  // The changes add up and are never undone, so their order matters. The opponent is entered a
  // second time at slot 4 before its own slot is emptied, and the name grows from "Q" to "QW".
  const std::vector<Change> changes = {
      {"a main draw", [] { DrawGenerator(&MainRandom); }},
      {"a byte draw", [] { NextRandomByte(); }},
      {"a position", [&] { fighter.position.x += 0.5f; }},
      {"a pose height", [&] { opponent.position.y = 1.0f; }},
      {"a heading", [&] { fighter.orientation.y = 1.5f; }},
      {"an action", [&] { opponent.actionId = 2100; }},
      {"an action's sub-state", [&] { fighter.actionSubState = 3; }},
      {"an action's parameter", [&] { fighter.actionParam = 4; }},
      {"a body part", [&] { condition.parts[2].current -= 1.0f; }},
      {"the condition's total", [&] { condition.totalCurrent -= 1.0f; }},
      {"the gauge", [&] { condition.gauge -= 1.0f; }},
      {"exhaustion", [&] { condition.exhausted = 1; }},
      {"the round", [] { CurrentRoundIndex = 1; }},
      {"the round clock", [] { MatchClockFrames = 600; }},
      {"the judges' card", [&] { AddJudgeClassCount(&card, 2, 1); }},
      {"a further actor", [&] { SetActorTableEntry(4, &opponent); }},
      {"an actor gone", [&] { SetActorTableEntry(kSecondFighter, nullptr); }},
      {"a player's name", [] { GetPlayerRecord(0)[PlayerRecordLayout::kInUseByte] = 'Q'; }},
      {"the name one letter longer", [] { GetPlayerRecord(0)[PlayerRecordLayout::kInUseByte + 1] = 'W'; }},
      {"a win of the player", [] { SetRecordCounter(GetPlayerRecord(0), 0, 1); }},
      {"the inventory's results", [] { SetResultCounter(GetRecordStoreBase(), 0, 1); }},
      {"a setting", [] { GetRecordStoreStatics()[RecordStaticsLayout::kDefaultSettings + 47] += 10; }},
      {"the side block", [] { gRecordStoreSideBlock[16] = 1; }},
      {"the save's state", [&] { storage->status = StorageWritten; }},
      {"the save's device", [&] { storage->deviceId = 1; }},
  };
  uint64_t before = FrameStateHash();
  for (const Change& c : changes) {
    // Hashing again before each change shows that taking the hash does not itself disturb the
    // state, for instance by drawing from a generator.
    EXPECT_EQ(FrameStateHash(), before) << "unchanged state, before " << c.what;
    c.apply();
    const uint64_t after = FrameStateHash();
    EXPECT_NE(after, before) << c.what;
    before = after;
  }
  // The effects' generator is drawn by the render workers in their own
  // order: it is no frame state.
  DrawGenerator(&SecondaryRandom);
  EXPECT_EQ(FrameStateHash(), before);
  // The actors own their lists: the card lives on this stack.
  fighter.auxTaskList = nullptr;
  // Released by hand so that the manager goes before the record store; left to the end of the
  // scope it would go after it.
  storage.reset();
  DestroyPlayerRecordStore();
}

// While an online match's shared clock runs, the frames hash what both
// consoles share: the match, not each console's saves.
TEST_F(FrameHash, AnOnlineMatchsFramesLeaveEachConsolesSavesOut) {
  Actor fighter;
  SetActorTableEntry(kFirstFighter, &fighter);
  CreatePlayerRecordStore();
  InitPlayerRecordStore();
  OnlineMatchSession session;
  session.state = kMatchRunning;
  session.sceneStarted = 1;
  session.clock = 40;
  gOnlineMatchSession = &session;
  // Confirms the premise: if no shared clock were running, the equality below would test the wrong
  // case.
  ASSERT_EQ(SharedMatchClock(), std::optional<uint32_t>(40));
  const uint64_t before = FrameStateHash();
  SetRecordCounter(GetPlayerRecord(0), 0, 1);
  EXPECT_EQ(FrameStateHash(), before);
  fighter.position.x += 0.5f;
  EXPECT_NE(FrameStateHash(), before);
  fighter.position.x -= 0.5f;
  gOnlineMatchSession = nullptr;  // the match is over: the saves count again
  // A new baseline is needed, because ending the session may by itself change what is hashed.
  const uint64_t offline = FrameStateHash();
  // The counter already holds 1 from the online part, so it takes a different value, 2, to change
  // the record.
  SetRecordCounter(GetPlayerRecord(0), 0, 2);
  EXPECT_NE(FrameStateHash(), offline);
  DestroyPlayerRecordStore();
}

}  // namespace
