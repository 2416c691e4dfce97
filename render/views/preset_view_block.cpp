/*
 * Expands the scalar settings of one streak preset into a block whose eight direction and eight
 * colour entries are all filled, whatever the direction count.
 */
#include "render/views/preset_view_block.h"

#include <cstring>

#include "engine/math/math_data.h"
#include "render/effects/post/post_effect_data.h"

void ViewFloatRoutineA(PresetViewBlock* block) {
  if (block) std::memset(block, 0, sizeof *block);
}

void SetupViewBlock(PresetViewBlock* block, const char* name, int32_t count, int32_t passes, float length,
                    float attenuation, float baseAngle, float spread, int32_t colourKey, int32_t spare) {
  if (block == nullptr) return;
  // This clear supplies the terminator, since the copy below adds none.
  std::memset(block->name, 0, sizeof block->name);
  if (name) {
    size_t n = 0;
    while (n < kViewBlockNameBytes - 1 && name[n]) ++n;
    std::memcpy(block->name, name, n);
  }
  block->directionCount = uint32_t(count);
  // With count 4 the step is a quarter turn, so at spread 1 direction 3 gets three quarters of a
  // turn.
  const float step = count > 0 ? kFullTurn / float(count) : 0.0f;
  for (uint32_t d = 0; d < kViewBlockDirections; ++d)
    block->directions[d] = {uint32_t(passes), length, attenuation, spread * float(d) * step};
  block->baseAngle = baseAngle;
  block->words[0] = uint32_t(colourKey);
  block->words[1] = uint32_t(spare);
  // The unsigned cast keeps the row in range for a negative key.
  const uint32_t row = uint32_t(colourKey) % kStreakColourKeys;
  for (uint32_t s = 0; s < kViewBlockColours; ++s) {
    const float* c = kStreakColourRows[row][s];
    block->colours[s] = Vector4{c[0], c[1], c[2], c[3]};
  }
}
