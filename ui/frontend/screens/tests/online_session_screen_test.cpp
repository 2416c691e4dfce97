#include "ui/frontend/screens/online_session_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "flow/manager/display_slot_hub.h"
#include "flow/manager/hmcl_facade.h"
#include "flow/manager/hmcl_root.h"
#include "flow/manager/hmcl_task.h"
#include "flow/manager/manager_data.h"
#include "flow/manager/request_hub.h"
#include "flow/manager/tests/manager_test_support.h"
#include "flow/match/match_data.h"
#include "flow/service_request.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/param_record.h"
#include "match/scene_load_director.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/lobby_wire.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "online/tests/library_in_session.h"
#include "render/display_timing.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/fighters/fighter_slot_controller.h"
#include "ui/frontend/busy_indicator.h"
#include "ui/frontend/countdown_display.h"
#include "ui/frontend/fade_element.h"
#include "ui/frontend/frontend_command_object.h"
#include "ui/frontend/frontend_data.h"
#include "ui/frontend/frontend_wrappers.h"
#include "ui/frontend/mode_setup_context.h"
#include "ui/frontend/player_record_session.h"
#include "ui/frontend/service_requests.h"
#include "ui/frontend/tests/overlay_scene.h"
#include "ui/frontend/tests/scripted_record_screen.h"
#include "ui/frontend/timed_banner.h"
#include "ui/profile/profile_handler.h"
#include "ui/profile/profile_manager.h"
#include "ui/recordscreen/record_screen.h"
#include "ui/recordscreen/record_screen_session.h"

namespace {

namespace md = manager_data;
namespace fd = frontend_data;

class PartyProfile final : public ProfileHandler {
 public:
  int32_t GetPartyMemberCount() override {
    ++memberAsks;
    return members;
  }
  int32_t GetPartySessionMemberCount() override { return inSession; }
  int32_t members = 0;
  int32_t inSession = 0;
  int32_t memberAsks = 0;
};

class OnlineSessionScreenTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    HmclRootParams params{int32_t(HeapIndex44()), 0, 1};
    CreateHmclRoot(1, &params);
    AttachHmclTask(params.heapIndex, md::kTaskFrameGroup, md::kTaskJobGroup, 1);
    task_ = GetHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    // The caption's, the banner's and the countdown's overlay scene (the
    // display hub's slot 1).
    if (gDisplaySlotHub == nullptr) CreateDisplaySlotHub(0);
    ASSERT_NE(gDisplaySlotHub, nullptr);
    gDisplaySlotHub->slotObject[1] = &overlay_.object;
    if (gDisplaySlotHub->slotTable[1] == nullptr)
      gDisplaySlotHub->slotTable[1] = NewHeapObject<ObjectTable>(0, 1u);
    ClearDraw2DObjectCalls();
    // The lobby: both records in use and joined, this machine on record 0;
    // the requests the screen's list places stand for do not go out until a
    // test lets them.
    table_.lobby.localUserSlot = 0;
    table_.SetCounts(2, 2);
    table_.Join(0, "", 0, 0);
    table_.Join(1, "", 1, 1);
    for (const uint32_t id : {lobby_wire::kJoin, lobby_wire::kUnchoose, lobby_wire::kLock,
                              lobby_wire::kUnlock, lobby_wire::kCommit, lobby_wire::kUncommit})
      Refuse(id);
    SetGlobalContextEntry(&table_.lobby);
    EnsurePlayerRecordSession();
    ASSERT_NE(gPlayerRecordSession, nullptr);
  }
  void TearDown() override {
    FreeOnlineSideObject();
    DestroyPlayerRecordSession();
    SetGlobalContextEntry(nullptr);
    gFrontEndCommandObject = nullptr;
    if (gDisplaySlotHub != nullptr) gDisplaySlotHub->slotObject[1] = nullptr;
    if (gProfileManager != nullptr) {
      gProfileManager->handler = nullptr;
      DestroyProfileManager();
    }
    ManagerFixture::TearDown();
  }
  void UseProfile() {
    CreateProfileManager(0, 0, 0, GetThreadHeap());
    ASSERT_NE(gProfileManager, nullptr);
    DeleteHeapObject(gProfileManager->handler, 1);
    gProfileManager->handler = &profile_;
  }
  int32_t Routed() const { return task_->stateMachine.currentState; }
  std::vector<int32_t> DrawnNodes() {
    std::vector<int32_t> nodes;
    for (const Draw2DCall& c : Draw2DObjectCalls()) nodes.push_back(c.nodeIndex);
    return nodes;
  }
  overlay_test::OverlayScene overlay_;
  RecordScreenLayer layer_;
  // Opens the session (state 0) and gives its record screen the parts it
  // draws with: the session's own participant entry, null when missing.
  RecordEntry* OpenSessionEntry(OnlineSessionScreen* s) {
    s->OpenSessionRecordScreen();
    if (gPlayerRecordSession->screen == nullptr) {
      ADD_FAILURE() << "the session has no record screen";
      return nullptr;
    }
    GiveRecordScreenParts(gPlayerRecordSession->screen, &layer_, gPlayerRecordSession->entryId);
    return RecordScreenFindEntry(gPlayerRecordSession->screen, gPlayerRecordSession->entryId);
  }
  // Shows the hub's message and answers it.
  void AnswerHub(int32_t choice) {
    for (int i = 0; i < 1000 && gRequestHub->state != 2; ++i) HubFrame();
    SetServiceChoice(choice);
    PumpServiceWait(gRequestHub, 1);
    for (int i = 0; i < 1000 && gRequestHub->state != 5; ++i) HubFrame();
  }
  void HubFrame() {
    gRequestHub->ObjectFrameRun();
    task_->stateMachine.FrameRun();
  }
  void SetSessionFlag(uint32_t value) { GetGameRootPart()->words[GameRootPart::kOperationVariant] = value; }
  void Allow(uint32_t id) { table_.link.refused.erase(id); }
  void Refuse(uint32_t id) { table_.link.refused.insert(id); }
  void Let(uint32_t id, int32_t answer) { answer != 0 ? Allow(id) : Refuse(id); }
  // Both records at one state: 9 holds the data level (the session is
  // ready), 16 the lock level (the countdown runs on), 19 the committed one
  // (the roster is ready); 4 holds none of them.
  void AllAt(uint32_t state) {
    table_.SetState(0, state);
    table_.SetState(1, state);
  }
  // The record the last Join claimed (its slot word).
  uint32_t JoinSlotWord() const {
    uint32_t slot = 0xFFFFFFFFu;
    for (const online_test::LobbySentMessage& m : table_.link.tried)
      if (m.id == lobby_wire::kJoin) slot = LoadBE32(m.bytes.data() + lobby_wire::kSlotWord);
    return slot;
  }

  TaskHMCl* task_ = nullptr;
  online_test::InstalledLobby table_;
  PartyProfile profile_;
  ListStatePanel* panel_ = nullptr;
};

