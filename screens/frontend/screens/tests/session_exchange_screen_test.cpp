/*
 * Drives a SessionExchangeScreen one frame at a time with ObjectFrameRun and checks which
 * exchangePhase, stepCode or exit each frame leads to. The fixture puts its own front-end state,
 * command object, online session and lobby table behind the globals, so a test steers the screen
 * by changing those objects between frames. The longest test walks from opening to leaving; the
 * others start from a chosen condition or write the phase directly to check a single branch.
 */
#include "screens/frontend/screens/session_exchange_screen.h"

#include <gtest/gtest.h>

#include "engine/core/heap_indices.h"
#include "online/front_end_state.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "online/tests/library_in_session.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/session_record_exchange.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"

namespace {

namespace md = manager_data;
namespace fdx = frontend_data;

// The globals set here point into this object's own members, so they must be cleared in TearDown,
// which runs before those members are destroyed.
class SessionExchangeTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    OnlineLayerCreate();
    gFrontEndState = &online_;
    gFrontEndCommandObject = &command_;
    gOnlineSessionObject = &session_;
    // The screen is expected to pick this slot up as its tableUserIndex, and the tests that need a
    // session pass the same number 1 to LibraryInSession.
    table_.lobby.localUserSlot = 1;
    SetGlobalContextEntry(&table_.lobby);
  }
  void TearDown() override {
    SetGlobalContextEntry(nullptr);
    gOnlineSessionObject = nullptr;
    gFrontEndCommandObject = nullptr;
    gFrontEndState = nullptr;
    OnlineLayerDestroy(1);
    ManagerFixture::TearDown();
  }
  // From the first step to the active screen at phase 1.
  static void Open(SessionExchangeScreen& s) {
    // The opening animation is not played out: marking element 0 finished by hand lets the second
    // frame bring the screen to state 2.
    s.ObjectFrameRun();
    ASSERT_EQ(s.exchangePhase, ExchangePhase::kCheckSessionStart);
    s.params.elements[0].finished = 1;
    s.ObjectFrameRun();
    ASSERT_EQ(s.state, 2);
  }
  FrontEndState online_{0};
  FrontEndCommandObject command_;
  OnlineMatchSession session_;
  online_test::InstalledLobby table_;
  ListStatePanel panel_{3};
};

TEST_F(SessionExchangeTest, TheWholeFlowToTheLeave) {
  // The library's user is in a session; user 0's request slot is held by
  // an earlier request until the leave.
  online_test::LibraryInSession library(1);
  // Kind 2 with the table's flag word: the statistics submitter has nothing
  // to write and finishes at its second step.
  table_.lobby.constructionArgument = 1;
  SessionExchangeScreen s(&panel_, 2);
  EXPECT_EQ(s.screenVariant, 2);
  EXPECT_EQ(s.tableUserIndex, 1);
  EXPECT_EQ(s.closePanelOnBack, 1);
  EXPECT_EQ(s.closePanelOnChoice, 1);
  Open(s);
  s.ObjectFrameRun();
  ASSERT_EQ(s.exchangePhase, ExchangePhase::kCreateExchange);
  EXPECT_EQ(panel_.value, fdx::kExchangePanelText);
  s.ObjectFrameRun();
  ASSERT_NE(s.recordExchange, nullptr);
  EXPECT_EQ(s.recordExchange->sessionMode, 2);
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kAwaitExchange);
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kAwaitExchange);  // the submitter checks the layer first
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kStartCommand);
  // Occupies user 0's request slot first, so the command the screen starts in the next frame is
  // refused.
  ASSERT_EQ(BeginLeaveRequestB(&online_), 1u);
  s.ObjectFrameRun();  // refused: phase 6 all the same
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kAwaitCommand);
  s.ObjectFrameRun();  // the command object was idle
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kRecordPick);
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kRecordPick);  // the leave refused: stay
  // Ends requests until the slot is free, which lets the next frame get past kRecordPick. The cap
  // of 8 keeps a slot that never frees from hanging the test.
  for (int i = 0; i < 8 && IsUserSlotBusy(0) != 0; ++i) FinishUserRequest(0);
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kAwaitRecordPick);
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kAwaitRecordPick);  // running
  // Clearing pending by hand stands for the command's end; until then the phase stays at
  // kAwaitRecordPick.
  command_.pending = 0;
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kStartFlow);
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kAwaitFlow);
  // Stops at the first frame that leaves kAwaitFlow, so the check below sees the phase directly
  // after it, and gives up after five frames.
  for (int i = 0; i < 5 && s.exchangePhase == ExchangePhase::kAwaitFlow; ++i) s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kLeave);
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.exitCode, 2);
  // The leave steps ask for the exchange: it is deleted once.
  EXPECT_EQ(s.IsReadyToLeave(), 1);
  EXPECT_EQ(s.recordExchange, nullptr);
}

