/*
 * Checks the small functions through which front-end screens reach the signed-in user, the lobby
 * table, the front-end state and the statistics record. Many of them look up a global object and
 * answer a fixed default when it is absent, so tests call them bare first and then install a stub
 * or a local object. Platform answers come from the xapi configuration, where injected errors show
 * what a caller gets when a question fails. A test that points gFrontEndState at a local object
 * clears it again before returning.
 */
#include "screens/frontend/frontend_wrappers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/listed_sessions_stub.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/online_user_records.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/stat_record_ops.h"
#include "screens/profile/profile_manager.h"

namespace xapi = zorn::xapi;

namespace {

// The xapi configuration and its injected errors are shared by the whole process, so they are
// reset on both sides of a test.
class FrontEndWrappersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xapi::ResetConfigForTests();
    xapi::ClearInjectedErrors();
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    // The active user is 1 and not 0, so a wrapper that asked about the first user by mistake
    // would not pass.
    root_->head.words[RootHeadWord::kActiveUser] = 1;
  }
  void TearDown() override {
    gGameRoot = nullptr;
    SetGlobalContextEntry(nullptr);
    xapi::ClearInjectedErrors();
    xapi::ResetConfigForTests();
  }
  std::unique_ptr<GameRoot> root_;
};

// SetUp creates a game root and nothing else, so these calls take the paths for an absent profile
// manager and lobby table.
TEST_F(FrontEndWrappersTest, DefaultsWithoutTheirObjects) {
  ASSERT_EQ(gProfileManager, nullptr);
  EXPECT_EQ(GetOnlineTableUser(), frontend_data::kNoOnlineTableUser);
  EXPECT_EQ(ShowPlayerProfileUi(0x1234), 0u);
  EXPECT_EQ(IsProfileUiOpen(), 0);
  EXPECT_EQ(ProfileHandlerRequestA(3), 0u);
  EXPECT_EQ(ProfileHandlerRequestB(3), 0u);
}

TEST_F(FrontEndWrappersTest, OwnUserComesFromTheTable) {
  online_test::InstalledLobby table;
  table.lobby.localUserSlot = 1;
  EXPECT_EQ(GetOnlineTableUser(), 1);
}

TEST_F(FrontEndWrappersTest, ActiveUserXuidAndItsFailure) {
  xapi::SetSigninState(1, eXUserSigninState_SignedInLocally);
  xapi::SetUserXuid(1, 0xE000000012345678ull);
  // 7 is neither of the expected results, which shows that the function wrote to xuid in both
  // cases.
  uint64_t xuid = 7;
  EXPECT_EQ(GetActiveUserXuid(&xuid), 1u);
  EXPECT_EQ(xuid, 0xE000000012345678ull);

  xapi::InjectError("XamUserGetXUID", ERROR_FUNCTION_FAILED);
  xuid = 7;
  // The return value is 1 even when the lookup fails. A caller recognises the failure by the zero
  // xuid.
  EXPECT_EQ(GetActiveUserXuid(&xuid), 1u);
  EXPECT_EQ(xuid, 0u);
}

TEST_F(FrontEndWrappersTest, FriendOfTheActiveUser) {
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
  xapi::SetUserFriends(1, {0x42});
  EXPECT_EQ(IsFriendOfActiveUser(0x42), 1u);
  EXPECT_EQ(IsFriendOfActiveUser(0x43), 0u);
  xapi::InjectError("XamUserAreUsersFriends", ERROR_FUNCTION_FAILED);
  // 0x42 is still on the friend list, but a question that fails counts as not a friend.
  EXPECT_EQ(IsFriendOfActiveUser(0x42), 0u);
}

