/*
 * Builds the effects of an archive, makes vertex declarations on demand and registers both in
 * global handle tables. The library keeps only references, so lookups and releases resolve each
 * one before touching the object and pass over those that no longer resolve. InitShaderLibrary
 * sizes the declaration slots once and publishes the library, without which LoadShaderLibrary
 * returns at once; effect slots are remade by each load that finds entries. On release, effects go
 * before the parameter pool they were created with.
 */
#include "render/resources/shader_library.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "render/renderer.h"
#include "render/resources/effect_technique.h"
#include "render/resources/graphics_resource.h"

std::atomic<ShaderLibrary*> gShaderLibrary{nullptr};

namespace {

HandleRef* AllocRefs(uint32_t n) {
  // The byte count is computed in 32 bits; with references of up to 16 bytes the largest n still
  // fits (0x0FFFFFFF * 16 = 0xFFFFFFF0).
  if (n == 0 || n > 0x0FFFFFFF) return nullptr;
  auto* refs = static_cast<HandleRef*>(AllocHeapBlock(n * uint32_t(sizeof(HandleRef)), kAllocArray));
  if (refs)
    for (uint32_t i = 0; i < n; ++i) refs[i] = HandleRef{0, nullptr};
  return refs;
}

// Frees only the two index arrays; the effect record and the GameEffect block stay with the
// caller.
void FreeGameEffectIndex(GameEffect* e) {
  HeapFree(e->parameterNames, kAllocArray);
  HeapFree(e->parameterHandles, kAllocArray);
  e->parameterNames = nullptr;
  e->parameterHandles = nullptr;
}

}  // namespace

void InitShaderLibrary(ShaderLibrary* library, uint32_t n) {
  *library = ShaderLibrary{};
  library->declarationRefs = AllocRefs(n);
  // A failed allocation gives count 0, so loops over the slots do nothing.
  library->declarationCount = library->declarationRefs ? n : 0;
  // Remembered so that AddVertexDeclaration allocates from this heap whatever its caller has
  // selected.
  library->heap = GetThreadHeap();
  gShaderLibrary.store(library);
}

void ResetShaderLibraryEffects(ShaderLibrary* library, uint32_t n) {
  // Must come first: the next line overwrites the array pointer that the release walks.
  ReleaseShaderLibraryEffects(library);
  library->effectRefs = AllocRefs(n);
  library->effectCount = library->effectRefs ? n : 0;
}

// If no handle is given out, out gets {0, null} and the effect still belongs to the caller, who
// must test out->object and free it.
void RegisterGameEffect(HandleRef* out, GameEffect* effect) {
  uint32_t handle = 0;
  AllocateHandle(&handle, gEffectHandleTable.load(), effect);
  *out = HandleRef{handle, handle ? effect : nullptr};
}

void RegisterVertexDeclaration(HandleRef* out, VertexDeclarationEntry* entry) {
  uint32_t handle = 0;
  AllocateHandle(&handle, gRegistryHandleTable.load(), entry);
  *out = HandleRef{handle, handle ? entry : nullptr};
}

void LoadShaderLibrary(EffectArchive* archive) {
  ShaderLibrary* library = gShaderLibrary.load();
  if (!archive || !library) return;
  // The caller's heap selection comes back whatever the loading selects.
  ScopedThreadHeap heap(GetThreadHeap());
  fx::ParameterPool* pool = nullptr;
  fx::CreatePool(&pool);
  GraphicsResourceSet set;
  GraphicsResourceSetInit(&set, archive->data, archive->size);
  int32_t n = GraphicsResourceSetCount(&set);
  if (n <= 0) {
    HeapFree(archive->data, kAllocPlain);
    archive->data = nullptr;
    GraphicsResourceSetRelease(&set);
    fx::ReleasePool(pool);
    return;
  }
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  // The old effects go here, while their pool is still held by the library; that pool is released
  // only after the loop.
  ResetShaderLibraryEffects(library, uint32_t(n));
  // Entry i goes to slot i. A skipped entry leaves its slot empty, and the lookups pass over it.
  for (int32_t i = 0; i < n && uint32_t(i) < library->effectCount; ++i) {
    auto* game = static_cast<GameEffect*>(AllocHeapBlock(sizeof(GameEffect), kAllocObject));
    if (!game) {
      EngineLog().error("shader library: no memory for effect {}", i);
      continue;
    }
    std::memset(game, 0, sizeof *game);
    const ResourceSetEntry* entry = GraphicsResourceEntry(&set, i);
    char source[16];
    std::memcpy(source, entry->name, 16);
    // An entry name may fill all 16 bytes with no terminator; it is cut to 15 characters before
    // being copied as a string.
    source[15] = 0;
    Name16 name;
    CopyName16(&name, source);
    LowerName16(&name);
    std::memcpy(game->name, name.text, 16);
    fx::EffectRecord* effect = nullptr;
    if (d3d::Failed(fx::CreateEffect(device, ByteView(entry->data, entry->size), pool, &effect)) || !effect) {
      EngineLog().error("shader library: effect '{}' is not a valid compiled effect; skipped", game->name);
      HeapFree(game, kAllocObject);
      continue;
    }
    BuildEffectParameterIndex(game, effect);
    RegisterGameEffect(&library->effectRefs[i], game);
    // Without a handle nothing else refers to the effect, so its record, index arrays and block
    // are all undone here.
    if (!library->effectRefs[i].object) {
      fx::ReleaseEffect(effect);
      FreeGameEffectIndex(game);
      HeapFree(game, kAllocObject);
    }
  }
  // Freed only after the loop, since the resource set was opened over this buffer.
  HeapFree(archive->data, kAllocPlain);
  archive->data = nullptr;
  if (library->effectPool) fx::ReleasePool(library->effectPool);
  library->effectPool = pool;
  EffectArchiveDelete(archive, 1);
  GraphicsResourceSetRelease(&set);
}

