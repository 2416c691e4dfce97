/*
 * Builds three renderer arrays on the heap and tears them down again. The create side keeps no
 * pointer to what it built; the destroy side finds each array through that pool's global.
 */
#include "render/render_pools.h"

#include "engine/core/heap_object.h"

namespace {

void CreatePool(void (*construct)(RendererArray*, uint32_t, uint32_t, uint32_t), uint32_t capacity) {
  // When the allocation fails the constructor is not run, and the caller is not told.
  if (RendererArray* array = NewHeapObject<RendererArray>()) construct(array, 0, capacity, 0);
}

void DestroyPool(std::atomic<RendererArray*>& installed, void (*destroy)(RendererArray*)) {
  RendererArray* array = installed.load();
  if (!array) return;
  // The pool's own teardown needs the object intact, so it comes before the block is freed.
  destroy(array);
  DeleteHeapObject(array, 1);
}

}  // namespace

void CreateRenderPoolA(uint32_t capacity) { CreatePool(&ConstructRenderPoolA, capacity); }
void CreateRenderPoolB(uint32_t capacity) { CreatePool(&ConstructRenderPoolB, capacity); }
void CreateRenderPoolC(uint32_t capacity) { CreatePool(&ConstructRenderPoolC, capacity); }

void DestroyRenderPoolASingleton() { DestroyPool(gRenderItemTable, &DestroyRenderPoolA); }
void DestroyRenderPoolBSingleton() { DestroyPool(gEffectHandleTable, &DestroyRenderPoolB); }
void DestroyRenderPoolCSingleton() { DestroyPool(gRegistryHandleTable, &DestroyRenderPoolC); }
