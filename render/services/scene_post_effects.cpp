#include "render/services/scene_post_effects.h"

#include <atomic>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "render/context/render_call_queue.h"
#include "render/services/post_effect_stage.h"
#include "render/services/render_service_hub.h"
#include "render/services/services_data.h"

namespace {

// The request of the current match; each match has its own, so a release
// still queued never meets the next match's stage.
std::atomic<PostEffectStageRequest*> gSceneRequest{nullptr};

// Render thread, at a boundary: the stage and its effects, then the request.
void ReleaseQueuedStage(uintptr_t argument) {
  auto* request = reinterpret_cast<PostEffectStageRequest*>(argument);
  ReleasePostEffectStage(&request->holder);
  DeleteHeapObject(request, 1);
}

}  // namespace

void RequestScenePostEffects() {
  if (gSceneRequest.load() != nullptr) return;
  if (gRenderCallQueue == nullptr) return;
  PostEffectStageRequest* request = nullptr;
  {
    ScopedThreadHeap heap(kScenePostEffectHeap);
    request = NewHeapObject<PostEffectStageRequest>();
  }
  if (request == nullptr) {
    EngineLog().error("scene post effects: no room for the stage's request");
    return;
  }
  if (RequestPostEffectStage(request, kScenePostEffectFrameGroup, kScenePostEffectJobGroup,
                             kScenePostEffectHeap) == 0) {
    DeleteHeapObject(request, 1);
    return;
  }
  gSceneRequest.store(request);
  EngineLog().debug("scene post effects: the stage is asked for (frame group {}, job group {})",
                    kScenePostEffectFrameGroup, kScenePostEffectJobGroup);
}

void ReleaseScenePostEffects() {
  PostEffectStageRequest* request = gSceneRequest.exchange(nullptr);
  if (request == nullptr) return;
  // Built already: its runs stop before the next frame records anything.
  // Not built yet: its creation is queued ahead of the release below.
  if (request->holder.ready.load(std::memory_order_acquire) != 0) {
    if (PostEffectStage* stage = request->holder.stage) {
      static_cast<JobHandler*>(stage)->enabled = 0;
      static_cast<FrameHandler*>(stage)->enabled = 0;
    }
  }
  if (gRenderCallQueue == nullptr ||
      QueueRenderCall(gRenderCallQueue, &ReleaseQueuedStage, reinterpret_cast<uintptr_t>(request)) == 0) {
    // No render thread to hand it to: nothing replays its records any more.
    ReleaseQueuedStage(reinterpret_cast<uintptr_t>(request));
  }
  EngineLog().debug("scene post effects: the stage is released");
}

PostEffectStage* ScenePostEffectStage() {
  PostEffectStageRequest* request = gSceneRequest.load();
  if (request == nullptr || request->holder.ready.load(std::memory_order_acquire) == 0) return nullptr;
  return request->holder.stage;
}
