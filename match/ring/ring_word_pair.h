// The ring's word pair that the end of the match introduction clears. No
// ring code reads the words; they are only kept. Game thread.
#pragma once

#include <cstdint>

extern uint32_t RingWordFirst;
extern uint32_t RingWordSecond;

// The first word takes a, the second b (0 when a is 0).
void SetRingWordPair(uint32_t a, uint32_t b);
