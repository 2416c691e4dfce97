/*
 * Copies the settled ending and slots into one value, adjusts that copy for one case, and reports
 * the same value in both the state record and the log.
 */
#include "match/arena/bout/bout_result.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/actors/task_jdgp.h"
#include "match/steps/match_step_data.h"
#include "runtime/xapi/xtest_state.h"

BoutResult GetBoutResult() {
  BoutResult r;
  r.how = SettledResult::How();
  r.winner = SettledResult::Winner();
  r.loser = SettledResult::Loser();
  // Only the returned copy changes; the settled result keeps its own slots, so a direct reader of
  // it can see another winner.
  if (r.how == RoundEnd::kEndedLocally &&
      GetGameStatics()->S32(GameStaticsLayout::kNextSequenceCode) == kUnlockSequence) {
    r.winner = 1;
    r.loser = 0;
  }
  return r;
}

void LogBoutResult() {
  const BoutResult r = GetBoutResult();
  zorn::xapi::StateRecord(zorn::xapi::state_record::kResult)
      .Add("winner", r.winner)
      .Add("loser", r.loser)
      .Add("how", RoundEndCode(r.how))
      .Add("round", CurrentRoundIndex + 1);
  // The record above is already written, so a bout without a winner still leaves one, holding -1.
  if (r.winner == -1) {
    EngineLog().info(LOGLINE_BOUT_RESULT_NO_WINNER({}), RoundEndCode(r.how));
    return;
  }
  EngineLog().info(LOGLINE_BOUT_RESULT({}, {}, {}), r.winner, r.loser, RoundEndCode(r.how));
}
