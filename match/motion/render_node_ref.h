// A reference to a render node (RenderNodeB) that a node loader keeps: the
// node, whether the reference owns it, and whether it has been configured
// and prepared.
#pragma once

#include <cstdint>

class RenderNodeB;

struct RenderNodeRef {
  RenderNodeB* node = nullptr;
  uint32_t owned = 0;
  uint32_t configured = 0;
  uint32_t prepared = 0;
  uint32_t words[2] = {};
};

// Takes the node, or allocates one it owns when node is null (none when the
// heap is full); the other words 0.
void InitRenderNodeRef(RenderNodeRef* ref, RenderNodeB* node);
// Hands the two sizes to the node's set-up; configured := 1.
void ConfigureRenderNodeRef(RenderNodeRef* ref, uint32_t sizeA, uint32_t sizeB);
// Releases an owned node (a node the reference does not own stays its
// owner's); a second call finds nothing.
void ReleaseRenderNodeRef(RenderNodeRef* ref);
// Room for count records in the node; prepared := 1.
void PrepareRenderNodeRef(RenderNodeRef* ref, int32_t count);
