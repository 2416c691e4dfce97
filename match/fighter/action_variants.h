// Fighter queries the match flow asks. `ActorRecordLoop`: the fighter's
// variant of an action, which the round break asks for its placement
// actions. It answers the plain variant 0 for every action: no variant is
// drawn from the packed records here (PickRandomActionVariant,
// match/fighter/motion_requests.h, is the draw).
// `ActorActionCheckAfterMath`: the fighter is in its after-math state, that
// is in one of the after-math actions 2050, 2051 and 2089 (the actor has no
// state routine of its own that answers it).
#pragma once

#include <cstdint>

int32_t ActorRecordLoop(int32_t actionId);

class Actor;
int32_t ActorActionCheckAfterMath(const Actor* actor);
