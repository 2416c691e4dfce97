// Log sink that keeps the last 2048 lines for the console overlay.
#pragma once

#include <spdlog/sinks/base_sink.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zorn {

struct CapturedLogLine {
  int32_t level = 2;  // spdlog level number; info until first written
  std::string loggerName;
  std::string message;
};

class LogCaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  static constexpr size_t kCapacity = 2048;

  LogCaptureSink() { set_pattern_("%v"); }  // level and logger name are kept apart

  // The captured lines, oldest first, newest last.
  std::vector<CapturedLogLine> Snapshot() const;
  // Slots holding lines (0..2048), the slot the next line overwrites, and
  // the number of lines captured since creation.
  uint64_t Count() const;
  uint64_t NextIndex() const;
  uint64_t Total() const;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override {}

 private:
  std::array<CapturedLogLine, kCapacity> ring_{};
  uint64_t nextIndex_ = 0;
  uint64_t count_ = 0;
  uint64_t total_ = 0;
  mutable std::mutex ringMutex_;
};

}  // namespace zorn
