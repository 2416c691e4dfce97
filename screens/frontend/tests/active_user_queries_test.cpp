// The active-user queries read the game root's first word each time and ask
// the profile manager's handler about that user.
#include "screens/frontend/active_user_queries.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/game_root.h"
#include "screens/profile/profile_manager.h"

namespace {

// Signs in user 2 alone and logs each question, so a test can tell both which user was asked about
// and how often.
class RowsHandler final : public ProfileHandler {
 public:
  uint32_t IsUserSignedIn(int32_t controller) override {
    asked.push_back(controller);
    return controller == 2 ? 1u : 0u;
  }
  std::vector<int32_t> asked;
};

// Points the two globals at members of the fixture and restores them afterwards, so later tests
// see the earlier values.
class ActiveUserQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = gGameRoot;
    savedManager_ = gProfileManager;
    gGameRoot = &root_;
    gProfileManager = &manager_;
  }
  void TearDown() override {
    gGameRoot = savedRoot_;
    gProfileManager = savedManager_;
  }
  // The word is unsigned, so -1 is stored as 0xFFFFFFFF.
  void SetActive(int32_t user) { root_.head.words[RootHeadWord::kActiveUser] = uint32_t(user); }

  GameRoot root_{};
  ProfileManager manager_{0};
  GameRoot* savedRoot_ = nullptr;
  ProfileManager* savedManager_ = nullptr;
};

TEST_F(ActiveUserQueriesTest, TheSlot4QuestionIsAskedForTheActiveUser) {
  // No handler: 0 without asking anything.
  SetActive(2);
  EXPECT_EQ(IsProfileSlotReadyB(), 0u);
  EXPECT_EQ(IsProfileSlotReady(), 0u);
  RowsHandler handler;
  manager_.handler = &handler;
  EXPECT_EQ(IsProfileSlotReadyB(), 1u);
  SetActive(1);  // read again each time
  EXPECT_EQ(IsProfileSlotReadyB(), 0u);
  // Exactly two entries: the calls made before the handler was installed asked nobody.
  EXPECT_EQ(handler.asked, (std::vector<int32_t>{2, 1}));
  // The handler is a local of this test, so the manager must not keep its address.
  manager_.handler = nullptr;
}

TEST_F(ActiveUserQueriesTest, AnIndexIsTheActiveUserOnlyWhenEqual) {
  SetActive(-1);
  EXPECT_EQ(IsActiveUser(-1), 1u);
  EXPECT_EQ(IsActiveUser(0), 0u);
  SetActive(3);
  EXPECT_EQ(IsActiveUser(-1), 0u);
  EXPECT_EQ(IsActiveUser(3), 1u);
  // Index 3 matched a moment ago; without a root the answer is 0.
  gGameRoot = nullptr;
  EXPECT_EQ(IsActiveUser(3), 0u);
}

}  // namespace
