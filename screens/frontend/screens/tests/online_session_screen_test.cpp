#include <string>
#include <utility>
#include <vector>

#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/frontend/screens/tests/online_session_screen_fixture.h"

namespace {

TEST_F(OnlineSessionScreenTest, ConstructionWritesTheModeAndMakesItsPanels) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  EXPECT_EQ(s.sessionState, fd::kSessionStateOpenRecordScreen);
  EXPECT_EQ(s.sessionSubState, 0);
  EXPECT_EQ(s.routeKind, 0);
  EXPECT_EQ(s.screenVariant, 2);
  EXPECT_EQ(table_.lobby.identityGate, 2u);  // the session mode word
  EXPECT_EQ(GetStepCode(&s), fd::kStepFirst);
  EXPECT_EQ(s.buttonMask, fd::kSessionScreenButtons);
  EXPECT_NE(s.timedPanel, nullptr);
  EXPECT_NE(s.fadePanel, nullptr);
  EXPECT_NE(s.sessionCaption, nullptr);
  EXPECT_NE(s.busyIndicator, nullptr);
  // No input before the first session state has passed.
  EXPECT_EQ(s.IsInterruptible(), 0);
}

TEST_F(OnlineSessionScreenTest, ConstructionWithoutATableStillBuildsTheScreen) {
  SetGlobalContextEntry(nullptr);
  OnlineSessionScreen s(nullptr, nullptr, 1);
  EXPECT_EQ(s.screenVariant, 1);
  EXPECT_EQ(GetStepCode(&s), fd::kStepFirst);
}

struct RouteCase {
  int32_t sessionState;
  uint32_t sessionFlag;
  int32_t counts[2];
  int32_t variant;
  bool waiting;
  int32_t partyOutside;
  int32_t expected;  // 0: no request
};

TEST_F(OnlineSessionScreenTest, RouteByStateFlagsCountsAndMode) {
  const RouteCase cases[] = {
      {16, 1, {1, 2}, 2, true, 1, fd::kSessionRouteMatch},
      {34, 0, {2, 2}, 4, false, 0, fd::kSessionRouteMatch},
      {11, 0, {2, 2}, 1, true, 0, fd::kSessionRouteWaitOthers},
      {12, 1, {1, 2}, 2, false, 1, fd::kSessionRouteWaitOthers},
      {13, 1, {1, 2}, 4, true, 0, fd::kSessionRouteWaitOthers},
      {0, 0, {1, 2}, 2, true, 1, fd::kSessionRouteAllWaiting},
      {10, 1, {2, 2}, 2, false, 1, fd::kSessionRouteAll},
      {14, 1, {1, 2}, 1, true, 0, fd::kSessionRouteSoloWaiting},
      {15, 1, {1, 2}, 1, false, 0, fd::kSessionRouteSolo},
      {5, 1, {1, 2}, 2, true, 1, fd::kSessionRoutePartyOutsideWaiting},
      {5, 1, {1, 2}, 2, true, 0, fd::kSessionRoutePartyWaiting},
      {5, 1, {1, 2}, 3, false, 1, fd::kSessionRoutePartyOutside},
      {5, 1, {1, 2}, 3, false, 0, fd::kSessionRouteParty},
      {5, 1, {1, 2}, 4, true, 1, 0},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.sessionState << " variant " << c.variant);
    OnlineSessionScreen s(nullptr, nullptr, c.variant);
    SetSessionFlag(c.sessionFlag);
    table_.SetCounts(uint32_t(c.counts[0]), uint32_t(c.counts[1]));
    gPlayerRecordSession->state = c.waiting ? PlayerRecordSession::kWaitEntryReset : 0;
    s.sessionState = c.sessionState;
    s.partyOutsideSession = c.partyOutside;
    task_->stateMachine.currentState = 0;
    task_->stateMachine.settledState = 0;
    s.UpdateSessionRoute();
    EXPECT_EQ(Routed(), c.expected);
  }
}

TEST_F(OnlineSessionScreenTest, PartyOutsideTheSession) {
  {
    // Mode 1 never asks the profile manager.
    UseProfile();
    profile_.members = 4;
    profile_.inSession = 1;
    OnlineSessionScreen s(nullptr, nullptr, 1);
    EXPECT_EQ(s.HasPartyOutsideSession(), 0);
    EXPECT_EQ(profile_.memberAsks, 0);
  }
  OnlineSessionScreen s(nullptr, nullptr, 2);
  profile_.members = 1;
  profile_.inSession = 0;
  EXPECT_EQ(s.HasPartyOutsideSession(), 0);
  profile_.members = 3;
  profile_.inSession = 2;
  EXPECT_EQ(s.HasPartyOutsideSession(), 1);
  profile_.inSession = 3;
  EXPECT_EQ(s.HasPartyOutsideSession(), 0);
}

TEST_F(OnlineSessionScreenTest, NoProfileManagerMeansNoPartyOutside) {
  OnlineSessionScreen s(nullptr, nullptr, 3);
  EXPECT_EQ(s.HasPartyOutsideSession(), 0);
}

TEST_F(OnlineSessionScreenTest, LeavingWithoutAChoiceGoesToTheRelease) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.LeaveScreen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRelease);
  EXPECT_EQ(s.state, StateObject::kObjectClosingDismissed);
}

