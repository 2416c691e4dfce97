// The render task list: render tasks that run only when game code asks for
// them. A job handler (RenderTaskListJob) runs on a job worker every frame;
// in a frame in which the request word is set it records a copy of the
// current frame into the capture texture of the sync object, runs every
// task once and clears the request. The capture texture and the render
// item that shows it are built on the render thread (RenderTaskSync).
// Creating the list creates the request and sync objects; destroying it
// destroys them. The scene load makes the list (its match counters' reset)
// and the match's release destroys it. The list has no lock: tasks are added and removed on the
// game thread while the job does not run them.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

// A task of the list: deleted through its destructor (deleting form with
// 1), run through Run.
class RenderTask {
 public:
  virtual ~RenderTask() = default;
  virtual void Run() = 0;
};

// The job handler that runs the tasks; no fields of its own.
class RenderTaskListJob : public JobHandler {
 public:
  // RenderTaskListJobInit: the job handler part in group, enabled.
  explicit RenderTaskListJob(HandlerGroup group) : JobHandler(group, 1) {}
  // RunRenderTaskListJob.
  void Run() override;
};

struct RenderTaskList {
  uint32_t reserved;
  RenderTask** tasks;  // array kind, or null; entries may be null
  int32_t taskCount;
  RenderTaskListJob* job;
};

// The list's descriptor: its first word is the job handler group.
struct RenderTaskListDescriptor {
  HandlerGroup jobGroup;
};

// One word: non-zero asks the job to run the tasks once. Set by game code,
// taken by the job (an atomic exchange, so a request set while the tasks
// run is kept for the next frame).
struct RenderTaskRequest {
  std::atomic<uint32_t> word{0};
};

// The capture sync: the display-sized texture the frame is copied into and
// the render item that holds it for drawing code. ready (release/acquire)
// says both exist; until then the job neither copies nor runs the tasks.
struct RenderTaskSync {
  d3d::Texture* captureTexture;  // null until built
  HandleRef itemHandle;
  std::atomic<uint32_t> ready{0};
};

// The globals; each null while absent.
extern std::atomic<RenderTaskList*> gRenderTaskList;
extern std::atomic<RenderTaskRequest*> gRenderTaskRequest;
extern std::atomic<RenderTaskSync*> gRenderTaskSync;

// Allocates the list (kind 1, by bytes or units as the thread's heap mode
// says), RenderTaskListInit, publishes it (null when the heap has no room).
// Mended: a list that still exists is destroyed first.
RenderTaskList* CreateRenderTaskList(const RenderTaskListDescriptor* descriptor);
// The four words 0, the job (null when the heap has no room: the tasks
// never run then), CreateRenderTaskRequest, CreateRenderTaskSync.
RenderTaskList* RenderTaskListInit(RenderTaskList* list, const RenderTaskListDescriptor* descriptor);
void CreateRenderTaskRequest();
void CreateRenderTaskSync();
// When the list exists: RenderTaskListDestroy and free; the global is null
// afterwards in every case.
void DestroyRenderTaskList();
// The sync (RenderTaskSyncDestroy, freed; a sync whose build is still
// queued is freed on the render thread after it) and the request, each
// global then null; ClearRenderTasks; the job deleted.
void RenderTaskListDestroy(RenderTaskList* list);
// Deletes every non-null task in index order, frees the array and clears
// array and count.
void ClearRenderTasks(RenderTaskList* list);
// Appends a task, growing the array (kind 2) by one. Answers 1, or 0 when
// the heap has no room (the task is not added).
uint32_t AppendRenderTask(RenderTaskList* list, RenderTask* task);
// Entry index of the array that is the object's second word; null for an
// index outside the count.
RenderTask* GetPointerArrayItem(const RenderTaskList* list, int32_t index);

// The job's run, on a job worker: nothing while the request is absent or
// 0, or (mended) while the sync is absent or not ready -- the request then
// waits; otherwise the request is taken (exchanged for 0), the current
// frame resolved into the capture texture (type 53, no rectangle, flags 0)
// and every task run in index order.
void RunRenderTaskListJob(RenderTaskListJob* job);
// Constructs the job in memory of sizeof(RenderTaskListJob) bytes.
RenderTaskListJob* RenderTaskListJobInit(void* memory, HandlerGroup group);
// The deleting destructor: bit 0 of flags frees the job.
RenderTaskListJob* RenderTaskListJobDelete(RenderTaskListJob* job, uint32_t flags);

// Clears the handle and ready, then queues RenderTaskSyncCallback for the
// sync on the render call queue's immediate list.
RenderTaskSync* RenderTaskSyncInit(void* memory);
// Render thread: BuildRenderTaskSync, then waits (one millisecond at a
// time) until ready.
void RenderTaskSyncCallback(uintptr_t sync);
// Render thread, on the last heap: a display-sized texture (one level,
// usage 1, the capture format, pool 0, a texture resource) into
// captureTexture; a render item registered in the render-item array into
// itemHandle and handed the texture with the display size; ready 1.
void BuildRenderTaskSync(RenderTaskSync* sync);
// Hands the capture texture to the deferred release queue's 2D list and
// destroys the render item; the caller frees the sync.
void RenderTaskSyncDestroy(RenderTaskSync* sync);
