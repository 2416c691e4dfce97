// The fighters' gauge panels and their condition through the program:
// `gorvane` plays the trading-blows road's match on the sample data, whose
// fighters each have a condition record of their own. Each fighter starts
// the fight with the full gauge its record gives it, and a fighter is
// exhausted only when its gauge runs out: each exhaustion is followed by
// its recovery (in a later frame) or by the fight's end, never by a second
// one. Every landed punch costs its thrower the punch's damages to its own
// parts 3 and 4. On the
// settle road the player's fighter settles out of a walk in the fight, an
// event the sample scores: the player's gauge panel draws the score as a
// notice while the fight's gauges are drawn.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/computer_fight_checks.h"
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
    process_support::GameRun run = DebugRunOf(fs::path(GORVANE_ROADS_DIR) / (road + ".txt"),
                                              dir_ / "game.log", UserData(), kRunTimeoutSeconds);
    return process_support::RunGame(run);
  }
};

// The frame of a debug line ("... at frame N"), -1 without one.
int FrameOfLine(const std::string& line) {
  const size_t note = line.find(LOGLINE_FRAME_NOTE);
  return note == std::string::npos ? -1 : std::atoi(line.c_str() + note + 10);
}

TEST_F(FighterGaugeTest, AFighterIsExhaustedOnlyWhenItsGaugeRunsOut) {
  const process_support::RunResult r = RunRoad("trading_blows");
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;

  // Each fighter's pose at the fight's start: a full gauge, above empty.
  const std::string pose = LOGLINE_FIGHT_START_FIGHTER;
  const std::string gauge = LOGLINE_FIGHT_START_GAUGE;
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
  // The gauge is the one the fighter's own record gives it.
  for (uint32_t f = 0; f < sample_data::kSampleFighterCount; ++f) {
    const std::string line = fmt::format(LOGLINE_FIGHT_START_POSE({}), f);
    const size_t at = r.log.find(line);
    ASSERT_NE(at, std::string::npos) << r.log;
    const float full = sample_data::kSampleFighterGauge;
    const float parts =
        sample_data::kSampleConditionPartValue * float(std::size(sample_data::kSampleConditionParts));
    EXPECT_NE(r.log.substr(at, r.log.find('\n', at) - at)
                  .find(fmt::format("condition {:.1f} of {:.1f}, gauge {:.1f} of {:.1f}", parts, parts, full,
                                    full)),
              std::string::npos)
        << r.log.substr(at, r.log.find('\n', at) - at);
  }

  // Exhaustion and recovery alternate for each fighter, each in a frame of
  // its own; the last exhaustion may last until the fight is over.
  const std::string exhausted = LOGLINE_CONDITION_EXHAUSTED;
  const std::string recovered = LOGLINE_CONDITION_RECOVERED;
  const std::string fighter = LOGLINE_CONDITION_FIGHTER;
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
  const size_t lastNote = r.log.rfind(LOGLINE_FRAME_NOTE);
  ASSERT_NE(lastNote, std::string::npos) << r.log;
  const int lastFrame = FrameOfLine(r.log.substr(lastNote));
  EXPECT_LT(exhaustions * 60, lastFrame) << r.log;
}

