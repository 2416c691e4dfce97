// `IntroSeenFlag`: a word of the player-record store block, set once the
// special introduction has been seen (it may be skipped from then on). The
// block's layout gives it no place, so the word is kept beside it.
#pragma once

#include <cstdint>

extern uint32_t IntroSeenFlag;
