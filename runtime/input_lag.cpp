/*
 * Matches input samples with the game frames that show them and keeps the resulting lags. A sample
 * waits in a queue until a frame with its number or a later one is shown, then its lag goes into
 * two bounded lists: one that summaries read again and again, and one that each take empties. One
 * mutex guards all three containers.
 */
#include "runtime/input_lag.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace zorn {
namespace {

struct Sample {
  uint64_t eventNs = 0;
  int64_t gameFrame = -1;
};

struct LagStore {
  std::mutex mutex;
  std::deque<Sample> waiting;   // guarded by mutex: sampled, not yet shown
  std::deque<uint64_t> recent;  // guarded by mutex: the last kRecentInputLags
  std::vector<uint64_t> ended;  // guarded by mutex: since the last take
};

// Built on first use, which C++ makes thread-safe, so any thread may be the first to call.
LagStore& Lags() {
  static LagStore store;
  return store;
}

}  // namespace

void NoteInputSampled(uint64_t eventNs, int64_t gameFrame) {
  auto& store = Lags();
  std::lock_guard lock(store.mutex);
  // At the limit the oldest sample gives way and never yields a lag.
  if (store.waiting.size() >= kWaitingInputSamples) store.waiting.pop_front();
  store.waiting.push_back({eventNs, gameFrame});
}

// One shown frame can end several samples: showing frame 7 ends those of frames 5 and 7 and leaves
// 8 waiting. A sample with frame -1 ends at the next shown frame numbered 0 or higher once it
// reaches the front.
void NoteGameFrameShown(int64_t gameFrame, uint64_t endNs) {
  auto& store = Lags();
  std::lock_guard lock(store.mutex);
  // The samples wait in the order the frames sampled them.
  while (!store.waiting.empty() && store.waiting.front().gameFrame <= gameFrame) {
    const Sample s = store.waiting.front();
    store.waiting.pop_front();
    // The times are unsigned, so an end before the event would wrap to a huge lag; it counts as 0.
    const uint64_t lag = endNs > s.eventNs ? endNs - s.eventNs : 0;
    if (store.recent.size() >= kRecentInputLags) store.recent.pop_front();
    store.recent.push_back(lag);
    if (store.ended.size() >= kRecentInputLags) store.ended.erase(store.ended.begin());
    store.ended.push_back(lag);
  }
}

std::vector<uint64_t> TakeEndedInputLags() {
  auto& store = Lags();
  std::lock_guard lock(store.mutex);
  return std::exchange(store.ended, {});
}

InputLagSummary SummariseInputLags(std::vector<uint64_t> lagsNs) {
  InputLagSummary summary;
  summary.count = lagsNs.size();
  if (lagsNs.empty()) return summary;
  std::sort(lagsNs.begin(), lagsNs.end());
  auto rank = [&](double p) {
    // Nearest rank: the smallest lag at or above fraction p of them.
    size_t at = size_t(p * double(lagsNs.size()) + 0.999999);
    // Keeps at - 1 a valid index. For three lags, p 0.5 gives 2.499999, cut to 2: the second
    // smallest.
    at = std::clamp<size_t>(at, 1, lagsNs.size());
    return double(lagsNs[at - 1]) / 1e6;
  };
  summary.medianMs = rank(0.5);
  summary.p99Ms = rank(0.99);
  return summary;
}

InputLagSummary RecentInputLag() {
  auto& store = Lags();
  std::vector<uint64_t> lags;
  {
    // Only the copy is made under the lock; the sorting happens after it is released.
    std::lock_guard lock(store.mutex);
    lags.assign(store.recent.begin(), store.recent.end());
  }
  return SummariseInputLags(std::move(lags));
}

void ResetInputLagForTests() {
  auto& store = Lags();
  std::lock_guard lock(store.mutex);
  store.waiting.clear();
  store.recent.clear();
  store.ended.clear();
}

}  // namespace zorn
