// The renderer's three boot-created pools are its handle tables
// (handle_table.h): pool A holds the render items, pool B the vertex
// declaration registry, pool C the game effects. The boot creates them
// before the render thread and frees them after the renderer, whose render
// targets are items of pool A.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

// The boot's names for installing and removing the tables.
inline void ConstructRenderPoolA(HandleTable* pool, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallRenderItemTable(pool, heap, capacity, growth);
}
inline void ConstructRenderPoolB(HandleTable* pool, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallRegistryHandleTable(pool, heap, capacity, growth);
}
inline void ConstructRenderPoolC(HandleTable* pool, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InstallEffectHandleTable(pool, heap, capacity, growth);
}
inline void DestroyRenderPoolA(HandleTable* pool) { RemoveRenderItemTable(pool); }
inline void DestroyRenderPoolB(HandleTable* pool) { RemoveRegistryHandleTable(pool); }
inline void DestroyRenderPoolC(HandleTable* pool) { RemoveEffectHandleTable(pool); }

// The boot steps: allocate the table on the current heap and install it with
// (0, capacity, 0); nothing is installed when the allocation fails.
void CreateRenderPoolA(uint32_t capacity);
void CreateRenderPoolB(uint32_t capacity);
void CreateRenderPoolC(uint32_t capacity);
// The shutdown steps: remove the installed table and free it (none: nothing).
void DestroyRenderPoolASingleton();
void DestroyRenderPoolBSingleton();
void DestroyRenderPoolCSingleton();
