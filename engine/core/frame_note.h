// " at frame N" in a scripted run, where the console stand-in counts the
// game's frames, else nothing: the debug lines that follow a player's road
// through the screens name the frame with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"

inline std::string ScriptFrameNote() {
  const std::optional<uint64_t> frame = zorn::xapi::CurrentTestFrame();
  return frame ? LOGLINE_FRAME_NOTE + std::to_string(*frame) : std::string();
}