TEST_F(OnlineSessionScreenTest, RestartEntersTheMatchStartStates) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.auxWord = 1;
  s.RestartSession();
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  EXPECT_EQ(s.auxWord, 0);
  EXPECT_EQ(s.sessionState, fd::kSessionStateRestart);
}

// Once the other player's card (code 38) has closed, code 39 resumes the
// screen idle with the record screen's entry selected and the session back
// at its entry state, so the lobby takes presses again: an entry that is
// still choosing listens again (its player can choose or back out), a
// locked one stays without input.
TEST_F(OnlineSessionScreenTest, TheClosedPlayerCardResumesWithTheSelectedEntry) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  RecordEntry* entry = OpenSessionEntry(&s);
  ASSERT_NE(entry, nullptr);
  for (const int32_t entryState : {int32_t(kRecordEntryChoosing), int32_t(kRecordEntryDone)}) {
    entry->entryState = entryState;
    entry->listenState = 0;  // the card took the player's presses
    s.sessionState = fd::kSessionStateWaiting;
    s.stepHeld = 1;
    s.stepCode = fd::kStepPlayerUiClosed;
    DispatchStepCode(&s);
    EXPECT_EQ(s.stepCode, fd::kStepIdle);
    EXPECT_EQ(s.stepHeld, 1);
    EXPECT_EQ(s.sessionState, fd::kSessionStateSelected);
    EXPECT_EQ(gPlayerRecordSession->state, PlayerRecordSession::kWaitEntryDone);
    EXPECT_EQ(entry->listenState, entryState == kRecordEntryChoosing ? 1 : 0) << entryState;
  }
}

TEST_F(OnlineSessionScreenTest, NoticeCheckBySignInAndShownFlags) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  GetGameRootPart()->words[GameRootPart::kSignInChangeFlag] = 1;
  GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 1;
  EXPECT_EQ(s.CheckProfileNotice(), 0);
  GetGameRootPart()->words[GameRootPart::kSignInChangeFlag] = 0;
  EXPECT_EQ(s.CheckProfileNotice(), 1);
  GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 0;
  // Without the command object's notices nothing is shown.
  EXPECT_EQ(s.CheckProfileNotice(), 0);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 0u);
}

// Nothing of the three shows until it is started or shown; then the
// caption (node 76), the banner (73) and the countdown (75) reach the draw.
TEST_F(OnlineSessionScreenTest, DrawShowsThePanelsWhileStartedOrShown) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  EXPECT_EQ(s.sessionCaption->layer, &overlay_.object);  // bound at construction
  s.DrawScreen();
  EXPECT_TRUE(DrawnNodes().empty());
  StartCountdown(s.timedPanel, 10);
  ShowFadeElement(s.sessionCaption);
  s.sessionCaption->fade.current = 1.0f;
  ShowTimedBanner(s.fadePanel, "P1", 0);
  s.fadePanel->fade.current = 1.0f;
  s.DrawScreen();
  EXPECT_EQ(DrawnNodes(),
            (std::vector<int32_t>{fd::kFadeElementNodeB, fd::kTimedBannerNode, fd::kCountdownNode}));
}

TEST_F(OnlineSessionScreenTest, LeaveReadyFollowsTheSessionsRecordScreen) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  // No record screen open: ready.
  EXPECT_EQ(s.IsReadyToLeave(), 1);
  DestroyPlayerRecordSession();
  EXPECT_EQ(s.IsReadyToLeave(), 1);
}

// A pad script's wait for the lobby ends once the lobby's record screen is
// up, on the frame after it, and not while the screen has not answered; the
// host's lobby, whose record screen is up from its record selection, takes
// presses as it opens.
TEST_F(OnlineSessionScreenTest, APadScriptsWaitForTheLobbyEndsOnceItTakesPresses) {
  for (const bool host : {false, true}) {
    zorn::xapi::ResetTestFramesForTests();
    zorn::xapi::ResetInputForTests();
    std::vector<zorn::xapi::PadScriptEntry> entries;
    std::string error;
    ASSERT_TRUE(zorn::xapi::ParsePadScript("wait event lobby_opened\n+0 0 A\n+4 0\n", &entries, &error))
        << error;
    zorn::xapi::ArmPadScript(std::move(entries));
    GetGameRootPart()->words[GameRootPart::kOperationVariant] = host ? 1 : 0;
    OnlineSessionScreen s(nullptr, nullptr, 2);
    const auto pressed = [] {
      XINPUT_STATE state{};
      XamInputGetState(0, &state);
      return (state.Gamepad.wButtons & XINPUT_GAMEPAD_A) != 0;
    };
    int openedOn = -1, pressedOn = -1;
    for (uint64_t frame = 0; frame < 6; ++frame) {
      zorn::xapi::BeginTestFrame(frame);
      if (pressed() && pressedOn < 0) pressedOn = int(frame);
      if (host && frame == 2) {
        s.RunSessionOpening();
        openedOn = int(frame);
      } else if (!host && frame == 0) {
        s.OpenSessionRecordScreen();
      } else if (!host && frame >= 1) {
        // The record screen answers from frame 3 on.
        if (frame == 3) ScriptRecordScreen(gPlayerRecordSession)->answersQuery = 1;
        s.WaitSessionRecordScreenOpen();
        if (s.sessionState == fd::kSessionStateStartEntry && openedOn < 0) openedOn = int(frame);
      }
      zorn::xapi::EndTestFrame(frame);
    }
    EXPECT_EQ(openedOn, host ? 2 : 3) << host;
    EXPECT_EQ(pressedOn, openedOn + 1) << host;
  }
  GetGameRootPart()->words[GameRootPart::kOperationVariant] = 0;
  zorn::xapi::ResetTestFramesForTests();
  zorn::xapi::ResetInputForTests();
}

