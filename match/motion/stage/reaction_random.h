// The random sources of the figure reactions: three 256-byte tables filled
// once per set-up from a 32-bit linear congruential generator (seeded from
// the game's random byte table), read through their own cursors. Game
// thread only.
#pragma once

#include <cstdint>

// The generator's state; the next fill or kind assignment continues from it.
extern uint32_t ReactionGeneratorState;
// This module's own cursor into the game's random byte table (the fill of a
// new task draws its seed through it).
extern uint8_t ReactionSeedCursor;

extern uint8_t RandomTableA[256];  // general bytes 0..255
extern uint8_t RandomTableB[256];  // filled, not read by the reactions
extern int8_t RandomTableC[256];   // hold-timer values -3..9
extern uint8_t RandomCursorA;
extern uint8_t RandomCursorB;
extern uint8_t RandomCursorC;
extern uint8_t RandomCursorD;

// One generator step: state = (state mod 65536) x 214013 + 2531011, modulo
// 2^32 (only the low half of the previous state enters the product).
uint32_t StepReactionGenerator();
// The draw value of a state: (s & 0xFFFF0000) - (s >> 16 read as a signed
// 16-bit value), as a signed 32-bit value (r x 65535).
int32_t ReactionDrawValue(uint32_t state);
// The low byte of a state's draw value.
inline uint8_t ReactionDrawByte(uint32_t state) { return uint8_t(ReactionDrawValue(state) & 0xFF); }

// Seeds and fills the three tables and clears the four cursors. The seed is
// 0 while the game root part's first word is set; otherwise the game's
// random byte at the shared cursor (flag non-zero, which advances it) or at
// ReactionSeedCursor (flag 0, which advances that). Then 256 steps fill
// table C with (draw rem 7) + 3, and 512 more fill B and A in turn.
void InitAuemRandomTables(int32_t flag);

// The next byte of table A / table C through their cursors.
inline uint8_t NextReactionByteA() { return RandomTableA[RandomCursorA++]; }
inline int8_t NextReactionHoldValue() { return RandomTableC[RandomCursorC++]; }
