// The session statistics: the set loaded from the per-user online table,
// its score and count arithmetic and achievements, its writes by kind as
// the online library is handed them, and the submitter's walk through its
// states (the library's slot settled by the test, session results and
// per-user table scripted).
#include "screens/frontend/session_stats.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/slot_record_holder.h"
#include "engine/records/tests/mode_table_scope.h"
#include "online/front_end_state.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_match_session.h"
#include "online/frontend/record_classes.h"
#include "online/frontend/tests/layer_online.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/frontend/user_record_table.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "online/service/operation_registry.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/session_record_exchange.h"
#include "screens/frontend/stat_record_ops.h"
#include "screens/profile/profile_handler.h"
#include "screens/profile/profile_manager.h"
#include "screens/profile/profile_services.h"

namespace {

namespace fd = frontend_data;

class NotedAchievements final : public AchievementWriter {
 public:
  NotedAchievements() : AchievementWriter(0) {}
  void SubmitAchievements(int32_t user, const int32_t* indices, int32_t n) override {
    lists.emplace_back(indices, indices + n);
    users.push_back(user);
  }
  std::vector<std::vector<int32_t>> lists;
  std::vector<int32_t> users;
};

class QuietHandler final : public ProfileHandler {};

class SessionStatsTest : public ::testing::Test {
 protected:
  SessionStatsTest() : heaps_(size_t(8) << 20, frontend_data::kOnlineHeapCategory, 256) {}
  void SetUp() override {
    OnlineLayerCreate();
    GoOnline();
    savedLobby_ = GetGlobalContextEntry();
    savedSession_ = gOnlineSessionObject;
    savedRoot_ = gGameRoot;
    gGameRoot = &root_;
    root_.head.words[RootHeadWord::kActiveUser] = 1;
    gKeyedRecordRoot = ConstructKeyedRecordRoot(keyedMemory_);
    SetKeyedRecordStoreFlag(1);
    handler_.achievements = &writer_;
    manager_.handler = &handler_;
    gProfileManager = &manager_;
    table_.SetCounts(2, 2);
    for (uint32_t p = 0; p < 2; ++p) {
      const int32_t a = 10 * int32_t(p + 1);
      const int32_t b = 100 * int32_t(p + 1);
      table_.SetStatBlock(p, 0, {a, a + 1, a + 2, a + 3, a + 4});
      table_.SetStatBlock(p, 1, {b, b + 1, b + 2, b + 3, b + 4});
      table_.Join(p, p == 0 ? "P0" : "P1", p);
      table_.SetUserId(p, 0x100 + uint64_t(p));
    }
    SetGlobalContextEntry(&table_.lobby);
    gOnlineSessionObject = &session_;
  }
  void TearDown() override {
    gOnlineSessionObject = savedSession_;
    SetGlobalContextEntry(savedLobby_);
    OnlineLayerDestroy(1);
    handler_.achievements = nullptr;
    manager_.handler = nullptr;  // the test's own
    gProfileManager = nullptr;
    gKeyedRecordRoot = nullptr;
    gGameRoot = savedRoot_;
  }
  void Result(int slot, SessionStanding standing, int32_t points) {
    session_.summary.entries[slot].entryStatus = standing;
    session_.summary.entries[slot].entryPoints = uint32_t(points);
  }
  // Runs the layer until the library is online.
  static void GoOnline() { online_test::RunLayerUntilOnline(); }
  // The write in user 0's slot ends with the result: 0 success.
  static void Settle(uint32_t result) {
    OperationRecord done = GetUserRequestHandle(0);
    done.id = 0xFFFFFFFFu;  // the library's own request is left to itself
    done.state = kOperationFinished;
    done.resultCode = result;
    BeginUserSlot(0, done);
  }
  // The records the library was handed for a write of both rows.
  static OnlineRecord Handed(uint32_t k) {
    OnlineRecord r;
    OnlineRecordCtor(&r);
    OnlineRecordFromPropertyRecord(&GetPropertyRecordArray()[k], &r);
    return r;
  }
  std::vector<int32_t> Walk(SessionStatsSubmitter* s, int steps) {
    std::vector<int32_t> states;
    for (int i = 0; i < steps && IsStatsSubmitterFinished(s) == 0; ++i) {
      StepStatsSubmitter(s);
      states.push_back(s->state);
    }
    return states;
  }