TEST_F(OnlineSessionScreenTest, OpeningStatesOpenTheRecordScreenAndEnterTheSession) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRecordScreenOpening);
  ASSERT_NE(gPlayerRecordSession->screen, nullptr);
  ScriptedRecordScreen* screen = ScriptRecordScreen(gPlayerRecordSession);
  EXPECT_EQ(task_->stateMachine.currentState, fd::kSessionRouteAll);
  // The record screen has not answered yet.
  s.WaitSessionRecordScreenOpen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRecordScreenOpening);
  screen->answersQuery = 1;
  s.WaitSessionRecordScreenOpen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateStartEntry);
  // The lobby's Join does not go out: the state waits; then it does.
  s.StartSessionEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateStartEntry);
  EXPECT_EQ(JoinSlotWord(), 1u);  // no record handed on: record 1 is claimed
  Allow(lobby_wire::kJoin);
  s.StartSessionEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateEntryWait);
  s.WaitSessionEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateEntryWait);
  table_.Answer(fd::kSessionOpEnter, 1);
  s.WaitSessionEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSelectEntry);
  s.SelectSessionEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateReloadRecordScreen);
  s.ReloadSessionRecordScreen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSelected);
}

TEST_F(OnlineSessionScreenTest, AHandedOnRecordQueriesInsteadOfReloading) {
  SetSessionFlag(1);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.StartSessionEntry();
  EXPECT_EQ(JoinSlotWord(), 0u);
  s.sessionState = fd::kSessionStateSelectEntry;
  s.SelectSessionEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSelected);
}

TEST_F(OnlineSessionScreenTest, AFailedEntryWaitsForTheNoticeThenRetries) {
  OnlineSessionScreen s(nullptr, nullptr, 1);
  s.sessionState = fd::kSessionStateEntryWait;
  s.auxWord = 1;
  table_.Answer(fd::kSessionOpEnter, 2);
  s.WaitSessionEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateNoticeThenRetry);
  EXPECT_EQ(s.auxWord, 0);
  s.WaitNoticeThenRetryEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateNoticeThenRetry);  // not answered yet
  AnswerHub(0);
  ASSERT_EQ(gRequestHub->state, 5);  // the failure message was shown and answered
  s.WaitNoticeThenRetryEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateStartEntry);
  EXPECT_EQ(s.auxWord, 1);
  s.sessionState = fd::kSessionStateNoticeThenLobby;
  s.auxWord = 0;
  s.WaitNoticeThenLobby();  // the answer is still there
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  EXPECT_EQ(s.auxWord, 1);
}

TEST_F(OnlineSessionScreenTest, TheRetryOperationsResults) {
  struct Case {
    int32_t status, result, state, aux;
  } const cases[] = {
      {0, 1, 9, 0},
      {kOnlineOpDone, 1, fd::kSessionStateSelected, 1},
      {kOnlineOpDone, 2, 10, 0},
  };
  for (const Case& c : cases) {
    OnlineSessionScreen s(nullptr, nullptr, 2);
    s.sessionState = fd::kSessionStateLobbyOpWait;
    table_.lobby.requestSlots[fd::kSessionOpRetry] = LobbyRequestSlot{uint32_t(c.status), uint32_t(c.result)};
    s.WaitLobbyOperation();
    EXPECT_EQ(s.sessionState, c.state);
    EXPECT_EQ(s.auxWord, c.aux);
  }
}

TEST_F(OnlineSessionScreenTest, WaitingForTheOtherPlayers) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStatePlayersReadyWait;
  s.WaitPlayersReady();
  EXPECT_EQ(s.sessionState, fd::kSessionStatePlayersReadyWait);
  Allow(lobby_wire::kLock);
  s.WaitPlayersReady();
  EXPECT_EQ(s.sessionState, fd::kSessionStatePlayersJoinedWait);
  EXPECT_EQ(task_->stateMachine.currentState, fd::kSessionRouteWaitOthers);
  // An unfinished operation keeps the state.
  s.WaitPlayersJoined();
  EXPECT_EQ(s.sessionState, fd::kSessionStatePlayersJoinedWait);
  table_.Answer(fd::kSessionOpOthers, 1);
  s.WaitPlayersJoined();
  EXPECT_EQ(s.sessionState, fd::kSessionStateMatchReadyWait);
}

