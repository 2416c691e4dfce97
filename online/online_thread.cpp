/*
 * Runs a callback repeatedly on a worker thread and lets the owner end it cooperatively. Start
 * fills the object and creates the thread, whose entry function runs the loop and then clears the
 * running flag. Stop raises the request flag, waits for running to drop, then closes the handle
 * and clears the object. The lock guards the flags the two threads exchange, so it must outlive
 * the loop.
 */
#include "online/online_thread.h"

#include "online/online_data.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xthread.h"

namespace {

// The worker object of the calling thread (null on threads no OnlineThread
// started).
thread_local const OnlineThread* tCurrentWorker = nullptr;

DWORD OnlineThreadEntry(void* parameter) {
  auto* thread = static_cast<OnlineThread*>(parameter);
  tCurrentWorker = thread;
  const uint32_t code = OnlineThreadLoop(thread);
  {
    // Cleared only after the loop has returned, since Stop takes a 0 here as leave to tear the
    // object down.
    FwLockGuard guard(&thread->lock);
    thread->running = 0;
  }
  return code;
}

void ClearWords(OnlineThread* thread) {
  FwLockDtor(&thread->lock);
  thread->callback = nullptr;
  thread->context = nullptr;
  thread->stopRequested = 0;
  thread->running = 0;
  thread->created = 0;
}

}  // namespace

OnlineThread::OnlineThread() = default;

OnlineThread::~OnlineThread() = default;

uint32_t OnlineThreadStart(OnlineThread* thread, OnlineThreadCallback callback, void* context,
                           int32_t priority, uint32_t stackSize, const char* name, uint32_t interval) {
  if (name == nullptr) name = kOnlineThreadDefaultName;
  FwLockInit(&thread->lock);
  thread->callback = callback;
  thread->context = context;
  // Set before the thread exists: the worker may run at once, and a write after creation could
  // overwrite the 0 it leaves on ending.
  thread->running = 1;
  thread->created = 1;
  thread->interval = interval;
  thread->stopRequested = 0;
  DWORD id = 0;
  HANDLE handle = CreateThread(nullptr, stackSize, OnlineThreadEntry, thread, 0, &id);
  thread->threadId = id;
  // CreateThread reports failure with null, while this object marks "no handle" with
  // INVALID_HANDLE_VALUE.
  thread->handle = handle != nullptr ? handle : INVALID_HANDLE_VALUE;
  if (handle == nullptr) {
    ClearWords(thread);
    return 0;
  }
  SetThreadPriority(handle, priority);
  SetDebuggerThreadName(id, name);
  return 1;
}

void OnlineThreadRequestStop(OnlineThread* thread) {
  FwLockGuard guard(&thread->lock);
  thread->stopRequested = 1;
}

uint32_t OnlineThreadIsCreated(OnlineThread* thread) {
  FwLockGuard guard(&thread->lock);
  return thread->created;
}

uint32_t OnlineThreadIsRunning(OnlineThread* thread) {
  FwLockGuard guard(&thread->lock);
  return thread->running;
}

void OnlineThreadStop(OnlineThread* thread) {
  // Calling this from the worker would wait forever, because running drops only after its own
  // callback returns.
  if (OnlineThreadIsCreated(thread)) {
    OnlineThreadRequestStop(thread);
    while (OnlineThreadIsRunning(thread)) Sleep(1);
    if (thread->handle != INVALID_HANDLE_VALUE) CloseHandle(thread->handle);
    thread->handle = INVALID_HANDLE_VALUE;
  }
  ClearWords(thread);
}

uint32_t OnlineThreadLoop(OnlineThread* thread) {
  if (thread == nullptr || thread->callback == nullptr) return 0;
  uint32_t exitCode = 0;
  uint32_t more = 0;
  do {
    uint32_t stop = 0;
    {
      FwLockGuard guard(&thread->lock);
      stop = thread->stopRequested;
    }
    // The stop flag is only passed on; the loop ends when the callback answers 0. The callback
    // therefore runs at least once, even if stop was requested first.
    more = thread->callback(thread->context, stop, &exitCode);
    // Also sleeps after the last call, so with an interval of 50 a stop can take about 100 ms plus
    // the callback's time.
    Sleep(thread->interval);
  } while (more != 0);
  return exitCode;
}

uint32_t OnlineThreadIsCurrent(const OnlineThread* thread) {
  return thread != nullptr && tCurrentWorker == thread ? 1u : 0u;
}

void SetDebuggerThreadName(uint32_t threadId, const char* name) { SetThreadDebuggerName(threadId, name); }
