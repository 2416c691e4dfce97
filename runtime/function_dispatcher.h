// Runs posted callables in order on one thread of the runtime (audio
// callbacks and other work that must not run on the caller's thread).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zorn {

class FunctionDispatcher {
 public:
  FunctionDispatcher();
  // Runs what is still queued, then stops the thread.
  ~FunctionDispatcher();
  FunctionDispatcher(const FunctionDispatcher&) = delete;
  FunctionDispatcher& operator=(const FunctionDispatcher&) = delete;

  void Post(std::function<void()> fn);
  // Waits until everything posted before has run.
  void Drain();

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable cv_;
  std::condition_variable idleCv_;
  std::deque<std::function<void()>> queue_;
  bool running_ = false;  // a callable is executing
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace zorn