// The session's host gone while the lobby enters the session or waits for
// the other players: once, the notice that the host left on a joining
// console, on the host (whose library left on its own) the notice of a
// session that could not be joined, and the way back of a refused lobby
// request (code 9); outside those waits (the record screen opening, a
// notice showing) nothing.
TEST_F(OnlineSessionScreenTest, TheHostGoneWhileTheLobbyWaitsShowsTheNoticeAndGoesBack) {
  for (int32_t state : {2, 3, 4, 5, 6, 9, 10, 11, 12, 13})
    for (const bool host : {false, true}) {
      SCOPED_TRACE(host ? "the host" : "a joining console");
      gLobbyAuthorityWord = host ? 1 : 0;
      OnlineSessionScreen s(nullptr, nullptr, 2);
      s.sessionState = state;
      s.stepHeld = 1;
      s.stepCode = fd::kStepIdle;
      gHostDepartureWord = 0;
      gRequestHub->textId = 0;
      s.DispatchSessionState();
      EXPECT_EQ(s.stepCode, fd::kStepIdle) << state;
      s.sessionState = state;
      gHostDepartureWord = 1;
      s.DispatchSessionState();
      EXPECT_EQ(s.stepCode, fd::kStepProfileNotice) << state;
      EXPECT_EQ(gRequestHub->textId, host ? fd::kNoticeSessionLost : fd::kNoticeHostLeft) << state;
      EXPECT_EQ(s.sessionState, state);  // no handler runs on
      gRequestHub->textId = 0;
      s.DispatchSessionState();
      EXPECT_EQ(gRequestHub->textId, 0) << "asked once";
      gRequestHub->remainingTime = 0;
      s.OnProfileNoticeStep();
      EXPECT_EQ(s.stepCode, fd::kStepBackAfterNotice) << state;
      EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 0u);
    }
  gLobbyAuthorityWord = 0;
  // While the record screen opens or a notice shows the lobby goes on as
  // before.
  for (int32_t state : {1, 7, 8}) {
    OnlineSessionScreen early(nullptr, nullptr, 2);
    early.sessionState = state;
    early.stepHeld = 1;
    early.stepCode = fd::kStepIdle;
    gRequestHub->textId = 0;
    early.DispatchSessionState();
    EXPECT_EQ(early.stepCode, fd::kStepIdle) << state;
    EXPECT_EQ(gRequestHub->textId, 0) << state;
  }
  gHostDepartureWord = 0;
}

TEST_F(OnlineSessionScreenTest, TheRosterRequestWhileTheSessionWaits) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  s.sessionState = fd::kSessionStateRoster;
  s.WaitEntryResetForRoster();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRoster);
  Allow(lobby_wire::kCommit);
  s.WaitEntryResetForRoster();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterRequestWait);
  EXPECT_EQ(task_->stateMachine.currentState, fd::kSessionRouteMatch);
  EXPECT_EQ(table_.link.CountTried(lobby_wire::kUnlock), 0u);
  s.WaitRosterRequest();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterRequestWait);
  table_.Answer(fd::kSessionOpRoster, 2);
  s.WaitRosterRequest();
  EXPECT_EQ(s.sessionState, fd::kSessionStateReloadRecordScreen);  // a failed roster goes back to the reload
  s.sessionState = fd::kSessionStateRosterRequestWait;
  table_.Answer(fd::kSessionOpRoster, 1);
  s.WaitRosterRequest();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterPanel);
}

TEST_F(OnlineSessionScreenTest, GivingUpTheWaitLeavesThroughState14) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRoster;
  s.auxWord = 1;
  s.timedPanel->expired = 7;
  Allow(lobby_wire::kCommit);  // not asked: the session is not waiting
  Allow(lobby_wire::kUnlock);
  s.WaitEntryResetForRoster();
  EXPECT_EQ(table_.link.CountTried(lobby_wire::kCommit), 0u);
  EXPECT_EQ(s.sessionState, fd::kSessionStateSubSteps);
  EXPECT_EQ(s.routeKind, 2);
  EXPECT_EQ(s.auxWord, 0);
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateLeave);
  EXPECT_EQ(s.timedPanel->expired, 0);
}

TEST_F(OnlineSessionScreenTest, ThePanelReadyMovesOnToState21) {
  OnlineSessionScreen s(nullptr, nullptr, 3);
  s.sessionState = fd::kSessionStateRosterPanelWait;
  s.WaitRosterPanelReady();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterPanelWait);
  table_.link.lobbyRequest = 1;  // the lobby's service request begins
  s.WaitRosterPanelReady();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterConfirm);
  EXPECT_EQ(table_.lobby.stage, 21u);
}

TEST_F(OnlineSessionScreenTest, HandingTheRecordOnRefreshesThePanelAndWaits) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  RecordScreen* screen = gPlayerRecordSession->screen;
  ASSERT_NE(screen, nullptr);
  GiveRecordScreenParts(screen, &layer_, gPlayerRecordSession->entryId);
  GiveRecordScreenOptions(screen, &layer_, {3});
  ShowRecordOptionList(screen->optionList);
  // The own user's side starts with its record's values hidden.
  const int32_t u = GetTableLocalUser(&table_.lobby);
  SetSideStatsHidden(screen->panel, u, 1);
  s.sessionState = fd::kSessionStateSelected;
  // The record screen has not handed anything on: only the detail (the
  // option list) is reset, it takes no more input.
  s.HandSessionRecordOn();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSelected);
  EXPECT_EQ(screen->optionList->listenState, 0);
  EXPECT_EQ(layer_.At(kSideHeaderGroup + u, kSideValueTextAElement).hidden, 1u);
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  task_->stateMachine.currentState = 0;
  s.HandSessionRecordOn();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  EXPECT_EQ(s.routeKind, 1);
  // The panel shows the own user's record: its values show.
  EXPECT_EQ(layer_.At(kSideHeaderGroup + u, kSideValueTextAElement).hidden, 0u);
  EXPECT_EQ(Routed(), fd::kSessionRouteAllWaiting);  // the user has not entered yet
  // A user already entered is not routed again.
  table_.SetState(0, uint32_t(fd::kSessionUserEntered));
  task_->stateMachine.currentState = 0;
  s.sessionState = fd::kSessionStateSelected;
  s.HandSessionRecordOn();
  EXPECT_EQ(Routed(), 0);
}

