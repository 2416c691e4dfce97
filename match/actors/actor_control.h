// The control queries of an actor that the in-game screens and the flow
// ask: whether no player controls it, and its control code (the player
// index word, with 8 added for an actor the computer controls), the code
// the pause menu compares with the code of the player who paused.
#pragma once

#include <cstdint>

class Actor;

// `ActorControlQuery`: the actor's automatic-control query; non-zero while
// the computer controls it.
int32_t ActorControlQuery(Actor* actor);
// `CallStreamHandler`: the player index word, plus 8 when the control
// query answers non-zero.
int32_t CallStreamHandler(Actor* actor);
