#include "match/motion/render_node_ref.h"

#include "render/scene/render_node_b.h"

void InitRenderNodeRef(RenderNodeRef* ref, RenderNodeB* node) {
  if (!ref) return;
  *ref = RenderNodeRef{};
  if (node) {
    ref->node = node;
  } else {
    ref->node = AllocRenderNodeB();
    ref->owned = ref->node ? 1 : 0;
  }
}

void ConfigureRenderNodeRef(RenderNodeRef* ref, uint32_t sizeA, uint32_t sizeB) {
  if (!ref) return;
  if (ref->node) ref->node->Configure(sizeA, sizeB);
  ref->configured = 1;
}

void ReleaseRenderNodeRef(RenderNodeRef* ref) {
  if (!ref) return;
  if (ref->node && ref->owned) DeleteRenderNodeB(ref->node, 1);
  ref->node = nullptr;
  ref->owned = 0;
}

void PrepareRenderNodeRef(RenderNodeRef* ref, int32_t count) {
  if (!ref) return;
  if (ref->node) ref->node->Prepare(count);
  ref->prepared = 1;
}