TEST_F(OnlineSessionScreenTest, ConstructionWritesTheModeAndMakesItsPanels) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  EXPECT_EQ(s.sessionState, 0);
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
  EXPECT_EQ(s.state, 4);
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
    s.sessionState = 10;
    s.stepHeld = 1;
    s.stepCode = 39;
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

TEST_F(OnlineSessionScreenTest, OpeningStatesOpenTheRecordScreenAndEnterTheSession) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  EXPECT_EQ(s.sessionState, 1);
  ASSERT_NE(gPlayerRecordSession->screen, nullptr);
  ScriptedRecordScreen* screen = ScriptRecordScreen(gPlayerRecordSession);
  EXPECT_EQ(task_->stateMachine.currentState, fd::kSessionRouteAll);
  // The record screen has not answered yet.
  s.WaitSessionRecordScreenOpen();
  EXPECT_EQ(s.sessionState, 1);
  screen->answersQuery = 1;
  s.WaitSessionRecordScreenOpen();
  EXPECT_EQ(s.sessionState, 2);
  // The lobby's Join does not go out: the state waits; then it does.
  s.StartSessionEntry();
  EXPECT_EQ(s.sessionState, 2);
  EXPECT_EQ(JoinSlotWord(), 1u);  // no record handed on: record 1 is claimed
  Allow(lobby_wire::kJoin);
  s.StartSessionEntry();
  EXPECT_EQ(s.sessionState, 3);
  s.WaitSessionEntry();
  EXPECT_EQ(s.sessionState, 3);
  table_.Answer(fd::kSessionOpEnter, 1);
  s.WaitSessionEntry();
  EXPECT_EQ(s.sessionState, 4);
  s.SelectSessionEntry();
  EXPECT_EQ(s.sessionState, 5);
  s.ReloadSessionRecordScreen();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSelected);
}

TEST_F(OnlineSessionScreenTest, AHandedOnRecordQueriesInsteadOfReloading) {
  SetSessionFlag(1);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.StartSessionEntry();
  EXPECT_EQ(JoinSlotWord(), 0u);
  s.sessionState = 4;
  s.SelectSessionEntry();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSelected);
}

TEST_F(OnlineSessionScreenTest, AFailedEntryWaitsForTheNoticeThenRetries) {
  OnlineSessionScreen s(nullptr, nullptr, 1);
  s.sessionState = 3;
  s.auxWord = 1;
  table_.Answer(fd::kSessionOpEnter, 2);
  s.WaitSessionEntry();
  EXPECT_EQ(s.sessionState, 7);
  EXPECT_EQ(s.auxWord, 0);
  s.WaitNoticeThenRetryEntry();
  EXPECT_EQ(s.sessionState, 7);  // not answered yet
  AnswerHub(0);
  ASSERT_EQ(gRequestHub->state, 5);  // the failure message was shown and answered
  s.WaitNoticeThenRetryEntry();
  EXPECT_EQ(s.sessionState, 2);
  EXPECT_EQ(s.auxWord, 1);
  s.sessionState = 8;
  s.auxWord = 0;
  s.WaitNoticeThenLobby();  // the answer is still there
  EXPECT_EQ(s.sessionState, 10);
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
    s.sessionState = 9;
    table_.lobby.requestSlots[fd::kSessionOpRetry] = LobbyRequestSlot{uint32_t(c.status), uint32_t(c.result)};
    s.WaitLobbyOperation();
    EXPECT_EQ(s.sessionState, c.state);
    EXPECT_EQ(s.auxWord, c.aux);
  }
}

TEST_F(OnlineSessionScreenTest, WaitingForTheOtherPlayers) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = 11;
  s.WaitPlayersReady();
  EXPECT_EQ(s.sessionState, 11);
  Allow(lobby_wire::kLock);
  s.WaitPlayersReady();
  EXPECT_EQ(s.sessionState, 12);
  EXPECT_EQ(task_->stateMachine.currentState, fd::kSessionRouteWaitOthers);
  // An unfinished operation keeps the state.
  s.WaitPlayersJoined();
  EXPECT_EQ(s.sessionState, 12);
  table_.Answer(fd::kSessionOpOthers, 1);
  s.WaitPlayersJoined();
  EXPECT_EQ(s.sessionState, 13);
}

// The session's host gone while the lobby waits for the other players:
// the notice of a session that could not be joined, once, and the way back
// of a refused lobby request (code 9); outside the waiting states nothing.
TEST_F(OnlineSessionScreenTest, TheHostGoneWhileTheLobbyWaitsShowsTheNoticeAndGoesBack) {
  for (int32_t state : {9, 10, 11, 12, 13}) {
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
    EXPECT_EQ(gRequestHub->textId, fd::kNoticeSessionLost) << state;
    EXPECT_EQ(s.sessionState, state);  // no handler runs on
    gRequestHub->textId = 0;
    s.DispatchSessionState();
    EXPECT_EQ(gRequestHub->textId, 0) << "asked once";
    gRequestHub->remainingTime = 0;
    s.OnStepCode9();
    EXPECT_EQ(s.stepCode, fd::kStepBackAfterNotice) << state;
    EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 0u);
  }
  // Before the wait (the record screen's states) the lobby goes on as before.
  OnlineSessionScreen early(nullptr, nullptr, 2);
  early.sessionState = 7;
  early.stepHeld = 1;
  early.stepCode = fd::kStepIdle;
  gRequestHub->textId = 0;
  early.DispatchSessionState();
  EXPECT_EQ(early.stepCode, fd::kStepIdle);
  EXPECT_EQ(gRequestHub->textId, 0);
  gHostDepartureWord = 0;
}

