// Moving a drawable model by an offset together with every matrix already
// computed for its skeleton, without recomputing one: used when the
// collision step pushes two actors apart within a frame.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

// The skeleton object of a model, as far as the translation uses it: the
// number of matrices in each of the model's two matrix arrays (it is
// handed the offset, which it may ignore).
class ModelSkeleton {
 public:
  virtual ~ModelSkeleton() = default;
  virtual int32_t MatrixCount(const Vector3* offset) = 0;
};

// The fields of a drawable model that the translation reads and writes, in
// the model's order; the model code's class holds them.
struct ModelTransformFields {
  Vector3 position;
  Matrix4* firstMatrices;
  Matrix4* secondMatrices;
  ModelSkeleton* skeleton;
};

// position += offset; then, for the skeleton's count of matrices in both
// arrays, the translation row (row 3: x, y, z; w untouched) += offset.
// Every sum is single precision; a count of 0 or less moves the position
// only.
void TranslateModelMatrices(ModelTransformFields* model, const Vector3* offset);
