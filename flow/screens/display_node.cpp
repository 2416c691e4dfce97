#include "flow/screens/display_node.h"

#include "engine/core/heap_object.h"
#include "flow/ingame/display_layers.h"

DisplayNode::~DisplayNode() {
  while (DisplayNode* child = firstChild) {
    // A child unlinks itself from this node as it goes.
    DeleteDisplayNode(child, 1);
    if (firstChild == child) RemoveDisplayNode(child);
  }
  RemoveDisplayNode(this);
}

void DeleteDisplayNode(DisplayNode* node, uint32_t flags) { DeleteHeapObject(node, flags); }
