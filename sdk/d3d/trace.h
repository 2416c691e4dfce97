// The call trace of the recording device: every device call, with its
// arguments, handed to a sink in call order. Tests keep the calls in a
// MemoryTraceSink and assert on them; benchmarks use an empty sink.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/guest_frame.h"

namespace d3d {

// The call kinds are the guest frame description's (runtime/guest_frame.h).
using Op = zorn::GuestOp;
const char* OpName(Op op);

inline constexpr size_t kMaxTraceArgs = 12;

// One call as the device reports it. Pointers are carried as their
// addresses, floats as their bit patterns; `data` points at bytes the call
// handed over (constants, vertices) and is valid only during Append.
struct TraceCall {
  Op op{};
  uint8_t argCount = 0;
  uint64_t args[kMaxTraceArgs] = {};
  const void* data = nullptr;
  size_t dataSize = 0;
};

inline uint64_t FloatArg(float f) { return std::bit_cast<uint32_t>(f); }
inline float ArgFloat(uint64_t a) { return std::bit_cast<float>(uint32_t(a)); }
template <typename T>
inline uint64_t PtrArg(const T* p) {
  return uint64_t(reinterpret_cast<uintptr_t>(p));
}

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void Append(const TraceCall& call) = 0;
};

// Drops every call.
class NullTraceSink final : public TraceSink {
 public:
  void Append(const TraceCall&) override {}
};

// A recorded call that owns its data.
struct RecordedCall {
  Op op{};
  std::vector<uint64_t> args;
  std::vector<uint8_t> data;

  uint64_t Arg(size_t i) const { return i < args.size() ? args[i] : 0; }
  float FloatAt(size_t i) const { return ArgFloat(Arg(i)); }
  std::string ToString() const;
};

// Keeps every call; safe to read from another thread while calls arrive.
class MemoryTraceSink final : public TraceSink {
 public:
  void Append(const TraceCall& call) override;
  std::vector<RecordedCall> Snapshot() const;
  // Moves the calls out and leaves the sink empty.
  std::vector<RecordedCall> Take();
  void Clear();
  size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedCall> calls_;
};

}  // namespace d3d
