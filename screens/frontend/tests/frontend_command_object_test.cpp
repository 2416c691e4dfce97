#include "screens/frontend/frontend_command_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/tests/library_in_session.h"
#include "screens/frontend/frontend_data.h"

namespace fc = frontend_command;
namespace fp = frontend_pending;

namespace {

class FrontEndCommandObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    state_.handoffPending = 1;
    gFrontEndState = &state_;
  }
  void TearDown() override {
    gFrontEndState = nullptr;
    gGameRoot = nullptr;
  }
  // The online heap for the front end's request slots.
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, frontend_data::kOnlineHeapCategory, 256};
  std::unique_ptr<GameRoot> root_;
  FrontEndState state_{0};
  FrontEndCommandObject object_;
};

TEST_F(FrontEndCommandObjectTest, StartsIdleAndKnowsWhetherItIsInstalled) {
  EXPECT_EQ(object_.pending, 0);
  EXPECT_EQ(object_.command, 0);
  EXPECT_EQ(HasFrontEndCommandObject(), 0);
  gFrontEndCommandObject = &object_;
  EXPECT_EQ(HasFrontEndCommandObject(), 1);
  {
    FrontEndCommandObject other;
    gFrontEndCommandObject = &other;
  }
  // The pointer goes with the object it names.
  EXPECT_EQ(gFrontEndCommandObject, nullptr);
}

// The record and leave commands are the library's requests in user 0's
// slot: without a session of the library's own they fail at the first poll,
// and the command's code stays.
TEST_F(FrontEndCommandObjectTest, LibraryCommandsRunInUserZerosSlot) {
  online_test::LibraryInSession library(1);
  for (auto start : {&StartCommandVarKindA, &StartSessionLeaveCommand, &StartCommandKind53B}) {
    object_.command = 0;
    object_.pending = 0;
    ASSERT_EQ(start(&object_), 1);
    const int32_t code = object_.command;
    EXPECT_EQ(object_.pending, fp::kRunning);
    EXPECT_EQ(IsUserSlotBusy(0), 1u);
    // One request at a time: a second start is refused and changes nothing.
    FrontEndCommandObject other;
    EXPECT_EQ(StartCommandKind53B(&other), 0);
    EXPECT_EQ(other.pending, 0);
    for (int i = 0; i < 4 && object_.pending == fp::kRunning; ++i) object_.Run();
    EXPECT_EQ(object_.pending, fp::kFailed) << code;
    EXPECT_EQ(object_.command, code);
    EXPECT_EQ(IsUserSlotBusy(0), 0u);
  }
}

TEST_F(FrontEndCommandObjectTest, WithoutTheLibraryNothingStarts) {
  object_.command = 9;
  object_.pending = 0;
  EXPECT_EQ(StartSessionLeaveCommand(&object_), 0);
  EXPECT_EQ(StartCommandKind53B(&object_), 0);
  EXPECT_EQ(StartCommandVarKindA(&object_), 0);
  EXPECT_EQ(object_.command, 9);
  EXPECT_EQ(object_.pending, 0);
  gFrontEndState = nullptr;
  EXPECT_EQ(StartCommandKind53B(&object_), 0);
  EXPECT_EQ(object_.command, 9);
}

// Command 5 is the hand-off's lookup, the library's request in user 0's
// slot, begun only while word A says a hand-off is pending and the library
// runs. The test's library has no session service: the lookup fails at its
// poll, and the command's code stays for the screen to take its outcome.
TEST_F(FrontEndCommandObjectTest, Kind5LooksTheHandOffUpInUserZerosSlotWhileWordAIsSet) {
  state_.handoffPending = 1;
  EXPECT_EQ(StartHandoffCommand(&object_), 0);  // no library
  EXPECT_EQ(object_.command, 0);
  online_test::LibraryInSession library(0);
  state_.handoffPending = 0;
  EXPECT_EQ(StartHandoffCommand(&object_), 0);
  EXPECT_EQ(object_.command, 0);
  EXPECT_EQ(IsUserSlotBusy(0), 0u);

  state_.handoffPending = 1;
  ASSERT_EQ(StartHandoffCommand(&object_), 1);
  EXPECT_EQ(object_.command, fc::kHandoff);
  EXPECT_EQ(object_.pending, fp::kRunning);
  EXPECT_EQ(IsUserSlotBusy(0), 1u);
  // One request at a time.
  FrontEndCommandObject other;
  EXPECT_EQ(StartHandoffCommand(&other), 0);
  for (int i = 0; i < 4 && object_.pending == fp::kRunning; ++i) object_.Run();
  EXPECT_EQ(object_.pending, fp::kFailed);
  EXPECT_EQ(object_.command, fc::kHandoff);
  EXPECT_EQ(IsUserSlotBusy(0), 0u);
  EXPECT_EQ(TakeCommand5Outcome(&object_, 2), 1);
  EXPECT_EQ(object_.command, 0);
}

