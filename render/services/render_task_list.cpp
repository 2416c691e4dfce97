#include "render/services/render_task_list.h"

#include <new>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"

std::atomic<RenderTaskList*> gRenderTaskList{nullptr};
std::atomic<RenderTaskRequest*> gRenderTaskRequest{nullptr};
std::atomic<RenderTaskSync*> gRenderTaskSync{nullptr};

RenderTaskList* CreateRenderTaskList(const RenderTaskListDescriptor* descriptor) {
  void* block = AllocHeapBlock(sizeof(RenderTaskList), kAllocObject);
  RenderTaskList* list =
      block ? RenderTaskListInit(static_cast<RenderTaskList*>(block), descriptor) : nullptr;
  if (list == nullptr) EngineLog().error("render task list: no room for the list");
  gRenderTaskList.store(list);
  return list;
}

RenderTaskList* RenderTaskListInit(RenderTaskList* list, const RenderTaskListDescriptor* descriptor) {
  if (list == nullptr) return nullptr;
  *list = RenderTaskList{0, nullptr, 0, nullptr};
  const HandlerGroup group = descriptor ? descriptor->jobGroup : 0;
  list->job = NewHeapObject<RenderTaskListJob>(group);
  if (list->job == nullptr) EngineLog().error("render task list: no room for its job; the tasks never run");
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
  }
  gRenderTaskList.store(nullptr);
}

void RenderTaskListDestroy(RenderTaskList* list) {
  if (RenderTaskSync* sync = gRenderTaskSync.exchange(nullptr)) {
    RenderTaskSyncDestroy(sync);
    sync->~RenderTaskSync();
    HeapFree(sync, kAllocObject);
  }
  if (RenderTaskRequest* request = gRenderTaskRequest.exchange(nullptr)) DeleteHeapObject(request, 1);
  if (list == nullptr) return;
  ClearRenderTasks(list);
  if (list->job != nullptr) RenderTaskListJobDelete(list->job, 1);
  list->job = nullptr;
}

void ClearRenderTasks(RenderTaskList* list) {
  if (list == nullptr) return;
  for (int32_t i = 0; list->tasks != nullptr && i < list->taskCount; ++i) {
    if (RenderTask* task = list->tasks[i]) DeleteHeapObject(task, 1);
    list->tasks[i] = nullptr;
  }
  if (list->tasks != nullptr) HeapFree(list->tasks, kAllocArray);
  list->tasks = nullptr;
  list->taskCount = 0;
}

uint32_t AppendRenderTask(RenderTaskList* list, RenderTask* task) {
  if (list == nullptr || list->taskCount < 0) return 0;
  const uint32_t count = uint32_t(list->taskCount);
  auto* grown =
      static_cast<RenderTask**>(AllocHeapBlock((count + 1) * uint32_t(sizeof(RenderTask*)), kAllocArray));
  if (grown == nullptr) {
    EngineLog().error("render task list: no room to add a task");
    return 0;
  }
  for (uint32_t i = 0; i < count; ++i) grown[i] = list->tasks[i];
  grown[count] = task;
  if (list->tasks != nullptr) HeapFree(list->tasks, kAllocArray);
  list->tasks = grown;
  list->taskCount = int32_t(count + 1);
  return 1;
}

RenderTask* GetPointerArrayItem(const RenderTaskList* list, int32_t index) {
  if (list == nullptr || list->tasks == nullptr || index < 0 || index >= list->taskCount) return nullptr;
  return list->tasks[index];
}
