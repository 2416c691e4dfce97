#include "screens/ingame_screens/elements/display_node.h"

#include <new>

#include "engine/core/heap_object.h"
#include "screens/ingame_screens/elements/display_layers.h"
#include "screens/ingame_screens/screens_data.h"

namespace sd = screens_data;

// The children and the link are dealt with while the node is still a
// DisplayNode (its destructor runs DestroyTreeNode's steps): the tree's
// links name DisplayNodes.
TreeNode::~TreeNode() = default;

DisplayNode::DisplayNode()
    : positionX(sd::kZeroConstant),
      positionY(sd::kZeroConstant),
      positionZ(sd::kNodeDepthConstant),
      factors{sd::kUnitConstant, sd::kUnitConstant, sd::kUnitConstant},
      opacity(sd::kUnitConstant) {}

DisplayNode::~DisplayNode() {
  for (DisplayNode* child = firstChild; child != nullptr;) {
    // The child unlinks itself from this node as it goes: its sibling is
    // taken first.
    DisplayNode* next = child->nextSibling;
    DeleteDisplayNode(child, 1);
    child = next;
  }
  firstChild = nullptr;
  RemoveDisplayNode(this);
}

DisplayNode* ConstructDisplayNode(void* memory) {
  return memory != nullptr ? new (memory) DisplayNode() : nullptr;
}

void DestroyDisplayNode(DisplayNode* node) {
  if (node != nullptr) node->~DisplayNode();
}

DisplayNode* DeleteDisplayNode(DisplayNode* node, uint32_t flags) { return DeleteHeapObject(node, flags); }

DisplayNode* DeleteTreeNode(DisplayNode* node, uint32_t flags) { return DeleteHeapObject(node, flags); }

void SetNodePosition(DisplayNode* node, const float* v) {
  node->positionX = v[0];
  node->positionY = v[1];
  node->positionZ = v[2];
}

uint32_t LayerBit(uint32_t layer) {
  const uint32_t shift = layer & 63u;
  return shift < 32 ? 1u << shift : 0u;
}

void UpdateNodeIfEnabled(const uint32_t* mask, DisplayNode* node) {
  if ((LayerBit(node->layer) & *mask) != 0 && node->updateFlag != 0) node->Update();
  UpdateDisplayNodes(node, *mask);
}

void DrawNodeIfEnabled(const uint32_t* mask, DisplayNode* node) {
  if ((LayerBit(node->layer) & *mask) != 0 && node->drawFlag != 0) node->Draw();
  DrawDisplayNodes(node, *mask);
}