  engine_test::ArenaHeaps heaps_;
  OnlineLobby* savedLobby_ = nullptr;
  OnlineMatchSession* savedSession_ = nullptr;
  GameRoot root_{};
  GameRoot* savedRoot_ = nullptr;
  alignas(KeyedRecordRoot) unsigned char keyedMemory_[sizeof(KeyedRecordRoot)] = {};
  NotedAchievements writer_;
  QuietHandler handler_;
  ProfileManager manager_{0};
  online_test::InstalledLobby table_;
  OnlineMatchSession session_{};
};

TEST_F(SessionStatsTest, TheSetLoadsTotalsAndStartsTheIncrementsAtZero) {
  table_.SetCounts(5, 5);  // more than the two rows: the lobby keeps two
  SessionStatsSet set;
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(set.sets[0][p].stats[2], 10 * (p + 1) + 2);
    EXPECT_EQ(set.sets[1][p].stats[4], 100 * (p + 1) + 4);
    EXPECT_EQ(set.sets[2][p].stats[0], 0);
    EXPECT_EQ(set.sets[3][p].stats[3], 0);
    EXPECT_EQ(set.sets[3][p].id, 0x100u + p) << "the increments carry the player fields";
    EXPECT_STREQ(set.sets[2][p].name, p == 0 ? "P0" : "P1");
  }
  // Without the online context nothing is loaded.
  SetGlobalContextEntry(nullptr);
  SessionStatsSet empty;
  EXPECT_EQ(empty.sets[0][0].stats[2], 0);
}

TEST_F(SessionStatsTest, ScoresAreClampedAndStopAtTheLargestTotal) {
  struct Case {
    int32_t total, points, increment, after;
  };
  const Case cases[] = {
      {0, 5000, fd::kResultPointsMax, fd::kResultPointsMax},
      {0, -7, 0, 0},
      {9999500, 800, 499, fd::kRecordScoreMax},
      {fd::kRecordScoreMax, 100, 0, fd::kRecordScoreMax},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.total);
    SessionStatsSet set;
    set.sets[0][1].stats[0] = k.total;
    set.sets[1][1].stats[0] = 0;
    AddResultScore(&set, 1, k.points);
    EXPECT_EQ(set.sets[2][1].stats[0], k.increment);
    EXPECT_EQ(set.sets[0][1].stats[0], k.after);
    const int32_t a = k.points < 0 ? 0 : (k.points > fd::kResultPointsMax ? fd::kResultPointsMax : k.points);
    EXPECT_EQ(set.sets[3][1].stats[0], a) << "view 1 from its own total";
    PublishScores(&set, 1);
    EXPECT_EQ(set.sets[0][1].score, uint64_t(k.after));
  }
  SessionStatsSet set;
  AddResultScore(&set, 2, 100);  // no row 2
  AddResultCount(&set, 1, online_stat::kLosses);
  EXPECT_EQ(set.sets[0][1].stats[3], 23 + 1) << "the loaded total grows";
  EXPECT_EQ(set.sets[1][1].stats[3], 203 + 1);
  EXPECT_EQ(set.sets[2][1].stats[3], 1);
  EXPECT_EQ(set.sets[3][1].stats[3], 1);
  EXPECT_EQ(set.sets[2][0].stats[3], 0) << "only row 1";
}

