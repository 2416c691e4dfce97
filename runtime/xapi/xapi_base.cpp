/*
 * Holds process-wide support for the console calls: each thread's last error, the host folder
 * roots, errors to inject by call name, and a queue of routines for each thread id. Injected
 * errors are armed from code or from an environment text and used up by TakeInjectedError.
 * Routines queued from any thread run only when the owning thread runs or waits for its queue.
 * Each of these shared stores has its own mutex, and neither queued routines nor the injection log
 * line run under one.
 */
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "runtime/logging.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xtest_frames.h"

namespace {

thread_local DWORD tLastError = ERROR_SUCCESS;

std::mutex gRootsMutex;
zorn::HostRoots gRoots;

// Skip is used up first, one for each call let through, and then count, one for each failure
// given.
struct InjectedError {
  DWORD error = 0;
  int count = 0;
  int skip = 0;
  bool fromEnvironment = false;  // armed by the process-level test hook
};
std::mutex gInjectMutex;
// std::less<> lets find take a string_view without building a string.
std::map<std::string, InjectedError, std::less<>> gInjected;
std::once_flag gInjectEnvironmentOnce;

// Accepts a leading '-', so callers check the range themselves; long long leaves room to see a
// value above 32 bits.
bool ParseDecimal(std::string_view text, long long& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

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

// Creates the queue on demand, so routines may be queued before the target first looks. The shared
// pointer keeps it alive for its holder even after the map entry is erased. The map's lock is
// released on return, before a caller locks the queue.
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
    // Zero means this thread never asked for its id, so it has no queue of its own to drop.
    if (tThreadId == 0) return;
    ApcQueues& apcs = Apcs();
    std::lock_guard lock(apcs.mutex);
    apcs.byThread.erase(tThreadId);
  }
};
thread_local ApcQueueReleaser tApcReleaser;

// Entered and left with the lock held, but released around each routine, so a routine may queue
// more work to its own thread. Such work runs in this same pass and is counted.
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

void InjectError(std::string_view api, DWORD error, int count, int skip) {
  std::lock_guard lock(gInjectMutex);
  // Replaces what was armed for the same name; the counts don't add up.
  gInjected[std::string(api)] = InjectedError{error, count, skip < 0 ? 0 : skip};
}

