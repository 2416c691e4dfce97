// The light parameter block (`MaterialBase`, the render-parameter object):
// the defaults of a scene's lighting parameters as four-float vectors (x, y,
// z, w), embedded in the light set task ('LIGX', whose four channel vectors
// are `vectorsA` and whose followed vector is `keyDirection`), the
// per-thread view records, the render-state manager's slots and other scene
// objects, which copy some of its vectors into their own fields and change
// them later. What each vector means is fixed by the code that reads it.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

inline constexpr uint32_t kLightParamArrayCount = 3;
// The vectors of the first group (`vectorsA`): the 'LIGX' channel vectors.
inline constexpr uint32_t kMaterialChannelCount = 4;
inline constexpr uint32_t kLightParamArrayLength = 10;

class LightParamBlock {
 public:
  // LightParamBlockInit (`MaterialBaseInit`): the class identity, then
  // LightParamBlockDefaults.
  // The three leading words are not touched: they keep what the embedding
  // object's storage held.
  LightParamBlock();
  // LightParamBlockDestroy (`MaterialBaseDtor`): nothing beyond the class
  // identity.
  virtual ~LightParamBlock();
  LightParamBlock(const LightParamBlock&) = default;
  LightParamBlock& operator=(const LightParamBlock&) = default;

  uint32_t leadingWords[3];                                       // not set by the constructor
  Vector4 vectorsA[kMaterialChannelCount];                        // (0, 0, 1, 1)
  Vector4 vectorsB[4];                                            // (0, 0, 0, 1)
  uint32_t words[4];                                              // 0
  Vector4 ambient;                                                // (c1, c2, c3, 1)
  Vector4 unit;                                                   // (1, 1, 1, 1)
  Vector4 vectorsC[4];                                            // (0, 0, 0, 1)
  Vector4 keyDirection;                                           // (c4, c5, c6, 1)
  Vector4 rim;                                                    // (c7, c7, c8, 1)
  Vector4 arrays[kLightParamArrayCount][kLightParamArrayLength];  // (0, 0, 0, 1)
};

// Constructs a block in memory of sizeof(LightParamBlock) bytes (its
// leading words keep what the memory held).
LightParamBlock* LightParamBlockInit(void* memory);

// Writes every field but the three leading words: vectors A, B and C and
// the four words in one four-pass loop (pass i: vector i of A, B and C,
// word i), the single vectors, then the three arrays entry by entry across
// the arrays.
void LightParamBlockDefaults(LightParamBlock* block);

// `CopyMaterialParams` (`ByteTableBuilder`): copies the parameters of one
// block into another, every field after the header: the destination's
// class identity and its three leading words stay. Nothing for a null
// block or a block copied onto itself.
void CopyMaterialParams(LightParamBlock* destination, const LightParamBlock* source);
