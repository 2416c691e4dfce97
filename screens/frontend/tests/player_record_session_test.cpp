#include "screens/frontend/player_record_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/foundation/heap_new.h"
#include "engine/records/id_records.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/state_records.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/per_user_online_table.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xstring_verify.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/frontend/busy_indicator.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/tests/scripted_record_screen.h"
#include "screens/frontend/text_verify_request.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/record_screen/record_screen.h"
#include "screens/records/persistent_records.h"
#include "screens/services/entry_record_table.h"
#include "tools/fixtures/records_writer.h"
#include "ui/draw2d/object2d.h"

namespace {

namespace fdp = frontend_data;
namespace xapi = zorn::xapi;

// Player p's stored set with item records that tell player, item and byte
// apart: item k's bytes read 10p + k + 1 and its first byte 0xA0 + k, the
// extra item's bytes 10p + 11.
void FillStoredSet(int32_t p) {
  uint8_t* set = GetPlayerSavedData(p);
  ASSERT_NE(set, nullptr);
  InitPlayerStateRecord(set);
  uint8_t* items = set + PlayerStateRecordLayout::kExpandedRecord + StateItemTableLayout::kItems;
  for (size_t k = 0; k < StateItemTableLayout::kItemCount; ++k) {
    std::memset(ItemRecordAt(items, k), int(10 * p + int32_t(k) + 1), ItemRecordLayout::kSize);
    ItemRecordAt(items, k)[0] = uint8_t(0xA0 + k);
  }
  std::memset(set + PlayerStateRecordLayout::kDetailEntry, 10 * p + 11,
              PlayerStateRecordLayout::kDetailEntrySize);
}

// The slot block the entry should carry for player p, from the pattern
// FillStoredSet wrote: the ten item records, then the extra item.
std::vector<uint8_t> StoredSlotBlock(int32_t p) {
  std::vector<uint8_t> block;
  for (size_t k = 0; k < StateItemTableLayout::kItemCount; ++k) {
    block.push_back(uint8_t(0xA0 + k));
    block.insert(block.end(), ItemRecordLayout::kSize - 1, uint8_t(10 * p + int32_t(k) + 1));
  }
  block.insert(block.end(), PlayerStateRecordLayout::kDetailEntrySize, uint8_t(10 * p + 11));
  return block;
}

class PlayerRecordSessionTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    xapi::ResetMiscForTests();
    xapi::ResetStringVerifyForTests();
    block_ = std::make_unique<PersistentRecordBlock>();
    InitPersistentRecordBlock(block_.get());
    gWorkingRecordBlock = block_.get();
    SetGlobalContextEntry(&table_.lobby);
    session_ = std::make_unique<PlayerRecordSession>();
    const uint8_t* sets = GetPlayerSavedData(0);
    storedSets_.assign(sets, sets + PlayerStateRecordLayout::kCount * PlayerStateRecordLayout::kSize);
  }
  void TearDown() override {
    std::memcpy(GetPlayerSavedData(0), storedSets_.data(), storedSets_.size());
    session_.reset();
    SetGlobalContextEntry(nullptr);
    gWorkingRecordBlock = nullptr;
    DestroyModeTable();
    xapi::ResetStringVerifyForTests();
    xapi::ResetMiscForTests();
    ManagerFixture::TearDown();
  }
  PlayerRecordSession* S() { return session_.get(); }
  void Frame() {
    xapi::PollMessageRequests();
    UpdateTextVerifyRequest(S()->verificationRequest);
    UpdatePlayerRecordSession(S());
  }
  void DoneOp(int32_t n, int32_t result) { table_.Answer(uint32_t(n), uint32_t(result)); }
  RecordScreenLayer layer_;
  std::unique_ptr<PersistentRecordBlock> block_;
  online_test::InstalledLobby table_;
  std::unique_ptr<PlayerRecordSession> session_;
  std::vector<uint8_t> storedSets_;  // the seven stored sets as the test found them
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
  EXPECT_EQ(SessionCloseScreenIfDone(S()), 1);  // no screen: state unchanged
  EXPECT_EQ(S()->state, 11);
}

