/*
 * Drives the base behaviour of front-end screens through a subclass that counts the virtual calls
 * the base makes. A test puts a step code in place with HoldCode, then runs it either directly
 * with DispatchStepCode or as part of a whole frame with ObjectFrameRun. The screen reads its
 * surroundings from globals (request hub, front-end state, command object, game root words), so
 * the fixture installs them and the tests steer the screen by writing to them. Work that would
 * take time is ended by hand: remainingTime = 0 ends a hub message, and command_.pending gives a
 * command's outcome.
 */
#include "screens/frontend/frontend_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_indices.h"
#include "engine/core/thread_heap.h"
#include "online/front_end_state.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "online/tests/library_in_session.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnotify.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/hub_questions.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/profile/profile_manager.h"
#include "ui/input/feedback_table.h"

namespace {

namespace md = manager_data;
namespace fd = frontend_data;

// A screen that records what the base asks of it.
class ProbeScreen : public FrontEndScreen {
 public:
  ProbeScreen(ListStatePanel* panel, int32_t variant, int32_t closeMode)
      : FrontEndScreen(panel, 7, variant, closeMode) {
    // Leaves code 1 held from birth. Until it is replaced the base refuses other requests, so
    // tests that need a working screen first put the idle code in its place.
    RequestScreenCode(1);
  }
  // Counted because some code changes call LeaveStep and others, such as those out of code 9, do
  // not.
  void LeaveStep() override { ++leaveSteps; }
  void ResumeStep() override { ++resumes; }
  void FinishScreen() override { ++finishes; }
  void LeaveScreen() override { ++screenLeaves; }
  int32_t GetSelection() override {
    ++selectionReads;
    return chosen;
  }
  void SelectionChanged(int32_t value) override { changes.push_back(value); }
  void StartLeaving() override { ++startLeavings; }
  // Counting the question separately from its answer lets a test tell a frame that skipped the
  // notice polls from one that polled and was refused.
  int32_t IsInterruptible() override {
    ++interruptQueries;
    return interruptible;
  }
  int32_t IsReadyToLeave() override { return ready; }
  void QuestionAnswered() override { ++answers; }
  void OnFirstStep() override { ++code1Runs; }
  void OnPlayerUiClosed() override { ++code39Runs; }

  int32_t leaveSteps = 0, resumes = 0, finishes = 0, screenLeaves = 0, selectionReads = 0, startLeavings = 0;
  // The starting values keep the screen out of the way: ready = 1 lets a leave pass its ready
  // test, and interruptible = 0 keeps notices from cutting in until a test allows them.
  int32_t interruptQueries = 0, interruptible = 0, ready = 1, answers = 0, code1Runs = 0, code39Runs = 0;
  int32_t chosen = 0;
  std::vector<int32_t> changes;
};

// A record screen of the player records: a variant screen on the base.
class RecordPageScreen final : public ProbeScreen {
 public:
  // Variant 1 turns standardScreen off, which changes how the base treats the panel, the confirm
  // question and the record check.
  RecordPageScreen() : ProbeScreen(nullptr, 1, 0) {}
};

// Answers the profile calls from plain fields and counts them, so a test can choose the platform's
// reply and see which route a request took.
class ScriptedProfile final : public ProfileHandler {
 public:
  int32_t IsSystemUIShowing() override { return uiShowing; }
  uint32_t ShowGamerCardUI(int32_t, uint64_t xuid) override {
    shownXuid = xuid;
    return 1;
  }
  uint32_t PartyRequestFromSession(int32_t) override { return requestA; }
  uint32_t ShowFriendsUI(int32_t) override {
    ++friendsCalls;
    return friendsAnswer;
  }
  int32_t GetPartyMemberCount() override {
    ++partyQueries;
    return partyMembers;
  }
  int32_t GetPartySessionMemberCount() override { return sessionMembers; }
  uint32_t PartyRequestForMissingMembers(int32_t) override {
    ++partyActions;
    return partyAnswer;
  }
  // One party member and one session member describe a player alone, the case in which no party
  // request is due.
  int32_t uiShowing = 0, partyMembers = 1, sessionMembers = 1, partyQueries = 0, partyActions = 0;
  int32_t friendsCalls = 0;
  uint32_t requestA = 0, friendsAnswer = 1, partyAnswer = 0;
  uint64_t shownXuid = 0;
};

// The feedback hook is a plain function without a context argument, so its record has to be
// global; SetUp empties it for the next test.
std::vector<int32_t> gFeedback;
void RecordFeedback(int32_t id, int32_t) { gFeedback.push_back(id); }

// The online state, command object, profile handler and panel are members here, and the globals
// point straight into the fixture. They must therefore be cleared before the fixture goes away.
class FrontEndScreenTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    task_ = manager_test::CreateRestingHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    gFrontEndState = &online_;
    gFrontEndCommandObject = &command_;
    gFeedback.clear();
  }
  void TearDown() override {
    RemoveFeedback();
    gFrontEndCommandObject = nullptr;
    gFrontEndState = nullptr;
    SetGlobalContextEntry(nullptr);
    // The handler in use may be the profile_ member, which does not come from the manager's heap.
    // It is detached first so that destroying the manager cannot reach it.
    if (gProfileManager != nullptr) {
      gProfileManager->handler = nullptr;
      DestroyProfileManager();
    }
    ManagerFixture::TearDown();
  }
  // A hub request moves forward through both objects: the hub's own frame and the task's state
  // machine. Running one without the other would not carry a request to its answer.
  void HubFrame() {
    gRequestHub->ObjectFrameRun();
    task_->stateMachine.FrameRun();
  }
  // Shows the hub's request and answers it with the choice.
  void AnswerHub(int32_t choice) {
    // Hub state 2 is where the choice can be given and state 5 is where the answer has arrived.
    // Both loops stop after 1000 frames, so a hub that gets stuck makes the test's later checks
    // fail instead of hanging the run.
    for (int i = 0; i < 1000 && gRequestHub->state != 2; ++i) HubFrame();
    SetServiceChoice(choice);
    PumpServiceWait(gRequestHub, 1);
    for (int i = 0; i < 1000 && gRequestHub->state != 5; ++i) HubFrame();
  }
  void UseProfile() {
    CreateProfileManager(0, 0, 0, GetThreadHeap());
    ASSERT_NE(gProfileManager, nullptr);
    // The manager comes with a handler of its own. It is freed before its pointer is overwritten,
    // or nothing would own it any more.
    DeleteHeapObject(gProfileManager->handler, 1);
    gProfileManager->handler = &profile_;
  }
  GameRootPart* Part() { return GetGameRootPart(); }
  // The screen at the idle code, active.
  static void MakeIdle(FrontEndScreen& s) {
    // Both halves matter: the object state decides what a frame does, and replacing the held code
    // 1 with the idle code (10) lets the screen accept new steps.
    SetObjectActive(&s);
    s.HoldCode(fd::kStepIdle);
  }

  TaskHMCl* task_ = nullptr;
  FrontEndState online_{1};
  FrontEndCommandObject command_;
  ScriptedProfile profile_;
  ListStatePanel panel_{3};
};

