#include "screens/frontend/screens/entry_search_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/heap_indices.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/listed_sessions_stub.h"
#include "online/managers/user_manager.h"
#include "online/per_user_online_table.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/list_state_panel.h"
#include "screens/frontend/mode_setup_context.h"
#include "screens/frontend/player_record_session.h"
#include "screens/frontend/screens/online_entry_list_screen.h"
#include "screens/frontend/screens/summary_card_dialog.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/tests/manager_test_support.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/input/pad_input_boot.h"

namespace {

namespace md = manager_data;
namespace fds = frontend_data;

// The join records come from the sessions the library's search listed; the
// ranking tests load the result holders directly.
class EntrySearchTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    manager_test::CreateHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    gFrontEndState = &online_;
    gFrontEndCommandObject = &command_;
    online_.userWords[0] = 1;
    online_.userWords[1] = 1;
  }
  void TearDown() override {
    DestroyPlayerRecordSession();
    // A join made the screens' table (and its lobby) on this fixture's heaps.
    ReleaseOnlineTable(&gOnlineContextHolder);
    gUserRecordTable = nullptr;
    gFrontEndCommandObject = nullptr;
    gFrontEndState = nullptr;
    ManagerFixture::TearDown();
  }
  static void Open(EntrySearchScreen& s) {
    s.ObjectFrameRun();  // code 1
    s.params.elements[0].finished = 1;
    s.ObjectFrameRun();  // active
    ASSERT_EQ(s.state, 2);
  }
  // Holder i of the results loaded with an answered record of the ranking.
  static void Result(EntrySearchScreen& s, int32_t i, float rank, int32_t available) {
    OnlineUserRecord r;
    ResetRecordFromDefaults(&r);
    r.id = i;  // a record the online layer hands over carries its id
    r.xuid = 0x100 + uint64_t(i);
    r.answered = 1;
    r.available = available;
    r.ranking = rank;
    SetOnlineEntryRecord(&s.results[i], &r);
  }
  FrontEndState online_{1};
  FrontEndCommandObject command_;
  ModeSetupContext context_;
  UserRecordTable users_{};
  ListStatePanel panel_{3};
};

TEST_F(EntrySearchTest, TheScreenMakesThePlayerRecordSessionOnce) {
  ASSERT_EQ(gPlayerRecordSession, nullptr);
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  PlayerRecordSession* made = gPlayerRecordSession;
  ASSERT_NE(made, nullptr);
  EntrySearchScreen t(nullptr, &panel_, &context_, 2, 0);
  EXPECT_EQ(gPlayerRecordSession, made);
}

TEST_F(EntrySearchTest, RequiredChecksOfVariant1) {
  gUserRecordTable = &users_;
  online_.userWords[0] = 0;
  EntrySearchScreen a(0, &panel_, &context_, 1, 0);
  EXPECT_EQ(a.passedChecks, 0);
  EXPECT_EQ(a.searchStep, EntrySearchStep::kRequiredChecks);
  online_.userWords[0] = 1;
  EntrySearchScreen b(0, &panel_, &context_, 1, 0);
  EXPECT_EQ(b.passedChecks, 2);
  EXPECT_EQ(b.searchStep, EntrySearchStep::kShowMenu);
  // Outside variant 1 no check runs.
  online_.userWords[0] = 0;
  EntrySearchScreen c(0, &panel_, &context_, 2, 0);
  EXPECT_EQ(c.passedChecks, 0);
  EXPECT_EQ(c.searchStep, EntrySearchStep::kShowMenu);
}

TEST_F(EntrySearchTest, ItemsTwoAndThreeStoreTheirModeAndFinish) {
  for (int32_t item : {2, 3}) {
    EntrySearchScreen s(nullptr, &panel_, &context_, 2, item);
    Open(s);
    s.ObjectFrameRun();  // step 1: the menu
    ASSERT_EQ(s.searchStep, EntrySearchStep::kMenu);
    s.ConfirmSearchItem();
    EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kSessionKind], item == 2 ? 2u : 3u);
    EXPECT_EQ(s.state, 3);
    EXPECT_EQ(s.exitCode, 2);
    EXPECT_EQ(s.modeWord, 0);
  }
}

