/*
 * Checks the free functions that answer front-end questions about the active user, the online
 * table and profile viewing. A test scripts the platform through the xapi setters, installs the
 * global object it needs, then calls the wrapper and compares the answer. Without the table or the
 * profile manager the wrappers return fixed defaults, and a failed platform call ends in a fixed
 * answer too, so the setup has to come before the call.
 */
#include "ui/frontend/frontend_wrappers.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "ui/frontend/frontend_data.h"
#include "ui/profile/profile_manager.h"

namespace xapi = zorn::xapi;

namespace {

class FrontEndWrappersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xapi::ResetConfigForTests();
    xapi::ClearInjectedErrors();
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    // User 1 is the active user throughout, which is why the tests script sign-in state, xuid,
    // friends and privileges for index 1.
    root_->head.words[RootHeadWord::kActiveUser] = 1;
  }
  void TearDown() override {
    gGameRoot = nullptr;
    // Tests install tables from their own stack, so the global pointer must not outlive the test.
    SetGlobalContextEntry(nullptr);
    xapi::ClearInjectedErrors();
    xapi::ResetConfigForTests();
  }
  std::unique_ptr<GameRoot> root_;
};

TEST_F(FrontEndWrappersTest, DefaultsWithoutTheirObjects) {
  // The zeros expected below are the answers without a manager, so the test stops here if one
  // exists.
  ASSERT_EQ(gProfileManager, nullptr);
  EXPECT_EQ(GetOnlineTableUser(), frontend_data::kNoOnlineTableUser);
  EXPECT_EQ(ShowPlayerProfileUi(0x1234), 0u);
  EXPECT_EQ(IsProfileUiOpen(), 0);
  EXPECT_EQ(ProfileHandlerRequestA(3), 0u);
  EXPECT_EQ(ProfileHandlerRequestB(3), 0u);
}

TEST_F(FrontEndWrappersTest, OwnUserComesFromTheTable) {
  PerUserOnlineTable table{};
  table.localUserSlot = 1;
  SetGlobalContextEntry(&table);
  EXPECT_EQ(GetOnlineTableUser(), 1);
}

TEST_F(FrontEndWrappersTest, ActiveUserXuidAndItsFailure) {
  xapi::SetSigninState(1, eXUserSigninState_SignedInLocally);
  xapi::SetUserXuid(1, 0xE000000012345678ull);
  // A nonzero start value shows that the wrapper really writes the output, on success and on
  // failure.
  uint64_t xuid = 7;
  EXPECT_EQ(GetActiveUserXuid(&xuid), 1u);
  EXPECT_EQ(xuid, 0xE000000012345678ull);

  xapi::InjectError("XamUserGetXUID", ERROR_FUNCTION_FAILED);
  xuid = 7;
  // The return value is 1 here as well, so only the zeroed xuid tells a caller that the platform
  // call failed.
  EXPECT_EQ(GetActiveUserXuid(&xuid), 1u);
  EXPECT_EQ(xuid, 0u);
}

TEST_F(FrontEndWrappersTest, FriendOfTheActiveUser) {
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
  xapi::SetUserFriends(1, {0x42});
  EXPECT_EQ(IsFriendOfActiveUser(0x42), 1u);
  EXPECT_EQ(IsFriendOfActiveUser(0x43), 0u);
  xapi::InjectError("XamUserAreUsersFriends", ERROR_FUNCTION_FAILED);
  // 0x42 was a friend a moment ago; a failed question counts as "not a friend".
  EXPECT_EQ(IsFriendOfActiveUser(0x42), 0u);
}

TEST_F(FrontEndWrappersTest, TableQueriesAnswerTheirDefaultsWithoutTheTable) {
  EXPECT_EQ(AskOnlineTableReady(), 0);
  EXPECT_EQ(OnlineOpZeroPending(), 0);
  EXPECT_EQ(GetOnlineUserId(0), 0u);
  EXPECT_EQ(IsOnlineUserListed(0), 0);
  EXPECT_EQ(OnlineLayerReady(), 0);
  EXPECT_EQ(SubmitFrontEndChoice(3), 0);
  PerUserOnlineTable table{};
  table.userRecords[0].recordState = 3;
  table.userRecords[0].userId = 0x99;
  table.readyWord = 1;
  SetGlobalContextEntry(&table);
  EXPECT_EQ(AskOnlineTableReady(), 1);
  // The zeroed status of operation 0 counts as pending once a table exists, while without a table
  // the answer was 0.
  EXPECT_EQ(OnlineOpZeroPending(), 1);
  table.opStatus[0] = kOnlineOpDone;
  EXPECT_EQ(OnlineOpZeroPending(), 0);
  EXPECT_EQ(IsOnlineUserListed(0), 0);  // state 3: not yet
  // The record already holds 0x99, but the id stays hidden until the state reaches 4.
  EXPECT_EQ(GetOnlineUserId(0), 0u);
  table.userRecords[0].recordState = 4;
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
  EXPECT_EQ(state.choiceXuid, 0xE0000000000000AAull);
  EXPECT_EQ(state.choiceFlag, 1);
  // TearDown does not reset this pointer to a stack object, so the test clears it itself.
  gFrontEndState = nullptr;
}

TEST_F(FrontEndWrappersTest, ProfileViewingByPrivilege) {
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
  xapi::SetUserFriends(1, {0x42});
  xapi::SetUserPrivilege(1, XPRIVILEGE_PROFILE_VIEWING, false);
  xapi::SetUserPrivilege(1, XPRIVILEGE_PROFILE_VIEWING_FRIENDS_ONLY, true);
  EXPECT_EQ(CanViewPlayerProfile(0x42), 1u);
  EXPECT_EQ(CanViewPlayerProfile(0x43), 0u);  // friends only
  xapi::SetUserPrivilege(1, XPRIVILEGE_PROFILE_VIEWING, true);
  // Everyone's profile: the friends are not asked.
  xapi::InjectError("XamUserAreUsersFriends", ERROR_FUNCTION_FAILED);
  // Had the friends been asked, the injected error would have turned this into 0, since 0x43 is no
  // friend.
  EXPECT_EQ(CanViewPlayerProfile(0x43), 1u);
  xapi::SetUserPrivilege(1, XPRIVILEGE_MULTIPLAYER_SESSIONS, true);
  xapi::SetUserPrivilege(1, XPRIVILEGE_USER_CREATED_CONTENT, false);
  // These two wrappers answer the inverse of the privilege: held gives 0, denied gives 1.
  EXPECT_EQ(LacksMultiplayerPrivilege(), 0u);
  EXPECT_EQ(LacksContentPrivilege(), 1u);
  // A failed question leaves the snapshot unfilled: nothing is held.
  xapi::InjectError("XamUserCheckPrivilege", ERROR_FUNCTION_FAILED);
  EXPECT_EQ(CanViewPlayerProfile(0x42), 0u);
  xapi::InjectError("XamUserCheckPrivilege", ERROR_FUNCTION_FAILED);
  // The same privilege gave 0 above, so the failure alone turns the answer to lacking.
  EXPECT_EQ(LacksMultiplayerPrivilege(), 1u);
}

}  // namespace
