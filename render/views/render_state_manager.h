// The render-state manager: one render-parameter slot per drawing thread
// (the game thread and job worker 0 share slot 0, job worker 1 has slot 1),
// which drawing code fills before it draws. Null until created.
#pragma once

#include <cstdint>

#include "render/scene/light_param_block.h"

inline constexpr uint32_t kRenderStateSlotCount = 2;

struct RenderStateManager {
  LightParamBlock slots[kRenderStateSlotCount];
};

extern RenderStateManager* gRenderStateManager;

// The calling thread's slot (a worker index outside the slots uses slot 0).
LightParamBlock* ThreadParameterSlot(RenderStateManager* manager);
// Copies params into the calling thread's slot; nothing for a null manager
// or null params.
void SetThreadRenderParams(RenderStateManager* manager, const LightParamBlock* params);
