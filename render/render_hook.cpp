/*
 * Serves one global set of hook words whichever thread is passed, with release stores and acquire
 * loads so that data written before a hook is set is visible with it.
 */
#include "render/render_hook.h"

RenderFrameHook gRenderFrameHook;

void SetRenderObjectWordA(RenderThread* /*thread*/, uintptr_t value) {
  gRenderFrameHook.pending.store(value, std::memory_order_release);
}

uintptr_t GetRenderHook(RenderThread* /*thread*/) {
  const uintptr_t pending = gRenderFrameHook.pending.load(std::memory_order_acquire);
  // Storing 0 withdraws the pending hook, so readers get the current one again.
  return pending != 0 ? pending : gRenderFrameHook.current.load(std::memory_order_acquire);
}

std::atomic<RenderReadyObject*> gRenderReadyObject{nullptr};

uint32_t IsRenderReady() {
  const RenderReadyObject* object = gRenderReadyObject.load();
  return object == nullptr || object->ready.load() != 0 ? 1u : 0u;
}
