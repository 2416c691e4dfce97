// The renderer's three boot-created pools (A and B of the render context,
// C of the renderer core). Each is constructed in memory the caller
// allocated and keeps its own singleton pointer.
#pragma once

#include <cstdint>

struct RenderPool {
  uint32_t capacity;
  uint32_t count;
};

// Null while absent.
extern RenderPool* RenderPoolA;
extern RenderPool* RenderPoolB;
extern RenderPool* RenderPoolC;

// (pool memory, 0, capacity, 0): an empty pool of that capacity; stores it.
RenderPool* ConstructRenderPoolA(void* memory, uint32_t reserved, uint32_t capacity, uint32_t flags);
RenderPool* ConstructRenderPoolB(void* memory, uint32_t reserved, uint32_t capacity, uint32_t flags);
RenderPool* ConstructRenderPoolC(void* memory, uint32_t reserved, uint32_t capacity, uint32_t flags);
// Release the pool's storage; the caller frees the pool and clears its pointer.
void DestroyRenderPoolA(RenderPool* pool);
void DestroyRenderPoolB(RenderPool* pool);
void DestroyRenderPoolC(RenderPool* pool);

// The boot steps: allocate on the current heap, construct with
// (0, capacity, 0); the pointer stays null when the allocation fails.
void CreateRenderPoolA(uint32_t capacity);
void CreateRenderPoolB(uint32_t capacity);
void CreateRenderPoolC(uint32_t capacity);
// The shutdown steps: destroy, free, clear (null pointer: only clears).
void DestroyRenderPoolASingleton();
void DestroyRenderPoolBSingleton();
void DestroyRenderPoolCSingleton();
