/*
 * Steps a player record session through its numbered states and checks each move. After the record
 * screen is created, the session either waits in state 2 for the screen's entry or runs the online
 * flow: query in 3 and 4, name verification in 6 and 7, submission in 8 and 9, and 10 at the end.
 * The tests play the other side by writing screen entry words and answering table operations, then
 * call the update once per expected step. Many set the state word directly to start in the middle
 * of the flow.
 */
#include "ui/frontend/player_record_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/records/id_records.h"
#include "engine/records/player_record_store.h"
#include "flow/manager/tests/manager_test_support.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xstring_verify.h"
#include "ui/draw2d/object2d.h"
#include "ui/frontend/busy_indicator.h"
#include "ui/frontend/frontend_data.h"
#include "ui/frontend/tests/scripted_record_screen.h"
#include "ui/frontend/text_verify_request.h"
#include "ui/records/persistent_records.h"
#include "ui/recordscreen/record_screen.h"
#include "ui/services/entry_record_table.h"

namespace {

namespace fdp = frontend_data;
namespace xapi = zorn::xapi;

class PlayerRecordSessionTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    xapi::ResetMiscForTests();
    xapi::ResetStringVerifyForTests();
    block_ = std::make_unique<PersistentRecordBlock>();
    InitPersistentRecordBlock(block_.get());
    gWorkingRecordBlock = block_.get();
    // The record block and the lobby table are installed before the session is built, and TearDown
    // removes the session before either of them.
    SetGlobalContextEntry(&table_.lobby);
    session_ = std::make_unique<PlayerRecordSession>();
  }
  void TearDown() override {
    session_.reset();
    SetGlobalContextEntry(nullptr);
    gWorkingRecordBlock = nullptr;
    SetEntryRecordTable(nullptr, 0);
    xapi::ResetStringVerifyForTests();
    xapi::ResetMiscForTests();
    ManagerFixture::TearDown();
  }
  PlayerRecordSession* S() { return session_.get(); }
  // One frame in dependency order: platform messages first, then the verification request, then
  // the session, so each stage can see what the previous one did in the same frame. Tests that
  // need no verification answer call the session update alone.
  void Frame() {
    xapi::PollMessageRequests();
    UpdateTextVerifyRequest(S()->verificationRequest);
    UpdatePlayerRecordSession(S());
  }
  // Plays the lobby's answer to operation n. In these tests 1 is success and 2 is failure; 3
  // stands for a result the session does not act on.
  void DoneOp(int32_t n, int32_t result) { table_.Answer(uint32_t(n), uint32_t(result)); }
  std::unique_ptr<PersistentRecordBlock> block_;
  online_test::InstalledLobby table_;
  std::unique_ptr<PlayerRecordSession> session_;
};

TEST_F(PlayerRecordSessionTest, ANewSessionIsIdleWithItsObjects) {
  EXPECT_EQ(S()->state, 0);
  EXPECT_EQ(S()->screen, nullptr);
  EXPECT_NE(S()->verificationRequest, nullptr);
  EXPECT_NE(S()->statusMark, nullptr);
  const uint8_t* r = S()->workingRecord.data();
  EXPECT_TRUE(std::all_of(r, r + PlayerRecordLayout::kSize, [](uint8_t b) { return b == 0; }));
  // States 0, 1 and 11 are stable.
  for (int32_t state : {0, 1, 11}) {
    S()->state = state;
    UpdatePlayerRecordSession(S());
    UpdatePlayerRecordSession(S());
    EXPECT_EQ(S()->state, state);
  }
  // The loop above left the state at 11, and closing without a screen reports done but must not
  // reset it to 0.
  EXPECT_EQ(SessionCloseScreenIfDone(S()), 1);  // no screen: state unchanged
  EXPECT_EQ(S()->state, 11);
}