TEST_F(SessionStatsTest, AchievementsFollowCountTwoAndAreHandedOverEvenEmpty) {
  struct Case {
    int32_t count2;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {{0, {}}, {1, {4}}, {10, {4, 5}}, {49, {4, 5}}, {100, {4, 5, 6, 7}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.count2);
    writer_.lists.clear();
    SessionStatsSet set;
    set.sets[0][0].stats[2] = k.count2;
    AwardCountAchievements(&set, 0);
    ASSERT_EQ(writer_.lists.size(), 1u);
    EXPECT_EQ(writer_.lists[0], k.ids);
    EXPECT_EQ(writer_.users[0], 1);
  }
}

TEST_F(SessionStatsTest, WritesGoOutOnlyInTheirRowForm) {
  SessionStatsSet set;
  set.sets[3][0].stats[0] = 7;
  set.sets[3][1].stats[0] = 8;
  SetStandingRecord(&set, 0, 0x100, 1, 0);
  SetStandingRecord(&set, 1, 0x101, 0, 1);
  // One row is the active user's own row (kind 35), both rows and the
  // standings are records under their players' ids (kind 36).
  struct Case {
    int32_t kind, row;
    uint32_t requestKind;  // 0: nothing begun
  };
  const Case cases[] = {{0, 0, 35},  {1, 1, 35}, {0, -1, 0},  {1, 2, 0}, {2, -1, 36},
                        {3, -1, 36}, {2, 0, 0},  {4, -1, 36}, {4, 1, 0}, {5, -1, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.kind << " " << k.row);
    const uint32_t before = GetUserRequestHandle(0).id;
    EXPECT_EQ(WriteStatsView(&set, k.kind, k.row) != 0, k.requestKind != 0);
    if (k.requestKind == 0) {
      EXPECT_EQ(GetUserRequestHandle(0).id, before);
      continue;
    }
    EXPECT_EQ(GetUserRequestHandle(0).kind, k.requestKind);
    if (k.kind == 3) {
      EXPECT_EQ(Handed(0).stats[0], 7);
      EXPECT_EQ(Handed(1).stats[0], 8);
    }
    // A second write while this one runs is refused: one at a time.
    EXPECT_EQ(WriteStatsView(&set, 2, -1), 0);
    Settle(0);
    EXPECT_EQ(CallRootEntryForUser(gFrontEndState, 0), 1);
  }
  FrontEndState* state = gFrontEndState;
  gFrontEndState = nullptr;
  EXPECT_EQ(WriteStatsView(&set, 4, -1), 0);
  EXPECT_EQ(WriteStatsView(&set, 2, -1), 0);
  gFrontEndState = state;
}

TEST_F(SessionStatsTest, AFullSessionAppliesResultsAndWritesThreeTimes) {
  Result(0, SessionStanding::kWon, 300);  // a win
  Result(1, SessionStanding::kWonEarly, 5000);
  session_.summary.winnerIndex = 0;
  session_.localRecord = 1;
  GameRecordList* own = GetTablePlayerObject(0);
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->Resize(1), 1u);
  own->SetCount(1);
  SessionStatsSubmitter s(1);
  EXPECT_EQ(StartStatsSubmitter(&s), 1);
  EXPECT_EQ(StartStatsSubmitter(&s), 0);
  // The local player's view record is kept before the writes.
  EXPECT_EQ(Walk(&s, 2), (std::vector<int32_t>{stats_state::kApply, stats_state::kWriteFirstView}));
  OnlineRecord local;
  OnlineRecordCtor(&local);
  OnlineRecordFromPropertyRecord(own->ElementAt(0), &local);
  EXPECT_EQ(local.stats[0], s.set.sets[0][1].stats[0]);
  EXPECT_EQ(local.stats[2], 10 * 2 + 2 + 1);
  // The write is polled while it runs.
  EXPECT_EQ(Walk(&s, 1), (std::vector<int32_t>{stats_state::kWaitFirstView}));
  EXPECT_EQ(GetUserRequestHandle(0).kind, 36u);
  EXPECT_EQ(Handed(0).stats[0], 300) << "the session's increments of view 0";
  EXPECT_EQ(Handed(1).stats[0], fd::kResultPointsMax);
  Settle(0);
  EXPECT_EQ(Walk(&s, 2), (std::vector<int32_t>{stats_state::kWriteSecondView, stats_state::kWaitSecondView}));
  EXPECT_EQ(GetUserRequestHandle(0).kind, 36u);
  Settle(0);
  EXPECT_EQ(Walk(&s, 2), (std::vector<int32_t>{stats_state::kWriteStandings, stats_state::kWaitStandings}));
  EXPECT_EQ(GetUserRequestHandle(0).kind, 36u);
  Settle(0);
  EXPECT_EQ(Walk(&s, 5), (std::vector<int32_t>{stats_state::kFinished}));
  // Counts: row 0 kind 1 raises counts 1 and 2; row 1 kind 3 counts 1, 2, 4.
  EXPECT_EQ(s.set.sets[2][0].stats[1], 1);
  EXPECT_EQ(s.set.sets[2][0].stats[2], 1);
  EXPECT_EQ(s.set.sets[2][1].stats[4], 1);
  EXPECT_EQ(s.set.sets[0][1].stats[2], 10 * 2 + 2 + 1);
  // Standings: kind 1 with the first index: n - 1, under the table's ids.
  EXPECT_EQ(s.set.standings[0].entries[0], 1);
  EXPECT_EQ(s.set.standings[0].playerId, 0x100u);
  EXPECT_EQ(s.set.standings[1].entries[0], 0);
  EXPECT_EQ(s.set.standings[1].entries[1], 1);
  EXPECT_EQ(s.set.standings[1].playerId, 0x101u);
  ASSERT_EQ(writer_.lists.size(), 1u);
  EXPECT_EQ(writer_.lists[0], (std::vector<int32_t>{4, 5}));  // 23 wins of count 2
  EXPECT_EQ(StartStatsSubmitter(&s), 0);
}

