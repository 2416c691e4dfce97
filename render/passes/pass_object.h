// The render node of the passes: the sprite node that the pass-object
// set-up fills from model data and every pass reads. Built here in its
// least form: the sprite node with its render node record.
#pragma once

#include <cstdint>

#include "render/scene/sprite_node.h"

// The material bytes a render node keeps, one per material index (0..51,
// 100..151).
inline constexpr int32_t kRenderNodeMaterialBytes = 152;

class PassObject : public SpriteNode {
 public:
  // ConstructRenderNode: the sprite node, the class identity, then the
  // render node record (InitRenderNodeRecord).
  PassObject();
  ~PassObject() override = default;

  // The set-up the game state's draw sets give a node (the node's fifteenth
  // operation): a value and a six-word parameter block (copied). Drawing
  // with it belongs to the passes, which are not built yet: the node keeps
  // them.
  virtual void Setup(uint32_t value, const uint32_t* params);

  RenderNodePlayRecord renderNodeRecord;
  uint32_t setupValue = 0;
  uint32_t setupParams[6] = {};
  uint32_t setUp = 0;
  uint8_t materialBytes[kRenderNodeMaterialBytes] = {};
};

// The release of a node: destroys it; bit 0 of flags frees it.
PassObject* DeleteRenderNodeA(PassObject* node, uint32_t flags);
// The node's byte for material index m (0..151; others nothing).
void SetNodeMaterialByte(PassObject* node, int32_t m, uint8_t value);

// Constructs a render node in memory of sizeof(PassObject) bytes.
PassObject* ConstructRenderNode(void* memory);
