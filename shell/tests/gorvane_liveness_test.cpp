// No dead ends in the front end: the program runs scripted roads that once
// locked the front end, and seeded random presses from the title and from
// the mode menu, and every road comes back to a screen that answers. A run
// is stuck when, with presses arriving, nothing moves for more than a bound
// of frames: not the frame hash (the sequence and the state it covers), not
// the front end's step nor a screen set's state or panel, nor a box the
// request hub opens in answer (their debug lines name their frames).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace fs = std::filesystem;
using scripted_roads::AppendClose;
using scripted_roads::AppendPresses;
using scripted_roads::kPressHoldFrames;
using scripted_roads::NamedPlayerRoad;
using scripted_roads::ScriptPress;

// A run that takes longer than this is stuck as a process (the shell's
// timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 600;
// The longest a screen may stay as it is while the player presses: the
// slowest answer on the sample's roads (a load, a fade, the start-up's
// boxes) is well within it, a front end that waits for ever is not.
constexpr int kStallBoundFrames = 2400;
// The random presses: one every kGapMin..kGapMax frames, each held for the
// scripted roads' hold.
constexpr int kGapMin = 12;
constexpr int kGapMax = 48;
const char* const kRandomButtons[] = {"A", "B", "X", "Y", "START", "UP", "DOWN", "LEFT", "RIGHT", "LB", "RB"};

// The mode menu is up on the named player's road by this frame: the frame
// of the roads' first press on it.
constexpr int kModeMenuFrame = scripted_roads::MatchPressFrame(0);

// The start-up box's text of a game that was started again.
constexpr uint32_t kStartedAgainText = 30117;

struct RunLog {
  int exitCode = -1;
  std::string log;
  // Per frame: the sequence and the hash of the frame-hash file.
  std::vector<std::pair<std::string, std::string>> frames;
  // The front end's steps with their frames, in order.
  std::vector<std::pair<int, int>> steps;  // (frame, step)
  // The frames at which a screen of the front end moved on: a front-end
  // step, a screen set's state, command or panel, a request hub's box.
  std::vector<int> moves;
};

// Presses from frame `from` to `to`, seeded: the same seed gives the same
// script.
std::string RandomPresses(uint32_t seed, int from, int to) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> gap(kGapMin, kGapMax);
  std::uniform_int_distribution<size_t> button(0, std::size(kRandomButtons) - 1);
  std::string script;
  for (int f = from + gap(random); f + kPressHoldFrames < to; f += kPressHoldFrames + gap(random))
    script += fmt::format("{} 0 {}\n{} 0\n", f, kRandomButtons[button(random)], f + kPressHoldFrames);
  return script;
}

class LivenessTest : public process_support::GameRunFixture {
 protected:
  LivenessTest() : GameRunFixture("liveness") {}

  // The program under the fixed clock with the script, in a fresh user
  // folder of its own (`name`); several may run at once.
  RunLog Launch(const std::string& name, const std::string& script) const {
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    std::ofstream(folder / "script.txt") << script;
    process_support::GameRun run = RunOf(folder / "script.txt", folder / "game.log", kRunTimeoutSeconds);
    run.userData = folder / "users";
    run.environment = {"XDG_DATA_HOME=" + (folder / "xdg").string()};
    run.frameHashFile = folder / "hashes.txt";
    run.flags = {"--log_level=debug"};
    const process_support::RunResult result = process_support::RunGame(run);
    RunLog r;
    r.exitCode = result.exitCode;
    r.log = result.log;
    for (const std::string& line : result.frameHashLines) {
      std::istringstream in(line);
      std::string frame, sequence, hash;
      in >> frame >> sequence >> hash;
      r.frames.emplace_back(sequence, hash);
    }
    static const std::regex kStep(
        process_support::NumberedLinePattern(LOGLINE_FRONT_END_STEP({}) LOGLINE_FRAME_NOTE "{}"));
    for (std::sregex_iterator it(r.log.begin(), r.log.end(), kStep), end; it != end; ++it)
      r.steps.emplace_back(std::stoi((*it)[2]), std::stoi((*it)[1]));
    static const std::regex kMove("(front end|screen set [AB]|request hub): [^\n]* at frame (\\d+)");
    for (std::sregex_iterator it(r.log.begin(), r.log.end(), kMove), end; it != end; ++it)
      r.moves.push_back(std::stoi((*it)[2]));
    return r;
  }

