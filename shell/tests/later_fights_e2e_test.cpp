// Later fights play as the first: what a match, a screen or the title left
// behind does not reach what comes after it. Through the program: a fight
// entered after two returns to the title (the automatic match and the
// start-up's boxes between them) opens its pause menu only when START is
// pressed; the second and the third match of a run are framed and steered
// as the first, and the menus after a match show none of its ring; and
// presses mashed at random in a fight keep the fight in view.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/match_sequence.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::CountOf;
using process_support::ExpectInOrder;
using process_support::ReadFile;
using process_support::Words;
using zorn::testing::RgbaImage;

// The drawn runs take a few minutes under the sanitizers.
constexpr int kRunTimeoutSeconds = 840;

constexpr char kTitleReturnsRoad[] = "title_returns";
constexpr char kPauseOpened[] = LOGLINE_PAUSE_OPENED_AT(0);
constexpr char kFightBegins[] = LOGLINE_MATCH_FLOW_STEP(8, 9) LOGLINE_FRAME_NOTE;
// How long after a blow its sparks still fly high (the sample's sparks rise
// to the top of the view for some half a second), and how far into the
// fight the round clock stays away after its first showing (until the next
// full minute).
constexpr int kSparksFrames = 32;
constexpr int kClockGoneUntil = 3600;

// The numbers after each `prefix` of the log, in order.
std::vector<int> NumbersAfter(const std::string& log, const std::string& prefix) {
  std::vector<int> numbers;
  for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
    numbers.push_back(std::atoi(log.c_str() + at + prefix.size()));
  return numbers;
}

// Whether the pixel is `colour` at some light (picture_colours' reading).
bool IsOfColour(const RgbaImage& image, uint32_t x, uint32_t y, const float (&colour)[4]) {
  static RgbaImage one{1, 1, std::vector<uint8_t>(4)};
  std::copy_n(&image.pixels[(size_t(y) * image.width + x) * 4], 4, one.pixels.begin());
  return picture_colours::PixelsOfColour(one, colour) == 1;
}

// The columns of the pixels of `colour` below the HUD (whose gauges share
// the fighters' colours), sorted.
std::vector<uint32_t> ColumnsOfColour(const RgbaImage& image, const float (&colour)[4]) {
  // The HUD's names and gauges take the top of the frame.
  const uint32_t top = image.height * 2 / 9;
  std::vector<uint32_t> columns;
  for (uint32_t y = top; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x)
      if (IsOfColour(image, x, y, colour)) columns.push_back(x);
  std::sort(columns.begin(), columns.end());
  return columns;
}

// Where the fighters stand in the picture: the mean column of the player's
// trunks, and how far apart the fighters' skin reaches (between the 5th and
// the 95th hundredth of its columns): side by side the two bodies lie far
// apart, one behind the other they cover the same columns.
struct FighterColumns {
  size_t playerPixels = 0;
  double player = 0.0;
  double skinSpread = 0.0;
};
FighterColumns FightersIn(const RgbaImage& image) {
  FighterColumns f;
  const std::vector<uint32_t> trunks = ColumnsOfColour(image, sample_data::kSampleItemTrunks);
  f.playerPixels = trunks.size();
  for (uint32_t x : trunks) f.player += x;
  if (!trunks.empty()) f.player /= double(trunks.size());
  const std::vector<uint32_t> skin = ColumnsOfColour(image, sample_data::kSampleSkinColour);
  if (!skin.empty()) f.skinSpread = double(skin[skin.size() * 95 / 100] - skin[skin.size() * 5 / 100]);
  return f;
}

