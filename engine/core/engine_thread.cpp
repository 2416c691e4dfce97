#include "engine/core/engine_thread.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xevent.h"

std::atomic<int32_t> ThreadStackBudget{0};

int32_t SetThreadStackBudget(int32_t bytes) {
  ThreadStackBudget.store(bytes, std::memory_order_relaxed);
  return bytes;
}

EngineThread::EngineThread() = default;

EngineThread::EngineThread(const ThreadParams* params) { CreateThreadObject(this, params); }

EngineThread::~EngineThread() {
  if (eventHandle != nullptr) CloseHandle(eventHandle);
  eventHandle = nullptr;
  // The thread runs on; only our handle to it goes.
  if (threadHandle != nullptr) CloseHandle(threadHandle);
  threadHandle = nullptr;
}

void CreateThreadObject(EngineThread* thread, const ThreadParams* params) {
  if (params == nullptr) {
    EngineLog().error("Engine thread {} has no thread parameters; no thread is made",
                      static_cast<void*>(thread));
    return;
  }
  ThreadStackBudget.fetch_sub(static_cast<int32_t>(params->stackSize), std::memory_order_relaxed);
  DWORD id = 0;
  thread->threadHandle = CreateThread(nullptr, params->stackSize, params->entry, static_cast<void*>(thread),
                                      CREATE_SUSPENDED, &id);
  thread->threadId = id;
  // A thread that could not be created keeps CreateThread's error for the caller.
  if (thread->threadHandle != nullptr) {
    SetThreadPriority(thread->threadHandle, params->priority);
    SetThreadProcessor(thread->threadHandle, params->processor);
  }
  const DWORD createError = GetLastError();
  thread->eventHandle = CreateEvent(nullptr, FALSE, FALSE, params->eventName);
  if (thread->threadHandle == nullptr) SetLastError(createError);
}

void ResumeEngineThread(EngineThread* thread) { ResumeThread(thread->threadHandle); }

EngineThread* DeleteEngineThread(EngineThread* thread, uint32_t flags) {
  return DeleteHeapObject(thread, flags);
}
