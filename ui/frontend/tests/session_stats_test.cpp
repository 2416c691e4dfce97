// The session statistics: the set loaded from the per-user online table,
// its score and count arithmetic and achievements, its writes by kind, and
// the submitter's walk through its states on a scripted online layer
// (front-end state object, session results, per-user table).
#include "ui/frontend/session_stats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "online/front_end_state.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/online_layer.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "ui/frontend/frontend_data.h"
#include "ui/profile/profile_handler.h"
#include "ui/profile/profile_manager.h"
#include "ui/profile/profile_services.h"
#include "ui/records/session_record_exchange.h"

namespace {

namespace fd = frontend_data;
namespace ss = stats_state;

// Stands in for the achievement writer and keeps what each call hands over. lists and users grow
// together, so entry i of both belongs to call i. A call with n = 0 still adds an empty list,
// which lets a test tell an empty hand-over from no call at all.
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

// Wires the globals that the statistics code reads to members of the fixture, so each test starts
// from the same two players, an active user 1 and an online layer without error. TearDown takes
// the pointers out again before the members are destroyed.
class SessionStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = gGameRoot;
    gGameRoot = &root_;
    root_.head.words[RootHeadWord::kActiveUser] = 1;
    gKeyedRecordRoot = ConstructKeyedRecordRoot(keyedMemory_);
    SetKeyedRecordStoreFlag(1);
    handler_.achievements = &writer_;
    manager_.handler = &handler_;
    gProfileManager = &manager_;
    table_.SetCounts(2, 2);
    // Each loaded number tells its place: stat k of row p is 10 * (p + 1) + k in view 0 and 100 *
    // (p + 1) + k in view 1. Stat 3 of row 1 is therefore 23 and 203.
    for (uint32_t p = 0; p < 2; ++p) {
      const int32_t a = 10 * int32_t(p + 1);
      const int32_t b = 100 * int32_t(p + 1);
      table_.SetStatBlock(p, 0, {a, a + 1, a + 2, a + 3, a + 4});
      table_.SetStatBlock(p, 1, {b, b + 1, b + 2, b + 3, b + 4});
      table_.Join(p, p == 0 ? "P0" : "P1", p);
      table_.SetUserId(p, 0x100 + uint64_t(p));
    }
    SetGlobalContextEntry(&table_.lobby);
    gFrontEndState = &state_;
    // These ids differ from the 0x100 user ids of the table, so a test can see which of the two
    // sources a written record took its id from.
    state_.slotPlayerIds[0] = 0xA0;
    state_.slotPlayerIds[1] = 0xA1;
    gOnlineSessionObject = &session_;
    gOnlineLayer = &layer_;
  }
  void TearDown() override {
    gOnlineLayer = nullptr;
    gOnlineSessionObject = nullptr;
    gFrontEndState = nullptr;
    SetGlobalContextEntry(nullptr);
    handler_.achievements = nullptr;
    manager_.handler = nullptr;  // the test's own
    gProfileManager = nullptr;
    gKeyedRecordRoot = nullptr;
    gGameRoot = savedRoot_;
  }
  // Sets the kind and points of one slot's result; the entry's other words stay as they are.
  void Result(int slot, int32_t kind, int32_t points) {
    session_.resultList.entries[slot].words[1] = kind;
    session_.resultList.entries[slot].words[2] = points;
  }
  // Notes the state after each step, so the state before the first step is not in the list. The
  // list is shorter than `steps` when the submitter finishes or fails first, and the limit keeps a
  // submitter that waits on a pending write from looping forever.
  std::vector<int32_t> Walk(SessionStatsSubmitter* s, int steps) {
    std::vector<int32_t> states;
    for (int i = 0; i < steps && IsStatsSubmitterFinished(s) == 0; ++i) {
      StepStatsSubmitter(s);
      states.push_back(s->state);
    }
    return states;
  }

  GameRoot root_{};
  GameRoot* savedRoot_ = nullptr;
  // Raw storage in which SetUp has the record root constructed. The alignas is needed because a
  // plain byte array promises no alignment beyond that of a byte.
  alignas(KeyedRecordRoot) unsigned char keyedMemory_[sizeof(KeyedRecordRoot)] = {};
  NotedAchievements writer_;
  QuietHandler handler_;
  ProfileManager manager_{0};
  online_test::InstalledLobby table_;
  FrontEndState state_{};
  OnlineSessionObject session_{};
  OnlineLayer layer_{};
};

TEST_F(SessionStatsTest, TheSetLoadsTotalsAndStartsTheIncrementsAtZero) {
  table_.SetCounts(5, 5);  // more than the two rows: the lobby keeps two
  // The constructor does the loading, so the table has to be prepared before this line. Sets 0 and
  // 1 are the totals of views 0 and 1, sets 2 and 3 the session's increments for the same two
  // views; the second index is the player's row.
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
  // A new set is needed here, because the one above was already filled when it was constructed.
  SessionStatsSet empty;
  EXPECT_EQ(empty.sets[0][0].stats[2], 0);
}

