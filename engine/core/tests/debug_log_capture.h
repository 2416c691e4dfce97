// The engine log's lines, debug ones included, kept for a test to read:
// while the capture lives the log writes each message (without its time and
// level) into it; the log's own level and sinks come back when it ends.
#pragma once

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine_test {

class DebugLogCapture {
 public:
  DebugLogCapture()
      : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(text_)), level_(EngineLog().level()) {
    sink_->set_pattern("%v");
    EngineLog().sinks().push_back(sink_);
    EngineLog().set_level(spdlog::level::debug);
  }
  ~DebugLogCapture() {
    EngineLog().set_level(level_);
    EngineLog().sinks().pop_back();
  }
  DebugLogCapture(const DebugLogCapture&) = delete;
  DebugLogCapture& operator=(const DebugLogCapture&) = delete;

  std::string Text() const { return text_.str(); }
  void Clear() { text_.str(""); }
  // The lines that begin with `prefix`, in order.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::istringstream in(text_.str());
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

 private:
  std::ostringstream text_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
  spdlog::level::level_enum level_;
};

}  // namespace engine_test