TEST_F(SessionStatsTest, StandingsOnlyKindsAndFailures) {
  // Kind 2 with the flag word: 1 -> 4 -> 11, nothing applied or written.
  table_.lobby.constructionArgument = 1;
  Result(0, SessionStanding::kWon, 300);
  {
    const uint32_t before = GetUserRequestHandle(0).id;
    SessionStatsSubmitter s(2);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 5), (std::vector<int32_t>{stats_state::kApply, stats_state::kFinished}));
    EXPECT_EQ(GetUserRequestHandle(0).id, before);
    EXPECT_EQ(s.set.sets[2][0].stats[1], 0);
  }
  // Kind 3 without it: only the standings write.
  table_.lobby.constructionArgument = 0;
  {
    SessionStatsSubmitter s(3);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 3), (std::vector<int32_t>{stats_state::kApply, stats_state::kWriteStandings,
                                                 stats_state::kWaitStandings}));
    EXPECT_EQ(GetUserRequestHandle(0).kind, 36u);
    Settle(0);
    EXPECT_EQ(Walk(&s, 3), (std::vector<int32_t>{stats_state::kFinished}));
  }
  // A failed write, a refused write (the slot busy), the layer's error, a
  // missing table.
  {
    SessionStatsSubmitter s(0);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 3), (std::vector<int32_t>{stats_state::kApply, stats_state::kWriteFirstView,
                                                 stats_state::kWaitFirstView}));
    Settle(0x80004005u);
    EXPECT_EQ(Walk(&s, 3), (std::vector<int32_t>{stats_state::kFailed}));
  }
  {
    OperationRecord running;
    running.id = 0xFFFFFFFFu;
    BeginUserSlot(0, running);
    SessionStatsSubmitter s(-4);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 6), (std::vector<int32_t>{stats_state::kApply, stats_state::kWriteFirstView,
                                                 stats_state::kFailed}));
    Settle(0);
    EXPECT_EQ(CallRootEntryForUser(gFrontEndState, 0), 1);
  }
  gOnlineLayer->error = 1;
  {
    SessionStatsSubmitter s(1);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 6), (std::vector<int32_t>{stats_state::kFailed}));
  }
  gOnlineLayer->error = 0;
  SetGlobalContextEntry(nullptr);
  {
    SessionStatsSubmitter s(1);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 6), (std::vector<int32_t>{stats_state::kApply, stats_state::kFailed}));
    EXPECT_EQ(IsStatsSubmitterFinished(&s), 1);
  }
}