TEST_F(FrontEndWrappersTest, TableQueriesAnswerTheirDefaultsWithoutTheTable) {
  EXPECT_EQ(AskOnlineTableReady(), 0);
  EXPECT_EQ(OnlineOpZeroPending(), 0);
  EXPECT_EQ(GetOnlineUserId(0), 0u);
  EXPECT_EQ(IsOnlineUserListed(0), 0);
  EXPECT_EQ(OnlineLayerReady(), 0);
  EXPECT_EQ(SubmitFrontEndChoice(3), 0);
  online_test::InstalledLobby table;
  table.Join(0);
  table.SetState(0, 3);
  table.SetUserId(0, 0x99);
  // The ready query is the lobby's hello: 0 while it cannot go out.
  table.link.accept = 0;
  EXPECT_EQ(AskOnlineTableReady(), 0);
  // The operation counts as pending while no answer has come, even when the hello could not be
  // sent.
  EXPECT_EQ(OnlineOpZeroPending(), 1);  // hello not answered
  table.link.accept = 1;
  EXPECT_EQ(AskOnlineTableReady(), 1);
  // One hello in the log shows that the attempt the link refused was not sent.
  ASSERT_EQ(table.link.CountSent(lobby_wire::kHello), 1u);
  EXPECT_EQ(table.link.sent[0].bytes, (std::vector<uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(OnlineOpZeroPending(), 1);
  table.Answer(0, 1);
  EXPECT_EQ(OnlineOpZeroPending(), 0);
  EXPECT_EQ(IsOnlineUserListed(0), 0);  // state 3: not yet
  EXPECT_EQ(GetOnlineUserId(0), 0u);
  // From state 3 to state 4 the user becomes listed and the id readable together; before that the
  // id reads 0 although it is already stored.
  table.SetState(0, 4);
  EXPECT_EQ(IsOnlineUserListed(0), 1);
  EXPECT_EQ(GetOnlineUserId(0), 0x99u);
  EXPECT_EQ(IsOnlineUserListed(7), 0);
}

TEST_F(FrontEndWrappersTest, ChoiceRequestsCarryTheActiveUsersXuid) {
  xapi::SetSigninState(1, eXUserSigninState_SignedInLocally);
  xapi::SetUserXuid(1, 0xE0000000000000AAull);
  FrontEndState state{0};
  gFrontEndState = &state;
  EXPECT_EQ(SubmitFrontEndChoiceB(12), 1);
  EXPECT_EQ(state.choiceValue, 12);
  // The request stores the xuid along with the choice, taken from the active user 1 and not passed
  // in by the caller.
  EXPECT_EQ(state.choiceXuid, 0xE0000000000000AAull);
  EXPECT_EQ(state.choiceFlag, 1);
  gFrontEndState = nullptr;
}

TEST_F(FrontEndWrappersTest, ProfileViewingByPrivilege) {
  // The active user alone, signed in to the online service.
  xapi::SetSigninState(0, eXUserSigninState_NotSignedIn);
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
  xapi::SetUserFriends(1, {0x42});
  xapi::SetUserPrivilege(1, XPRIVILEGE_PROFILE_VIEWING, false);
  xapi::SetUserPrivilege(1, XPRIVILEGE_PROFILE_VIEWING_FRIENDS_ONLY, true);
  // Full viewing is denied and friends-only viewing is granted, so the friend list decides: 0x42
  // is on it and 0x43 is not.
  EXPECT_EQ(CanViewPlayerProfile(0x42), 1u);
  EXPECT_EQ(CanViewPlayerProfile(0x43), 0u);  // friends only
  xapi::SetUserPrivilege(1, XPRIVILEGE_PROFILE_VIEWING, true);
  // Everyone's profile: the friends are not asked.
  xapi::InjectError("XamUserAreUsersFriends", ERROR_FUNCTION_FAILED);
  EXPECT_EQ(CanViewPlayerProfile(0x43), 1u);
  xapi::SetUserPrivilege(1, XPRIVILEGE_MULTIPLAYER_SESSIONS, true);
  xapi::SetUserPrivilege(1, XPRIVILEGE_USER_CREATED_CONTENT, false);
  // These two answer the reverse of the privilege: 0 when it is held, 1 when it is denied.
  EXPECT_EQ(LacksMultiplayerPrivilege(), 0u);
  EXPECT_EQ(LacksContentPrivilege(), 1u);
  // Failed questions hold nothing (every question of the fill fails).
  xapi::InjectError("XamUserCheckPrivilege", ERROR_FUNCTION_FAILED, 9);
  EXPECT_EQ(CanViewPlayerProfile(0x42), 0u);
  // Drops what may be left of the nine injected failures, so the next check starts with a single
  // one.
  xapi::ClearInjectedErrors();
  xapi::InjectError("XamUserCheckPrivilege", ERROR_FUNCTION_FAILED);
  // Multiplayer was granted above, yet a failed question counts as lacking it.
  EXPECT_EQ(LacksMultiplayerPrivilege(), 1u);
}

TEST_F(FrontEndWrappersTest, FrontEndCallsAnswerZeroWithoutTheirObject) {
  ASSERT_EQ(gFrontEndState, nullptr);
  EXPECT_EQ(RunFrontEndOnlineSteps(), 0);
  EXPECT_EQ(BeginFriendListRequest(), 0);
  EXPECT_EQ(BeginFrontEndUserRequest(1, 2, 0), 0);
  EXPECT_EQ(BeginFrontEndIdListRequest(1, 2), 0);
  EXPECT_EQ(BeginFrontEndIdArrayRequest(1), 0);
  EXPECT_EQ(RunFrontEndUserStep(1, 2), 0);
  EXPECT_EQ(QueryFrontEndWordB(), 0);
  EXPECT_EQ(GetFrontEndEntryCount(), 0);
  OnlineUserRecord record{};
  EXPECT_EQ(GetFrontEndEntryRecord(0, &record), 0);
  EXPECT_EQ(GetUserStatWord(), 0);
  EXPECT_EQ(HasOnlineRecordId(0), 0);
  EXPECT_EQ(StepOnlineUserTable(0), 0);
  // Two defaults differ from a plain 0: the name is an empty string, which can be printed without
  // a null test, and the record word is 512.
  EXPECT_STREQ(GetOnlineUserNameText(0), "");
  EXPECT_EQ(GetOnlineUserRecordWord(0), 512);
}

TEST_F(FrontEndWrappersTest, UserRequestsByTheirThirdArgument) {
  FrontEndState state{0};
  gFrontEndState = &state;
  struct Case {
    int32_t c, kind;
  };
  // Arguments 0 and 1 select the one kind and 2 the other. The -1 case shows that the test is not
  // simply for values below 2.
  for (const Case& k : {Case{0, kStatsWriteOneRequestKind}, Case{1, kStatsWriteOneRequestKind},
                        Case{2, kRequestKindB}, Case{-1, kRequestKindB}}) {
    EXPECT_EQ(BeginFrontEndUserRequest(4, 5, k.c), 1);
    EXPECT_EQ(state.requestKind, k.kind) << k.c;
    EXPECT_EQ(state.requestArgs[0], 4);
    EXPECT_EQ(state.requestArgs[1], 5);
  }
  EXPECT_EQ(BeginFrontEndIdListRequest(7, 8), 1);
  // The caller gives two arguments, and the wrapper adds the list limit as the third.
  EXPECT_EQ(state.requestArgs[2], frontend_data::kIdListLimit);
  gFrontEndState = nullptr;
}

// The entries are the sessions the library's search listed.
TEST_F(FrontEndWrappersTest, TheEntriesAreTheListedSessions) {
  engine_test::ArenaHeaps heaps(size_t(8) << 20, 8, 1024);
  FrontEndState state{0};
  gFrontEndState = &state;
  EXPECT_EQ(GetFrontEndEntryCount(), 0);  // no table, no list
  {
    // The inner block ends the listed sessions before the state and the heaps declared above them.
    online_test::ListedSessions listed;
    ASSERT_TRUE(listed.Ready());
    OnlineUserRecord first, second;
    ResetRecordFromDefaults(&first);
    ResetRecordFromDefaults(&second);
    second.entries[0] = 3;
    second.entries[9] = 42;
    second.xuid = 0xE0000000000000A1ull;
    listed.List({first, second});
    // Marks entry 1 as answered and available with ranking 2.5, the values read back from the
    // record below.
    listed.Answer(1, 1, 1, 2.5f);
    EXPECT_EQ(GetFrontEndEntryCount(), 2);
    OnlineUserRecord record;
    ResetRecordFromDefaults(&record);
    EXPECT_EQ(GetFrontEndEntryRecord(1, &record), 1);
    // The id is the entry's position in the list, not something carried over from the session that
    // was listed.
    EXPECT_EQ(record.id, 1);
    EXPECT_EQ(record.entries[0], 3);
    EXPECT_EQ(record.entries[9], 42);
    EXPECT_EQ(record.xuid, 0xE0000000000000A1ull);
    EXPECT_EQ(record.answered, 1);
    EXPECT_EQ(record.available, 1);
    EXPECT_EQ(record.ranking, 2.5f);
    // Index 2 equals the count and is already out of range, as is -1. Both answer 0.
    EXPECT_EQ(GetFrontEndEntryRecord(2, &record), 0);
    EXPECT_EQ(GetFrontEndEntryRecord(-1, &record), 0);
    // A count the library reports past its storage reads no entry there.
    listed.SetReportedCount(500);
    // The count is passed on as reported, even at 500. A caller looping up to it depends on
    // GetFrontEndEntryRecord refusing the entries that are not there.
    EXPECT_EQ(GetFrontEndEntryCount(), 500);
    EXPECT_EQ(GetFrontEndEntryRecord(2, &record), 0);
  }
  gFrontEndState = nullptr;
}

// The score is kept between 0 and 9999999, while the other counts have a lower limit of 0 and go
// past the score's upper one.
TEST_F(FrontEndWrappersTest, StatisticsStayInTheirRanges) {
  OnlineRecord record;
  OnlineRecordCtor(&record);
  SetRecordStatistic(&record, 0, 9999998);
  // 9999998 + 5 would be 10000003, so the score stops at 9999999. Taking 20000000 away then stops
  // at 0.
  AddRecordScore(&record, 5);
  EXPECT_EQ(GetRecordStatistic(&record, 0), 9999999);
  AddRecordScore(&record, -20000000);
  EXPECT_EQ(GetRecordStatistic(&record, 0), 0);
  SetRecordStatistic(&record, online_stat::kWins, 3);
  // 3 - 10 would be -7 and is raised to 0.
  AddRecordStat(&record, online_stat::kWins, -10);
  EXPECT_EQ(GetRecordStatistic(&record, online_stat::kWins), 0);
  AddRecordStat(&record, online_stat::kLosses, 12000000);  // no upper limit but the score's
  EXPECT_EQ(GetRecordStatistic(&record, online_stat::kLosses), 12000000);
  AddRecordStat(&record, online_stat::kThirdCount, 2);
  EXPECT_EQ(GetRecordStatistic(&record, online_stat::kThirdCount), 2);
  SetRecordStatistic(&record, 0, -4);
  // Also brings record.score into line with the limited statistic: 0 after -4, and 9999999 after
  // 10000001.
  ClampRecordScore(&record);
  EXPECT_EQ(record.score, 0u);
  SetRecordStatistic(&record, 0, 10000001);
  ClampRecordScore(&record);
  EXPECT_EQ(GetRecordStatistic(&record, 0), 9999999);
  EXPECT_EQ(record.score, 9999999u);
}

TEST_F(FrontEndWrappersTest, UserNamesAndRefreshes) {
  online_test::InstalledLobby table;
  // Sixteen letters go in, so the last one, P, is cut off.
  table.Join(1, "ABCDEFGHIJKLMNOP");  // the lobby keeps 15 characters and the end
  EXPECT_STREQ(GetOnlineUserNameText(1), "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(GetOnlineUserNameText(0), "");
  // The refresh is the presence test: known to the library and admitted.
  EXPECT_EQ(StepOnlineUserTable(1), 0);  // no profile manager to admit the user
  // Presence needs both halves. The user is admitted here and the call succeeds; once the link no
  // longer knows the user it fails again, although the admission still stands.
  table.SetPresent(1, 1);
  EXPECT_EQ(StepOnlineUserTable(1), 1);
  table.link.known = 0;
  EXPECT_EQ(StepOnlineUserTable(1), 0);
  EXPECT_EQ(StepOnlineUserTable(0), 0);
}

}  // namespace
