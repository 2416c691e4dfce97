/*
 * Fills the reaction tables from one seed, so equal seeds give equal tables; later draws continue
 * from the state the fill leaves behind.
 */
#include "match/motion/stage/reaction_random.h"

#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/random_data.h"

uint32_t ReactionGeneratorState = 0;
uint8_t ReactionSeedCursor = 0;
uint8_t RandomTableA[256] = {};
uint8_t RandomTableB[256] = {};
int8_t RandomTableC[256] = {};
uint8_t RandomCursorA = 0;
uint8_t RandomCursorB = 0;
uint8_t RandomCursorC = 0;
uint8_t RandomCursorD = 0;

uint32_t StepReactionGenerator() {
  ReactionGeneratorState = (ReactionGeneratorState & 0xFFFFu) * 214013u + 2531011u;
  return ReactionGeneratorState;
}

int32_t ReactionDrawValue(uint32_t state) {
  const int32_t r = int16_t(uint16_t(state >> 16));
  // State 0x00020000 gives 131072 - 2 = 131070; a high half of 0xFFFF counts as -1 and gives
  // -65535.
  return int32_t((state & 0xFFFF0000u) - uint32_t(r));
}

void InitAuemRandomTables(int32_t flag) {
  uint8_t seed = 0;
  // In this mode the seed stays 0 and neither seed cursor moves.
  if (gGameRoot == nullptr || GetGameRootPart()->sharedFrameMode == 0) {
    if (flag != 0) {
      const uint8_t c = RandomByteIndex.load(std::memory_order_relaxed);
      seed = kRandomByteTable[c];
      RandomByteIndex.store(uint8_t(c + 1), std::memory_order_relaxed);
    } else {
      seed = kRandomByteTable[ReactionSeedCursor++];
    }
  }
  RandomCursorC = RandomCursorB = RandomCursorD = RandomCursorA = 0;
  ReactionGeneratorState = seed;
  // The remainder keeps the draw's sign, -6..6, hence -3..9.
  for (int8_t& entry : RandomTableC) entry = int8_t(ReactionDrawValue(StepReactionGenerator()) % 7 + 3);
  for (int i = 0; i < 256; ++i) {
    // B draws before A; swapping them would change both tables.
    RandomTableB[i] = ReactionDrawByte(StepReactionGenerator());
    RandomTableA[i] = ReactionDrawByte(StepReactionGenerator());
  }
}
