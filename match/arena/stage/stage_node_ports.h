// What the stage asks of its objects' render nodes: the per-frame step (the
// node's operation that follows each hierarchy update), the draw (the
// node's draw records into the calling worker's buffer), the name of the
// node's model (its model data node's, for the node-tree links) and the
// nodes' enabled words. The boot installs the step, the name and the
// switches; the draw waits for the render nodes to offer it. Null: nothing
// is stepped or drawn, no name, no switch.
#pragma once

#include <cstdint>

class ModelRenderNode;
class RenderNodeB;

struct StageNodePorts {
  void (*frameStep)(ModelRenderNode* node) = nullptr;
  void (*draw)(ModelRenderNode* node) = nullptr;
  const char* (*modelName)(ModelRenderNode* node) = nullptr;
  // The node's enabled word (the object tasks switch a node off while they
  // are made).
  void (*setEnabled)(ModelRenderNode* node, uint32_t value) = nullptr;
  void (*setDataEnabled)(RenderNodeB* node, uint32_t value) = nullptr;
};

extern StageNodePorts gStageNodePorts;
