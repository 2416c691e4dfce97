// The model object of a stage slot as the stage-prop animators use it
// (`ModelInstance`): nodes found by a 32-bit key, each node's rest record
// (rest position and rest angles), the node local matrices the animators
// write, the model's world matrix, its own update and the two node matrix
// arrays that update derives. `SpriteModelInstance` is the form over a
// sprite node (a stage slot's model render node).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class SpriteNode;

class ModelInstance {
 public:
  virtual ~ModelInstance() = default;
  // Node index of the key, or -1.
  virtual int32_t FindNodeByKey(uint32_t key) = 0;
  virtual int32_t NodeCount() = 0;
  // The rest position and rest angles of node j; false for a node the
  // model does not have.
  virtual bool NodeRestRecord(int32_t j, Vector4* restPosition, Vector4* restAngles) = 0;
  // The model's update: the two derived arrays from the local matrices and
  // the world matrix.
  virtual void UpdateNodeMatrices() = 0;
  virtual Matrix4* WorldMatrix() = 0;
  // One matrix per node each (null without nodes): the local matrices
  // (written through per-node addresses), and the two derived arrays.
  virtual Matrix4* LocalMatrices() = 0;
  virtual const Matrix4* NodeMatricesB() = 0;  // the world matrices
  virtual const Matrix4* NodeMatricesA() = 0;  // the composite (skin) matrices
};

// Over a sprite node: a key is four name characters (the first in the high
// byte, the rest of the 16-byte name zero); the rest record of entry j is
// its A element (rest position at +16, rest angles at +32, big-endian).
class SpriteModelInstance : public ModelInstance {
 public:
  explicit SpriteModelInstance(SpriteNode* node) : node_(node) {}
  int32_t FindNodeByKey(uint32_t key) override;
  int32_t NodeCount() override;
  bool NodeRestRecord(int32_t j, Vector4* restPosition, Vector4* restAngles) override;
  void UpdateNodeMatrices() override;
  Matrix4* WorldMatrix() override;
  Matrix4* LocalMatrices() override;
  const Matrix4* NodeMatricesB() override;
  const Matrix4* NodeMatricesA() override;

 private:
  SpriteNode* node_;
};
