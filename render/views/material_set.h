// The material set the renderer builds at run time; the title's shutdown
// releases it.
#pragma once

#include <cstdint>

struct MaterialSet {
  uint32_t count;
};

// Null while absent.
extern MaterialSet* gMaterialSet;

// Releases what the set holds; the caller frees it and clears the pointer.
void DestroyMaterialSet(MaterialSet* set);
// Shutdown step: destroy, free, clear (null pointer: only clears).
void DestroyMaterialSetSingleton();