// stepHeld = 1 marks a code as held, which is what makes PostScreenCode refuse another one.
TEST_F(FrontEndScreenTest, ANewScreenHoldsCode1InState0) {
  ProbeScreen s(&panel_, 0, 0);
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(s.stepCode, fd::kStepFirst);
  EXPECT_EQ(s.stepHeld, 1);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.choiceLeaveStep, ChoiceLeaveStep::kNone);
  EXPECT_EQ(s.backLeaveStep, BackLeaveStep::kNone);
  EXPECT_EQ(s.standardScreen, 1);
  EXPECT_EQ(s.GetScreenParam(), 7);
  EXPECT_EQ(s.recordCheck, 0);
  // State 0 runs the step dispatch: code 1's handler opens the screen.
  s.ObjectFrameRun();
  EXPECT_EQ(s.code1Runs, 1);
  RecordPageScreen r;
  EXPECT_EQ(r.standardScreen, 0);
}

TEST_F(FrontEndScreenTest, PanelCloseModes) {
  struct Case {
    int32_t mode, onBack, onChoice;
  };
  // Modes 0 to 3 act as two bits, 1 for closing on a choice and 2 for closing on back, so mode 3
  // closes on both. Mode 4 has neither bit and closes on neither.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 1, 0}, Case{3, 1, 1}, Case{4, 0, 0}}) {
    ProbeScreen s(&panel_, 0, c.mode);
    EXPECT_EQ(s.closePanelOnBack, c.onBack) << c.mode;
    EXPECT_EQ(s.closePanelOnChoice, c.onChoice) << c.mode;
    // The cases share one panel, so it is opened again before each leave; a closing state seen
    // afterwards comes from this screen.
    SetListStateArg(&panel_, 16001);
    s.LeaveScreenBack();
    EXPECT_EQ(panel_.state == ListStatePanel::kClosing, c.onBack == 1) << c.mode;
    CloseListStatePanel(&panel_);
  }
  // A variant screen never closes the panel on leaving.
  ProbeScreen v(&panel_, 1, 3);
  // Mode 3 would close the panel on both ways out of a standard screen, so here it is the variant
  // alone that keeps it open.
  SetListStateArg(&panel_, 16001);
  v.LeaveScreenBack();
  EXPECT_NE(panel_.state, ListStatePanel::kClosing);
}

