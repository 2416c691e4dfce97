#include "ui/frontend/frontend_wrappers.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_root.h"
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

TEST_F(FrontEndWrappersTest, DefaultsWithoutTheirObjects) {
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
  uint64_t xuid = 7;
  EXPECT_EQ(GetActiveUserXuid(&xuid), 1u);
  EXPECT_EQ(xuid, 0xE000000012345678ull);

  xapi::InjectError("XamUserGetXUID", ERROR_FUNCTION_FAILED);
  xuid = 7;
  EXPECT_EQ(GetActiveUserXuid(&xuid), 1u);
  EXPECT_EQ(xuid, 0u);
}

TEST_F(FrontEndWrappersTest, FriendOfTheActiveUser) {
  xapi::SetSigninState(1, eXUserSigninState_SignedInToLive);
  xapi::SetUserFriends(1, {0x42});
  EXPECT_EQ(IsFriendOfActiveUser(0x42), 1u);
  EXPECT_EQ(IsFriendOfActiveUser(0x43), 0u);
  xapi::InjectError("XamUserAreUsersFriends", ERROR_FUNCTION_FAILED);
  EXPECT_EQ(IsFriendOfActiveUser(0x42), 0u);
}

}  // namespace
