// Scene nodes of the stage's node trees and the links from a stage render
// node to the chain of tree nodes above its leaf. Least forms: the fields
// the node-tree loader writes and the walks it uses; what the arena
// managers compute from the trees (the refresh) belongs to them.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class SceneNode {
 public:
  SceneNode() = default;
  // Deletes the subtree (children first) and the child array.
  virtual ~SceneNode();
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;

  char name[16] = {};  // not terminated when 16 characters long
  char secondName[16] = {};
  Vector4 transform[2] = {};  // set by SetNodeTransform
  SceneNode* parent = nullptr;
  uint32_t childCount = 0;
  SceneNode** children = nullptr;
  uint32_t state[4] = {};
};

void SetNodeTransform(SceneNode* node, const Vector4& first, const Vector4& second);
// Zeroes the state block of the node and of all its descendants.
void ClearNodeTreeState(SceneNode* node);
// Depth first: the first node without a child array whose name equals the
// name (16 characters compared); null when none.
SceneNode* FindLeafNodeByName(SceneNode* node, const char* name);
uint32_t CountNodeAncestors(const SceneNode* node);

// A stage render node's link to its leaf: the chain from below the root
// down to the leaf.
struct NodeLink {
  uint32_t chainCount = 0;
  SceneNode** chain = nullptr;
  void* linkedNode = nullptr;
  uint32_t word = 0;
};

// Frees the chain array; the link's block is its owner's.
void ReleaseNodeLink(NodeLink* link);