TEST_F(OnlineSessionScreenTest, TheRosterRequestWhileTheSessionWaits) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  s.sessionState = 16;
  s.WaitEntryResetForRoster();
  EXPECT_EQ(s.sessionState, 16);
  Allow(lobby_wire::kCommit);
  s.WaitEntryResetForRoster();
  EXPECT_EQ(s.sessionState, 17);
  EXPECT_EQ(task_->stateMachine.currentState, fd::kSessionRouteMatch);
  EXPECT_EQ(table_.link.CountTried(lobby_wire::kUnlock), 0u);
  s.WaitRosterRequest();
  EXPECT_EQ(s.sessionState, 17);
  table_.Answer(fd::kSessionOpRoster, 2);
  s.WaitRosterRequest();
  EXPECT_EQ(s.sessionState, 5);  // a failed roster goes back to the reload
  s.sessionState = 17;
  table_.Answer(fd::kSessionOpRoster, 1);
  s.WaitRosterRequest();
  EXPECT_EQ(s.sessionState, 18);
}

TEST_F(OnlineSessionScreenTest, GivingUpTheWaitLeavesThroughState14) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = 16;
  s.auxWord = 1;
  s.timedPanel->expired = 7;
  Allow(lobby_wire::kCommit);  // not asked: the session is not waiting
  Allow(lobby_wire::kUnlock);
  s.WaitEntryResetForRoster();
  EXPECT_EQ(table_.link.CountTried(lobby_wire::kCommit), 0u);
  EXPECT_EQ(s.sessionState, 14);
  EXPECT_EQ(s.routeKind, 2);
  EXPECT_EQ(s.auxWord, 0);
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateLeave);
  EXPECT_EQ(s.timedPanel->expired, 0);
}

TEST_F(OnlineSessionScreenTest, ThePanelReadyMovesOnToState21) {
  OnlineSessionScreen s(nullptr, nullptr, 3);
  s.sessionState = 20;
  s.WaitRosterPanelReady();
  EXPECT_EQ(s.sessionState, 20);
  table_.link.lobbyRequest = 1;  // the lobby's service request begins
  s.WaitRosterPanelReady();
  EXPECT_EQ(s.sessionState, 21);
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
  EXPECT_EQ(s.sessionState, 8);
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
  entry->Slot7();  // the entry's back-out: it fades out, without input
  gPlayerRecordSession->screen->phase = kRecordScreenReturnEnding;
  gPlayerRecordSession->state = PlayerRecordSession::kScreenEnded;
  s.sessionState = fd::kSessionStateSelected;
  s.stepCode = fd::kStepIdle;  // idle: the lobby takes presses
  online_test::LibraryInSession library(1);
  s.HandSessionRecordOn();
  ASSERT_EQ(s.stepCode, 33);
  EXPECT_EQ(gRequestHub->textId, fd::kQuestionConfirm);
  AnswerHub(0);
  DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, 34);
  DispatchStepCode(&s);
  EXPECT_EQ(s.stepCode, fd::kStepIdle);
  EXPECT_EQ(s.stepHeld, 1);
  EXPECT_NE(s.state, 4);
  EXPECT_EQ(s.sessionState, fd::kSessionStateSelected);
  EXPECT_EQ(gPlayerRecordSession->state, PlayerRecordSession::kWaitEntryDone);
  EXPECT_EQ(gPlayerRecordSession->screen->phase, 2);
  // The entry joins again: once faded in it chooses, listening.
  EXPECT_EQ(entry->state, 1);
  EXPECT_EQ(entry->Slot9(), 0);  // no back-out any more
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
  EXPECT_EQ(s.sessionState, 11);
  // Without the session's wait the retry list operation moves on to state 9.
  gPlayerRecordSession->state = PlayerRecordSession::kIdle;
  s.sessionState = fd::kSessionStateWaiting;
  s.WaitInLobby();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  Allow(lobby_wire::kUnchoose);
  s.WaitInLobby();
  EXPECT_EQ(s.sessionState, 9);
  EXPECT_EQ(s.routeKind, 2);
  EXPECT_NE(s.sessionCaption->state, 1);
}

TEST_F(OnlineSessionScreenTest, TheOthersOperationFailingGoesBackToTheWait) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = 12;
  table_.Answer(fd::kSessionOpOthers, 2);
  s.WaitPlayersJoined();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
}