// The share of the pixels in the box (x, y, w, h) of two pictures that
// differ by more than a few steps in a channel.
double ShareDiffering(const RgbaImage& a, const RgbaImage& b, uint32_t x0, uint32_t y0, uint32_t w,
                      uint32_t h) {
  size_t differing = 0;
  for (uint32_t y = y0; y < y0 + h; ++y)
    for (uint32_t x = x0; x < x0 + w; ++x) {
      const size_t at = (size_t(y) * a.width + x) * 4;
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.pixels[at + c]) - int(b.pixels[at + c])) > 8) {
          ++differing;
          break;
        }
    }
  return double(differing) / double(size_t(w) * h);
}

class LaterFightsTest : public process_support::GameRunFixture {
 protected:
  LaterFightsTest() : GameRunFixture("later_fights") {}

  // The picture of `frame` the drawn run took.
  RgbaImage Picture(int frame) {
    RgbaImage image;
    EXPECT_TRUE(
        zorn::testing::ReadPngFile((Shots() / fmt::format("frame-{:06}.png", frame)).string(), &image))
        << frame;
    return image;
  }

  // The run of `script` drawn on `display`, with its frame hashes, taking
  // the pictures of `frames`.
  process_support::RunResult RunDrawn(const std::string& script, const std::string& display,
                                      const std::vector<int>& frames) {
    std::string list;
    for (int f : frames) list += (list.empty() ? "" : ",") + std::to_string(f);
    std::ofstream(dir_ / "road.txt") << script;
    process_support::GameRun run = ScreenRunOf(dir_ / "road.txt", display, kRunTimeoutSeconds, list);
    run.frameHashFile = dir_ / "hashes.txt";
    return process_support::RunGame(run);
  }
};

// The road back to the title twice: the mode menu's back question, the title
// left alone into the automatic match and START in its fight, the title's
// START and the start-up's box that tells the saved game was loaded; then
// the same without the automatic match, then the match. The message boxes
// open and close the console's interface while no fight runs; the fight
// after them opens its pause menu only when the player presses START, at the
// round clock of that press, and B resumes it.
TEST_F(LaterFightsTest, AFightAfterTwoReturnsToTheTitleOpensNoPauseMenuUntilStartIsPressed) {
  const std::vector<road_writer::Road> roads = road_writer::AllRoads();
  const auto road = std::find_if(roads.begin(), roads.end(),
                                 [](const road_writer::Road& r) { return r.name == kTitleReturnsRoad; });
  ASSERT_NE(road, roads.end());
  const fs::path file = fs::path(GORVANE_ROADS_DIR) / (road->name + ".txt");
  EXPECT_EQ(ReadFile(file), road_writer::RoadFile(*road));
  process_support::GameRun run = RunOf(file, dir_ / "game.log", kRunTimeoutSeconds);
  run.userData = UserData();
  run.flags = Words(road_writer::FlagsOfRoadFile(ReadFile(file)));
  const process_support::RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  ExpectInOrder(r.log, road->reaches);
  // The automatic match's fight, then the player's.
  const std::vector<int> fights = NumbersAfter(r.log, kFightBegins);
  ASSERT_EQ(fights.size(), 2u) << r.log;
  // One pause menu, the one START opened, as far into the fight as the
  // press came.
  const std::vector<int> clocks = NumbersAfter(r.log, kPauseOpened);
  ASSERT_EQ(clocks.size(), 1u) << r.log;
  // START came that long after the road's wait for the player's fight
  // ended.
  const int waited = process_support::LastWaitEnd(r.log, "fight");
  ASSERT_GE(waited, 0) << r.log;
  EXPECT_NEAR(clocks[0], waited + scripted_roads::kTitleReturnsPauseAfter - fights[1], 2) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_PAUSE_RESUMED_AT), 1u) << r.log;
}

