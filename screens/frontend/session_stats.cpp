/*
 * Builds the statistics of a finished session for up to two players and submits them one write at
 * a time. Sets 0 and 1 hold running totals loaded from the lobby's table; sets 2 and 3 start from
 * the same rows with cleared counts and collect what this session adds. StepStatsSubmitter is
 * called repeatedly: it fills the standings, applies the results, then writes set 2, set 3 and the
 * standings, waiting for each write before the next. The local player's totals are stored while
 * the results are applied, before those writes begin. A failed write ends the run and leaves the
 * later ones undone.
 */
#include "screens/frontend/session_stats.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/online_layer.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "online/service/operation_registry.h"
#include "runtime/xapi/xtest_state.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/stat_record_ops.h"
#include "screens/profile/profile_manager.h"

namespace fd = frontend_data;

namespace {

// The session's player count: the lobby's records in use (0..2).
int32_t StatsPlayerCount(const OnlineLobby* table) {
  return table != nullptr ? int32_t(table->GetLobbyRecordCount()) : 0;
}

// The rows a session has: its player count, never past row 1.
int32_t StatsSessionRows(const OnlineLobby* table) {
  const int32_t count = StatsPlayerCount(table);
  return count < 2 ? count : 2;
}

bool ValidStatsRow(int32_t row) { return row >= 0 && row < 2; }

// A player who left before the statistics were made has no record in the
// table any more, so its row (or standing) carries the id 0. Such a row
// names nobody and is not written; the player's own console wrote it.
bool RowHasPlayer(const OnlineRecord& row) { return row.id != 0; }
bool StandingHasPlayer(const StandingRecord& standing) { return standing.playerId != 0; }

// Limits an increment so that the total does not pass kRecordScoreMax. With a total 3 below the
// maximum and a = 10, the sum is too large and the increment becomes 3. A total already above the
// maximum gives a negative difference, which is raised to 0. The sum is taken in 64 bits so that
// the comparison itself cannot overflow.
int32_t SessionIncrement(int32_t total, int32_t a) {
  int32_t increment = a;
  if (int64_t(total) + a > fd::kRecordScoreMax - 1) increment = fd::kRecordScoreMax - total;
  if (increment < 0) increment = 0;
  return increment > fd::kResultPointsMax ? fd::kResultPointsMax : increment;
}

}  // namespace

// The records are constructed before loading because the load returns early without a lobby table,
// and it fills only the rows in use. Whatever it skips keeps its constructed state.
SessionStatsSet::SessionStatsSet() {
  for (auto& records : sets) {
    for (OnlineRecord& r : records) OnlineRecordCtor(&r);
  }
  for (StandingRecord& s : standings) ConstructStandingRecord(&s);
  LoadSessionStatsSet(this);
}

SessionStatsSet::~SessionStatsSet() = default;

// Sets 0 and 2 are read through one table function and sets 1 and 3 through its B variant. With
// one player, row 1 is left as it was.
void LoadSessionStatsSet(SessionStatsSet* set) {
  if (set == nullptr || GetGlobalContextEntry() == nullptr) return;
  const int32_t n = StatsSessionRows(GetGlobalContextEntry());
  for (int32_t p = 0; p < n; ++p) {
    FillUserInfoFromTable(GetGlobalContextEntry(), p, &set->sets[0][p]);
    FillUserInfoFromTableB(GetGlobalContextEntry(), p, &set->sets[1][p]);
    FillUserInfoFromTable(GetGlobalContextEntry(), p, &set->sets[2][p]);
    // Clearing comes after the fill, since the fill also supplies the row's id, which the later
    // writes need to tell whether the row has a player.
    ClearRecordCounts(&set->sets[2][p]);
    FillUserInfoFromTableB(GetGlobalContextEntry(), p, &set->sets[3][p]);
    ClearRecordCounts(&set->sets[3][p]);
    ClearStandingRecord(&set->standings[p]);
  }
  EngineLog().debug(LOGLINE_SESSION_STATS_ROWS_LOADED_IDS({}) "{:#x} and {:#x}", n, set->sets[0][0].id,
                    set->sets[0][1].id);
}