TEST_F(OnlineSessionScreenTest, TheCountdownRunsNineSecondsOfFrames) {
  const uint32_t rate = gDisplayTiming.frameRate;
  for (const uint32_t r : {60u, 50u}) {
    gDisplayTiming.frameRate = r;
    OnlineSessionScreen s(nullptr, nullptr, 2);
    s.sessionState = 13;
    gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
    AllAt(lobby_wire::kStateData);  // ready, not locked
    s.WaitMatchReady();
    EXPECT_EQ(s.sessionState, 13);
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
    s.sessionState = 13;
    s.auxWord = 1;
    // The other user is past the wait; this one too when the session is ready.
    table_.SetState(0, c.readyAnswer != 0 ? 11 : 4);
    table_.SetState(1, 11);
    gPlayerRecordSession->state = c.sessionState;
    Refuse(lobby_wire::kUnlock);
    s.WaitMatchReady();
    EXPECT_EQ(s.sessionState, 13);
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
    s.sessionState = 14;
    s.auxWord = 1;
    s.routeKind = c.routeKind;
    table_.lobby.requestSlots[fd::kSessionOpLeave] = LobbyRequestSlot{uint32_t(c.status), uint32_t(c.result)};
    Let(lobby_wire::kUnchoose, c.retry);
    AllAt(c.countdown != 0 ? lobby_wire::kStateLocked : lobby_wire::kStateJoined);
    EXPECT_EQ(s.PollSessionOp10(), c.ret);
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
  s.sessionState = 14;
  AllAt(lobby_wire::kStateData);
  s.CheckSessionLeave();
  EXPECT_EQ(s.sessionState, 14);
  AllAt(lobby_wire::kStateJoined);
  s.CheckSessionLeave();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  EXPECT_EQ(s.auxWord, 1);
  EXPECT_EQ(entry->listenState, 1);  // the entry takes input again
}

TEST_F(OnlineSessionScreenTest, TheRosterIsCopiedOnceThePanelOpens) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = 18;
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
  EXPECT_EQ(s.sessionState, 18);  // the roster is not ready
  AllAt(lobby_wire::kStateCommitted);
  s.ShowRosterPanel();
  ASSERT_EQ(s.sessionState, 20);
  EXPECT_EQ(GetStepCode(&s), 35);
  ASSERT_NE(gOnlineSessionObject, nullptr);
  const OnlineSessionObject* session = gOnlineSessionObject;
  EXPECT_EQ(session->participantCount, 2u);
  EXPECT_EQ(session->participantCountCopy, 2u);
  EXPECT_EQ(session->localRecord, 1);
  RosterEntry entry;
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
  OnlineLobby* lobby = GetOnlineLobby();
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
  RosterEntry entry;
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
  RosterEntry entry;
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
  s.sessionState = 18;
  ShowBusyIndicator(s.busyIndicator);
  s.ShowRosterPanel();
  EXPECT_EQ(s.sessionState, 19);
  EXPECT_EQ(table_.link.CountTried(lobby_wire::kUncommit), 1u);
  s.WaitRosterRetry();
  EXPECT_EQ(s.sessionState, 19);
  table_.Answer(fd::kSessionOpRosterRetry, 2);
  s.WaitRosterRetry();
  EXPECT_EQ(s.sessionState, 18);
  s.sessionState = 19;
  s.auxWord = 1;
  table_.Answer(fd::kSessionOpRosterRetry, 1);
  s.WaitRosterRetry();
  EXPECT_EQ(s.sessionState, 19);  // the give-up operation has not answered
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
  s.sessionState = 21;
  online.requestOutcome = 1;
  table_.lobby.stage = 21;  // the lobby's service request runs
  s.ConfirmRoster();
  EXPECT_EQ(s.sessionState, 21);  // the entries are not ready
  EXPECT_EQ(table_.lobby.stage, 21u);
  // It finishes: the close (the lobby's class tag) answers at once.
  table_.link.settle = 1;
  s.ConfirmRoster();
  EXPECT_EQ(s.sessionState, 22);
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
    s.sessionState = 21;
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
  s.sessionState = 21;
  s.stepHeld = 1;
  s.stepCode = fd::kStepIdle;
  table_.lobby.stage = 0;
  s.ConfirmRoster();
  ASSERT_EQ(s.stepCode, fd::kStepProfileNotice);
  ASSERT_EQ(gRequestHub->textId, 4321);
  gRequestHub->remainingTime = 100;  // the notice shows
  s.OnStepCode9();
  EXPECT_EQ(s.stepCode, fd::kStepProfileNotice);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 1u);
  gRequestHub->remainingTime = 0;  // and has gone
  s.OnStepCode9();
  EXPECT_EQ(s.stepCode, fd::kStepBackAfterNotice);
  EXPECT_EQ(s.stepHeld, 1);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 0u);

  OnlineSessionScreen other(nullptr, nullptr, 2);
  other.stepHeld = 1;
  other.stepCode = fd::kStepProfileNotice;
  GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 1;
  other.OnStepCode9();
  EXPECT_EQ(other.stepCode, fd::kStepProfileNotice);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kNoticeShownFlag], 1u);
  GetGameRootPart()->words[GameRootPart::kNoticeShownFlag] = 0;
  gFrontEndCommandObject = nullptr;
  gFrontEndState = nullptr;
}

}  // namespace

// The match-start and rebuild states need the actor parameter table, the
// actor slot manager's release words and the match set-up; each test
// installs the ones it uses and this takes them away again.
class SessionMatchStartTest : public OnlineSessionScreenTest {
 protected:
  void TearDown() override {
    if (gMatchSetup != nullptr) {
      DestroyMatchSetup(gMatchSetup);
      delete gMatchSetup;
      gMatchSetup = nullptr;
    }
    if (ActorSetupTable == &params_) ActorSetupTable = nullptr;
    if (gActorSlotManager == &slots_) gActorSlotManager = nullptr;
    if (GetFighterSlotController() != nullptr) DestroyFighterSlotController();
    OnlineSessionScreenTest::TearDown();
  }
  void UseParams() {
    for (int32_t i = 0; i < kShortSetupEntries; ++i) InitParamRecordShort(&params_.shortEntries[i]);
    for (int32_t i = 0; i < kActorSetupEntries; ++i) InitParamRecord(&params_.entries[i]);
    ActorSetupTable = &params_;
  }
  void UseSlots() {
    ConstructActorSlotManager(&slots_);
    gActorSlotManager = &slots_;
  }
  void UseSetup() {
    gMatchSetup = new MatchSetup();
    ConstructMatchSetup(gMatchSetup);
  }
  uint32_t AssignedId(int32_t slot) const {
    return LoadBE32(GetSlotRecord(gMatchSetup, slot) + SlotRecordLayout::kAssignedId);
  }

  ParamRecordTable params_{};
  ActorSlotManager slots_;
};

TEST_F(SessionMatchStartTest, TheDispatcherCallsTheHandlerOfTheState) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  // A state outside the table calls nothing.
  for (const int32_t outside : {-1, fd::kSessionStateCount}) {
    s.sessionState = outside;
    s.DispatchSessionState();
    EXPECT_EQ(s.sessionState, outside);
  }
  // State 31 is the slot-0 set-up, which always ends in 32.
  s.sessionState = fd::kSessionStateSlotSetUp;
  s.DispatchSessionState();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotWait);
  // State 14 reaches its leave watch: the session left, back to the wait.
  s.sessionState = fd::kSessionStateSubSteps;
  s.sessionSubState = fd::kSessionSubStateLeft;
  s.DispatchSessionState();
  EXPECT_EQ(s.sessionState, fd::kSessionStateWaiting);
  // State 15's first sub-step: both fighters are ready without a table.
  s.sessionState = fd::kSessionStateCountdown;
  s.sessionSubState = fd::kSessionSubStateCountdown;
  s.DispatchSessionState();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStatePrepare);
}

TEST_F(SessionMatchStartTest, ThePartyIsNotAskedBeforeTheEntryIsReady) {
  UseProfile();
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  ASSERT_NE(gPlayerRecordSession->screen, nullptr);
  s.sessionState = 40;  // no handler: only the party watch acts
  profile_.members = 3;
  profile_.inSession = 1;
  // The entry is not ready yet: the party is not asked.
  s.DispatchSessionState();
  EXPECT_EQ(s.partyOutsideSession, 0);
  EXPECT_EQ(profile_.memberAsks, 0);
}

