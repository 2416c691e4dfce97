// The render-parameter class (`MaterialBase`): the parameters drawing code
// makes current before it draws, with its defaults from the title data. The
// shader-side use of the parameters belongs to the render context layer;
// this form holds the blocks the match's light sets read and write.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

inline constexpr uint32_t kMaterialChannelCount = 4;

class MaterialBase {
 public:
  // MaterialBaseInit: the header cleared, the parameters at their defaults.
  MaterialBase();
  // MaterialBaseDtor.
  virtual ~MaterialBase();

  // The header: three words after the class identity that a parameter copy
  // leaves alone.
  uint32_t headerWords[3] = {};
  // The parameters: the first block (four channel vectors, 64 bytes), then
  // the parameter vector.
  Vector4 channels[kMaterialChannelCount];
  Vector4 parameterVector;
};

// Copies every parameter of source into destination; the header stays.
void CopyMaterialParams(MaterialBase* destination, const MaterialBase* source);
