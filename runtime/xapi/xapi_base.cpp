#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "runtime/xapi/xapi_types.h"

namespace {

thread_local DWORD tLastError = ERROR_SUCCESS;

std::mutex gRootsMutex;
zorn::HostRoots gRoots;

struct InjectedError {
  DWORD error = 0;
  int count = 0;
};
std::mutex gInjectMutex;
std::map<std::string, InjectedError, std::less<>> gInjected;

// Ids are handed out once and never reused while the process runs, so a
// stale id can never reach a newer thread's queue.
std::atomic<uint32_t> gNextThreadId{0x100};
thread_local uint32_t tThreadId = 0;

struct ApcQueue {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::function<void()>> routines;
};
// Never destroyed: a thread's exit-time clean-up may run after the
// program's static destructors have started.
struct ApcQueues {
  std::mutex mutex;
  std::map<uint32_t, std::shared_ptr<ApcQueue>> byThread;
};
ApcQueues& Apcs() {
  static ApcQueues* queues = new ApcQueues();
  return *queues;
}

std::shared_ptr<ApcQueue> QueueFor(uint32_t threadId) {
  ApcQueues& apcs = Apcs();
  std::lock_guard lock(apcs.mutex);
  auto& q = apcs.byThread[threadId];
  if (!q) q = std::make_shared<ApcQueue>();
  return q;
}

// Drops the thread's queue when the host thread ends.
struct ApcQueueReleaser {
  ~ApcQueueReleaser() {
    if (tThreadId == 0) return;
    ApcQueues& apcs = Apcs();
    std::lock_guard lock(apcs.mutex);
    apcs.byThread.erase(tThreadId);
  }
};
thread_local ApcQueueReleaser tApcReleaser;

int RunQueue(ApcQueue& q, std::unique_lock<std::mutex>& lock) {
  int ran = 0;
  while (!q.routines.empty()) {
    auto routine = std::move(q.routines.front());
    q.routines.pop_front();
    lock.unlock();
    routine();
    ++ran;
    lock.lock();
  }
  return ran;
}

}  // namespace

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD error) { tLastError = error; }

namespace zorn::xapi {

void SetRoots(const HostRoots& roots) {
  std::lock_guard lock(gRootsMutex);
  gRoots = roots;
}

HostRoots Roots() {
  std::lock_guard lock(gRootsMutex);
  return gRoots;
}

void InjectError(std::string_view api, DWORD error, int count) {
  std::lock_guard lock(gInjectMutex);
  gInjected[std::string(api)] = InjectedError{error, count};
}

DWORD TakeInjectedError(std::string_view api) {
  std::lock_guard lock(gInjectMutex);
  auto it = gInjected.find(api);
  if (it == gInjected.end()) return 0;
  DWORD error = it->second.error;
  if (--it->second.count <= 0) gInjected.erase(it);
  return error;
}

void ClearInjectedErrors() {
  std::lock_guard lock(gInjectMutex);
  gInjected.clear();
}

uint32_t CurrentThreadId() {
  if (tThreadId == 0) {
    tThreadId = gNextThreadId.fetch_add(1, std::memory_order_relaxed);
    (void)&tApcReleaser;  // make sure the releaser exists for this thread
  }
  return tThreadId;
}

void QueueApc(uint32_t threadId, std::function<void()> routine) {
  auto q = QueueFor(threadId);
  {
    std::lock_guard lock(q->mutex);
    q->routines.push_back(std::move(routine));
  }
  q->cv.notify_all();
}

int RunPendingApcs() {
  auto q = QueueFor(CurrentThreadId());
  std::unique_lock lock(q->mutex);
  return RunQueue(*q, lock);
}

int WaitForApcs(DWORD ms) {
  auto q = QueueFor(CurrentThreadId());
  std::unique_lock lock(q->mutex);
  auto ready = [&] { return !q->routines.empty(); };
  if (ms == INFINITE) {
    q->cv.wait(lock, ready);
  } else if (!q->cv.wait_for(lock, std::chrono::milliseconds(ms), ready)) {
    return 0;
  }
  return RunQueue(*q, lock);
}

}  // namespace zorn::xapi
