// Small services of the ring module: the 50/25 Hz display test and the
// adapter that lets a task member be stepped by a frame handler of group 15.
// (The vector normalisation is engine/math/angles.h's Vec3Normalize, the
// point transform engine/math/matrix.h's TransformPoint.)
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/task_list.h"

// 1 when the display rate is 50 or 25, else 0.
int32_t IsPalRefreshRate();

inline constexpr HandlerGroup kStageFrameAdapterGroup = 15;

// A frame handler of group 15 that steps an untagged task member (its Visit).
class StageFrameAdapter : public FrameHandler, public TaskBase {
 public:
  StageFrameAdapter() : FrameHandler(kStageFrameAdapterGroup, 1), TaskBase(0u) {}
  // StageFrameAdapterUpdate: the task part's per-frame operation.
  void Run() override { Visit(); }
};

StageFrameAdapter* ConstructStageFrameAdapter(void* memory);
StageFrameAdapter* DeleteStageFrameAdapter(StageFrameAdapter* adapter, uint32_t flags);