// The two entry points differ over a held code. RequestScreenCode still accepts when the held code
// is idle, while PostScreenCode refuses even then.
TEST_F(FrontEndScreenTest, RequestingAndPostingCodes) {
  ProbeScreen s(nullptr, 0, 0);
  EXPECT_EQ(s.RequestScreenCode(12), 0);  // code 1 held
  s.HoldCode(fd::kStepIdle);
  EXPECT_EQ(s.RequestScreenCode(12), 1);
  EXPECT_EQ(s.stepCode, fd::kStepMessageGone);

  struct Case {
    int32_t from, to, accepted, leaveStep;
  };
  // From 9 the screen moves on without LeaveStep, but from 10, 14, 17 and 36 LeaveStep runs first.
  // Codes 15, 16 and 37 cannot be left by a post, 0 and -1 are no starting point, and posting the
  // current code again (9 to 9) is refused.
  for (const Case& c : {Case{9, 8, 1, 0}, Case{9, 9, 0, 0}, Case{9, 12, 1, 0}, Case{10, 3, 1, 1},
                        Case{14, 40, 1, 1}, Case{15, 10, 0, 0}, Case{16, 10, 0, 0}, Case{17, 2, 1, 1},
                        Case{36, 10, 1, 1}, Case{37, 10, 0, 0}, Case{0, 7, 0, 0}, Case{-1, 10, 0, 0}}) {
    s.stepCode = c.from;
    // The hold is dropped by hand so that acceptance depends on the two codes alone. An accepted
    // post sets it again, and a refused one leaves it at 0.
    s.stepHeld = 0;
    s.leaveSteps = 0;
    EXPECT_EQ(s.PostScreenCode(c.to), c.accepted) << c.from << "->" << c.to;
    EXPECT_EQ(s.stepCode, c.accepted ? c.to : c.from);
    EXPECT_EQ(s.stepHeld, c.accepted);
    EXPECT_EQ(s.leaveSteps, c.leaveStep);
  }
  s.HoldCode(fd::kStepIdle);
  EXPECT_EQ(s.PostScreenCode(12), 0);  // held
}

TEST_F(FrontEndScreenTest, DispatcherBuiltInCodes) {
  ProbeScreen s(nullptr, 0, 2);
  SetObjectActive(&s);
  s.HoldCode(fd::kStepBackAfterNotice);
  // One dispatch both starts the leave and puts the idle code back. If the old code stayed, the
  // next dispatch would meet it again.
  DispatchStepCode(&s);
  EXPECT_EQ(s.state, 4);
  EXPECT_EQ(s.exitCode, screen_exit::kBack);
  EXPECT_EQ(s.stepCode, fd::kStepIdle);  // the same frame

  ProbeScreen t(nullptr, 0, 0);
  SetObjectActive(&t);
  // These three codes share one outcome: ResumeStep runs and the screen returns to idle, which
  // makes three resumes in all.
  for (int32_t code : {12, 43, 45}) {
    t.HoldCode(code);
    DispatchStepCode(&t);
    EXPECT_EQ(t.stepCode, fd::kStepIdle) << code;
  }
  EXPECT_EQ(t.resumes, 3);
  // None of these moves the screen: the dispatcher leaves the code as it was, for negative values
  // as well.
  for (int32_t code : {46, -5, 0, 7}) {
    t.HoldCode(code);
    DispatchStepCode(&t);
    EXPECT_EQ(t.stepCode, code);
  }
}

// Follows choiceLeaveStep from the ready test through StartLeaving and the closing curve to state
// 5, where IsScreenDone begins to answer 1 after a few frames.
TEST_F(FrontEndScreenTest, LeavingWithAChoiceRunsToTheDoneTest) {
  ProbeScreen s(&panel_, 0, 1);
  MakeIdle(s);
  s.ready = 0;
  s.LeaveScreenWithChoice();
  EXPECT_EQ(s.exitCode, screen_exit::kChoice);
  // 9 is a marker. A second start would write kChoice over it, so its survival shows that the
  // second call did nothing.
  s.exitCode = 9;
  s.LeaveScreenWithChoice();  // once started it cannot start again
  EXPECT_EQ(s.exitCode, 9);
  s.exitCode = screen_exit::kChoice;
  s.ObjectFrameRun();
  EXPECT_EQ(s.choiceLeaveStep, ChoiceLeaveStep::kAwaitReady);
  s.ObjectFrameRun();
  EXPECT_EQ(s.choiceLeaveStep, ChoiceLeaveStep::kAwaitReady);  // not ready
  s.ready = 1;
  // Two frames carry the screen past the ready test and through StartLeaving, which runs once, to
  // the wait for the curve.
  s.ObjectFrameRun();
  s.ObjectFrameRun();
  EXPECT_EQ(s.choiceLeaveStep, ChoiceLeaveStep::kAwaitAnimation);
  EXPECT_EQ(s.startLeavings, 1);
  s.ObjectFrameRun();
  EXPECT_EQ(s.choiceLeaveStep, ChoiceLeaveStep::kAwaitAnimation);  // the curve runs
  // The closing curve is finished by hand, since the leave waits on this flag and not on a number
  // of frames.
  s.params.elements[0].finished = 1;
  s.ObjectFrameRun();
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 5);
  // The job part goes off first, then the frames count.
  EXPECT_EQ(IsScreenDone(&s), 0);
  // The first frame in state 5 switches the job part off and counts nothing. The next three frames
  // bring frameCounter to 3, and by then the screen reports itself done.
  s.ObjectFrameRun();
  EXPECT_EQ(s.ManagerJobPart::enabled.load(), 0u);
  EXPECT_EQ(s.frameCounter, 0);
  for (int i = 0; i < 3; ++i) s.ObjectFrameRun();
  EXPECT_EQ(s.frameCounter, 3);
  EXPECT_EQ(IsScreenDone(&s), 1);
}

