#include "ui/services/service_scratch.h"

#include <new>

#include "engine/core/heap_object.h"

ServiceScratch* gServiceScratch = nullptr;

ServiceScratch* ConstructServiceScratch(void* memory) { return new (memory) ServiceScratch{}; }

void CreateServiceScratch() {
  void* memory = AllocHeapBlock(sizeof(ServiceScratch), kAllocObject);
  gServiceScratch = memory != nullptr ? ConstructServiceScratch(memory) : nullptr;
}

void DestroyServiceScratchSingleton() {
  if (gServiceScratch != nullptr) HeapFree(gServiceScratch, kAllocObject);
  gServiceScratch = nullptr;
}

void InitViewParams(ServiceScratch* scratch, uint32_t mode) {
  if (scratch != nullptr) scratch->words[0] = mode;
}
