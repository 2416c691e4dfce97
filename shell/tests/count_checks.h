// Checks of the referee's count over a fighter down, made on the debug log
// of a run through the real program: each number the count shows, where it
// ends with the fighter up (or counted out), what the fighter's engagement
// started from and the conditions its end gives back.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "shell/tests/process_support.h"

namespace count_checks {

// One count over `fighter`: the numbers it showed and their frames, and how
// it ended: up at a number (`upAt`, its frame), counted out, or neither
// (the bell, or the run's close).
struct Count {
  std::vector<int> numbers;
  std::vector<int> frames;
  int upAt = -1;
  int upFrame = -1;
  bool countedOut = false;
  size_t from = 0;  // where its first number stands in the log
  size_t to = 0;    // where it ended (the log's end when it did not)
};

// The counts over `fighter` in `log`, in order: a count begins at its
// number 1.
inline std::vector<Count> CountsOver(const std::string& log, int fighter) {
  const std::string counted = fmt::format(LOGLINE_BOUT_COUNTED({}), fighter);
  const std::string up = fmt::format(LOGLINE_BOUT_UP_AT_COUNT({}), fighter);
  const std::string out = fmt::format(LOGLINE_BOUT_COUNTED_OUT({}), fighter);
  std::vector<Count> counts;
  size_t at = 0;
  while (true) {
    const size_t next = log.find(counted, at);
    const size_t upNext = log.find(up, at);
    const size_t outNext = log.find(out, at);
    const size_t first = std::min({next, upNext, outNext});
    if (first == std::string::npos) break;
    if (first == next) {
      int n = 0;
      EXPECT_EQ(std::sscanf(log.c_str() + next + counted.size(), "%d", &n), 1) << log.substr(next, 80);
      if (n == 1 || counts.empty()) counts.push_back({{}, {}, -1, -1, false, next, log.size()});
      counts.back().numbers.push_back(n);
      counts.back().frames.push_back(process_support::FrameOf(log, counted, next));
      at = next + counted.size();
    } else if (first == upNext) {
      if (!counts.empty()) {
        EXPECT_EQ(std::sscanf(log.c_str() + upNext + up.size(), "%d", &counts.back().upAt), 1);
        counts.back().upFrame = process_support::FrameOf(log, up, upNext);
        counts.back().to = upNext;
      }
      at = upNext + up.size();
    } else {
      if (!counts.empty()) {
        counts.back().countedOut = true;
        counts.back().to = outNext;
      }
      at = outNext + out.size();
    }
  }
  return counts;
}

// The count shows 1, 2, 3, ... in order, a number each `framesPerCount`
// frames (the count's period at the display rate).
inline void ExpectOneNumberAPeriod(const Count& c, int framesPerCount) {
  for (size_t k = 0; k < c.numbers.size(); ++k) {
    EXPECT_EQ(c.numbers[k], int(k) + 1) << k;
    if (k > 0) EXPECT_EQ(c.frames[k] - c.frames[k - 1], framesPerCount) << k;
  }
}

// A fighter's condition "X of M" read after `start` in the line found from
// `from`; false when there is none.
inline bool ConditionAfter(const std::string& log, const std::string& start, size_t from, float* condition,
                           float* maximum = nullptr) {
  const size_t at = log.find(start, from);
  if (at == std::string::npos) return false;
  float m = 0.0f;
  const bool read = std::sscanf(log.c_str() + at + start.size(), "%f of %f", condition, &m) == 2;
  if (maximum != nullptr) *maximum = m;
  return read;
}

}  // namespace count_checks