TEST_F(SessionMatchStartTest, State14SwitchesTheTimedPanelWhileTheLeaveRuns) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateSubSteps;
  s.sessionSubState = fd::kSessionSubStateLeave;
  // A countdown that never ran is not stopped.
  s.WatchSessionLeave();
  EXPECT_EQ(s.timedPanel->state, 0);
  StartCountdown(s.timedPanel, 10);
  s.WatchSessionLeave();
  EXPECT_EQ(s.timedPanel->state, 3);  // the outro
  EXPECT_EQ(overlay_.elements[fd::kCountdownPhaseElements[1]].hidden, 0u);
  EXPECT_EQ(s.timedPanel->expired, 0u);
  // Once operation 10 ended the countdown is left alone and the outcome acted on.
  StartCountdown(s.timedPanel, 10);
  table_.Answer(fd::kSessionOpLeave, 1);
  s.WatchSessionLeave();
  EXPECT_EQ(s.timedPanel->state, 1);
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateLeft);
  // Other sub-steps do nothing.
  s.sessionSubState = 3;
  s.WatchSessionLeave();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSubSteps);
}

TEST_F(SessionMatchStartTest, TheCountdownsSubStepsPrepareTheMatch) {
  UseSetup();
  ModeSetupContext context;
  context.selection->valid = 1;
  context.selection->category = 4;
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  AllAt(lobby_wire::kStateLocked);  // the countdown runs on
  OnlineSessionScreen s(nullptr, &context, 2);
  s.sessionState = fd::kSessionStateCountdown;
  s.sessionSubState = fd::kSessionSubStateCountdown;
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStatePrepare);
  gMatchSetup->SetU32(MatchSetupLayout::kModeNumber, 9);
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateCheck);
  // The match was prepared: the set-up committed with its second word 0.
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kModeNumber), 0u);
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateIdleWait);
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateReady);
  // Ready, but the panel's count has not come: the state stays.
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionState, fd::kSessionStateCountdown);
  s.timedPanel->expired = 1;
  s.PrepareSessionMatch();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRoster);
}

TEST_F(SessionMatchStartTest, TheCountdownsLeaveWatch) {
  struct Case {
    int32_t recordSessionState, countdownAnswer, giveUpAnswer, leaves, routeKind;
  } const cases[] = {
      {PlayerRecordSession::kWaitEntryReset, 0, 1, 1, 0},  // waiting, the countdown gone
      {PlayerRecordSession::kWaitEntryReset, 1, 1, 0, 0},  // waiting, the countdown runs
      {PlayerRecordSession::kWaitEntryReset, 0, 0, 0, 0},
      {PlayerRecordSession::kIdle, 0, 1, 1, 2},  // not waiting: routed
      {PlayerRecordSession::kIdle, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    OnlineSessionScreen s(nullptr, nullptr, 2);
    gPlayerRecordSession->state = c.recordSessionState;
    AllAt(c.countdownAnswer != 0 ? lobby_wire::kStateLocked : lobby_wire::kStateJoined);
    Let(lobby_wire::kUnlock, c.giveUpAnswer);
    s.sessionState = fd::kSessionStateCountdown;
    s.sessionSubState = 9;  // no sub-step: only the watch
    s.auxWord = 1;
    s.timedPanel->expired = 4;
    s.PrepareSessionMatch();
    EXPECT_EQ(s.sessionState, c.leaves ? fd::kSessionStateSubSteps : fd::kSessionStateCountdown);
    EXPECT_EQ(s.sessionSubState, c.leaves ? fd::kSessionSubStateLeave : 9);
    EXPECT_EQ(s.timedPanel->expired, c.leaves ? 0 : 4);
    EXPECT_EQ(s.auxWord, c.leaves ? 0 : 1);
    EXPECT_EQ(s.routeKind, c.routeKind);
  }
}

TEST_F(SessionMatchStartTest, TheMatchStartClosesTheRecordScreenAndWaitsForTheSlots) {
  UseSlots();
  ASSERT_NE(GetPersistentRecords(), nullptr);
  ModeSetupContext context;
  OnlineSessionScreen s(nullptr, &context, 2);
  s.OpenSessionRecordScreen();
  ScriptedRecordScreen* screen = ScriptRecordScreen(gPlayerRecordSession);
  s.RestartSession();
  s.CloseRecordScreen();
  EXPECT_EQ(screen->state, 4);
  EXPECT_EQ(s.sessionState, 24);
  s.WaitRecordScreenClosed();
  EXPECT_EQ(s.sessionState, 24);
  screen->state = 5;
  s.WaitRecordScreenClosed();
  EXPECT_EQ(s.sessionState, 25);
  // The record screen's entry has not finished: the persistent records stay.
  s.WaitRecordsSettled();
  EXPECT_EQ(s.sessionState, 25);
  screen->MarkDone();
  s.WaitRecordsSettled();
  EXPECT_EQ(s.sessionState, 26);
  EXPECT_EQ(GetPersistentRecords(), nullptr);
  s.ResetActorSlotsForMatch();
  EXPECT_EQ(s.sessionState, 27);
  // Slot 1 still being released holds the state, also with slot 0 free.
  slots_.releasedPending[1] = 1;
  s.StartMatchOnSlotsReleased();
  EXPECT_NE(s.state, 3);
  slots_.releasedPending[1] = 0;
  s.StartMatchOnSlotsReleased();
  EXPECT_EQ(s.state, 3);  // left with the choice
  EXPECT_EQ(s.exitCode, screen_exit::kChoice);
  EXPECT_EQ(s.sessionState, 27);
}

TEST_F(SessionMatchStartTest, TheSessionCommitGivesBothSlotsTheFirstRecordsCategory) {
  UseParams();
  UseSetup();
  SetSessionFlag(1);
  // The player record session made the persistent records.
  ASSERT_NE(GetPersistentRecords(), nullptr);
  GetPersistentRecords()->argument = 6;
  params_.shortEntries[0].codeWord = 356;
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRelease;
  s.StepSessionRebuild();
  EXPECT_EQ(AssignedId(0), 3u);
  EXPECT_EQ(AssignedId(1), 3u);
  EXPECT_EQ(GetSlotRecord(gMatchSetup, 0)[SlotDataLayout::kSlotByte], 0);
  EXPECT_EQ(GetSlotRecord(gMatchSetup, 1)[SlotDataLayout::kSlotByte], 0);
  // The match records made again, player 0's sub-blocks on.
  const FighterSlotController* records = GetPersistentRecords();
  EXPECT_EQ(records->matchPlayers[0].word, 6);
  EXPECT_EQ(records->matchPlayers[0].subBlocks[1], 1);
  EXPECT_EQ(records->matchPlayers[1].flags, 1);
  EXPECT_EQ(records->matchPlayers[1].subBlocks[0], 0);
  // The end of the rebuild ends the back leave: the screen is done.
  EXPECT_EQ(s.state, 5);
  EXPECT_EQ(s.sessionState, fd::kSessionStateRelease);
}

TEST_F(SessionMatchStartTest, TheCommitWaitsWhileTheHostIsBusy) {
  UseParams();
  UseSetup();
  CreateSceneLoadDirector();
  ASSERT_NE(gSceneLoadDirector, nullptr);
  params_.shortEntries[0].codeWord = 356;
  for (const uint32_t flag : {1u, 0u}) {
    SetSessionFlag(flag);
    OnlineSessionScreen s(nullptr, nullptr, 2);
    gSceneLoadDirector->stagePending = 1;
    s.sessionState = fd::kSessionStateRelease;
    s.CommitSessionSelection();
    EXPECT_EQ(s.sessionState, fd::kSessionStateRelease);
    EXPECT_EQ(AssignedId(0), LoadBE32(GetSlotRecord(gMatchSetup, 2) + SlotRecordLayout::kAssignedId));
    EXPECT_NE(s.state, 5);
  }
  DestroySceneLoadDirector();
}

TEST_F(SessionMatchStartTest, WithoutTheSessionFlagSlotZeroIsReleasedAndRebuilt) {
  UseParams();
  UseSlots();
  ASSERT_NE(GetPersistentRecords(), nullptr);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateRelease;
  s.StepSessionRebuild();
  EXPECT_EQ(GetPersistentRecords(), nullptr);
  EXPECT_EQ(s.sessionState, fd::kSessionStateReleaseSlot);
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, 30);
  // The release still pending keeps state 30.
  slots_.releasedPending[0] = 1;
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, 30);
  slots_.releasedPending[0] = 0;
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotSetUp);
}

