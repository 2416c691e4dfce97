// The nodes of the in-game display trees. A TreeNode owns a singly linked
// list of children and knows its parent; destroying it destroys its
// children (each before its later siblings) and unlinks it. A DisplayNode
// is the tree node every element of the flow's display tree derives from:
// an order key (the parent's list is kept in ascending order of it, flow/
// ingame/display_layers.h), a position, three factors, an opacity, update
// and draw switches, a layer index and a word for the derived class. The
// flow walks the tree with its update and draw masks: a node takes part
// when the bit of its layer is in the walk's mask and its switch is set;
// its children are visited in every case.
#pragma once

#include <cstdint>

class DisplayNode;

class TreeNode {
 public:
  TreeNode() = default;
  // DestroyTreeNode's steps (every child deleted through its deleting
  // destructor with 1, then the node unlinked from its parent) run in the
  // DisplayNode destructor, the one class whose nodes are linked.
  virtual ~TreeNode();
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  DisplayNode* firstChild = nullptr;
  DisplayNode* nextSibling = nullptr;
  DisplayNode* owner = nullptr;  // the parent; null while unlinked
};

class DisplayNode : public TreeNode {
 public:
  // ConstructDisplayNode: no links, order key 0, position (zero, zero,
  // node depth), factors and opacity the unit constant, both switches 1,
  // layer 0, user word 0.
  DisplayNode();
  // DestroyDisplayNode (the tree node's destruction follows).
  ~DisplayNode() override;
  // The node's update and draw, run by the walks.
  virtual void Update() {}
  virtual void Draw() {}
  // A further node operation: the gauge panel's set-up step.
  virtual void Prepare() {}

  int32_t orderKey = 0;
  float positionX;
  float positionY;
  float positionZ;
  float factors[3];
  float opacity;  // the in-game menus' progress value
  uint32_t updateFlag = 1;
  uint32_t drawFlag = 1;
  uint32_t layer = 0;  // selects bit (layer & 63) of a walk's mask; 32..63 select none
  uint32_t userWord = 0;
};

// ConstructDisplayNode / DestroyDisplayNode as placement operations.
DisplayNode* ConstructDisplayNode(void* memory);
void DestroyDisplayNode(DisplayNode* node);
// The deleting destructor; bit 0 of flags frees the node's heap block.
// Answers the node.
DisplayNode* DeleteDisplayNode(DisplayNode* node, uint32_t flags);
DisplayNode* DeleteTreeNode(DisplayNode* node, uint32_t flags);

// position = (v[0], v[1], v[2]).
void SetNodePosition(DisplayNode* node, const float* v);

// The bit of a layer index in a walk's mask: the shift takes the index's
// low six bits, and shifts of 32 to 63 give no bit.
uint32_t LayerBit(uint32_t layer);

// The per-node steps of the flow's walks: the node's update (draw) when its
// layer bit is in *mask and its switch is set, then the walk of its
// children with the same mask.
void UpdateNodeIfEnabled(const uint32_t* mask, DisplayNode* node);
void DrawNodeIfEnabled(const uint32_t* mask, DisplayNode* node);
