// The node of the in-game display trees: a picture, text or screen that the
// flow hangs under its display root. Children are kept in ascending order of
// their order key; the flow's walks select nodes by layer (flow/ingame/
// display_layers.h). Least form: the fields and operations the in-game flow
// uses.
#pragma once

#include <cstdint>

class DisplayNode {
 public:
  // DisplayNodeInit: no children, no owner, order key 0, update and draw
  // flags 1, layer 0.
  DisplayNode() = default;
  // DisplayNodeDestroy: deletes every child first (deleting destructor with
  // 1), then unlinks the node from its owner.
  virtual ~DisplayNode();
  virtual void Update() {}
  virtual void Draw() {}
  virtual void Prepare() {}

  DisplayNode(const DisplayNode&) = delete;
  DisplayNode& operator=(const DisplayNode&) = delete;

  uint32_t classWord = 0;
  DisplayNode* firstChild = nullptr;
  DisplayNode* nextSibling = nullptr;
  DisplayNode* owner = nullptr;
  int32_t orderKey = 0;
  float positionX = 0.0f;
  float positionY = 0.0f;
  uint32_t positionWord = 0;
  uint32_t updateFlag = 1;
  uint32_t drawFlag = 1;
  uint32_t layer = 0;
};

// The deleting destructor; bit 0 of flags frees the node's heap block.
void DeleteDisplayNode(DisplayNode* node, uint32_t flags);