TEST_F(SessionMatchStartTest, SlotZerosRecordsAreRewrittenFromRecordOne) {
  UseParams();
  CreateSceneLoadDirector();
  ASSERT_NE(gSceneLoadDirector, nullptr);
  ShortParamRecord& first = params_.shortEntries[0];
  ShortParamRecord& second = params_.shortEntries[1];
  uint8_t* firstBlock = new uint8_t[8];
  first.matchRecord = firstBlock;
  first.heapWord = 3;
  second.codeWord = 50;  // category 0: no id record without a store
  second.valueWord = 7;
  second.flag = 0;
  second.ownsMatchRecord = 1;
  second.matchRecord = HeapAlloc(8, kAllocArray);
  ASSERT_NE(second.matchRecord, nullptr);
  ParamRecord& longRecord = params_.entries[0];
  longRecord.heapIndex = 5;
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateSlotSetUp;
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotWait);
  // Record 1 keeps its id and value word; only its block was released.
  EXPECT_EQ(second.codeWord, 50u);
  EXPECT_EQ(second.valueWord, 7);
  EXPECT_EQ(second.matchRecord, nullptr);
  EXPECT_EQ(first.codeWord, 50u);
  EXPECT_EQ(first.valueWord, 7);
  EXPECT_EQ(first.heapWord, 17u);
  EXPECT_EQ(first.flag, 0);
  EXPECT_EQ(first.slot, 0);
  EXPECT_EQ(longRecord.id, 50u);
  EXPECT_EQ(longRecord.heapIndex, 29u);
  EXPECT_EQ(longRecord.taskVariant, 1);
  EXPECT_EQ(longRecord.rootSlotId, 0);
  EXPECT_EQ(longRecord.index, 0);
  // Record 0's old block was not freed by the set-up.
  delete[] firstBlock;
  // The refresh of slot 0 started its load.
  EXPECT_NE(gSceneLoadDirector->slotState[0], kSlotIdle);
  DestroySceneLoadDirector();
}

TEST_F(SessionMatchStartTest, BothScalesComeFromTheFightersCategoryRecord) {
  UseParams();
  CreatePlayerRecordStore();
  uint8_t* record = GetPlayerRecord(3);
  ASSERT_NE(record, nullptr);
  // 0xFFFF in both: the first value is signed, the second unsigned.
  StoreBE16(record + fd::kIdRecordFirstSize, 0xFFFF);
  StoreBE16(record + fd::kIdRecordSecondSize, 0xFFFF);
  params_.shortEntries[1].codeWord = 356;
  params_.entries[0].floatA = 9.0f;
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.SetUpSlotZeroParams();
  EXPECT_FLOAT_EQ(params_.entries[0].floatA, -match_data::kParticipantScale);
  EXPECT_FLOAT_EQ(params_.entries[0].floatB, 65535.0f * match_data::kParticipantScale);
  EXPECT_EQ(params_.entries[0].id, 356u);
  DestroyPlayerRecordStore();
}

TEST_F(SessionMatchStartTest, TheRebuildWaitsForTheNewActor) {
  UseParams();
  UseSlots();
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = fd::kSessionStateSlotWait;
  // Slot 0 names a fighter whose data is not loaded: not ready.
  params_.shortEntries[0].codeWord = 50;
  s.StepSessionRebuild();
  EXPECT_EQ(s.sessionState, fd::kSessionStateSlotWait);
  params_.shortEntries[0].codeWord = 51200;
  s.StepSessionRebuild();  // the record is empty: ready
  EXPECT_EQ(s.sessionState, 33);
  s.StepSessionRebuild();  // an empty record builds nothing
  EXPECT_EQ(s.sessionState, 34);
  s.StepSessionRebuild();
  EXPECT_EQ(s.state, 5);  // no entry below its ready state, no word A
  // Other states do nothing.
  OnlineSessionScreen t(nullptr, nullptr, 2);
  t.sessionState = 27;
  t.StepSessionRebuild();
  EXPECT_EQ(t.sessionState, 27);
}

