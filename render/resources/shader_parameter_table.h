// The shader parameter tables: which registers (or sampler) each named
// parameter of the renderer's shaders occupies, by shader and parameter name.
#pragma once

#include <cstdint>

enum ShaderParameterKind : uint32_t {
  kShaderParamVertexFloat = 1,
  kShaderParamVertexBool = 2,
  kShaderParamPixelFloat = 3,
  kShaderParamPixelBool = 4,
  kShaderParamBothFloat = 5,
  kShaderParamBothBool = 6,
  kShaderParamSampler = 7,
};

struct ShaderParameter {
  char name[16];
  uint16_t reg;
  uint16_t count;
  uint32_t valueForm;  // 0 as is, 1 one float x -> (x, k, k, k), 2 one int n -> (float n, k, k, k)
  uint32_t kind;
};

// Both names are 16-byte zero-padded buffers compared over all 16 bytes.
// The entry lives for the program; null when not found. The tables are
// filled once, safely from any thread.
const ShaderParameter* FindShaderParameter(const char shaderName[16], const char parameterName[16]);

// The constant k of value forms 1 and 2.
inline constexpr float kShaderValueFormFill = 0.0f;
