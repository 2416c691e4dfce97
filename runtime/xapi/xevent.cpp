#include "runtime/xapi/xevent.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/xapi/kernel_object.h"

namespace {

class XEvent : public zorn::xapi::KernelObject {
 public:
  XEvent(bool manualReset, bool initialState, std::string name)
      : manualReset(manualReset), signalled(initialState), name(std::move(name)) {}

  DWORD Wait(DWORD ms, bool alertable) override {
    std::unique_lock lock(mutex);
    auto ready = [&] { return signalled; };
    if (!alertable) {
      if (ms == INFINITE) {
        cv.wait(lock, ready);
      } else if (!cv.wait_for(lock, std::chrono::milliseconds(ms), ready)) {
        return WAIT_TIMEOUT;
      }
      Consume();
      return WAIT_OBJECT_0;
    }
    // Alertable: look for completion routines between short waits.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (signalled) {
        Consume();
        return WAIT_OBJECT_0;
      }
      lock.unlock();
      int ran = zorn::xapi::RunPendingApcs();
      lock.lock();
      if (ran > 0) return WAIT_IO_COMPLETION;
      if (ms != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
      cv.wait_for(lock, std::chrono::milliseconds(1), ready);
    }
  }

  void Set() {
    std::lock_guard lock(mutex);
    signalled = true;
    if (manualReset) {
      cv.notify_all();
    } else {
      cv.notify_one();
    }
  }

  void Reset() {
    std::lock_guard lock(mutex);
    signalled = false;
  }

 private:
  void Consume() {
    if (!manualReset) signalled = false;
  }

  std::mutex mutex;
  std::condition_variable cv;
  const bool manualReset;
  bool signalled;
  const std::string name;
};

}  // namespace

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char* name) {
  return zorn::xapi::InsertHandle(
      std::make_shared<XEvent>(manualReset != FALSE, initialState != FALSE, name != nullptr ? name : ""));
}

BOOL SetEvent(HANDLE event) {
  auto object = zorn::xapi::LookupHandleAs<XEvent>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto object = zorn::xapi::LookupHandleAs<XEvent>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Reset();
  return TRUE;
}

DWORD WaitForSingleObjectEx(HANDLE handle, DWORD ms, BOOL alertable) {
  auto object = zorn::xapi::LookupHandle(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->Wait(ms, alertable != FALSE);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) { return WaitForSingleObjectEx(handle, ms, FALSE); }