TEST_F(SessionMatchStartTest, TheSelectionsRecordCheckAsksTheHostAndWaits) {
  CreateSceneLoadDirector();
  ASSERT_NE(gSceneLoadDirector, nullptr);
  ModeSetupContext context;
  context.selection->valid = 1;
  context.selection->category = 4;
  OnlineSessionScreen s(nullptr, &context, 2);
  s.sessionSubState = fd::kSessionSubStateCheck;
  s.CheckSelectionRecord();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateIdleWait);
  EXPECT_EQ(gSceneLoadDirector->request[0], 4);
  EXPECT_EQ(gSceneLoadDirector->request[6], 0);
  // The request keeps the host busy: the wait holds.
  ASSERT_NE(GetFieldAt64(), 0);
  s.WaitRegistryIdle();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateIdleWait);
  ClearStagePending();
  s.WaitRegistryIdle();
  EXPECT_EQ(s.sessionSubState, fd::kSessionSubStateReady);
  DestroySceneLoadDirector();
}

TEST_F(SessionMatchStartTest, TableEventsShowOneAFrameWhileThePanelIsFree) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  table_.lobby.AppendRingMessage("a", 0);
  table_.lobby.AppendRingMessage("b", 3);
  s.ShowNextTableEvent();
  EXPECT_EQ(s.fadePanel->state, 1);  // appearing
  EXPECT_EQ(s.fadePanel->message[0], 'a');
  EXPECT_STREQ(overlay_.elements[fd::kTimedBannerElement].content, s.fadePanel->message);
  EXPECT_EQ(table_.lobby.ring.count, 1u);
  // The banner is busy: nothing more shows, the queue keeps the event.
  s.ShowNextTableEvent();
  EXPECT_EQ(s.fadePanel->message[0], 'a');
  for (int i = 0; i < kTableEventCapacity; ++i) table_.lobby.AppendRingMessage("a", 2);
  EXPECT_EQ(table_.lobby.ring.count, uint32_t(kTableEventCapacity));
  s.fadePanel->state = 0;
  s.ShowNextTableEvent();
  EXPECT_EQ(s.fadePanel->message[0], 'b');
  EXPECT_EQ(table_.lobby.ring.count, uint32_t(kTableEventCapacity - 1));
}

// A name that fills the event's 16 bytes reaches the banner whole, without
// reading past them.
TEST_F(SessionMatchStartTest, AFullLengthEventNameReachesTheBanner) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  table_.lobby.AppendRingMessage("", 0);
  std::memcpy(table_.lobby.ring.entries[table_.lobby.ring.head].text, "ABCDEFGHIJKLMNOP", kRingTextBytes);
  s.ShowNextTableEvent();
  EXPECT_EQ(std::string(s.fadePanel->message).substr(0, 17), "ABCDEFGHIJKLMNOP ");
}

TEST_F(SessionMatchStartTest, TheRosterRefreshShowsAUserOnceEntered) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  RecordScreen* screen = gPlayerRecordSession->screen;
  ASSERT_NE(screen, nullptr);
  GiveRecordScreenParts(screen, &layer_, gPlayerRecordSession->entryId);
  // Side 0's record values start hidden.
  const Scene2DElement& valueText = layer_.At(kSideHeaderGroup, kSideValueTextAElement);
  SetSideStatsHidden(screen->panel, 0, 1);
  table_.SetState(0, 8);
  s.RefreshSessionRoster();
  EXPECT_EQ(s.rosterShown, 0);
  EXPECT_EQ(valueText.hidden, 1u);
  table_.SetState(0, 9);
  s.RefreshSessionRoster();
  EXPECT_EQ(s.rosterShown, 1);
  // The user's record and name are shown on side 0.
  EXPECT_EQ(valueText.hidden, 0u);
  EXPECT_STREQ(GetSideName(screen->panel, 0), GetOnlineUserNameText(0));
  EXPECT_EQ(layer_.At(kSideHeaderGroup, kSideNameLineElement).hidden, 0u);
  SetSideStatsHidden(screen->panel, 0, 1);
  s.RefreshSessionRoster();
  EXPECT_EQ(valueText.hidden, 1u);  // shown once
  // Dropping back to 8 or below hides the roster again.
  table_.SetState(0, 3);
  s.RefreshSessionRoster();
  EXPECT_EQ(s.rosterShown, 0);
}

TEST_F(SessionMatchStartTest, TheRosterRefreshRetriesWhileThePersistentRecordIsRefused) {
  // Without the persistent records the request is refused every frame.
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.OpenSessionRecordScreen();
  GiveRecordScreenParts(gPlayerRecordSession->screen, &layer_, gPlayerRecordSession->entryId);
  SetSideStatsHidden(gPlayerRecordSession->screen->panel, 0, 1);
  CallPersistentSlot();
  table_.SetState(0, 9);
  for (int i = 0; i < 3; ++i) s.RefreshSessionRoster();
  EXPECT_EQ(s.rosterShown, 0);
  EXPECT_EQ(layer_.At(kSideHeaderGroup, kSideValueTextAElement).hidden, 1u);  // not shown
}

TEST_F(SessionMatchStartTest, TheOpeningWithAHandedOnRecordGoesIdleInState2) {
  SetSessionFlag(1);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.RunSessionOpening();
  EXPECT_EQ(s.sessionState, 2);
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  EXPECT_EQ(s.state, 1);
}

TEST_F(SessionMatchStartTest, TheIdleEntryMakesTheSessionsSideObjectOnce) {
  table_.SetCounts(1, 1);
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.ResumeStep();
  ASSERT_NE(gOnlineSideObject, nullptr);
  EXPECT_EQ(gOnlineSideObject->first, 0);
  EXPECT_EQ(gOnlineSideObject->second, 1);
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  EXPECT_EQ(s.state, 1);
  // An existing side object is kept.
  table_.SetCounts(2, 2);
  s.params.elements[0].finished = 1;
  s.ResumeStep();
  EXPECT_EQ(gOnlineSideObject->second, 1);
  EXPECT_EQ(s.state, 2);
}

TEST_F(SessionMatchStartTest, OpeningResetsTheCursors) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.axisA.cursor = 4;
  s.axisB.count = 7;
  s.ResumeStep();
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(s.axisA.cursor, 0);
  EXPECT_EQ(s.axisB.count, 1);
}