TEST_F(PlayerRecordSessionTest, RecordScreenParametersByMode) {
  std::vector<fixtures::ModeSpec> modes(17);
  modes[16].words = {0, 0, 44, 0};
  ASSERT_TRUE(LoadModeEntries(ByteView(fixtures::WriteModeEntries(modes))));
  CreateSessionRecordScreen(S(), 1, 0, 2, 7);
  ASSERT_NE(S()->screen, nullptr);
  RecordScreen* first = S()->screen;
  EXPECT_EQ(S()->state, 1);
  const std::vector<int32_t> expected = {1, 0, 1, 44, 99999, 7, 16, 512, 512, -1, -1, -1, -1, -1};
  EXPECT_EQ(std::vector<int32_t>(first->params.words, first->params.words + 14), expected);
  CreateSessionRecordScreen(S(), 0, 1, 7, 1);  // the old screen goes first
  ASSERT_NE(S()->screen, nullptr);
  EXPECT_EQ(S()->screen->params.words[6], fdp::kSessionScreenKindOther);
  EXPECT_EQ(S()->skipOnlineFlow, 1);
  EXPECT_EQ(SessionEntryReady(S()), 0);  // the screen has no entries yet
  GiveRecordScreenParts(S()->screen, &layer_, 0);
  EXPECT_EQ(SessionEntryReady(S()), 0);  // its entry is idle
  S()->screen->entries[0].entryState = kRecordEntryChoosing;
  EXPECT_EQ(SessionEntryReady(S()), 1);
  S()->entryId = 9;  // no entry with that id
  EXPECT_EQ(SessionEntryReady(S()), 0);
}

// A lobby that was left released the persistent records while the session
// lived on: the next lobby's record screen, which waits for them, gets them
// back; records that are there stay the same.
TEST_F(PlayerRecordSessionTest, TheNextLobbysRecordScreenHasThePersistentRecordsAgain) {
  FighterSlotController* first = GetFighterSlotController();
  ASSERT_NE(first, nullptr);
  CreateSessionRecordScreen(S(), 1, 0, 1, 1);
  EXPECT_EQ(GetFighterSlotController(), first);
  DestroyFighterSlotController();
  ASSERT_EQ(GetFighterSlotController(), nullptr);
  CreateSessionRecordScreen(S(), 1, 0, 1, 1);
  EXPECT_NE(GetFighterSlotController(), nullptr);
  EXPECT_NE(S()->screen, nullptr);
}

TEST_F(PlayerRecordSessionTest, WithTheSkipFlagTheEntryIsOnlyWaitedFor) {
  CreateSessionRecordScreen(S(), 0, 1, 1, 1);
  GiveRecordScreenParts(S()->screen, &layer_, 0);
  SessionReloadScreen(S());
  // The reload opened the first participant's entry on the screen's side.
  RecordEntry& entry = S()->screen->entries[0];
  EXPECT_EQ(S()->screen->joinedCount, 1);
  EXPECT_EQ(entry.entryState, kRecordEntryJoining);
  EXPECT_EQ(S()->state, 2);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 2);
  entry.entryState = kRecordEntryDone;
  entry.listenState = 1;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 10);
  EXPECT_EQ(entry.listenState, 0);  // the done entry takes no more input
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 10);
  entry.entryState = kRecordEntryChoosing;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 2);
  EXPECT_EQ(table_.link.CountSent(lobby_wire::kPlayerData), 0u);
  EXPECT_EQ(table_.link.CountSent(lobby_wire::kChoice), 0u);
  EXPECT_EQ(GetTableOpStatus(&table_.lobby, kOnlineOpRecordQuery), 0);
  // The screen ending while no entry is done.
  S()->screen->phase = kRecordScreenReturnEnding;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 11);
}

