// Arms a pad script for a suite that steps a screen's frames by hand and
// catches the log while it lives, so the test can read which of the
// script's waits ended; the test facility is reset when it goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

  // One frame of the test's, `run`, between the facility's frame start and
  // end; the frames count from 0.
  template <typename Run>
  void Step(Run&& run) {
    xapi::BeginTestFrame(frame_);
    run();
    xapi::EndTestFrame(frame_);
    ++frame_;
  }
  // The frame the next Step runs.
  uint64_t NextFrame() const { return frame_; }

  // The line the log gives when line `number` of the script has waited for
  // `what` until `frame`.
  static std::string WaitedLine(int number, const std::string& what, uint64_t frame) {
    return LOGLINE_PAD_SCRIPT_LINE + std::to_string(number) + LOGLINE_PAD_SCRIPT_WAITED_FOR + what +
           LOGLINE_PAD_SCRIPT_UNTIL_FRAME + std::to_string(frame);
  }

  // The script's lines that told of a wait ending, in order.
  std::vector<std::string> Waited() const {
    std::vector<std::string> lines;
    for (const CapturedLogLine& line : sink_->Snapshot())
      if (line.message.find(LOGLINE_PAD_SCRIPT_LINE) == 0 &&
          line.message.find(LOGLINE_PAD_SCRIPT_WAITED_FOR) != std::string::npos)
        lines.push_back(line.message);
    return lines;
  }

 private:
  std::shared_ptr<LogCaptureSink> sink_;
  uint64_t frame_ = 0;
};

}  // namespace zorn::testing