TEST_F(SessionMatchStartTest, TheOpeningWithoutOneRunsTheStates) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.RunSessionOpening();
  EXPECT_EQ(s.sessionState, 1);  // the record screen was asked for
  EXPECT_NE(gPlayerRecordSession->screen, nullptr);
}

TEST_F(SessionMatchStartTest, TheUpdateHoldsTheStatesWhileTheFailureNoticeShows) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  GetGameRootPart()->words[GameRootPart::kFailureNoticeFlag] = 1;
  s.UpdateOnlineSessionScreen();
  EXPECT_EQ(s.sessionState, 0);
  GetGameRootPart()->words[GameRootPart::kFailureNoticeFlag] = 0;
  s.UpdateOnlineSessionScreen();
  EXPECT_EQ(s.sessionState, 1);
}

TEST_F(SessionMatchStartTest, StatesTwentyToTwentyTwoRunWhileThePanelIsOpen) {
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.sessionState = 20;
  table_.link.lobbyRequest = 1;
  s.OnStepCode35();
  EXPECT_EQ(s.sessionState, 21);
  s.sessionState = 22;
  s.OnStepCode35();
  EXPECT_EQ(GetStepCode(&s), 36);
  // The panel closed: the restart into the match start.
  s.OnStepCode36();
  EXPECT_EQ(s.sessionState, fd::kSessionStateRestart);
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  // Other states are left to the idle update.
  s.sessionState = 19;
  s.OnStepCode35();
  EXPECT_EQ(s.sessionState, 19);
}

namespace {

// Runs the screen's frames until the condition holds (at most 50).
template <typename Condition>
bool RunUntil(OnlineSessionScreen& s, Condition condition) {
  for (int i = 0; i < 50; ++i) {
    if (condition()) return true;
    s.ObjectFrameRun();
  }
  return condition();
}

}  // namespace

// The whole road through the screen's frames: the record screen opened and
// the session entered, the record handed on, the wait for the others, the
// countdown with the fighters and the match prepared, the roster copied
// while its panel is open, then the match start to the leave with the
// choice, which the mode set-up reads as the start of the match.
TEST_F(SessionMatchStartTest, FromTheFirstStateToTheMatchStart) {
  UseSetup();
  FrontEndState frontEnd{0};
  frontEnd.requestOutcome = 1;
  gFrontEndState = &frontEnd;
  ModeSetupContext context;
  OnlineSessionScreen s(nullptr, &context, 2);
  s.ObjectFrameRun();
  ASSERT_EQ(s.sessionState, 1);
  ScriptedRecordScreen* screen = ScriptRecordScreen(gPlayerRecordSession);
  screen->answersQuery = 1;
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == 2; }));
  // The screen's opening curve has run: it becomes active.
  s.params.elements[0].finished = 1;
  ASSERT_TRUE(RunUntil(s, [&] { return s.state == 2; }));
  EXPECT_EQ(GetStepCode(&s), fd::kStepIdle);
  // The lobby's Join goes out and is accepted: the session is entered.
  Allow(lobby_wire::kJoin);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == 3; }));
  table_.Answer(fd::kSessionOpEnter, 1);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateSelected; }));
  // The record screen hands the record on (its entry done): the wait, then
  // the others.
  GiveRecordScreenParts(screen, &layer_, gPlayerRecordSession->entryId);
  RecordEntry* entry = RecordScreenFindEntry(screen, gPlayerRecordSession->entryId);
  ASSERT_NE(entry, nullptr);
  entry->entryState = kRecordEntryDone;
  gPlayerRecordSession->state = PlayerRecordSession::kWaitEntryReset;
  // Both records hold their data: the Lock goes out and is accepted, both
  // records are locked and the countdown runs on.
  AllAt(lobby_wire::kStateData);
  Allow(lobby_wire::kLock);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == 12; }));
  table_.Answer(fd::kSessionOpOthers, 1);
  AllAt(lobby_wire::kStateLocked);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateCountdown; }));
  // The countdown's sub-steps run to the prepared match.
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionSubState == fd::kSessionSubStateReady; }));
  EXPECT_EQ(gMatchSetup->U32(MatchSetupLayout::kModeNumber), 0u);
  // The panel's count comes: the roster request, the roster, its panel.
  s.timedPanel->expired = 1;
  Allow(lobby_wire::kCommit);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == 17; }));
  table_.Answer(fd::kSessionOpRoster, 1);
  AllAt(lobby_wire::kStateCommitted);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == 20; }));
  EXPECT_EQ(GetStepCode(&s), 35);
  EXPECT_NE(gOnlineSessionObject, nullptr);
  EXPECT_EQ(gOnlineSessionObject->participantCount, 2u);
  // The panel's states, then the restart into the match start.
  // The lobby's service request begins and finishes.
  table_.link.lobbyRequest = 1;
  table_.link.settle = 1;
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == 24; }));
  screen->state = 5;
  screen->MarkDone();
  ASSERT_TRUE(RunUntil(s, [&] { return s.state == 5; }));
  EXPECT_EQ(s.sessionState, 27);
  EXPECT_EQ(s.exitCode, screen_exit::kChoice);
  EXPECT_EQ(gPlayerRecordSession->screen, nullptr);  // closed on the way out
  FreeOnlineSessionObject();
  gFrontEndState = nullptr;
}

// Leaving without a choice: the back leave's steps, then the rebuild of
// slot 0's fighter, whose end finishes the leave with the back exit.
TEST_F(SessionMatchStartTest, LeavingBackRebuildsSlotZeroBeforeTheScreenIsDone) {
  UseParams();
  UseSlots();
  OnlineSessionScreen s(nullptr, nullptr, 2);
  s.params.elements[0].finished = 1;
  s.LeaveScreen();
  ASSERT_EQ(s.state, 4);
  ASSERT_TRUE(RunUntil(s, [&] { return s.sessionState == fd::kSessionStateSlotWait; }));
  EXPECT_EQ(GetPersistentRecords(), nullptr);  // released on the way
  ASSERT_TRUE(RunUntil(s, [&] { return s.state == 5; }));
  EXPECT_EQ(s.sessionState, 34);
  EXPECT_EQ(s.exitCode, screen_exit::kBack);
}
