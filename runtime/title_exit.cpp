/*
 * Carries the close handshake between the shell and the title through one process-wide state. The
 * request is an atomic flag that can be polled without a lock; the rest is guarded by one mutex,
 * and a condition variable wakes the waiting side when the title is done or asks for more time.
 * The title must attach before a wait begins, or that wait ends at once.
 */
#include "runtime/title_exit.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zorn {
namespace {

struct ExitState {
  std::atomic<bool> requested{false};
  std::mutex mutex;
  std::condition_variable ready;
  bool attached = false;
  bool done = false;
  std::chrono::milliseconds extension{0};
  bool bounded = false;
  std::chrono::steady_clock::time_point closeDeadline{};
};

// Never deleted, so no static destructor can take the mutex away from a thread that still uses it.
ExitState& State() {
  static ExitState* s = new ExitState();  // used up to the hard exit
  return *s;
}

}  // namespace

void RequestTitleExit() { State().requested.store(true); }

void AttachTitleExit() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().attached = true;
}

bool TitleExitRequested() { return State().requested.load(); }

void MarkTitleExitReady() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().done = true;
  State().ready.notify_all();
}

void ExtendTitleExitWait(std::chrono::milliseconds extra) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().extension += extra;
  State().ready.notify_all();
}

void BoundTitleCloseWait(std::chrono::milliseconds bound) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // The first bound stands: a later call does not move the deadline.
  if (State().bounded) return;
  State().bounded = true;
  State().closeDeadline = std::chrono::steady_clock::now() + bound;
}

std::chrono::milliseconds StorageWaitAtExit(std::chrono::milliseconds usual) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().bounded) return usual;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(State().closeDeadline -
                                                                          std::chrono::steady_clock::now());
  // With a usual wait of 5000 ms, 1200 ms left gives 1200, 9000 left gives 5000, and a deadline
  // passed 300 ms ago gives 0.
  return std::clamp(left, std::chrono::milliseconds(0), usual);
}

bool WaitForTitleExit(std::chrono::milliseconds timeout, const std::function<void()>& meanwhile,
                      std::chrono::milliseconds every) {
  const auto start = std::chrono::steady_clock::now();
  auto ended = [] { return !State().attached || State().done; };
  std::unique_lock<std::mutex> lock(State().mutex);
  for (;;) {
    // Worked out anew on each pass, since the extension may have grown: a timeout of 1000 ms with
    // 500 ms added ends 1500 ms after the start.
    const auto deadline = start + timeout + State().extension;
    const auto now = std::chrono::steady_clock::now();
    if (ended()) return true;
    if (now >= deadline) return false;
    const auto until = meanwhile ? std::min(deadline, now + every) : deadline;
    // An extension wakes the wait, which then looks at its deadline again.
    const auto extension = State().extension;
    State().ready.wait_until(lock, until, [&] { return ended() || State().extension != extension; });
    if (ended()) return true;
    if (meanwhile) {
      // The callback runs without the lock, or one that marks the title ready or extends the wait
      // would deadlock.
      lock.unlock();
      meanwhile();
      lock.lock();
    }
  }
}

void ResetTitleExitForTests() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().requested.store(false);
  State().attached = false;
  State().done = false;
  State().extension = std::chrono::milliseconds(0);
  State().bounded = false;
}

}  // namespace zorn
