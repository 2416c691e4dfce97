/*
 * Gives the judged-reaction call an empty body that ignores both actors.
 */
#include "match/steps/judged_reaction.h"

void RegisterJudgedReaction(Actor*, Actor*) {}