// B on the session's entry while it chooses: the participant fades out and
// the record screen's own step ends its choosing on the return ending,
// which the session takes for a screen ended without a record, so its
// holder can ask and leave.
TEST_F(PlayerRecordSessionTest, AParticipantBackingOutEndsTheScreenWithoutARecord) {
  CreateSessionRecordScreen(S(), 1, 0, 1, 1);
  RecordScreen* screen = S()->screen;
  ASSERT_NE(screen, nullptr);
  GiveRecordScreenParts(screen, &layer_, 1);
  screen->confirmFlags = static_cast<int32_t*>(NewArrayBlock(sizeof(int32_t)));
  ASSERT_NE(screen->confirmFlags, nullptr);
  screen->confirmFlags[0] = 0;
  SetObjectOpening(screen);
  RecordEntry& entry = screen->entries[0];
  entry.entryState = kRecordEntryChoosing;
  entry.choices.count = 1;  // one record it could lock in
  entry.choices.ids[0] = 0;
  entry.choices.flags[0] = 1;
  SessionSelectEntry(S());
  ASSERT_EQ(S()->state, 2);
  EXPECT_EQ(SessionEntryReady(S()), 1);
  RecordEntryBack(&entry);
  RecordScreenSelectStep(screen);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 2);  // still fading out: nothing ended yet
  entry.fade.finished = 1;
  RecordScreenSelectStep(screen);
  EXPECT_EQ(screen->phase, kRecordScreenReturnEnding);
  EXPECT_EQ(screen->state, 1);  // the screen's own state word stays that of its run
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, PlayerRecordSession::kScreenEnded);
  EXPECT_EQ(SessionIsScreenEnded(S()), 1);
  // The ended session stays ended.
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, PlayerRecordSession::kScreenEnded);
}

TEST_F(PlayerRecordSessionTest, TheOnlineFlowQueriesVerifiesAndSubmits) {
  CreateSessionRecordScreen(S(), 0, 0, 1, 1);
  GiveRecordScreenParts(S()->screen, &layer_, 0);
  // The record screen began the record; its first entry names record 5.
  GetCurrentSubRecord(block_.get(), 0)->id = 5;
  for (int32_t p = 0; p < PlayerStateRecordLayout::kCount; ++p) FillStoredSet(p);
  SessionRequestQuery(S());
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
  // record 5's slot block from its stored set.
  ASSERT_EQ(table_.link.CountSent(lobby_wire::kPlayerData), 1u);
  const std::vector<uint8_t> entry = table_.link.SentWithId(lobby_wire::kPlayerData)[0].bytes;
  ASSERT_EQ(entry.size(), size_t(kOnlinePlayerEntryBytes));
  EXPECT_EQ(std::memcmp(entry.data(), S()->workingRecord.data(), PlayerRecordLayout::kSize), 0);
  EXPECT_EQ(std::vector<uint8_t>(entry.begin() + long(PlayerRecordLayout::kSize), entry.end()),
            StoredSlotBlock(5));
  EXPECT_EQ(entry[PlayerRecordLayout::kSize], 0xA0);  // the first slot record
  EXPECT_EQ(entry[PlayerRecordLayout::kSize + 1], 51);
  EXPECT_EQ(entry[PlayerRecordLayout::kSize + kPlayerSlotBlockState], 61);  // the extra record
  DoneOp(kOnlineOpRecordSubmit, 2);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 9);  // only success moves on
  DoneOp(kOnlineOpRecordSubmit, 1);
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 10);
  ASSERT_NE(S()->screen->entries, nullptr);
  EXPECT_EQ(S()->screen->entries[0].listenState, 1);  // the entry takes input again
}