// Statistic 0 is the standing and statistic 1 the player's slot; the log and the state record read
// the standing back from entry 0. A slot other than 0 or 1 is ignored.
void SetStandingRecord(SessionStatsSet* set, int32_t slot, uint64_t playerId, int32_t standing,
                       int32_t playerSlot) {
  if (set == nullptr || !ValidStatsRow(slot)) return;
  StandingRecord& r = set->standings[slot];
  r.playerId = playerId;
  SetRecordStatistic(&r, 0, standing);
  SetRecordStatistic(&r, 1, playerSlot);
}

void AddResultCount(SessionStatsSet* set, int32_t row, int32_t entry) {
  if (set == nullptr || !ValidStatsRow(row)) return;
  // Totals and session increments both grow by one, so the four sets stay in step.
  for (auto& records : set->sets) AddStatCount(&records[row], entry, 1);
}

void AddResultScore(SessionStatsSet* set, int32_t row, int32_t points) {
  if (set == nullptr || !ValidStatsRow(row)) return;
  // Points are brought into 0..kResultPointsMax first: -5 counts as 0, and anything larger than
  // the maximum counts as the maximum.
  const int32_t a = points < 0 ? 0 : (points > fd::kResultPointsMax ? fd::kResultPointsMax : points);
  // The increments come from the totals before the totals grow.
  const int32_t firstIncrement = SessionIncrement(set->sets[0][row].stats[0], a);
  const int32_t secondIncrement = SessionIncrement(set->sets[1][row].stats[0], a);
  AddStatScore(&set->sets[2][row], firstIncrement);
  AddStatScore(&set->sets[3][row], secondIncrement);
  AddStatScore(&set->sets[0][row], a);
  AddStatScore(&set->sets[1][row], a);
}

// Commits the row's score in all four sets. ApplySessionResults calls it once per player, after
// that player's counts and points are in.
void PublishScores(SessionStatsSet* set, int32_t row) {
  if (set == nullptr || !ValidStatsRow(row)) return;
  for (auto& records : set->sets) CommitStatScore(&records[row]);
}

// Kinds 0 and 1 write one row of the totals. Kinds 2 and 3 write the session's rows to views 0 and
// 1, and kind 4 writes the standings; these three accept only row -1. Any other combination
// returns 0, which IssueStatsWrite treats as a write that did not begin.
int32_t WriteStatsView(SessionStatsSet* set, int32_t kind, int32_t row) {
  if (set == nullptr) return 0;
  switch (kind) {
    case 0:
    case 1:
      return ValidStatsRow(row) ? WriteStatRecords(kind, &set->sets[kind][row], 1) : 0;
    case 2:
    case 3: {
      if (row != -1) return 0;
      const OnlineRecord* rows = set->sets[kind];
      if (RowHasPlayer(rows[0]) && RowHasPlayer(rows[1])) return WriteStatRecords(kind - 2, rows, 2);
      // One row under its id (a single record would be the active user's
      // own row).
      for (int32_t r = 0; r < 2; ++r) {
        if (RowHasPlayer(rows[r]))
          return gFrontEndState != nullptr ? int32_t(BeginRecordWriteRequest(uint32_t(kind - 2), &rows[r], 1))
                                           : 0;
      }
      return 0;
    }
    case 4: {
      if (row != -1 || gFrontEndState == nullptr) return 0;
      // Standings with a player are packed to the front. If only row 1 has one, it becomes kept[0]
      // and count is 1; if neither has, no write is begun and the result is 0.
      StandingRecord kept[2];
      int32_t count = 0;
      for (const StandingRecord& standing : set->standings)
        if (StandingHasPlayer(standing)) kept[count++] = standing;
      return count != 0 ? WriteSessionStandings(gFrontEndState, kept, count) : 0;
    }
    default:
      return 0;
  }
}

