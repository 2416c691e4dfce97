// The render node of the passes: the sprite node that the pass-object
// set-up fills from model data and every pass reads. Built here in its
// least form: the sprite node with its render node record.
#pragma once

#include <cstdint>

#include "render/scene/sprite_node.h"

class PassObject : public SpriteNode {
 public:
  // ConstructRenderNode: the sprite node, the class identity, then the
  // render node record (InitRenderNodeRecord).
  PassObject();
  ~PassObject() override = default;

  RenderNodePlayRecord renderNodeRecord;
};

// Constructs a render node in memory of sizeof(PassObject) bytes.
PassObject* ConstructRenderNode(void* memory);