  // Runs the scripts side by side.
  std::vector<RunLog> LaunchAll(const std::vector<std::pair<std::string, std::string>>& scripts) const {
    std::vector<std::future<RunLog>> running;
    for (const auto& [name, script] : scripts)
      running.push_back(
          std::async(std::launch::async, [this, name, script] { return Launch(name, script); }));
    std::vector<RunLog> runs;
    for (auto& r : running) runs.push_back(r.get());
    return runs;
  }
};

// The longest stretch of frames in which nothing moved: neither the frame
// hash (the sequence and its state) nor a screen of the front end. The stretch
// that reaches the run's last frame counts too: a road that ends in a
// stuck screen never came back to one that answers.
struct Stall {
  int from = 0;
  int frames = 0;
  std::string sequence;
};
Stall LongestStall(const RunLog& r) {
  const std::set<int> movedAt(r.moves.begin(), r.moves.end());
  Stall longest;
  int since = 0;
  for (size_t f = 1; f < r.frames.size(); ++f) {
    const bool moved = r.frames[f] != r.frames[f - 1] || movedAt.count(int(f)) != 0;
    if (moved) since = int(f);
    const int length = int(f) - since;
    if (length > longest.frames) longest = {since, length, r.frames[f].first};
  }
  return longest;
}

void ExpectLive(const RunLog& r, const std::string& name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(r.exitCode, 0) << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);
  ASSERT_FALSE(r.frames.empty());
  const Stall s = LongestStall(r);
  EXPECT_LE(s.frames, kStallBoundFrames)
      << "nothing moved from frame " << s.from << " for " << s.frames << " frames in " << s.sequence;
}

// The first frame from `from` on whose sequence is `sequence`; -1 when none.
int FirstFrameOf(const RunLog& r, const std::string& sequence, int from = 0) {
  for (size_t f = size_t(from); f < r.frames.size(); ++f)
    if (r.frames[f].first == sequence) return int(f);
  return -1;
}

// The first frame from `from` on at which the front end entered `step`.
int StepFrame(const RunLog& r, int step, int from = 0) {
  for (const auto& [frame, s] : r.steps)
    if (frame >= from && s == step) return frame;
  return -1;
}

