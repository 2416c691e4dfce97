/*
 * Picks a parameter slot by the calling thread's worker index and copies parameters into it,
 * leaving the slot's header words alone.
 */
#include "render/views/render_state_manager.h"

#include "engine/core/job_worker.h"

RenderStateManager* gRenderStateManager = nullptr;

LightParamBlock* ThreadParameterSlot(RenderStateManager* manager) {
  if (manager == nullptr) return nullptr;
  JobWorker* worker = ThreadContext();
  // A thread without a worker context takes slot 0.
  uint32_t index = worker != nullptr ? worker->index : 0;
  if (index >= kRenderStateSlotCount) index = 0;
  return &manager->slots[index];
}

void SetThreadRenderParams(RenderStateManager* manager, const LightParamBlock* params) {
  if (manager == nullptr || params == nullptr) return;
  CopyMaterialParams(ThreadParameterSlot(manager), params);
}
