// The render service hub and the post-effect stage holders: the glue between
// the renderer core and the render services. The hub is created with the
// renderer's support objects and owns, for its lifetime, the scene effect
// settings (render/scene/scene_effect_settings.h) and the renderer's
// texture set (render/resources/render_target_set.h). A holder is how game
// code asks for a post-effect stage to be built on the render thread and
// releases it again.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/dispatcher.h"

class PostEffectStage;
struct SceneEffectSettings;

// An object the hub owns and deletes (deleting destructor with 1) when it
// is destroyed; the renderer core hands it over.
class RenderServiceHubObject {
 public:
  virtual ~RenderServiceHubObject() = default;
};

struct RenderServiceHub {
  RenderServiceHubObject* ownedObject;
  uint32_t secondWord;
};

// Published by RenderServiceHubInit; null before and after.
extern std::atomic<RenderServiceHub*> gRenderServiceHub;

// Second word 0, published, the scene effect settings and the renderer's
// texture set created, first word 0. Answers the hub.
RenderServiceHub* RenderServiceHubInit(void* block);
// Allocates the settings on the calling thread's current heap (kind 1, by
// bytes or units), InitSceneEffectSettings, published (null when the heap
// has no room). Answers what it published.
SceneEffectSettings* CreateSceneEffectSettings();
// In this order: clears the hub's global; deletes the owned object and
// clears the first word; destroys and frees the renderer's texture set and
// clears its global; frees the scene effect settings and clears their
// global. The caller frees the hub.
void RenderServiceHubDestroy(RenderServiceHub* hub);
// The renderer set-up's step: allocates the hub (kind 1) and runs
// RenderServiceHubInit; the shutdown step destroys and frees it.
RenderServiceHub* CreateRenderServiceHub();
void DestroyRenderServiceHub();

// A stage and its ready word. Readers test ready (acquire) before they use
// stage; ready is 1 from the build until the release.
struct PostEffectStageHolder {
  PostEffectStage* stage = nullptr;
  std::atomic<uint32_t> ready{0};
};

// The argument record of the creation job.
struct PostEffectStageArgs {
  PostEffectStageHolder* holder;
  HandlerGroup frameGroup;
  HandlerGroup jobGroup;
  uint32_t heap;
};

// A request: the holder it fills and the job's argument record.
struct PostEffectStageRequest {
  PostEffectStageHolder holder;
  PostEffectStageArgs args;
};

// On the heap given: allocates and constructs a stage with the two groups
// (null when the heap has no room), stores it in the holder, builds its
// effect list when there is one, sets ready to 1 (also for a null stage:
// readers test the stage too), and selects the caller's heap again.
void CreatePostEffectStage(PostEffectStageHolder* holder, HandlerGroup frameGroup, HandlerGroup jobGroup,
                           uint32_t heap);
// CreatePostEffectStage with an argument record (the queued call's form).
void CreatePostEffectStageJob(uintptr_t args);
// The same with a request's argument record.
void CreatePostEffectStageFromRecord(PostEffectStageRequest* record);
// Fills the request and queues CreatePostEffectStageJob with its argument
// record on the render call queue's immediate list, so that the render
// thread builds the stage; the request must live until then. Answers 1
// when queued.
uint32_t RequestPostEffectStage(PostEffectStageRequest* request, HandlerGroup frameGroup,
                                HandlerGroup jobGroup, uint32_t heap);
// ready 0; the stage's list released and the stage deleted; stage null.
// Harmless on an empty holder and when repeated.
void ReleasePostEffectStage(PostEffectStageHolder* holder);

// 1 when the 16-byte name equals one of the three reserved names (all 16
// bytes), else 0. Mended: the table of names is filled once, safely from
// any thread.
uint32_t IsReservedName(const char name[16]);
