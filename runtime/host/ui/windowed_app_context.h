// The application's UI thread: the one thread that owns windows and drawers.
// Other threads reach it only by queueing callables here.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorn::ui {

class WindowedAppContext {
 public:
  virtual ~WindowedAppContext();

  WindowedAppContext(const WindowedAppContext&) = delete;
  WindowedAppContext& operator=(const WindowedAppContext&) = delete;

  bool IsInUIThread() const;

  // Any thread. On the UI thread the callable runs at once; elsewhere it is
  // queued and the message loop is woken to run it. Dropped after the final
  // ExecutePendingFunctionsFromUIThread.
  void CallInUIThread(std::function<void()> fn);
  // Any thread, the UI thread included: always queued, never run inline, so a
  // caller may hold state the callable will touch.
  void CallInUIThreadDeferred(std::function<void()> fn);

  // UI thread only: asks the message loop to end after the current event.
  void QuitFromUIThread();
  bool HasQuitFromUIThread() const;

  // UI thread only: runs every queued callable, also those queued by the
  // callables themselves. With isFinal, later calls are refused.
  void ExecutePendingFunctionsFromUIThread(bool isFinal = false);

  // Number of queued callables (for tests and diagnostics).
  size_t PendingFunctionCount() const;

  // UI thread: handlers the message loop runs on every turn while a window is
  // open (about 60 times a second), e.g. to poll controllers. Answers an id
  // for RemoveFrameHandler.
  size_t AddFrameHandler(std::function<void()> handler);
  void RemoveFrameHandler(size_t id);
  // Runs the frame handlers once (the loop does; tests may).
  void RunFrameHandlers();

 protected:
  // Records the calling thread as the UI thread.
  WindowedAppContext();

  // Wakes the message loop from any thread so it runs the queue.
  virtual void NotifyUILoopOfPendingFunctions() = 0;
  // Makes the platform loop return; called once, on the UI thread.
  virtual void PlatformQuitFromUIThread() = 0;

 private:
  std::thread::id uiThreadId_;
  mutable std::mutex pendingMutex_;
  std::deque<std::function<void()>> pending_;  // guarded by pendingMutex_
  bool pendingClosed_ = false;                 // guarded by pendingMutex_
  std::atomic<bool> hasQuit_{false};
  struct FrameHandler {
    size_t id;
    std::function<void()> fn;
  };
  std::vector<FrameHandler> frameHandlers_;  // UI thread
  size_t nextFrameHandlerId_ = 1;
};

class SDLWindowedAppContext final : public WindowedAppContext {
 public:
  SDLWindowedAppContext();  // records the calling thread as the UI thread
  ~SDLWindowedAppContext() override;

  // Brings up SDL's video and event subsystems; false on failure.
  bool Initialize();
  // Serves window events, queued callables and presenter repaints until
  // QuitFromUIThread; answers the exit code (0).
  int RunMainMessageLoop();

  // The SDL user event number that wakes the loop (0 before Initialize).
  uint32_t wake_event_type() const { return wakeEventType_; }

 protected:
  void NotifyUILoopOfPendingFunctions() override;
  void PlatformQuitFromUIThread() override;

 private:
  std::atomic<uint32_t> wakeEventType_{0};
  bool initialized_ = false;
};

}  // namespace zorn::ui
