// The hit sparks' second layers reach the drawing: `gorvane` plays the
// trading-blows road's fight, in which the player's punches and the
// computer's land in both rounds, on the sample data.
// Each landed punch starts one of the common set's sparks, which the set
// draws in the frames after; a spark that carries second layers, drawn
// alone, draws more quads than its first look can, and the plain sparks
// never do.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/log_lines.h"
#include "render/effects/effect_data.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

using process_support::CountOf;
using process_support::GameRunFixture;

// The second round's blows and the sparks they throw have come and gone by
// this frame.
constexpr int kCloseFrame = 13500;
// The cut road ends well within this, under the sanitizers too.
constexpr int kRunTimeoutSeconds = 900;

// The trading-blows road up to kCloseFrame.
std::string FightRoad() {
  std::string script =
      road_writer::EntriesBeforeFrame(scripted_roads::WholeMatchWithBlowsScript(), "", kCloseFrame);
  scripted_roads::AppendClose(&script, kCloseFrame);
  return script;
}

class HitSparkLayersTest : public GameRunFixture {
 protected:
  HitSparkLayersTest() : GameRunFixture("hit_spark_layers") {}
};

TEST_F(HitSparkLayersTest, ALayeredSparkDrawnAloneDrawsMoreThanItsFirstLook) {
  std::ofstream(dir_ / "road.txt") << FightRoad();
  process_support::GameRun run =
      DebugRunOf(dir_ / "road.txt", dir_ / "game.log", dir_ / "users", kRunTimeoutSeconds);
  const process_support::RunResult r = RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;

  // The quads of the set's drawing while one spark is the only effect
  // drawn: the most such a spark drew, by item. Only a spark that lived its
  // whole life alone (the set drew nothing before it, and no other spark
  // started until the set was empty again) can be told from its drawing:
  // when the two fighters land blows a frame apart, the set's first single
  // effect may be either, and a spark that another cuts short never shows
  // its later looks.
  const std::string started = LOGLINE_EFFECT_SPARK_ITEM;
  const std::string drawnLine = fmt::format(LOGLINE_EFFECT_SET({}), kEffectFileCommon);
  std::map<unsigned, unsigned> mostAlone;
  std::istringstream in(r.log);
  unsigned last = 0;
  unsigned startedSinceEmpty = 0;
  unsigned mostThisLife = 0;
  for (std::string line; std::getline(in, line);) {
    if (const size_t at = line.find(started); at != std::string::npos) {
      last = unsigned(std::atoi(line.c_str() + at + started.size()));
      ++startedSinceEmpty;
      continue;
    }
    const size_t at = line.find(drawnLine);
    if (at == std::string::npos) continue;
    unsigned effects = 0, quads = 0;
    if (std::sscanf(line.c_str() + at + drawnLine.size(), "%u effects drawn (%u quads)", &effects, &quads) !=
        2)
      continue;
    if (effects == 0) {
      if (startedSinceEmpty == 1 && mostThisLife != 0)
        mostAlone[last] = std::max(mostAlone[last], mostThisLife);
      startedSinceEmpty = 0;
      mostThisLife = 0;
      continue;
    }
    if (effects == 1 && startedSinceEmpty == 1) mostThisLife = std::max(mostThisLife, quads);
  }
  ASSERT_GT(CountOf(r.log, started), 4u) << r.log;

  // A plain spark never draws more than its first look can. A layered one
  // draws its second layers besides: the sparks whose later layers outgrow
  // what is left of their first look draw more than the first look's most;
  // one whose first look is much the larger (24 items, and their trails)
  // need not.
  unsigned layered = 0, layeredBeyond = 0;
  for (const auto& [item, quads] : mostAlone) {
    ASSERT_GE(item, kSparkFirstItem);
    ASSERT_LT(item, kSparkFirstItem + kSparkItemCount);
    const sample_data::SampleSparkLook& look = sample_data::kSampleSparkLooks[item - kSparkFirstItem];
    if (look.layered) {
      ++layered;
      if (quads > look.firstLookQuads) ++layeredBeyond;
    } else {
      EXPECT_LE(quads, look.firstLookQuads) << "spark " << item;
    }
  }
  // The road draws sparks of both kinds alone, layered ones beyond their
  // first look.
  EXPECT_GE(layered, 2u) << r.log;
  EXPECT_GE(layeredBeyond, 2u) << r.log;
  EXPECT_GT(mostAlone.size(), layered) << r.log;
}

}  // namespace
