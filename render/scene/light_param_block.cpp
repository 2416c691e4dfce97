/*
 * Constructs, resets and copies blocks of lighting parameters. The constructor and
 * LightParamBlockInit both end in LightParamBlockDefaults, and neither that function nor
 * CopyMaterialParams changes the three leading words of the block it writes to.
 */
#include "render/scene/light_param_block.h"

#include <new>

#include "engine/math/math_data.h"
#include "render/scene/scene_data.h"

namespace {

constexpr float k0 = kMatrixZero;
constexpr float k1 = kMatrixOne;

}  // namespace

// The leading words are the embedding object's: left as its storage holds them.
LightParamBlock::LightParamBlock() { LightParamBlockDefaults(this); }

LightParamBlock::~LightParamBlock() = default;

// The caller keeps ownership of the memory, which must be large enough and aligned for the class;
// null gives null.
LightParamBlock* LightParamBlockInit(void* memory) {
  return memory ? new (memory) LightParamBlock() : nullptr;
}

void LightParamBlockDefaults(LightParamBlock* block) {
  for (uint32_t i = 0; i < 4; ++i) {
    block->vectorsA[i] = Vector4{k0, k0, k1, k1};
    block->vectorsB[i] = Vector4{k0, k0, k0, k1};
    block->vectorsC[i] = Vector4{k0, k0, k0, k1};
    block->words[i] = 0;
  }
  block->ambient = Vector4{kLightAmbientRed, kLightAmbientGreen, kLightAmbientBlue, k1};
  block->unit = Vector4{k1, k1, k1, k1};
  block->keyDirection = Vector4{kLightKeyDirectionX, kLightKeyDirectionY, kLightKeyDirectionZ, k1};
  block->rim = Vector4{kLightRimStrength, kLightRimStrength, kLightRimFalloff, k1};
  for (uint32_t e = 0; e < kLightParamArrayLength; ++e)
    for (uint32_t a = 0; a < kLightParamArrayCount; ++a) block->arrays[a][e] = Vector4{k0, k0, k0, k1};
}

// Assignment copies members but not the object's class identity. It would also overwrite the
// leading words, so they are saved before and put back after: a destination holding 1, 2, 3 still
// holds them whatever the source has.
void CopyMaterialParams(LightParamBlock* destination, const LightParamBlock* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  uint32_t header[3];
  for (uint32_t i = 0; i < 3; ++i) header[i] = destination->leadingWords[i];
  *destination = *source;
  for (uint32_t i = 0; i < 3; ++i) destination->leadingWords[i] = header[i];
}
