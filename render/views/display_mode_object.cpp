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

void CreateDisplayModeObject() { CreateHeapSingleton(gDisplayModeObject, &ConstructDisplayModeObject); }

void DestroyDisplayModeObject(DisplayModeObject* object) { object->~DisplayModeObject(); }

void DestroyDisplayModeObjectSingleton() {
  DestroyHeapSingleton(gDisplayModeObject, &DestroyDisplayModeObject);
}

void Copy32Bytes(void* destination, const void* source) { std::memcpy(destination, source, 32); }
