// Small helpers the model render node's files share: freeing a node's
// array tables and giving the device up between long batches.
#pragma once

#include "engine/core/heap_object.h"
#include "render/renderer.h"

namespace node_detail {

// Frees an array table of the node (an engine-heap block of the array kind)
// and clears the field.
template <typename T>
void FreeTable(T*& field) {
  if (field) HeapFree(const_cast<void*>(static_cast<const void*>(field)), kAllocArray);
  field = nullptr;
}

inline void YieldDevice() { YieldGraphicsDeviceIfDue(gRenderer.load()); }

}  // namespace node_detail
