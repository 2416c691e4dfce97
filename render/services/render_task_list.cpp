/*
 * Owns the render task list with its job, request word and capture sync, from creation to
 * tear-down. Creation makes the job, the request and the sync, and publishes the list last; the
 * job copes with each of these globals being null. Tear-down first takes the sync and the request
 * out of their globals, so a job run that starts later finds nothing to do, and then deletes the
 * tasks and the job. An appended task belongs to the list, which deletes it.
 */
#include "render/services/render_task_list.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "render/context/render_call_queue.h"

std::atomic<RenderTaskList*> gRenderTaskList{nullptr};
std::atomic<RenderTaskRequest*> gRenderTaskRequest{nullptr};
std::atomic<RenderTaskSync*> gRenderTaskSync{nullptr};

namespace {

// The sync was placed by hand in a block from AllocHeapBlock, so its destructor is called by hand
// and the block is freed with the same kind. The texture and render item must go first, while the
// fields are still alive.
void FreeRenderTaskSync(RenderTaskSync* sync) {
  RenderTaskSyncDestroy(sync);
  sync->~RenderTaskSync();
  HeapFree(sync, kAllocObject);
}

// Render thread, after the sync's queued build.
void ReleaseQueuedSync(uintptr_t argument) {
  FreeRenderTaskSync(reinterpret_cast<RenderTaskSync*>(argument));
}

}  // namespace

RenderTaskList* CreateRenderTaskList(const RenderTaskListDescriptor* descriptor) {
  // Mended: a list made again before its tear-down would leave the old one's
  // job running on for ever and its objects unreachable; it goes first.
  if (gRenderTaskList.load() != nullptr) {
    EngineLog().warn("render task list: made again before its tear-down; the old list goes first");
    DestroyRenderTaskList();
  }
  void* block = AllocHeapBlock(sizeof(RenderTaskList), kAllocObject);
  // RenderTaskListInit hands back the list it was given, so null here means only that the block
  // failed; a list without a job is still published.
  RenderTaskList* list =
      block ? RenderTaskListInit(static_cast<RenderTaskList*>(block), descriptor) : nullptr;
  if (list == nullptr)
    EngineLog().error("render task list: no room for the list");
  else
    EngineLog().debug(LOGLINE_RENDER_TASK_LIST_MADE({}), descriptor ? descriptor->jobGroup : 0);
  // Until this store the job sees no list and counts zero tasks.
  gRenderTaskList.store(list);
  return list;
}

RenderTaskList* RenderTaskListInit(RenderTaskList* list, const RenderTaskListDescriptor* descriptor) {
  if (list == nullptr) return nullptr;
  *list = RenderTaskList{0, nullptr, 0, nullptr};
  // A null descriptor puts the job in group 0.
  const HandlerGroup group = descriptor ? descriptor->jobGroup : 0;
  void* jobBlock = AllocHeapBlock(sizeof(RenderTaskListJob), kAllocObject);
  list->job = jobBlock != nullptr ? RenderTaskListJobInit(jobBlock, group) : nullptr;
  if (list->job == nullptr) EngineLog().error("render task list: no room for its job; the tasks never run");
  // The job is enabled from its construction and so may run before these two objects exist; it
  // returns early while either global is null.
  CreateRenderTaskRequest();
  CreateRenderTaskSync();
  return list;
}

void CreateRenderTaskRequest() { gRenderTaskRequest.store(NewHeapObject<RenderTaskRequest>()); }

void CreateRenderTaskSync() {
  void* block = AllocHeapBlock(sizeof(RenderTaskSync), kAllocObject);
  gRenderTaskSync.store(block ? RenderTaskSyncInit(block) : nullptr);
}

void DestroyRenderTaskList() {
  if (RenderTaskList* list = gRenderTaskList.load()) {
    RenderTaskListDestroy(list);
    HeapFree(list, kAllocObject);
    EngineLog().debug(LOGLINE_RENDER_TASK_LIST_DESTROYED);
  }
  gRenderTaskList.store(nullptr);
}

void RenderTaskListDestroy(RenderTaskList* list) {
  // The exchange lets only one caller own the sync. If ready is 1 it is freed here at once; if
  // ready is 0 and the queue takes the call, the render thread frees it; if the queue answers 0 it
  // is freed here after all.
  if (RenderTaskSync* sync = gRenderTaskSync.exchange(nullptr)) {
    // Mended: a sync whose build is still queued for the render thread goes
    // there too, behind its build, so the build never runs on freed memory.
    // Without a queue to hand it to, nothing will build it any more.
    if (sync->ready.load(std::memory_order_acquire) != 0 || gRenderCallQueue == nullptr ||
        QueueRenderCall(gRenderCallQueue, &ReleaseQueuedSync, reinterpret_cast<uintptr_t>(sync)) == 0)
      FreeRenderTaskSync(sync);
  }
  if (RenderTaskRequest* request = gRenderTaskRequest.exchange(nullptr)) DeleteHeapObject(request, 1);
  // The null test comes this late so that the sync and the request are torn down even without a
  // list.
  if (list == nullptr) return;
  ClearRenderTasks(list);
  if (list->job != nullptr) RenderTaskListJobDelete(list->job, 1);
  list->job = nullptr;
}

void ClearRenderTasks(RenderTaskList* list) {
  if (list == nullptr) return;
  for (int32_t i = 0; list->tasks != nullptr && i < list->taskCount; ++i) {
    if (RenderTask* task = list->tasks[i]) DeleteHeapObject(task, 1);
    // Cleared at once, so that a later task's destructor looking through the list finds null here
    // and not a deleted task.
    list->tasks[i] = nullptr;
  }
  if (list->tasks != nullptr) HeapFree(list->tasks, kAllocArray);
  list->tasks = nullptr;
  list->taskCount = 0;
}

uint32_t AppendRenderTask(RenderTaskList* list, RenderTask* task) {
  // A negative count is refused before the cast below, which would turn -1 into 4294967295.
  if (list == nullptr || list->taskCount < 0) return 0;
  const uint32_t count = uint32_t(list->taskCount);
  // The array grows by exactly one entry: with 3 tasks a block for 4 is made, 3 pointers are
  // copied and the new one goes to index 3. Until the new block exists the old array is untouched,
  // so on failure the list stays as it was and the caller keeps the task.
  auto* grown =
      static_cast<RenderTask**>(AllocHeapBlock((count + 1) * uint32_t(sizeof(RenderTask*)), kAllocArray));
  if (grown == nullptr) {
    EngineLog().error("render task list: no room to add a task");
    return 0;
  }
  for (uint32_t i = 0; i < count; ++i) grown[i] = list->tasks[i];
  grown[count] = task;
  if (list->tasks != nullptr) HeapFree(list->tasks, kAllocArray);
  // The old array is freed before this pointer is replaced, so an append must not overlap a job
  // run that reads the list.
  list->tasks = grown;
  list->taskCount = int32_t(count + 1);
  return 1;
}

RenderTask* GetPointerArrayItem(const RenderTaskList* list, int32_t index) {
  // With 4 tasks, indices 0 to 3 are valid, while -1 and 4 give null. A null entry inside the
  // range also gives null, so callers test the result.
  if (list == nullptr || list->tasks == nullptr || index < 0 || index >= list->taskCount) return nullptr;
  return list->tasks[index];
}
