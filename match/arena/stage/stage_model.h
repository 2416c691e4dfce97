// A stage model as the ring and rope code uses it: a model of the stage
// (ring, ropes, posts, covers) with its joints, world matrix and two floats
// its renderer reads. The stage's ring loader makes one over each model
// render node it loads from the pack (the model owns that node); joint
// look-ups answer from a list of names. A stage model is a skeleton model,
// so that the ring's motion tasks play motions on it.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/models/skeleton_model.h"

class ModelRenderNode;

class StageModel : public SkeletonModel {
 public:
  // Deletes the render node it owns (its data node is not its own).
  ~StageModel() override;
  // The joint of that name, or -1.
  // Without a list of names the node's bones answer.
  virtual int32_t FindJoint(const char* name);
  // Both draws record the loaded node (its batches of group 0) into the
  // calling thread's command buffer at the model's opacity (the node's
  // float setting; nothing of it is drawn below the pass's threshold) and
  // count the draw; nothing is drawn without a node.
  virtual void Draw();
  // Places the node at the world matrix and brings its joints' world and
  // skinning matrices up to date from `jointMatrices`.
  virtual void UpdateTransform();
  virtual void DrawSecond();

  // Its last row is the position row. It starts as the identity: a model
  // whose drawing sets only its position row (the ring base) keeps its own
  // axes instead of being drawn through a zero matrix.
  Matrix4 worldMatrix{
      {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
  Matrix4* jointMatrices = nullptr;  // one per joint: the node's local bone matrices
  float auxParam = 0.0f;
  float opacity = 1.0f;
  const char* const* jointNames = nullptr;  // the node's bone names
  int32_t jointNameCount = 0;
  uint32_t drawCount = 0;
  ModelRenderNode* node = nullptr;  // the loaded render node, owned
};
