/*
 * Keeps each owner's children in a singly linked list sorted by order key, and walks it to update
 * or draw. The per-node helpers call back into these walks, so a whole subtree is visited even
 * below a node whose own layer is masked out.
 */
#include "screens/ingame_screens/elements/display_layers.h"

// The node must be unlinked beforehand, as its old links are overwritten. Inserting key 2 into 1,
// 2, 3 places it after the existing 2.
DisplayNode* InsertDisplayNode(DisplayNode* owner, DisplayNode* node) {
  node->owner = owner;
  DisplayNode* before = nullptr;
  DisplayNode* at = owner->firstChild;
  while (at != nullptr && at->orderKey <= node->orderKey) {
    before = at;
    at = at->nextSibling;
  }
  node->nextSibling = at;
  if (before != nullptr) {
    before->nextSibling = node;
  } else {
    owner->firstChild = node;
  }
  return node;
}

void RemoveDisplayNode(DisplayNode* node) {
  DisplayNode* owner = node->owner;
  if (owner == nullptr) return;
  if (owner->firstChild == node) {
    owner->firstChild = node->nextSibling;
  } else {
    for (DisplayNode* at = owner->firstChild; at != nullptr; at = at->nextSibling) {
      if (at->nextSibling == node) {
        at->nextSibling = node->nextSibling;
        break;
      }
    }
  }
  // A cleared owner makes a second removal do nothing.
  node->owner = nullptr;
  node->nextSibling = nullptr;
}

void UpdateDisplayNodes(DisplayNode* node, LayerMask mask) {
  if (node == nullptr) return;
  for (DisplayNode* child = node->firstChild; child != nullptr;) {
    DisplayNode* next = child->nextSibling;
    UpdateNodeIfEnabled(&mask, child);
    child = next;
  }
}

void DrawDisplayNodes(DisplayNode* node, LayerMask mask) {
  if (node == nullptr) return;
  for (DisplayNode* child = node->firstChild; child != nullptr;) {
    DisplayNode* next = child->nextSibling;
    DrawNodeIfEnabled(&mask, child);
    child = next;
  }
}
