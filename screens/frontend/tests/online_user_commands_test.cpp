#include "screens/frontend/online_user_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/listed_sessions_stub.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/online_data.h"
#include "online/online_user_records.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/mode_setup_context.h"

namespace xapi = zorn::xapi;
namespace fc = frontend_command;

namespace {

class OnlineUserCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.resize(8 << 20);
    const auto start = reinterpret_cast<uintptr_t>(arena_.data());
    // Heap 7 (the online table's) among the listed ones.
    static const uint32_t sizes[] = {1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, kHeapSizeListEnd};
    HeapRegion regions[] = {{start, start + arena_.size(), sizes}, kHeapRegionEnd};
    CreateHeaps(regions, 9);
    SetThreadHeap(0);
    xapi::ResetConfigForTests();
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    root_->head.words[RootHeadWord::kActiveUser] = 1;
    xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
    xapi::SetUserXuid(1, 0xE000000000000123ull);
    gFrontEndState = &state_;
    InitSelectionBlock(&selection_);
  }
  void TearDown() override {
    ReleaseOnlineTable(&gOnlineContextHolder);
    gFrontEndState = nullptr;
    gGameRoot = nullptr;
    xapi::ResetConfigForTests();
  }
  std::vector<uint8_t> arena_;
  std::unique_ptr<GameRoot> root_;
  FrontEndState state_{1};
  FrontEndCommandObject object_;
  SelectionBlock selection_;
};

TEST_F(OnlineUserCommandsTest, AnInvalidSelectionGivesTheDefaults) {
  ASSERT_EQ(GetGlobalContextEntry(), nullptr);
  // Without the library nothing begins; the settings are still the current
  // ones and the command waits.
  EXPECT_EQ(StartUserRecordCommand(&object_, &selection_), 0);
  // With no table present the renewal only creates one.
  OnlineLobby* table = GetGlobalContextEntry();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->optionWordA, 2u);
  EXPECT_EQ(table->optionWordB, 2u);
  EXPECT_EQ(table->optionWordC, 2u);
  const OnlineUserRecord& r = state_.sessionSettings;
  EXPECT_EQ(r.entries[3], 2);
  EXPECT_EQ(r.entries[5], 20);
  for (int32_t n : {0, 4, 6, 7, 1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) EXPECT_EQ(r.entries[n], 0) << n;
  EXPECT_EQ(r.entries[2], kUserRecordDefaultEntries[2]);  // kept from the defaults
  EXPECT_EQ(r.xuid, 0xE000000000000123ull);
  EXPECT_EQ(object_.command, fc::kUserRecord);
  EXPECT_EQ(object_.pending, 1);
}

TEST_F(OnlineUserCommandsTest, TheUserRecordTakesTheSelectionAndTheStatistics) {
  selection_.valid = 1;
  selection_.mode = 3;
  selection_.optionA = 11;
  selection_.optionB = 12;
  selection_.optionC = 13;
  selection_.category = 4;
  selection_.optionD = 14;
  online_test::ListedSessions lists;  // user 0's player entry holds the statistics
  ASSERT_TRUE(lists.Ready());
  OnlineRecord mine;
  OnlineRecordCtor(&mine);
  ResetOnlineRecord(&mine);
  mine.stats[0] = 5000;
  mine.stats[2] = 7;
  mine.stats[3] = 8;
  mine.stats[4] = 9;
  lists.SetPlayerEntry(0, mine);
  // A table from before is released first.
  ASSERT_EQ(OnlineScriptHandlers(&gOnlineContextHolder), 1);
  GetGlobalContextEntry()->optionWordA = 77;
  EXPECT_EQ(StartUserRecordCommand(&object_, &selection_), 0);  // no library
  EXPECT_EQ(GetGlobalContextEntry()->optionWordA, 3u);
  const std::vector<int32_t> expected = {11, 0, 1, 3, 12, 4, 13, 14, 0, 0, 5000, 7, 8, 9, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<int32_t>(state_.sessionSettings.entries, state_.sessionSettings.entries + 18),
            expected);
}

TEST_F(OnlineUserCommandsTest, ARefusedRecordIsStillPending) {
  // User 0's slot still holds a running request: the create is refused and
  // the current settings stay.
  online_test::ListedSessions table;
  ASSERT_TRUE(table.Ready());
  OperationRecord running;
  running.kind = 13;
  ASSERT_EQ(BeginUserSlot(0, running), 1u);
  state_.sessionSettings.entries[9] = 99;
  EXPECT_EQ(StartUserRecordCommand(&object_, nullptr), 0);
  EXPECT_EQ(object_.command, fc::kUserRecord);
  EXPECT_EQ(object_.pending, 1);
  EXPECT_EQ(state_.sessionSettings.entries[9], 99);
}

