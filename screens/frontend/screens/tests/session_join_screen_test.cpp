#include "screens/frontend/screens/session_join_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/heap_indices.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/listed_sessions_stub.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/hub_questions.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/player_record_session.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/services/paired_handler_host.h"

namespace {

namespace md = manager_data;
namespace fdj = frontend_data;
namespace xapi = zorn::xapi;

class SessionJoinTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    CreateKeyedRecordRoot();
    SetKeyedRecordStoreFlag(1);
    CreatePlayerRecordStore();
    GetPlayerRecord(0)[PlayerRecordLayout::kInUseByte] = 1;
    gPairedHandlerHost = &host_;
    online_.handoffPending = 1;
    gFrontEndState = &online_;
    gFrontEndCommandObject = &command_;
    xapi::ResetConfigForTests();
    xapi::SetSigninState(0, eXUserSigninState_SignedInToLive);
    xapi::SetUserPrivilege(0, XPRIVILEGE_USER_CREATED_CONTENT, true);
  }
  void TearDown() override {
    DestroyPlayerRecordSession();
    ReleaseOnlineTable(&gOnlineContextHolder);
    listed_.reset();
    gFrontEndCommandObject = nullptr;
    gFrontEndState = nullptr;
    gPairedHandlerHost = nullptr;
    DestroyPlayerRecordStore();
    DestroyKeyedRecordRootSingleton();
    xapi::ResetConfigForTests();
    ManagerFixture::TearDown();
  }
  // To the idle code with the settings fetch started: the library's lookup
  // of the hand-off's session in user 0's slot.
  void StartJoin(SessionJoinScreen& s) {
    if (listed_ == nullptr) listed_ = std::make_unique<online_test::ListedSessions>();
    ASSERT_TRUE(listed_->Ready());
    ASSERT_TRUE(listed_->StartLibrary());
    s.ObjectFrameRun();  // code 1: host ready, opening
    ASSERT_EQ(s.state, 1);
    s.params.elements[0].finished = 1;
    s.ObjectFrameRun();  // active, check flow (code 23)
    ASSERT_EQ(s.stepCode, fdj::kStepCheckFlowWait);
    command_.pending = 0;
    s.ObjectFrameRun();  // code 24
    s.ObjectFrameRun();  // RestartJoin: the fetch
    ASSERT_EQ(s.stepCode, fdj::kStepIdle);
    ASSERT_EQ(s.joinPhase, JoinPhase::kAwaitSettings);
    ASSERT_EQ(command_.command, frontend_command::kHandoff);
    ASSERT_EQ(GetUserRequestHandle(0).kind, 17u);  // the library's hand-off lookup
  }
  // The fetch ends with the follow-up and the settings of the join record:
  // the library's lookup lists the one session of the join with those
  // settings and succeeds.
  void Settings(int32_t kind, int32_t counter, int32_t available = 1) {
    OnlineUserRecord settings{};
    settings.xuid = 0x55;
    settings.answered = 1;
    settings.available = available;
    settings.entries[0] = 3;
    settings.entries[1] = 6;
    settings.entries[4] = kind;
    settings.entries[5] = 11;
    settings.entries[6] = counter;
    listed_->List({settings});
    online_test::ListedSessions::SettleUserZero(true);
  }
  PairedHandlerHost host_{};
  std::unique_ptr<online_test::ListedSessions> listed_;
  FrontEndState online_{0};
  FrontEndCommandObject command_;
  ModeSetupContext context_;
  ListStatePanel panel_{3};
};

TEST_F(SessionJoinTest, RefusedAtStartWithTheStoreOrRecordNotice) {
  SetKeyedRecordStoreFlag(0);
  GetPlayerRecord(0)[PlayerRecordLayout::kInUseByte] = 0;
  SessionJoinScreen a(&panel_, &context_);
  EXPECT_EQ(a.refusedAtStart, 1);
  EXPECT_EQ(a.ownerContext, nullptr);
  EXPECT_EQ(a.stepCode, fdj::kStepScreenNotice);
  EXPECT_EQ(gRequestHub->textId, fdj::kScreenNoticeTexts[5]);
  ResetRequestHub(gRequestHub);
  SetKeyedRecordStoreFlag(1);
  SessionJoinScreen b(&panel_, &context_);
  EXPECT_EQ(b.refusedAtStart, 1);
  EXPECT_EQ(gRequestHub->textId, fdj::kScreenNoticeTexts[4]);
  EXPECT_EQ(gPlayerRecordSession, nullptr);
}

