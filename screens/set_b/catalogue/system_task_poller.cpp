/*
 * Starts one system task that writes its answer into the poller's own result word, then turns that
 * word into a state from the frame handler's Run. The task is given the word's address and the
 * destructor releases the same address, so a poller must stay where it is while its task runs.
 */
#include "screens/set_b/catalogue/system_task_poller.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"

namespace {

constexpr HandlerGroup kPollerGroup = 3;

}  // namespace

SystemTaskPoller::SystemTaskPoller() : FrameHandler(kPollerGroup, 1) {}

SystemTaskPoller::~SystemTaskPoller() { ReleaseSystemTaskResult(&result); }

void SystemTaskPoller::Run() { SystemTaskPollerRun(this); }

SystemTaskPoller* SystemTaskPollerDelete(SystemTaskPoller* p, uint32_t flags) {
  return DeleteHeapObject(p, flags);
}

void SystemTaskPollerStart(SystemTaskPoller* p, void* subject, int32_t flag) {
  if (p == nullptr) return;
  StartSystemTask(gSystemServiceHub, subject, &p->result, LastHeapIndex(), flag);
  p->state = SystemTaskPoller::kRunning;
}

void SystemTaskPollerRun(SystemTaskPoller* p) {
  if (p != nullptr && p->state == SystemTaskPoller::kRunning) SystemTaskPollerPoll(p);
}

void SystemTaskPollerPoll(SystemTaskPoller* p) {
  // A zero return leaves the state running, so the next Run polls again.
  if (CallSystemTaskManager(gSystemServiceHub) == 0) return;
  if (GetWordAFlag(gSystemServiceHub) != 0) {
    p->state = SystemTaskPoller::kFailed;
    return;
  }
  // The cast sends a negative result to default, where polling goes on.
  switch (uint32_t(p->result)) {
    case 0:
      p->state = SystemTaskPoller::kIdle;
      break;
    case 1:
    case 2:
      p->state = SystemTaskPoller::kCompleted;
      break;
    default:
      break;  // polled again next frame
  }
}
