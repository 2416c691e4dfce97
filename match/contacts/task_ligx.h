// The 'LIGX' task: one set of render parameters (a `MaterialBase`, the
// render context's LightParamBlock) with a saved copy of its four channel
// vectors (`vectorsA`) and of its key direction, four channel switches and a
// follow flag. While bit 0 of `changeFlags` is set,
// its frame handler (group 22) rewrites the live vectors each frame from the
// saved ones turned with the current view's rotation; drawing code makes
// its parameters current before it draws.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"
#include "engine/math/math_types.h"
#include "render/scene/light_param_block.h"

inline constexpr HandlerGroup kLightSetFrameGroup = 22;
// Bit 0 of `changeFlags`: follow the view.
inline constexpr uint32_t kLightFollowView = 1;

class TaskLIGX : public TaskBase, public FrameHandler {
 public:
  // ConstructTaskLIGX: tag 'LIGX' (payload the task), frame handler group
  // 22, fresh `params`, `changeFlags` 0, the saved vectors copied from the
  // fresh params, the four channel words 1.
  TaskLIGX();
  // TaskLIGXDtor: `params`, the frame handler, the member.
  ~TaskLIGX() override;
  void Run() override;

  LightParamBlock params;
  uint32_t changeFlags = 0;
  Vector4 savedBlock[kMaterialChannelCount];
  Vector4 savedVector;
  uint32_t channelWords[kMaterialChannelCount] = {1, 1, 1, 1};
  // The light-set registry's copy of the entry's 'CMOL' results and its
  // control word (match/light_set_registry.h).
  Vector4 registryMain[2] = {};
  Vector4 registryChannels[4] = {};
  Vector4 registryFourVectors[2][4] = {};
  Vector4 registryTenVectorsA[10] = {};
  Vector4 registryTenVectorsB[10] = {};
  Vector4 registryFurtherChannels[10] = {};
  uint32_t registryFourWords[4] = {};
  uint32_t controlWord = 0;
};

TaskLIGX* ConstructTaskLIGX(void* storage);
// Deleting destructor: bit 0 of flags frees the task.
TaskLIGX* DestroyTaskLIGX(TaskLIGX* task, uint32_t flags);
// The per-frame operation: with a renderer whose main view exists and bit 0
// of `changeFlags` set, the view matrix with its last row (0, 0, 0, 1) is
// transposed in place, and each switched-on saved channel vector, then the
// saved parameter vector, is transformed by that copy
// (TransformVectorByTranspose) into the live one. Switched-off channels keep
// theirs.
void UpdateTaskLIGX(TaskLIGX* task);
// Makes the task's parameters the calling thread's current ones through the
// render-state manager; nothing without the manager.
void ApplyTaskLIGX(TaskLIGX* task);
// Copies `changeFlags`, the parameters, the saved vectors and the channel
// words from source; nothing for a null source.
void CopyTaskLIGX(TaskLIGX* task, const TaskLIGX* source);
