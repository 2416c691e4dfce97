// The match camera through the program, on the road of a player who goes to
// the ropes and is pressed there (tools/roads/to_the_ropes.txt): the view
// the camera publishes once a second of the fight (its debug line) never
// has a corner post the picture draws between its eye and a fighter. Where
// the camera looks past a corner from beyond it, that corner's post has
// faded out of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/ring_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/road_file_checks.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeoutSeconds = 900;

struct Point {
  float x, y, z;
};

// One debug line of the camera's view: its eye, the fighters' feet and the
// corners' fades (a corner the stage does not fade is drawn whole).
struct CameraView {
  int frame = -1;
  Point eye{};
  float feet[2][2] = {};
  float cornerFade[4] = {};
};

std::vector<CameraView> CameraViews(const std::string& log) {
  std::vector<CameraView> views;
  const std::string start = LOGLINE_RING_CAMERA_VIEW;
  for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1)) {
    const std::string line = log.substr(at, log.find('\n', at) - at);
    CameraView v;
    float look[3], fov;
    char corners[4][16] = {};
    const int read = std::sscanf(
        line.c_str() + start.size(),
        "%f %f %f looks %f %f %f fov %f; fighters %f %f, %f %f; corners %15s %15s %15s %15s at frame %d",
        &v.eye.x, &v.eye.y, &v.eye.z, &look[0], &look[1], &look[2], &fov, &v.feet[0][0], &v.feet[0][1],
        &v.feet[1][0], &v.feet[1][1], corners[0], corners[1], corners[2], corners[3], &v.frame);
    EXPECT_EQ(read, 16) << line;
    if (read != 16) continue;
    for (int k = 0; k < 4; ++k)
      v.cornerFade[k] = std::string(corners[k]) == "unfaded" ? 1.0f : std::stof(corners[k]);
    views.push_back(v);
  }
  return views;
}

// Whether the segment from a to b passes through the box lo..hi.
bool SegmentMeetsBox(const Point& a, const Point& b, const Point& lo, const Point& hi) {
  float enter = 0.0f, leave = 1.0f;
  const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
  const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    const float d = to[i] - from[i];
    if (d == 0.0f) {
      if (from[i] < low[i] || from[i] > high[i]) return false;
      continue;
    }
    float t0 = (low[i] - from[i]) / d, t1 = (high[i] - from[i]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

class RingCameraTest : public process_support::GameRunFixture {
 protected:
  RingCameraTest() : GameRunFixture("ring_camera") {}
};

TEST_F(RingCameraTest, NoCornerPostTheFightDrawsStandsBetweenTheCameraAndAFighter) {
  const fs::path road = fs::path(GORVANE_ROADS_DIR) / "to_the_ropes.txt";
  const process_support::RunResult r =
      process_support::RunGame(DebugRunOf(road, dir_ / "game.log", UserData(), kRunTimeoutSeconds));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "to_the_ropes");
  const std::vector<CameraView> views = CameraViews(r.log);
  // A line a second through both rounds.
  ASSERT_GE(views.size(), 60u) << r.log;
  // Each fighter's hips and a point half way down to its feet; the posts
  // from the floor up, at their corners.
  const float heights[2] = {sample_data::kSampleFigureHipHeight, sample_data::kSampleFigureHipHeight / 2.0f};
  const float w = sample_data::kSampleCornerPostHalfWidth;
  int pastACorner = 0;
  for (const CameraView& v : views) {
    SCOPED_TRACE(v.frame);
    for (int fighter = 0; fighter < 2; ++fighter) {
      for (float height : heights) {
        const Point body{v.feet[fighter][0], sample_data::SampleHeight(height), v.feet[fighter][1]};
        for (int k = 0; k < 4; ++k) {
          const float x = sample_data::kSampleCornerPostXZ[k][0] * sample_data::kSampleCornerPostDistance;
          const float z = sample_data::kSampleCornerPostXZ[k][1] * sample_data::kSampleCornerPostDistance;
          const Point lo{x - w, sample_data::SampleHeight(sample_data::kSampleCornerPostHeight), z - w};
          const Point hi{x + w, 0.0f, z + w};
          if (!SegmentMeetsBox(v.eye, body, lo, hi)) continue;
          ++pastACorner;
          // A post the picture draws (its fade not below the least the rope
          // draws) hides the fighter.
          EXPECT_LT(v.cornerFade[k], kSideMinimumFade)
              << "the post of corner " << k << " stands between the camera at (" << v.eye.x << ", " << v.eye.y
              << ", " << v.eye.z << ") and fighter " << fighter << " at (" << body.x << ", " << body.z << ")";
        }
      }
    }
  }
  // The road takes the camera past a corner: the test sees the case it is for.
  EXPECT_GT(pastACorner, 0);
}

}  // namespace