TEST_F(OnlineUserCommandsTest, TheGamerNameFillsTheSixteenByteField) {
  // The console writes at most 15 characters and the end mark into the
  // 16-byte buffer.
  xapi::SetUserName(1, "ABCDEFGHIJKLMNOPQRS");
  StartUserRecordCommand(&object_, &selection_);
  EXPECT_EQ(std::memcmp(state_.sessionSettings.name, "ABCDEFGHIJKLMNO", 16), 0);
  // Without a name (the user is not signed in) the field stays empty.
  xapi::SetSigninState(1, eXUserSigninState_NotSignedIn);
  StartUserRecordCommand(&object_, &selection_);
  EXPECT_EQ(state_.sessionSettings.name[0], '\0');
}

TEST_F(OnlineUserCommandsTest, EntriesArePendingOnlyWhenTheSearchIsBegun) {
  selection_.valid = 1;
  selection_.optionA = 1;
  selection_.optionB = 2;
  selection_.optionC = 3;
  online_test::ListedSessions listed;
  ASSERT_TRUE(listed.Ready());
  // Without the library nothing begins and the command does not wait.
  EXPECT_EQ(StartUserEntriesCommand(&object_, &selection_), 0);
  EXPECT_EQ(object_.command, 0);
  ASSERT_TRUE(listed.StartLibrary());
  EXPECT_EQ(StartUserEntriesCommand(&object_, &selection_), 1);
  EXPECT_EQ(object_.command, fc::kUserEntries);
  EXPECT_EQ(object_.pending, 1);
  // The library's search, in user 0's slot.
  EXPECT_EQ(GetUserRequestHandle(0).kind, 16u);
  EXPECT_EQ(GetUserSlotState(0), uint32_t(kUserSlotPending));
  // A second search while the first runs is refused.
  object_.command = 0;
  EXPECT_EQ(StartUserEntriesCommand(&object_, &selection_), 0);
  EXPECT_EQ(object_.command, 0);
}

TEST_F(OnlineUserCommandsTest, AJoinThatIsRefusedChangesNothing) {
  ASSERT_EQ(OnlineScriptHandlers(&gOnlineContextHolder), 1);
  OnlineLobby* table = GetGlobalContextEntry();
  table->optionWordA = 9;
  online_test::ListedSessions listed;
  ASSERT_TRUE(listed.Ready());
  OnlineUserRecord session;
  ResetRecordFromDefaults(&session);
  session.entries[0] = 1;
  listed.List({session, session});
  OnlineSetFieldA(listed.Descriptor(1), 3);
  // Without the library, for a session not listed or a negative target the
  // join is not begun.
  EXPECT_EQ(RequestJoinEntry(&object_, 1), 0);
  ASSERT_TRUE(listed.StartLibrary());
  for (int32_t target : {2, -1}) {
    EXPECT_EQ(RequestJoinEntry(&object_, target), 0) << target;
    EXPECT_EQ(table->optionWordA, 9u);
    EXPECT_EQ(object_.command, 0);
    EXPECT_EQ(GetUserSlotState(0), uint32_t(kUserSlotIdle));
  }
  // The join record is the listed session's: its public slots in mode 1.
  EXPECT_EQ(RequestJoinEntry(&object_, 1), 1);
  EXPECT_EQ(GetUserRequestHandle(0).kind, 18u);
  EXPECT_EQ(state_.sessionSettings.id, 1);  // the joined entry became the current settings
  EXPECT_EQ(state_.sessionSettings.entries[3], 3);
  EXPECT_EQ(table->optionWordA, 3u);
  EXPECT_EQ(table->optionWordB, 2u);
  EXPECT_EQ(object_.command, fc::kJoinEntry);
  EXPECT_EQ(object_.pending, 1);
  // While the join runs a second one is refused.
  object_.command = 0;
  EXPECT_EQ(RequestJoinEntry(&object_, 0), 0);
  EXPECT_EQ(object_.command, 0);
}

TEST_F(OnlineUserCommandsTest, AnInstalledTableIsNotFreedByTheRenewal) {
  online_test::InstalledLobby table;
  StartUserEntriesCommand(&object_, &selection_);
  ASSERT_NE(GetGlobalContextEntry(), nullptr);
  EXPECT_NE(GetGlobalContextEntry(), &table.lobby);
}

}  // namespace