// Three whole matches in one run, drawn, the record screen backed out of
// between the first two. Each fight, the same time into it, shows the
// fighters side by side as the first match's did, with the player where it
// stood in the first; the same walk back moves the player the same way
// across the view; and once the round clock has slid away it is gone in
// each fight as in the first. The menus shown after the back-out draw
// nothing of the last match's ring (its ropes and canvas).
TEST_F(LaterFightsTest, TheSecondAndThirdMatchAreFramedAndSteeredAsTheFirstAndTheMenusAfterShowNoRing) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  const std::string script = scripted_roads::ThreeMatchesScript();
  const std::string waited = std::string(LOGLINE_PAD_SCRIPT_WAITED_FOR);
  const std::string fightWait = waited + "fight" LOGLINE_PAD_SCRIPT_UNTIL_FRAME;
  const std::string menuWait = waited + "mode_menu" LOGLINE_PAD_SCRIPT_UNTIL_FRAME;
  // The run without pictures tells where each match's fight and the mode
  // menus come (each match lasts as long as its fight does); the drawn run
  // takes the same road to them.
  std::ofstream(dir_ / "first.txt") << script;
  const process_support::RunResult timing = process_support::RunGame(
      DebugRunOf(dir_ / "first.txt", dir_ / "first.log", dir_ / "first-user", kRunTimeoutSeconds));
  ASSERT_EQ(timing.exitCode, 0) << timing.stderrText;
  const std::vector<int> fightWaits = NumbersAfter(timing.log, fightWait);
  const std::vector<int> menuWaits = NumbersAfter(timing.log, menuWait);
  ASSERT_EQ(fightWaits.size(), 3u) << timing.log;
  ASSERT_EQ(menuWaits.size(), 5u) << timing.log;  // the naming's, each match's and the back-out's
  const int shifts[3] = {0, fightWaits[1] - fightWaits[0], fightWaits[2] - fightWaits[0]};
  // Before the walk, once it is over, and after the clock's first showing
  // (the walk counts from the fight's start).
  const int fight = fightWaits[0];
  const int walk = fight + scripted_roads::kWalkAfter;
  const int before = walk - 1;
  const int after = walk + scripted_roads::kWalkFrames + 5;
  // Once the clock has slid away, at a moment no match has a blow's sparks
  // flying (they may cross the clock's place): a while after each match's
  // last blow.
  std::vector<int> blows;
  for (const char* lands : {LOGLINE_HIT_LANDS(0), LOGLINE_HIT_LANDS(1)})
    for (size_t at = timing.log.find(lands); at != std::string::npos; at = timing.log.find(lands, at + 1)) {
      const size_t note = timing.log.find(LOGLINE_FRAME_NOTE, at);
      if (note != std::string::npos && note < timing.log.find('\n', at))
        blows.push_back(std::atoi(timing.log.c_str() + note + std::strlen(LOGLINE_FRAME_NOTE)));
    }
  const auto sparksFlying = [&](int f) {
    for (int shift : shifts)
      for (int blow : blows)
        if (blow <= f + shift && f + shift < blow + kSparksFrames) return true;
    return false;
  };
  int clockGone = fight + 422;
  while (sparksFlying(clockGone) && clockGone < fight + kClockGoneUntil) ++clockGone;
  ASSERT_FALSE(sparksFlying(clockGone)) << timing.log;
  // The menus after the back-out, from the mode menu the first match comes
  // back to.
  const int backOut[] = {menuWaits[1] + scripted_roads::kBackOutLadderAfter,
                         menuWaits[1] + scripted_roads::kBackOutModeMenuAfter};
  std::vector<int> frames(std::begin(backOut), std::end(backOut));
  for (int shift : shifts)
    for (int f : {before, after, clockGone}) frames.push_back(f + shift);
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  const process_support::RunResult r = RunDrawn(script, xvfb.display(), frames);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(CountOf(r.log, LOGLINE_MATCH_FLOW_STEP(17, 0)), 3u) << r.log;
  // The drawn run came to its waits where the first did; it ends at the
  // close after the last mode menu.
  EXPECT_EQ(NumbersAfter(r.log, fightWait), fightWaits) << r.log;
  EXPECT_EQ(NumbersAfter(r.log, menuWait), menuWaits) << r.log;
  ASSERT_EQ(r.frameHashLines.size(), size_t(menuWaits.back() + scripted_roads::kThreeMatchesCloseAfter + 1));
  // Each match's fight begins on the frame before its wait ends.
  const std::vector<int> fights = NumbersAfter(r.log, kFightBegins);
  for (int m = 0; m < 3; ++m)
    EXPECT_NE(std::find(fights.begin(), fights.end(), fightWaits[size_t(m)] - 1), fights.end()) << m;

  const RgbaImage first[3] = {Picture(before), Picture(after), Picture(clockGone)};
  const FighterColumns firstBefore = FightersIn(first[0]);
  const FighterColumns firstAfter = FightersIn(first[1]);
  // The first match shows both fighters apart (the computer's fighter has
  // come close, but one body behind the other would span far less than an
  // eighth of the view), and its walk moves the player.
  ASSERT_GT(firstBefore.playerPixels, 50u);
  ASSERT_GT(firstBefore.skinSpread, first[0].width / 8.0);
  const double firstWalk = firstAfter.player - firstBefore.player;
  ASSERT_GT(std::fabs(firstWalk), 8.0);
  // The clock's box at the top of the frame, between the gauges: its bar
  // and its digits' upper part, above the fighters' heads (a camera framing
  // two fighters close together lifts them under the clock's place).
  const uint32_t w = first[0].width, h = first[0].height;
  const uint32_t clockX = w * 2 / 5, clockW = w / 5, clockH = h / 10;
  for (int m = 1; m < 3; ++m) {
    SCOPED_TRACE(fmt::format("match {}", m + 1));
    const int shift = shifts[m];
    for (int f : {before, after, clockGone})
      EXPECT_NE(
          r.frameHashLines[size_t(f + shift)].find(process_support::SequenceWord(kFightSceneSequenceName)),
          std::string::npos)
          << f + shift;
    const RgbaImage shown[3] = {Picture(before + shift), Picture(after + shift), Picture(clockGone + shift)};
    const FighterColumns fightersBefore = FightersIn(shown[0]);
    const FighterColumns fightersAfter = FightersIn(shown[1]);
    EXPECT_GT(fightersBefore.skinSpread, firstBefore.skinSpread * 0.8);
    EXPECT_LT(fightersBefore.skinSpread, firstBefore.skinSpread * 1.25);
    EXPECT_NEAR(fightersBefore.player, firstBefore.player, w / 20.0);
    const double walk = fightersAfter.player - fightersBefore.player;
    EXPECT_NEAR(walk, firstWalk, std::fabs(firstWalk) / 2) << "the walk moved the player " << walk;
    EXPECT_LT(ShareDiffering(shown[2], first[2], clockX, 0, clockW, clockH), 0.01);
  }
  for (int f : backOut) {
    SCOPED_TRACE(fmt::format("frame {}", f));
    EXPECT_EQ(r.frameHashLines[size_t(f)].find(process_support::SequenceWord(kFightSceneSequenceName)),
              std::string::npos)
        << r.frameHashLines[size_t(f)];
    const RgbaImage menu = Picture(f);
    EXPECT_EQ(picture_colours::PixelsOfColour(menu, sample_data::kSampleRopeColour), 0u);
    EXPECT_EQ(picture_colours::PixelsOfColour(menu, sample_data::kSampleCanvasColour), 0u);
  }
  ExpectInOrder(r.log,
                {LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_FRONT_END_STEP(18), LOGLINE_FRONT_END_STEP(10),
                 LOGLINE_FRONT_END_STEP(9), LOGLINE_FRONT_END_MATCH_SLOT_CODES " 0 and "});
}

