#include "match/cmif/cmif_data_object.h"

#include <new>

#include "engine/core/heap_object.h"

CmifDataObject* gCmifDataObject = nullptr;
std::atomic<uint32_t> CmifDataLoadHeld{0};

CmifDataObject* CreateCmifDataObject(void* memory, uint32_t argument) {
  return memory != nullptr ? new (memory) CmifDataObject(argument) : nullptr;
}

void StartCmifDataLoad(CmifDataObject* object) {
  if (object == nullptr) return;
  object->second.state.store(CmifDataLoadHeld.load() != 0 ? 1 : 2);
}

uint32_t IsCmifDataLoaded(const CmifDataObject* object) {
  return object != nullptr && object->second.state.load() == 2 ? 1 : 0;
}

void DestroyCmifDataObject() {
  if (gCmifDataObject != nullptr) DeleteHeapObject(gCmifDataObject, 1);
  gCmifDataObject = nullptr;
}
