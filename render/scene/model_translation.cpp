/*
 * Shifts a model's position and its computed matrices by one offset, so they stay in step without
 * being rebuilt.
 */
#include "render/scene/model_translation.h"

namespace {

void TranslateRow(Matrix4* m, const Vector3& offset) {
  m->at(3, 0) = m->at(3, 0) + offset.x;
  m->at(3, 1) = m->at(3, 1) + offset.y;
  m->at(3, 2) = m->at(3, 2) + offset.z;
}

}  // namespace

void TranslateModelMatrices(ModelTransformFields* model, const Vector3* offset) {
  if (!model || !offset) return;
  model->position.x = model->position.x + offset->x;
  model->position.y = model->position.y + offset->y;
  model->position.z = model->position.z + offset->z;
  // Without a skeleton the count is 0 and only the position moves. Either matrix array may be null
  // on its own.
  const int32_t count = model->skeleton ? model->skeleton->MatrixCount(offset) : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (model->firstMatrices) TranslateRow(&model->firstMatrices[i], *offset);
    if (model->secondMatrices) TranslateRow(&model->secondMatrices[i], *offset);
  }
}
