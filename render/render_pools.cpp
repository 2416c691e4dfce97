#include "render/render_pools.h"

#include "engine/core/heap_object.h"

namespace {

void CreatePool(void (*construct)(HandleTable*, uint32_t, uint32_t, uint32_t), uint32_t capacity) {
  if (HandleTable* table = NewHeapObject<HandleTable>()) construct(table, 0, capacity, 0);
}

void DestroyPool(std::atomic<HandleTable*>& installed, void (*destroy)(HandleTable*)) {
  HandleTable* table = installed.load();
  if (!table) return;
  destroy(table);
  DeleteHeapObject(table, 1);
}

}  // namespace

void CreateRenderPoolA(uint32_t capacity) { CreatePool(&ConstructRenderPoolA, capacity); }
void CreateRenderPoolB(uint32_t capacity) { CreatePool(&ConstructRenderPoolB, capacity); }
void CreateRenderPoolC(uint32_t capacity) { CreatePool(&ConstructRenderPoolC, capacity); }

void DestroyRenderPoolASingleton() { DestroyPool(gRenderItemTable, &DestroyRenderPoolA); }
void DestroyRenderPoolBSingleton() { DestroyPool(gRegistryHandleTable, &DestroyRenderPoolB); }
void DestroyRenderPoolCSingleton() { DestroyPool(gEffectHandleTable, &DestroyRenderPoolC); }