TEST_F(PlayerRecordSessionTest, RecordScreenParametersByMode) {
  // Only row 16 holds a nonzero value, so the 44 expected in parameter word 3 can come from no
  // other row; 16 itself is expected in word 6.
  const EntryRecord records[17] = {
      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {{0, 0, 44, 0}}};
  SetEntryRecordTable(records, 17);
  CreateSessionRecordScreen(S(), 1, 0, 2, 7);
  ASSERT_NE(S()->screen, nullptr);
  RecordScreen* first = S()->screen;
  EXPECT_EQ(S()->state, 1);
  const std::vector<int32_t> expected = {1, 0, 1, 44, 99999, 7, 16, 512, 512, -1, -1, -1, -1, -1};
  EXPECT_EQ(std::vector<int32_t>(first->params.words, first->params.words + 14), expected);
  CreateSessionRecordScreen(S(), 0, 1, 7, 1);  // the old screen goes first
  ASSERT_NE(S()->screen, nullptr);
  EXPECT_EQ(S()->screen->params.words[6], fdp::kSessionScreenKindOther);
  // The second of the four numbers is the skip flag: 1 here, 0 in the call above.
  EXPECT_EQ(S()->skipOnlineFlow, 1);
  EXPECT_EQ(SessionEntryReady(S()), 0);
  S()->screen->session.entries[0].readyWord = 2;
  EXPECT_EQ(SessionEntryReady(S()), 1);
  // Entry 0 still has its ready word at 2, so the 0 below shows that the entry is found by id and
  // not by position.
  S()->entryId = 9;  // no entry with that id
  EXPECT_EQ(SessionEntryReady(S()), 0);
}

TEST_F(PlayerRecordSessionTest, WithTheSkipFlagTheEntryIsOnlyWaitedFor) {
  CreateSessionRecordScreen(S(), 0, 1, 1, 1);
  SessionReloadScreen(S());
  EXPECT_EQ(S()->screen->session.reloads, 1);
  EXPECT_EQ(S()->state, 2);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 2);
  // Step word 6 marks the entry as done: the session goes from 2 to 10 and notifies it. State 10
  // is not final, because a step word back at 0 returns the session to 2.
  S()->screen->session.entries[0].stepWord = 6;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 10);
  EXPECT_EQ(S()->screen->session.entries[0].notifiedA, 1);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 10);
  S()->screen->session.entries[0].stepWord = 0;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 2);
  // Neither a query nor a submission may have left the link, and the query operation's status is
  // still untouched.
  EXPECT_EQ(table_.link.CountSent(lobby_wire::kPlayerData), 0u);
  EXPECT_EQ(table_.link.CountSent(lobby_wire::kChoice), 0u);
  EXPECT_EQ(GetTableOpStatus(&table_.lobby, kOnlineOpRecordQuery), 0);
  // The screen ending while no entry is done.
  S()->screen->state = 6;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 11);
}

