// The 44-byte and 48-byte element classes of the per-actor tasks, and the
// array-delete operations of the match module over them. The elements hold
// nothing that needs releasing: their destructors do nothing.
#pragma once

#include <cstdint>

struct Element44 {
  uint32_t words[11] = {};
};
struct Element48 {
  uint32_t words[12] = {};
};
static_assert(sizeof(Element44) == 44 && sizeof(Element48) == 48,
              "the element sizes the arrays are laid out in");

// The element destructors.
void DestroyElement(Element44* element);
void DestroyElement(Element48* element);

// Array-delete operations. With bit 1 of flags (2) pointer is an array made
// with HeapNewArray, whose count precedes it: the elements are destroyed last
// to first and, with bit 0 (1), the block (count included) is freed as an
// array; the answer is the start of that block. Without bit 1 pointer is one
// element: destroyed and, with bit 0, freed as a single object; the answer is
// pointer. Null does nothing.
void* DeleteElementArray(Element44* pointer, uint32_t flags);
void* DeleteElementArray(Element48* pointer, uint32_t flags);
