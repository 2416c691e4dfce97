/*
 * Keeps two global words in step: (0, 7) is stored as (0, 0).
 */
#include "match/ring/ring_word_pair.h"

uint32_t RingWordFirst = 0;
uint32_t RingWordSecond = 0;

void SetRingWordPair(uint32_t a, uint32_t b) {
  RingWordFirst = a;
  RingWordSecond = a == 0 ? 0 : b;
}
