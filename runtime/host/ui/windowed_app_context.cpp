/*
 * Hands work from any thread to one UI thread and decides when that thread's message loop paints
 * and sleeps. Callables go into a mutex-guarded queue, a virtual hook wakes the loop, and the UI
 * thread drains the queue in order. Repaint requests collapse into one atomic flag, and frame
 * handlers are plain UI-thread state without a lock. The pacing functions read no clock: the
 * caller passes the time and the interval, and a paint counts against the pace only once Spend is
 * told of it.
 */
#include "runtime/host/ui/windowed_app_context.h"

#include <algorithm>
#include <utility>

namespace zorn::ui {

WindowedAppContext::WindowedAppContext() : uiThreadId_(std::this_thread::get_id()) {}

WindowedAppContext::~WindowedAppContext() = default;

bool WindowedAppContext::IsInUIThread() const { return std::this_thread::get_id() == uiThreadId_; }

void WindowedAppContext::CallInUIThread(std::function<void()> fn) {
  if (!fn) {
    return;
  }
  if (IsInUIThread()) {
    fn();
    return;
  }
  CallInUIThreadDeferred(std::move(fn));
}

void WindowedAppContext::CallInUIThreadDeferred(std::function<void()> fn) {
  if (!fn) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    // Checked under the same lock as the push, so nothing can slip into the queue after the final
    // drain has closed it.
    if (pendingClosed_) {
      return;
    }
    pending_.push_back(std::move(fn));
  }
  NotifyUILoopOfPendingFunctions();
}

void WindowedAppContext::QuitFromUIThread(int exitCode) {
  if (hasQuit_.exchange(true)) {
    return;
  }
  // Stored before the platform hook, so a loop that returns because of the hook finds the code
  // already set.
  quitExitCode_.store(exitCode);
  PlatformQuitFromUIThread();
}

bool WindowedAppContext::HasQuitFromUIThread() const { return hasQuit_.load(); }

void WindowedAppContext::ExecutePendingFunctionsFromUIThread(bool isFinal) {
  if (!IsInUIThread()) {
    return;  // the callables belong to the UI thread
  }
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(pendingMutex_);
      if (pending_.empty()) {
        if (isFinal) {
          // Closed in the same locked section that found the queue empty: callables queued by the
          // last callables still run, and none is left behind.
          pendingClosed_ = true;
        }
        return;
      }
      // Taken out of the queue before it runs, with the lock released, so the callable may queue
      // more work without deadlocking on pendingMutex_.
      fn = std::move(pending_.front());
      pending_.pop_front();
    }
    fn();
  }
}

size_t WindowedAppContext::PendingFunctionCount() const {
  std::lock_guard<std::mutex> lock(pendingMutex_);
  return pending_.size();
}

size_t WindowedAppContext::AddFrameHandler(std::function<void()> handler) {
  // Ids only grow, so removing a stale id cannot hit a newer handler.
  size_t id = nextFrameHandlerId_++;
  frameHandlers_.push_back({id, std::move(handler)});
  return id;
}

void WindowedAppContext::RemoveFrameHandler(size_t id) {
  std::erase_if(frameHandlers_, [id](const FrameHandler& h) { return h.id == id; });
}

void WindowedAppContext::RunFrameHandlers() {
  // A handler may add or remove handlers: run a snapshot of the ids.
  std::vector<size_t> ids;
  ids.reserve(frameHandlers_.size());
  for (const auto& h : frameHandlers_) {
    ids.push_back(h.id);
  }
  for (size_t id : ids) {
    // Looked up again for each id: a handler removed earlier in this turn is skipped, and one
    // added in this turn waits for the next.
    auto it = std::find_if(frameHandlers_.begin(), frameHandlers_.end(),
                           [id](const FrameHandler& h) { return h.id == id; });
    if (it != frameHandlers_.end()) {
      // A copy, because the handler may remove itself or add others, which would destroy or move
      // the stored function while it runs.
      auto fn = it->fn;
      fn();
    }
  }
}

void WindowedAppContext::RequestRepaint() {
  // Only the first request since the last paint wakes the loop.
  if (!repaintRequested_.exchange(true) && !IsInUIThread()) {
    NotifyUILoopOfPendingFunctions();
  }
}

bool WindowedAppContext::TakeRepaintRequest() { return repaintRequested_.exchange(false); }

// With a burst of 2, an interval of 16 ms and due_ at 40 ms, the earliest paint is at 24 ms: asked
// at 20 the answer is 24, asked at 30 it is 30.
PaintPace::Clock::time_point PaintPace::NextAllowed(Clock::time_point now,
                                                    std::chrono::microseconds interval) const {
  // Up to kPaintBurst - 1 intervals ahead of the average pace is allowed.
  const Clock::time_point earliest = due_ - interval * (kPaintBurst - 1);
  return std::max(now, earliest);
}

void PaintPace::Spend(Clock::time_point now, std::chrono::microseconds interval) {
  // Starting from now when due_ has passed keeps idle time from building up credit for a longer
  // burst. Paints at 0 and 1 ms with a 16 ms interval move due_ to 16, then 32.
  due_ = std::max(due_, now) + interval;
}

bool PaintLoopPaintsNow(const PaintLoopState& state, const PaintPace& pace, PaintPace::Clock::time_point now,
                        std::chrono::microseconds interval) {
  if (!state.windowOpen) return false;
  const bool wanted = state.repaintAsked || (state.wantsFrames && now >= state.lastPaint + interval);
  return wanted && pace.NextAllowed(now, interval) <= now;
}

std::optional<PaintPace::Clock::time_point> PaintLoopWakeAt(const PaintLoopState& state,
                                                            const PaintPace& pace,
                                                            PaintPace::Clock::time_point now,
                                                            std::chrono::microseconds interval) {
  if (!state.windowOpen) return std::nullopt;
  PaintPace::Clock::time_point deadline = state.nextFrame;
  if (state.repaintAsked) {
    deadline = std::min(deadline, pace.NextAllowed(now, interval));
  } else if (state.wantsFrames) {
    // Asks for the pace at the moment the overlay's frame comes due, so the loop does not wake
    // before PaintLoopPaintsNow would agree to paint.
    deadline = std::min(deadline, pace.NextAllowed(std::max(now, state.lastPaint + interval), interval));
  }
  return deadline;
}

}  // namespace zorn::ui
