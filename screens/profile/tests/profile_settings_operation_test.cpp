// The sign-in prompt's profile operation over the console profile stand-in.
#include "screens/profile/profile_settings_operation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xprofile.h"
#include "screens/front_end_helpers_data.h"
#include "screens/profile/profile_data.h"

namespace {

using namespace zorn::xapi;
namespace helpers = front_end_helpers_data;
namespace pd = profile_data;

class ProfileOperationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProfileSettingsForTests();
    ClearInjectedErrors();
    ResetConfigForTests();
  }
  void TearDown() override {
    ResetProfileSettingsForTests();
    ClearInjectedErrors();
    ResetConfigForTests();
  }
  // Heaps up to the profile family's, so that a test can see which one
  // an object landed on.
  engine_test::ArenaHeaps heaps_{1u << 20, pd::kProfileHeapCategory + 1, 128};
};

TEST_F(ProfileOperationTest, ReadsTheTakenPlayersSettings) {
  SetSigninState(2, eXUserSigninState_SignedInLocally);
  SetProfileSettingInt(2, helpers::kProfileSettingIds[0], 5);
  SetProfileReadPendingPolls(1);
  ProfileSettingsOperation op(0);
  op.StartForUser(2);
  EXPECT_EQ(op.Finished(), 0u);
  PollProfileReads();
  EXPECT_EQ(op.Finished(), 1u);
  EXPECT_EQ(op.Succeeded(), 1u);
  EXPECT_EQ(op.reader.Value(0), 5);
}

TEST_F(ProfileOperationTest, AReadThatCannotStartFinishesAsFailed) {
  ProfileSettingsOperation op(0);
  op.StartForUser(1);  // not signed in
  EXPECT_EQ(op.Finished(), 1u);
  EXPECT_EQ(op.Succeeded(), 0u);
  op.StartForUser(-1);
  EXPECT_EQ(op.Finished(), 1u);
  EXPECT_EQ(op.Succeeded(), 0u);
  op.Start();  // no game root: no active player
  EXPECT_EQ(op.Finished(), 1u);
  EXPECT_EQ(op.Succeeded(), 0u);
}

// The start-up flow's start names no user: the read is the active
// player's, and a root without one (all ones) reads nothing.
TEST_F(ProfileOperationTest, AStartWithoutAUserReadsTheActivePlayersSettings) {
  GameRoot* saved = gGameRoot;
  auto root = std::make_unique<GameRoot>();
  gGameRoot = root.get();
  struct Case {
    uint32_t activeUser;
    DWORD signin;
    uint32_t succeeded;
  };
  const Case cases[] = {
      {0, eXUserSigninState_SignedInLocally, 1},
      {3, eXUserSigninState_SignedInToLive, 1},
      {2, eXUserSigninState_NotSignedIn, 0},
      {0xFFFFFFFFu, eXUserSigninState_SignedInLocally, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activeUser);
    ResetProfileSettingsForTests();
    if (c.activeUser < 4) {
      SetSigninState(c.activeUser, c.signin);
      SetProfileSettingInt(c.activeUser, helpers::kProfileSettingIds[0], 7);
    }
    root->head.words[RootHeadWord::kActiveUser] = c.activeUser;
    ProfileSettingsOperation op(0);
    op.Start();
    PollProfileReads();
    EXPECT_EQ(op.Finished(), 1u);
    EXPECT_EQ(op.Succeeded(), c.succeeded);
    if (c.succeeded != 0) {
      EXPECT_EQ(op.reader.Value(0), 7);
    }
  }
  gGameRoot = saved;
}

TEST_F(ProfileOperationTest, TheManagerAnswersTheInstalledOperation) {
  InstallProfileSettingsOperation(nullptr, 0);  // nothing to install into
  CreateProfileManager(0, 12, 5, 0);
  ASSERT_NE(gProfileManager, nullptr);
  EXPECT_EQ(GetProfileHandlerOperation(gProfileManager), nullptr);
  InstallProfileSettingsOperation(gProfileManager, 0);
  ProfileHandlerOperation* op = GetProfileHandlerOperation(gProfileManager);
  ASSERT_NE(op, nullptr);
  EXPECT_NE(dynamic_cast<ProfileSettingsOperation*>(op), nullptr);
  // Installing again replaces (and frees) the first.
  InstallProfileSettingsOperation(gProfileManager, 0);
  EXPECT_NE(GetProfileHandlerOperation(gProfileManager), nullptr);
  DestroyProfileManager();
  EXPECT_EQ(GetProfileHandlerOperation(gProfileManager), nullptr);
}

// The boot's install names the profile family's heap: the operation and the
// buffers its read allocates come from there, and the caller's selection
// (heap 0 here) is back once the install has returned.
TEST_F(ProfileOperationTest, TheInstalledOperationLivesOnTheNamedHeap) {
  CreateProfileManager(pd::kManagerGroup, pd::kAchievementCount, pd::kPresenceCount,
                       pd::kProfileHeapCategory);
  ASSERT_NE(gProfileManager, nullptr);
  ASSERT_EQ(GetThreadHeap(), 0u);
  InstallProfileSettingsOperation(gProfileManager, int32_t(pd::kProfileHeapCategory));
  EXPECT_EQ(GetThreadHeap(), 0u);
  auto* op = dynamic_cast<ProfileSettingsOperation*>(GetProfileHandlerOperation(gProfileManager));
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(dynamic_cast<void*>(op)), pd::kProfileHeapCategory);
  SetSigninState(1, eXUserSigninState_SignedInLocally);
  op->StartForUser(1);
  ASSERT_NE(op->reader.resultsBuffer, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(op->reader.resultsBuffer), pd::kProfileHeapCategory);
  DestroyProfileManager();
}

}  // namespace
