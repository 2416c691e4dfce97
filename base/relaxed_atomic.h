// A word that one thread writes and other threads read without a lock, where
// each read only needs some value that was written (no ordering with other
// memory): every load and store is a relaxed atomic access, so the field
// reads and assigns like a plain one.
#pragma once

#include <atomic>
#include <cstdint>

template <typename T>
class RelaxedAtomic {
 public:
  constexpr RelaxedAtomic() noexcept : value_(T{}) {}
  constexpr RelaxedAtomic(T value) noexcept : value_(value) {}  // NOLINT: reads like the plain field
  RelaxedAtomic(const RelaxedAtomic& other) noexcept : value_(other.load()) {}
  RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept {
    store(other.load());
    return *this;
  }
  RelaxedAtomic& operator=(T value) noexcept {
    store(value);
    return *this;
  }

  operator T() const noexcept { return load(); }  // NOLINT: reads like the plain field
  T load() const noexcept { return value_.load(std::memory_order_relaxed); }
  void store(T value) noexcept { value_.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};

static_assert(sizeof(RelaxedAtomic<int32_t>) == sizeof(int32_t));
static_assert(std::atomic<int32_t>::is_always_lock_free);
