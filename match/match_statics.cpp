/*
 * Holds the match block, which stays zero until the reset marks it ready.
 */
#include "match/match_statics.h"

MatchStatics gMatchStatics{};

void ResetMatchStatics() {
  gMatchStatics = MatchStatics{};
  gMatchStatics.ready = 1;
}