void FindEffectByName(HandleRef* out, ShaderLibrary* library, const char name[16]) {
  *out = HandleRef{0, nullptr};
  if (!library || !name) return;
  Name16 query;
  // Reads 16 bytes whatever the string length, so a short literal passed directly would be read
  // past its end.
  std::memcpy(query.text, name, 16);
  LowerName16(&query);
  RendererArray* table = gEffectHandleTable.load();
  for (uint32_t i = 0; i < library->effectCount; ++i) {
    auto* game = static_cast<GameEffect*>(ResolveHandleRef(table, &library->effectRefs[i]));
    // With duplicate names the lowest slot, the earlier archive entry, wins.
    if (game && std::memcmp(game->name, query.text, 16) == 0) {
      *out = HandleRef{library->effectRefs[i].handle, game};
      return;
    }
  }
}

void FindVertexDeclaration(HandleRef* out, ShaderLibrary* library, const d3d::VertexElement* elements) {
  *out = HandleRef{0, nullptr};
  if (!library) return;
  RendererArray* table = gRegistryHandleTable.load();
  for (uint32_t i = 0; i < library->declarationCount; ++i) {
    auto* entry = static_cast<VertexDeclarationEntry*>(ResolveHandleRef(table, &library->declarationRefs[i]));
    // Compares addresses, not contents: an equal copy of the element array is not found.
    if (entry && entry->key == elements) {
      *out = HandleRef{library->declarationRefs[i].handle, entry};
      return;
    }
  }
}

// Does not look for an entry with the same key, so callers try FindVertexDeclaration first; a
// repeated call takes another slot. Answers 0 when all slots are taken.
uint32_t AddVertexDeclaration(ShaderLibrary* library, const d3d::VertexElement* elements) {
  if (!library) return 0;
  ScopedThreadHeap heap(library->heap);
  RendererArray* table = gRegistryHandleTable.load();
  HandleRef* free = nullptr;
  for (uint32_t i = 0; i < library->declarationCount && !free; ++i)
    if (!ResolveHandleRef(table, &library->declarationRefs[i])) free = &library->declarationRefs[i];
  if (!free) return 0;
  auto* entry =
      static_cast<VertexDeclarationEntry*>(AllocHeapBlock(sizeof(VertexDeclarationEntry), kAllocObject));
  if (!entry) return 0;
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  entry->declaration = device ? device->CreateVertexDeclaration(elements) : nullptr;
  entry->key = elements;
  RegisterVertexDeclaration(free, entry);
  if (!free->object) HeapFree(entry, kAllocObject);
  return free->object ? 1 : 0;
}

// Does not release the effect record; ReleaseShaderLibraryEffects does that before calling,
// because the GameEffect holding the pointer is freed here.
void DestroyGameEffect(HandleRef* ref) {
  RendererArray* table = gEffectHandleTable.load();
  ResolveHandleRef(table, ref);
  if (auto* game = static_cast<GameEffect*>(FreeHandle(table, &ref->handle))) {
    FreeGameEffectIndex(game);
    HeapFree(game, kAllocObject);
  }
  ref->object = nullptr;
}

void ReleaseShaderLibraryEffects(ShaderLibrary* library) {
  RendererArray* table = gEffectHandleTable.load();
  for (uint32_t i = 0; library->effectRefs && i < library->effectCount; ++i) {
    HandleRef* ref = &library->effectRefs[i];
    if (auto* game = static_cast<GameEffect*>(ResolveHandleRef(table, ref))) {
      if (game->effect) fx::ReleaseEffect(game->effect);
      game->effect = nullptr;
      DestroyGameEffect(ref);
    }
  }
  HeapFree(library->effectRefs, kAllocArray);
  library->effectRefs = nullptr;
  library->effectCount = 0;
}

void ReleaseShaderLibrary(ShaderLibrary* library) {
  if (!library) return;
  ReleaseShaderLibraryEffects(library);
  RendererArray* table = gRegistryHandleTable.load();
  d3d::Device* device = GetGraphicsDevice(gRenderer.load());
  for (uint32_t i = 0; library->declarationRefs && i < library->declarationCount; ++i) {
    HandleRef* ref = &library->declarationRefs[i];
    if (auto* entry = static_cast<VertexDeclarationEntry*>(ResolveHandleRef(table, ref))) {
      if (entry->declaration) {
        if (device)
          device->Release(entry->declaration);
        else
          entry->declaration->Release();
      }
      entry->declaration = nullptr;
      FreeHandle(table, &ref->handle);
      HeapFree(entry, kAllocObject);
      ref->object = nullptr;
    }
  }
  if (library->effectPool) fx::ReleasePool(library->effectPool);
  library->effectPool = nullptr;
  HeapFree(library->declarationRefs, kAllocArray);
  library->declarationRefs = nullptr;
  library->declarationCount = 0;
}

void DestroyShaderLibrary(ShaderLibrary* library) {
  ReleaseShaderLibrary(library);
  ShaderLibrary* expected = library;
  // Unpublishes the library only if it is still the current one; another library initialised since
  // then stays in place. The ShaderLibrary struct itself is not freed.
  gShaderLibrary.compare_exchange_strong(expected, nullptr);
}

// Copies the name into a Name16 first, so unlike FindEffectByName it accepts a plain short
// literal.
void SetEffectVector(GameEffect* effect, const char* name, const float value[4]) {
  Name16 buffer;
  CopyName16(&buffer, name);
  SetEffectVectorByName(effect, buffer.text, value);
}