// Presses mashed at random in a fight: for half a minute from the fight's
// start the player presses buttons, tilts the stick and pulls the triggers,
// a few at a time (seeded, so the same on every run), among them the stick's
// click, whose move's events place the fighter anew; A is never taken with
// the stick held back, the drop to the mat, where a masher who does not work
// to get up is counted out. The fight stays in view: every picture of the
// fight shows the ring's canvas.
TEST_F(LaterFightsTest, PressesMashedInAFightKeepTheRingInView) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  constexpr uint32_t kSeed = 3;
  // The mashing from a while after the fight's start, the introduction's
  // and the fight's first A presses before it.
  constexpr int kMashAfter = 112;
  constexpr int kMashFrames = 1800;
  constexpr int kCloseAfter = kMashAfter + kMashFrames + 300;
  const char* const buttons[] = {"A", "B", "X", "Y", "LB", "RB", "LS", "RS", "UP", "DOWN", "LEFT", "RIGHT"};
  const char* const sticks[] = {"", "LX=24000", "LX=-24000", "LY=24000", "LY=-24000"};
  const char* const triggers[] = {"", "", "", "LT=255", "RT=255"};
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> hold(2, 10), gap(1, 12);
  std::uniform_int_distribution<size_t> button(0, std::size(buttons) - 1), stick(0, std::size(sticks) - 1),
      trigger(0, std::size(triggers) - 1);
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendMatchMenuPresses(&script);
  scripted_roads::AppendAEveryAfterWait(&script, scripted_roads::kIntroPressesAfter);
  scripted_roads::AppendWait(&script, scripted_roads::kFightWait);
  for (int f = scripted_roads::kFightPressesAfter; f < kMashAfter; f += scripted_roads::kMatchPressEvery)
    script += fmt::format("+{} 0 A\n+{} 0\n", f, f + scripted_roads::kPressHoldFrames);
  for (int f = kMashAfter; f < kMashAfter + kMashFrames;) {
    const int held = hold(random);
    std::string items = buttons[button(random)];
    const bool kick = items == "A";
    for (const char* extra : {sticks[stick(random)], triggers[trigger(random)]})
      if (*extra != '\0' && !(kick && std::string(extra) == "LX=-24000")) items += std::string(" ") + extra;
    script += fmt::format("+{} 0 {}\n+{} 0\n", f, items, f + held);
    f += held + gap(random);
  }
  scripted_roads::AppendCloseAfterWait(&script, kCloseAfter);
  // The pictures, every few seconds of the mashing, on the frames the fixed
  // clock gives them.
  const int fight = road_writer::LastFixedClockWaitEnd(script, "");
  ASSERT_GT(fight, 0);
  std::vector<int> frames;
  for (int f = kMashAfter + 150; f < kCloseAfter; f += 150) frames.push_back(fight + f);
  const process_support::RunResult r = RunDrawn(script, xvfb.display(), frames);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The stick's click played its move.
  EXPECT_GT(CountOf(r.log, fmt::format(LOGLINE_FIGHTER_ACTION_GOES_ON(0, {}, {}),
                                       sample_data::kSampleClickMoveAction,
                                       int(sample_data::kSampleClickMoveSubState))),
            0u)
      << r.log;
  // The run closed as long after the fight's start as the script says.
  const int fightBegun = process_support::LastWaitEnd(r.log, "fight");
  ASSERT_GE(fightBegun, 0) << r.log;
  ASSERT_EQ(r.frameHashLines.size(), size_t(fightBegun + kCloseAfter + 1));
  for (int f : frames) {
    SCOPED_TRACE(fmt::format("frame {}", f));
    EXPECT_NE(r.frameHashLines[size_t(f)].find(process_support::SequenceWord(kFightSceneSequenceName)),
              std::string::npos)
        << r.frameHashLines[size_t(f)];
    const RgbaImage shown = Picture(f);
    EXPECT_GT(picture_colours::PixelsOfColour(shown, sample_data::kSampleCanvasColour),
              size_t(shown.width) * shown.height / 500);
  }
}

}  // namespace