TEST_F(SessionJoinTest, AcceptedSettingsAreAppliedAndTheEntryFlowJoins) {
  SessionJoinScreen s(&panel_, &context_);
  ASSERT_EQ(s.refusedAtStart, 0);
  // The player-record session the session screen after the join works with.
  EXPECT_NE(gPlayerRecordSession, nullptr);
  StartJoin(s);
  EXPECT_EQ(panel_.value, fdj::kJoinPanelText);
  s.ObjectFrameRun();
  EXPECT_EQ(s.joinPhase, JoinPhase::kAwaitSettings);  // pending: nothing loaded
  EXPECT_EQ(s.settingsHolder.valid, 0);
  Settings(fdj::kJoinSettingsKind, 1);  // the hub's highest level without entries is 1
  command_.Run();
  s.ObjectFrameRun();
  EXPECT_EQ(s.joinPhase, JoinPhase::kCheckSettings);
  EXPECT_EQ(s.settingsHolder.valid, 1);
  GetGameRootPart()->words[GameRootPart::kOperationVariant] = 1;
  s.ObjectFrameRun();
  EXPECT_EQ(s.joinPhase, JoinPhase::kNone);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kOperationVariant], 0u);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kSessionKind], 3u);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kModeSixFlag], 6u);
  ASSERT_NE(context_.selection, nullptr);
  EXPECT_EQ(context_.selection->valid, 1);
  EXPECT_EQ(context_.selection->optionA, 3);
  EXPECT_EQ(context_.record.categoryId, 11);
  EXPECT_EQ(s.stepCode, fdj::kStepEntryJoinWait);  // the entry flow
  EXPECT_EQ(command_.command, frontend_command::kJoinEntry);
  EXPECT_EQ(GetUserRequestHandle(0).kind, 18u);  // the library's join of the listed session
  EXPECT_EQ(online_.sessionSettings.xuid, 0x55u);
}

// Once the join's entry command has ended well (code 32, which the wait
// for code 29 enters), the screen leaves with its choice: the session
// screen follows.
TEST_F(SessionJoinTest, AJoinThatEndedWellLeavesWithItsChoice) {
  SessionJoinScreen s(&panel_, &context_);
  ASSERT_EQ(s.refusedAtStart, 0);
  EXPECT_EQ(s.exitCode, 0);
  s.OnSessionEntryReady();
  EXPECT_EQ(s.exitCode, screen_exit::kChoice);
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.stepCode, frontend_data::kStepIdle);
  // Its leave does not wait: the fade out starts on the third frame.
  for (int i = 0; i < 3; ++i) s.ObjectFrameRun();
  EXPECT_EQ(s.choiceLeaveStep, ChoiceLeaveStep::kAwaitAnimation);
}

TEST_F(SessionJoinTest, SettingsChecksMapToTheirNotices) {
  struct Case {
    int32_t kind, counter;
    bool content;
    int32_t reason;
  };
  for (const Case& c : {Case{fdj::kJoinSettingsKind, 1, false, 0}, Case{fdj::kJoinSettingsKind, 2, true, 2},
                        Case{fdj::kJoinSettingsKind, 0, true, 2}, Case{4, 1, true, 3}}) {
    ResetRequestHub(gRequestHub);
    xapi::SetUserPrivilege(0, XPRIVILEGE_USER_CREATED_CONTENT, c.content);
    command_.command = 0;
    command_.pending = 0;
    online_.handoffPending = 1;  // the screen before cleared it
    SessionJoinScreen s(&panel_, &context_);
    StartJoin(s);
    Settings(c.kind, c.counter);
    command_.Run();
    s.ObjectFrameRun();
    s.ObjectFrameRun();
    EXPECT_EQ(s.joinPhase, JoinPhase::kNone);
    EXPECT_EQ(s.stepCode, fdj::kStepScreenNotice);
    EXPECT_EQ(gRequestHub->textId, fdj::kScreenNoticeTexts[c.reason]) << c.kind << " " << c.counter;
  }
}

