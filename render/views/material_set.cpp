/*
 * Emptying a set only zeroes its count; the singleton teardown handles the memory.
 */
#include "render/views/material_set.h"

#include "engine/core/heap_object.h"

MaterialSet* gMaterialSet = nullptr;

void DestroyMaterialSet(MaterialSet* set) { set->count = 0; }

void DestroyMaterialSetSingleton() { DestroyHeapSingleton(gMaterialSet, &DestroyMaterialSet); }
