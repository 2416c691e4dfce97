// The system services' scratch object: eight words, zero at boot. Its
// destructor is empty, so the shutdown only frees it.
#pragma once

#include <cstdint>

struct ServiceScratch {
  uint32_t words[8];  // the first is the view-parameter mode of the screen overlays
};

// Null while absent.
extern ServiceScratch* gServiceScratch;

ServiceScratch* ConstructServiceScratch(void* memory);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateServiceScratch();
// Shutdown step: free, clear (null pointer: only clears).
void DestroyServiceScratchSingleton();

// Sets the view parameters of a screen overlay on the scratch object: the
// view-parameter mode. A null object is ignored.
void InitViewParams(ServiceScratch* scratch, uint32_t mode);