// When the library's user is in a session, leaving back first runs a record command, and
// StartLeaving has to wait until that command has finished or failed.
TEST_F(FrontEndScreenTest, LeavingBackWithTheRecordCommand) {
  struct Case {
    uint32_t session;
    int32_t earlierExit, panelText, exitCode;
  };
  // The library's user is in a session; its leave waits for user 0's
  // request slot, held here by an earlier request.
  online_test::LibraryInSession library(1);
  // Finishes requests until user 0's slot is free. The limit of 8 keeps a slot that never frees
  // from looping for ever.
  auto releaseSlot = [] {
    for (int i = 0; i < 8 && IsUserSlotBusy(0) != 0; ++i) FinishUserRequest(0);
  };
  // The session word selects both the panel text and the exit code. In the third case kBackPlain
  // is already set, so the record text still shows but the exit code is kept.
  for (const Case& c : {Case{0, 0, fd::kPanelTextRecord, screen_exit::kRecord},
                        Case{1, 0, fd::kPanelTextRecordSession, screen_exit::kRecordSession},
                        Case{0, screen_exit::kBackPlain, fd::kPanelTextRecord, screen_exit::kBackPlain}}) {
    releaseSlot();
    // Takes the slot on purpose, so the screen's first attempt at the record pick is refused and
    // the retry can be seen.
    ASSERT_EQ(BeginLeaveRequestB(&online_), 1u);
    Part()->words[GameRootPart::kOperationVariant] = c.session;
    ProbeScreen s(&panel_, 0, 0);
    MakeIdle(s);
    s.LeaveScreenBack();
    // Written after LeaveScreenBack, because that call sets an exit code of its own.
    if (c.earlierExit != 0) s.exitCode = c.earlierExit;
    s.ObjectFrameRun();
    s.ObjectFrameRun();
    EXPECT_EQ(s.backLeaveStep, BackLeaveStep::kStartRecordPick);
    s.ObjectFrameRun();
    EXPECT_EQ(s.backLeaveStep, BackLeaveStep::kStartRecordPick);  // refused: tried again next frame
    releaseSlot();
    s.ObjectFrameRun();
    EXPECT_EQ(s.backLeaveStep, BackLeaveStep::kAwaitRecordPick);
    EXPECT_EQ(panel_.value, c.panelText);
    EXPECT_EQ(s.exitCode, c.exitCode);
    s.ObjectFrameRun();
    EXPECT_EQ(s.backLeaveStep, BackLeaveStep::kAwaitRecordPick);  // running
    // The sign of pending carries the outcome: 0 is finished, a negative value is failed and a
    // positive value is still running.
    command_.pending = 0;
    s.ObjectFrameRun();
    EXPECT_EQ(s.backLeaveStep, BackLeaveStep::kStartLeaving);
    CloseListStatePanel(&panel_);
  }
  // A failed record command leaves too.
  ProbeScreen f(nullptr, 0, 0);
  MakeIdle(f);
  // Enters the leave in the middle, at the wait for the command, so the failure path is tested
  // without the steps before it.
  f.backLeaveStep = BackLeaveStep::kAwaitRecordPick;
  SetObjectClosingDismissed(&f);
  command_.pending = -1;
  f.ObjectFrameRun();
  EXPECT_EQ(f.backLeaveStep, BackLeaveStep::kStartLeaving);
  // Without a session of the library's user the record steps are skipped.
  library.SetState(0);
  ProbeScreen g(nullptr, 0, 0);
  MakeIdle(g);
  g.LeaveScreenBack();
  // The same two frames that reached kStartRecordPick above now reach kStartLeaving, and the exit
  // code stays at the plain kBack.
  g.ObjectFrameRun();
  g.ObjectFrameRun();
  EXPECT_EQ(g.backLeaveStep, BackLeaveStep::kStartLeaving);
  EXPECT_EQ(g.exitCode, screen_exit::kBack);
}

TEST_F(FrontEndScreenTest, ServiceMessageWaitsForTheHub) {
  ProbeScreen s(&panel_, 0, 0);
  MakeIdle(s);
  // With the message code itself held, StartServiceMessage answers 0. Back at idle the same call
  // is accepted.
  s.HoldCode(fd::kStepServiceMessage);
  EXPECT_EQ(s.StartServiceMessage(30300, 1), 0);
  s.HoldCode(fd::kStepIdle);
  ASSERT_EQ(s.StartServiceMessage(30300, 1), 1);
  EXPECT_EQ(gRequestHub->textId, 30300);
  EXPECT_EQ(gRequestHub->opKind, 1);
  EXPECT_EQ(s.leaveSteps, 1);
  ASSERT_EQ(IsServiceMessageShowing(), 1);
  DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, fd::kStepServiceMessage);
  // Ends the message as if its time had run out. The way back takes two dispatches: one notices
  // that the message is gone, the next resumes the screen and returns it to idle.
  gRequestHub->remainingTime = 0;
  DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, fd::kStepMessageGone);
  DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, fd::kStepIdle);
  EXPECT_EQ(s.resumes, 1);
}