// Stores the totals, not the session increments, so the results must already have been added to
// the row.
void CommitLocalStats(SessionStatsSet* set, int32_t row) {
  if (set == nullptr || !ValidStatsRow(row)) return;
  WriteLocalStatRecord(0, &set->sets[0][row]);
  WriteLocalStatRecord(1, &set->sets[1][row]);
  AwardCountAchievements(set, row);
}

void AwardCountAchievements(SessionStatsSet* set, int32_t row) {
  if (set == nullptr || !ValidStatsRow(row)) return;
  const int32_t w = GetStatCount(&set->sets[0][row], online_stat::kWins);
  int32_t ids[4] = {};
  int32_t count = 0;
  // Each threshold is tested on its own, so a win total that reaches three of them hands over
  // three ids, including those reached in earlier sessions.
  for (int32_t i = 0; i < 4; ++i) {
    if (w >= fd::kCountAchievementThresholds[i]) ids[count++] = fd::kCountAchievementIds[i];
  }
  const GameRoot* root = GetGameRoot();
  const int32_t user = root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
  // Handed over also when the list is empty.
  SubmitProfileAchievements(gProfileManager, user, ids, count);
}

SessionStatsSubmitter::SessionStatsSubmitter(int32_t mode) : mode(mode) {}

SessionStatsSubmitter::~SessionStatsSubmitter() = default;

