/*
 * Holds the one layout parameter object behind a global pointer that the heap singleton helpers
 * manage, and keeps a separate running count of layout computations.
 */
#include "ui/layout_params.h"

#include <new>

#include "engine/core/heap_object.h"

LayoutParams* gLayoutParams = nullptr;

LayoutParams* ConstructLayoutParams(void* memory) { return new (memory) LayoutParams{}; }

void DestroyLayoutParams(LayoutParams* params) { params->~LayoutParams(); }

void CreateLayoutParams() { CreateHeapSingleton(gLayoutParams, &ConstructLayoutParams); }

void DestroyLayoutParamsSingleton() { DestroyHeapSingleton(gLayoutParams, &DestroyLayoutParams); }

namespace {
uint32_t gLayoutFloatsComputed = 0;
}

void ComputeLayoutFloats(LayoutParams* params) {
  // A null object is not counted.
  if (params != nullptr) ++gLayoutFloatsComputed;
}

uint32_t LayoutFloatsComputed() { return gLayoutFloatsComputed; }