// The submitted entry's slot block comes from the stored set of the player
// its record id names; an id that names no player sends it as zero bytes.
TEST_F(PlayerRecordSessionTest, TheSubmittedEntryCarriesThePlayersSlotBlock) {
  for (int32_t p = 0; p < PlayerStateRecordLayout::kCount; ++p) FillStoredSet(p);
  SetRecordName(S()->workingRecord.data(), "Ringmaster");
  S()->entryId = 0;
  struct Case {
    int32_t id;
    bool player;
  };
  for (const Case c :
       {Case{0, true}, Case{6, true}, Case{-1, false}, Case{7, false}, Case{100, false}, Case{225, false}}) {
    table_.link.sent.clear();
    GetCurrentSubRecord(block_.get(), 0)->id = c.id;
    S()->state = 8;
    UpdatePlayerRecordSession(S());
    EXPECT_EQ(S()->state, 9) << c.id;
    ASSERT_EQ(table_.link.CountSent(lobby_wire::kPlayerData), 1u) << c.id;
    const std::vector<uint8_t> entry = table_.link.SentWithId(lobby_wire::kPlayerData)[0].bytes;
    ASSERT_EQ(entry.size(), size_t(kOnlinePlayerEntryBytes)) << c.id;
    EXPECT_EQ(std::memcmp(entry.data(), S()->workingRecord.data(), PlayerRecordLayout::kSize), 0) << c.id;
    const std::vector<uint8_t> block(entry.begin() + long(PlayerRecordLayout::kSize), entry.end());
    const std::vector<uint8_t> expected =
        c.player ? StoredSlotBlock(c.id) : std::vector<uint8_t>(kPlayerSlotBlockBytes, 0);
    EXPECT_EQ(block, expected) << c.id;
  }
  // The stored sets are only read.
  const uint8_t* set = GetPlayerSavedData(6);
  EXPECT_EQ(set[PlayerStateRecordLayout::kExpandedRecord + StateItemTableLayout::kItems], 0xA0);
  EXPECT_EQ(set[PlayerStateRecordLayout::kDetailEntry], 71);
}

// A submit the lobby does not take is built again on the next frame.
TEST_F(PlayerRecordSessionTest, ARefusedSubmitIsRebuiltOnTheNextFrame) {
  FillStoredSet(3);
  S()->entryId = 0;
  GetCurrentSubRecord(block_.get(), 0)->id = 3;
  S()->state = 8;
  table_.link.accept = 0;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 8);
  ASSERT_EQ(table_.link.CountSent(lobby_wire::kPlayerData), 0u);
  // The stored set changed meanwhile: the next try sends the new one.
  FillStoredSet(4);
  std::memcpy(GetPlayerSavedData(3), GetPlayerSavedData(4), PlayerStateRecordLayout::kSize);
  table_.link.accept = 1;
  UpdatePlayerRecordSession(S());
  EXPECT_EQ(S()->state, 9);
  ASSERT_EQ(table_.link.CountSent(lobby_wire::kPlayerData), 1u);
  const std::vector<uint8_t> entry = table_.link.SentWithId(lobby_wire::kPlayerData)[0].bytes;
  EXPECT_EQ(std::vector<uint8_t>(entry.begin() + long(PlayerRecordLayout::kSize), entry.end()),
            StoredSlotBlock(4));
}

TEST_F(PlayerRecordSessionTest, ANameIsKeptOrReplacedByTheVerification) {
  xapi::SetDeniedTexts({"badword"});
  for (const char* name : {"Ringmaster", "badword"}) {
    SetRecordName(S()->workingRecord.data(), name);
    S()->state = 6;
    Frame();
    ASSERT_EQ(S()->verificationStarted, 1) << name;
    for (int i = 0; i < 50 && S()->state == 7; ++i) Frame();
    EXPECT_EQ(S()->state, 8) << name;
    const bool passed = std::strcmp(name, "Ringmaster") == 0;
    EXPECT_EQ(S()->nameReplaced, passed ? 0 : 1) << name;
    if (passed) {
      EXPECT_STREQ(GetRecordNameField(S()->workingRecord.data()), name);
    }
    EXPECT_EQ(S()->verificationStarted, 0);
  }
}

TEST_F(PlayerRecordSessionTest, AFailedQueryEndsIdle) {
  CreateSessionRecordScreen(S(), 0, 0, 1, 1);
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
  screen->answersQuery = 1;
  EXPECT_EQ(SessionCloseScreenIfDone(S()), 0);
  EXPECT_EQ(screen->noticeCalls, 1);
  screen->MarkDone();
  EXPECT_EQ(SessionCloseScreenIfDone(S()), 1);
  EXPECT_EQ(S()->screen, nullptr);
  EXPECT_EQ(S()->state, 0);
  EXPECT_EQ(SessionScreenEntry(S()), 1);
}

