#include "ui/draw2d/empty_boot_object.h"

#include <new>

#include "engine/core/heap_object.h"

EmptyBootObject* gEmptyBootObject = nullptr;

// No constructor runs; the object starts its life with its block's bytes.
void CreateEmptyBootObject() {
  CreateHeapSingleton(gEmptyBootObject, [](void* memory) { return static_cast<EmptyBootObject*>(memory); });
}

void DestroyEmptyBootObjectSingleton() { DestroyHeapSingleton(gEmptyBootObject); }