TEST_F(FrontEndScreenTest, NoticeThenBackAndThenLeave) {
  struct Case {
    const char* name;
    // Code 23 is a command wait. ShowNoticeThenBack has to take over from such a code because it
    // also reports commands that failed.
    int32_t heldCode;  // -1: none held
    int32_t (FrontEndScreen::*show)(int32_t textId);
    int32_t textId;
    int32_t exitCode;
  };
  const Case cases[] = {
      {"back, replacing a held code", 23, &FrontEndScreen::ShowNoticeThenBack, 30400, screen_exit::kBack},
      {"leave", -1, &FrontEndScreen::ShowNoticeThenLeave, 30401, screen_exit::kAfterNotice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeScreen s(nullptr, 0, 0);
    MakeIdle(s);
    if (c.heldCode >= 0) s.HoldCode(c.heldCode);
    ASSERT_EQ((s.*c.show)(c.textId), 1);
    gRequestHub->remainingTime = 0;
    // The first dispatch sees that the notice is gone and enters the follow-up code, and the
    // second runs that code. Both ways end in state 4 and differ in the exit code.
    DispatchStepCode(&s);
    DispatchStepCode(&s);
    EXPECT_EQ(s.state, 4);
    EXPECT_EQ(s.exitCode, c.exitCode);
    EXPECT_EQ(s.stepCode, fd::kStepIdle);
  }
}

TEST_F(FrontEndScreenTest, ScreenNoticesByReason) {
  // Reasons 0 to 5 index the text table. Reason 6 lies just past its end: the notice step is still
  // entered, but no text is taken from the table.
  for (uint32_t reason = 0; reason < 7; ++reason) {
    ProbeScreen s(nullptr, 0, 0);
    MakeIdle(s);
    // Cleared first, so that the 0 expected for reason 6 cannot be confused with a text left by
    // reason 5.
    gRequestHub->textId = 0;
    ASSERT_EQ(s.ShowScreenNotice(reason), 1);
    EXPECT_EQ(s.stepCode, fd::kStepScreenNotice);
    EXPECT_EQ(s.leaveSteps, 1);
    EXPECT_EQ(gRequestHub->textId, reason < 6 ? fd::kScreenNoticeTexts[reason] : 0) << reason;
    gRequestHub->remainingTime = 0;
    ResetRequestHub(gRequestHub);
  }
}

TEST_F(FrontEndScreenTest, CheckFlowOpensThePanelAndPostsCommand15) {
  // The flag changes nothing but the panel text among the values checked here; the value 44 and
  // the command are the same for both.
  for (int32_t flag : {0, 1}) {
    ProbeScreen s(&panel_, 0, 0);
    MakeIdle(s);
    ASSERT_EQ(s.StartCheckFlow(44, flag), 1);
    EXPECT_EQ(s.stepCode, fd::kStepCheckFlowWait);
    EXPECT_EQ(panel_.value, flag != 0 ? fd::kPanelTextCheck : fd::kPanelTextCheckPlain);
    EXPECT_EQ(online_.choiceValue, 44);
    EXPECT_EQ(command_.command, frontend_command::kListDone);
    CloseListStatePanel(&panel_);
  }
}

TEST_F(FrontEndScreenTest, ConfirmQuestionAndItsAnswers) {
  RecordPageScreen v;
  MakeIdle(v);
  online_test::LibraryInSession library(1);
  // A variant screen is refused the question, whatever the session state; the standard screens
  // below may ask it.
  EXPECT_EQ(v.AskConfirmQuestion(), 0);

  for (int32_t choice : {1, 0}) {
    ProbeScreen s(nullptr, 0, 0);
    MakeIdle(s);
    ASSERT_EQ(s.AskConfirmQuestion(), 1);
    EXPECT_EQ(gRequestHub->textId, fd::kQuestionConfirm);
    DispatchStepCode(&s);
    EXPECT_EQ(s.stepCode, fd::kStepConfirmQuestion);  // no answer yet
    AnswerHub(choice);
    DispatchStepCode(&s);
    // Answer 1 calls LeaveScreen and returns to idle (10). Answer 0 goes on to code 34 without
    // that call.
    EXPECT_EQ(s.stepCode, choice == 1 ? 10 : 34);
    EXPECT_EQ(s.screenLeaves, choice == 1 ? 1 : 0);
    // The hub outlives the screen, so its answered request is cleared before the next one is
    // asked.
    ResetRequestHub(gRequestHub);
  }
}

// CheckProfileNotice answers 0 when no notice is due. Its 1 covers three cases: already shown, due
// but waiting, and shown by this call.
TEST_F(FrontEndScreenTest, ProfileNoticeShownOnce) {
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  Part()->words[GameRootPart::kNoticeShownFlag] = 1;
  EXPECT_EQ(s.CheckProfileNotice(), 1);
  EXPECT_EQ(gRequestHub->remainingTime, 0);
  Part()->words[GameRootPart::kNoticeShownFlag] = 0;
  EXPECT_EQ(s.CheckProfileNotice(), 0);  // no notice
  // A notice is due once the state word is 4 and the notice word is set. Showing it raises the
  // shown flag, which sends later calls down the first path.
  online_.stateWord = 4;
  online_.noticeWord = 5;
  EXPECT_EQ(s.CheckProfileNotice(), 1);  // not interruptible: waits
  EXPECT_EQ(s.stepCode, fd::kStepIdle);
  s.interruptible = 1;
  EXPECT_EQ(s.CheckProfileNotice(), 1);
  EXPECT_EQ(s.stepCode, fd::kStepProfileNotice);
  EXPECT_EQ(gRequestHub->textId, fd::kNoticeProfile);
  EXPECT_EQ(Part()->words[GameRootPart::kNoticeShownFlag], 1u);
}

TEST_F(FrontEndScreenTest, SignInChangeStopsThePolls) {
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  s.interruptible = 1;
  Part()->words[GameRootPart::kSignInChangeFlag] = 1;
  // interruptQueries staying at 0 shows that the polls were not reached at all, not merely that
  // they were answered with a refusal.
  s.ObjectFrameRun();
  EXPECT_EQ(s.interruptQueries, 0);
  Part()->words[GameRootPart::kSignInChangeFlag] = 0;
  // An online failure notice once the layer is ready.
  gOnlineLayer = nullptr;
  // The screen is asked whether it may be interrupted, but without a layer there is no failure to
  // report, so it stays idle.
  s.ObjectFrameRun();
  EXPECT_EQ(s.interruptQueries, 1);
  EXPECT_EQ(s.stepCode, fd::kStepIdle);
}

// The online failure notice comes when the layer has lost the active
// user's online sign-in, not while it merely runs.
TEST_F(FrontEndScreenTest, TheFailureNoticeComesOnlyWithTheLayersLostSignIn) {
  OnlineLayer layer;
  gOnlineLayer = &layer;
  layer.state = kLayerActive;
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  s.interruptible = 1;
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fd::kStepIdle);
  EXPECT_EQ(Part()->words[GameRootPart::kFailureNoticeFlag], 0u);
  // The layer state stays kLayerActive, so the error word alone makes the difference between this
  // frame and the one before.
  layer.error = 1;
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fd::kStepFailureNotice);
  EXPECT_EQ(gRequestHub->textId, fd::kNoticeFailure);
  EXPECT_EQ(Part()->words[GameRootPart::kFailureNoticeFlag], 1u);
  // The layer is a local object, so the global must let go of it before the test returns.
  gOnlineLayer = nullptr;
}