// With bit 0 set the object is destroyed and its memory freed. Otherwise only the destructor runs,
// and the returned pointer is storage the caller still owns.
SessionStatsSubmitter* DeleteStatsSubmitter(SessionStatsSubmitter* submitter, uint32_t flags) {
  if (submitter == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(submitter, 1);
  submitter->~SessionStatsSubmitter();
  return submitter;
}

// Only an idle submitter can start. A second call returns 0 and does not disturb a run in progress
// or restart one that has ended.
int32_t StartStatsSubmitter(SessionStatsSubmitter* s) {
  if (s == nullptr || s->state != stats_state::kIdle) return 0;
  s->state = stats_state::kStarted;
  return 1;
}

// Turns each player's result into a standing. With two players the winner at i1 gets 2 - 1 = 1 and
// the loser at i2 gets 0; a winner elsewhere gets 0 and a loser elsewhere 1. Any other result
// stays at 0.
void FillStandings(SessionStatsSubmitter* s) {
  const OnlineLobby* table = GetGlobalContextEntry();
  const OnlineMatchSession* session = gOnlineSessionObject;
  if (table == nullptr || session == nullptr) return;
  const int32_t n = StatsSessionRows(table);
  const SessionSummary* list = &session->summary;
  const int32_t i1 = SessionResultWinnerIndex(list);
  const int32_t i2 = SessionResultLoserIndex(list);
  for (int32_t p = 0; p < n; ++p) {
    int32_t standing = 0;
    const SummaryEntry* entry = GetSessionResultEntry(list, p);
    const SessionStanding kind = SessionResultKind(entry);
    // A win by an early finish takes no place here (it counts in the
    // results below).
    if (kind == SessionStanding::kWon) {
      standing = p == i1 ? StatsPlayerCount(table) - 1 : StatsPlayerCount(table) - 2;
    } else if (kind == SessionStanding::kLost) {
      standing = p != i2 ? 1 : 0;
    }
    // The id comes from the player's slot in the front end state, not from the loaded records. An
    // id of 0 marks the row as having no player, and the write leaves it out.
    SetStandingRecord(&s->set, p, GetPlayerIdForSlot(gFrontEndState, p), standing, p);
  }
  EngineLog().debug(LOGLINE_SESSION_STATS_STANDINGS_FOR "{:#x} and {:#x}", s->set.standings[0].playerId,
                    s->set.standings[1].playerId);
}

// Adds each player's result to the set, then stores the local player's totals. Players without an
// entry or with no result are passed over, so they do not count as having played.
void ApplySessionResults(SessionStatsSubmitter* s) {
  const OnlineLobby* table = GetGlobalContextEntry();
  const OnlineMatchSession* session = gOnlineSessionObject;
  if (table == nullptr || session == nullptr) return;
  const int32_t n = StatsSessionRows(table);
  for (int32_t p = 0; p < n; ++p) {
    const SummaryEntry* entry = GetSessionResultEntry(&session->summary, p);
    if (entry == nullptr || SessionResultKind(entry) == SessionStanding::kNone) continue;
    AddResultCount(&s->set, p, online_stat::kPlayed);
    AddResultScore(&s->set, p, SessionResultPoints(entry));
    switch (SessionResultKind(entry)) {
      case SessionStanding::kWon:
        AddResultCount(&s->set, p, online_stat::kWins);
        break;
      case SessionStanding::kLost:
        AddResultCount(&s->set, p, online_stat::kLosses);
        break;
      // An early win raises three counts in all: played, wins and the third count.
      case SessionStanding::kWonEarly:
        AddResultCount(&s->set, p, online_stat::kWins);
        AddResultCount(&s->set, p, online_stat::kThirdCount);
        break;
      default:
        break;
    }
    // Scores are committed inside the loop so that every row is complete before CommitLocalStats
    // reads the local one.
    PublishScores(&s->set, p);
  }
  const int32_t local = SessionLocalPlayerSlot(session);
  // The unsigned comparison also rejects a negative slot: -1 becomes 0xffffffff, which is never
  // below the player count.
  if (uint32_t(local) < uint32_t(StatsPlayerCount(table))) CommitLocalStats(&s->set, local);
}

namespace {

// The rows a write hands over, as "<id> <value>" joined by " and ", then
// the rows left out for want of a player.
template <typename Row, typename Has, typename Text>
std::string WrittenRowsText(const Row (&rows)[2], Has has, Text text) {
  // Collected separately so that left-out rows come last whatever their index. If row 0 has left,
  // the text is row 1's values followed by the note about row 0.
  std::string written, left;
  for (int32_t r = 0; r < 2; ++r) {
    if (has(rows[r])) {
      written += (written.empty() ? "" : " and ") + text(rows[r]);
    } else {
      left += fmt::format("; row {} is not written, its player has left", r);
    }
  }
  return written + left;
}

// The standings the console writes, as a state record (ZORN_TEST_STATE).
void WriteStandingsState(const SessionStatsSubmitter* s, bool begun) {
  if (!zorn::xapi::StateRecordsWanted()) return;
  zorn::xapi::StateRecord record(zorn::xapi::state_record::kStandings);
  record.Add("mode", s->mode);
  for (int32_t r = 0; r < 2; ++r) {
    const StandingRecord& row = s->set.standings[r];
    const std::string k = std::to_string(r);
    if (StandingHasPlayer(row)) {
      record.AddHex("id" + k, row.playerId).Add("standing" + k, row.entries[0]);
    } else {
      record.Add("id" + k, zorn::xapi::state_record::kNone)
          .Add("standing" + k, zorn::xapi::state_record::kNone);
    }
  }
  record.Add("begun", begun ? 1 : 0);
}

// Begins the write of kind 2, 3 or 4 and picks the next state from the answer. A write that does
// not begin, including one with no players in its rows, sends the submitter to kFailed, not on to
// the next write.
void IssueStatsWrite(SessionStatsSubmitter* s, int32_t kind, int32_t waitState) {
  const bool begun = WriteStatsView(&s->set, kind, -1) != 0;
  if (kind == 4) {
    EngineLog().debug(LOGLINE_SESSION_STATS_MODE_STANDINGS({}) " {}{}", s->mode,
                      WrittenRowsText(s->set.standings, StandingHasPlayer,
                                      [](const StandingRecord& r) {
                                        return fmt::format("{:#x} {}", r.playerId, r.entries[0]);
                                      }),
                      begun ? "" : LOGLINE_SESSION_STATS_NOT_BEGUN);
    WriteStandingsState(s, begun);
  } else {
    EngineLog().debug(LOGLINE_SESSION_STATS_VIEW({}) " rows {}{}", kind - 2,
                      WrittenRowsText(s->set.sets[kind], RowHasPlayer,
                                      [](const OnlineRecord& r) {
                                        return fmt::format("{:#x} score {}", r.id, r.stats[0]);
                                      }),
                      begun ? "" : LOGLINE_SESSION_STATS_NOT_BEGUN);
  }
  s->state = begun ? waitState : stats_state::kFailed;
}

// Polls the request of user 0. An answer of 1 moves on and -1 fails; any other answer leaves the
// state alone, so the next step asks again.
void AwaitStatsWrite(SessionStatsSubmitter* s, int32_t nextState) {
  const int32_t answer = CallRootEntryForUser(gFrontEndState, 0);
  if (answer == 1) s->state = nextState;
  if (answer == -1) {
    // The statistics already made stay unwritten (the service refused or
    // failed the write): worth a line.
    EngineLog().info(
        "session statistics: the write of state {} ended with {:#x}, " LOGLINE_SESSION_STATS_REST_NOT_WRITTEN,
        s->state, GetUserRequestHandle(0).resultCode);
    // Set after the log line, which prints the state whose write failed.
    s->state = stats_state::kFailed;
  }
}

}  // namespace

// Handles one state per call, so the owner must keep calling until IsStatsSubmitterFinished
// answers 1. Idle, finished and failed states fall to the default and do nothing.
void StepStatsSubmitter(SessionStatsSubmitter* s) {
  if (s == nullptr) return;
  switch (s->state) {
    case stats_state::kStarted:
      s->state = IsLayerErrorSet(gOnlineLayer) != 0 ? stats_state::kFailed : stats_state::kApply;
      break;
    case stats_state::kApply: {
      // Checked again because the layer can report an error between the previous step and this
      // one.
      if (IsLayerErrorSet(gOnlineLayer) != 0) {
        s->state = stats_state::kFailed;
        break;
      }
      // Nothing is read through a missing table or session object: the
      // statistics cannot be made, the submitter fails.
      const OnlineLobby* table = GetGlobalContextEntry();
      if (table == nullptr || gOnlineSessionObject == nullptr) {
        EngineLog().warn("session statistics: no {}, nothing written",
                         table == nullptr ? "per-user online table" : "session object");
        s->state = stats_state::kFailed;
        break;
      }
      // The standings are filled for every mode. The two standings-only modes skip the results, so
      // they add no counts or points and store no local totals.
      FillStandings(s);
      if (s->mode == fd::kStandingsOnlyModes[0] || s->mode == fd::kStandingsOnlyModes[1]) {
        // The table's flag word: the lobby's construction argument.
        s->state = table->constructionArgument != 0 ? stats_state::kFinished : stats_state::kWriteStandings;
      } else {
        ApplySessionResults(s);
        s->state = stats_state::kWriteFirstView;
      }
      break;
    }
    case stats_state::kWriteFirstView:
      IssueStatsWrite(s, 2, stats_state::kWaitFirstView);
      break;
    case stats_state::kWaitFirstView:
      AwaitStatsWrite(s, stats_state::kWriteSecondView);
      break;
    case stats_state::kWriteSecondView:
      IssueStatsWrite(s, 3, stats_state::kWaitSecondView);
      break;
    case stats_state::kWaitSecondView:
      AwaitStatsWrite(s, stats_state::kWriteStandings);
      break;
    case stats_state::kWriteStandings:
      IssueStatsWrite(s, 4, stats_state::kWaitStandings);
      break;
    case stats_state::kWaitStandings:
      AwaitStatsWrite(s, stats_state::kFinished);
      break;
    default:
      break;
  }
}

// A failed run counts as finished too, so that the owner stops stepping; telling the two apart
// means reading the state. Null gives 0.
int32_t IsStatsSubmitterFinished(const SessionStatsSubmitter* s) {
  return s != nullptr && (s->state == stats_state::kFinished || s->state == stats_state::kFailed) ? 1 : 0;
}
