// The scripted runs' test facilities: a run of the built program as a
// process on the sample data, under a pad script and the fixed clock.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "match/arena/arena_data.h"
#include "match/joints/joint_element_data.h"
#include "match/joints/refl_shape_defs.h"
#include "match/motion/task_atts.h"
#include "match/ring_data.h"
#include "match/steps/match_step_data.h"
#include "render/effects/effect_data.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/status.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/manager/save_image.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/service_request.h"
#include "shell/tests/computer_fight_checks.h"
#include "shell/tests/game_program.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/process_support.h"
#include "shell/tests/road_file_checks.h"
#include "shell/tests/scripted_roads.h"
#include "shell/tests/state_records.h"
#include "tools/fixtures/xex_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace fs = std::filesystem;

using scripted_roads::AppendClose;
using scripted_roads::AppendPresses;
using scripted_roads::AppendRepeatedA;
using scripted_roads::AppendTitlePresses;
using scripted_roads::kMatchPressEvery;
using scripted_roads::kWholeMatchCloseFrame;
using scripted_roads::kWholeMatchLastPress;
using scripted_roads::MatchSceneRoadClosedAfter;
using scripted_roads::MatchSceneRoadScript;
using scripted_roads::NamedPlayerRoad;
using scripted_roads::OnlineChoiceScript;
using scripted_roads::ScriptPress;
using scripted_roads::WholeMatchScript;

struct Result {
  int exitCode = -1;
  std::string stderrText;
  std::string log;
  double seconds = 0;            // wall time of the run
  state_records::Records state;  // a scripted run's (RunScript)
};

// A run that takes longer than this is stuck (the shell's timeout ends it
// with 124). Scripted runs on the fixed clock settle each frame's file
// requests, up to 5 s a frame, and the system services' start keeps one
// outstanding for several frames.
constexpr int kRunTimeoutSeconds = 300;
// How long after the timeout's TERM a run that is still there is killed.
constexpr int kKillAfterTermSeconds = 10;

// The road to the match scene is closed this long after the mode menu
// takes presses: the naming, the save, the front end's menus, the record
// screen and the match scene's first frames.
constexpr int kMatchSceneCloseAfter = 975;

using process_support::Quote;
using process_support::ReadFile;

// The title's presses of the scripted roads and the start-up's boxes.
inline std::string TitleRoad() {
  std::string script;
  AppendTitlePresses(&script);
  scripted_roads::AppendFirstStartBoxPresses(&script);
  return script;
}

// The size of the saved game a run left in its data-home folder `users`
// (the storage stand-in's content folder of the save); -1 when there is
// none.
inline std::intmax_t SavedGameBytesIn(const fs::path& users) {
  const fs::path save = process_support::SaveFileIn(users);
  std::error_code ec;
  const std::uintmax_t bytes = save.empty() ? 0 : fs::file_size(save, ec);
  return save.empty() || ec ? -1 : std::intmax_t(bytes);
}

// A check made on a scripted run: its result, its frame hashes' lines and
// the data-home folder its save went to.
using RunCheck = void (*)(const Result& r, const std::vector<std::string>& lines, const fs::path& dataHome);
struct NamedRunCheck {
  const char* what;
  RunCheck check;
};

class GorvaneProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs of the same test in other checkouts apart.
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("e2e_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // A passing run leaves nothing behind; a failing one keeps its files.
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir_, ignored);
  }

  // Runs the program with the flags; `environment` holds extra NAME=value
  // entries (a later one wins over the defaults here).
  Result Launch(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                const std::string& program = process_support::GameProgram()) {
    fs::path err = dir_ / "stderr.txt";
    fs::path log = dir_ / "game.log";
    fs::remove(err);
    fs::remove(log);
    std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          std::string("XDG_DATA_HOME=") + Quote((dir_ / "xdg").string());
    for (const std::string& e : environment) command += " " + Quote(e);
    // A program that does not end on the timeout's TERM (SDL takes it as a
    // quit request, which a blocked program never reads) is killed soon after.
    command += " timeout -k " + std::to_string(kKillAfterTermSeconds) + " " +
               std::to_string(launchTimeoutSeconds_) + " " + Quote(program) + " " + launchGpuPluginFlag_ +
               " --log_file=" + Quote(log.string());
    for (const std::string& a : args) command += " " + Quote(a);
    command += " </dev/null >/dev/null 2>" + Quote(err.string());
    const auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    Result r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.stderrText = ReadFile(err);
    r.log = ReadFile(log);
    // The program's own leak check: a report fails the run, whatever its exit code.
    EXPECT_EQ(r.stderrText.find("LeakSanitizer"), std::string::npos) << "the run leaked:\n" << r.stderrText;
    return r;
  }

  // The environment entry of a pad script that closes the window after a
  // few seconds: the title screen waits for a press, so a run that is not
  // given one ends only by the close.
  std::string CloseSoonScript() {
    const fs::path script = dir_ / "close.txt";
    std::ofstream(script) << "300 close\n";
    return std::string(zorn::xapi::kPadScriptVariable) + "=" + script.string();
  }

  // The sample game data, written once per test.
  fs::path SampleData() {
    fs::path data = dir_ / "sample";
    if (!fs::is_regular_file(data / "default.xex")) {
      std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote(data.string());
      EXPECT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate + " >/dev/null").c_str()), 0);
    }
    return data;
  }

  // The text between `prefix` and `suffix` on the first line that starts
  // with `prefix` and ends with `suffix`; nothing when no line does.
  static std::optional<std::string> LineBetween(const std::string& text, const std::string& prefix,
                                                const std::string& suffix) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
      if (l.size() >= prefix.size() + suffix.size() && l.compare(0, prefix.size(), prefix) == 0 &&
          l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
        return l.substr(prefix.size(), l.size() - prefix.size() - suffix.size());
    }
    return std::nullopt;
  }

  static size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }

  // The size of the saved game the run left in its user folder; -1 when
  // there is none.
  std::intmax_t SavedGameBytes() { return SavedGameBytesIn(dir_ / "xdg"); }

  static bool HasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
      if (l == line) return true;
    return false;
  }

  fs::path dir_;
  // The bound of Launch's runs (the timeout's TERM, then its KILL).
  int launchTimeoutSeconds_ = kRunTimeoutSeconds;
  // Launch's GPU plug-in flag (none: the program's own choice, such as its
  // configuration file's).
  std::string launchGpuPluginFlag_ = "--gpu_plugin=";
};

// A run that presses nothing: the title's press wait runs its attract
// time, the automatic match runs to its decision and its results, and the
// run closes kAutomaticMatchCloseAfter frames after the title screen is
// back, waiting for START again.
constexpr int kAutomaticMatchCloseAfter = 42;
inline std::string AutomaticMatchScript() {
  return "0 0\nwait fight\nwait screen title\n+" + std::to_string(kAutomaticMatchCloseAfter) + " close\n";
}

// The rest of the log line that holds `text`, from just after it; empty
// when no line holds it.
inline std::string AfterInLine(const std::string& log, const std::string& text) {
  const size_t at = log.find(text);
  if (at == std::string::npos) return {};
  const size_t from = at + text.size();
  return log.substr(from, log.find('\n', from) - from);
}

// The test facilities of scripted runs: the environment's pad script, fixed
// clock, frame-hash file and state records.
class ScriptedRunTest : public GorvaneProcessTest {
 protected:
  // A scripted run on the sample data; `hashes` names the frame-hash file,
  // `flags` are further program flags.
  Result RunScript(const std::string& script, const fs::path& hashes, const std::string& jobWorkers = {},
                   const std::vector<std::string>& flags = {},
                   const std::vector<std::string>& extraEnvironment = {}) {
    const fs::path file = dir_ / "script.txt";
    std::ofstream(file) << script;
    std::vector<std::string> environment = {
        std::string(zorn::xapi::kPadScriptVariable) + "=" + file.string(),
        std::string(zorn::xapi::kTestClockVariable) + "=" + std::string(zorn::xapi::kFixedClockValue),
        std::string(zorn::xapi::kFrameHashVariable) + "=" + hashes.string(),
        std::string(zorn::xapi::kStateRecordsVariable) + "=" + StateFile().string()};
    if (!jobWorkers.empty())
      environment.push_back(std::string(zorn::xapi::kJobWorkersVariable) + "=" + jobWorkers);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> args = {"--game_data_root=" + SampleData().string()};
    args.insert(args.end(), flags.begin(), flags.end());
    // Every scripted run starts from a console without a saved game: a save
    // an earlier run made would change the start-up flow's road.
    std::error_code ignored;
    fs::remove_all(dir_ / "xdg", ignored);
    fs::remove(StateFile(), ignored);
    Result r = Launch(args, environment);
    r.state = state_records::Parse(process_support::ReadFile(StateFile()));
    return r;
  }

  // The state records' file of a scripted run.
  fs::path StateFile() const { return dir_ / "state.txt"; }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

// A script's close ends the run as a player's window close does, exit code
// 0, after the hash line of its frame; every frame before it has its line.
