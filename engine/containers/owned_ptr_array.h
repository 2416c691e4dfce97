// Owned object pointers: a fixed-length array of pointers to heap objects
// that the array owns. Replacing or releasing an object deletes it through
// its virtual destructor and frees its block (DeleteHeapObject with 1). The
// array is a three-word vector header (begin, capacity end, end) over
// storage of its own (kind 2), sized by ResizeWordVector of the engine core.
#pragma once

#include <cstdint>

#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"

// T: a class with a virtual destructor, made with NewHeapObject.
template <typename T>
struct OwnedPtrArray : WordVector {
  OwnedPtrArray() : WordVector{} {}
};

// Makes any three-word vector header empty without releasing anything (the
// array's constructor; other code empties its own headers with it).
void ClearThreeWords(WordVector* vector);

template <typename T>
uint32_t OwnedPtrArrayCount(const OwnedPtrArray<T>* array) {
  return uint32_t(array->writeEnd - array->begin);
}

// The object at index, or null (also for an index beyond the array).
template <typename T>
T* OwnedPtrArrayAt(const OwnedPtrArray<T>* array, uint32_t index) {
  return index < OwnedPtrArrayCount(array) ? static_cast<T*>(array->begin[index]) : nullptr;
}

// Deletes every object, first to last, and clears every pointer; the
// storage stays.
template <typename T>
void OwnedPtrArrayDeleteAll(OwnedPtrArray<T>* array) {
  for (void** slot = array->begin; slot != array->writeEnd; ++slot) {
    if (*slot) DeleteHeapObject(static_cast<T*>(*slot), 1);
    *slot = nullptr;
  }
}

// Deletes the object at index and stores object (which may be null). An
// index beyond the array changes nothing and answers false: the object
// stays the caller's. Storing the object the slot holds keeps it.
template <typename T>
bool OwnedPtrArraySet(OwnedPtrArray<T>* array, uint32_t index, T* object) {
  if (index >= OwnedPtrArrayCount(array)) return false;
  void*& slot = array->begin[index];
  if (slot == static_cast<void*>(object)) return true;
  if (slot) DeleteHeapObject(static_cast<T*>(slot), 1);
  slot = object;
  return true;
}

// Deletes every object and gives the array exactly count null pointers
// (new storage on the current heap when count is above the current
// length). Without room the array is left empty and false is answered.
template <typename T>
bool OwnedPtrArrayReset(OwnedPtrArray<T>* array, uint32_t count) {
  OwnedPtrArrayDeleteAll(array);
  ResizeWordVector(array, count);
  if (!array->begin) {
    ClearThreeWords(array);
    return count == 0;
  }
  for (void** slot = array->begin; slot != array->writeEnd; ++slot) *slot = nullptr;
  return true;
}

// Deletes every object, frees the storage and makes the array empty.
template <typename T>
void OwnedPtrArrayDestroy(OwnedPtrArray<T>* array) {
  OwnedPtrArrayDeleteAll(array);
  if (array->begin) HeapFree(array->begin, kAllocArray);
  ClearThreeWords(array);
}