// The session's screen calls reach the record screen's entry of its side,
// its side selection marker and its option list.
TEST_F(PlayerRecordSessionTest, ScreenOperationsReachTheEntryMarkerAndOptionList) {
  CreateSessionRecordScreen(S(), 1, 0, 1, 1);
  RecordScreen* screen = S()->screen;
  GiveRecordScreenParts(screen, &layer_, 1);
  GiveRecordScreenOptions(screen, &layer_, {6, 2});
  screen->marker = NewHeapObject<SideSelectionMarker>(&layer_.object);
  RecordEntry& entry = screen->entries[0];
  // Done and ready by the entry's state; no entry on side 0.
  struct Case {
    RecordEntryState state;
    int32_t done;
    int32_t ready;
  };
  const Case cases[] = {{kRecordEntryIdle, 0, 0},
                        {kRecordEntryJoining, 0, 0},
                        {kRecordEntryChoosing, 0, 1},
                        {kRecordEntryLocking, 0, 0},
                        {kRecordEntryDone, 1, 0}};
  for (const Case& c : cases) {
    entry.entryState = c.state;
    EXPECT_EQ(RecordScreenEntryDone(screen, 1), c.done) << c.state;
    EXPECT_EQ(SessionEntryReady(S()), c.ready) << c.state;
    EXPECT_EQ(RecordScreenEntryDone(screen, 0), 0);
    EXPECT_EQ(RecordScreenEntryReady(screen, 0), 0);
  }
  // Selecting the entry takes its input and puts the screen back at its
  // choosing phase.
  entry.listenState = 1;
  screen->phase = kRecordScreenApplyEnding;
  SessionSelectEntry(S());
  EXPECT_EQ(entry.listenState, 0);
  EXPECT_EQ(screen->phase, kRecordScreenChoosing);
  EXPECT_EQ(S()->state, 2);
  // The list marks are the side's marker: column 1 on, column 0 off.
  SessionActivatePanelItem(S(), 1);
  EXPECT_EQ(screen->marker->state[1], 1);
  SessionClearScreenListMark(S(), 1);
  EXPECT_EQ(screen->marker->state[1], 0);
  // The detail is the option list: its value is the option id of the
  // current row; reset, its input is off and the row it was on stays.
  EXPECT_EQ(SessionScreenDetailValue(S()), 6);
  AdvanceOptionRow(screen->optionList);
  EXPECT_EQ(SessionScreenDetailValue(S()), 2);
  ShowRecordOptionList(screen->optionList);
  SessionResetScreenDetail(S());
  EXPECT_EQ(screen->optionList->listenState, 0);
  EXPECT_EQ(SessionScreenDetailValue(S()), 2);
}

