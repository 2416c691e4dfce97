/*
 * Creates and tears down the pool and name table behind shader lookup, tying both to one heap
 * singleton. The service object holds no pointers: construction publishes the structures through
 * globals, and destruction finds them there again.
 */
#include "render/services/shader_resource_service.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/resources/shader_library.h"
#include "render/services/services_data.h"

std::atomic<RendererArray*> gShaderResourcePool{nullptr};
ShaderResourceService* gShaderResourceService = nullptr;

void ShaderResourcePoolInit(RendererArray* pool, uint32_t heap, uint32_t capacity, uint32_t growth) {
  InitRendererArray(pool, heap, capacity, growth);
  // Stored after initialisation, so a thread that loads the pointer finds a usable array.
  gShaderResourcePool.store(pool);
}

void ShaderResourcePoolDestroy(RendererArray* pool) {
  RendererArray* expected = pool;
  // Clears the global only if it still names this pool; a failed exchange overwrites expected,
  // hence the separate local.
  gShaderResourcePool.compare_exchange_strong(expected, nullptr);
  DestroyHandleTable(pool);
}

void ShaderResourceTableInit(ShaderLibrary* table, uint32_t entries) { InitShaderLibrary(table, entries); }

void ShaderResourceTableDestroy(ShaderLibrary* table) { DestroyShaderLibrary(table); }

ShaderResourceService* ShaderResourceServiceInit(void* memory) {
  auto* service = new (memory) ShaderResourceService{};
  if (RendererArray* pool = NewHeapObject<RendererArray>())
    ShaderResourcePoolInit(pool, GetThreadHeap(), kShaderResourcePoolCapacity, kShaderResourcePoolGrowth);
  // A failed pool does not stop the table from being built. This is a raw block initialised in
  // place, which is why it is later released with HeapFree.
  if (void* table = AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject))
    ShaderResourceTableInit(static_cast<ShaderLibrary*>(table), kShaderResourceTableEntries);
  return service;
}

void ShaderResourceServiceDestroy(ShaderResourceService*) {
  // The local keeps the block's address, since destroying the table clears the global before the
  // memory is freed.
  if (ShaderLibrary* table = gShaderLibrary.load()) {
    ShaderResourceTableDestroy(table);
    HeapFree(table, kAllocObject);
  }
  if (RendererArray* pool = gShaderResourcePool.load()) {
    ShaderResourcePoolDestroy(pool);
    DeleteHeapObject(pool, 1);
  }
}

void CreateShaderResourceService() {
  CreateHeapSingleton(gShaderResourceService, &ShaderResourceServiceInit);
}

void DestroyShaderResourceServiceSingleton() {
  DestroyHeapSingleton(gShaderResourceService, &ShaderResourceServiceDestroy);
}
