/*
 * Owns and walks trees of scene nodes: a parent deletes its children, and the searches recurse
 * through the child arrays, skipping null entries.
 */
#include "match/tasks/scene_node.h"

#include <cstring>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"

SceneNode::~SceneNode() {
  if (children != nullptr) {
    // The children go before the array, which holds the only pointers used to reach them here.
    for (uint32_t i = 0; i < childCount; ++i)
      if (children[i] != nullptr) DeleteHeapObject(children[i], 1);
    HeapFree(children, kAllocArray);
  }
  children = nullptr;
  childCount = 0;
}

void SetNodeTransform(SceneNode* node, const Vector4& first, const Vector4& second) {
  node->transform[0] = first;
  node->transform[1] = second;
}

void ClearNodeTreeState(SceneNode* node) {
  if (node == nullptr) return;
  std::memset(node->state, 0, sizeof node->state);
  if (node->children == nullptr) return;
  for (uint32_t i = 0; i < node->childCount; ++i) ClearNodeTreeState(node->children[i]);
}

SceneNode* FindLeafNodeByName(SceneNode* node, const char* name) {
  if (node == nullptr || name == nullptr) return nullptr;
  // Having no child array is what makes a leaf, so a node with an array is never matched itself,
  // even with childCount 0. The bounded compare copes with an unterminated 16-character name.
  if (node->children == nullptr)
    return std::strncmp(node->name, name, sizeof node->name) == 0 ? node : nullptr;
  for (uint32_t i = 0; i < node->childCount; ++i)
    if (SceneNode* found = FindLeafNodeByName(node->children[i], name)) return found;
  return nullptr;
}

// The node itself is not counted: a root gives 0, its child 1, and null gives 0.
uint32_t CountNodeAncestors(const SceneNode* node) {
  uint32_t count = 0;
  for (const SceneNode* n = node != nullptr ? node->parent : nullptr; n != nullptr; n = n->parent) ++count;
  return count;
}

void ReleaseNodeLink(NodeLink* link) {
  if (link == nullptr) return;
  if (link->chain != nullptr) HeapFree(link->chain, kAllocArray);
  link->chain = nullptr;
  link->chainCount = 0;
}
