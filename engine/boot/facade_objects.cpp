#include "engine/boot/facade_objects.h"

#include <new>

FacadeObjectA* gFacadeObjectA = nullptr;
FacadeObjectB* gFacadeObjectB = nullptr;

FacadeObjectA* ConstructFacadeObjectA(void* memory) { return new (memory) FacadeObjectA(); }

FacadeObjectB* ConstructFacadeObjectB(void* memory) { return new (memory) FacadeObjectB(); }

int32_t AddFacadeListEntry(FacadeObjectA* list, void (*operation)(void* context), void* context) {
  if (list == nullptr || list->entryCount >= kFacadeListEntries) return 0;
  list->entries[list->entryCount++] = FacadeListEntry{operation, context};
  return 1;
}

void ForEachListEntry(FacadeObjectA* list) {
  if (list == nullptr) return;
  for (uint32_t i = 0; i < list->entryCount && i < kFacadeListEntries; ++i) {
    if (list->entries[i].operation != nullptr) list->entries[i].operation(list->entries[i].context);
  }
}
