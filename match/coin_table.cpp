/*
 * Hands out successive table bytes through a cursor callers share.
 */
#include "match/coin_table.h"

#include "match/scene_data.h"

uint8_t coinCursor = 0;

uint8_t DrawCoinByte() {
  const uint8_t c = coinCursor;
  coinCursor = uint8_t(c + 1);
  return CoinTable[c];
}
