#include "match/cmif_manager.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/core/thread_update_queue.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"

CmifManagerThread* CmifManager = nullptr;

void CmifKickHandler::Run() { CmifManagerKick(owner_); }
void CmifJoinHandler::Run() { CmifManagerJoin(owner_); }

CmifManagerThread::CmifManagerThread(const ThreadParams* params) : kickHandler(this), joinHandler(this) {
  if (params == nullptr) {
    EngineLog().error("CMIF manager thread has no thread parameters; no thread is made");
  } else {
    // The worker always runs the manager's own loop: its argument is the manager.
    ThreadParams p = *params;
    p.entry = &CmifWorkerLoop;
    CreateThreadObject(this, &p);
  }
  startEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  doneEvent = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  CmifManager = this;
}

CmifManagerThread::~CmifManagerThread() {
  stopRequested.store(1, std::memory_order_release);
  if (threadHandle != nullptr) {
    // A worker never resumed is let run so that it can see the stop.
    ResumeThread(threadHandle);
    SetEvent(startEvent);
    WaitForSingleObject(threadHandle, INFINITE);
  }
  CloseHandle(doneEvent);
  CloseHandle(startEvent);
  doneEvent = nullptr;
  startEvent = nullptr;
  if (CmifManager == this) CmifManager = nullptr;
  // The handlers leave the dispatcher, then the thread base closes its handles.
}

void CmifManagerKick(CmifManagerThread* manager) {
  ResetEvent(manager->doneEvent);
  SetEvent(manager->startEvent);
}

void CmifManagerJoin(CmifManagerThread* manager) { WaitForSingleObject(manager->doneEvent, INFINITE); }

DWORD CmifWorkerLoop(void* manager) {
  RegisterHeapThread(GetCurrentThreadId());
  CmifWorkerRun(static_cast<CmifManagerThread*>(static_cast<EngineThread*>(manager)));
  return 0;
}

void CmifWorkerRun(CmifManagerThread* manager) {
  SetThreadHeap(0);
  // Handlers built by a pass wait here for the game thread's next merge.
  ThreadUpdateQueue* queue = NewHeapObject<ThreadUpdateQueue>(1u);
  for (;;) {
    WaitForSingleObject(manager->startEvent, INFINITE);
    if (manager->stopRequested.load(std::memory_order_acquire) != 0) break;
    // No actor carries a 'CMIF' task yet: the pass steps nothing.
    SetEvent(manager->doneEvent);
  }
  // A join still waiting must not hang on a worker that has gone.
  SetEvent(manager->doneEvent);
  DeleteThreadUpdateQueue(queue, 1);
}

CmifManagerThread* DeleteCmifManagerThread(CmifManagerThread* manager, uint32_t flags) {
  return DeleteHeapObject(manager, flags);
}
