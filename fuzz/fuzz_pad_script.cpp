// A pad script (the scripted runs' input): whatever the text, the read
// either names a line or gives entries in frame order on pads 0..3 (the
// numbered frames in order, and the frames counted from a wait in order
// after it), and those entries play through the console input frame by
// frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xtest_frames.h"

namespace xapi = zorn::xapi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<xapi::PadScriptEntry> entries;
  std::string error;
  if (!xapi::ParsePadScript(text, &entries, &error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  // Numbered frames never go back; "+" frames never go back between two
  // waits, and none comes before the first wait.
  std::optional<uint64_t> lastNumbered, lastRelative;
  bool waited = false;
  for (const xapi::PadScriptEntry& e : entries) {
    if (!e.close && e.pad >= XUSER_MAX_COUNT) __builtin_trap();
    if (e.waitFor) {
      if (lastNumbered && e.frame < *lastNumbered) __builtin_trap();
      waited = true;
      lastRelative.reset();
      continue;
    }
    std::optional<uint64_t>& last = e.relative ? lastRelative : lastNumbered;
    if (e.relative && !waited) __builtin_trap();
    if (last && e.frame < *last) __builtin_trap();
    last = e.frame;
  }
  // The first entries' frames, and the frame after each, through the input.
  std::vector<uint64_t> frames;
  for (size_t i = 0; i < entries.size() && i < 16; ++i) {
    frames.push_back(entries[i].frame);
    if (entries[i].frame < UINT64_MAX) frames.push_back(entries[i].frame + 1);
  }
  xapi::ArmPadScript(std::move(entries));
  for (const uint64_t frame : frames) {
    xapi::BeginTestFrame(frame);
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
      XINPUT_STATE state{};
      XamInputGetState(user, &state);
    }
    xapi::EndTestFrame(frame);
  }
  xapi::ArmPadScript({});
  xapi::ResetTestFramesForTests();
  return 0;
}
