// Helpers the flow's units share: deleting an owned object and clearing
// its field, and allocating a screen with a heap selected.
#pragma once

#include <utility>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/ingame_screens/menus/flow_message_menu.h"

namespace flow_detail {

template <typename T>
void DeleteOwned(T*& field) {
  DeleteHeapObject(field, 1);
  field = nullptr;
}

// The flow's message menu (its interrupt overlay) goes through its own
// deleting destructor.
inline void DeleteOwned(FlowMessageMenu*& field) {
  if (field != nullptr) DeleteFlowMessageMenu(field, 1);
  field = nullptr;
}

// Deletes the field's object, then allocates and constructs its successor
// with the heap selected; the field is 0 when the allocation failed.
template <typename T, typename... Args>
void ReplaceOnHeap(T*& field, uint32_t heap, Args&&... args) {
  const ScopedThreadHeap selected(heap);
  DeleteOwned(field);
  field = NewHeapObject<T>(std::forward<Args>(args)...);
}

}  // namespace flow_detail