// A layer that lost the active user's online sign-in skips the exchange
// and goes to the leave; one that merely runs does not.
TEST_F(SessionExchangeTest, ALayerThatLostTheSignInSkipsTheExchange) {
  // With the error set, one frame goes from the session check straight to kRecordPick and no
  // exchange object is made.
  gOnlineLayer->state = kLayerActive;
  gOnlineLayer->error = 1;
  SessionExchangeScreen s(&panel_, 1);
  Open(s);
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kRecordPick);
  EXPECT_EQ(s.recordExchange, nullptr);
  // The layer state stays kLayerActive for the second screen, which shows that this state alone
  // does not cause the skip.
  gOnlineLayer->error = 0;
  online_test::LibraryInSession library(1);
  SessionExchangeScreen t(&panel_, 1);
  Open(t);
  t.ObjectFrameRun();
  EXPECT_EQ(t.exchangePhase, ExchangePhase::kCreateExchange);
}

// The phase must stay at kCheckSessionStart while the notice's step is held.
TEST_F(SessionExchangeTest, WithoutAnOnlineUserANoticeGoesBack) {
  for (uint32_t choice : {0u, 1u}) {
    // Clears the first pass's request, so the text checked in the second pass can only come from
    // the second screen.
    ResetRequestHub(gRequestHub);
    session_.noticeChoiceWord = choice;
    SessionExchangeScreen s(&panel_, 1);
    Open(s);
    s.ObjectFrameRun();
    EXPECT_EQ(s.exchangePhase, ExchangePhase::kCheckSessionStart);
    EXPECT_EQ(s.stepCode, fdx::kStepNoticeThenBack);
    EXPECT_EQ(gRequestHub->textId, choice != 0 ? fdx::kExchangeNoticeChoice : fdx::kExchangeNotice);
  }
}

// The phase has already moved on to kOpenPanel when the message step is taken, so the session
// check is not what the screen returns to afterwards.
TEST_F(SessionExchangeTest, ASessionMessageIsShownFirst) {
  online_test::LibraryInSession library(1);
  session_.messageWord = 1;
  SessionExchangeScreen s(&panel_, 1);
  Open(s);
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kOpenPanel);
  EXPECT_EQ(s.stepCode, fdx::kStepServiceMessage);
  EXPECT_EQ(gRequestHub->textId, fdx::kExchangeMessage);
}

TEST_F(SessionExchangeTest, InputIsTakenOnlyInTheWaitingPhases) {
  SessionExchangeScreen s(&panel_, 1);
  SetObjectActive(&s);
  // Expected to answer 1 are -1, 2, 4, 11 and 12. Phase 6, the wait for the command, answers 0
  // although it waits too. The values -1 and 12 cover both outer ends of the condition.
  for (int32_t phase : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    s.exchangePhase = ExchangePhase(phase);
    const bool asks = phase < 0 || phase == 2 || phase == 4 || phase > 10;
    EXPECT_EQ(s.IsInterruptible(), asks ? 1 : 0) << phase;
  }
}

// Setting the active state, the idle code and the phase by hand takes the place of the opening
// frames, so recordExchange is still null when phase 4 runs.
TEST_F(SessionExchangeTest, WithoutItsExchangeObjectPhase4GoesOn) {
  SessionExchangeScreen s(&panel_, 1);
  SetObjectActive(&s);
  s.HoldCode(fdx::kStepIdle);
  s.exchangePhase = ExchangePhase::kAwaitExchange;
  s.ObjectFrameRun();
  EXPECT_EQ(s.exchangePhase, ExchangePhase::kStartCommand);
}

// IsReadyToLeave is more than a query: each call advances a running exchange. The first two calls
// answer 0, the third finds it finished, deletes it and answers 1, and a fourth with no exchange
// left answers 1 again.
TEST_F(SessionExchangeTest, TheLeaveReadyQueryStepsTheExchange) {
  SessionExchangeScreen s(&panel_, 1);
  // Built in a heap block because the screen takes ownership and deletes it; the test must not
  // free it.
  s.recordExchange =
      new (AllocHeapBlock(sizeof(SessionRecordExchange), kAllocObject)) SessionRecordExchange(2);
  table_.lobby.constructionArgument = 1;  // kind 2 with nothing to write: two steps
  StartStatsSubmitter(s.recordExchange);
  EXPECT_EQ(s.IsReadyToLeave(), 0);
  EXPECT_EQ(s.IsReadyToLeave(), 0);
  EXPECT_EQ(s.IsReadyToLeave(), 1);
  EXPECT_EQ(s.recordExchange, nullptr);
  EXPECT_EQ(s.IsReadyToLeave(), 1);
}

}  // namespace
