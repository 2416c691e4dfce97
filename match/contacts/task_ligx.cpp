/*
 * Keeps a set of light parameters turned with the camera. The saved vectors are the fixed source
 * and params the live result, rewritten by the frame handler while following is on; applying
 * passes params to the render-state manager.
 */
#include "match/contacts/task_ligx.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/math/matrix.h"
#include "match/fighter/fighter_data.h"
#include "match/task_tags.h"
#include "render/renderer.h"
#include "render/views/render_state_manager.h"
#include "render/views/view_camera.h"

TaskLIGX::TaskLIGX() : TaskBase(kTagLIGX), FrameHandler(kLightSetFrameGroup, 1) {
  payload = static_cast<void*>(this);
  changeFlags = 0;
  for (uint32_t k = 0; k < kMaterialChannelCount; ++k) savedBlock[k] = params.vectorsA[k];
  savedVector = params.keyDirection;
  for (uint32_t& word : channelWords) word = 1;
}

TaskLIGX::~TaskLIGX() = default;

void TaskLIGX::Run() { UpdateTaskLIGX(this); }

TaskLIGX* ConstructTaskLIGX(void* storage) { return storage != nullptr ? new (storage) TaskLIGX() : nullptr; }

TaskLIGX* DestroyTaskLIGX(TaskLIGX* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void UpdateTaskLIGX(TaskLIGX* task) {
  Renderer* renderer = gRenderer.load();
  if (renderer == nullptr) return;
  if ((task->changeFlags & kLightFollowView) == 0) return;
  ViewCamera* view = renderer->mainView;
  if (view == nullptr) return;
  Matrix4 m = view->view;
  // Clearing the translation row leaves the turn alone, so the camera's position cannot shift the
  // vectors.
  m.at(3, 0) = kFloatZero;
  m.at(3, 1) = kFloatZero;
  m.at(3, 2) = kFloatZero;
  m.at(3, 3) = kFloatOne;
  MatrixTransposeInPlace(&m);
  for (uint32_t k = 0; k < kMaterialChannelCount; ++k) {
    if (task->channelWords[k] == 0) continue;
    // Each frame starts from the saved vector; starting from the live one would add this frame's
    // turn to all earlier ones.
    Vector4 v = task->savedBlock[k];
    TransformVectorByTranspose(&v, m);
    task->params.vectorsA[k] = v;
  }
  Vector4 v = task->savedVector;
  TransformVectorByTranspose(&v, m);
  task->params.keyDirection = v;
}

void ApplyTaskLIGX(TaskLIGX* task) {
  if (gRenderStateManager == nullptr || task == nullptr) return;
  SetThreadRenderParams(gRenderStateManager, &task->params);
}

// The registry vectors and words and controlWord are not copied, so the destination keeps its own.
void CopyTaskLIGX(TaskLIGX* task, const TaskLIGX* source) {
  if (source == nullptr) return;
  task->changeFlags = source->changeFlags;
  CopyMaterialParams(&task->params, &source->params);
  for (uint32_t k = 0; k < kMaterialChannelCount; ++k) task->savedBlock[k] = source->savedBlock[k];
  task->savedVector = source->savedVector;
  for (uint32_t k = 0; k < kMaterialChannelCount; ++k) task->channelWords[k] = source->channelWords[k];
}
