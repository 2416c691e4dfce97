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

// The stage's request and the count of the render thread's frame calls its
// release has waited through.
struct SceneStageRequest {
  PostEffectStageRequest request;
  uint32_t framesWaited = 0;
};

// The request of the current match; each match has its own, so a release
// still queued never meets the next match's stage.
std::atomic<SceneStageRequest*> gSceneRequest{nullptr};

void DeleteSceneRequest(SceneStageRequest* scene) {
  ReleasePostEffectStage(&scene->request.holder);
  DeleteHeapObject(scene, 1);
}

// Render thread, a frame call: the stage goes once the frames whose records
// may name it have been replayed.
void RetireQueuedStage(uintptr_t argument) {
  auto* scene = reinterpret_cast<SceneStageRequest*>(argument);
  if (++scene->framesWaited < kScenePostEffectRetireFrames && gRenderCallQueue != nullptr &&
      QueueFrameRenderCall(gRenderCallQueue, &RetireQueuedStage, argument) != 0)
    return;
  DeleteSceneRequest(scene);
}

// Render thread, at a boundary (every other thread held): a stage built by
// now (its creation was queued ahead of this call) runs no more. The frame
// recorded last may still name it in its quads, and the render thread
// replays that frame after this boundary: the stage waits for it.
void ReleaseQueuedStage(uintptr_t argument) {
  auto* scene = reinterpret_cast<SceneStageRequest*>(argument);
  if (PostEffectStage* stage = scene->request.holder.stage) {
    static_cast<JobHandler*>(stage)->enabled = 0;
    static_cast<FrameHandler*>(stage)->enabled = 0;
  }
  scene->framesWaited = 0;
  if (gRenderCallQueue != nullptr &&
      QueueFrameRenderCall(gRenderCallQueue, &RetireQueuedStage, argument) != 0)
    return;
  DeleteSceneRequest(scene);
}

}  // namespace

void RequestScenePostEffects() {
  if (gSceneRequest.load() != nullptr) return;
  if (gRenderCallQueue == nullptr) return;
  SceneStageRequest* scene = nullptr;
  {
    ScopedThreadHeap heap(kScenePostEffectHeap);
    scene = NewHeapObject<SceneStageRequest>();
  }
  if (scene == nullptr) {
    EngineLog().error("scene post effects: no room for the stage's request");
    return;
  }
  if (RequestPostEffectStage(&scene->request, kScenePostEffectFrameGroup, kScenePostEffectJobGroup,
                             kScenePostEffectHeap) == 0) {
    DeleteHeapObject(scene, 1);
    return;
  }
  gSceneRequest.store(scene);
  EngineLog().debug("scene post effects: the stage is asked for (frame group {}, job group {})",
                    kScenePostEffectFrameGroup, kScenePostEffectJobGroup);
}

void ReleaseScenePostEffects() {
  SceneStageRequest* scene = gSceneRequest.exchange(nullptr);
  if (scene == nullptr) return;
  // Built already: its runs stop before the next frame records anything.
  // Not built yet: its creation is queued ahead of the release below.
  if (scene->request.holder.ready.load(std::memory_order_acquire) != 0) {
    if (PostEffectStage* stage = scene->request.holder.stage) {
      static_cast<JobHandler*>(stage)->enabled = 0;
      static_cast<FrameHandler*>(stage)->enabled = 0;
    }
  }
  if (gRenderCallQueue == nullptr ||
      QueueRenderCall(gRenderCallQueue, &ReleaseQueuedStage, reinterpret_cast<uintptr_t>(scene)) == 0) {
    // No render thread to hand it to: nothing replays its records any more.
    DeleteSceneRequest(scene);
  }
  EngineLog().debug("scene post effects: the stage is released");
}

PostEffectStage* ScenePostEffectStage() {
  SceneStageRequest* scene = gSceneRequest.load();
  if (scene == nullptr || scene->request.holder.ready.load(std::memory_order_acquire) == 0) return nullptr;
  return scene->request.holder.stage;
}