TEST_F(OnlineSessionScreenTest, AReplacedNameIsNoticedBeforeTheWait) {
  SetSessionFlag(1);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  ASSERT_NE(gPlayerRecordSession->screen, nullptr);
  GiveRecordScreenOptions(gPlayerRecordSession->screen, &layer_, {3});
  ShowRecordOptionList(gPlayerRecordSession->screen->optionList);
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  gPlayerRecordSession->nameReplaced = 1;
  s.sessionState = fd::kSessionStateSelected;
  s.HandSessionRecordOn();
  EXPECT_EQ(s.sessionState, fd::kSessionStateNoticeThenLobby);
  // A record was handed on: the option list was not reset.
  EXPECT_EQ(gPlayerRecordSession->screen->optionList->listenState, 1);
  AnswerHub(0);
  EXPECT_EQ(gRequestHub->state, 5);  // the notice was shown and answered
}

TEST_F(OnlineSessionScreenTest, ARecordScreenEndedWithoutARecordLeaves) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  RecordEntry* entry = OpenSessionEntry(&s);
  ASSERT_NE(entry, nullptr);
  entry->listenState = 1;
  gPlayerRecordSession->state = PlayerRecordSession::kScreenEnded;
  s.sessionState = fd::kSessionStateSelected;
  s.HandSessionRecordOn();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRelease);
  EXPECT_EQ(s.routeKind, 2);
  EXPECT_EQ(entry->listenState, 0);  // the entry's input is off
}

// The question of the back-out answered with no: the screen does not
// leave; it is idle again with the session back at its entry state, the
// record screen choosing again and the entry, still choosing, listening.
TEST_F(OnlineSessionScreenTest, TheLeaveQuestionAnsweredNoGoesBackToTheRecordsChoice) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  RecordEntry* entry = OpenSessionEntry(&s);
  ASSERT_NE(entry, nullptr);
  entry->entryState = kRecordEntryChoosing;
  entry->LeaveEntry();  // the entry's back-out: it fades out, without input
  gPlayerRecordSession->screen->phase = kRecordScreenReturnEnding;
  gPlayerRecordSession->state = PlayerRecordSession::kScreenEnded;
  s.sessionState = fd::kSessionStateSelected;
  s.stepCode = fd::kStepIdle;  // idle: the lobby takes presses
  online_test::LibraryInSession library(1);
  s.HandSessionRecordOn();
  ASSERT_EQ(s.stepCode, fd::kStepConfirmQuestion);
  EXPECT_EQ(gRequestHub->textId, fd::kQuestionConfirm);
  AnswerHub(0);
  DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, fd::kStepConfirmDeclined);
  DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, fd::kStepIdle);
  EXPECT_EQ(s.stepHeld, 1);
  EXPECT_NE(s.state, StateObject::kObjectClosingDismissed);
  EXPECT_EQ(s.sessionState, fd::kSessionStateSelected);
  EXPECT_EQ(gPlayerRecordSession->state, PlayerRecordSession::kWaitEntryDone);
  EXPECT_EQ(gPlayerRecordSession->screen->phase, kRecordScreenChoosing);
  // The entry joins again: once faded in it chooses, listening.
  EXPECT_EQ(entry->state, 1);
  EXPECT_EQ(entry->IsLeaving(), 0);  // no back-out any more
  entry->fade.finished = 1;
  entry->ObjectFrameRun();
  EXPECT_EQ(entry->entryState, kRecordEntryChoosing);
  EXPECT_EQ(entry->listenState, 1);
}

TEST_F(OnlineSessionScreenTest, TheWaitForTheSession) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateWaiting;
  s.routeKind = 1;
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  table_.SetCounts(2, 2);
  s.WaitInLobby();
  EXPECT_EQ(s.routeKind, 0);
  EXPECT_EQ(s.sessionCaption->state, 1);  // everyone is present
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  AllAt(lobby_wire::kStateData);
  s.WaitInLobby();
  EXPECT_EQ(s.sessionState, fd::kSessionStatePlayersReadyWait);
  // Without the session's wait the retry list operation moves on to state 9.
  gPlayerRecordSession->state = PlayerRecordSession::kIdle;
  s.sessionState = fd::kSessionStateWaiting;
  s.WaitInLobby();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  Allow(lobby_wire::kUnchoose);
  s.WaitInLobby();
  EXPECT_EQ(s.sessionState, fd::kSessionStateLobbyOpWait);
  EXPECT_EQ(s.routeKind, 2);
  EXPECT_NE(s.sessionCaption->state, 1);
}

TEST_F(OnlineSessionScreenTest, TheOthersOperationFailingGoesBackToTheWait) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStatePlayersJoinedWait;
  table_.Answer(fd::kSessionOpOthers, 2);
  s.WaitPlayersJoined();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
}

