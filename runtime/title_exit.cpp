#include "runtime/title_exit.h"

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
};

ExitState& state() {
  static ExitState* s = new ExitState();  // used up to the hard exit
  return *s;
}

}  // namespace

void RequestTitleExit() { state().requested.store(true); }

void AttachTitleExit() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().attached = true;
}

bool TitleExitRequested() { return state().requested.load(); }

void MarkTitleExitReady() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().done = true;
  state().ready.notify_all();
}

bool WaitForTitleExit(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(state().mutex);
  return state().ready.wait_for(lock, timeout, [] { return !state().attached || state().done; });
}

void ResetTitleExitForTests() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().requested.store(false);
  state().attached = false;
  state().done = false;
}

}  // namespace zorn
