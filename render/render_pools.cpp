#include "render/render_pools.h"

#include <new>

#include "engine/heap_object.h"

RenderPool* RenderPoolA = nullptr;
RenderPool* RenderPoolB = nullptr;
RenderPool* RenderPoolC = nullptr;

namespace {

RenderPool* ConstructPool(RenderPool*& pointer, void* memory, uint32_t capacity) {
  auto* pool = new (memory) RenderPool{capacity, 0};
  pointer = pool;
  return pool;
}

void CreatePool(RenderPool* (*construct)(void*, uint32_t, uint32_t, uint32_t), uint32_t capacity) {
  if (void* memory = AllocHeapBlock(sizeof(RenderPool), kAllocObject)) construct(memory, 0, capacity, 0);
}

void DestroyPool(RenderPool*& pointer) {
  if (RenderPool* pool = pointer) {
    pool->~RenderPool();
    HeapFree(pool, kAllocObject);
  }
  pointer = nullptr;
}

}  // namespace

RenderPool* ConstructRenderPoolA(void* memory, uint32_t, uint32_t capacity, uint32_t) {
  return ConstructPool(RenderPoolA, memory, capacity);
}
RenderPool* ConstructRenderPoolB(void* memory, uint32_t, uint32_t capacity, uint32_t) {
  return ConstructPool(RenderPoolB, memory, capacity);
}
RenderPool* ConstructRenderPoolC(void* memory, uint32_t, uint32_t capacity, uint32_t) {
  return ConstructPool(RenderPoolC, memory, capacity);
}

void DestroyRenderPoolA(RenderPool* pool) { pool->count = 0; }
void DestroyRenderPoolB(RenderPool* pool) { pool->count = 0; }
void DestroyRenderPoolC(RenderPool* pool) { pool->count = 0; }

void CreateRenderPoolA(uint32_t capacity) { CreatePool(&ConstructRenderPoolA, capacity); }
void CreateRenderPoolB(uint32_t capacity) { CreatePool(&ConstructRenderPoolB, capacity); }
void CreateRenderPoolC(uint32_t capacity) { CreatePool(&ConstructRenderPoolC, capacity); }

void DestroyRenderPoolASingleton() {
  if (RenderPoolA != nullptr) DestroyRenderPoolA(RenderPoolA);
  DestroyPool(RenderPoolA);
}
void DestroyRenderPoolBSingleton() {
  if (RenderPoolB != nullptr) DestroyRenderPoolB(RenderPoolB);
  DestroyPool(RenderPoolB);
}
void DestroyRenderPoolCSingleton() {
  if (RenderPoolC != nullptr) DestroyRenderPoolC(RenderPoolC);
  DestroyPool(RenderPoolC);
}