// B on the menu leaves the screen without a choice (exit code 1); while a
// search runs (or before the menu shows) B does nothing here.
TEST_F(EntrySearchTest, BOnTheMenuLeavesWithoutAChoice) {
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  Open(s);
  s.OnCancelPressed();  // the menu is not shown yet (step 1)
  EXPECT_EQ(s.state, 2);
  s.ObjectFrameRun();  // step 1: the menu
  ASSERT_EQ(s.searchStep, EntrySearchStep::kMenu);
  s.searchStep = EntrySearchStep::kAwaitSearch;  // a search running
  s.OnCancelPressed();
  EXPECT_EQ(s.state, 2);
  s.searchStep = EntrySearchStep::kMenu;
  s.OnCancelPressed();
  EXPECT_EQ(s.state, 4);
  EXPECT_EQ(s.exitCode, 1);
  EXPECT_EQ(s.WasAccepted(), 0);
  EXPECT_EQ(s.searchStep, EntrySearchStep::kMenu);  // nothing chosen, nothing searched
}

TEST_F(EntrySearchTest, RankingOrdersTheAvailableResults) {
  struct Case {
    const char* name;
    int32_t item;
    std::vector<float> ranks;
    std::vector<int32_t> available;
    std::vector<int32_t> choices;  // the choices' sources, from the first
  };
  const int32_t none = fds::kSearchResultRoom;
  const Case cases[] = {
      {"item 1 takes them all, best first", 1, {3, 1, 2}, {1, 1, 1}, {1, 2, 0}},
      {"item 0 takes the best only", 0, {3, 1, 2}, {1, 1, 1}, {1, none}},
      {"unavailable results never reach the choices", 1, {5, 4, 3, 2, 1}, {0, 1, 0, 0, 1}, {4, 1, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntrySearchScreen s(nullptr, &panel_, &context_, 2, c.item);
    s.resultCount = int32_t(c.ranks.size());
    for (size_t i = 0; i < c.ranks.size(); ++i) Result(s, int32_t(i), c.ranks[i], c.available[i]);
    s.RankAndFillChoices();
    EXPECT_EQ(std::vector<int32_t>(s.choiceSource, s.choiceSource + c.choices.size()), c.choices);
    if (c.item == 1) {
      EXPECT_EQ(s.searchStep, EntrySearchStep::kOpenList);
    }
  }
}

TEST_F(EntrySearchTest, GatheringWaitsForEveryAnswer) {
  online_test::ListedSessions listed;
  ASSERT_TRUE(listed.Ready());
  OnlineUserRecord found;
  ResetRecordFromDefaults(&found);
  found.xuid = 0x77;
  listed.List({found, found});  // neither answered yet
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  EXPECT_EQ(s.GatherResults(), 0);  // the two listed sessions
  EXPECT_EQ(s.resultCount, 2);
  EXPECT_EQ(s.gatherPhase, EntrySearchScreen::GatherPhase::kAwaitReplies);
  EXPECT_EQ(s.results[1].record.id, 1);  // each holder names its listed session
  EXPECT_EQ(s.results[1].record.xuid, 0x77u);
  listed.Answer(0, 1, 0);
  EXPECT_EQ(s.GatherResults(), 0);  // one not answered: refreshed again
  EXPECT_EQ(s.gatherWaits, 1);
  listed.Answer(1, 1, 0);
  EXPECT_EQ(s.GatherResults(), 2);  // answered, none available
  EXPECT_EQ(s.gatherPhase, EntrySearchScreen::GatherPhase::kGathered);
  EXPECT_EQ(s.GatherResults(), 1);  // phase 2 touches nothing
  // More results than the holders: only 20 are gathered.
  listed.List(std::vector<OnlineUserRecord>(fds::kSearchResultRoom + 5, found));
  EntrySearchScreen t(nullptr, &panel_, &context_, 2, 0);
  t.GatherResults();
  EXPECT_EQ(t.resultCount, fds::kSearchResultRoom);
  // No result at all ends on the first phase-1 frame.
  listed.List({});
  EntrySearchScreen u(0, &panel_, &context_, 2, 0);
  EXPECT_EQ(u.GatherResults(), 0);
  EXPECT_EQ(u.GatherResults(), 2);
}

// The gathering goes on while the active player's controller answers and
// is given up, with its notice, once that controller no longer does.
TEST_F(EntrySearchTest, ALostControllerEndsTheGathering) {
  online_test::ListedSessions listed;
  ASSERT_TRUE(listed.Ready());
  OnlineUserRecord found;
  ResetRecordFromDefaults(&found);
  listed.List({found});
  listed.Answer(0, 1, 0);
  BootPadInput();
  ASSERT_NE(GetRegistryEntry(0), nullptr);
  GetRegistryEntry(0)->SetConnected(1);
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  SetObjectActive(&s);
  s.HoldCode(fds::kStepIdle);
  EXPECT_EQ(s.GatherResults(), 0);
  EXPECT_EQ(s.GatherResults(), 2);  // answered, none available
  EntrySearchScreen t(nullptr, &panel_, &context_, 2, 0);
  SetObjectActive(&t);
  t.HoldCode(fds::kStepIdle);
  EXPECT_EQ(t.GatherResults(), 0);
  GetRegistryEntry(0)->SetConnected(0);
  EXPECT_EQ(t.GatherResults(), 0);
  EXPECT_EQ(t.gatherPhase, EntrySearchScreen::GatherPhase::kAwaitReplies);
  EXPECT_EQ(gRequestHub->textId, fds::kSearchEndedNotice);
  ReleasePadHolders();
  DeleteIndexedRegistry(gIndexedRegistry, 1);
}

TEST_F(EntrySearchTest, ASearchWithItem0JoinsTheBestEntry) {
  online_test::ListedSessions listed;
  ASSERT_TRUE(listed.Ready());
  ASSERT_TRUE(listed.StartLibrary());
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  Open(s);
  s.ObjectFrameRun();  // the menu
  s.ConfirmSearchItem();
  EXPECT_EQ(s.searchStep, EntrySearchStep::kPrepareSearch);
  EXPECT_EQ(GetGameRootPart()->words[GameRootPart::kSessionKind], 2u);
  s.ObjectFrameRun();  // prepare: the user-entries command
  EXPECT_EQ(s.searchStep, EntrySearchStep::kAwaitSearch);
  EXPECT_EQ(command_.command, frontend_command::kUserEntries);
  EXPECT_EQ(GetUserRequestHandle(0).kind, 16u);  // the library's search
  EXPECT_EQ(panel_.value, fds::kSearchPanelText);
  s.ObjectFrameRun();
  EXPECT_EQ(s.searchStep, EntrySearchStep::kAwaitSearch);  // still running
  // The search lists one session, which has answered and is available.
  OnlineUserRecord found;
  ResetRecordFromDefaults(&found);
  found.xuid = 0x99;
  found.answered = 1;
  found.available = 1;
  found.entries[0] = 4;
  listed.List({found});
  listed.SettleUserZero(true);
  command_.Run();      // command 6, follow-up
  s.ObjectFrameRun();  // fetched
  s.ObjectFrameRun();  // answered and ranked
  EXPECT_EQ(s.searchStep, EntrySearchStep::kOpenDetail);
  s.ObjectFrameRun();
  ASSERT_NE(s.detailScreen, nullptr);
  EXPECT_EQ(s.searchStep, EntrySearchStep::kAwaitDetail);
  // The detail screen shows the entry; it is left with its choice and done.
  SummaryCardDialog* d = s.detailScreen;
  EXPECT_EQ(d->card.countA, found.entries[11]);
  d->exitCode = screen_exit::kChoice;
  d->state = 5;
  d->params.elements[0].finished = 1;
  d->HoldCode(fds::kStepIdle);
  d->frameCounter = 3;
  s.ObjectFrameRun();
  EXPECT_EQ(s.searchStep, EntrySearchStep::kCommit);
  s.ObjectFrameRun();  // the entry flow and the join
  EXPECT_EQ(s.stepCode, fds::kStepEntryJoinWait);
  EXPECT_EQ(command_.command, frontend_command::kJoinEntry);
  // The library's join of the listed session, which became the settings.
  EXPECT_EQ(GetUserRequestHandle(0).kind, 18u);
  EXPECT_EQ(online_.sessionSettings.id, 0);
  EXPECT_EQ(online_.sessionSettings.xuid, 0x99u);
}

TEST_F(EntrySearchTest, NothingFoundAsksToSearchAgain) {
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  Open(s);
  s.searchStep = EntrySearchStep::kAwaitSearch;
  command_.pending = 2;
  command_.command = frontend_command::kFollowUpNo;
  s.ObjectFrameRun();
  EXPECT_EQ(s.searchStep, EntrySearchStep::kAwaitRetryAnswer);
  EXPECT_EQ(gRequestHub->textId, fds::kSearchRetryQuestion);
  EXPECT_EQ(s.AwaitRetryAnswer(), 0);  // no answer yet
}

TEST_F(EntrySearchTest, LeavingWaitsForALeavingSubScreen) {
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  s.listScreen = NewHeapObject<OnlineEntryListScreen>(nullptr, &panel_, 2);
  ASSERT_NE(s.listScreen, nullptr);
  EXPECT_EQ(s.IsReadyToLeave(), 1);  // told to leave
  EXPECT_EQ(s.listScreen->state, 4);
  EXPECT_EQ(s.IsReadyToLeave(), 0);  // leaving
  s.listScreen->state = 5;
  EXPECT_EQ(s.IsReadyToLeave(), 1);
}

// The menu's groups 80..87 with four nodes each on a display object of
// its own.
struct SearchScene : draw2d_test::SceneTables {
  static constexpr int32_t kGroups = 88;
  SearchScene() : SceneTables({.mainElements = kGroups * 4, .nodes = kGroups, .animated = false}) {
    for (int32_t g = 0; g < kGroups; ++g) {
      nodes[g].children = &elements[g * 4];
      nodes[g].childCount = 4;
    }
  }
  Scene2DElement& Node(int32_t group, int32_t node) { return elements[group * 4 + node]; }
  int32_t ShownMarkers() const {
    int32_t shown = 0;
    for (int32_t g : fds::kSearchMarkerGroups) shown += elements[g * 4].hidden == 0 ? 1 : 0;
    return shown;
  }
};

TEST_F(EntrySearchTest, TheMenuLooks) {
  SearchScene scene;
  std::strcpy(scene.Node(fds::kSearchMarkerGroups[1], 3).longName, "label #wide");
  static_assert(sizeof("label #wide") <= sizeof(Scene2DElement::longName));
  gUserRecordTable = &users_;
  EntrySearchScreen s(nullptr, &panel_, &context_, 1, 2);
  s.displayObject = &scene.object;
  s.OpenSearchMenu();
  s.FitSearchLabels();
  // Variant 1: item 3 is skipped and hidden, the frame is part 370.
  EXPECT_EQ(s.frameElement, fds::kSearchFrameParts[1]);
  EXPECT_EQ(s.attachedList->entries[3], kSkippedItemState);
  EXPECT_EQ(scene.Node(fds::kSearchButtonGroups[3], 0).hidden, 1u);
  EXPECT_EQ(scene.Node(fds::kSearchButtonGroups[2], 0).hidden, 0u);
  // One marker shows, the selection's.
  EXPECT_EQ(scene.ShownMarkers(), 1);
  EXPECT_EQ(scene.Node(fds::kSearchMarkerGroups[2], 0).hidden, 0u);
  // The marked label's factors.
  EXPECT_FLOAT_EQ(scene.Node(fds::kSearchMarkerGroups[1], 3).scaleX, fds::kMarkedMarkerFactor);
  EXPECT_FLOAT_EQ(scene.Node(fds::kSearchButtonGroups[1], 1).scaleY, fds::kMarkedButtonFactor);
  EXPECT_FLOAT_EQ(scene.Node(fds::kSearchMarkerGroups[0], 3).scaleX, fds::kMarkerFactor);
  // Dimming hides every marker.
  s.DimOtherSearchItems();
  EXPECT_EQ(scene.ShownMarkers(), 0);
  EXPECT_EQ(s.modeWord, 0);
  s.displayObject = nullptr;
}

}  // namespace

namespace {

// A held result is refreshed from the listed session its record came
// from, whatever the record's first value holds: with the mode value 4 in
// front, the one listed session still answers the gathering.
TEST_F(EntrySearchTest, AHeldResultIsRefreshedFromItsOwnListedSession) {
  online_test::ListedSessions listed;
  ASSERT_TRUE(listed.Ready());
  OnlineUserRecord found;
  ResetRecordFromDefaults(&found);
  found.entries[0] = 4;
  listed.List({found, found});
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  EXPECT_EQ(s.GatherResults(), 0);
  listed.Answer(1, 1, 1);
  EXPECT_EQ(s.GatherResults(), 0);  // session 0 has not answered
  EXPECT_EQ(GetOnlineEntryWordA(&s.results[0]), 0);
  EXPECT_EQ(GetOnlineEntryWordA(&s.results[1]), 1);
  listed.Answer(0, 1, 0);
  EXPECT_EQ(s.GatherResults(), 1);  // both answered, session 1 available
  EXPECT_EQ(s.availableCount, 1);
  EXPECT_EQ(s.choiceSource[0], 1);
}

// The detail screen opens to the idle code; A on its first option accepts
// the entry and the screen leaves done; A on its second option leaves done
// without it.
// B backs out of the card whichever option is lit.
TEST_F(EntrySearchTest, TheDetailScreenAcceptsOnItsFirstOptionOnly) {
  struct Case {
    const char* what;
    int32_t option;
    int32_t accepted;
    bool back = false;
  };
  for (const Case& c : {Case{"accept", 0, 1}, Case{"decline", 1, 0}, Case{"B", 0, 0, true}}) {
    SCOPED_TRACE(c.what);
    SummaryCardBlock block;
    ClearSummaryCardBlock(&block);
    SummaryCardDialog d(nullptr, &panel_, &block, 0);
    EXPECT_EQ(d.WasAccepted(), 0);
    d.ObjectFrameRun();  // code 1: the idle code and the opening
    d.params.elements[0].finished = 1;
    d.ObjectFrameRun();
    ASSERT_EQ(d.state, 2);
    ASSERT_EQ(d.stepCode, fds::kStepIdle);
    d.SetCurrentOption(c.option);
    if (c.back) {
      d.OnCancelPressed();
    } else {
      d.OnConfirmPressed();
    }
    EXPECT_EQ(d.WasAccepted(), c.accepted);
    for (int i = 0; i < 40 && IsScreenDone(&d) == 0; ++i) {
      d.params.elements[0].finished = 1;
      d.ObjectFrameRun();
    }
    EXPECT_EQ(IsScreenDone(&d), 1);
    EXPECT_EQ(d.WasAccepted(), c.accepted);
  }
}

// Item 1's list shows the ranked entries; the entry picked there (A on the
// second row) is the one the detail screen shows; B leaves the list
// without a pick and the menu comes back.
TEST_F(EntrySearchTest, TheListPickOpensTheDetailOfThePickedEntry) {
  struct Case {
    const char* what;
    bool pick;
  };
  for (const Case& c : {Case{"pick", true}, Case{"back", false}}) {
    SCOPED_TRACE(c.what);
    online_test::ListedSessions listed;
    ASSERT_TRUE(listed.Ready());
    std::vector<OnlineUserRecord> sessions(3);
    for (int32_t i = 0; i < 3; ++i) {
      ResetRecordFromDefaults(&sessions[size_t(i)]);
      sessions[size_t(i)].xuid = 0x100 + uint64_t(i);
      sessions[size_t(i)].entries[10] = 700 + i;
    }
    listed.List(sessions);
    EntrySearchScreen s(nullptr, &panel_, &context_, 2, 1);
    EXPECT_EQ(s.GatherResults(), 0);  // fetched
    const float ranks[3] = {3.0f, 1.0f, 2.0f};
    for (uint32_t i = 0; i < 3; ++i) listed.Answer(i, 1, 1, ranks[i]);
    ASSERT_EQ(s.GatherResults(), 1);  // ranked: results 1, 2, 0
    ASSERT_EQ(s.searchStep, EntrySearchStep::kOpenList);
    Open(s);
    s.searchStep = EntrySearchStep::kOpenList;
    s.ObjectFrameRun();  // the list screen
    ASSERT_EQ(s.searchStep, EntrySearchStep::kAwaitList);
    OnlineEntryListScreen* list = s.listScreen;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->entryCount, 3);
    EXPECT_EQ(HeldSettingsNumber(&list->entries[1]), 702);
    EXPECT_EQ(list->entryIds[1], 0x102u);
    list->ObjectFrameRun();
    list->params.elements[0].finished = 1;
    list->ObjectFrameRun();
    ASSERT_EQ(list->state, 2);
    list->SetCurrentOption(1);
    if (c.pick) {
      list->OnConfirmPressed();
    } else {
      list->OnCancelPressed();
    }
    for (int i = 0; i < 40 && IsScreenDone(list) == 0; ++i) {
      list->params.elements[0].finished = 1;
      list->ObjectFrameRun();
    }
    ASSERT_EQ(IsScreenDone(list), 1);
    s.ObjectFrameRun();
    EXPECT_EQ(s.listScreen, nullptr);
    if (!c.pick) {
      EXPECT_EQ(s.searchStep, EntrySearchStep::kShowMenu);
      continue;
    }
    EXPECT_EQ(s.searchStep, EntrySearchStep::kOpenDetail);
    EXPECT_EQ(s.chosenIndex, 1);
    s.ObjectFrameRun();  // the detail screen of the picked entry
    ASSERT_NE(s.detailScreen, nullptr);
    EXPECT_STREQ(s.detailScreen->card.numberText, "702");
    EXPECT_EQ(s.choiceSource[s.chosenIndex], 2);
  }
}

// A join that failed with a class whose notice keeps the player on the
// screen (4: the session could not be joined, 5: it is full) holds the
// notice's step while the notice shows; once it has gone the menu takes an
// item again.
TEST_F(EntrySearchTest, AFailedJoinsNoticeGivesTheMenuBack) {
  struct Case {
    uint32_t outcomeClass;
    int32_t stepCode;
    int32_t noticeText;
  };
  for (const Case c : {Case{4, 31, 30203}, Case{5, 30, 30202}}) {
    SCOPED_TRACE(c.outcomeClass);
    EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
    Open(s);
    s.ObjectFrameRun();
    ASSERT_EQ(s.searchStep, EntrySearchStep::kMenu);
    s.searchStep = EntrySearchStep::kCommit;
    online_.stateWord = 4;
    online_.outcomes[0].outcomeClass = c.outcomeClass;
    s.HoldCode(fds::kStepEntryJoinWait);
    command_.command = frontend_command::kJoinEntry;
    command_.pending = frontend_pending::kFailed;
    s.ObjectFrameRun();
    EXPECT_EQ(s.stepCode, c.stepCode);
    EXPECT_EQ(gRequestHub->textId, c.noticeText);
    gRequestHub->state = 2;  // showing
    for (int i = 0; i < 3; ++i) s.ObjectFrameRun();
    EXPECT_EQ(s.stepCode, c.stepCode);
    EXPECT_EQ(s.searchStep, EntrySearchStep::kCommit);
    gRequestHub->remainingTime = 0;
    gRequestHub->state = 5;  // gone
    s.ObjectFrameRun();
    EXPECT_EQ(s.stepCode, fds::kStepIdle);
    s.ObjectFrameRun();
    EXPECT_EQ(s.searchStep, EntrySearchStep::kMenu);  // the menu again
    s.ConfirmSearchItem();
    EXPECT_EQ(s.searchStep, EntrySearchStep::kPrepareSearch);  // a new search
    gRequestHub->state = 0;
  }
}

// The join ended well but the lobby's hello cannot go out (the host left as
// the join finished): the notice of a session that could not be joined
// shows, and once it has gone the screen does not give its menu back while
// the library still holds the joined session: it goes back, and its leave
// runs the session's leave command, which asks the library to leave and
// delete it.
TEST_F(EntrySearchTest, AJoinWhoseLobbyCannotBeGreetedLeavesTheJoinedSession) {
  online_test::ListedSessions listed;
  ASSERT_TRUE(listed.Ready());
  ASSERT_TRUE(listed.StartLibrary());
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  Open(s);
  s.ObjectFrameRun();
  ASSERT_EQ(s.searchStep, EntrySearchStep::kMenu);
  s.searchStep = EntrySearchStep::kCommit;
  // The join command has ended well and the library is in the session; the
  // screens have no lobby to greet.
  GetUserManager()->sessionState = 1;
  s.HoldCode(fds::kStepEntryJoinWait);
  command_.command = frontend_command::kJoinEntry;
  command_.pending = frontend_pending::kIdle;
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fds::kStepJoinFailedNotice);
  EXPECT_EQ(gRequestHub->textId, fds::kNoticeJoinFailed);
  gRequestHub->state = 2;  // showing
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fds::kStepJoinFailedNotice);
  gRequestHub->remainingTime = 0;
  gRequestHub->state = 5;  // gone
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fds::kStepBackAfterNotice);
  EXPECT_EQ(s.searchStep, EntrySearchStep::kCommit);  // not the menu
  s.ObjectFrameRun();
  EXPECT_EQ(s.state, 4);
  for (int i = 0; i < 3 && command_.command == frontend_command::kJoinEntry; ++i) s.ObjectFrameRun();
  // The leave of a screen outside a session's variant: the record command
  // that leaves the session and deletes it.
  EXPECT_EQ(command_.command, frontend_command::kPendingDrainB);
  gRequestHub->state = 0;
  GetUserManager()->sessionState = 0;
}

// Outside a session the same notice gives the menu back.
TEST_F(EntrySearchTest, ALobbyThatCannotBeGreetedWithoutASessionGivesTheMenuBack) {
  EntrySearchScreen s(nullptr, &panel_, &context_, 2, 0);
  Open(s);
  s.ObjectFrameRun();
  s.searchStep = EntrySearchStep::kCommit;
  s.HoldCode(fds::kStepEntryJoinWait);
  command_.command = frontend_command::kJoinEntry;
  command_.pending = frontend_pending::kIdle;
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fds::kStepJoinFailedNotice);
  gRequestHub->remainingTime = 0;
  gRequestHub->state = 5;  // gone
  s.ObjectFrameRun();
  EXPECT_EQ(s.stepCode, fds::kStepIdle);
  s.ObjectFrameRun();
  EXPECT_EQ(s.searchStep, EntrySearchStep::kMenu);
  gRequestHub->state = 0;
}

}  // namespace
