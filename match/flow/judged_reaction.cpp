/*
 * Accepts a judged reaction and does nothing with it.
 */
#include "match/flow/judged_reaction.h"

void RegisterJudgedReaction(Actor*, Actor*) {}
