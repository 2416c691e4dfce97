/*
 * Constructs the display mode object in memory the caller supplies and publishes it through a
 * global pointer, which the singleton teardown clears after destroying and freeing the object.
 */
#include "render/display_mode_object.h"

#include <new>

#include "engine/engine_heap.h"

DisplayModeObject* DisplayModeObjectPointer = nullptr;

DisplayModeObject* ConstructDisplayModeObject(void* memory) {
  auto* object = new (memory) DisplayModeObject{};
  DisplayModeObjectPointer = object;
  return object;
}

void DestroyDisplayModeObject(DisplayModeObject* object) { object->~DisplayModeObject(); }

void DestroyDisplayModeObjectSingleton() {
  if (DisplayModeObject* object = DisplayModeObjectPointer) {
    DestroyDisplayModeObject(object);
    HeapFree(object, kAllocObject);
  }
  DisplayModeObjectPointer = nullptr;
}