// The roads that once locked the front end, each a short run from the mode
// menu of the named player: each comes back to a screen that answers.
TEST_F(LivenessTest, TheMenusThatOnceLockedAnswer) {
  // The named player's road, the presses, then `more` (later frames) and
  // the close.
  const auto road = [](std::initializer_list<ScriptPress> presses, int closeFrame,
                       const std::string& more = {}) {
    std::string script = NamedPlayerRoad();
    for (const ScriptPress& p : presses)
      script += fmt::format("{} 0 {}\n{} 0\n", p.frame, p.button, p.frame + kPressHoldFrames);
    script += more;
    AppendClose(&script, closeFrame);
    return script;
  };
  // Back from the mode menu: its question, YES, and the title screen comes
  // back; its START (a while after the title takes it, where the road was
  // timed) and A through the start-up's box of the loaded game lead to the
  // front end again.
  constexpr int m = kModeMenuFrame;
  constexpr int kBackTitlePressAfter = 181;
  std::string again;
  scripted_roads::AppendTitlePressAfterWait(&again, kBackTitlePressAfter);
  for (int f = m + 900; f < m + 1800; f += 40) again += fmt::format("{} 0 A\n{} 0\n", f, f + 2);
  const std::string back = road({{m, "B"}, {m + 100, "DOWN"}, {m + 200, "A"}}, m + 2400, again);
  // The modes' record chooser: B goes back to the mode menu, whose cursor
  // stays on the chooser's entry; a second time, DOWN moves the chooser's
  // cursor to an empty record and A leads to the new player's screens.
  constexpr int chooserBack = m + 400;
  const std::string chooser = road(
      {{m, "DOWN"}, {m + 100, "A"}, {chooserBack, "B"}, {m + 800, "A"}, {m + 1100, "DOWN"}, {m + 1200, "A"}},
      m + 2000);
  // The mode menu's last entry restarts the game, which tells so in the
  // start-up's box. The restarted game only closes at the same frame: its
  // box stays up, so it restarts nothing.
  std::string restart = road({{m, "UP"}, {m + 60, "A"}}, m + 190);
  restart += "started again\n";
  AppendClose(&restart, m + 190);

  const std::vector<RunLog> runs = LaunchAll({{"back", back}, {"chooser", chooser}, {"restart", restart}});
  for (const auto& [run, name] : {std::pair{&runs[0], "back"}, {&runs[1], "chooser"}}) ExpectLive(*run, name);

  {
    SCOPED_TRACE("back");
    const RunLog& r = runs[0];
    const int title = FirstFrameOf(r, "ScreenTable", kModeMenuFrame);
    ASSERT_GT(title, 0) << "the title screen did not come back";
    const int front = FirstFrameOf(r, "Sequence", title);
    ASSERT_GT(front, title) << "the title screen did not take START";
    // The front end answers again: past its wait for the link.
    EXPECT_GT(StepFrame(r, 2, front), front);
    EXPECT_GT(StepFrame(r, 25, front), front);
  }
  {
    SCOPED_TRACE("chooser");
    const RunLog& r = runs[1];
    const int opened = StepFrame(r, 22, kModeMenuFrame);
    ASSERT_GT(opened, 0);
    // B: back to the mode menu; then the chooser again, and A on a record.
    const int back = StepFrame(r, 8, opened);
    ASSERT_GT(back, opened) << "B did not leave the record chooser";
    EXPECT_LT(back, chooserBack + 200);
    const int again = StepFrame(r, 22, back);
    ASSERT_GT(again, back);
    EXPECT_GT(StepFrame(r, 25, again), again);
    EXPECT_GT(FirstFrameOf(r, "ScreenSetB", again), again) << "A on a record left for no screen";
  }
  {
    SCOPED_TRACE("restart");
    const RunLog& r = runs[2];
    EXPECT_EQ(r.exitCode, 0);
    // The log is the restarted game's: it opened with the box that tells.
    EXPECT_NE(r.log.find(fmt::format(LOGLINE_MESSAGE_BOX_SAYS({}, {}), "NOTICE",
                                     sample_data::SampleTextOf(kStartedAgainText))),
              std::string::npos)
        << r.log;
    EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(26)), std::string::npos);
  }
}

// Seeded random presses from the title on, in a fresh user folder, and
// from the named player's mode menu: no screen stays stuck.
TEST_F(LivenessTest, RandomPressesFromTheTitleAndTheModeMenuNeverStick) {
  std::vector<std::pair<std::string, std::string>> scripts;
  constexpr int kTitleFrames = 9000;
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::string script = RandomPresses(seed, 0, kTitleFrames);
    AppendClose(&script, kTitleFrames);
    scripts.emplace_back(fmt::format("title_{}", seed), script);
  }
  constexpr int kMenuFrames = kModeMenuFrame + 7000;
  for (uint32_t seed : {11u, 12u, 13u}) {
    std::string script = NamedPlayerRoad();
    script += RandomPresses(seed, kModeMenuFrame, kMenuFrames);
    AppendClose(&script, kMenuFrames);
    // A press on the mode menu's exhibition row starts the game again: that
    // game answers its box that tells so and is left at its title (the
    // title and the automatic match take turns) until the same close.
    script += "started again\n";
    scripted_roads::AppendBoxAnswer(&script);
    AppendClose(&script, kMenuFrames);
    scripts.emplace_back(fmt::format("menu_{}", seed), script);
  }
  const std::vector<RunLog> runs = LaunchAll(scripts);
  for (size_t i = 0; i < runs.size(); ++i) ExpectLive(runs[i], scripts[i].first);
}

}  // namespace