namespace {

struct InjectEntry {
  std::string api;
  DWORD error = 0;
  int count = 1;
  int skip = 0;
};

// One "api:error[:count[:skip]]" entry; false for anything else.
bool ParseInjectEntry(std::string_view entry, InjectEntry* out) {
  std::string_view fields[4];
  size_t fieldCount = 0;
  while (fieldCount < 4) {
    size_t colon = entry.find(':');
    fields[fieldCount++] = entry.substr(0, colon);
    if (colon == std::string_view::npos) {
      entry = {};
      break;
    }
    entry = entry.substr(colon + 1);
  }
  long long error = 0, count = 1, skip = 0;
  // Text left in entry after four fields makes the entry fail: "a:5:1:0:9" leaves "9". Missing
  // count and skip keep 1 and 0, so "a:5" fails the first call once.
  bool ok = fieldCount >= 2 && entry.empty() && !fields[0].empty() && ParseDecimal(fields[1], error) &&
            error > 0 && error <= 0xFFFFFFFFll;
  if (ok && fieldCount >= 3) ok = ParseDecimal(fields[2], count) && count > 0 && count <= INT32_MAX;
  if (ok && fieldCount >= 4) ok = ParseDecimal(fields[3], skip) && skip >= 0 && skip <= INT32_MAX;
  if (!ok) return false;
  *out = InjectEntry{std::string(fields[0]), static_cast<DWORD>(error), static_cast<int>(count),
                     static_cast<int>(skip)};
  return true;
}

// Calls fn with each entry of a comma-separated text, in order.
template <typename Fn>
void ForEachInjectEntry(std::string_view text, Fn&& fn) {
  // "a:5,,b:6" yields three entries, the middle one empty, while a single comma at the end adds
  // none.
  while (!text.empty()) {
    size_t comma = text.find(',');
    fn(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
}

// Malformed entries are passed over and the rest armed. The answer counts the entries accepted,
// not names: "a:5,a:6" gives 2, with only error 6 left armed.
int ArmFromText(std::string_view text, bool fromEnvironment) {
  int armed = 0;
  ForEachInjectEntry(text, [&](std::string_view entry) {
    InjectEntry e;
    if (!ParseInjectEntry(entry, &e)) return;
    std::lock_guard lock(gInjectMutex);
    gInjected[e.api] = InjectedError{e.error, e.count, e.skip, fromEnvironment};
    ++armed;
  });
  return armed;
}

}  // namespace

int InjectErrorsFromText(std::string_view text) { return ArmFromText(text, false); }

// Arms nothing; it checks the text and describes the first bad entry, or answers empty when all
// parse.
std::string InjectErrorsFault(std::string_view text) {
  std::string fault;
  ForEachInjectEntry(text, [&](std::string_view entry) {
    InjectEntry e;
    if (fault.empty() && !ParseInjectEntry(entry, &e))
      fault = std::string(kInjectErrorsVariable) + "=" + std::string(text) + ": the entry \"" +
              std::string(entry) +
              "\" is not api:error[:count[:skip]] (decimal numbers, error and count above 0)";
  });
  return fault;
}

// Zero means the call should go on normally. With "a:5:2:1" armed, the first call for "a" gets 0,
// the next two get 5, and then the entry is gone. The environment is read once, at the first call,
// and replaces entries of the same name armed earlier.
DWORD TakeInjectedError(std::string_view api) {
  std::call_once(gInjectEnvironmentOnce, [] {
    if (const char* text = std::getenv(kInjectErrorsVariable)) ArmFromText(text, true);
  });
  DWORD error = 0;
  bool fromEnvironment = false;
  {
    std::lock_guard lock(gInjectMutex);
    auto it = gInjected.find(api);
    if (it == gInjected.end()) return 0;
    if (it->second.skip > 0) {
      --it->second.skip;
      return 0;
    }
    error = it->second.error;
    fromEnvironment = it->second.fromEnvironment;
    if (--it->second.count <= 0) gInjected.erase(it);
  }
  // A process test learns from the log that its failure was reached.
  if (fromEnvironment)
    ZORN_LOG(zorn::RegisterLogCategory("kernel"), spdlog::level::warn, LOGLINE_INJECTED_ERROR({}, {}) " ({})",
             api, error, kInjectErrorsVariable);
  return error;
}

void ClearInjectedErrors() {
  std::lock_guard lock(gInjectMutex);
  gInjected.clear();
}

uint32_t CurrentThreadId() {
  if (tThreadId == 0) {
    // Relaxed order is enough, as only the uniqueness of the number matters.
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

// Doesn't wait: it answers 0 at once when nothing is queued.
int RunPendingApcs() {
  auto q = QueueFor(CurrentThreadId());
  std::unique_lock lock(q->mutex);
  return RunQueue(*q, lock);
}

int WaitForApcs(DWORD ms) {
  auto q = QueueFor(CurrentThreadId());
  std::unique_lock lock(q->mutex);
  // Tested under the lock before sleeping and after each wake, so a routine queued earlier isn't
  // missed and a spurious wake doesn't end the wait. With ms 0 this is a plain check.
  auto ready = [&] { return !q->routines.empty(); };
  if (ms == INFINITE) {
    q->cv.wait(lock, ready);
  } else if (!q->cv.wait_for(lock, std::chrono::milliseconds(ms), ready)) {
    return 0;
  }
  // The time limit covers only the wait for the first routine, not the running of them.
  return RunQueue(*q, lock);
}

}  // namespace zorn::xapi