TEST_F(SessionStatsTest, AnEntryOfKindZeroLeavesItsRowAlone) {
  Result(0, SessionStanding::kNone, 900);
  Result(1, SessionStanding::kLost, 50);
  SessionRecordExchange s(1);  // the exchange screen's name
  StartStatsSubmitter(&s);
  for (int i = 0; i < 3; ++i) StepStatsSubmitter(&s);
  EXPECT_EQ(s.set.sets[2][0].stats[0], 0);
  EXPECT_EQ(s.set.sets[2][0].stats[1], 0);
  EXPECT_EQ(s.set.sets[0][0].score, 0u) << "not published";
  EXPECT_EQ(s.set.sets[2][1].stats[3], 1);
  EXPECT_EQ(s.set.sets[2][1].stats[0], 50);
  EXPECT_EQ(s.sessionMode, 1);
  EXPECT_EQ(IsStatsSubmitterFinished(&s), 0);
}

// The results come from the session's summary of the players as the slot
// record holder gives it: the winner's and the loser's entries, their
// points, and the last winner's and loser's slots as the indexes.
TEST_F(SessionStatsTest, TheResultsAndStandingsAreTheSessionsSummary) {
  CreateSlotRecordHolder();
  ASSERT_NE(gSlotRecordHolder, nullptr);
  SlotSummaryBlock& block = gSlotRecordHolder->summary;
  ModeTableScope modes;
  modes.SetEntryCount(GetGameStaticsByte(0), 2);
  block.entries[0] = SlotSummaryEntry{0, SlotSummaryKind::kLoser, 1, 40};    // slot 0 lost
  block.entries[1] = SlotSummaryEntry{0, SlotSummaryKind::kWinner, 1, 700};  // slot 1 won
  RefreshSessionSummary(&session_);
  session_.localRecord = 1;
  SessionStatsSubmitter s(1);
  StartStatsSubmitter(&s);
  EXPECT_EQ(Walk(&s, 2), (std::vector<int32_t>{stats_state::kApply, stats_state::kWriteFirstView}));
  EXPECT_EQ(s.set.sets[2][1].stats[2], 1);  // a win
  EXPECT_EQ(s.set.sets[2][1].stats[0], 700);
  EXPECT_EQ(s.set.sets[2][0].stats[3], 1);  // a loss
  EXPECT_EQ(s.set.sets[2][0].stats[0], 40);
  EXPECT_EQ(s.set.standings[1].entries[0], 1);  // the winner: n - 1
  EXPECT_EQ(s.set.standings[0].entries[0], 0);  // the loser is the second index
  DestroySlotRecordHolderSingleton();
}

// The host frees the record of a player who leaves once the match is over;
// its row then names nobody (id 0). Such a row is not written: the views
// and the standings carry only the players still there, under their ids.
class SessionStatsDepartureTest : public SessionStatsTest {
 protected:
  void SetUp() override {
    SessionStatsTest::SetUp();
    table_.link.host = 1;
    table_.Join(1, "P1", 1, kLeaverKey);
    Result(0, SessionStanding::kWon, 300);
    Result(1, SessionStanding::kLost, 40);
    session_.summary.winnerIndex = 0;
    session_.localRecord = 0;
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
    EngineLog().sinks().push_back(sink_);
    level_ = EngineLog().level();
    EngineLog().set_level(spdlog::level::debug);
  }
  void TearDown() override {
    EngineLog().set_level(level_);
    EngineLog().sinks().pop_back();
    SessionStatsTest::TearDown();
  }
  void Leave() {
    table_.lobby.OnPeerLeft(kLeaverKey);
    ASSERT_EQ(table_.lobby.GetUserId64(1), 0u) << "the record is free";
  }
  // Steps through the three writes, each settled as done; the states seen.
  std::vector<int32_t> WriteAll(SessionStatsSubmitter* s) {
    std::vector<int32_t> states;
    for (int i = 0; i < 12 && IsStatsSubmitterFinished(s) == 0; ++i) {
      StepStatsSubmitter(s);
      states.push_back(s->state);
      if (s->state == stats_state::kWaitFirstView) {
        handedView0_ = {Handed(0).id, Handed(0).stats[0]};
        requestKind_ = GetUserRequestHandle(0).kind;
      }
      if (s->state == stats_state::kWaitFirstView || s->state == stats_state::kWaitSecondView ||
          s->state == stats_state::kWaitStandings)
        Settle(0);
    }
    return states;
  }
  bool Logged(const std::string& text) const { return lines_.str().find(text) != std::string::npos; }
  static constexpr uint32_t kLeaverKey = 7;
  std::ostringstream lines_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
  spdlog::level::level_enum level_ = spdlog::level::info;
  std::pair<uint64_t, int32_t> handedView0_{};
  uint32_t requestKind_ = 0;
};