// Every landed blow costs its attacker its move's damages on its own arms
// (the jab's, the follow-up's, the hook's or the kick's): its parts 3 and 4 fall by the
// hit record's part-3 and part-4 amounts from what they were after its last
// blow (from the record's full parts at its first blow of the first round),
// wherever no blow struck the attacker in between (a blow on it may take
// from those parts too).
TEST_F(FighterGaugeTest, EveryLandedPunchCostsItsThrowerThePunchsDamagesOnItsOwnArms) {
  const process_support::RunResult r = RunRoad("trading_blows");
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::vector<computer_fight::FightRound> rounds = computer_fight::FightRounds(r.log);
  ASSERT_FALSE(rounds.empty()) << r.log;
  const float full = sample_data::kSampleConditionPartValue;
  ASSERT_GT(sample_data::kSamplePunchPart3Damage, 0);
  ASSERT_GT(sample_data::kSamplePunchPart4Damage, 0);
  // Each fighter's move: each blow costs its own move's damages (the jab's,
  // the follow-up's, the hook's, the kick's; the grab costs nothing).
  int moves[2] = {};
  const auto costs = [&moves](int f) {
    using namespace sample_data;
    switch (moves[f]) {
      case kSampleKickAction:
        return std::pair<float, float>(kSampleKickPart3Damage, kSampleKickPart4Damage);
      case kSampleHookAction:
        return std::pair<float, float>(kSampleHookPart3Damage, kSampleHookPart4Damage);
      case kSampleCrossAction:
        return std::pair<float, float>(kSampleCrossPart3Damage, kSampleCrossPart4Damage);
      case kSampleGrabAction:
        return std::pair<float, float>(0.0f, 0.0f);
      default:
        return std::pair<float, float>(kSamplePunchPart3Damage, kSamplePunchPart4Damage);
    }
  };
  int exact = 0;
  int blows[2] = {};
  for (size_t n = 0; n < rounds.size(); ++n) {
    SCOPED_TRACE(fmt::format("round {}", n + 1));
    // Per fighter: its arms after its last blow in this round (known), and
    // whether a blow struck it since.
    computer_fight::ArmCondition last[2];
    bool known[2] = {n == 0, n == 0};
    for (int f = 0; f < 2; ++f) last[f] = {full, full, full, full};
    std::istringstream in(rounds[n].text);
    std::string pays[2];  // each fighter's cost line since its last blow
    for (std::string line; std::getline(in, line);) {
      for (int f = 0; f < 2; ++f) {
        // The blow a fighter throws: from its stance, or the follow-up from
        // the jab.
        const std::string action = fmt::format(LOGLINE_FIGHTER_ACTION_START({}), f);
        if (const size_t at = line.find(action); at != std::string::npos) {
          const size_t to = line.find(" -> ", at);
          const int from = std::atoi(line.c_str() + at + action.size());
          if (to != std::string::npos &&
              (from == sample_data::kSampleStanceAction || from == sample_data::kSamplePunchAction))
            moves[f] = std::atoi(line.c_str() + to + 4);
        }
        if (line.find(computer_fight::PaysForBlow(f)) != std::string::npos) {
          EXPECT_TRUE(pays[f].empty()) << "a cost without its blow: " << pays[f];
          pays[f] = line;
        }
        if (line.find(computer_fight::LandsBlow(f)) != std::string::npos) {
          // The blow's cost is logged before the blow.
          const std::string previous = std::move(pays[f]);
          pays[f].clear();
          computer_fight::ArmCondition arms;
          ASSERT_TRUE(computer_fight::ReadArmCondition(previous, f, &arms)) << previous << "\n" << line;
          EXPECT_EQ(arms.max3, full) << previous;
          EXPECT_EQ(arms.max4, full) << previous;
          if (known[f]) {
            const auto [cost3, cost4] = costs(f);
            EXPECT_EQ(arms.part3, std::max(last[f].part3 - cost3, 1.0f)) << previous;
            EXPECT_EQ(arms.part4, std::max(last[f].part4 - cost4, 1.0f)) << previous;
            ++exact;
          }
          last[f] = arms;
          known[f] = true;
          ++blows[f];
          // The struck fighter's arms may have taken some of the blow.
          const size_t on = line.find(LOGLINE_HIT_ON_FIGHTER);
          ASSERT_NE(on, std::string::npos) << line;
          known[std::atoi(line.c_str() + on + 12) == 0 ? 0 : 1] = false;
        }
      }
    }
  }
  EXPECT_GT(blows[0], 0) << r.log;
  EXPECT_GT(blows[1], 0) << r.log;
  EXPECT_GT(exact, 0) << r.log;
}

TEST_F(FighterGaugeTest, AScoredSettleInTheFightIsDrawnAsANoticeOnThePlayersGaugePanel) {
  const process_support::RunResult r = RunRoad("settle_notice");
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;

  // The fight's HUD, gauges and all, is what the in-game flow draws from
  // the fight's start until the judging.
  const std::string hud = LOGLINE_IN_GAME_DRAWS_IN_STATE(the fight HUD);
  const size_t fight = r.log.find(hud);
  ASSERT_NE(fight, std::string::npos) << r.log;
  const size_t after = r.log.find(LOGLINE_IN_GAME_DRAWS_START, fight + hud.size());
  ASSERT_NE(after, std::string::npos) << r.log;
  const std::string during = r.log.substr(fight, after - fight);

  // The player's settle, posted to side 0 (the player's panel) with its
  // points once, then drawn: the amount and its text. (A blow that stops
  // the other's attack scores too, with a notice of its own.)
  const std::string posted =
      fmt::format(LOGLINE_GAUGE_NOTICE_SHOWS(0, {}, {}), sample_data::kSampleSettleNoticeText,
                  sample_data::kSampleSettlePoints);
  EXPECT_EQ(CountOf(r.log, posted), 1u) << r.log;
  EXPECT_EQ(CountOf(during, posted), 1u) << during;
  char text[64] = {};
  std::snprintf(text, sizeof text, sample_data::SampleTextOf(sample_data::kSampleSettleNoticeText).c_str(),
                int(sample_data::kSampleSettlePoints));
  const std::string drawn =
      fmt::format(LOGLINE_GAUGE_NOTICE_DRAWS(0, {}, {}), sample_data::kSampleSettlePoints, text);
  EXPECT_EQ(CountOf(during, drawn), 1u) << during;
  EXPECT_LT(during.find(posted), during.find(drawn)) << during;
  // It is drawn in the frame after the settle's press at the earliest (the
  // road counts it from the fight's start, whose wait the log names).
  const int fightWait = process_support::LastWaitEnd(r.log, "fight");
  ASSERT_GE(fightWait, 0) << r.log;
  const int press = fightWait + scripted_roads::kSettleWalkAfter + scripted_roads::kSettleWalkFrames;
  EXPECT_GT(process_support::FrameOf(during, drawn), press) << during;
}

}  // namespace
