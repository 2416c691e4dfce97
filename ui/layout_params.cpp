#include "ui/layout_params.h"

#include <new>

#include "engine/core/heap_object.h"

LayoutParams* gLayoutParams = nullptr;

LayoutParams* ConstructLayoutParams(void* memory) { return new (memory) LayoutParams{}; }

void DestroyLayoutParams(LayoutParams* params) { params->~LayoutParams(); }

void CreateLayoutParams() {
  void* memory = AllocHeapBlock(sizeof(LayoutParams), kAllocObject);
  gLayoutParams = memory != nullptr ? ConstructLayoutParams(memory) : nullptr;
}

void DestroyLayoutParamsSingleton() {
  if (LayoutParams* params = gLayoutParams) {
    DestroyLayoutParams(params);
    HeapFree(params, kAllocObject);
  }
  gLayoutParams = nullptr;
}
