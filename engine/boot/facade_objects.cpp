/*
 * Builds two small objects in memory the caller supplies and keeps a bounded list of callbacks in
 * the first. The construct functions leave the globals alone; the release functions read them to
 * find what to free.
 */
#include "engine/boot/facade_objects.h"

#include <new>

#include "engine/core/engine_heap.h"

FacadeObjectA* gFacadeObjectA = nullptr;
FacadeObjectB* gFacadeObjectB = nullptr;

FacadeObjectA* ConstructFacadeObjectA(void* memory) { return new (memory) FacadeObjectA(); }

FacadeObjectB* ConstructFacadeObjectB(void* memory) { return new (memory) FacadeObjectB(); }

int32_t AddFacadeListEntry(FacadeObjectA* list, void (*operation)(void* context), void* context) {
  if (list == nullptr || list->entryCount >= kFacadeListEntries) return 0;
  // With entryCount 2 this fills entries[2] and leaves the count at 3, so the next call is
  // refused.
  list->entries[list->entryCount++] = FacadeListEntry{operation, context};
  return 1;
}

void ForEachListEntry(FacadeObjectA* list) {
  if (list == nullptr) return;
  for (uint32_t i = 0; i < list->entryCount && i < kFacadeListEntries; ++i) {
    if (list->entries[i].operation != nullptr) list->entries[i].operation(list->entries[i].context);
  }
}

void ReleaseFacadeObjectA() {
  if (FacadeObjectA* list = gFacadeObjectA) {
    ForEachListEntry(list);
    HeapFree(list, kAllocObject);
    // Freed only after the operations have run, because the loop reads the entries from this
    // block.
    gFacadeObjectA = nullptr;
  }
}

void ReleaseFacadeObjectB() {
  if (FacadeObjectB* facade = gFacadeObjectB) {
    HeapFree(facade, kAllocObject);
    gFacadeObjectB = nullptr;
  }
}
