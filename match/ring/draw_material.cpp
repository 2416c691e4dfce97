/*
 * Applies a light task's parameters to the calling thread's render state, chosen by registry index
 * or handed in directly. Both ways end by setting the thread's word E to 1, and both let a
 * non-negative override of kind 0 or 1 win.
 */
#include "match/ring/draw_material.h"

#include "match/contacts/task_ligx.h"
#include "match/light_set_registry.h"
#include "render/scene/render_view_state.h"

std::atomic<int32_t> drawMaterialOverride[2] = {-1, -1};

namespace {

void ApplyRegistryEntry(const TaskLIGX* entry) {
  if (RenderViewState* state = gRenderViewState.load()) ThreadRenderStateB(state, &entry->params);
}

// SetThreadRenderWordA: the thread's render word A (the record's word E).
void MarkMaterialSet() {
  if (RenderViewState* state = gRenderViewState.load()) SetThreadViewWordE(state, 1);
}

}  // namespace

void RingDrawHelper(int32_t index, uint32_t kind, uint32_t mark) {
  // The override is taken before the sign test, so a caller's -1 still draws under one: with
  // override 7 for kind 1, index -1 becomes 7.
  if (kind == 1 && drawMaterialOverride[1] >= 0) index = drawMaterialOverride[1];
  if (kind == 0 && drawMaterialOverride[0] >= 0) index = drawMaterialOverride[0];
  if (index < 0) return;
  if (TaskLIGX* entry = GetLightSetLigx(gBootRegistry, index)) {
    if (mark != 0) entry->changeFlags |= 1u;
    ApplyRegistryEntry(entry);
  }
  // Reached even when the registry has no entry at this index; only a negative index leaves word E
  // alone.
  MarkMaterialSet();
}

void ApplyDrawMaterialEntry(TaskLIGX* entry, uint32_t kind) {
  // A null entry under an override carries a clear mark.
  const uint32_t mark = entry != nullptr ? entry->changeFlags & 1u : 0u;
  if (kind == 1 && drawMaterialOverride[1] >= 0) {
    RingDrawHelper(-1, 1, mark);
    return;
  }
  if (kind == 0 && drawMaterialOverride[0] >= 0) {
    RingDrawHelper(-1, 0, mark);
    return;
  }
  if (entry == nullptr) return;
  ApplyRegistryEntry(entry);
  MarkMaterialSet();
}

void ResetDrawMaterialOverrides() {
  drawMaterialOverride[0] = -1;
  drawMaterialOverride[1] = -1;
}