TEST_F(PlayerRecordSessionTest, TheOnlineFlowQueriesVerifiesAndSubmits) {
  CreateSessionRecordScreen(S(), 0, 0, 1, 1);
  // The record screen began the record; its first entry names record 5.
  GetCurrentSubRecord(block_.get(), 0)->id = 5;
  SessionRequestQuery(S());
  // The stub link refuses the message, so the session has to stay in state 3 and send again on a
  // later update.
  table_.link.accept = 0;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 3);  // not sent: tried again
  table_.link.accept = 1;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 4);
  // The query is the lobby's Choice: the record id, then the user byte.
  ASSERT_EQ(table_.link.CountSent(lobby_wire::kChoice), 1u);
  const std::vector<uint8_t> choice = table_.link.SentWithId(lobby_wire::kChoice)[0].bytes;
  ASSERT_EQ(choice.size(), size_t{lobby_wire::kIdPairBytes});
  // The id goes out with its high byte first, so record 5 becomes 0, 0, 0, 5.
  EXPECT_EQ(std::vector<uint8_t>(choice.begin(), choice.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 5}));
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 4);  // running
  DoneOp(kOnlineOpRecordQuery, 1);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 5);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 6);
  // An empty name starts no verification: it counts as rejected.
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 7);
  EXPECT_EQ(S()->verificationStarted, 0);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 8);
  EXPECT_EQ(S()->nameReplaced, 1);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 9);
  // The submission is the lobby's PlayerData: the working record, then
  // slot parts that stay zero.
  ASSERT_EQ(table_.link.CountSent(lobby_wire::kPlayerData), 1u);
  const std::vector<uint8_t> entry = table_.link.SentWithId(lobby_wire::kPlayerData)[0].bytes;
  ASSERT_EQ(entry.size(), size_t(kOnlinePlayerEntryBytes));
  // The comparison is made after the name was replaced, so the bytes sent include the replacement.
  EXPECT_EQ(std::memcmp(entry.data(), S()->workingRecord.data(), PlayerRecordLayout::kSize), 0);
  EXPECT_TRUE(std::all_of(entry.begin() + long(PlayerRecordLayout::kSize), entry.end(),
                          [](uint8_t b) { return b == 0; }));
  DoneOp(kOnlineOpRecordSubmit, 2);
  UpdatePlayerRecordSession(S());
  // Unlike the query, where result 2 ends the session in state 0, a failed submission leaves it
  // waiting in 9.
  EXPECT_EQ(S()->state, 9);  // only success moves on
  DoneOp(kOnlineOpRecordSubmit, 1);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 10);
  // The online path sets notifiedB, while the path with the skip flag sets notifiedA.
  EXPECT_EQ(S()->screen->session.entries[0].notifiedB, 1);
}

TEST_F(PlayerRecordSessionTest, ANameIsKeptOrReplacedByTheVerification) {
  xapi::SetDeniedTexts({"badword"});
  for (const char* name : {"Ringmaster", "badword"}) {
    SetRecordName(S()->workingRecord.data(), name);
    S()->state = 6;
    Frame();
    ASSERT_EQ(S()->verificationStarted, 1) << name;
    // The answer may take several frames; the limit of 50 makes a lost answer fail the next check
    // instead of hanging the test.
    for (int i = 0; i < 50 && S()->state == 7; ++i) Frame();
    EXPECT_EQ(S()->state, 8) << name;
    const bool passed = std::strcmp(name, "Ringmaster") == 0;
    EXPECT_EQ(S()->nameReplaced, passed ? 0 : 1) << name;
    if (passed) {
      EXPECT_STREQ(GetRecordNameField(S()->workingRecord.data()), name);
    }
    // The flag has to drop again, otherwise the start check for the second name would pass on a
    // leftover 1.
    EXPECT_EQ(S()->verificationStarted, 0);
  }
}

TEST_F(PlayerRecordSessionTest, AFailedQueryEndsIdle) {
  CreateSessionRecordScreen(S(), 0, 0, 1, 1);
  // Entering at state 4 needs no sent query, because this state only looks at the operation's
  // status.
  S()->state = 4;
  DoneOp(kOnlineOpRecordQuery, 3);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 4);  // neither success nor failure: polled on
  DoneOp(kOnlineOpRecordQuery, 2);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 0);
}

TEST_F(PlayerRecordSessionTest, TheScreenClosesOnceItsEntryIsDone) {
  CreateSessionRecordScreen(S(), 0, 0, 1, 1);
  ScriptedRecordScreen* screen = ScriptRecordScreen(S());
  S()->state = 2;
  EXPECT_EQ(SessionCloseScreenIfDone(S()), 0);
  EXPECT_EQ(screen->noticeCalls, 0);  // its query answered 0
  // A query answered with 1 brings the notice, but the screen stays open until its entry is done
  // as well.
  screen->answersQuery = 1;
  EXPECT_EQ(SessionCloseScreenIfDone(S()), 0);
  EXPECT_EQ(screen->noticeCalls, 1);
  screen->MarkDone();
  EXPECT_EQ(SessionCloseScreenIfDone(S()), 1);
  EXPECT_EQ(S()->screen, nullptr);
  EXPECT_EQ(S()->state, 0);
  // The screen is already gone, so this answer cannot depend on it.
  EXPECT_EQ(SessionScreenEntry(S()), 1);
}

