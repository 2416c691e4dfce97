#include "match/arena/bout/bout_result.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "match/actors/task_jdgp.h"
#include "match/steps/match_step_data.h"
#include "runtime/xapi/xtest_state.h"

namespace {

// A slot byte read signed: 0 and 1 name a fighter, anything else nobody.
int32_t SlotOf(size_t offset) {
  const int32_t slot = GetGameStatics()->S8(offset);
  return slot == 0 || slot == 1 ? slot : -1;
}

}  // namespace

BoutResult GetBoutResult() {
  const GameStatics* statics = GetGameStatics();
  BoutResult r;
  r.how = statics->S32(GameStaticsLayout::kResultKind);
  r.winner = SlotOf(GameStaticsLayout::kWinnerSlot);
  r.loser = SlotOf(GameStaticsLayout::kLoserSlot);
  if (r.how == kLocalFightEndCode && statics->S32(GameStaticsLayout::kNextSequenceCode) == kUnlockSequence) {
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
      .Add("how", r.how)
      .Add("round", CurrentRoundIndex + 1);
  if (r.winner == -1) {
    EngineLog().info(LOGLINE_BOUT_RESULT_NO_WINNER({}), r.how);
    return;
  }
  EngineLog().info(LOGLINE_BOUT_RESULT({}, {}, {}), r.winner, r.loser, r.how);
}
