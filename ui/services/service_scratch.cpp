/*
 * Keeps one zeroed heap object behind a global pointer and stores the overlay mode in it.
 */
#include "ui/services/service_scratch.h"

#include <new>

#include "engine/core/heap_object.h"

ServiceScratch* gServiceScratch = nullptr;

// The empty braces zero the eight words; without them placement new would leave their values
// indeterminate.
ServiceScratch* ConstructServiceScratch(void* memory) { return new (memory) ServiceScratch{}; }

void CreateServiceScratch() { CreateHeapSingleton(gServiceScratch, &ConstructServiceScratch); }

void DestroyServiceScratchSingleton() { DestroyHeapSingleton(gServiceScratch); }

void InitViewParams(ServiceScratch* scratch, uint32_t mode) {
  if (scratch != nullptr) scratch->words[0] = mode;
}
