// The render thread object's frame hook: three words (pending, current,
// previous) that the match code sets and reads. One render thread exists,
// so the words live beside it. The render loop does not move or run the
// hook yet; the words keep what was asked.
#pragma once

#include <atomic>
#include <cstdint>

class RenderThread;

struct RenderFrameHook {
  std::atomic<uintptr_t> pending{0};
  std::atomic<uintptr_t> current{0};
  std::atomic<uintptr_t> previous{0};
};
extern RenderFrameHook gRenderFrameHook;

// The renderer's ready word that a scene load waits for (`RenderReadyObject`).
// Nothing in the renderer makes the object; while it is absent the renderer
// counts as ready, so a scene load does not wait for it for ever.
struct RenderReadyObject {
  std::atomic<uint32_t> ready{0};
};
extern std::atomic<RenderReadyObject*> gRenderReadyObject;
uint32_t IsRenderReady();

// Stores the value as the render thread's pending frame hook.
void SetRenderObjectWordA(RenderThread* thread, uintptr_t value);
// The pending frame hook when non-zero, else the current one.
uintptr_t GetRenderHook(RenderThread* thread);
