// Fighter queries the match flow asks that the fighter code does not have
// yet. `ActorRecordLoop`: the fighter's variant of an action, which the
// round break asks for its placement actions; the variant tables are not
// built, so the plain variant 0. `ActorActionCheckAfterMath`: the fighter
// is in its after-math state; its own state routine is not built, so only
// the after-math actions 2050, 2051 and 2089 count.
#pragma once

#include <cstdint>

int32_t ActorRecordLoop(int32_t actionId);

class Actor;
int32_t ActorActionCheckAfterMath(const Actor* actor);
