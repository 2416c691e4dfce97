// The statistics of a finished online session: the two players' running
// totals and this session's increments for the two statistic views, their
// standings, and the small state machine that applies the session's
// results and writes them through the online layer one request at a time.
#pragma once

#include <cstdint>

#include "online/online_user_records.h"

class SessionStatsSet {
 public:
  // ConstructSessionStatsSet: the records empty, then loaded.
  SessionStatsSet();
  // DestroySessionStatsSet: nothing to free.
  virtual ~SessionStatsSet();

  // sets[s][row]: sets 0 and 1 the totals of views 0 and 1, sets 2 and 3
  // this session's increments of the two views.
  OnlineRecord sets[4][2] = {};
  StandingRecord standings[2] = {};
};

void LoadSessionStatsSet(SessionStatsSet* set);
// Slot 0 or 1 only.
void SetStandingRecord(SessionStatsSet* set, int32_t slot, uint64_t playerId, int32_t standing,
                       int32_t playerSlot);
// Adds 1 to count entry `entry` (online_stat) of row r in the four sets
// (rows 0 and 1 only).
void AddResultCount(SessionStatsSet* set, int32_t row, int32_t entry);
void AddResultScore(SessionStatsSet* set, int32_t row, int32_t points);
void PublishScores(SessionStatsSet* set, int32_t row);
// Kinds 0/1 with a row, 2/3/4 with row -1: non-zero when handed to the layer.
int32_t WriteStatsView(SessionStatsSet* set, int32_t kind, int32_t row);
void CommitLocalStats(SessionStatsSet* set, int32_t row);
void AwardCountAchievements(SessionStatsSet* set, int32_t row);

// The submitter's states.
namespace stats_state {
inline constexpr int32_t kIdle = 0;
inline constexpr int32_t kStarted = 1;
inline constexpr int32_t kApply = 4;
inline constexpr int32_t kWriteFirstView = 5;
inline constexpr int32_t kWaitFirstView = 6;
inline constexpr int32_t kWriteSecondView = 7;
inline constexpr int32_t kWaitSecondView = 8;
inline constexpr int32_t kWriteStandings = 9;
inline constexpr int32_t kWaitStandings = 10;
inline constexpr int32_t kFinished = 11;
inline constexpr int32_t kFailed = 12;
}  // namespace stats_state

class SessionStatsSubmitter {
 public:
  // ConstructStatsSubmitter: idle, the screen's session kind kept, the set
  // constructed (and loaded).
  explicit SessionStatsSubmitter(int32_t mode);
  virtual ~SessionStatsSubmitter();

  int32_t state = stats_state::kIdle;
  int32_t mode;
  int32_t& sessionMode = mode;  // the exchange screen's name of the kind
  SessionStatsSet set;
};

// Bit 0 of flags frees the block.
SessionStatsSubmitter* DeleteStatsSubmitter(SessionStatsSubmitter* submitter, uint32_t flags);
// 1 when it started from idle; 0 (nothing changed) in any other state.
int32_t StartStatsSubmitter(SessionStatsSubmitter* submitter);
void StepStatsSubmitter(SessionStatsSubmitter* submitter);
// 1 once finished or failed.
int32_t IsStatsSubmitterFinished(const SessionStatsSubmitter* submitter);
void FillStandings(SessionStatsSubmitter* submitter);
void ApplySessionResults(SessionStatsSubmitter* submitter);