const std::vector<int32_t> kAllWrites = {stats_state::kApply,          stats_state::kWriteFirstView,
                                         stats_state::kWaitFirstView,  stats_state::kWriteSecondView,
                                         stats_state::kWaitSecondView, stats_state::kWriteStandings,
                                         stats_state::kWaitStandings,  stats_state::kFinished};

TEST_F(SessionStatsDepartureTest, APlayerWhoLeftBeforeTheLoadHasNoRowWritten) {
  Leave();
  SessionStatsSubmitter s(1);
  StartStatsSubmitter(&s);
  EXPECT_EQ(WriteAll(&s), kAllWrites);
  // The remaining row goes out alone under its player's id, not as the
  // active user's own row.
  EXPECT_EQ(requestKind_, 36u);
  EXPECT_EQ(handedView0_, (std::pair<uint64_t, int32_t>{0x100, 300}));
  EXPECT_TRUE(
      Logged("session statistics: view 0 rows 0x100 score 300; row 1 is not written, its player has left"))
      << lines_.str();
  EXPECT_TRUE(Logged("session statistics: view 1 rows 0x100 score 300; row 1 is not written"))
      << lines_.str();
  EXPECT_TRUE(Logged("session statistics: mode 1 standings 0x100 1; row 1 is not written")) << lines_.str();
  EXPECT_FALSE(Logged("0x0 ")) << lines_.str();
  EXPECT_FALSE(Logged(" not begun")) << lines_.str();
}

TEST_F(SessionStatsDepartureTest, APlayerWhoLeavesAfterTheLoadKeepsItsRowsButNotItsStanding) {
  SessionStatsSubmitter s(1);
  StartStatsSubmitter(&s);
  Leave();  // before the standings are made
  EXPECT_EQ(WriteAll(&s), kAllWrites);
  EXPECT_TRUE(Logged("session statistics: view 0 rows 0x100 score 300 and 0x101 score 40\n")) << lines_.str();
  EXPECT_TRUE(Logged("session statistics: mode 1 standings 0x100 1; row 1 is not written")) << lines_.str();
  // After the standings are made the departure changes nothing written.
  lines_.str({});
  table_.Join(1, "P1", 1, kLeaverKey);
  table_.SetUserId(1, 0x101);
  SessionStatsSubmitter whole(1);
  StartStatsSubmitter(&whole);
  StepStatsSubmitter(&whole);
  StepStatsSubmitter(&whole);
  Leave();
  EXPECT_EQ(WriteAll(&whole), std::vector<int32_t>(kAllWrites.begin() + 2, kAllWrites.end()));
  EXPECT_TRUE(Logged("session statistics: mode 1 standings 0x100 1 and 0x101 1\n")) << lines_.str();
}

// No row or standing with a player: nothing is handed to the library.
TEST_F(SessionStatsDepartureTest, NoRowWithAPlayerIsNoWrite) {
  SessionStatsSet set;
  set.sets[2][0].id = 0;
  set.sets[2][1].id = 0;
  set.standings[0].playerId = 0;
  set.standings[1].playerId = 0;
  const uint32_t before = GetUserRequestHandle(0).id;
  EXPECT_EQ(WriteStatsView(&set, 2, -1), 0);
  EXPECT_EQ(WriteStatsView(&set, 4, -1), 0);
  EXPECT_EQ(GetUserRequestHandle(0).id, before);
}

}  // namespace
