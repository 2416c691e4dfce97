// The game-wide coin table cursor: draws read `CoinTable` (match/scene_data.h)
// at the cursor, then move the cursor on by one, wrapping from 255 to 0. Bit
// 0 of a drawn byte serves as a coin and the byte as a small random number.
// One cursor for every user, on the game thread.
#pragma once

#include <cstdint>

extern uint8_t coinCursor;

// The byte at the cursor; the cursor moves on.
uint8_t DrawCoinByte();
