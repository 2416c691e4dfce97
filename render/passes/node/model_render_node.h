// The model render node: the renderer's object that draws one model for an
// owner object. Least form: what the stage calls on its objects' nodes (the
// per-frame step, the draw and the two link-value words); the node's set-up,
// bindings and draw records belong to the render passes.
#pragma once

#include <cstdint>

class ModelRenderNode {
 public:
  virtual ~ModelRenderNode() = default;
  // The node's per-frame step, run by the stage's frame step.
  virtual void FrameStep() {}
  // Writes the node's draw records into the calling thread's buffer.
  virtual void Draw() {}
  // The name of the node's model (its owner's name operation), or null.
  virtual const char* OwnerName() { return nullptr; }

  // The two link values the stage hands to the draw (1 after construction).
  uint32_t linkValueA = 1;
  uint32_t linkValueB = 1;
};
