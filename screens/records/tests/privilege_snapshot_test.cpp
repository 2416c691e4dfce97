// The privilege snapshot asks the console's privilege check: multiplayer for
// the active user, the other pairs for every signed-in user, the friends-only
// form only when the general one is not held; failures give 0.
#include "screens/records/privilege_snapshot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_root.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"

namespace {

namespace xapi = zorn::xapi;
namespace pi = privilege_ids;

class PrivilegeSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xapi::ResetConfigForTests();
    xapi::ClearInjectedErrors();
    for (DWORD u = 0; u < XUSER_MAX_COUNT; ++u) xapi::SetSigninState(u, eXUserSigninState_NotSignedIn);
    xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
    savedRoot_ = gGameRoot;
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    root_->head.words[RootHeadWord::kActiveUser] = 1;
  }
  void TearDown() override {
    gGameRoot = savedRoot_;
    xapi::ClearInjectedErrors();
    xapi::ResetConfigForTests();
  }
  // A snapshot made and filled now.
  static PrivilegeSnapshot Filled() {
    PrivilegeSnapshot s;
    ConstructPrivilegeSnapshot(&s);
    FillPrivilegeSnapshot(&s);
    return s;
  }
  std::unique_ptr<GameRoot> root_;
  GameRoot* savedRoot_ = nullptr;
};

TEST_F(PrivilegeSnapshotTest, ANeverFilledSnapshotHoldsNothing) {
  PrivilegeSnapshot s;
  ConstructPrivilegeSnapshot(&s);
  EXPECT_EQ(s.filled, 0u);
  for (uint32_t p :
       {pi::kMultiplayer, pi::kCommunications, pi::kUserContent, pi::kViewProfiles, pi::kVideo}) {
    EXPECT_EQ(SnapshotHolds(&s, p), 0u) << p;
  }
  EXPECT_EQ(SnapshotHolds(nullptr, pi::kMultiplayer), 0u);
  DestroyPrivilegeSnapshot(&s);
}

TEST_F(PrivilegeSnapshotTest, GeneralPrivilegesLeaveTheFriendsOnlyWordsUnasked) {
  PrivilegeSnapshot s = Filled();
  EXPECT_EQ(s.filled, 1u);
  EXPECT_EQ(s.multiplayer, 1u);
  EXPECT_EQ(s.communications, 1u);
  EXPECT_EQ(s.communicationsFriends, 0u) << "not asked";
  EXPECT_EQ(s.userContent, 1u);
  EXPECT_EQ(s.userContentFriends, 0u);
  EXPECT_EQ(s.viewProfiles, 1u);
  EXPECT_EQ(s.viewFriendsProfiles, 0u);
  EXPECT_EQ(s.video, 1u);
  EXPECT_EQ(s.videoFriends, 0u);
  EXPECT_EQ(SnapshotHolds(&s, pi::kMultiplayer), 1u);
  // An unasked friends-only word keeps what it held before the fill.
  s.videoFriends = 1;
  FillPrivilegeSnapshot(&s);
  EXPECT_EQ(s.videoFriends, 1u);
}

TEST_F(PrivilegeSnapshotTest, FriendsOnlyUsersAndEverySignedInUser) {
  // Limited to friends: the general word 0, the friends-only word 1.
  xapi::SetUserPrivilege(1, pi::kCommunications, false);
  xapi::SetUserPrivilege(1, pi::kUserContent, false);
  xapi::SetUserPrivilege(1, pi::kUserContentFriends, false);
  PrivilegeSnapshot s = Filled();
  EXPECT_EQ(s.communications, 0u);
  EXPECT_EQ(s.communicationsFriends, 1u);
  EXPECT_EQ(s.userContent, 0u);
  EXPECT_EQ(s.userContentFriends, 0u);
  // Any signed-in user: a second user without profile viewing takes it away
  // from the pair, while multiplayer is the active user's alone.
  xapi::SetSigninState(2, eXUserSigninState_SignedInToLive);
  xapi::SetUserPrivilege(2, pi::kViewProfiles, false);
  xapi::SetUserPrivilege(2, pi::kMultiplayer, false);
  PrivilegeSnapshot t = Filled();
  EXPECT_EQ(t.multiplayer, 1u);
  EXPECT_EQ(t.viewProfiles, 0u);
  EXPECT_EQ(t.viewFriendsProfiles, 1u);
  // A user signed in locally only holds none of the online account's
  // privileges: among the signed-in users every pair goes.
  xapi::SetSigninState(2, eXUserSigninState_SignedInLocally);
  PrivilegeSnapshot u = Filled();
  EXPECT_EQ(u.multiplayer, 1u);
  EXPECT_EQ(u.viewProfiles, 0u);
  EXPECT_EQ(u.viewFriendsProfiles, 0u);
  EXPECT_EQ(u.video, 0u);
}

TEST_F(PrivilegeSnapshotTest, WithoutAnActiveUserOnlyMultiplayerIsWithheld) {
  root_->head.words[RootHeadWord::kActiveUser] = uint32_t(-1);
  PrivilegeSnapshot s = Filled();
  EXPECT_EQ(s.filled, 1u);
  EXPECT_EQ(s.multiplayer, 0u);
  EXPECT_EQ(s.communications, 1u);
  EXPECT_EQ(s.viewProfiles, 1u);
}

TEST_F(PrivilegeSnapshotTest, FailingChecksGiveZeroAndTheFillCompletes) {
  // The first check (multiplayer) fails, then the communications check.
  xapi::InjectError("XamUserCheckPrivilege", ERROR_FUNCTION_FAILED, 2);
  PrivilegeSnapshot s;
  ConstructPrivilegeSnapshot(&s);
  s.communicationsFriends = 1;
  FillPrivilegeSnapshot(&s);
  EXPECT_EQ(s.filled, 1u);
  EXPECT_EQ(s.multiplayer, 0u);
  EXPECT_EQ(s.communications, 0u);
  EXPECT_EQ(s.communicationsFriends, 0u) << "a failed general check clears both words";
  EXPECT_EQ(s.userContent, 1u);
  // A failing friends-only check gives 0.
  xapi::SetUserPrivilege(1, pi::kVideo, false);
  PrivilegeSnapshot t;
  ConstructPrivilegeSnapshot(&t);
  xapi::InjectError("XamUserCheckPrivilege", ERROR_FUNCTION_FAILED, 1, 5);  // the sixth: video friends
  FillPrivilegeSnapshot(&t);
  EXPECT_EQ(t.video, 0u);
  EXPECT_EQ(t.videoFriends, 0u);
  EXPECT_EQ(t.viewProfiles, 1u);
}

}  // namespace