TEST_F(SessionJoinTest, SettingsWithoutTheirSecondWordAnswer3) {
  SessionJoinScreen s(&panel_, &context_);
  StartJoin(s);
  Settings(fdj::kJoinSettingsKind, 1, 0);
  command_.Run();
  s.ObjectFrameRun();
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fdj::kStepScreenNotice);
  EXPECT_EQ(gRequestHub->textId, fdj::kScreenNoticeTexts[1]);
  // Nothing was applied: the answer came before the settings were.
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kSessionKind], 0u);
}

TEST_F(SessionJoinTest, AFetchWithoutSettingsShowsTheFailureAndLeaves) {
  SessionJoinScreen s(&panel_, &context_);
  StartJoin(s);
  // The lookup found no session: command 7.
  listed_->List({});
  online_test::ListedSessions::SettleUserZero(true);
  command_.Run();
  s.ObjectFrameRun();
  EXPECT_EQ(s.joinPhase, JoinPhase::kFailed);
  EXPECT_EQ(s.settingsHolder.valid, 0);
  EXPECT_EQ(gRequestHub->textId, fdj::kJoinFailedNotice);
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 2);  // the notice is still shown
  gRequestHub->remainingTime = 0;
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 4);
  EXPECT_EQ(s.joinPhase, JoinPhase::kFailed);
  // The screen leaves: its back leave goes on to the fade out.
  for (int i = 0; i < 4; ++i) s.ObjectFrameRun();
  EXPECT_GE(s.backLeaveStep, BackLeaveStep::kStartRecordPick);
}

// The online failure notice on the join screen (class 2: the screen holds
// the failure notice's step while the service's notice shows and the
// failure-notice flag is up, as the base's failure routing leaves it):
// once the notice has gone the flag is down again and the screen leaves,
// as after its other failures.
TEST_F(SessionJoinTest, TheOnlineFailureNoticeLeavesOnceItHasGone) {
  SessionJoinScreen s(&panel_, &context_);
  StartJoin(s);
  s.stepHeld = 0;
  ASSERT_EQ(s.PostScreenCode(fdj::kStepFailureNotice), 1);
  IssueServiceRequest(fdj::kNoticeFailure, nullptr);
  GetGameRootPart()->words[GameRootPart::kFailureNoticeFlag] = 1;
  for (int i = 0; i < 2; ++i) {
    s.ObjectFrameRun();
    EXPECT_EQ(s.state, 2);  // the notice is still shown
    EXPECT_EQ(s.stepCode, fdj::kStepFailureNotice);
    EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kFailureNoticeFlag], 1u);
  }
  gRequestHub->remainingTime = 0;
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 4);
  EXPECT_EQ(s.stepCode, fdj::kStepIdle);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kFailureNoticeFlag], 0u);
}

// A join refused as not possible now (code 31) or as full (code 30) holds
// its notice's step while the notice shows, then leaves.
void ExpectRefusedJoinNoticeLeaves(SessionJoinScreen& s, int32_t code) {
  s.stepHeld = 0;
  ASSERT_EQ(code == 30 ? s.StartEntryQuestion() : s.StartJoinFailedNotice(), 1);
  gRequestHub->state = 2;  // showing
  for (int i = 0; i < 2; ++i) {
    s.ObjectFrameRun();
    EXPECT_EQ(s.state, 2);
    EXPECT_EQ(s.stepCode, code);
  }
  gRequestHub->remainingTime = 0;
  gRequestHub->state = 5;  // gone
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 4);
  EXPECT_EQ(s.stepCode, fdj::kStepIdle);
  gRequestHub->state = 0;
}

TEST_F(SessionJoinTest, AFullSessionsNoticeLeavesOnceItHasGone) {
  SessionJoinScreen s(&panel_, &context_);
  StartJoin(s);
  ExpectRefusedJoinNoticeLeaves(s, 30);
}

TEST_F(SessionJoinTest, ANotNowJoinsNoticeLeavesOnceItHasGone) {
  SessionJoinScreen s(&panel_, &context_);
  StartJoin(s);
  ExpectRefusedJoinNoticeLeaves(s, 31);
}

}  // namespace
