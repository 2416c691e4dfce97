// The checks of tools/roads/'s road files made on a run that another test
// makes of the same road (so that the road test need not run it again).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/process_support.h"
#include "tools/road_writer/roads.h"

namespace process_support {

// The road `name` runs with the debug log, and the run's log reaches what
// the road says, in order, with no error. `script`, when given, is what the
// run played: the road's own script.
inline void ExpectTheRoadReachesWhatItSays(const std::string& log, const std::string& name,
                                           const std::string& script = {}) {
  const std::vector<road_writer::Road> roads = road_writer::AllRoads();
  const auto road =
      std::find_if(roads.begin(), roads.end(), [&](const road_writer::Road& r) { return r.name == name; });
  ASSERT_NE(road, roads.end()) << name;
  // The road file counts its entries after the start-up's boxes from their
  // answer; the script played counts them from the start: the same presses.
  if (!script.empty()) {
    EXPECT_EQ(road->script, road_writer::AnchoredToWaits(script, road->flags)) << name;
  }
  EXPECT_EQ(road->flags, "--log_level=debug") << name;
  EXPECT_EQ(log.find(LOGLINE_LOG_ERROR), std::string::npos) << log;
  ExpectInOrder(log, road->reaches, name);
}

}  // namespace process_support