TEST_F(FrontEndScreenTest, CommandFailuresByClass) {
  // State word 4 makes the stored outcome count. Without it the failure is classed as not ready,
  // as in the next test.
  online_.stateWord = 4;
  online_.outcomes[0].message = 30450;
  struct Case {
    int32_t error, code;
    uint32_t failureFlag;
    int32_t hubText;
  };
  // Error words 1..5 give classes 1..5; 0 (class 0) moves nothing.
  for (const Case& c :
       {Case{1, 10, 0, 0}, Case{2, 8, 1, 30450}, Case{3, 13, 0, 30450}, Case{4, 31, 0, fd::kNoticeJoinFailed},
        Case{5, 30, 0, fd::kQuestionEntry}, Case{0, 17, 0, 0}}) {
    // The flag and the hub are shared by all cases, so a value left by one would spoil the check
    // of the next.
    Part()->words[GameRootPart::kFailureNoticeFlag] = 0;
    ResetRequestHub(gRequestHub);
    gRequestHub->textId = 0;
    online_.outcomes[0].outcomeClass = uint32_t(c.error);
    ProbeScreen s(nullptr, 0, 0);
    MakeIdle(s);
    s.HoldCode(fd::kStepCommandWaitA);
    command_.pending = -1;
    DispatchStepCode(&s);
    EXPECT_EQ(s.stepCode, c.code) << c.error;
    EXPECT_EQ(Part()->words[GameRootPart::kFailureNoticeFlag], c.failureFlag) << c.error;
    EXPECT_EQ(gRequestHub->textId, c.hubText) << c.error;
  }
  // A finished command enters the next code.
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  // Each wait code is followed by the code that handles its result: with pending at 2 the screen
  // stays at 17, and with pending at 0 it goes to 18.
  for (int32_t code : {17, 19, 21, 23, 25}) {
    s.HoldCode(code);
    command_.pending = 2;
    DispatchStepCode(&s);
    EXPECT_EQ(s.stepCode, code);
    command_.pending = 0;
    DispatchStepCode(&s);
    EXPECT_EQ(s.stepCode, code + 1);
  }
}

TEST_F(FrontEndScreenTest, AFailureThatMovesNothingIsGivenUpInTime) {
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  s.HoldCode(fd::kStepCommandWaitA);
  command_.pending = -1;  // the layer is not ready: class 6
  // The screen tolerates kFailureReroutesMax dispatches that lead nowhere. One more gives up, so a
  // failure nobody handles cannot hold the player on the screen for ever.
  for (int32_t i = 0; i < fd::kFailureReroutesMax; ++i) DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, fd::kStepCommandWaitA);
  DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, fd::kStepNoticeThenBack);  // the notice, then back
  EXPECT_EQ(gRequestHub->textId, fd::kFailureTextNotReady);
}