TEST_F(SessionStatsTest, ScoresAreClampedAndStopAtTheLargestTotal) {
  struct Case {
    int32_t total, points, increment, after;
  };
  // Points are first limited to 0..kResultPointsMax, then cut to the room left in the total. In
  // the third case 9999500 leaves room for 499, so only 499 of the 800 points count.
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
    // View 1 starts at zero so that its own limit is never reached. In the last case view 0 is
    // full and gains 0, while view 1 still gains the whole 100.
    set.sets[1][1].stats[0] = 0;
    AddResultScore(&set, 1, k.points);
    EXPECT_EQ(set.sets[2][1].stats[0], k.increment);
    EXPECT_EQ(set.sets[0][1].stats[0], k.after);
    const int32_t a = k.points < 0 ? 0 : (k.points > fd::kResultPointsMax ? fd::kResultPointsMax : k.points);
    EXPECT_EQ(set.sets[3][1].stats[0], a) << "view 1 from its own total";
    // The score field is separate from stat 0; this call brings it up to the view 0 total.
    PublishScores(&set, 1);
    EXPECT_EQ(set.sets[0][1].score, uint64_t(k.after));
  }
  SessionStatsSet set;
  AddResultScore(&set, 2, 100);  // no row 2
  AddResultCount3(&set, 1);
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
  // The ids add up as count 2 grows: 4 from 1, 5 by 10, and both 6 and 7 somewhere above 49 and no
  // later than 100.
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
  struct Case {
    int32_t kind, row, issued;
  };
  // Kinds 0 and 1 write a single player and need an existing row; kinds 2, 3 and 4 take only -1 as
  // the row. Kind 5 is refused even with -1.
  const Case cases[] = {{0, 0, 1},  {1, 1, 1}, {0, -1, 0}, {1, 2, 0}, {2, -1, 1},
                        {3, -1, 1}, {2, 0, 0}, {4, -1, 1}, {4, 1, 0}, {5, -1, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.kind << " " << k.row);
    // The counter runs on over all cases, so each case compares the difference.
    const int32_t before = state_.writesIssued;
    EXPECT_EQ(WriteStatsView(&set, k.kind, k.row) != 0 ? 1 : 0, k.issued);
    EXPECT_EQ(state_.writesIssued - before, k.issued);
    if (k.issued != 0 && k.kind == 3) {
      EXPECT_EQ(state_.lastWriteView, 1);
      EXPECT_EQ(state_.lastWriteCount, 2);
    }
  }
  // Both calls were accepted in the table above; without the front-end state they return 0.
  gFrontEndState = nullptr;
  EXPECT_EQ(WriteStatsView(&set, 4, -1), 0);
  EXPECT_EQ(WriteStatsView(&set, 2, -1), 0);
}

TEST_F(SessionStatsTest, AFullSessionAppliesResultsAndWritesThreeTimes) {
  Result(0, 1, 300);  // a win
  Result(1, 3, 5000);
  session_.resultList.firstIndex = 0;
  session_.localPlayerSlot = 1;
  SessionStatsSubmitter s(1);
  EXPECT_EQ(StartStatsSubmitter(&s), 1);
  EXPECT_EQ(StartStatsSubmitter(&s), 0);
  state_.requestOutcome = 0;  // each write still pending when first polled
  // The third step issues the write and the fourth finds it pending, so the state stays at
  // kWaitView0.
  EXPECT_EQ(Walk(&s, 4), (std::vector<int32_t>{ss::kApply, ss::kWriteView0, ss::kWaitView0, ss::kWaitView0}));
  EXPECT_EQ(state_.lastWriteView, 0);
  EXPECT_EQ(state_.lastWrittenRecords[0].stats[0], 300) << "the session's increments of view 0";
  EXPECT_EQ(state_.lastWrittenRecords[1].stats[0], fd::kResultPointsMax);
  state_.requestOutcome = 1;
  // Each wait now ends at its first poll, and the walk stops after five of the 20 steps allowed.
  EXPECT_EQ(Walk(&s, 20), (std::vector<int32_t>{ss::kWriteView1, ss::kWaitView1, ss::kWriteStandings,
                                                ss::kWaitStandings, ss::kFinished}));
  EXPECT_EQ(state_.writesIssued, 3);
  // Counts: row 0 kind 1 raises counts 1 and 2; row 1 kind 3 counts 1, 2, 4.
  EXPECT_EQ(s.set.sets[2][0].stats[1], 1);
  EXPECT_EQ(s.set.sets[2][0].stats[2], 1);
  EXPECT_EQ(s.set.sets[2][1].stats[4], 1);
  // The loaded 22 plus one for this session gives 23, the count that the achievements below are
  // chosen by.
  EXPECT_EQ(s.set.sets[0][1].stats[2], 10 * 2 + 2 + 1);
  // Standings: kind 1 with the first index: n - 1.
  EXPECT_EQ(state_.standingsCount, 2);
  EXPECT_EQ(state_.lastStandings[0].entries[0], 1);
  EXPECT_EQ(state_.lastStandings[0].playerId, 0xA0u);
  EXPECT_EQ(state_.lastStandings[1].entries[0], 0);
  EXPECT_EQ(state_.lastStandings[1].entries[1], 1);
  // The local player's view records and achievements, before the writes.
  EXPECT_EQ(state_.localWrites, 2);
  // One hand-over is made for the whole session, for the player in localPlayerSlot.
  ASSERT_EQ(writer_.lists.size(), 1u);
  EXPECT_EQ(writer_.lists[0], (std::vector<int32_t>{4, 5}));  // 23 wins of count 2
  EXPECT_EQ(StartStatsSubmitter(&s), 0);
}

