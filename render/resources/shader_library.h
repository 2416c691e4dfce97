// The shader library: the game effects of the effect archive, found by name,
// and the vertex declarations made on demand, found by their element array.
// The library holds handle references, not the objects.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"
#include "sdk/fx/effect.h"

struct GameEffect {
  char name[16];  // lower case, zero-padded
  fx::EffectRecord* effect;
  int32_t parameterCount;
  uint32_t techniqueCount;
  char (*parameterNames)[16];  // sorted ascending
  uint32_t* parameterHandles;  // parallel to the names
};

struct VertexDeclarationEntry {
  d3d::VertexDeclaration* declaration;
  const d3d::VertexElement* key;  // the static element array it was made from
};

struct ShaderLibrary {
  HandleRef* effectRefs;
  uint32_t effectCount;
  HandleRef* declarationRefs;
  uint32_t declarationCount;
  fx::ParameterPool* effectPool;
  uint32_t heap;
};

extern std::atomic<ShaderLibrary*> gShaderLibrary;

class EffectArchive;

void InitShaderLibrary(ShaderLibrary* library, uint32_t declarationCapacity);
void ResetShaderLibraryEffects(ShaderLibrary* library, uint32_t count);
// Builds every game effect of the archive and deletes the archive (an
// archive without entries is kept and the effects stay as they were).
void LoadShaderLibrary(EffectArchive* archive);
void RegisterGameEffect(HandleRef* out, GameEffect* effect);
void RegisterVertexDeclaration(HandleRef* out, VertexDeclarationEntry* entry);
// name: a 16-byte buffer (zero-padded after its terminator).
void FindEffectByName(HandleRef* out, ShaderLibrary* library, const char name[16]);
void FindVertexDeclaration(HandleRef* out, ShaderLibrary* library, const d3d::VertexElement* elements);
uint32_t AddVertexDeclaration(ShaderLibrary* library, const d3d::VertexElement* elements);
void DestroyGameEffect(HandleRef* ref);
void ReleaseShaderLibraryEffects(ShaderLibrary* library);
void ReleaseShaderLibrary(ShaderLibrary* library);
void DestroyShaderLibrary(ShaderLibrary* library);
void SetEffectVector(GameEffect* effect, const char* name, const float value[4]);
