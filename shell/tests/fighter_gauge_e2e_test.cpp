// The fighters' gauge panels and their condition through the program:
// `gorvane` plays the trading-blows road's match on the sample data, whose
// fighters have no condition records of their own. Each fighter starts the
// fight with a full gauge that has room in it, and a fighter is exhausted
// only when its gauge runs out: each exhaustion is followed by its recovery
// (in a later frame) or by the fight's end, never by a second one. On the
// settle road the player's fighter settles out of a walk in the fight, an
// event the sample scores: the player's gauge panel draws the score as a
// notice while the fight's gauges are drawn.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace fs = std::filesystem;
using process_support::CountOf;
using process_support::GameRunFixture;

// The whole road ends well within this, also under the sanitizers.
constexpr int kRunTimeoutSeconds = 1200;

class FighterGaugeTest : public GameRunFixture {
 protected:
  FighterGaugeTest() : GameRunFixture("fighter_gauge") {}

  process_support::RunResult RunRoad(const std::string& road) const {
    process_support::GameRun run =
        RunOf(fs::path(GORVANE_ROADS_DIR) / (road + ".txt"), dir_ / "game.log", kRunTimeoutSeconds);
    run.userData = UserData();
    run.flags = {"--log_level=debug"};
    return process_support::RunGame(run);
  }
};

// The frame of a debug line ("... at frame N"), -1 without one.
int FrameOfLine(const std::string& line) {
  const size_t note = line.find(" at frame ");
  return note == std::string::npos ? -1 : std::atoi(line.c_str() + note + 10);
}

TEST_F(FighterGaugeTest, AFighterIsExhaustedOnlyWhenItsGaugeRunsOut) {
  const process_support::RunResult r = RunRoad("trading_blows");
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;

  // Each fighter's pose at the fight's start: a full gauge, above empty.
  const std::string pose = "fight start: fighter ";
  const std::string gauge = ", gauge ";
  int poses = 0;
  std::istringstream in(r.log);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(pose);
    if (at == std::string::npos || line.find(" pose: ", at) == std::string::npos) continue;
    const size_t g = line.find(gauge, at);
    ASSERT_NE(g, std::string::npos) << line;
    char* end = nullptr;
    const double level = std::strtod(line.c_str() + g + gauge.size(), &end);
    ASSERT_EQ(std::string(end, 4), " of ") << line;
    const double maximum = std::strtod(end + 4, nullptr);
    EXPECT_GT(maximum, 0.0) << line;
    EXPECT_EQ(level, maximum) << line;
    ++poses;
  }
  EXPECT_GE(poses, 2) << r.log;

  // Exhaustion and recovery alternate for each fighter, each in a frame of
  // its own; the last exhaustion may last until the fight is over.
  const std::string exhausted = " is exhausted";
  const std::string recovered = " has recovered";
  const std::string fighter = "condition: fighter ";
  std::map<int, int> exhaustedAt;  // by fighter: the frame of its open exhaustion
  int exhaustions = 0;
  std::istringstream events(r.log);
  for (std::string line; std::getline(events, line);) {
    const size_t at = line.find(fighter);
    if (at == std::string::npos) continue;
    const int side = std::atoi(line.c_str() + at + fighter.size());
    const int frame = FrameOfLine(line);
    ASSERT_GE(frame, 0) << line;
    if (line.find(exhausted, at) != std::string::npos) {
      EXPECT_EQ(exhaustedAt.count(side), 0u) << "exhausted twice without a recovery: " << line;
      exhaustedAt[side] = frame;
      ++exhaustions;
    } else if (line.find(recovered, at) != std::string::npos) {
      ASSERT_EQ(exhaustedAt.count(side), 1u) << "recovered without an exhaustion: " << line;
      EXPECT_GT(frame, exhaustedAt[side]) << line;
      exhaustedAt.erase(side);
    }
  }
  // An exhaustion takes a gauge spent to empty, a recovery one refilled to
  // full: far fewer than one a second of the match (the road's frames).
  const size_t lastNote = r.log.rfind(" at frame ");
  ASSERT_NE(lastNote, std::string::npos) << r.log;
  const int lastFrame = FrameOfLine(r.log.substr(lastNote));
  EXPECT_LT(exhaustions * 60, lastFrame) << r.log;
}

TEST_F(FighterGaugeTest, AScoredSettleInTheFightIsDrawnAsANoticeOnThePlayersGaugePanel) {
  const process_support::RunResult r = RunRoad("settle_notice");
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;

  // The fight's HUD, gauges and all, is what the in-game flow draws from
  // the fight's start until the judging.
  const std::string hud = "in-game flow: draws the fight HUD (state ";
  const size_t fight = r.log.find(hud);
  ASSERT_NE(fight, std::string::npos) << r.log;
  const size_t after = r.log.find("in-game flow: draws ", fight + hud.size());
  ASSERT_NE(after, std::string::npos) << r.log;
  const std::string during = r.log.substr(fight, after - fight);

  // The one scored event: the player's settle, posted to side 0 (the
  // player's panel) with its points, then drawn: the amount and its text.
  const std::string posted =
      fmt::format("gauge notice: side 0 shows key {} amount {}", sample_data::kSampleSettleNoticeText,
                  sample_data::kSampleSettlePoints);
  EXPECT_EQ(CountOf(r.log, "gauge notice: side "), 2u) << r.log;
  EXPECT_EQ(CountOf(during, posted), 1u) << during;
  char text[64] = {};
  std::snprintf(text, sizeof text, sample_data::SampleTextOf(sample_data::kSampleSettleNoticeText).c_str(),
                int(sample_data::kSampleSettlePoints));
  const std::string drawn =
      fmt::format("gauge notice: side 0 draws \"{}\" and \"{}\"", sample_data::kSampleSettlePoints, text);
  EXPECT_EQ(CountOf(during, drawn), 1u) << during;
  EXPECT_LT(during.find(posted), during.find(drawn)) << during;
  // It is drawn in the frame after the settle's press at the earliest.
  const int press = scripted_roads::kSettleWalkFrame + scripted_roads::kSettleWalkFrames;
  EXPECT_GT(process_support::FrameOf(during, drawn), press) << during;
}

}  // namespace