// For class 2 the code change has to succeed before anything is shown. If the notice or flag came
// first, a refused change would leave a message with no step waiting for it.
TEST_F(FrontEndScreenTest, Class2WithARefusedPostIssuesNothing) {
  online_.stateWord = 4;
  online_.outcomes[0].outcomeClass = 2;
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  s.stepCode = fd::kStepNoticeThenLeave;  // a code PostScreenCode refuses to leave
  s.HandleCommandFailure();
  // MakeIdle left the code held and HandleCommandFailure released it, so the refusal comes from
  // the current code and not from the hold.
  EXPECT_EQ(s.stepHeld, 0);
  EXPECT_EQ(s.stepCode, fd::kStepNoticeThenLeave);
  EXPECT_EQ(gRequestHub->remainingTime, 0);
  EXPECT_EQ(Part()->words[GameRootPart::kFailureNoticeFlag], 0u);
}

TEST_F(FrontEndScreenTest, PlayerInterfaceStaysOpenUntilClosed) {
  UseProfile();
  online_test::InstalledLobby table;
  table.lobby.localUserSlot = 1;
  table.Join(1, "", 1);
  table.SetUserId(1, 0xE0001);
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  // Slot 0 was never joined, so there is no user whose profile could be opened.
  EXPECT_EQ(s.BeginPlayerUiForUser(0), 0);  // not listed
  // The table's own user needs no profile-viewing privilege.
  ASSERT_EQ(s.BeginPlayerUiForUser(1), 1);
  EXPECT_EQ(profile_.shownXuid, 0xE0001u);
  EXPECT_EQ(s.stepCode, fd::kStepPlayerUi);
  profile_.uiShowing = 1;
  for (int i = 0; i < 3; ++i) s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fd::kStepPlayerUi);
  profile_.uiShowing = 0;
  // Closing takes two frames: the first notices that the interface has gone and changes the code,
  // the second runs that code's handler.
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fd::kStepPlayerUiClosed);
  s.ObjectFrameRun();
  EXPECT_EQ(s.code39Runs, 1);
}

TEST_F(FrontEndScreenTest, ProfileRequest42ByVariantAndParty) {
  UseProfile();
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  // The variant screen sends the session request directly, without looking at the party, which is
  // why partyQueries stays at 0.
  s.screenVariant = 1;
  profile_.requestA = 1;
  ASSERT_EQ(s.BeginProfileArgRequestA(2), 1);
  EXPECT_EQ(s.stepCode, fd::kStepProfileRequestA);
  EXPECT_EQ(profile_.partyQueries, 0);

  s.HoldCode(fd::kStepIdle);
  s.screenVariant = 0;
  ASSERT_EQ(s.BeginProfileArgRequestA(2), 1);  // a party of one: straight to the friends screen
  EXPECT_EQ(profile_.partyActions, 0);
  EXPECT_EQ(profile_.friendsCalls, 1);

  s.HoldCode(fd::kStepIdle);
  // With three in the party and one in the session, the request for the others is sent instead. It
  // opens no interface to wait for, so the screen stays idle and LeaveStep does not run.
  profile_.partyMembers = 3;
  profile_.partyAnswer = 1;
  const int32_t leaves = s.leaveSteps;
  ASSERT_EQ(s.BeginProfileArgRequestA(2), 1);
  EXPECT_EQ(s.stepCode, fd::kStepIdle);
  EXPECT_EQ(s.leaveSteps, leaves);

  profile_.partyMembers = 1;
  // A refused friends screen must leave the step as it was, both code and hold, or the screen
  // would wait for an interface that never opened.
  profile_.friendsAnswer = 0;
  EXPECT_EQ(s.BeginProfileArgRequestA(2), 0);
  EXPECT_EQ(s.stepCode, fd::kStepIdle);
  EXPECT_EQ(s.stepHeld, 1);
}

TEST_F(FrontEndScreenTest, SelectionMovesThroughTheAttachedList) {
  SetUpFeedback(RecordFeedback);
  ProbeScreen s(nullptr, 0, 0);
  s.ListenerFrame();
  EXPECT_EQ(s.selectionReads, 0);  // no list: no selection asked
  SelectableItemList list(4, 0);
  // ValidateSelection looks for the next item in this list of four, starting from the index it is
  // given.
  s.attachedList = &list;
  s.chosen = 1;
  s.buttonMask = 0xF;
  // Two direction bits together still make one step, from 1 to 2, and one feedback call.
  s.moved = 0x2 | 0x8;
  EXPECT_EQ(s.ValidateSelection(1), 2);
  EXPECT_EQ(gFeedback.size(), 1u);
  s.moved = 0x1;
  EXPECT_EQ(s.ValidateSelection(1), 0);
  // An unchanged answer gives no feedback.
  for (int32_t i = 0; i < 4; ++i) SetItemState(&list, i, 3);
  gFeedback.clear();
  // With all four items in state 3 the move finds nowhere to land, so the old index comes back and
  // no sound or other feedback is triggered.
  EXPECT_EQ(s.ValidateSelection(1), 1);
  EXPECT_TRUE(gFeedback.empty());
  s.moved = 0;
  EXPECT_EQ(s.ValidateSelection(3), 3);
}

