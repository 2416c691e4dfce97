#include "render/views/display_mode_object.h"

#include <cstring>
#include <new>

#include "engine/core/heap_object.h"

DisplayModeObject* DisplayModeObjectPointer = nullptr;

DisplayModeObject* ConstructDisplayModeObject(void* memory) {
  auto* object = new (memory) DisplayModeObject{};
  DisplayModeObjectPointer = object;
  return object;
}

void CreateDisplayModeObject() {
  void* memory = AllocHeapBlock(sizeof(DisplayModeObject), kAllocObject);
  DisplayModeObjectPointer = memory != nullptr ? ConstructDisplayModeObject(memory) : nullptr;
}

void DestroyDisplayModeObject(DisplayModeObject* object) { object->~DisplayModeObject(); }

void DestroyDisplayModeObjectSingleton() {
  if (DisplayModeObject* object = DisplayModeObjectPointer) {
    DestroyDisplayModeObject(object);
    HeapFree(object, kAllocObject);
  }
  DisplayModeObjectPointer = nullptr;
}

void Copy32Bytes(void* destination, const void* source) { std::memcpy(destination, source, 32); }