// The session's panel calls reach the record screen's side panel: what
// the side panel's elements in the screen's layer show afterwards.
TEST_F(PlayerRecordSessionTest, PanelOperationsReachTheSidePanel) {
  CreateSessionRecordScreen(S(), 0, 0, 1, 1);
  GiveRecordScreenParts(S()->screen, &layer_, 0);
  Scene2DElement* main = layer_.elements.data();
  SessionTogglePanelCaption(S());
  EXPECT_EQ(main[kPanelCaptionElement].contentId, kCaptionChooseFighter);  // from state 0: 16100 again
  SessionTogglePanelCaption(S());
  EXPECT_EQ(main[kPanelCaptionElement].contentId, kCaptionSeeRecord);
  SessionSetPanelValue(S(), 0);  // the markers show
  EXPECT_EQ(main[kPanelMarkerElements[0]].hidden, 0u);
  EXPECT_EQ(main[kPanelMarkerElements[1]].hidden, 0u);
  SessionSetPanelValue(S(), 1);
  EXPECT_EQ(main[kPanelMarkerElements[1]].hidden, 1u);
  // Activating side 1 hides its values and its names and marks its side.
  SessionSetPanelItemFlagA(S(), 1, 0);
  SessionSetPanelItemFlagB(S(), 1, 0);
  EXPECT_EQ(layer_.At(kSideHeaderGroup + 1, kSideValueTextAElement).hidden, 0u);
  SessionActivatePanelItem(S(), 1);
  EXPECT_EQ(layer_.At(kSideHeaderGroup + 1, kSideValueTextAElement).hidden, 1u);
  EXPECT_EQ(layer_.At(kSideHeaderGroup + 1, kSideChoiceNameElement).hidden, 1u);
  EXPECT_EQ(layer_.At(kSideHeaderGroup + 1, kSideNameLineElement).hidden, 1u);
  EXPECT_EQ(layer_.At(kSideHeaderGroup, kSideNameLineElement).hidden, 0u);  // side 0 untouched
  SessionActivatePanelItem(S(), 7);                                         // no such side: nothing
  // The statistics: entries 2, 3, 4 of each record in side 0's results.
  OnlineRecord a;
  OnlineRecord b;
  OnlineRecordCtor(&a);
  OnlineRecordCtor(&b);
  SetRecordStatistic(&a, 2, 1);
  SetRecordStatistic(&a, 3, 3);
  SetRecordStatistic(&b, 4, 6);
  SessionShowPanelStats(S(), 0, &a, &b);
  EXPECT_EQ(layer_.At(kSideResultsGroup, 0).numberValue, 1);
  EXPECT_EQ(layer_.At(kSideResultsGroup, 1).numberValue, 3);
  EXPECT_EQ(layer_.At(kSideResultsGroup, 6).numberValue, 6);
  // The text slot: the side's own name, shown on its name line.
  SessionSetPanelItemFlagB(S(), 0, 1);
  SessionClearPanelText(S(), 0, "Alice");
  EXPECT_STREQ(GetSideName(S()->screen->panel, 0), "Alice");
  EXPECT_EQ(layer_.Text(kSideHeaderGroup, kSideNameLineElement), "Alice");
  EXPECT_EQ(layer_.At(kSideHeaderGroup, kSideNameLineElement).hidden, 0u);
  const std::string tooLong(kSideNameBytes, 'x');
  SessionClearPanelText(S(), 0, tooLong.c_str());  // refused: the name stays
  EXPECT_STREQ(GetSideName(S()->screen->panel, 0), "Alice");
  // The item word of a node.
  SessionSetPanelItemWord(S(), 1, 1);
  EXPECT_EQ(layer_.nodes[1].groupIndex, 1u);
  // Without a panel the calls do nothing.
  DeleteRecordSidePanel(S()->screen->panel, 1);
  S()->screen->panel = nullptr;
  SessionSetPanelValue(S(), 0);
  EXPECT_EQ(main[kPanelMarkerElements[1]].hidden, 1u);
  SessionClearPanelText(S(), 0, "Bob");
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
  SetObjectOpening(screen);
  screen->phase = kRecordScreenApplyEnding;
  AcceptSessionScreen(S());
  EXPECT_EQ(screen->state, 4);
  EXPECT_EQ(screen->phase, kRecordScreenStartOverlay);
  screen->phase = kRecordScreenClosingDisplay;
  AcceptSessionScreen(S());
  EXPECT_EQ(screen->state, 4);
  EXPECT_EQ(screen->phase, kRecordScreenClosingDisplay);
  SetObjectIdle(screen);
  screen->phase = kRecordScreenChoosing;
  AcceptSessionScreen(S());
  EXPECT_EQ(screen->state, 4);
  EXPECT_EQ(screen->phase, kRecordScreenChoosing);
  EXPECT_EQ(IsSessionScreenClosed(S()), 0);
  for (int32_t frame = 0; frame < kRecordScreenClosedTicks; ++frame) screen->Closed();
  EXPECT_EQ(IsSessionScreenClosed(S()), 1);
}

}  // namespace