TEST_F(OnlineSessionScreenTest, TheCountdownRunsNineSecondsOfFrames) {
  const uint32_t rate = gDisplayTiming.frameRate;
  for (const uint32_t r : {60u, 50u}) {
    gDisplayTiming.frameRate = r;
    OnlineSessionScreen s(nullptr, nullptr, 2);
    s.sessionState = fd::kSessionStateMatchReadyWait;
    gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
    AllAt(lobby_wire::kStateData);  // ready, not locked
    s.WaitMatchReady();
    EXPECT_EQ(s.sessionState, fd::kSessionStateMatchReadyWait);
    EXPECT_EQ(s.sessionCaption->state, 1);  // the other user has not reached state 11
    AllAt(lobby_wire::kStateLocked);
    s.WaitMatchReady();
    EXPECT_EQ(s.sessionState, fd::kSessionStateCountdown);
    EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateCountdown);
    EXPECT_EQ(s.timedPanel->state, 1);  // the intro
    EXPECT_EQ(s.timedPanel->framesLeft, int32_t(fd::kSessionCountdownSeconds * r));
    EXPECT_NE(s.sessionCaption->state, 1);
  }
  EXPECT_EQ(fd::kSessionCountdownSeconds * 60, 540);
  gDisplayTiming.frameRate = rate;
}

TEST_F(OnlineSessionScreenTest, GivingUpInState13) {
  struct Case {
    int32_t sessionState, readyAnswer, routeKind;
  } const cases[] = {
      {PlayerRecordSession::kWaitEntryReset, 0, 0},  // waiting, the session not ready
      {PlayerRecordSession::kIdle, 1, 2},            // not waiting: routed too
  };
  for (const Case& c : cases) {
    OnlineSessionScreen s(nullptr, nullptr, 2);
    s.sessionState = fd::kSessionStateMatchReadyWait;
    s.auxWord = 1;
    // The other user is past the wait; this one too when the session is ready.
    table_.SetState(0, c.readyAnswer != 0 ? 11 : 4);
    table_.SetState(1, 11);
    gPlayerRecordSession->state = c.sessionState;
    Refuse(lobby_wire::kUnlock);
    s.WaitMatchReady();
    EXPECT_EQ(s.sessionState, fd::kSessionStateMatchReadyWait);
    EXPECT_NE(s.sessionCaption->state, 1);
    Allow(lobby_wire::kUnlock);
    task_->stateMachine.currentState = 0;
    s.WaitMatchReady();
    EXPECT_EQ(s.sessionState, fd::kSessionStateSubSteps);
    EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateLeave);
    EXPECT_EQ(s.auxWord, 0);
    EXPECT_EQ(s.routeKind, c.routeKind);
    EXPECT_EQ(Routed() != 0, c.routeKind == 2);
  }
}

TEST_F(OnlineSessionScreenTest, TheLeaveOperationsOutcome) {
  struct Case {
    int32_t status, result, routeKind, retry, countdown, ret, state, subState;
  } const cases[] = {
      {0, 1, 2, 1, 0, 1, 14, 0},
      {kOnlineOpDone, 1, 2, 1, 0, 0, 9, 0},
      {kOnlineOpDone, 1, 2, 0, 0, 0, 14, fd::kSessionSubStateLeft},
      {kOnlineOpDone, 1, 1, 1, 0, 0, 14, fd::kSessionSubStateLeft},
      {kOnlineOpDone, 2, 0, 0, 1, 0, 12, 0},
      {kOnlineOpDone, 2, 0, 0, 0, 0, 13, 0},
  };
  for (const Case& c : cases) {
    OnlineSessionScreen s(nullptr, nullptr, 2);
    s.sessionState = fd::kSessionStateSubSteps;
    s.auxWord = 1;
    s.routeKind = c.routeKind;
    table_.lobby.requestSlots[fd::kSessionOpLeave] = LobbyRequestSlot{uint32_t(c.status), uint32_t(c.result)};
    Let(lobby_wire::kUnchoose, c.retry);
    AllAt(c.countdown != 0 ? lobby_wire::kStateLocked : lobby_wire::kStateJoined);
    EXPECT_EQ(s.PollSessionLeave(), c.ret);
    EXPECT_EQ(s.sessionState, c.state);
    EXPECT_EQ(s.sessionSubState, c.subState);
    EXPECT_EQ(s.auxWord, c.result == 1 && c.status != 0 ? 0 : 1);
  }
}

TEST_F(OnlineSessionScreenTest, LeavingTheSessionReturnsToTheWait) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  RecordEntry* entry = OpenSessionEntry(&s);
  ASSERT_NE(entry, nullptr);
  entry->listenState = 0;
  s.sessionState = fd::kSessionStateSubSteps;
  AllAt(lobby_wire::kStateData);
  s.CheckSessionLeave();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSubSteps);
  AllAt(lobby_wire::kStateJoined);
  s.CheckSessionLeave();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  EXPECT_EQ(s.auxWord, 1);
  EXPECT_EQ(entry->listenState, 1);  // the entry takes input again
}

