// The fighters' placement data of a 'PACH' pack: the 'MMPS' placement (two
// points, three further values, the appearance records) and the 'MMMN'
// buffer group (two word lists and a list of three-word records). The
// payloads are little-endian; the loaders read them through a checked view
// and keep big-endian words, as the game's memory does. A payload shorter
// than its counts, or a block that cannot be allocated, is refused and the
// controller keeps what it had.
#pragma once

#include <cstdint>

class FighterSlotController;

// The loaders take the owner pack loader's form (owner, value, payload,
// payload bytes); the value is not used. Each answers 1 when it loaded.
int32_t LoadPlacementData(FighterSlotController* controller, const uint8_t* payload, uint32_t size);
int32_t LoadBufferGroupData(FighterSlotController* controller, const uint8_t* payload, uint32_t size);
void TakePlacementPayload(void* owner, uint32_t value, const uint8_t* payload, uint32_t size);
void TakeBufferGroupPayload(void* owner, uint32_t value, const uint8_t* payload, uint32_t size);
// Reverses the bytes of each of the first `words` 32-bit words of a block
// in place (nine for a 36-byte record, ten for a placement entry's head).
void SwapWordOrder(uint8_t* block, int32_t words);
// Makes placement `index` current, applies it to both sides and hands its
// points (w from the game data) to the points target when there is one.
void SelectControllerPlacement(FighterSlotController* controller, int32_t index);
