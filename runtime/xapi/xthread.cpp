#include "runtime/xapi/xthread.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "runtime/xapi/kernel_object.h"

namespace {

// Thrown by ExitThread and caught at the bottom of the thread, so that the
// thread's stack unwinds like a return from its entry function.
struct ThreadExitRequest {
  DWORD exitCode;
};

class XThread : public zorn::xapi::KernelObject {
 public:
  DWORD Wait(DWORD ms, bool alertable) override {
    std::unique_lock lock(mutex);
    auto done = [&] { return ended; };
    if (!alertable) {
      if (ms == INFINITE) {
        cv.wait(lock, done);
        return WAIT_OBJECT_0;
      }
      return cv.wait_for(lock, std::chrono::milliseconds(ms), done) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    // Alertable: look for completion routines between short waits.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (ended) return WAIT_OBJECT_0;
      lock.unlock();
      int ran = zorn::xapi::RunPendingApcs();
      lock.lock();
      if (ran > 0) return WAIT_IO_COMPLETION;
      if (ms != INFINITE && std::chrono::steady_clock::now() >= deadline)
        return ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
      cv.wait_for(lock, std::chrono::milliseconds(1), done);
    }
  }

  std::mutex mutex;
  std::condition_variable cv;
  uint32_t suspendCount = 0;
  uint32_t id = 0;
  bool idReady = false;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  int priority = THREAD_PRIORITY_NORMAL;
  DWORD processor = 0;
};

// Read by every command record a drawing thread writes: kept where a read
// is one load, not a call into the dynamic loader (the library is loaded
// with the program, never opened later).
thread_local void* tLocalWord __attribute__((tls_model("initial-exec"))) = nullptr;

// Runs entry(parameter) on a new detached host thread once the thread's
// suspend count is 0. Throws what std::thread throws when the host refuses.
void StartHostThread(const std::shared_ptr<XThread>& thread, LPTHREAD_START_ROUTINE entry, void* parameter) {
  std::thread([thread, entry, parameter] {
    uint32_t id = zorn::xapi::CurrentThreadId();
    {
      std::unique_lock lock(thread->mutex);
      thread->id = id;
      thread->idReady = true;
      thread->cv.notify_all();
      thread->cv.wait(lock, [&] { return thread->suspendCount == 0; });
    }
    DWORD code = 0;
    try {
      code = entry(parameter);
    } catch (const ThreadExitRequest& request) {
      code = request.exitCode;
    }
    std::lock_guard lock(thread->mutex);
    thread->ended = true;
    thread->exitCode = code;
    thread->cv.notify_all();
  }).detach();
}

}  // namespace

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE entry, void* parameter, DWORD flags,
                    DWORD* threadId) {
  if (entry == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (DWORD error = zorn::xapi::TakeInjectedError("CreateThread")) {
    SetLastError(error);
    return nullptr;
  }
  auto thread = std::make_shared<XThread>();
  thread->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  // The host may refuse a thread (no memory or address space for its stack,
  // a thread limit): the caller gets the console's answer, a null handle.
  try {
    StartHostThread(thread, entry, parameter);
  } catch (const std::system_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  {
    std::unique_lock lock(thread->mutex);
    thread->cv.wait(lock, [&] { return thread->idReady; });
    if (threadId != nullptr) *threadId = thread->id;
  }
  return zorn::xapi::InsertHandle(thread);
}

DWORD ResumeThread(HANDLE handle) {
  auto thread = zorn::xapi::LookupHandleAs<XThread>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0xFFFFFFFFu;
  }
  std::lock_guard lock(thread->mutex);
  DWORD previous = thread->suspendCount;
  if (thread->suspendCount > 0 && --thread->suspendCount == 0) thread->cv.notify_all();
  return previous;
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
  auto thread = zorn::xapi::LookupHandleAs<XThread>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(thread->mutex);
  thread->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE handle) {
  auto thread = zorn::xapi::LookupHandleAs<XThread>(handle);
  if (!thread) return THREAD_PRIORITY_NORMAL;
  std::lock_guard lock(thread->mutex);
  return thread->priority;
}

DWORD SetThreadProcessor(HANDLE handle, DWORD processor) {
  auto thread = zorn::xapi::LookupHandleAs<XThread>(handle);
  if (!thread || processor >= kHardwareThreadCount) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0xFFFFFFFFu;
  }
  std::lock_guard lock(thread->mutex);
  DWORD previous = thread->processor;
  thread->processor = processor;
  return previous;
}

DWORD GetThreadProcessor(HANDLE handle) {
  auto thread = zorn::xapi::LookupHandleAs<XThread>(handle);
  if (!thread) return 0xFFFFFFFFu;
  std::lock_guard lock(thread->mutex);
  return thread->processor;
}

void ExitThread(DWORD exitCode) { throw ThreadExitRequest{exitCode}; }

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
  auto thread = zorn::xapi::LookupHandleAs<XThread>(handle);
  if (!thread || exitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(thread->mutex);
  *exitCode = thread->exitCode;
  return TRUE;
}

DWORD GetCurrentThreadId() { return zorn::xapi::CurrentThreadId(); }

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

DWORD SleepEx(DWORD ms, BOOL alertable) {
  if (!alertable) {
    Sleep(ms);
    return 0;
  }
  // Routines already queued run at once; otherwise wait for one or the time.
  if (zorn::xapi::RunPendingApcs() > 0) return WAIT_IO_COMPLETION;
  return zorn::xapi::WaitForApcs(ms) > 0 ? WAIT_IO_COMPLETION : 0;
}

void* GetThreadLocalWord() { return tLocalWord; }
void SetThreadLocalWord(void* value) { tLocalWord = value; }

namespace {

std::mutex& ThreadNameMutex() {
  static std::mutex m;
  return m;
}
std::map<DWORD, std::string>& ThreadNames() {
  static std::map<DWORD, std::string> names;
  return names;
}

}  // namespace

void SetThreadDebuggerName(DWORD threadId, const char* name) {
  if (name == nullptr) return;
  {
    std::lock_guard lock(ThreadNameMutex());
    ThreadNames()[threadId] = name;
  }
#if defined(__linux__)
  if (threadId == GetCurrentThreadId()) {
    char shortName[16] = {};
    std::strncpy(shortName, name, sizeof shortName - 1);
    pthread_setname_np(pthread_self(), shortName);
  }
#endif
}

namespace zorn::xapi {

std::string ThreadDebuggerName(DWORD threadId) {
  std::lock_guard lock(ThreadNameMutex());
  auto it = ThreadNames().find(threadId);
  return it != ThreadNames().end() ? it->second : std::string();
}

}  // namespace zorn::xapi
