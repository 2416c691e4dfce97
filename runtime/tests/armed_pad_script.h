// Arms a pad script for a suite that steps a screen's frames by hand and
// catches the log while it lives, so the test can read which of the
// script's waits ended; the test facility is reset when it goes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/log_capture_sink.h"
#include "runtime/logging.h"
#include "runtime/xapi/xtest_frames.h"

namespace zorn::testing {

class ArmedPadScript {
 public:
  explicit ArmedPadScript(const std::string& script) : sink_(std::make_shared<LogCaptureSink>()) {
    std::vector<xapi::PadScriptEntry> entries;
    std::string error;
    EXPECT_TRUE(xapi::ParsePadScript(script, &entries, &error)) << error;
    xapi::ArmPadScript(std::move(entries));
    AddSink(sink_);
  }
  ~ArmedPadScript() {
    RemoveSink(sink_);
    xapi::ResetTestFramesForTests();
  }
  ArmedPadScript(const ArmedPadScript&) = delete;
  ArmedPadScript& operator=(const ArmedPadScript&) = delete;

  // The script's lines that told of a wait ending, in order.
  std::vector<std::string> Waited() const {
    std::vector<std::string> lines;
    for (const CapturedLogLine& line : sink_->Snapshot())
      if (line.message.find("Pad script: line ") == 0 &&
          line.message.find(LOGLINE_PAD_SCRIPT_WAITED_FOR) != std::string::npos)
        lines.push_back(line.message);
    return lines;
  }

 private:
  std::shared_ptr<LogCaptureSink> sink_;
};

}  // namespace zorn::testing
