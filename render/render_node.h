// The data render node: the small node object of a figure record and of its
// render-node entries. This form holds the two words its set-up takes and
// whether it is set up; the node's typed data arrays, its binding into the
// render lists and its drawing belong to the render nodes, which are not
// built yet.
#pragma once

#include <cstdint>

#include "engine/core/heap_object.h"

class RenderNodeB {
 public:
  virtual ~RenderNodeB() = default;
  // The first operation: set the node up for (argA, argB).
  virtual void SetupNode(uint32_t argA, uint32_t argB) {
    setupA = argA;
    setupB = argB;
    setUp = 1;
  }
  // The second operation: release what the set-up took.
  virtual void ReleaseNode() { setUp = 0; }
  // The deleting destructor: bit 0 of flags frees the node's block.
  virtual RenderNodeB* DeleteNode(uint32_t flags) { return DeleteHeapObject(this, flags); }

  uint32_t setupA = 0;
  uint32_t setupB = 0;
  uint32_t setUp = 0;  // 1 between SetupNode and ReleaseNode
};

// Allocates (kind 1, the calling thread's current heap) and constructs a
// node; null when the heap has no room.
inline RenderNodeB* AllocRenderNodeB() { return NewHeapObject<RenderNodeB>(); }
