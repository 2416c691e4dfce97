#include "runtime/xobject.h"

#include <chrono>
#include <exception>

#include "runtime/logging.h"

namespace zorn {

void XObject::Release() {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

uint32_t XObject::Wait(uint32_t, uint32_t, uint32_t, const uint64_t* timeout) {
  std::unique_lock<std::mutex> lock(waitMutex_);
  if (!timeout) {
    waitCv_.wait(lock, [this] { return IsSignalled(); });
    return 0;
  }
  auto limit = std::chrono::microseconds(*timeout / 10);
  return waitCv_.wait_for(lock, limit, [this] { return IsSignalled(); }) ? 0 : 0x102;
}

void XObject::NotifyWaiters() { waitCv_.notify_all(); }

XThread::XThread(std::string name, PPCFunc* entry, uint8_t* guestBase, PPCContext initial)
    : name_(std::move(name)), entry_(entry), guestBase_(guestBase), context_(initial) {}

XThread::~XThread() {
  if (!thread_.joinable()) return;
  // The last reference may be dropped by the thread itself.
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

uint32_t XThread::Resume() {
  {
    std::lock_guard<std::mutex> lock(waitMutex_);
    if (started_) return 0;
    started_ = true;
    Retain();  // the running thread keeps the object alive
    try {
      thread_ = std::thread([this] { Body(); });
      return 1;
    } catch (const std::exception& e) {
      // The host refused the thread: it ends without running, so that
      // whoever waits for it wakes up and sees why.
      ZORN_LOG(RegisterLogCategory("runtime"), spdlog::level::err, "Cannot start the thread '{}': {}", name_,
               e.what());
      ended_ = true;
      exitCode_ = kStartFailedExitCode;
    }
  }
  NotifyWaiters();
  Release();
  return 1;
}

bool XThread::IsEnded() const {
  std::lock_guard<std::mutex> lock(waitMutex_);
  return ended_;
}

uint32_t XThread::exit_code() const {
  std::lock_guard<std::mutex> lock(waitMutex_);
  return exitCode_;
}

void XThread::Body() {
  if (entry_) entry_(context_, guestBase_);
  {
    std::lock_guard<std::mutex> lock(waitMutex_);
    ended_ = true;
    exitCode_ = static_cast<uint32_t>(context_.r[3].u64);
  }
  NotifyWaiters();
  Release();
}

}  // namespace zorn
