/*
 * One worker thread takes callables from a queue that Post fills; mutex_ guards the queue and both
 * state marks.
 */
#include "runtime/function_dispatcher.h"

namespace zorn {

// thread_ is declared last, so everything Run uses is built before it starts.
FunctionDispatcher::FunctionDispatcher() : thread_([this] { Run(); }) {}

FunctionDispatcher::~FunctionDispatcher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void FunctionDispatcher::Post(std::function<void()> fn) {
  if (!fn) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  cv_.notify_all();
}

void FunctionDispatcher::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The queue empties before its last callable ends, hence running_; a callable that calls Drain
  // waits forever.
  idleCv_.wait(lock, [this] { return queue_.empty() && !running_; });
}

void FunctionDispatcher::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping with nothing left
    std::function<void()> fn = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    // Unlocked, so fn may itself call Post.
    lock.unlock();
    fn();
    lock.lock();
    running_ = false;
    if (queue_.empty()) idleCv_.notify_all();
  }
  idleCv_.notify_all();
}

}  // namespace zorn
