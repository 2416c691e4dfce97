// The application's UI thread: the one thread that owns windows and drawers.
// Other threads reach it only by queueing callables here.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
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

  // UI thread only: asks the message loop to end after the current event;
  // the loop answers exitCode. Only the first call counts.
  void QuitFromUIThread(int exitCode = 0);
  bool HasQuitFromUIThread() const;
  // The exit code the first QuitFromUIThread gave (0 before).
  int quit_exit_code() const { return quitExitCode_.load(); }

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

  // Any thread: the open windows are to be repainted (a new guest frame, an
  // overlay that changed, a window shown again). The message loop paints
  // as soon as it is asked (as its pace allows), or while an overlay draws
  // every frame, and otherwise sleeps; requests that come before the paint
  // are served by one paint.
  void RequestRepaint();
  // UI thread: takes the pending request (true when there was one).
  bool TakeRepaintRequest();
  bool repaint_requested() const { return repaintRequested_.load(); }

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
  std::atomic<bool> repaintRequested_{false};
  std::atomic<int> quitExitCode_{0};
  struct FrameHandler {
    size_t id;
    std::function<void()> fn;
  };
  std::vector<FrameHandler> frameHandlers_;  // UI thread
  size_t nextFrameHandlerId_ = 1;
};

// How often the message loop may repaint its windows: at most `frameLimit`
// times a second (the frame_limit flag); 0 or less sets no limit of its
// own, and the windows are repainted at most once per console refresh (60
// a second), which shows every frame the title presents.
std::chrono::microseconds WindowPaintInterval(int32_t frameLimit);

// The pace of the message loop's paints: at most one per interval on
// average, each as soon as it is asked for while the paints keep to that
// (a frame presented a little early after a late one is painted at once,
// not held for a slot), never more than kPaintBurst in one interval.
class PaintPace {
 public:
  static constexpr int kPaintBurst = 2;
  using Clock = std::chrono::steady_clock;
  // When a paint asked for at `now` may come: `now`, or later when the
  // paints before came faster than the interval.
  Clock::time_point NextAllowed(Clock::time_point now, std::chrono::microseconds interval) const;
  // A paint at `now`.
  void Spend(Clock::time_point now, std::chrono::microseconds interval);

 private:
  Clock::time_point due_{};  // when the paints spent so far are paid for
};

// What the message loop knows at a turn, for its two choices below: an
// event (a key, the sound device's, a window's) or a queued call wakes it
// whatever they say, and paints nothing unless a paint is due.
struct PaintLoopState {
  bool windowOpen = false;
  bool repaintAsked = false;                 // a repaint requested (a presented frame, a window change)
  bool wantsFrames = false;                  // an overlay that draws every frame is open
  PaintPace::Clock::time_point nextFrame{};  // the frame handlers' next turn
  PaintPace::Clock::time_point lastPaint{};
};
// Whether the loop paints at `now`: a repaint asked for, or an overlay's
// frame due, and the pace allowing it.
bool PaintLoopPaintsNow(const PaintLoopState& state, const PaintPace& pace, PaintPace::Clock::time_point now,
                        std::chrono::microseconds interval);
// When the loop's sleep ends at the latest: the frame handlers' turn, or
// sooner the paint that comes due; none (only an event ends it) without a
// window.
std::optional<PaintPace::Clock::time_point> PaintLoopWakeAt(const PaintLoopState& state,
                                                            const PaintPace& pace,
                                                            PaintPace::Clock::time_point now,
                                                            std::chrono::microseconds interval);

class SDLWindowedAppContext final : public WindowedAppContext {
 public:
  SDLWindowedAppContext();  // records the calling thread as the UI thread
  ~SDLWindowedAppContext() override;

  // Brings up SDL's video and event subsystems; false on failure, with the
  // reason in initialize_error().
  bool Initialize();
  // Why Initialize failed (SDL's own text, which names a video driver it
  // could not start); empty after a success.
  const std::string& initialize_error() const { return initializeError_; }
  // Serves window events, queued callables and presenter repaints until
  // QuitFromUIThread; answers the exit code that call gave. The frame
  // handlers run about 60 times a second while a window is open, and at
  // once when a game controller's state changes. A window is repainted as
  // soon as a repaint is requested (RequestRepaint), or one interval after
  // its last paint while one of its overlays draws every frame, at the pace
  // WindowPaintInterval of the frame_limit flag (read every turn) allows
  // (PaintPace); between them the loop sleeps in SDL's wait. Before each
  // paint it reports how long it slept and worked since the last one
  // (ReportPaintLoopTimes).
  int RunMainMessageLoop();

  // The SDL user event number that wakes the loop (0 before Initialize).
  uint32_t wake_event_type() const { return wakeEventType_; }

 protected:
  void NotifyUILoopOfPendingFunctions() override;
  void PlatformQuitFromUIThread() override;

 private:
  std::atomic<uint32_t> wakeEventType_{0};
  bool initialized_ = false;
  std::string initializeError_;
};

}  // namespace zorn::ui
