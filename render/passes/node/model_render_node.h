// The model render node: the renderer's object that draws one model for an
// owner object. Least form: the two draw switches the stage writes before
// a draw; the node's set-up, bindings and draw records belong to the render
// passes.
#pragma once

#include <cstdint>

class ModelRenderNode {
 public:
  virtual ~ModelRenderNode() = default;

  // The two draw switches (1 after construction).
  uint32_t drawSwitch = 1;
  uint32_t secondDrawSwitch = 1;
};
