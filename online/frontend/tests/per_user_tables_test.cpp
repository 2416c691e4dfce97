// The per-user table as the other subsystems reach it: the holder's lobby,
// the callers' readers over its records, and the screens' list places as
// the lobby's operations (what each sends to the host, byte for byte).
#include "online/frontend/per_user_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "online/frontend/tests/lobby_table_stub.h"
#include "online/online_user_records.h"

namespace {

namespace lw = lobby_wire;

std::vector<uint8_t> TableWord(uint32_t v) {
  return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

TEST(PerUserTablesTest, WithoutALobbyEveryReaderGivesItsNeutralAnswer) {
  SetGlobalContextEntry(nullptr);
  const OnlineLobby* none = GetGlobalContextEntry();
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(GetTableOpStatus(none, 0), 0);
  EXPECT_EQ(IsTableUserActive(none, 0), 0);
  EXPECT_EQ(GetTableUserId(none, 0), 0u);
  EXPECT_EQ(GetOnlineUserSlot(none, 0), -1);
  EXPECT_EQ(GetTableLocalUser(none), 0);
  EXPECT_EQ(GetUserRecordWordA(none, 0), 512);
  EXPECT_EQ(GetUserRecordWordB(none, 0), 2);
  EXPECT_STREQ(GetOnlineUserName(none, 0), "");
  EXPECT_EQ(PeekTableEventKind(none), kTableEventEmpty);
  EXPECT_EQ(GetOnlineUserRecordDisplayValue(none, 0), 0);
  EXPECT_EQ(CallTableListOp(nullptr, 10, 1), 0);
  EXPECT_EQ(AskTableReady(nullptr), 0);
  EXPECT_EQ(QueryUserOnlineValue(nullptr, 0), 0u);
}

// The reset keeps the first option word and the construction argument; the
// other two option words go back to 0.
TEST(PerUserTablesTest, TheLobbysResetAndItsRecordAccessors) {
  OnlineLobby lobby;
  lobby.optionWordA = 3;
  lobby.constructionArgument = 5;
  lobby.optionWordB = lobby.optionWordC = 2;
  lobby.Reset();
  EXPECT_EQ(lobby.optionWordA, 3u);
  EXPECT_EQ(lobby.constructionArgument, 5u);
  EXPECT_EQ(lobby.optionWordB, 0u);
  EXPECT_EQ(lobby.optionWordC, 0u);
  EXPECT_EQ(lobby.GetUserSlotRecord(2), nullptr);
  EXPECT_EQ(lobby.GetPlayerRecordImage(2), nullptr);
  EXPECT_EQ(lobby.GetUserSlotRecord(1), &lobby.records[1]);
  lobby.SetUserStateByFlag(1, 1);
  EXPECT_EQ(lobby.GetUserState(1), 19u);
  lobby.SetUserStateByFlag(1, 0);
  EXPECT_EQ(lobby.GetUserState(1), 17u);
  lobby.SetUserState(7, 4);  // no record 7: nothing changes
  EXPECT_EQ(lobby.GetUserKey(0), 0xFFFFFFFFu);
  EXPECT_EQ(lobby.GetUserKey(2), 0xFFFFFFFFu);
  uint8_t pair[8] = {};
  lobby::ResetIdPair(pair);
  EXPECT_EQ(std::vector<uint8_t>(pair, pair + 8), (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 2}));
  EXPECT_NE(lobby.GetLobbyClassTag(), nullptr);
  // The request slot setters; an index past the slots writes nothing.
  lobby.SetRequestSlotState(13, kRequestSlotAnswered);
  lobby.SetRequestSlotValue(13, 7);
  EXPECT_EQ(lobby.GetRequestSlotState(13), kRequestSlotAnswered);
  EXPECT_EQ(lobby.GetRequestSlotValue(13), 7u);
  lobby.SetRequestSlotState(14, kRequestSlotSent);
  EXPECT_EQ(lobby.GetRequestSlotState(14), kRequestSlotAnswered);  // the answer for an index past them
  // The seven stat bytes: within 30..100 they stay; otherwise all become
  // 30; the eighth byte is never touched.
  uint8_t good[8] = {30, 100, 50, 60, 70, 80, 90, 7};
  EXPECT_EQ(OnlineLobby::ValidateSevenByteBlock(good), 1u);
  EXPECT_EQ(std::vector<uint8_t>(good, good + 8), (std::vector<uint8_t>{30, 100, 50, 60, 70, 80, 90, 7}));
  for (const uint8_t bad : {uint8_t{29}, uint8_t{101}}) {
    uint8_t block[8] = {bad, 50, 50, 50, 50, 50, 50, 9};
    EXPECT_EQ(OnlineLobby::ValidateSevenByteBlock(block), 0u);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 8), (std::vector<uint8_t>{30, 30, 30, 30, 30, 30, 30, 9}));
  }
  // The player record's display value: the id record's scaled value.
  uint8_t source[lw::kPlayerImageBytes] = {};
  source[24] = 0xFF;
  source[25] = 0xFE;
  lobby.SetPlayerRecordImage(0, source);
  EXPECT_EQ(GetOnlineUserRecordDisplayValue(&lobby, 0), -2);
  EXPECT_EQ(GetOnlineUserRecordDisplayValue(&lobby, 2), 0);
}

