/*
 * Creates and tears down the shared objects the render services depend on, and moves post-effect
 * stages between game code and the render thread. A stage request carries its own holder and
 * arguments: it is queued, built on the chosen heap, then announced through the holder's ready
 * word. Release runs the other way, withdrawing ready before the stage is deleted.
 */
#include "render/services/render_service_hub.h"

#include <cstring>
#include <mutex>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "render/context/render_call_queue.h"
#include "render/renderer.h"
#include "render/resources/render_target_set.h"
#include "render/scene/scene_effect_settings.h"
#include "render/services/post_effect_stage.h"
#include "render/services/services_data.h"

std::atomic<RenderServiceHub*> gRenderServiceHub{nullptr};

RenderServiceHub* RenderServiceHubInit(void* block) {
  if (block == nullptr) return nullptr;
  auto* hub = static_cast<RenderServiceHub*>(block);
  hub->secondWord = 0;
  gRenderServiceHub.store(hub);
  CreateSceneEffectSettings();
  AllocateRenderTargetSet();
  // The block arrives as raw heap memory, so this word is meaningless until here. An owned object
  // has to be handed over after this call, or it would be overwritten.
  hub->ownedObject = nullptr;
  return hub;
}

SceneEffectSettings* CreateSceneEffectSettings() {
  void* block = AllocHeapBlock(sizeof(SceneEffectSettings), kAllocObject);
  SceneEffectSettings* settings = InitSceneEffectSettings(block);
  if (settings == nullptr) EngineLog().error("render services: no room for the scene effect settings");
  // A failed allocation publishes null, which keeps every post-effect stage idle instead of
  // stopping the set-up.
  gSceneEffectSettings.store(settings, std::memory_order_release);
  return settings;
}

void RenderServiceHubDestroy(RenderServiceHub* hub) {
  gRenderServiceHub.store(nullptr);
  if (hub != nullptr) {
    if (hub->ownedObject != nullptr) DeleteHeapObject(hub->ownedObject, 1);
    hub->ownedObject = nullptr;
  }
  // The exchange takes the pointer out of the global before the set is destroyed, so later loads
  // see null and a repeated call skips it. This runs even when hub is null.
  if (RenderTargetSet* set = gRenderTargetSet.exchange(nullptr)) {
    DestroyRenderTargetSet(set);
    HeapFree(set, kAllocObject);
  }
  if (SceneEffectSettings* settings = gSceneEffectSettings.exchange(nullptr))
    HeapFree(settings, kAllocObject);
}

RenderServiceHub* CreateRenderServiceHub() {
  void* block = AllocHeapBlock(sizeof(RenderServiceHub), kAllocObject);
  if (block == nullptr) {
    EngineLog().error("render services: no room for the render service hub");
    return nullptr;
  }
  return RenderServiceHubInit(block);
}

void DestroyRenderServiceHub() {
  // Read first, because RenderServiceHubDestroy clears the global and the block still has to be
  // freed.
  RenderServiceHub* hub = gRenderServiceHub.load();
  RenderServiceHubDestroy(hub);
  if (hub != nullptr) HeapFree(hub, kAllocObject);
}

void CreatePostEffectStage(PostEffectStageHolder* holder, HandlerGroup frameGroup, HandlerGroup jobGroup,
                           uint32_t heap) {
  if (holder == nullptr) return;
  // The heap stays selected until the function returns, so the effect array and the effects land
  // on it along with the stage.
  ScopedThreadHeap scope(heap);
  PostEffectStage* stage = NewHeapObject<PostEffectStage>(frameGroup, jobGroup);
  if (stage == nullptr) EngineLog().error("post-effect stage: no room on heap {}", heap);
  holder->stage = stage;
  if (stage != nullptr) BuildPostEffectList(stage);
  // Stored after the stage and its list, so a reader that acquires 1 also sees both complete.
  holder->ready.store(1, std::memory_order_release);
}

void CreatePostEffectStageJob(uintptr_t argument) {
  const auto* args = reinterpret_cast<const PostEffectStageArgs*>(argument);
  if (args == nullptr) return;
  CreatePostEffectStage(args->holder, args->frameGroup, args->jobGroup, args->heap);
}

void CreatePostEffectStageFromRecord(PostEffectStageRequest* record) {
  if (record == nullptr) return;
  CreatePostEffectStageJob(reinterpret_cast<uintptr_t>(&record->args));
}

uint32_t RequestPostEffectStage(PostEffectStageRequest* request, HandlerGroup frameGroup,
                                HandlerGroup jobGroup, uint32_t heap) {
  if (request == nullptr) return 0;
  // The arguments point back into the request itself, so it must not be moved or copied elsewhere
  // while the call is queued.
  request->args = PostEffectStageArgs{&request->holder, frameGroup, jobGroup, heap};
  return QueueRenderCall(gRenderCallQueue, &CreatePostEffectStageJob,
                         reinterpret_cast<uintptr_t>(&request->args));
}

void ReleasePostEffectStage(PostEffectStageHolder* holder) {
  if (holder == nullptr) return;
  holder->ready.store(0, std::memory_order_release);
  if (PostEffectStage* stage = holder->stage) {
    ReleasePostEffectList(stage);
    DeletePostEffectStage(stage, 1);
  }
  holder->stage = nullptr;
}

uint32_t IsReservedName(const char name[16]) {
  if (name == nullptr) return 0;
  // Filled on first use; a function-local static is filled once even when
  // several threads ask at the same time.
  static const struct ReservedNames {
    Name16 names[3];
    ReservedNames() {
      for (uint32_t i = 0; i < 3; ++i) CopyName16(&names[i], kReservedNames[i]);
    }
  } table;
  for (const Name16& reserved : table.names) {
    uint64_t a[2], b[2];
    // Exactly 16 bytes are read, so name must be that long even for short text. Bytes after the
    // terminator count too: equal text with different trailing bytes does not match.
    std::memcpy(a, reserved.text, 16);
    std::memcpy(b, name, 16);
    if (a[0] == b[0] && a[1] == b[1]) return 1;
  }
  return 0;
}
