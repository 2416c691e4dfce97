/*
 * Formats each log line and stores it in a fixed ring that other threads can copy out. The ring
 * has its own mutex, apart from the one the spdlog base class holds around sink_it_, so readers
 * never wait for formatting.
 */
#include "runtime/log_capture_sink.h"

#include <spdlog/fmt/fmt.h>

namespace zorn {

void LogCaptureSink::sink_it_(const spdlog::details::log_msg& msg) {
  std::string loggerName(msg.logger_name.data(), msg.logger_name.size());
  spdlog::memory_buf_t formatted;
  formatter_->format(msg, formatted);
  std::string text(formatted.data(), formatted.size());
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();

  std::lock_guard<std::mutex> lock(ringMutex_);
  CapturedLogLine& slot = ring_[nextIndex_];
  slot.level = static_cast<int32_t>(msg.level);
  slot.loggerName = std::move(loggerName);
  slot.message = std::move(text);
  // The mask works because kCapacity is a power of two: after slot 2047 comes 2048 & 2047 = 0.
  nextIndex_ = (nextIndex_ + 1) & (kCapacity - 1);
  if (count_ < kCapacity) ++count_;
  ++total_;
}

std::vector<CapturedLogLine> LogCaptureSink::Snapshot() const {
  std::lock_guard<std::mutex> lock(ringMutex_);
  std::vector<CapturedLogLine> lines;
  lines.reserve(count_);
  // Adding kCapacity keeps the unsigned subtraction from wrapping. Three lines with nextIndex_ 3
  // start at slot 0; a full ring with nextIndex_ 5 starts at slot 5, the oldest.
  size_t first = (nextIndex_ + kCapacity - count_) & (kCapacity - 1);
  for (uint64_t i = 0; i < count_; ++i) lines.push_back(ring_[(first + i) & (kCapacity - 1)]);
  return lines;
}

uint64_t LogCaptureSink::Count() const {
  std::lock_guard<std::mutex> lock(ringMutex_);
  return count_;
}

uint64_t LogCaptureSink::NextIndex() const {
  std::lock_guard<std::mutex> lock(ringMutex_);
  return nextIndex_;
}

uint64_t LogCaptureSink::Total() const {
  std::lock_guard<std::mutex> lock(ringMutex_);
  return total_;
}

}  // namespace zorn