TEST_F(FrontEndScreenTest, SettlingBeforeDrawing) {
  ProbeScreen s(nullptr, 0, 0);
  s.frameCounter = 5;
  // Code 1 keeps the screen unsettled, and the counter must survive that answer. Settling resets
  // it to 0.
  EXPECT_EQ(s.CheckScreenSettled(), 0);  // code 1
  EXPECT_EQ(s.frameCounter, 5);
  s.HoldCode(fd::kStepIdle);
  s.params.elements[0].current = 1.0f;
  s.params.elements[0].target = 1.0f;
  s.params.elements[0].finished = 1;
  EXPECT_EQ(s.CheckScreenSettled(), 1);
  EXPECT_EQ(s.frameCounter, 0);
}

TEST_F(FrontEndScreenTest, ARecordPageAsksForTheProfileNotice) {
  // The session has to exist before the screen is built, because the constructor decides
  // recordCheck.
  online_test::LibraryInSession library(1);
  RecordPageScreen r;
  EXPECT_EQ(r.recordCheck, 1);
  MakeIdle(r);
  r.interruptible = 1;
  online_.stateWord = 4;
  online_.noticeWord = 7;
  r.ObjectFrameRun();
  EXPECT_EQ(r.stepCode, fd::kStepProfileNotice);
  EXPECT_EQ(r.leaveSteps, 2);  // leaving code 10, then the new step
  // With the failure notice raised only the follow-up runs.
  Part()->words[GameRootPart::kFailureNoticeFlag] = 1;
  RecordPageScreen q;
  MakeIdle(q);
  q.interruptible = 1;
  q.ObjectFrameRun();
  EXPECT_EQ(q.stepCode, fd::kStepFailureNotice);
  // The record flag makes the record check unnecessary.
  Part()->words[GameRootPart::kRecordFlag] = 1;
  // A new screen is needed to see the record flag take effect, since recordCheck is set during
  // construction.
  RecordPageScreen p;
  EXPECT_EQ(p.recordCheck, 0);
}

TEST_F(FrontEndScreenTest, AProfileSwapOnTheActiveControllerReachesTheScreen) {
  zorn::xapi::ResetConfigForTests();
  zorn::xapi::SetSigninState(0, eXUserSigninState_SignedInLocally);
  CreateProfileManager(0, 12, 5, GetThreadHeap());
  ASSERT_NE(gProfileManager, nullptr);
  // The first update takes in the profile present at the start. Clearing the flag afterwards means
  // that a 1 seen later comes from the swap.
  UpdateProfileManager(gProfileManager);
  Part()->words[GameRootPart::kSignInChangeFlag] = 0;
  ProbeScreen s(nullptr, 0, 0);
  MakeIdle(s);
  s.interruptible = 1;
  // The screen waits at code 9 while a message is shown.
  IssueServiceRequest(30300, nullptr);
  ASSERT_EQ(IsServiceMessageShowing(), 1);
  s.HoldCode(fd::kStepProfileNotice);
  // Another profile takes controller 0.
  zorn::xapi::SetUserXuid(0, 0x0009000000000777ull);
  zorn::xapi::PostNotification(XN_SYS_SIGNINCHANGED, 0);
  UpdateProfileManager(gProfileManager);
  ASSERT_EQ(Part()->words[GameRootPart::kSignInChangeFlag], 1u);
  // The sign-in change outranks the message still on show: the screen drops its wait in this frame
  // and skips the notice polls.
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fd::kStepIdle);  // the wait was abandoned
  EXPECT_EQ(s.interruptQueries, 0);
  DestroyProfileManager();
  zorn::xapi::ResetConfigForTests();
}

// The navigation part listens only while the screen is active: not while
// it waits at its first step or opens, from the frame it is active, and no
// more once it leaves.
TEST_F(FrontEndScreenTest, TheScreenListensOnlyWhileActive) {
  ProbeScreen s(nullptr, 0, 0);
  s.ObjectFrameRun();  // state 0, code 1
  EXPECT_EQ(s.listenState, 0);
  SetObjectOpening(&s);
  s.ObjectFrameRun();
  EXPECT_EQ(s.listenState, 0);
  SetObjectActive(&s);
  s.ObjectFrameRun();
  EXPECT_EQ(s.listenState, 1);
  // Listening already: the next frames leave it as the input update set it.
  s.listenState = 2;
  // A frame that switched listening on every time would turn this 2 back into 1.
  s.ObjectFrameRun();
  EXPECT_EQ(s.listenState, 2);
  // A screen that switches its input off while active keeps it off.
  s.StopListening();
  s.ObjectFrameRun();
  EXPECT_EQ(s.listenState, 0);
  // Covers both ways out, 3 by a choice and 4 by back, since each has its own leaving steps.
  for (int32_t leave : {3, 4}) {
    ProbeScreen t(nullptr, 0, 0);
    MakeIdle(t);
    t.ObjectFrameRun();
    ASSERT_EQ(t.listenState, 1);
    if (leave == 3) {
      t.LeaveScreenWithChoice();
    } else {
      t.LeaveScreenBack();
    }
    t.ObjectFrameRun();
    EXPECT_EQ(t.listenState, 0) << leave;
  }
}

}  // namespace
