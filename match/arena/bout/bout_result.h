// The match's one result: how the bout ended and which table slot won, as
// the settled result (engine/records/settled_result.h) holds it, which its
// writers settle once: the bout
// outcome task (a stoppage, a count), the judges' decision (on points, a
// level score included), the online session (a departure) and the fight's
// local end (a quit). The judges' card, the winner screen, the results'
// points, the player record, the match summary the online standings are
// written from and the ladder's counters all read it here. Game thread.
#pragma once

#include <cstdint>

#include "engine/records/settled_result.h"

struct BoutResult {
  RoundEnd how = RoundEnd::kNone;
  int32_t winner = -1;  // table slot 0 or 1, -1 none
  int32_t loser = -1;
};

// The result as the settled result holds it. A match ended locally (a quit from the
// pause menu) in the ladder's sequence goes to slot 1, the computer's side:
// the player who gives a ladder bout up loses it.
BoutResult GetBoutResult();
// Names the result once the fight is over, in the log and as the state
// records' result (ZORN_TEST_STATE, runtime/xapi/xtest_state.h), which the
// process tests compare every screen and record with.
void LogBoutResult();
