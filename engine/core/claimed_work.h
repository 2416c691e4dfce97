// One piece of work posted for a helper thread that either that thread or
// the thread waiting for it runs, whichever claims it first: waking a
// sleeping thread late can cost more than the work.
#pragma once

#include <atomic>
#include <cstdint>

class ClaimedWork {
 public:
  // The poster: the work is there to be claimed.
  void Post() { state_.store(kPosted, std::memory_order_release); }
  // Claims posted work; false when it was not posted or another thread
  // claimed it already.
  bool Claim() {
    uint32_t expected = kPosted;
    return state_.compare_exchange_strong(expected, kClaimed, std::memory_order_acq_rel);
  }
  // The claimer, once the work is done.
  void Finish() { state_.store(kIdle, std::memory_order_release); }

 private:
  static constexpr uint32_t kIdle = 0;
  static constexpr uint32_t kPosted = 1;
  static constexpr uint32_t kClaimed = 2;
  std::atomic<uint32_t> state_{kIdle};
};
