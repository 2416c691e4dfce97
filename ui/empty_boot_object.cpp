#include "ui/empty_boot_object.h"

#include <new>

#include "engine/core/heap_object.h"

EmptyBootObject* gEmptyBootObject = nullptr;

void CreateEmptyBootObject() {
  // No constructor runs; the object starts its life with its block's bytes.
  gEmptyBootObject = static_cast<EmptyBootObject*>(AllocHeapBlock(sizeof(EmptyBootObject), kAllocObject));
}

void DestroyEmptyBootObjectSingleton() {
  if (gEmptyBootObject != nullptr) HeapFree(gEmptyBootObject, kAllocObject);
  gEmptyBootObject = nullptr;
}
