#include "runtime/xapi/xevent.h"

#include <atomic>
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
    if (TryConsume()) return WAIT_OBJECT_0;
    std::unique_lock lock(mutex);
    ++sleepers;
    // A waiter that leaves without its release (time-out, completion
    // routine) leaves the event set for the next one instead.
    struct Leave {
      XEvent& event;
      ~Leave() {
        if (--event.sleepers < event.grants) {
          event.grants = event.sleepers;
          event.signalled.store(true, std::memory_order_release);
        }
      }
    } leave{*this};
    auto ready = [&] { return TakeGrant() || TryConsume(); };
    if (!alertable) {
      if (ms == INFINITE) {
        cv.wait(lock, ready);
      } else if (!cv.wait_for(lock, std::chrono::milliseconds(ms), ready)) {
        return WAIT_TIMEOUT;
      }
      return WAIT_OBJECT_0;
    }
    // Alertable: look for completion routines between short waits.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (ready()) return WAIT_OBJECT_0;
      lock.unlock();
      int ran = zorn::xapi::RunPendingApcs();
      lock.lock();
      if (ran > 0) return WAIT_IO_COMPLETION;
      if (ms != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
      cv.wait_for(lock, std::chrono::milliseconds(1), ready);
    }
  }

  void Set() {
    // Sleepers are counted under the mutex, so a waiter that has checked
    // the event is either seen here or checks again before it sleeps. The
    // wake comes after the mutex is let go: a waiter woken while it is
    // still held would only sleep again on the mutex.
    if (manualReset) {
      signalled.store(true, std::memory_order_release);
      bool wake = false;
      {
        std::lock_guard lock(mutex);
        wake = sleepers > 0;
      }
      if (wake) cv.notify_all();
      return;
    }
    // Auto-reset: a sleeping waiter is released at once, so a second set
    // releases a second waiter instead of finding the event still set.
    bool wake = false;
    {
      std::lock_guard lock(mutex);
      if (sleepers > grants) {
        ++grants;
        wake = true;
      } else {
        signalled.store(true, std::memory_order_release);
      }
    }
    if (wake) cv.notify_one();
  }

  void Reset() { signalled.store(false, std::memory_order_release); }

 private:
  // Under the mutex: a release handed to the sleepers by Set.
  bool TakeGrant() {
    if (grants == 0) return false;
    --grants;
    return true;
  }

  bool TryConsume() {
    if (manualReset) return signalled.load(std::memory_order_acquire);
    bool expected = true;
    return signalled.compare_exchange_strong(expected, false, std::memory_order_acquire);
  }

  std::mutex mutex;
  std::condition_variable cv;
  int sleepers = 0;
  int grants = 0;  // releases given to sleepers and not yet taken
  const bool manualReset;
  std::atomic<bool> signalled;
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
