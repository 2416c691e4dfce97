#include "render/views/material_set.h"

#include "engine/core/engine_heap.h"

MaterialSet* gMaterialSet = nullptr;

void DestroyMaterialSet(MaterialSet* set) { set->count = 0; }

void DestroyMaterialSetSingleton() {
  if (MaterialSet* set = gMaterialSet) {
    DestroyMaterialSet(set);
    HeapFree(set, kAllocObject);
  }
  gMaterialSet = nullptr;
}