TEST_F(SessionStatsTest, StandingsOnlyKindsAndFailures) {
  // Kind 2 with the flag word: 1 -> 4 -> 11, nothing applied or written.
  table_.lobby.constructionArgument = 1;
  Result(0, 1, 300);
  {
    SessionStatsSubmitter s(2);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 5), (std::vector<int32_t>{ss::kApply, ss::kFinished}));
    EXPECT_EQ(state_.writesIssued, 0);
    // The kind 1 result in slot 0 would have raised this count if results had been applied.
    EXPECT_EQ(s.set.sets[2][0].stats[1], 0);
  }
  // Kind 3 without it: only the standings write.
  table_.lobby.constructionArgument = 0;
  state_.requestOutcome = 1;
  {
    SessionStatsSubmitter s(3);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 6),
              (std::vector<int32_t>{ss::kApply, ss::kWriteStandings, ss::kWaitStandings, ss::kFinished}));
    EXPECT_EQ(state_.writesIssued, 1);
    EXPECT_EQ(state_.standingsCount, 2);
  }
  // A failed write, a refused write, the layer's error, a missing table.
  state_.requestOutcome = -1;
  {
    SessionStatsSubmitter s(0);
    StartStatsSubmitter(&s);
    // The write goes out, and it is the poll in the wait state that reports the failure.
    EXPECT_EQ(Walk(&s, 6), (std::vector<int32_t>{ss::kApply, ss::kWriteView0, ss::kWaitView0, ss::kFailed}));
  }
  state_.requestsRefused = 1;
  {
    SessionStatsSubmitter s(-4);
    StartStatsSubmitter(&s);
    // A refused write fails in the write state itself, so kWaitView0 is never entered.
    EXPECT_EQ(Walk(&s, 6), (std::vector<int32_t>{ss::kApply, ss::kWriteView0, ss::kFailed}));
  }
  layer_.error = 1;
  {
    SessionStatsSubmitter s(1);
    StartStatsSubmitter(&s);
    // The layer's error is seen on the first step, before kApply is reached.
    EXPECT_EQ(Walk(&s, 6), (std::vector<int32_t>{ss::kFailed}));
  }
  // The error is cleared so that the missing table alone causes the next failure, which comes one
  // step later, out of kApply.
  layer_.error = 0;
  SetGlobalContextEntry(nullptr);
  {
    SessionStatsSubmitter s(1);
    StartStatsSubmitter(&s);
    EXPECT_EQ(Walk(&s, 6), (std::vector<int32_t>{ss::kApply, ss::kFailed}));
    // A failed submitter counts as finished too, which is why Walk also stops at kFailed.
    EXPECT_EQ(IsStatsSubmitterFinished(&s), 1);
  }
}

TEST_F(SessionStatsTest, AnEntryOfKindZeroLeavesItsRowAlone) {
  Result(0, 0, 900);
  Result(1, 2, 50);
  state_.requestOutcome = 1;
  SessionRecordExchange s(1);  // the exchange screen's name
  StartRecordExchange(&s);
  // Three steps lead through kApply and kWriteView0 to kWaitView0: the results are applied and the
  // first write is issued but not yet polled, so the exchange is not done at the end.
  for (int i = 0; i < 3; ++i) StepRecordExchange(&s);
  EXPECT_EQ(s.set.sets[2][0].stats[0], 0);
  EXPECT_EQ(s.set.sets[2][0].stats[1], 0);
  EXPECT_EQ(s.set.sets[0][0].score, 0u) << "not published";
  // Kind 2 raises count 3, where kinds 1 and 3 raise count 2.
  EXPECT_EQ(s.set.sets[2][1].stats[3], 1);
  EXPECT_EQ(s.set.sets[2][1].stats[0], 50);
  EXPECT_EQ(s.sessionMode, 1);
  EXPECT_EQ(IsRecordExchangeDone(&s), 0);
}

}  // namespace
