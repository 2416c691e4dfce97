// Writer of our compiled-effect format. The format, big-endian throughout:
//
//   'GFX1' or 'GFX2'
//   u32 shader count;    per shader: u32 stage (0 vertex, 1 pixel), u32 code,
//                        and in 'GFX2' u32 GLSL length, then the GLSL bytes
//                        (the GPU plug-in's source of the shader; 0: none)
//   u32 parameter count; per parameter:
//     name (u16 length, bytes), u8 class, u8 t, u8 u, u8 rows, u8 columns,
//     u16 element count, u8 flag field, u16 extension, u8 shared,
//     u8 register file, u16 register, u16 register count,
//     u16 value size in words, then that many 32-bit initial words
//   u32 technique count; per technique: name, u32 pass count; per pass:
//     i32 vertex shader, i32 pixel shader (shader index, -1 none),
//     u32 render-state count; per state: u8 kind, u32 selector, u32 value
//     u32 sampler-state count; per state: u8 kind, u16 sampler, u16 selector, u32 value
//   where kind 0 / 1 = integer / float parameter (value = parameter index),
//   kind 2 = literal value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/fx/effect.h"

namespace fx {

inline constexpr uint32_t kEffectMagic = 0x47465831;      // 'GFX1'
inline constexpr uint32_t kEffectMagicGlsl = 0x47465832;  // 'GFX2': shaders carry GLSL
// A shader's GLSL longer than this is refused.
inline constexpr uint32_t kMaxGlslBytes = 1u << 20;
inline constexpr size_t kMaxNameLength = 63;

enum class StateKind : uint8_t { IntegerParameter = 0, FloatParameter = 1, Literal = 2 };

struct ParameterSpec {
  std::string name;
  uint8_t parameterClass = 0;  // 0 numeric, 1.. object kinds
  uint8_t t = 3;               // numeric type (3 float)
  uint8_t u = 0;
  uint8_t rows = 1, columns = 4;
  uint16_t elementCount = 1;
  uint8_t flagField = 0;
  uint16_t extension = 0;
  bool shared = false;
  RegisterFile registerFile = RegisterFile::None;
  uint16_t registerIndex = 0;
  uint16_t registerCount = 1;
  std::vector<uint32_t> initialWords;  // value size in words = its length (at least 1)
};

struct StateSpec {
  StateKind kind = StateKind::Literal;
  uint16_t sampler = 0;  // sampler states only
  uint32_t selector = 0;
  uint32_t value = 0;  // parameter index or literal
};

struct PassSpec {
  int32_t vertexShader = -1;
  int32_t pixelShader = -1;
  std::vector<StateSpec> renderStates;
  std::vector<StateSpec> samplerStates;
};

struct TechniqueSpec {
  std::string name;
  std::vector<PassSpec> passes;
};

class EffectBuilder {
 public:
  // Answers the index of what was added.
  // A shader with GLSL makes the effect a 'GFX2' one.
  int32_t AddShader(d3d::ShaderStage stage, uint32_t code, std::string glsl = {});
  uint32_t AddParameter(ParameterSpec parameter);
  // A float4 parameter bound to `count` float registers of `file`.
  uint32_t AddVector(std::string name, RegisterFile file, uint16_t reg, uint16_t count = 1,
                     bool shared = false);
  uint32_t AddTechnique(TechniqueSpec technique);

  std::vector<uint8_t> Build() const;

 private:
  struct ShaderSpec {
    d3d::ShaderStage stage;
    uint32_t code;
    std::string glsl;
  };
  std::vector<ShaderSpec> shaders_;
  std::vector<ParameterSpec> parameters_;
  std::vector<TechniqueSpec> techniques_;
};

}  // namespace fx