TEST_F(OnlineSessionScreenTest, TheRosterIsCopiedOnceThePanelOpens) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRosterPanel;
  s.stepHeld = 0;  // the screen's steps are free to open the panel
  ShowBusyIndicator(s.busyIndicator);
  table_.lobby.localUserSlot = 1;
  table_.SetCounts(2, 2);
  // Participant i is the record whose member key is i: record 0 holds key 1,
  // record 1 a key that matches no participant.
  table_.Join(0, "ABCDEFGHIJKLMNOP", 0, 1);  // the lobby keeps 15 characters
  table_.SetRecordWords(0, 3, 77);
  table_.Join(1, "", 1, 5);
  AllAt(lobby_wire::kStateLocked);  // the session ready, the roster not committed
  s.ShowRosterPanel();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterPanel);  // the roster is not ready
  AllAt(lobby_wire::kStateCommitted);
  s.ShowRosterPanel();
  ASSERT_EQ(s.sessionState, fd::kSessionStateRosterPanelWait);
  EXPECT_EQ(GetStepCode(&s), 35);
  ASSERT_NE(gOnlineSessionObject, nullptr);
  const OnlineMatchSession* session = gOnlineSessionObject;
  EXPECT_EQ(session->participantCount, 2u);
  EXPECT_EQ(session->participantCountCopy, 2u);
  EXPECT_EQ(session->localRecord, 1);
  ParticipantImage entry;
  ASSERT_TRUE(GetRosterEntry(session, 0, &entry));
  EXPECT_EQ(entry.slot, 0);
  EXPECT_EQ(entry.recordIndex, -1);
  EXPECT_EQ(entry.recordIndexCopy, -1);
  EXPECT_EQ(entry.value, 0);
  EXPECT_EQ(entry.name[0], '\0');
  ASSERT_TRUE(GetRosterEntry(session, 1, &entry));
  EXPECT_EQ(entry.slot, 1);
  EXPECT_EQ(entry.recordIndex, 0);
  EXPECT_EQ(entry.recordIndexCopy, 0);
  EXPECT_EQ(entry.value, 77);
  EXPECT_EQ(std::string(entry.name), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(entry.name[15], '\0');
  FreeOnlineSessionObject();
}

// With the lobby running the participants come from its committed records:
// participant i is the record whose member key is i.
TEST_F(OnlineSessionScreenTest, TheRosterCopyTakesTheLobbysRecords) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  SetGlobalContextEntry(nullptr);  // the holder makes its own lobby
  ASSERT_EQ(CreateOnlineLobby(), 1u);
  OnlineLobby* lobby = GetGlobalContextEntry();
  lobby->SetLobbyRecordCount(2);
  lobby->localUserSlot = 0;
  for (uint32_t n = 0; n < 2; ++n) {
    uint8_t member[lobby_wire::kMemberInfoBytes] = {};
    StoreBE32(member + lobby_wire::kUserKey, 1 - n);
    StoreBE32(member + lobby_wire::kSlotWord, n);
    std::memcpy(member + lobby_wire::kName, n == 0 ? "Vera" : "Oskar", n == 0 ? 5 : 6);
    lobby->StoreMemberInfo(n, member);
    lobby->SetUserIdPair(n, 700 + n, 30 + n);
    lobby->records[n].SetState(19);
  }
  s.CopySessionRoster();
  ASSERT_NE(gOnlineSessionObject, nullptr);
  EXPECT_EQ(gOnlineSessionObject->participantCount, 2u);
  EXPECT_EQ(gOnlineSessionObject->localRecord, 0);
  ParticipantImage entry;
  ASSERT_TRUE(GetRosterEntry(gOnlineSessionObject, 0, &entry));
  EXPECT_EQ(entry.recordIndex, 1);
  EXPECT_EQ(entry.value, 31);
  EXPECT_EQ(std::string(entry.name), "Oskar");
  ASSERT_TRUE(GetRosterEntry(gOnlineSessionObject, 1, &entry));
  EXPECT_EQ(entry.recordIndex, 0);
  EXPECT_EQ(std::string(entry.name), "Vera");
  FreeOnlineSessionObject();
  ReleaseOnlineLobby();
}

TEST_F(OnlineSessionScreenTest, TheRosterCopyNeedsANewSessionObjectAndPlayers) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  table_.SetCounts(2, 0);  // no players
  table_.lobby.localUserSlot = 1;
  s.CopySessionRoster();
  ASSERT_NE(gOnlineSessionObject, nullptr);
  EXPECT_EQ(gOnlineSessionObject->participantCount, 0u);
  EXPECT_EQ(gOnlineSessionObject->participantCountCopy, 0u);
  ParticipantImage entry;
  EXPECT_FALSE(GetRosterEntry(gOnlineSessionObject, 0, &entry));
  // An object that already exists is left as it is.
  table_.SetCounts(2, 2);
  s.CopySessionRoster();
  EXPECT_EQ(gOnlineSessionObject->participantCount, 0u);
  EXPECT_EQ(gOnlineSessionObject->localRecord, 1);
  FreeOnlineSessionObject();
  // More players than the session has room for: the count stops at two.
  table_.SetCounts(6, 6);
  s.CopySessionRoster();
  ASSERT_NE(gOnlineSessionObject, nullptr);
  EXPECT_EQ(gOnlineSessionObject->participantCount, kMaxParticipants);
  EXPECT_TRUE(GetRosterEntry(gOnlineSessionObject, kMaxParticipants - 1, &entry));
  EXPECT_FALSE(GetRosterEntry(gOnlineSessionObject, kMaxParticipants, &entry));
  FreeOnlineSessionObject();
}