// The holder makes and frees its own lobby; a lobby a caller installs is
// the caller's: released from the holder, never freed.
TEST(PerUserTablesTest, TheHolderOwnsOnlyTheLobbyItMade) {
  online_test::InstalledLobby installed;
  EXPECT_EQ(GetGlobalContextEntry(), &installed.lobby);
  EXPECT_EQ(OnlineScriptHandlers(&gOnlineContextHolder), 0);  // one exists
  EXPECT_EQ(ReleaseOnlineTable(&gOnlineContextHolder), 1);
  EXPECT_EQ(GetGlobalContextEntry(), nullptr);
  EXPECT_EQ(ReleaseOnlineTable(&gOnlineContextHolder), 0);
  EXPECT_EQ(OnlineScriptHandlers(nullptr), 0);
}

struct PlaceCase {
  int32_t place;
  uint32_t id;  // the request it sends (0: none)
  std::vector<uint8_t> payload;
  uint32_t stage;
};

// Each list place the screens use is the lobby's operation one slot below
// it; the word payloads carry the own slot word or 1.
TEST(PerUserTablesTest, TheScreensListPlacesAreTheLobbysOperations) {
  const PlaceCase cases[] = {
      {8, lw::kHello, TableWord(1), lw::kStageHelloSent},
      {14, lw::kUnchoose, TableWord(1), lw::kStageUnchooseSent},
      {19, lw::kReady, TableWord(1), lw::kStageReadySent},
      {21, lw::kUnready, TableWord(1), lw::kStageUnreadySent},
      {24, lw::kLock, TableWord(1), lw::kStageLockSent},
      {26, lw::kUnlock, TableWord(1), lw::kStageUnlockSent},
      {29, lw::kCommit, TableWord(1), lw::kStageCommitSent},
      {31, lw::kUncommit, TableWord(1), lw::kStageUncommitSent},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.place);
    online_test::InstalledLobby table;
    table.lobby.localUserSlot = 1;
    EXPECT_EQ(CallTableListOp(&table.lobby, c.place), 1);
    ASSERT_EQ(table.link.sent.size(), 1u);
    EXPECT_EQ(table.link.sent[0].id, c.id);
    EXPECT_EQ(table.link.sent[0].bytes, c.payload);
    EXPECT_EQ(table.lobby.stage, c.stage);
    // Refused by the library: 0, nothing changes.
    table.lobby.stage = lw::kStageReset;
    table.link.accept = 0;
    EXPECT_EQ(CallTableListOp(&table.lobby, c.place), 0);
    EXPECT_EQ(table.lobby.stage, lw::kStageReset);
  }
  // Place 10 claims the record its argument names.
  online_test::InstalledLobby table;
  EXPECT_EQ(CallTableListOp(&table.lobby, 10, 1), 1);
  ASSERT_EQ(table.link.CountSent(lw::kJoin), 1u);
  EXPECT_EQ(std::vector<uint8_t>(table.link.sent[0].bytes.begin() + 4, table.link.sent[0].bytes.begin() + 8),
            TableWord(1));
  EXPECT_EQ(table.lobby.localUserSlot, 1u);
  // The level tests follow the records in use and the connected peers.
  table.SetCounts(2, 2);
  for (uint32_t n = 0; n < 2; ++n) table.Join(n, "", n, n);
  EXPECT_EQ(CallTableListOp(&table.lobby, 18), 0);
  for (uint32_t n = 0; n < 2; ++n) table.SetState(n, lw::kStateData);
  EXPECT_EQ(CallTableListOp(&table.lobby, 18), 1);
  EXPECT_EQ(table.lobby.stage, lw::kStageAllAtDataLevel);  // the data level raises a lower stage
  EXPECT_EQ(CallTableListOp(&table.lobby, 23), 0);
  EXPECT_EQ(CallTableListOp(&table.lobby, 28), 0);
  for (uint32_t n = 0; n < 2; ++n) table.SetState(n, lw::kStateCommitted);
  EXPECT_EQ(CallTableListOp(&table.lobby, 23), 1);
  EXPECT_EQ(CallTableListOp(&table.lobby, 28), 1);
  EXPECT_EQ(CallTableListOp(&table.lobby, 33), 1);
  EXPECT_EQ(CallTableListOp(&table.lobby, 6), 2);  // the records in use
  // The service request: begun, then settled.
  EXPECT_EQ(CallTableListOp(&table.lobby, 34), 0);  // the request does not begin
  table.link.lobbyRequest = 1;
  EXPECT_EQ(CallTableListOp(&table.lobby, 34), 1);
  EXPECT_EQ(table.lobby.stage, lw::kStageRequestRunning);
  EXPECT_EQ(CallTableListOp(&table.lobby, 35), 0);  // running
  table.link.settle = 1;
  EXPECT_EQ(CallTableListOp(&table.lobby, 35), 1);
  EXPECT_EQ(table.lobby.stage, lw::kStageRequestDone);
  EXPECT_EQ(CallTableListOp(&table.lobby, 36), 1);
  // The update is the reset; places with address arguments and places
  // outside 1..40 answer 0.
  EXPECT_EQ(CallTableListOp(&table.lobby, 2), 0);
  EXPECT_EQ(table.lobby.stage, lw::kStageReset);
  EXPECT_EQ(table.lobby.GetUserState(0), 0u);
  for (const int32_t place : {12, 16, 0, 41, -1}) EXPECT_EQ(CallTableListOp(&table.lobby, place, 1), 0);
}

