// The layout parameter object, made once at boot.
#pragma once

#include <cstdint>

struct LayoutParams {
  uint32_t words[4];
};

// Null while absent.
extern LayoutParams* gLayoutParams;

LayoutParams* ConstructLayoutParams(void* memory);
// Releases what the object holds; the caller frees it.
void DestroyLayoutParams(LayoutParams* params);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateLayoutParams();
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyLayoutParamsSingleton();

// Recomputes the layout floats of the boot layout object from the display
// (ComputeLayoutFloats). Least form: the object keeps no floats yet, so the
// call only counts itself.
void ComputeLayoutFloats(LayoutParams* params);
uint32_t LayoutFloatsComputed();