TEST_F(FrontEndCommandObjectTest, TakingTheOutcomeOfCommand5) {
  object_.command = fc::kHandoff;
  object_.pending = fp::kFailed;
  EXPECT_EQ(TakeCommand5Outcome(&object_, 1), 0);
  EXPECT_EQ(object_.pending, fp::kFailed);
  EXPECT_EQ(TakeCommand5Outcome(&object_, 2), 1);
  EXPECT_EQ(object_.pending, 0);
  EXPECT_EQ(object_.command, 0);

  object_.command = fc::kHandoff;
  object_.pending = fp::kFollowUp;
  EXPECT_EQ(TakeCommand5Outcome(&object_, 1), 0);
  EXPECT_EQ(object_.command, 0);
  EXPECT_EQ(object_.pending, 0);

  object_.command = fc::kHandoff;
  object_.pending = fp::kRunning;
  EXPECT_EQ(TakeCommand5Outcome(&object_, 2), 0);
  EXPECT_EQ(object_.pending, fp::kRunning);
}

TEST_F(FrontEndCommandObjectTest, FinishedAndUnknownCodesAreNeverPolled) {
  state_.requestOutcome = -1;
  for (int32_t code : {0, 6, 7, 9, 18, -3}) {
    object_.command = code;
    object_.pending = fp::kRunning;
    object_.Run();
    EXPECT_EQ(object_.pending, fp::kRunning) << code;
    EXPECT_EQ(object_.command, code);
  }
  // Codes 3, 4, 10, 11 and 16 are polled as plain commands.
  for (int32_t code : {3, 4, 10, 11, 16}) {
    object_.command = code;
    object_.pending = fp::kRunning;
    object_.Run();
    EXPECT_EQ(object_.pending, fp::kFailed) << code;
  }
}

TEST_F(FrontEndCommandObjectTest, PostedCommandsAndTheSessionPick) {
  EXPECT_EQ(PostUserListCommand(&object_), 1);
  EXPECT_EQ(object_.command, fc::kUserListRequest);
  EXPECT_EQ(object_.pending, fp::kRunning);
  SetListDone(&object_);
  EXPECT_EQ(object_.command, fc::kListDone);
  // Posted commands end when the online request ends.
  state_.requestOutcome = 1;
  object_.Run();
  EXPECT_EQ(object_.command, fc::kFinished);

  online_test::LibraryInSession library(1);
  for (uint32_t session : {1u, 0u}) {
    GetGameRootPart()->words[GameRootPart::kOperationVariant] = session;
    EXPECT_EQ(StartCommandKind53Pick(&object_), 1);
    EXPECT_EQ(object_.command, session != 0 ? fc::kSessionLeave : fc::kPendingDrainB);
    while (object_.pending == fp::kRunning) object_.Run();
  }
  EXPECT_EQ(StartCommandKind53Pick(nullptr), 0);
}

TEST_F(FrontEndCommandObjectTest, FailureClassesAndNoticeTexts) {
  state_.outcomes[0].message = 30444;
  // Not ready: class 6 and the generic notice, whatever the words hold.
  state_.outcomes[0].outcomeClass = 1;
  EXPECT_EQ(GetOnlineFailureClass(&object_), frontend_data::kFailureClassNotReady);
  EXPECT_EQ(GetOnlineFailureTextId(&object_), frontend_data::kFailureTextNotReady);
  state_.stateWord = 4;
  EXPECT_EQ(GetOnlineFailureTextId(&object_), 30444);
  struct Case {
    int32_t error;
    int32_t failureClass;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{6, 2},
                        Case{7, 0}, Case{8, 7}, Case{9, 6}, Case{-1, 6}}) {
    state_.outcomes[0].outcomeClass = uint32_t(c.error);
    EXPECT_EQ(GetOnlineFailureClass(&object_), c.failureClass) << c.error;
  }
}

TEST_F(FrontEndCommandObjectTest, NoticeChecksAndUserQueries) {
  state_.noticeWord = 30213;
  EXPECT_EQ(FrontEndNoticeCheckA(&object_), 0);  // not ready
  state_.stateWord = 4;
  EXPECT_EQ(FrontEndNoticeCheckA(&object_), 30213);
  EXPECT_EQ(FrontEndNoticeCheckB(&object_), 0);
  state_.networkServicePresent = 1;
  EXPECT_EQ(FrontEndNoticeCheckA(&object_), 0);
  EXPECT_EQ(FrontEndNoticeCheckB(&object_), 30213);
  state_.noticeCheck = 1;
  EXPECT_EQ(FrontEndNoticeCheckB(&object_), 0);

  EXPECT_EQ(OnlineUserStateActive(&object_), 0);  // without the library
  EXPECT_EQ(RunUserServiceOpB(&object_), 1);
  {
    // The library's user manager's session word, while in a session.
    online_test::LibraryInSession library(2);
    EXPECT_EQ(OnlineUserStateActive(&object_), 2);
    for (uint32_t word : {0u, 4u, 7u}) {
      library.SetState(word);
      EXPECT_EQ(OnlineUserStateActive(&object_), 0) << word;
    }
    library.SetState(3);
    EXPECT_EQ(OnlineUserStateActive(&object_), 3);
  }
  gFrontEndState = nullptr;
  EXPECT_EQ(OnlineUserStateActive(&object_), 0);
  EXPECT_EQ(RunUserServiceOpB(&object_), 1);
  EXPECT_EQ(PollFrontEndRequest(), -1);
}

}  // namespace
