// The render task list's job and its capture sync.
#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "render/commands/render_commands.h"
#include "render/context/deferred_release_queue.h"
#include "render/context/render_call_queue.h"
#include "render/renderer.h"
#include "render/resources/graphics_object.h"
#include "render/resources/texture_object.h"
#include "render/services/render_task_list.h"
#include "render/services/services_data.h"
#include "runtime/xapi/xthread.h"

void RenderTaskListJob::Run() { RunRenderTaskListJob(this); }

void RunRenderTaskListJob(RenderTaskListJob*) {
  RenderTaskRequest* request = gRenderTaskRequest.load();
  // A plain load comes first, so a frame without a request does no exchange and never looks at the
  // sync or the list.
  if (request == nullptr || request->word.load(std::memory_order_acquire) == 0) return;
  // The frame copy needs the texture the render thread builds; the request
  // waits until it exists.
  RenderTaskSync* sync = gRenderTaskSync.load();
  // The acquire load pairs with the release store at the end of BuildRenderTaskSync: once ready
  // reads non-zero, captureTexture is visible here too. This test must stay ahead of the exchange,
  // which would otherwise use up the request in a frame that cannot serve it.
  if (sync == nullptr || sync->ready.load(std::memory_order_acquire) == 0) return;
  // Several requests made before this point collapse into one run.
  if (request->word.exchange(0, std::memory_order_acq_rel) == 0) return;
  uint8_t scratch[96];
  // ready is also set when the texture could not be made, so null is possible here; the copy is
  // then skipped and the tasks still run.
  if (sync->captureTexture != nullptr)
    EmitResolve(scratch, 0, nullptr, sync->captureTexture, nullptr, 0, 0, nullptr, 0.0f, 0, nullptr);
  RenderTaskList* list = gRenderTaskList.load();
  // The count is taken once, so a task appended by a running task waits for the next request.
  // GetPointerArrayItem still checks each index against the live count.
  const int32_t count = list ? list->taskCount : 0;
  for (int32_t i = 0; i < count; ++i)
    if (RenderTask* task = GetPointerArrayItem(list, i)) task->Run();
}

RenderTaskListJob* RenderTaskListJobInit(void* memory, HandlerGroup group) {
  return memory ? new (memory) RenderTaskListJob(group) : nullptr;
}

RenderTaskListJob* RenderTaskListJobDelete(RenderTaskListJob* job, uint32_t flags) {
  return DeleteHeapObject(job, flags);
}

RenderTaskSync* RenderTaskSyncInit(void* memory) {
  if (memory == nullptr) return nullptr;
  // The texture word starts null (the original leaves it as allocated), so
  // that a sync destroyed before the render thread built it releases nothing.
  auto* sync = new (memory) RenderTaskSync{nullptr, HandleRef{0, nullptr}, {0}};
  // Queued only after every field is set, since the render thread may run the callback at once.
  // The callback gets the sync as its argument because gRenderTaskSync is not stored until this
  // function has returned.
  QueueRenderCall(gRenderCallQueue, &RenderTaskSyncCallback, reinterpret_cast<uintptr_t>(sync));
  return sync;
}

void RenderTaskSyncCallback(uintptr_t argument) {
  auto* sync = reinterpret_cast<RenderTaskSync*>(argument);
  if (sync == nullptr) return;
  // For a live sync the build stores ready before it returns, so the loop below normally ends on
  // its first test without sleeping.
  BuildRenderTaskSync(sync);
  while (sync->ready.load(std::memory_order_acquire) == 0) Sleep(kRenderTaskSyncSleepMs);
}

void BuildRenderTaskSync(RenderTaskSync* sync) {
  if (sync == nullptr) return;
  ScopedThreadHeap heap(LastHeapIndex());
  Renderer* renderer = gRenderer.load();
  d3d::Device* device = GetGraphicsDevice(renderer);
  // Without a renderer both sizes are 0.
  const uint32_t width = renderer ? renderer->targetWidth : 0;
  const uint32_t height = renderer ? renderer->targetHeight : 0;
  sync->captureTexture =
      device ? device->CreateTexture(width, height, kCaptureTextureLevels, kCaptureTextureUsage,
                                     kCaptureTextureFormat, kCaptureTexturePool, 0, d3d::kResourceTypeTexture)
             : nullptr;
  // A missing texture is logged but does not stop the build: the render item is still registered,
  // with a null texture, and ready is still set, so the tasks are not held back for ever.
  if (sync->captureTexture == nullptr) EngineLog().error("render task sync: no capture texture");
  if (TextureObject* item = AllocRenderItem()) {
    RegisterRenderItem(&sync->itemHandle, item);
    // Success of the registration is judged by looking the handle up again.
    if (auto* registered = static_cast<TextureObject*>(GetRendererArrayEntry(&sync->itemHandle))) {
      const uint32_t sizes[3] = {width, height, 0};
      registered->WrapTexture(kCaptureTextureId, sync->captureTexture, sizes);
    } else {
      // Not registered: nothing else would ever free it.
      TextureObjectDelete(item, 1);
    }
  }
  // This must remain the last store: it publishes captureTexture and itemHandle to the job worker,
  // and RenderTaskListDestroy reads it to choose which thread frees the sync.
  sync->ready.store(1, std::memory_order_release);
}

void RenderTaskSyncDestroy(RenderTaskSync* sync) {
  if (sync == nullptr) return;
  if (sync->captureTexture != nullptr) {
    // The deferred queue is preferred, as commands already recorded may still use the texture; the
    // device releases it directly only when there is no queue.
    if (DeferredReleaseQueue* queue = gDeferredReleaseQueue) {
      LockedAppendA(queue, sync->captureTexture);
    } else if (d3d::Device* device = GetGraphicsDevice(gRenderer.load())) {
      device->Release(sync->captureTexture);
    }
  }
  sync->captureTexture = nullptr;
  DestroyRenderItemRef(&sync->itemHandle);
  sync->ready.store(0, std::memory_order_release);
}