TEST_F(PlayerRecordSessionTest, PanelOperationsReachThePanel) {
  CreateSessionRecordScreen(S(), 0, 0, 1, 1);
  RecordPanelPart& panel = S()->screen->session.panel;
  SessionTogglePanelCaption(S());
  EXPECT_EQ(panel.modeWord, 2);
  SessionSetPanelValue(S(), 3);
  EXPECT_EQ(panel.values[1], 3);
  SessionActivatePanelItem(S(), 1);
  EXPECT_EQ(panel.itemFlagsA[1], 1);
  EXPECT_EQ(panel.itemFlagsB[1], 1);
  EXPECT_EQ(S()->screen->session.listMarks[1], 1);
  // There is no check after this call; it only has to return without harm for an index outside the
  // panel's items.
  SessionActivatePanelItem(S(), 7);  // no such item: nothing
  OnlineRecord a;
  OnlineRecord b;
  OnlineRecordCtor(&a);
  OnlineRecordCtor(&b);
  // The arguments are index and value: entry 2 of the first record shows up as stat 0 with value
  // 1, and entry 4 of the second as stat 5 with value 6.
  SetIntArrayEntry8(&a, 2, 1);
  SetIntArrayEntry8(&b, 4, 6);
  SessionShowPanelStats(S(), 0, &a, &b);
  EXPECT_EQ(panel.stats[0], 1);
  EXPECT_EQ(panel.stats[5], 6);
  RecordPanelSetText(&panel, 0, "name");
  SessionClearPanelText(S(), 0);
  // Clearing both empties the text and hides its slot.
  EXPECT_EQ(panel.texts[0][0], 0);
  EXPECT_EQ(panel.textHidden[0], 1u);
  S()->screen->session.hasPanel = 0;
  SessionSetPanelValue(S(), 9);  // without a panel: nothing
  // Slot 0 still holds the 3 set earlier; a 9 would mean the value was written although hasPanel
  // is 0.
  EXPECT_EQ(panel.values[0], 3);
  EXPECT_EQ(SessionRequestPersistentRecord(S()), 0);
}

}  // namespace

namespace {

// The online session's move of the record screen to its accept state: a
// screen that is up is accepted (its closing phases start), one already
// closing keeps its phase, one still setting up only takes the state word.
TEST_F(PlayerRecordSessionTest, TheAcceptStateStartsTheClosingOfAScreenThatIsUp) {
  CreateSessionRecordScreen(S(), 1, 0, 1, 1);
  ASSERT_NE(S()->screen, nullptr);
  RecordScreen* screen = S()->screen;
  SetObjectState1(screen);
  screen->phase = kRecordScreenApplyEnding;
  SetSessionScreenState4(S());
  EXPECT_EQ(screen->state, 4);
  // The phase moves from the apply ending to 7, where the closing starts.
  EXPECT_EQ(screen->phase, 7);
  screen->phase = 9;
  SetSessionScreenState4(S());
  EXPECT_EQ(screen->state, 4);
  EXPECT_EQ(screen->phase, 9);
  SetObjectState0(screen);
  screen->phase = 2;
  SetSessionScreenState4(S());
  // A second accept must not throw a screen in phase 9 back to 7.
  EXPECT_EQ(screen->state, 4);
  EXPECT_EQ(screen->phase, 2);
  EXPECT_EQ(SessionScreenStateIs5(S()), 0);
  // The closed step is called directly, without running the earlier phases; after this many ticks
  // the screen reports state 5, which it did not do just before.
  for (int32_t frame = 0; frame < kRecordScreenClosedTicks; ++frame) screen->Closed();
  EXPECT_EQ(SessionScreenStateIs5(S()), 1);
}

}  // namespace
