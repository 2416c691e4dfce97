#include "render/views/display_mode_object.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"

DisplayModeObject* gDisplayModeObject = nullptr;

DisplayModeObject* ConstructDisplayModeObject(void* memory) {
  auto* object = new (memory) DisplayModeObject{};
  gDisplayModeObject = object;
  return object;
}

void CreateDisplayModeObject() {
  void* memory = AllocHeapBlock(sizeof(DisplayModeObject), kAllocObject);
  gDisplayModeObject = memory != nullptr ? ConstructDisplayModeObject(memory) : nullptr;
}

void DestroyDisplayModeObject(DisplayModeObject* object) { object->~DisplayModeObject(); }

void DestroyDisplayModeObjectSingleton() {
  if (DisplayModeObject* object = gDisplayModeObject) {
    DestroyDisplayModeObject(object);
    HeapFree(object, kAllocObject);
  }
  gDisplayModeObject = nullptr;
}

void Copy32Bytes(void* destination, const void* source) { std::memcpy(destination, source, 32); }
