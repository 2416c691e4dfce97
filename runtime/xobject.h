// Reference-counted runtime objects and the guest threads of the title.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "runtime/ppc_context.h"

namespace zorn {

class XObject {
 public:
  XObject() = default;
  XObject(const XObject&) = delete;
  XObject& operator=(const XObject&) = delete;

  void Retain() { refs_.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the last one destroys the object.
  void Release();

  // Waits until the object is signalled. A null timeout waits without limit;
  // otherwise *timeout is in 100 ns units (0: poll). Answers 0 when
  // signalled, 0x102 (time-out) otherwise.
  virtual uint32_t Wait(uint32_t waitReason, uint32_t processorMode, uint32_t alertable,
                        const uint64_t* timeout);

 protected:
  virtual ~XObject() = default;
  virtual bool IsSignalled() const { return false; }
  // Derived objects call this after changing their signalled state.
  void NotifyWaiters();

  mutable std::mutex waitMutex_;
  std::condition_variable waitCv_;

 private:
  std::atomic<int32_t> refs_{1};
};

// Holds one reference; move-only. reset() releases it.
template <typename T>
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(T* adopted) : object_(adopted) {}
  ObjectRef(ObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ObjectRef& operator=(ObjectRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  ~ObjectRef() { reset(); }
  static ObjectRef Share(T* object) {
    if (object) object->Retain();
    return ObjectRef(object);
  }
  void reset() {
    if (T* o = std::exchange(object_, nullptr)) o->Release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// A guest thread: runs a host function standing for a guest routine on its
// own host thread. Created suspended; signalled when the routine returns.
class XThread final : public XObject {
 public:
  XThread(std::string name, PPCFunc* entry, uint8_t* guestBase, PPCContext initial = {});

  // Starts a suspended thread; answers the previous suspend count (0 when
  // it was already running). When the host cannot make the thread, it ends
  // at once with kStartFailedExitCode (waiters wake) and Resume answers 1.
  uint32_t Resume();
  bool IsEnded() const;
  const std::string& name() const { return name_; }
  // After the end: the routine's result (the low 32 bits of r3), or
  // kStartFailedExitCode; 0 before.
  uint32_t exit_code() const;

  static constexpr uint32_t kStartFailedExitCode = 0xFFFFFFFFu;

 protected:
  ~XThread() override;
  bool IsSignalled() const override { return ended_; }

 private:
  void Body();
  std::string name_;
  PPCFunc* entry_;
  uint8_t* guestBase_;
  PPCContext context_;
  bool started_ = false;   // guarded by waitMutex_
  bool ended_ = false;     // guarded by waitMutex_
  uint32_t exitCode_ = 0;  // guarded by waitMutex_
  std::thread thread_;
};

}  // namespace zorn
