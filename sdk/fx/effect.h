// The effect-library stand-in: effect records made from our own compiled
// effect format (fx/effect_builder.h writes it), a parameter pool shared by
// all effects, pass shader set-up and the commit of dirty parameters.
//
// The effect record's public fields are the ones the renderer's technique,
// pass and parameter operations read and write, in that order; everything
// the library needs besides them sits behind `impl`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/blob.h"
#include "sdk/d3d/d3d_device.h"

namespace fx {

using HRESULT = d3d::HRESULT;

// 8-byte parameter descriptor. Word 0: class in bits 0-1; for class 0,
// bits 2-3 t, bits 4-6 u, bits 7-8 rows - 1, bits 9-10 columns - 1; for
// other classes bits 2-15 the element count; bits 16-20 a flag field;
// bits 21-31 the extension value. Word 1: value size in 32-bit words in the
// upper half, first 16-byte value slot in the lower half.
struct ParameterDescriptor {
  uint32_t typeWord = 0;
  uint32_t valueSizeAndSlot = 0;
};

struct alignas(16) ValueSlot {
  uint8_t bytes[16];
};

// Render-state entry: state selector and value word. For parameter-valued
// entries the value word is bit 31 = shared pool, bits 0-27 = value slot.
struct StateEntry {
  uint32_t selector = 0;
  uint32_t value = 0;
};
struct SamplerStateEntry {
  uint16_t sampler = 0;
  uint16_t selector = 0;
  uint32_t value = 0;
};

// Entries grouped: integer-parameter, float-parameter, literal.
struct RenderStateBlock {
  uint32_t mask[4] = {};
  uint32_t integerCount = 0, floatCount = 0, literalCount = 0;
  const StateEntry* entries = nullptr;
};
struct SamplerStateBlock {
  uint32_t masks[8][4] = {};
  uint32_t integerCount = 0, floatCount = 0, literalCount = 0;
  const SamplerStateEntry* entries = nullptr;
};

struct ShaderBlock {
  d3d::Shader* vertexShader = nullptr;
  d3d::Shader* pixelShader = nullptr;
};

struct Pass {
  uint32_t reserved[2] = {};
  ShaderBlock* shaderBlock = nullptr;
  RenderStateBlock* renderStates = nullptr;
  SamplerStateBlock* samplerStates = nullptr;
};

struct Technique {
  const char* name = nullptr;
  uint32_t reserved[3] = {};
  Pass** passes = nullptr;
  uint32_t passCount = 0;  // the library's own bound on the pass array
};

struct EffectPrivate;
struct ParameterPool;

// Value-word bits of parameter-valued state entries.
inline constexpr uint32_t kValueShared = 0x80000000u;
inline constexpr uint32_t kValueSlotMask = 0x0FFFFFFFu;

struct alignas(128) EffectRecord {
  uint8_t localDirty[128];
  uint8_t* sharedDirty;
  ParameterDescriptor* localDescriptors;
  ParameterDescriptor** sharedDescriptors;
  uint32_t localDirtyWordCount;
  uint32_t sharedDirtyWordCount;
  ValueSlot* localValues;
  ValueSlot** sharedValues;
  Technique** techniques;
  Technique* activeTechnique;
  uint32_t activeTechniqueHandle;
  uint32_t techniqueCount;
  Pass* activePass;
  ShaderBlock* activeShaderBlock;
  Pass* lastEndedPass;
  uint32_t descriptorExtensionFlag;
  uint16_t** sharedExtensionValues;
  const char** localNames;
  const char*** sharedNames;
  uint32_t* parameterHandles;
  uint32_t parameterCount;
  uint32_t flags;
  uint32_t sharedBlockFlag;
  d3d::Device* device;
  EffectPrivate* impl;
};

// Creates the pool shared by the effects created with it.
HRESULT CreatePool(ParameterPool** pool);
void ReleasePool(ParameterPool* pool);

// Creates an effect from compiled effect data. The data is checked in full;
// malformed data answers a failure and leaves *effect null.
HRESULT CreateEffect(d3d::Device* device, ByteView data, ParameterPool* pool, EffectRecord** effect);
void ReleaseEffect(EffectRecord* effect);

// Sends the values of every parameter whose dirty bit is set to the device
// and clears those bits.
void EffectCommit(EffectRecord* effect);

// Sets a pass's two shaders on the device.
void SetPassShaders(d3d::Device* device, const ShaderBlock* block);

// Non-zero while effects share one pool whose dirty block the library
// tracks across effects; the begin of a pass then leaves the shared dirty
// bits alone for effects made with a pool.
uint32_t GlobalPoolFlag();
void SetGlobalPoolFlag(uint32_t value);

// A parameter's register binding, for tests and tools.
enum class RegisterFile : uint8_t {
  None = 0,
  VertexFloat = 1,
  PixelFloat = 2,
  BothFloat = 3,
  VertexBool = 4,
  PixelBool = 5,
  BothBool = 6,
  Sampler = 7,
};

}  // namespace fx
