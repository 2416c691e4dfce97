// The online match's state per match clock, read from a console's frame
// hashes, and the comparison of two consoles' states.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "runtime/xapi/xtest_frames.h"

namespace match_clock_states {

// The match state a frame-hash file shows at each online match clock: the
// hash of the first frame whose line carries that clock. A frame's line is
// written once the between-frame step has moved the clock on, so it holds
// the state the match had when its clock reached that value; a frame in
// which the clock did not move on repeats the clock with the next state.
inline std::map<uint32_t, std::string> StateByMatchClock(const std::string& file) {
  std::map<uint32_t, std::string> byClock;
  std::istringstream lines(file);
  std::string frame, sequence, hash, clock;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    if (!(words >> frame >> sequence >> hash >> clock) ||
        clock.rfind(zorn::xapi::kFrameHashClockWord, 0) != 0)
      continue;
    byClock.emplace(
        uint32_t(std::stoul(clock.substr(std::string_view(zorn::xapi::kFrameHashClockWord).size()))), hash);
  }
  return byClock;
}

// The clocks both consoles reached; at each the two states must be the same.
inline size_t SharedClocksAgreeing(const std::map<uint32_t, std::string>& host,
                                   const std::map<uint32_t, std::string>& guest) {
  size_t shared = 0;
  for (const auto& [clock, hash] : host) {
    const auto other = guest.find(clock);
    if (other == guest.end()) continue;
    ++shared;
    EXPECT_EQ(hash, other->second) << "the states differ at match clock " << clock;
  }
  return shared;
}

}  // namespace match_clock_states