// The ready query is the hello: the host answers it at once.
TEST(PerUserTablesTest, TheReadyQueryIsTheHello) {
  online_test::InstalledLobby table;
  table.link.host = 1;
  EXPECT_EQ(AskTableReady(&table.lobby), 1);
  EXPECT_TRUE(table.link.sent.empty());
  EXPECT_EQ(GetTableOpStatus(&table.lobby, 0), kOnlineOpDone);
  EXPECT_EQ(GetOnlineOpResult(&table.lobby, 0), 1);
  EXPECT_EQ(table.lobby.stage, lw::kStageHelloAnswered);
}

// The record words, the name and the statistics blocks as the host stored
// them; the record query and submission are the Choice and PlayerData.
TEST(PerUserTablesTest, TheReadersAnswerFromTheRecords) {
  online_test::InstalledLobby table;
  table.SetStatBlock(1, 1, {7, 6, 5, 4, 3});
  table.Join(1, "Ilse", 1, 4);
  table.SetUserId(1, 0x44);
  EXPECT_EQ(GetUserRecordWordA(&table.lobby, 1), 512);  // below state 7
  table.lobby.SetUserIdPair(1, 3, 9);
  EXPECT_EQ(GetUserRecordWordA(&table.lobby, 1), 3);
  EXPECT_EQ(GetUserRecordWordB(&table.lobby, 1), 9);
  EXPECT_EQ(GetTableUserState(&table.lobby, 1), 7);
  EXPECT_EQ(GetOnlineUserSlot(&table.lobby, 1), 1);
  EXPECT_EQ(GetOnlineUserSlot(&table.lobby, 2), -1);
  EXPECT_STREQ(GetOnlineUserName(&table.lobby, 1), "Ilse");
  OnlineRecord record;
  OnlineRecordCtor(&record);
  ASSERT_EQ(FillUserInfoFromTableB(&table.lobby, 1, &record), 1);
  EXPECT_EQ(record.stats[0], 7);
  EXPECT_EQ(record.stats[4], 3);
  EXPECT_EQ(record.id, 0x44u);
  EXPECT_EQ(FillUserInfoFromTable(&table.lobby, 0, &record), 0);  // not joined
  EXPECT_EQ(FillUserInfoFromTable(&table.lobby, -1, &record), 0);
  const int32_t params[2] = {104, -1};
  ASSERT_EQ(BeginOnlineRecordQuery(&table.lobby, params), 1);
  EXPECT_EQ(table.link.sent.back().id, lw::kChoice);
  EXPECT_EQ(table.link.sent.back().bytes, (std::vector<uint8_t>{0, 0, 0, 104, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(GetTableOpStatus(&table.lobby, kOnlineOpRecordQuery), kOnlineOpRunning);
  EXPECT_EQ(BeginOnlineRecordSubmit(&table.lobby, nullptr), 0);
}

}  // namespace