TEST_F(OnlineSessionScreenTest, TheRosterRetryWhenTheSessionIsNotReady) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRosterPanel;
  ShowBusyIndicator(s.busyIndicator);
  s.ShowRosterPanel();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterRetryWait);
  EXPECT_EQ(table_.link.CountTried(lobby_wire::kUncommit), 1u);
  s.WaitRosterRetry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterRetryWait);
  table_.Answer(fd::kSessionOpRosterRetry, 2);
  s.WaitRosterRetry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterPanel);
  s.sessionState = fd::kSessionStateRosterRetryWait;
  s.auxWord = 1;
  table_.Answer(fd::kSessionOpRosterRetry, 1);
  s.WaitRosterRetry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterRetryWait);  // the give-up operation has not answered
  Allow(lobby_wire::kUnlock);
  s.WaitRosterRetry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSubSteps);
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateLeave);
  EXPECT_EQ(s.auxWord, 0);
}

TEST_F(OnlineSessionScreenTest, TheUserEntriesReadMovesOnToThePanelClose) {
  FrontEndState online{};
  gFrontEndState = &online;
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRosterConfirm;
  online.requestOutcome = 1;
  table_.lobby.stage = 21;  // the lobby's service request runs
  s.ConfirmRoster();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterConfirm);  // the entries are not ready
  EXPECT_EQ(table_.lobby.stage, 21u);
  // It finishes: the close (the lobby's class tag) answers at once.
  table_.link.settle = 1;
  s.ConfirmRoster();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRosterPanelClose);
  EXPECT_EQ(table_.lobby.stage, 22u);
  gFrontEndState = nullptr;
}

// The user entries' read failed with the online layer's error word: the
// layer and command object the screen asks (the outcome's message 4321),
// no notice showing and the notice-shown flag clear.
void FailTheUserEntriesRead(FrontEndState* online, FrontEndCommandObject* command, int32_t error) {
  gRequestHub->textId = kServiceNoText;
  gRequestHub->remainingTime = 0;
  online->stateWord = 4;
  online->requestOutcome = -1;
  online->outcomes[0].outcomeClass = uint32_t(error);
  online->outcomes[0].message = 4321;
  gFrontEndState = online;
  gFrontEndCommandObject = command;
  GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 0;
}

TEST_F(OnlineSessionScreenTest, AFailedUserEntriesReadByFailureClass) {
  struct Case {
    int32_t error;     // the online layer's error word (8 is class 7)
    int32_t stepCode;  // the step the screen holds before
    int32_t textId;    // the notice requested (0 none)
    uint32_t shownFlag;
  } const cases[] = {
      {8, fd::kStepIdle, 4321, 1},
      {8, fd::kStepFirst, 0, 0},  // this step refuses code 9: no request, the flag unchanged
      {3, fd::kStepIdle, fd::kNoticeSessionEntriesFailed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error * 100 + c.stepCode);
    FrontEndState online{};
    FrontEndCommandObject command;
    FailTheUserEntriesRead(&online, &command, c.error);
    OnlineSessionScreen s(nullptr, nullptr, 2);
    s.sessionState = fd::kSessionStateRosterConfirm;
    s.stepHeld = 1;
    s.stepCode = c.stepCode;
    table_.lobby.stage = 0;  // the lobby's request poll answers at once outside stage 21
    s.ConfirmRoster();
    // The wait was given up first; an accepted code 9 is held.
    if (c.error == 8) {
      EXPECT_EQ(s.stepHeld, c.textId != 0 ? 1 : 0);
    }
    EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], c.shownFlag);
    EXPECT_EQ(gRequestHub->textId, c.textId == 0 ? kServiceNoText : c.textId);
    gFrontEndCommandObject = nullptr;
    gFrontEndState = nullptr;
  }
}

// The notice of a failed lobby request holds code 9: while it shows the
// screen waits; once it has gone the screen takes the notice's way back
// (code 14) and the notice-shown flag no longer holds its states. A code 9
// this screen did not post for that notice (the sign-in notice's) is left
// alone.
TEST_F(OnlineSessionScreenTest, TheLobbyRequestsNoticeGoesBackOnceItHasGone) {
  FrontEndState online{};
  FrontEndCommandObject command;
  FailTheUserEntriesRead(&online, &command, 8);  // class 7
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRosterConfirm;
  s.stepHeld = 1;
  s.stepCode = fd::kStepIdle;
  table_.lobby.stage = 0;
  s.ConfirmRoster();
  ASSERT_EQ(s.stepCode, fd::kStepProfileNotice);
  ASSERT_EQ(gRequestHub->textId, 4321);
  gRequestHub->remainingTime = 100;  // the notice shows
  s.OnProfileNoticeStep();
  EXPECT_EQ(s.stepCode, fd::kStepProfileNotice);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 1u);
  gRequestHub->remainingTime = 0;  // and has gone
  s.OnProfileNoticeStep();
  EXPECT_EQ(s.stepCode, fd::kStepBackAfterNotice);
  EXPECT_EQ(s.stepHeld, 1);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 0u);

  OnlineSessionScreen other(nullptr, nullptr, 2);
  other.stepHeld = 1;
  other.stepCode = fd::kStepProfileNotice;
  GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 1;
  other.OnProfileNoticeStep();
  EXPECT_EQ(other.stepCode, fd::kStepProfileNotice);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 1u);
  GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 0;
  gFrontEndCommandObject = nullptr;
  gFrontEndState = nullptr;
}

}  // namespace
