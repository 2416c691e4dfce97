// The renderer's three boot-created pools are its renderer arrays
// (resources/handle_table.h): pool A is RendererArrayA (the render items),
// pool B RendererArrayB (the game effects), pool C the third array (the
// graphics registry's vertex declarations). The boot creates them before
// the render thread and frees them after the renderer, whose render targets
// are items of pool A.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

// The boot's names for installing and removing the arrays.
inline void ConstructRenderPoolA(RendererArray* pool, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallRenderItemTable(pool, heap, capacity, growth);
}
inline void ConstructRenderPoolB(RendererArray* pool, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallEffectHandleTable(pool, heap, capacity, growth);
}
inline void ConstructRenderPoolC(RendererArray* pool, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallRegistryHandleTable(pool, heap, capacity, growth);
}
inline void DestroyRenderPoolA(RendererArray* pool) { DestroyRendererArrayA(pool); }
inline void DestroyRenderPoolB(RendererArray* pool) { DestroyRendererArrayB(pool); }
inline void DestroyRenderPoolC(RendererArray* pool) { RemoveRegistryHandleTable(pool); }

// The boot steps: allocate the array on the current heap and install it
// with (0, capacity, 0); nothing is installed when the allocation fails.
void CreateRenderPoolA(uint32_t capacity);
void CreateRenderPoolB(uint32_t capacity);
void CreateRenderPoolC(uint32_t capacity);
// The shutdown steps: remove the installed array and free it (none: nothing).
void DestroyRenderPoolASingleton();
void DestroyRenderPoolBSingleton();
void DestroyRenderPoolCSingleton();
