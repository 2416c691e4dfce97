/*
 * Both public overloads pass their pointer and flags to one template, where bit 1 picks the array
 * or the single-element path and bit 0 decides whether memory is freed.
 */
#include "match/tasks/element_arrays.h"

#include "engine/core/engine_heap.h"
#include "engine/foundation/heap_new.h"

namespace {

template <typename Element>
void* DeleteElements(Element* pointer, uint32_t flags, void (*destroy)(Element*)) {
  if (pointer == nullptr) return nullptr;
  if ((flags & 2) != 0) {
    const uint32_t count = HeapArrayCount(pointer);
    for (uint32_t i = count; i > 0; --i) destroy(&pointer[i - 1]);
    // The heap block starts at the count, ahead of the first element, so the free must get this
    // address rather than pointer.
    void* block = reinterpret_cast<uint8_t*>(pointer) - kArrayCountBytes;
    if ((flags & 1) != 0) HeapFree(block, kAllocArray);
    return block;
  }
  destroy(pointer);
  if ((flags & 1) != 0) HeapFree(pointer, kAllocObject);
  return pointer;
}

}  // namespace

void DestroyElement(Element44* element) { element->~Element44(); }
void DestroyElement(Element48* element) { element->~Element48(); }

void* DeleteElementArray(Element44* pointer, uint32_t flags) {
  return DeleteElements(pointer, flags, &DestroyElement);
}
void* DeleteElementArray(Element48* pointer, uint32_t flags) {
  return DeleteElements(pointer, flags, &DestroyElement);
}
