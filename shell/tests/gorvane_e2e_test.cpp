// Runs the built program as a process: on the sample data the title runs to
// its end at the console's frame rate; bad inputs and start-up failures exit
// with 1 and the exact message; configuration problems are warned once.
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
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "flow/manager/save_image.h"
#include "flow/manager/states/hmcl_data.h"
#include "flow/screens/screens_data.h"
#include "flow/service_request.h"
#include "match/arena/arena_data.h"
#include "match/flow/flow_data.h"
#include "match/joints/joint_element_data.h"
#include "match/joints/refl_shape_defs.h"
#include "match/motion/task_atts.h"
#include "match/ring_data.h"
#include "render/effects/effect_data.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/status.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/computer_fight_checks.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/process_support.h"
#include "shell/tests/road_file_checks.h"
#include "shell/tests/scripted_roads.h"
#include "tools/fixtures/xex_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"
#include "ui/records/player_record_services.h"

namespace {

namespace fs = std::filesystem;

using scripted_roads::AppendClose;
using scripted_roads::AppendPresses;
using scripted_roads::AppendRepeatedA;
using scripted_roads::AppendTitlePresses;
using scripted_roads::kMatchPressEvery;
using scripted_roads::kWholeMatchCloseFrame;
using scripted_roads::kWholeMatchLastPress;
using scripted_roads::MatchSceneRoadScript;
using scripted_roads::NamedPlayerRoad;
using scripted_roads::OnlineChoiceScript;
using scripted_roads::OnlineMenuRoad;
using scripted_roads::ScriptPress;
using scripted_roads::WholeMatchScript;

struct Result {
  int exitCode = -1;
  std::string stderrText;
  std::string log;
  double seconds = 0;  // wall time of the run
};

// A run that takes longer than this is stuck (the shell's timeout ends it
// with 124). Scripted runs on the fixed clock settle each frame's file
// requests, up to 5 s a frame, and the system services' start keeps one
// outstanding for several frames.
constexpr int kRunTimeoutSeconds = 300;

// The frame the road to the match scene is closed on: the naming, the save,
// the front end's menus, the record screen and the match scene's first
// frames.
constexpr int kMatchSceneCloseFrame = 4230;

using process_support::Quote;
using process_support::ReadFile;

// The title's presses of the scripted roads and the start-up's boxes.
std::string TitleRoad() {
  std::string script;
  AppendTitlePresses(&script);
  scripted_roads::AppendFirstStartBoxPresses(&script);
  return script;
}

// The size of the saved game a run left in its data-home folder `users`
// (the storage stand-in's content folder of the save); -1 when there is
// none.
std::intmax_t SavedGameBytesIn(const fs::path& users) {
  std::error_code ec;
  if (!fs::is_directory(users)) return -1;
  for (fs::recursive_directory_iterator it(users, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() == "data" && it->path().parent_path().extension() == ".sav" &&
        it->is_regular_file())
      return std::intmax_t(it->file_size());
  }
  return -1;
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
                const std::string& program = GORVANE_PROGRAM) {
    fs::path err = dir_ / "stderr.txt";
    fs::path log = dir_ / "game.log";
    fs::remove(err);
    fs::remove(log);
    std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          std::string("XDG_DATA_HOME=") + Quote((dir_ / "xdg").string());
    for (const std::string& e : environment) command += " " + Quote(e);
    command += " timeout " + std::to_string(kRunTimeoutSeconds) + " " + Quote(program) +
               " --gpu_plugin= --log_file=" + Quote(log.string());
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
};

// The title runs at the console's frame rate: each frame waits for the next
// vertical blank of the 60 Hz video mode, so N frames take about N
// sixtieths of a second (the upper bound is generous for a loaded,
// sanitized build). The title screen waits for a press, as on the console:
// the script presses START on pad 0 through the roads' title window and
// once more later (the first press after the wait is up is taken; the
// others fall after the title left), and the run
// goes through the title's table into the front end, which hands over to
// the new player's screens (a new save holds no player record); they hold
// the run until the script's close.
TEST_F(GorvaneProcessTest, SampleDataRunsTheTitleIntoTheFrontEndAtSixtyFramesASecond) {
  fs::path data = SampleData();
  ASSERT_TRUE(fs::is_regular_file(data / "default.xex"));
  constexpr int kCloseFrame = 1500;
  const fs::path script = dir_ / "press.txt";
  std::string presses;
  AppendTitlePresses(&presses);
  presses += "1000 0 START\n1010 0\n";
  // This run keeps the host's clock, so its boxes are answered through a
  // window of presses.
  scripted_roads::AppendBoxPressWindow(&presses);
  std::ofstream(script) << presses << fmt::format("{} close\n", kCloseFrame);
  Result r = Launch({"--game_data_root=" + data.string(), "--log_level=debug"},
                    {std::string(zorn::xapi::kPadScriptVariable) + "=" + script.string()});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.log.find(fmt::format("title {:08X}", fixtures::kSampleTitleId)), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[warning]"), std::string::npos) << r.log;
  // The record store's tables came from the sample's game-data folder.
  EXPECT_NE(r.log.find("records: 5 of 5 tables loaded from the game data"), std::string::npos) << r.log;
  // Past the title screen: the flow request step, the start-up flow (the
  // player's profile read, then the automatic load, which finds no saved
  // game in the fresh user folder and creates one), the end of the chain,
  // then the front end with its services open (step 2): no player record
  // is active yet, so it leaves for the new player's screens (step 7).
  size_t at = 0;
  for (const char* line :
       {"screen table: entry 6", "screen table: entry 7", "start-up flow: system flow 6 ended with result 1",
        "screen table: entry 8", "front end: step 0", "front end: step 2", "front end: step 7"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(r.log.find("front end: step 8"), std::string::npos) << r.log;
  EXPECT_GT(SavedGameBytes(), 0);
  // The front end does not end the run: the close does.
  EXPECT_EQ(r.log.find("game thread: shut down after"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(fmt::format("Pad script: window close asked after frame {}", kCloseFrame)),
            std::string::npos)
      << r.log;
  const int n = kCloseFrame + 1;
  EXPECT_GE(r.seconds, (n - 1) / 60.0) << n << " frames";
  EXPECT_LE(r.seconds, n / 60.0 + 30.0) << n << " frames";
}

// A mistyped flag, a value a flag cannot take and a configuration file that
// does not parse are each said once, as a warning naming the flag or the
// file (with the parser's line and column), in the log and on stderr; the
// run goes on with the defaults. The program is copied so that its own
// folder can hold the configuration file.
TEST_F(GorvaneProcessTest, ConfigurationProblemsAreWarnedOnceAndTheRunGoesOn) {
  fs::path data = SampleData();
  fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  fs::copy_file(GORVANE_PROGRAM, bin / "gorvane");
  fs::permissions(bin / "gorvane", fs::perms::owner_all, fs::perm_options::add);
  std::ofstream(bin / "gorvane.toml") << "log_level = \"info\"\n[GPU]\nvsync = [1, 2,\n";
  Result r = Launch({"--game_data_root=" + data.string(), "--frobnicate=7", "--fullscreen=maybe"},
                    {CloseSoonScript()}, (bin / "gorvane").string());
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  // The parser stops in the unfinished array on line 3 (its column is the
  // parser's own).
  const std::string configWarning =
      "Configuration file " + (bin / "gorvane.toml").string() + " does not parse (line 3, column ";
  const std::vector<std::string> warnings = {
      "Unknown flag --frobnicate=7 is ignored",
      "Flag --fullscreen=maybe: the value does not parse; fullscreen stays false",
      configWarning,
  };
  for (const std::string& w : warnings) {
    EXPECT_EQ(CountOf(r.log, "[core] [warning] " + w), 1u) << w << "\n" << r.log;
    EXPECT_EQ(CountOf(r.stderrText, "[core] [warning] " + w), 1u) << w << "\n" << r.stderrText;
  }
  EXPECT_EQ(CountOf(r.log, "[warning]"), warnings.size()) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("Window closing, shutting down..."), std::string::npos) << r.log;
}

// Flag values a flag does not take (a level that is none, a port out of
// range, an address that is none), configuration values of the wrong type,
// a user folder the saves cannot go to and a log file that cannot be
// written are each said once as a warning, on stderr (and in the log where
// there is one); the run goes on with the defaults.
TEST_F(GorvaneProcessTest, BadFlagValuesAndUnusableFoldersAreWarnedOnceAndTheRunGoesOn) {
  fs::path data = SampleData();
  fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  fs::copy_file(GORVANE_PROGRAM, bin / "gorvane");
  fs::permissions(bin / "gorvane", fs::perms::owner_all, fs::perm_options::add);
  const fs::path config = bin / "gorvane.toml";
  std::ofstream(config) << "log_level = 5\n[Storage]\ngame_data_root = 123\n";
  const fs::path userFile = dir_ / "user_is_a_file";
  std::ofstream(userFile) << "not a folder";
  const std::vector<std::string> warnings = {
      "Flag --log_level=shouty: the value is not one of trace, debug, info, warn, warning, error, critical, "
      "off; log_level stays info",
      "Flag --net_port_base=70000: the value is not a number from 1 to 65535; net_port_base stays 40000",
      "Flag --net_ip=1.2.3: the value is not an IPv4 address (a.b.c.d); net_ip stays 127.0.0.1",
      "Flag log_level = 5 in " + config.string() +
          ": the value is not a text in quotes; log_level stays info",
      "Flag game_data_root = 123 in " + config.string() +
          ": the value is not a text in quotes; game_data_root stays ",
      "User data folder " + userFile.string() + " is not a folder; nothing can be saved",
  };
  const std::vector<std::string> args = {"--game_data_root=" + data.string(), "--log_level=shouty",
                                         "--net_port_base=70000", "--net_ip=1.2.3",
                                         "--user_data_root=" + userFile.string()};
  {
    Result r = Launch(args, {CloseSoonScript()}, (bin / "gorvane").string());
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    for (const std::string& w : warnings) {
      EXPECT_EQ(CountOf(r.log, "[core] [warning] " + w), 1u) << w << "\n" << r.log;
      EXPECT_EQ(CountOf(r.stderrText, "[core] [warning] " + w), 1u) << w << "\n" << r.stderrText;
    }
    EXPECT_EQ(CountOf(r.log, "[core] [warning]"), warnings.size()) << r.log;
  }
  // A log file in a folder that cannot be made: the warning goes to stderr,
  // where the log goes.
  {
    const fs::path blocked = userFile / "game.log";
    std::vector<std::string> withLog = args;
    withLog.push_back("--log_file=" + blocked.string());
    Result r = Launch(withLog, {CloseSoonScript()}, (bin / "gorvane").string());
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string logWarning =
        "[core] [warning] The log file " + blocked.string() + " cannot be written (";
    EXPECT_EQ(CountOf(r.stderrText, logWarning), 1u) << r.stderrText;
    EXPECT_NE(r.stderrText.find("the log goes to stderr only"), std::string::npos) << r.stderrText;
    for (const std::string& w : warnings)
      EXPECT_EQ(CountOf(r.stderrText, "[core] [warning] " + w), 1u) << w << "\n" << r.stderrText;
    EXPECT_NE(r.stderrText.find("Window closing, shutting down..."), std::string::npos) << r.stderrText;
  }
}

// A configuration file the file system cannot examine (a symlink loop)
// fails start-up before the log is set up: the failure still reaches the
// log file as well as stderr and a box.
TEST_F(GorvaneProcessTest, AnUnreadableConfigurationFileIsReportedInTheLog) {
  fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  fs::copy_file(GORVANE_PROGRAM, bin / "gorvane");
  fs::permissions(bin / "gorvane", fs::perms::owner_all, fs::perm_options::add);
  fs::create_symlink(bin / "gorvane.toml", bin / "gorvane.toml");
  Result r = Launch({}, {}, (bin / "gorvane").string());
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  // The box's line on stderr (no display) names the file; the log has it too.
  std::optional<std::string> reason = LineBetween(r.stderrText, "Start-up failed: ", "");
  ASSERT_TRUE(reason) << r.stderrText;
  EXPECT_NE(reason->find((bin / "gorvane.toml").string()), std::string::npos) << *reason;
  EXPECT_NE(r.log.find("[core] [error] Start-up failed: " + *reason), std::string::npos) << r.log;
}

// Every thread the title's start-up makes is refused in turn through the
// console stand-in's test hook: the process never aborts or hangs; a thread
// the title cannot run without ends it with its message and exit code 1,
// one it can do without is logged and the title runs on. The sweep ends at
// the first run whose failure was never reached.
TEST_F(GorvaneProcessTest, AThreadTheConsoleCannotCreateEndsTheStartUpWithItsMessage) {
  fs::path data = SampleData();
  const std::string injected = "CreateThread fails with injected error 8";
  const std::string boxStart = "The game could not start (";
  const std::string boxEnd = "). It will close now.";
  std::set<std::string> fatal;
  int skip = 0;
  for (;; ++skip) {
    ASSERT_LT(skip, 64) << "more threads than the start-up makes";
    // A thread refused outside the boot ends the game thread at once, with
    // the threads made before it running and without the shutdown that
    // would take back what they hold: the sweep's runs have nothing for the
    // leak check to judge.
    Result r = Launch({"--game_data_root=" + data.string()},
                      {std::string("ZORN_TEST_INJECT_ERRORS=CreateThread:8:1:") + std::to_string(skip),
                       CloseSoonScript(), "ASAN_OPTIONS=detect_leaks=0"});
    if (r.log.find(injected) == std::string::npos) {
      EXPECT_EQ(r.exitCode, 0) << r.stderrText;
      break;
    }
    std::optional<std::string> step = LineBetween(r.stderrText, boxStart, boxEnd);
    if (r.exitCode == 1) {
      ASSERT_TRUE(step) << skip << "\n" << r.stderrText;
      fatal.insert(*step);
      EXPECT_NE(r.log.find("[core] [error] Title ended with exit code 1"), std::string::npos)
          << skip << r.log;
      EXPECT_EQ(r.log.find("game thread: shut down after"), std::string::npos) << skip;
    } else {
      EXPECT_EQ(r.exitCode, 0) << skip << "\n" << r.stderrText;
      EXPECT_FALSE(step) << skip << " " << *step;
      EXPECT_NE(r.log.find("Window closing, shutting down..."), std::string::npos) << skip << r.log;
    }
  }
  const std::set<std::string> expected = {"game thread",        "file service", "boot",
                                          "I/O service thread", "job worker",   "CMIF manager thread"};
  EXPECT_EQ(fatal, expected);
  EXPECT_GE(skip, int(expected.size()));
}

TEST_F(GorvaneProcessTest, BadInputsExitWithOneAndTheMessage) {
  fs::path file = dir_ / "a_file";
  std::ofstream(file) << "x";
  fs::path empty = dir_ / "empty";
  fs::create_directories(empty);
  fs::path bad = dir_ / "bad";
  fixtures::XexFixture malformed;
  malformed.magicOverride = 0x12345678;
  ASSERT_TRUE(fixtures::WriteXexFile(bad / "default.xex", malformed));
  fs::path good = dir_ / "good";
  ASSERT_TRUE(fixtures::WriteXexFile(good / "default.xex"));
  fs::path loop = dir_ / "loop";
  fs::create_symlink(loop, loop);
  // An entry point the program has no host function for cannot be launched.
  fs::path unlaunchable = dir_ / "unlaunchable";
  fixtures::XexFixture offEntry;
  offEntry.entryPoint = fixtures::kSampleEntryPoint + 4;
  ASSERT_TRUE(fixtures::WriteXexFile(unlaunchable / "default.xex", offEntry));
  struct Case {
    std::vector<std::string> args;
    std::string message;
    std::vector<std::string> environment = {};
  };
  const std::vector<Case> cases = {
      {{}, "--game_data_root was not provided."},
      {{"--game_data_root=" + (dir_ / "missing").string()},
       "--game_data_root does not exist: " + (dir_ / "missing").string()},
      {{"--game_data_root=" + file.string()}, "--game_data_root does not exist: " + file.string()},
      {{"--game_data_root=" + empty.string()},
       "Entrypoint XEX not found: " + (empty / "default.xex").string()},
      {{"--game_data_root=" + bad.string()},
       fmt::format("Failed to load XEX (game:\\default.xex): {:08X}", zorn::kStatusInvalidImageFormat)},
      {{"--game_data_root=" + good.string(), "--gpu_plugin=nope"},
       "Failed to load GPU plugin 'nope'. See log for details."},
      {{"--game_data_root=" + loop.string()},
       "Start-up failed: filesystem error: status: Too many levels of symbolic links [" + loop.string() +
           "]"},
      {{"--game_data_root=" + unlaunchable.string()}, "Failed to launch module"},
      {{"--game_data_root=" + good.string()},
       "SDL video could not start: gorvane-bogus not available",
       {"SDL_VIDEODRIVER=gorvane-bogus"}},
  };
  for (const Case& c : cases) {
    Result r = Launch(c.args, c.environment);
    EXPECT_EQ(r.exitCode, 1) << c.message;
    // The message box falls back to stderr without a display: the text alone on its line.
    EXPECT_TRUE(HasLine(r.stderrText, c.message)) << c.message << "\n" << r.stderrText;
    EXPECT_NE(r.log.find("[core] [error] " + c.message), std::string::npos) << c.message << "\n" << r.log;
  }
}

// The test facilities of scripted runs: the environment's pad script, fixed
// clock and frame-hash file.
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
        std::string(zorn::xapi::kFrameHashVariable) + "=" + hashes.string()};
    if (!jobWorkers.empty())
      environment.push_back(std::string(zorn::xapi::kJobWorkersVariable) + "=" + jobWorkers);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> args = {"--game_data_root=" + SampleData().string()};
    args.insert(args.end(), flags.begin(), flags.end());
    // Every scripted run starts from a console without a saved game: a save
    // an earlier run made would change the start-up flow's road.
    std::error_code ignored;
    fs::remove_all(dir_ / "xdg", ignored);
    return Launch(args, environment);
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

// A script's close ends the run as a player's window close does, exit code
// 0, after the hash line of its frame; every frame before it has its line.
TEST_F(ScriptedRunTest, AScriptThatClosesTheWindowAtFrameNEndsWithExitZero) {
  constexpr int kCloseFrame = 40;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(fmt::format("# a player presses A a while, then closes the window\n"
                                   "0 0\n5 0 A\n9 0 LX=-32768 RT=255\n12 0\n{} close\n",
                                   kCloseFrame),
                       hashes);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.log.find(fmt::format("Pad script: window close asked after frame {}", kCloseFrame)),
            std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find("[core] [info] Window closing, shutting down..."), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[warning]"), std::string::npos) << r.log;
  // The title would run on by itself: the close ended it.
  EXPECT_EQ(r.log.find("game thread: shut down after"), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1)) << ReadFile(hashes);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream line(lines[i]);
    std::string frame, sequence, hash;
    line >> frame >> sequence >> hash;
    EXPECT_EQ(frame, std::to_string(i)) << lines[i];
    EXPECT_FALSE(sequence.empty()) << lines[i];
    EXPECT_EQ(hash.size(), 16u) << lines[i];
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << lines[i];
  }
}

// A scripted run takes the road through the title screen: the renderer's
// start-up hands the boot file over, and the title screen then waits for
// its press instead of the boot screen's table ending the title by itself.
TEST_F(ScriptedRunTest, AScriptedRunWaitsAtTheTitleScreenUntilItsClose) {
  constexpr int kCloseFrame = 400;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(fmt::format("0 0\n{} close\n", kCloseFrame), hashes);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.log.find("boot file: the renderer's start-up pack and the boot pack table are built from the"),
            std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find(" records published"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("renderer start-up pack: "), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(fmt::format("Pad script: window close asked after frame {}", kCloseFrame)),
            std::string::npos)
      << r.log;
  EXPECT_EQ(r.log.find("game thread: shut down after"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  // The screen table's sequence holds every frame: the title screen is up.
  for (const std::string& line : lines) EXPECT_NE(line.find(" ScreenTable "), std::string::npos) << line;
}

TEST_F(ScriptedRunTest, AnUnknownJobWorkersValueIsNamedAndTheRunExitsNonZero) {
  Result r = RunScript("10 close\n", dir_ / "hashes.txt", "three");
  const std::string message = std::string(zorn::xapi::kJobWorkersVariable) + "=three: the only value is \"" +
                              std::string(zorn::xapi::kInlineJobWorkersValue) + "\"";
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(HasLine(r.stderrText, message)) << message << "\n" << r.stderrText;
  EXPECT_EQ(r.log.find("Loaded game:"), std::string::npos) << r.log;
}

// A scripted player presses START at the title screen, which comes after
// the two logos and the notice: the title's table
// runs the sign-in check and the start-up flow (which reads the player's
// profile and creates the saved game) and hands over to the front end. No
// player record is active on a new save, so the front end leaves for the
// new player's screens. There the game state loads the new player's
// appearance (the slot catalogue and the item packs of every place), the
// presented actor becomes active and the set opens its first panel, the
// starting item set's shop, whose A opens the purchase question; LEFT
// highlights "yes" and A buys the set, so the panel ends, the set plays its
// closing overlay (command 9), ends its scene and hands back to the front
// end (command 15), which, with no player record active yet, sends the
// player to the new player's screens again. Every frame up to the close has
// its hash line: the screen table's sequence, then the front end's, then
// the new player's screens, never back to the title.
TEST_F(ScriptedRunTest, AScriptedPlayerGoesFromTheTitleScreenThroughTheFrontEndToTheNewPlayersFirstPanel) {
  constexpr int kCloseFrame = 2000;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(
      TitleRoad() +
          fmt::format("1500 0 A\n1510 0\n1600 0 LEFT\n1604 0\n1700 0 A\n1704 0\n{} close\n", kCloseFrame),
      hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[warning]"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line : {"action banks: 1 loaded, 3 records",
                           "game data: 13 of 13 data files loaded",
                           "start-up flow: system flow 6 ended with result 1",
                           "screen table: entry 8",
                           "front end: step 0",
                           "front end: step 1",
                           "front end: step 2",
                           "front end: step 6",
                           "front end: step 7",
                           "front end: step 25",
                           "screen set B: command 1",
                           "screen set B: command 2",
                           "screen set B: command 3",
                           "screen set B: command 4",
                           "screen set B: command 5",
                           "screen set B: command 6",
                           "screen set B: command 7",
                           "screen set B: panel kind 15",
                           "screen set B: command 8",
                           "screen set B: command 9",
                           "screen set B: command 14",
                           "screen set B: command 11",
                           "screen set B: command 12",
                           "screen set B: command 15",
                           "front end: step 0",
                           "front end: step 7",
                           "front end: step 25"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The new player's appearance found every item pack it names.
  EXPECT_EQ(r.log.find("could not be read"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("(none made)"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("game thread: shut down after"), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  size_t title = 0;
  while (title < lines.size() && lines[title].find(" ScreenTable ") != std::string::npos) ++title;
  EXPECT_GT(title, 600u);
  EXPECT_LT(title, 1500u);
  for (size_t i = title; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].find(" ScreenTable "), std::string::npos) << lines[i];
  // The front end handed over to the new player's screens, which hold the
  // rest of the run.
  EXPECT_NE(lines.back().find(" ScreenSetB "), std::string::npos) << lines.back();
}

// The new player names the record: in the new player's screens the player
// backs out of the starting set's shop, its menu and the entry menu without
// buying, which leads to the profile's screens (screen set A). The slot
// menu's last option opens the profile menu, its first item the keyboard;
// the d-pad and A type "Q1" on the key grid and take the done key. Backing
// out of both menus saves the player: the record is in use under its name,
// and the front end, back from the set, finishes the kept overlay and opens
// its mode menu instead of sending the player to the new player's screens.
TEST_F(ScriptedRunTest, AScriptedPlayerNamesTheNewRecordAndTheFrontEndOpensItsModeMenu) {
  constexpr int kCloseFrame = 3530;
  const fs::path hashes = dir_ / "hashes.txt";
  std::string script = NamedPlayerRoad();
  AppendClose(&script, kCloseFrame);
  Result r = RunScript(script, hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[warning]"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line : {"front end: step 7",
                           "front end: step 25",
                           "screen set B: panel kind 15",
                           "screen set B: panel kind 2",
                           "screen set B: panel kind 0",
                           "screen set B: command 15",
                           "screen set A: state 1",
                           "screen set A: panel kind 0",
                           "screen set A: panel kind 1",
                           "screen set A: panel kind 19",
                           "text entry: accepted \"Q1\"",
                           "screen set A: panel kind 1",
                           "player record 0 named \"Q1\"",
                           "screen set A: state 10",
                           "screen set A: state 15",
                           "front end: step 0",
                           "front end: step 1",
                           "front end: step 2",
                           "front end: step 6",
                           "front end: step 8",
                           "front end: step 9"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // Named once, and never back to the new player's screens.
  const size_t named = r.log.find("player record 0 named");
  EXPECT_EQ(r.log.find("player record 0 named", named + 1), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("front end: step 7", r.log.find("screen set A: state 15")), std::string::npos)
      << r.log;
  EXPECT_EQ(r.log.find("(none made)"), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  // The front end holds the rest of the run, at its mode menu.
  EXPECT_EQ(lines.back().find(" ScreenSet"), std::string::npos) << lines.back();
}

// On from the mode menu to a match against the computer-controlled second
// fighter: the named player takes the mode menu's first choice, the first
// category, its opponent on the ladder (the sample's rule record) and the
// record screen's choices; the record screen names the animations its
// layer lacks instead of waiting for them, and the mode switch starts the
// match scene (Sequence 6), whose match flow runs.
void ExpectAScriptedPlayerChoosesAnOpponentAndTheMatchSceneLoads(const Result& r,
                                                                 const std::vector<std::string>& lines,
                                                                 const fs::path&) {
  constexpr int kCloseFrame = kMatchSceneCloseFrame;
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[warning]"), std::string::npos) << r.log;
  // The match's two sides are the player's record 0 and the chosen
  // opponent (its first variant's code), and both stand in the ring before
  // the match flow runs.
  const uint32_t opponentCode = uint32_t(sample_data::kSampleOpponentCategory) * 100u;
  const std::string sides =
      fmt::format("front end: the match starts with slot codes 0 and {},", opponentCode);
  const std::string placed0 = "bout: fighter 0 placed, figure 0";
  const std::string placed1 = fmt::format("bout: fighter 1 placed, figure {}", opponentCode);
  size_t at = 0;
  for (const std::string& line : std::vector<std::string>{
           "player record 0 named \"Q1\"", "front end: step 9", "front end: step 10", "front end: step 11",
           "front end: step 15", "front end: step 16", "front end: step 17", "front end: step 25", sides,
           placed0, placed1, "match flow: step kind 1 -> 2"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // Each missing animation of the record screen's layer is named once.
  for (const char* missing :
       {"record screen: marker element", "record screen: banner element", "record screen: option cell"}) {
    const size_t first = r.log.find(missing);
    EXPECT_NE(first, std::string::npos) << missing << "\n" << r.log;
    EXPECT_EQ(r.log.find(missing, first + 1), std::string::npos) << missing;
  }
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  EXPECT_NE(lines.back().find(" FightScene "), std::string::npos) << lines.back();
}

// The frame a step line of the debug log names (" at frame N" after it).
std::optional<int> StepFrame(const std::string& log, const std::string& line) {
  const std::string key = line + " at frame ";
  const size_t at = log.find(key);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(log.c_str() + at + key.size());
}

// The whole match from the title: the road above to the match scene, then
// the match against the computer-controlled fighter with A pressed on the
// player's pad every 40 frames (the judging screen's confirming press). The
// stage's figure data finishes its build while the start gate waits, so the
// gate opens within a few frames, long before its give-up; no knock-out
// comes on the sample: round one runs to its bell, the break comes,
// round two runs to the final bell, and the judges' cards decide. The
// in-game flow draws through the whole match (its drawing job names each
// state it draws as it reaches it): the fight's HUD from the intro's end,
// then the judging screen, whose marks come in as it is drawn; the
// player's press confirms it, the winner and the results screens follow,
// the match flow ends and the front end comes back through its records
// step to its mode menu.
void ExpectAScriptedPlayersMatchAgainstTheComputerRunsToTheDecisionAndTheFrontEndComesBack(
    const Result& r, const std::vector<std::string>& lines, const fs::path&) {
  constexpr int kCloseFrame = kWholeMatchCloseFrame;
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const uint32_t opponentCode = uint32_t(sample_data::kSampleOpponentCategory) * 100u;
  const std::string gate = "start gate: the stage's figure data never finished its build";
  size_t at = 0;
  for (const std::string& line :
       std::vector<std::string>{
           "player record 0 named \"Q1\"",
           fmt::format("front end: the match starts with slot codes 0 and {},", opponentCode),
           "bout: fighter 0 placed, figure 0",
           fmt::format("bout: fighter 1 placed, figure {}", opponentCode),
           "bout placement: actor 0 on side 1 faces actor 1",  // the player and the computer
           "bout placement: actor 1 on side 0 faces actor 0",  // face each other
           "match flow: step kind 5 -> 6",
           "match flow: step kind 6 -> 7",
           "in-game flow: draws the fight HUD (state 0)",
           "match flow: step kind 8 -> 9",   // round one
           "match flow: step kind 9 -> 10",  // its bell: the break
           "match flow: step kind 10 -> 8",
           "match flow: step kind 8 -> 9",   // round two
           "match flow: step kind 9 -> 18",  // the final bell: the judges' cards
           "in-game flow: draws the judging screen (state 3)",
           "match flow: step kind 18 -> 19",  // the winner's victory
           "in-game flow: draws the winner screen (state 2)",
           "match flow: step kind 19 -> 20",  // the results
           "in-game flow: draws the results screen (state 5)",
           "match flow: step kind 20 -> 15",
           "match flow: step kind 17 -> 0",
           "front end: step 0",
           "front end: step 4",   // the records step
           "front end: step 9"})  // the mode menu
  {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The figure data is built before the gate gives up on it; two rounds,
  // one break. The drawn marks come in.
  EXPECT_EQ(r.log.find(gate), std::string::npos) << r.log;
  const std::optional<int> gateEntered = StepFrame(r.log, "match flow: step kind 5 -> 6");
  const std::optional<int> gateOpened = StepFrame(r.log, "match flow: step kind 6 -> 7");
  ASSERT_TRUE(gateEntered && gateOpened) << r.log;
  EXPECT_LT(*gateOpened - *gateEntered, kStartGateStoreWaitFrames);
  EXPECT_EQ(r.log.find("did not finish coming in"), std::string::npos) << r.log;
  const std::string breakLine = "match flow: step kind 9 -> 10";
  EXPECT_EQ(r.log.find(breakLine), r.log.rfind(breakLine)) << r.log;
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  EXPECT_NE(lines.back().find(" Sequence "), std::string::npos) << lines.back();
  EXPECT_EQ(r.log.find("front end: step 10", r.log.find("match flow: step kind 17 -> 0")), std::string::npos);
}

// A script the stand-in cannot play is named with its line on stderr (the
// error box's line without a display) and in the log; the run exits with 1
// before the title starts.
TEST_F(ScriptedRunTest, ABadScriptIsNamedWithItsLineAndTheRunExitsNonZero) {
  struct Case {
    std::string script;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"0 0 A\n# next\n20 0 TURBO\n", "line 3: unknown button \"TURBO\""},
      {"10 0 A\n5 0 B\n", "line 2: frame 5 comes after frame 10"},
      {"0 0\n0 7 A\n", "line 2: pad \"7\" is not 0..3"},
  };
  for (const Case& c : cases) {
    const fs::path hashes = dir_ / "hashes.txt";
    Result r = RunScript(c.script, hashes);
    const std::string message = std::string(zorn::xapi::kPadScriptVariable) + " file " +
                                (dir_ / "script.txt").string() + ", " + c.fault;
    EXPECT_EQ(r.exitCode, 1) << c.fault;
    EXPECT_TRUE(HasLine(r.stderrText, message)) << message << "\n" << r.stderrText;
    EXPECT_NE(r.log.find("[core] [error] " + message), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("Loaded game:"), std::string::npos) << r.log;
  }
}

// The road towards the online screens, as far as it goes today: the named
// player moves the mode menu's cursor down twice to its online choice and
// takes it. A console player signed in locally only (the console's default)
// is not on the online service, so the choice is refused in the menu
// itself with a message that says why: the box shows its text, B closes
// it, and the mode menu answers the next B with its back question. The
// front end stays at its mode menu and no online screen is built. The
// online library itself is running.
TEST_F(ScriptedRunTest, AScriptedPlayerTakesTheModeMenusOnlineChoiceAndStaysAtTheMenu) {
  constexpr int kCloseFrame = 3830;
  // The choice's press, then B on the shown message and B on the menu.
  const int choiceFrame = std::end(scripted_roads::kOnlineChoicePresses)[-1].frame;
  const ScriptPress kAfterPresses[] = {{choiceFrame + 100, "B"}, {choiceFrame + 200, "B"}};
  // A press is answered within a few frames (the panel's own open and
  // close fades run between).
  constexpr int kAnswerBoundFrames = 30;
  std::string script = scripted_roads::NamedPlayerRoad();
  AppendPresses(&script, scripted_roads::kOnlineChoicePresses);
  AppendPresses(&script, kAfterPresses);
  AppendClose(&script, kCloseFrame);
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(script, hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line : {"online layer: the online library is running", "player record 0 named \"Q1\"",
                           "front end: step 8", "front end: step 9"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The hub's line for a request: its laid-out text and the frame it came.
  const auto requestFrame = [&r](int32_t kind, int32_t textId, size_t from) -> std::pair<size_t, int> {
    const std::string head = fmt::format("request hub: kind {} text {} \"{}\"", kind, textId,
                                         sample_data::SampleTextOf(uint32_t(textId)));
    const size_t found = r.log.find(head, from);
    if (found == std::string::npos) return {found, -1};
    const size_t frameAt = r.log.find(" at frame ", found);
    const size_t end = r.log.find('\n', found);
    if (frameAt == std::string::npos || frameAt > end) return {found, -1};
    return {found, std::atoi(r.log.c_str() + frameAt + 10)};
  };
  // The refusal's message shows its text, waits for a press (no display
  // time counts for it) ...
  ASSERT_FALSE(sample_data::SampleTextOf(uint32_t(hmcl_data::kProfileNotReadyText)).empty());
  const auto [message, messageFrame] = requestFrame(kServiceMessage, hmcl_data::kProfileNotReadyText, at);
  ASSERT_NE(message, std::string::npos) << r.log;
  EXPECT_GE(messageFrame, choiceFrame);
  EXPECT_LE(messageFrame, choiceFrame + kAnswerBoundFrames);
  EXPECT_NE(r.log.find("wait mode 0", message), std::string::npos);
  // ... and once B closed it, the mode menu answers the next B with its
  // back question.
  const auto [question, questionFrame] = requestFrame(kServiceQuestion, hmcl_data::kItemBackText, message);
  ASSERT_NE(question, std::string::npos) << r.log;
  EXPECT_GE(questionFrame, kAfterPresses[1].frame);
  EXPECT_LE(questionFrame, kAfterPresses[1].frame + kAnswerBoundFrames);
  // The choice leaves neither the mode menu nor the front end.
  EXPECT_EQ(r.log.find("front end: step", at + 1), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("online screens: screen"), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  EXPECT_EQ(lines.back().find(" ScreenSet"), std::string::npos) << lines.back();
}

// Online sign-in and the online launch: user 0 takes its online identity
// from the flags, and a launch record of the online kind hands its block to
// the front end.

// The identity flags of user 0: an online id and name, so the console
// signs the player in to the online service.
const std::vector<std::string> kOnlineIdentityFlags = {
    "--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Alice"};

// With an online identity the mode menu's online choice is taken: the front
// end leaves its mode menu for the online menu, which opens its first
// screen (screen 2: no hand-off is pending on a plain start).
TEST_F(ScriptedRunTest, WithAnOnlineIdentityTheModeMenusOnlineChoiceOpensTheOnlineMenu) {
  constexpr int kCloseFrame = 3830;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(OnlineChoiceScript(kCloseFrame), hashes, {}, kOnlineIdentityFlags);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line : {"online layer: the online library is running", "player record 0 named \"Q1\"",
                           "front end: step 9", "online screens: screen 2 opened"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(r.log.find("online screens: screen 6"), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
}

// A run started with a launch record of the online kind (a relaunch's hand
// over, written here from its big-endian offsets: kind, user, online user,
// match flag, device, the 84-byte block, three words) keeps the record's
// block pending: the start-up passes the launch kind's step, and the online
// choice opens the online menu at its join screen (screen 6) instead of its
// first screen. Without a session service
// the join screen's look-up of the block's session fails with the general
// failure: the service's notice shows while the screen holds its failure
// notice's step (8); once the notice has gone the screen leaves to the
// online menu, which stays idle without showing the notice again.
TEST_F(ScriptedRunTest, AnOnlineLaunchRecordOpensTheOnlineMenuAtItsJoinScreen) {
  constexpr int kCloseFrame = scripted_roads::kLookUpFailedCloseFrame;
  constexpr size_t kLaunchRecordBytes = 116;
  std::string record(kLaunchRecordBytes, '\0');
  auto putWord = [&record](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) record[at + size_t(i)] = char((value >> (24 - 8 * i)) & 0xFF);
  };
  putWord(0, 2);            // the online kind
  putWord(8, 0);            // user 0's hand-off
  putWord(108, 1);          // the record's reset second word
  putWord(20, 0x00090000);  // the block starts with user 0's online id
  putWord(24, 0x00000101);
  const fs::path launch = dir_ / "launch_data.bin";
  std::ofstream(launch, std::ios::binary) << record;
  std::vector<std::string> flags = kOnlineIdentityFlags;
  flags.push_back("--launch_data_file=" + launch.string());
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(scripted_roads::RelaunchLookUpFailedScript(), hashes, {}, flags);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line :
       {"player record 0 named \"Q1\"", "front end: step 9", "online screens: screen 6 opened",
        "online layer: the request of kind 17 in user 0's slot failed",
        "text 30200 \"THE ONLINE SERVICE COULD NOT DO THIS. TRY AGAIN LATER.\"",
        "online screens: screen 6 in state 2 at step 8", "online screens: screen 6 in state 4",
        "online screens: screen 2 opened", "online screens: screen 2 in state 2 at step 10"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The start-up passed the launch kind's step once: the online kind ends it
  // with the second outcome, and the host activity follows.
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      r.log, {"screen table: entry 11", "launch state: launch kind 2 ends with outcome 4",
              "screen table: entry 10", "screen table: entry 8"}));
  EXPECT_EQ(process_support::CountOf(r.log, "launch state: launch kind"), 1u) << r.log;
  // The notice shows once: the online menu does not show it again.
  EXPECT_EQ(process_support::CountOf(r.log, "text 30200 "), 1u) << r.log;
  EXPECT_EQ(r.log.find("online screens: screen 2 in state", at + 1), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
}

// The records a match leaves: the whole match from the title, then the
// saved game in the run's user folder read back with the game's own record
// readers. The match is counted once in the named player's record (record 0,
// "Q1"), as the log says (a win or a loss), and in the record store's
// totals, a new save's first match; the front end's records step saved
// them, and the statics' changed mark was cleared as the save began.
void ExpectAScriptedPlayersMatchIsCountedInTheSavedRecords(const Result& r, const std::vector<std::string>&,
                                                           const fs::path& dataHome) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line :
       {"player record 0 named \"Q1\"", "match flow: step kind 9 -> 18", "match flow: step kind 17 -> 0",
        "front end: step 4", "front end: step 5", "front end: step 9"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The outcome line, once: "win (wins 1, losses 0, special wins N)" or
  // "loss (wins 0, losses 1, special wins 0)".
  const std::string countedPrefix = "records: player record 0 counts a ";
  const size_t countedAt = r.log.find(countedPrefix);
  ASSERT_NE(countedAt, std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("records: player record", countedAt + 1), std::string::npos) << r.log;
  const size_t outcomeAt = countedAt + countedPrefix.size();
  const std::string outcome = r.log.substr(outcomeAt, r.log.find('\n', outcomeAt) - outcomeAt);
  const bool won = outcome.rfind("win (wins 1, losses 0, special wins ", 0) == 0;
  EXPECT_TRUE(won || outcome == "loss (wins 0, losses 1, special wins 0)") << outcome;
  std::vector<uint8_t> image;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dataHome, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() == "data" && it->path().parent_path().extension() == ".sav") {
      const std::string bytes = ReadFile(it->path());
      image.assign(bytes.begin(), bytes.end());
    }
  }
  ASSERT_EQ(image.size(), SaveImageLayout::kSize);
  EXPECT_EQ(LoadBE32(image.data() + SaveImageLayout::kChecksum),
            SaveImageChecksum(image.data(), image.size()));
  const uint8_t* store = image.data() + SaveImageLayout::kSection1;
  const uint8_t* player = store + RecordStoreSectionLayout::kPlayerRecords;  // record 0
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player + PlayerRecordLayout::kInUseByte)), "Q1");
  // Counters 0 wins, 1 losses, 2 special wins (wins whose bout ended with
  // round-end code 2 count there too).
  const uint8_t* inventory = store + RecordStoreSectionLayout::kBase;
  EXPECT_EQ(GetRecordCounter(player, 0), won ? 1 : 0);
  EXPECT_EQ(GetRecordCounter(player, 1), won ? 0 : 1);
  for (int32_t which = 0; which < 3; ++which)
    EXPECT_EQ(GetResultCounter(inventory, which), GetRecordCounter(player, which)) << which;
  // The match paid its reward into the new player's empty balance.
  EXPECT_EQ(int32_t(LoadBE32(inventory + RecordStoreInitLayout::kBalance)),
            won ? sample_data::kSampleWinReward : sample_data::kSampleLossReward);
  const uint8_t* statics = image.data() + SaveImageLayout::kSection2;
  EXPECT_EQ(LoadBE32(statics + RecordStaticsLayout::kChangedWord), 0u);
}

// --- the automatic match: the title's attract path -------------------------

// The frame a run that presses nothing is closed on: the title's press wait
// has run its attract time, the automatic match has run to its decision and
// its results, and the title screen is back.
constexpr int kAutomaticMatchCloseFrame = 11100 + scripted_roads::kUnpressedIntroFrames;

// The rest of the log line that holds `text`, from just after it; empty
// when no line holds it.
std::string AfterInLine(const std::string& log, const std::string& text) {
  const size_t at = log.find(text);
  if (at == std::string::npos) return {};
  const size_t from = at + text.size();
  return log.substr(from, log.find('\n', from) - from);
}

// Nobody presses START: once the press wait has run its attract time the
// title screen fades out and the title's table starts the automatic match.
// Its stage and its two distinct fighters are the next whose data the
// sample holds; both stand in the ring under computer control, the match
// flow runs its rounds and comes to its decision, and with nobody to press
// the judging, winner and results screens go on by themselves. The fight
// sequence then hands back to the title's table, which shows the title
// screen again. Nobody's record is touched: no saved game is made.
void ExpectNobodyPressingStartRunsTheAutomaticMatchToItsDecisionAndBackToTheTitle(
    const Result& r, const std::vector<std::string>& lines, const fs::path& dataHome) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  int stage = 0, fighterA = 0, fighterB = 0;
  ASSERT_EQ(std::sscanf(AfterInLine(r.log, "automatic match: stage ").c_str(), "%d, fighters %d and %d",
                        &stage, &fighterA, &fighterB),
            3)
      << r.log;
  EXPECT_NE(fighterA, fighterB);
  size_t at = 0;
  for (const std::string& line : std::vector<std::string>{
           "screen table: entry 5", "title screen: no START for ", "screen table: entry 9",
           "automatic match: stage ", fmt::format("bout: fighter 0 placed, figure {}", fighterA * 100),
           fmt::format("bout: fighter 1 placed, figure {}", fighterB * 100),
           "bout placement: actor 0 on side 0 faces actor 1",
           "bout placement: actor 1 on side 1 faces actor 0", "match flow: step kind 5 -> 6",
           "match flow: step kind 6 -> 7",
           "match flow: step kind 8 -> 9",  // round one
       }) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The decision: the judges' cards at the final bell, or a knock-out.
  const size_t cards = r.log.find("match flow: step kind 9 -> 18", at);
  const size_t knockOut = r.log.find("match flow: step kind 9 -> 19", at);
  ASSERT_TRUE(cards != std::string::npos || knockOut != std::string::npos) << r.log;
  if (cards != std::string::npos && (knockOut == std::string::npos || cards < knockOut)) {
    // On the cards every round was fought: the break came between them.
    const size_t breakAt = r.log.find("match flow: step kind 9 -> 10", at);
    ASSERT_NE(breakAt, std::string::npos) << r.log;
    EXPECT_LT(breakAt, cards);
    EXPECT_NE(r.log.find("match flow: step kind 10 -> 8", breakAt), std::string::npos) << r.log;
  }
  int victor = -1, loser = -1;
  ASSERT_EQ(std::sscanf(AfterInLine(r.log, "victory: fighter ").c_str(), "%d wins, fighter %d loses", &victor,
                        &loser),
            2)
      << r.log;
  EXPECT_NE(victor, loser);
  EXPECT_TRUE(victor == 0 || victor == 1) << victor;
  if (cards != std::string::npos) {
    // The cards of every round are summed; the higher total wins (fighter
    // 0 on a tie).
    int rounds = 0, total0 = 0, total1 = 0, winner = -1;
    ASSERT_EQ(
        std::sscanf(AfterInLine(r.log, "judging screen: ").c_str(),
                    "%d rounds on the cards, %d to %d: fighter %d wins", &rounds, &total0, &total1, &winner),
        4)
        << r.log;
    EXPECT_EQ(rounds, int(sample_data::kSampleRoundCount));
    EXPECT_EQ(winner, total0 < total1 ? 1 : 0);
    EXPECT_EQ(victor, winner);
  }
  at = cards != std::string::npos ? cards : knockOut;
  for (const char* line : {"match flow: step kind 19 -> 20",  // the results
                           "match flow: step kind 20 -> 15", "match flow: step kind 17 -> 0"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The front end never came, and nothing was saved.
  EXPECT_EQ(r.log.find("front end: step"), std::string::npos) << r.log;
  EXPECT_EQ(SavedGameBytesIn(dataHome), -1);
  // The frames: the title's table, the fight, then the title's table again.
  ASSERT_EQ(lines.size(), size_t(kAutomaticMatchCloseFrame + 1));
  std::vector<std::string> road;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string frame, sequence;
    in >> frame >> sequence;
    if (road.empty() || road.back() != sequence) road.push_back(sequence);
  }
  ASSERT_GE(road.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(road.begin(), road.begin() + 3),
            (std::vector<std::string>{"ScreenTable", "FightScene", "ScreenTable"}));
}

// After the automatic match the title screen takes a player again: START,
// pressed every few frames from just after the match has handed back to
// the title's table (a START in the match would end it there), is taken
// once the title's press wait is up again, and the title's table carries
// the player through
// the sign-in check and the start-up flow into the front end, which sends
// the new player to the new player's screens. Nothing the match left
// behind is in the way: the run ends with the close.
TEST_F(ScriptedRunTest, AfterTheAutomaticMatchTheTitleTakesStartIntoTheFrontEnd) {
  constexpr int kMatchShift =
      scripted_roads::kUnpressedIntroFrames + scripted_roads::kAutomaticBreakChoiceFrames;
  constexpr int kCloseFrame = 12500 + kMatchShift;
  // The start-up's boxes on the fresh user folder (no saved game: create
  // it; it was created) take A on the frame after they open; no START is
  // pressed while A is.
  constexpr int kQuestionFrame = 11344 + kMatchShift;
  constexpr int kBoxPresses[] = {kQuestionFrame + 1, scripted_roads::LastFirstStartBoxPress(kQuestionFrame)};
  // The match's last step hands back to the title's table a little before
  // this frame.
  constexpr int kMatchBackFrame = 10770 + kMatchShift;
  std::vector<std::pair<int, std::string>> entries;
  for (int f = 2600; f < 12000 + kMatchShift; f += 8) {
    if (f < kMatchBackFrame) continue;
    if (std::any_of(std::begin(kBoxPresses), std::end(kBoxPresses),
                    [&](int p) { return f + 2 >= p && f <= p + scripted_roads::kPressHoldFrames; }))
      continue;
    entries.emplace_back(f, "0 START");
    entries.emplace_back(f + 2, "0");
  }
  for (int p : kBoxPresses) {
    entries.emplace_back(p, "0 A");
    entries.emplace_back(p + scripted_roads::kPressHoldFrames, "0");
  }
  std::sort(entries.begin(), entries.end());
  std::string script = "0 0\n";
  for (const auto& [frame, entry] : entries) script += fmt::format("{} {}\n", frame, entry);
  script += fmt::format("{} close\n", kCloseFrame);
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(script, hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("is not an allocated block"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line : {"screen table: entry 9", "automatic match: stage ", "victory: fighter ",
                           "match flow: step kind 17 -> 0", "screen table: entry 6", "screen table: entry 7",
                           "start-up flow: system flow 6 ended with result 1", "screen table: entry 8",
                           "front end: step 0", "front end: step 7"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(CountOf(r.log, "automatic match: stage "), 1u) << r.log;
  EXPECT_GT(SavedGameBytes(), 0);
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  std::vector<std::string> road;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string frame, sequence;
    in >> frame >> sequence;
    if (road.empty() || road.back() != sequence) road.push_back(sequence);
  }
  EXPECT_EQ(road,
            (std::vector<std::string>{"ScreenTable", "FightScene", "ScreenTable", "Sequence", "ScreenSetB"}));
}

// Nobody comes to play for a long while: the title and the automatic match
// take turns. The second match, on the fighters the first left behind, runs
// to its decision as the first did, and the title comes back again.
TEST_F(ScriptedRunTest, NobodyPressingStartForLongTheTitleAndTheAutomaticMatchTakeTurns) {
  constexpr int kCloseFrame = 22000;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(fmt::format("0 0\n{} close\n", kCloseFrame), hashes);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("is not an allocated block"), std::string::npos) << r.log;
  size_t at = 0;
  for (int match = 0; match < 2; ++match) {
    for (const char* line :
         {"title screen: no START for ", "automatic match: stage ", "match flow: step kind 8 -> 9",
          "victory: fighter ", "match flow: step kind 17 -> 0"}) {
      at = r.log.find(line, at);
      ASSERT_NE(at, std::string::npos) << "match " << match << ": " << line << "\n" << r.log;
    }
  }
  // Each match starts with clean judges' cards: the second match's cards
  // do not carry the first's. The computer fighters' blows land in both,
  // but none of the sample's fighters' reactions to them scores on the
  // cards, so each match is decided on its level cards alone and both
  // show the same totals.
  std::vector<std::string> cards;
  for (size_t from = r.log.find("judging screen: "); from != std::string::npos;
       from = r.log.find("judging screen: ", from + 1))
    cards.push_back(r.log.substr(from, r.log.find('\n', from) - from));
  ASSERT_GE(cards.size(), 2u) << r.log;
  EXPECT_EQ(cards[1], cards[0]);
  EXPECT_EQ(SavedGameBytes(), -1);
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  std::vector<std::string> road;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string frame, sequence;
    in >> frame >> sequence;
    if (road.empty() || road.back() != sequence) road.push_back(sequence);
  }
  ASSERT_GE(road.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(road.begin(), road.begin() + 5),
      (std::vector<std::string>{"ScreenTable", "FightScene", "ScreenTable", "FightScene", "ScreenTable"}));
}

// The computer-controlled fighter acts in the match: the boot reads the
// computer control's content table, the computer's side takes its
// character's behaviour when the fighters are assigned, and once the match
// runs its decisions come one after another, each move named in the log:
// the sample behaviour's walk at the player from the fight's starting
// distance, its shorter steps once close, and its punch once within reach.
// The player's fighter makes no decisions of the computer's.
void ExpectTheComputerFighterDecidesItsMovesInTheMatch(const Result& r) {
  const uint32_t opponentCode = uint32_t(sample_data::kSampleOpponentCategory) * 100u;
  size_t at = 0;
  std::vector<std::string> lines = {
      "CMIF content: CMIF/CMTB.BIN read, 2 items a fighter",
      fmt::format("CMIF content: fighter 1 (character {}) takes behaviour row 0", opponentCode),
      fmt::format("bout: fighter 1 placed, figure {}", opponentCode), "match flow: step kind 8 -> 9"};
  for (uint16_t move : {sample_data::kSampleCmifWalkInMove, sample_data::kSampleCmifCloseInMove,
                        sample_data::kSampleCmifPunchMove})
    lines.push_back(fmt::format("CMIF: fighter 1 issues move {} ", move));
  for (const std::string& line : lines) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(r.log.find("CMIF: fighter 0 issues"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("CMIF content: fighter 0"), std::string::npos) << r.log;
}

// The computer's decisions ask its fight routine's questions slot by slot
// and take the first that holds: every decision is one of the sample
// trigger's slots; from the fight's starting distance the walk-in slot (the
// last, which always holds), once close the close-in slot, and within
// reach, the opponent facing it squarely, the slot that punches and backs
// off, in that order, each decision's first move its script's first step.
void ExpectTheComputersDecisionsTakeTheFirstSlotOfItsRoutineThatHolds(const Result& r) {
  constexpr size_t kSlots = std::size(sample_data::kSampleCmifFightSlots);
  const std::string taken = "CMIF: a decision takes trigger ";
  size_t decisions = 0;
  for (const std::string& line : process_support::Lines(r.log)) {
    const size_t at = line.find(taken);
    if (at == std::string::npos) continue;
    ++decisions;
    int trigger = -1, response = -1;
    ASSERT_EQ(std::sscanf(line.c_str() + at + taken.size(), "%d response %d", &trigger, &response), 2)
        << line;
    EXPECT_EQ(trigger, int(sample_data::kSampleCmifTrigger)) << line;
    EXPECT_GE(response, 0) << line;
    EXPECT_LT(response, int(kSlots)) << line;
  }
  EXPECT_GT(decisions, 0u) << r.log;
  // The slots of the three situations and the first move of their scripts.
  const auto slotOf = [](std::initializer_list<uint16_t> conditions, uint16_t nearer) {
    for (size_t k = 0; k < kSlots; ++k) {
      const sample_data::SampleCmifSlot& slot = sample_data::kSampleCmifFightSlots[k];
      if (slot.nearerThan == nearer && std::equal(conditions.begin(), conditions.end(), slot.conditions) &&
          slot.conditions[conditions.size()] == 0)
        return k;
    }
    ADD_FAILURE() << "no such slot";
    return kSlots;
  };
  const size_t order[] = {slotOf({sample_data::kSampleCmifAlways}, 0),
                          slotOf({}, sample_data::kSampleCmifCloseRange),
                          slotOf({113}, sample_data::kSampleCmifPunchReach)};
  size_t at = 0;
  for (size_t slot : order) {
    ASSERT_LT(slot, kSlots);
    at = r.log.find(fmt::format("{}{} response {}\n", taken, sample_data::kSampleCmifTrigger, slot), at);
    ASSERT_NE(at, std::string::npos) << slot << "\n" << r.log;
    const uint16_t first =
        sample_data::kSampleCmifScripts[sample_data::kSampleCmifFightSlots[slot].script].steps[0].code;
    const size_t move = r.log.find("CMIF: fighter 1 issues move ", at);
    ASSERT_NE(move, std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(fmt::format("CMIF: fighter 1 issues move {} ", first), at), move)
        << slot << "\n"
        << r.log.substr(at, 400);
  }
}

// The road to the match scene and its first seconds of the fight, where the
// computer fighter's decisions come.
TEST_F(ScriptedRunTest, TheComputerFighterDecidesItsMovesByTheFirstSlotOfItsRoutineThatHolds) {
  constexpr int kCloseFrame = 5130;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(MatchSceneRoadScript(kCloseFrame), hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  {
    SCOPED_TRACE("its moves in the match");
    ExpectTheComputerFighterDecidesItsMovesInTheMatch(r);
  }
  {
    SCOPED_TRACE("the first slot of its routine that holds");
    ExpectTheComputersDecisionsTakeTheFirstSlotOfItsRoutineThatHolds(r);
  }
}

// The record screen's fighter preview: the screen asks the fighter slot
// controller for both sides' participants (the player's record and the
// chosen opponent), and each side is spawned, loaded, attached and shown
// while the screen is up, before the match starts.
void ExpectTheRecordScreenShowsBothSidesFightersBeforeTheMatch(const Result& r,
                                                               const std::vector<std::string>&,
                                                               const fs::path&) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const size_t screen = r.log.find("front end: step 16");
  ASSERT_NE(screen, std::string::npos) << r.log;
  const size_t match = r.log.find("front end: the match starts with slot codes", screen);
  ASSERT_NE(match, std::string::npos) << r.log;
  for (int side : {0, 1}) {
    size_t at = screen;
    for (const char* step : {"1 -> 2", "2 -> 3", "3 -> 4", "4 -> 5"}) {
      at = r.log.find(fmt::format("fighter side {}: state {}", side, step), at);
      ASSERT_NE(at, std::string::npos) << side << " " << step << "\n" << r.log;
    }
    EXPECT_LT(at, match) << side;
  }
}
}  // namespace

// The online screens under a scripted pad. A player whose console profile
// has an online identity (the identity flags sign user 0 in to the online
// service) takes the mode menu's online choice; the online menu opens its
// three-choice screen, whose cursor the pad moves down to the second
// choice and confirms; the entry search opens in that session kind, its
// cursor goes down twice to the third item (a session of one's own), and
// the record selection opens: its overlay holds and its record screen is
// up for the player's record.
TEST_F(ScriptedRunTest, ASignedInPlayerMovesThroughTheOnlineScreensToTheRecordSelection) {
  constexpr int kCloseFrame = 4730;
  const fs::path hashes = dir_ / "hashes.txt";
  std::string script = OnlineMenuRoad();
  constexpr ScriptPress kEntrySearchPresses[] = {
      {4130, "DOWN"}, {4180, "DOWN"}, {4230, "A"}};  // the entry search's third item
  AppendPresses(&script, kEntrySearchPresses);
  AppendClose(&script, kCloseFrame);
  Result r = RunScript(script, hashes, {},
                       {"--log_level=debug", "--online_xuid=0x0009000000000101", "--online_name=Alice"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line :
       {"online layer: the online library is running", "player record 0 named \"Q1\"", "front end: step 9",
        "online screens: screen 2 opened", "online screens: screen 2 in state 2 at step 10",
        "online screens: screen 2 in state 3 at step 10", "online screens: screen 3 opened",
        "online screens: entry search step 2", "online screens: screen 3 in state 3 at step 10",
        "online screens: screen 4 opened", "online screens: record selection phase 1",
        "online screens: record selection phase 3", "online screens: record selection phase 4"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // No failure notice on the way: every screen stays at its idle step or
  // its own steps.
  EXPECT_EQ(r.log.find(" at step 8"), std::string::npos) << r.log;
  // The entry search took the item, not a search.
  EXPECT_EQ(r.log.find("online screens: entry search step 4"), std::string::npos) << r.log;
  EXPECT_EQ(Lines(ReadFile(hashes)).size(), size_t(kCloseFrame + 1));
}

// --- the knock-out ------------------------------------------------------------

// The road to the match scene, then the player walking at the computer's
// fighter and punching until lastPunch (no close).
std::string PunchingRoadScript(int lastPunch) {
  constexpr int kFirstPunch = 4330;
  constexpr int kPunchEvery = 15;
  constexpr const char* kForward = "LX=24000";
  std::string script = MatchSceneRoadScript(kWholeMatchCloseFrame);
  script.erase(script.rfind(fmt::format("{} close", kWholeMatchCloseFrame)));
  for (int f = kFirstPunch; f < lastPunch; f += kPunchEvery)
    script += fmt::format("{} 0 Y {}\n{} 0 {}\n", f, kForward, f + 4, kForward);
  return script;
}

// The knock-out from the title: the road to the match scene, then through
// round one the player walks at the computer's fighter (the stick pushed to
// the right, which the ring camera's view turns toward fighter 1's side of
// the ring) and punches (Y every 15 frames): each landed punch takes the
// sample punch's damage off the computer fighter's condition, until it is
// spent and the fighter goes down; the bout counts to the rules' count limit
// and decides the knock-out for the player's fighter in that round. The
// settlement counts the win as the fight ends, without the judges' cards:
// the victory, the results (A every 40 frames confirms the screens), the
// front end's records step, and the saved game counts the win (a count-out
// is no special win).
TEST_F(ScriptedRunTest, AScriptedPlayerPunchesTheComputersFighterOutAndTheKnockOutIsBooked) {
  constexpr int kLastPunch = 8130;
  std::string script = PunchingRoadScript(kLastPunch);
  AppendRepeatedA(&script, kLastPunch, kWholeMatchLastPress, kMatchPressEvery);
  script += fmt::format("{} close\n", kWholeMatchCloseFrame);
  Result r = RunScript(script, dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  // The knock-down, then the count's decision in a round of the match.
  const size_t down = r.log.find("bout: fighter 1 is knocked down");
  ASSERT_NE(down, std::string::npos) << r.log;
  int round = 0;
  ASSERT_EQ(std::sscanf(AfterInLine(r.log, "bout: fighter 1 is counted out in round ").c_str(),
                        "%d: fighter 0 wins by knock-out", &round),
            1)
      << r.log;
  EXPECT_GE(round, 1);
  EXPECT_LE(round, int(sample_data::kSampleRoundCount));
  size_t at = down;
  // A step names its kind once it has begun, after what its start logs.
  for (const char* line : {"bout: fighter 1 is counted out in round ",
                           "records: player record 0 counts a win (wins 1, losses 0, special wins 0)",
                           "victory: fighter 0 wins, fighter 1 loses",
                           "match flow: step kind 9 -> 19",  // the knock-out: no judges
                           "match flow: step kind 19 -> 20", "match flow: step kind 17 -> 0",
                           "front end: step 4", "front end: step 9"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(r.log.find("match flow: step kind 9 -> 18"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("judging screen: "), std::string::npos) << r.log;
  // The saved game: record 0 "Q1" with one win, and the store's totals.
  std::vector<uint8_t> image;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir_ / "xdg", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() == "data" && it->path().parent_path().extension() == ".sav") {
      const std::string bytes = ReadFile(it->path());
      image.assign(bytes.begin(), bytes.end());
    }
  }
  ASSERT_EQ(image.size(), SaveImageLayout::kSize);
  const uint8_t* store = image.data() + SaveImageLayout::kSection1;
  const uint8_t* player = store + RecordStoreSectionLayout::kPlayerRecords;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player + PlayerRecordLayout::kInUseByte)), "Q1");
  const int32_t expected[3] = {1, 0, 0};  // wins, losses, special wins
  for (int32_t which = 0; which < 3; ++which) {
    EXPECT_EQ(GetRecordCounter(player, which), expected[which]) << which;
    EXPECT_EQ(GetResultCounter(store + RecordStoreSectionLayout::kBase, which), expected[which]) << which;
  }
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "knock_out", script);
}

// --- the fight is seen -------------------------------------------------------

namespace {

// The pictures of the fight on the road to it: its first frames, after the
// unpressed introduction, take in the hall; a few seconds on the camera
// frames the two fighters; and a pair, the fighters squared up, then
// trading blows.
constexpr int kFightHallShotFrame = scripted_roads::kMatchFirstPress + scripted_roads::kUnpressedIntroFrames;
constexpr int kFightFightersShotFrame = kFightHallShotFrame + 200;
constexpr int kFightPairShotFrames[] = {scripted_roads::kFightBegunFrame,
                                        scripted_roads::kMatchFirstPress + 600};

// On the road to the match, once the fight has begun, the pictures the GPU
// plug-in shows hold the hall (its floor and back wall) around the ring,
// the ring's canvas, apron and ropes, and both fighters seen through the
// match camera, each in its own trunks: the player's created fighter in
// its parts' (the items') colours, the computer's in its figure's. A fight
// whose models draw nothing shows none of them.
void ExpectTheFightShowsTheRingsRopesAndTheFightersThroughTheMatchCamera(
    const Result& r, const std::vector<std::string>& lines, const fs::path& shots) {
  constexpr int kHallFrame = kFightHallShotFrame;
  constexpr int kShotFrame = kFightFightersShotFrame;
  // The fight's sequence was current at the shots.
  ASSERT_GT(lines.size(), size_t(kShotFrame));
  for (int frame : {kHallFrame, kShotFrame})
    EXPECT_NE(lines[size_t(frame)].find(" FightScene "), std::string::npos) << lines[size_t(frame)];
  zorn::testing::RgbaImage hall;
  ASSERT_TRUE(
      zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", kHallFrame)).string(), &hall))
      << r.log;
  zorn::testing::RgbaImage image;
  ASSERT_TRUE(
      zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", kShotFrame)).string(), &image))
      << r.log;
  ASSERT_EQ(image.pixels.size(), size_t(image.width) * image.height * 4);
  // At least a few hundred pixels of each: the ropes cross the picture,
  // the canvas and the hall fill much of it, and a fighter's body stands a
  // hundred pixels or more tall.
  const size_t minimum = size_t(image.width) * image.height / 2000;
  for (const float(*colour)[4] : {&sample_data::kSampleHallFloorColour, &sample_data::kSampleHallWallColour})
    EXPECT_GT(picture_colours::PixelsOfColour(hall, *colour), minimum) << (*colour)[0];
  for (const float(*colour)[4] :
       {&sample_data::kSampleRopeColour, &sample_data::kSampleCanvasColour, &sample_data::kSampleApronColour,
        &sample_data::kSampleSkinColour, &sample_data::kSampleItemTrunks, &sample_data::kSamplePlainTrunks})
    EXPECT_GT(picture_colours::PixelsOfColour(image, *colour), minimum)
        << (*colour)[0] << " " << (*colour)[2];
}

// A punch that lands throws a hit spark: the common effect set, loaded at
// start-up into effect slot 0, starts one of its ten sparks at the struck
// fighter's joint, and the set's drawing draws its quads in the frames
// after.
TEST_F(ScriptedRunTest, APunchThatLandsThrowsAHitSparkThatTheCommonEffectSetDraws) {
  constexpr int kLastPunch = 5030;
  std::string script = PunchingRoadScript(kLastPunch);
  AppendClose(&script, kLastPunch);
  Result r = RunScript(script, dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const std::string set = fmt::format("effect set {}: ", kEffectFileT3);
  unsigned positions = 0, effects = 0;
  ASSERT_EQ(std::sscanf(AfterInLine(r.log, set).c_str(), "%u item positions, %u effects loaded", &positions,
                        &effects),
            2)
      << r.log;
  EXPECT_EQ(positions, kSparkFirstItem + kSparkItemCount);
  EXPECT_GE(effects, kSparkItemCount);
  const size_t loaded = r.log.find(set);
  // The loaded set comes before the match, the spark after a blow.
  const size_t match = r.log.find("match flow: step kind 8 -> 9");
  ASSERT_NE(match, std::string::npos) << r.log;
  EXPECT_LT(loaded, match);
  const size_t spark = r.log.find("effect spark: item ", match);
  ASSERT_NE(spark, std::string::npos) << r.log;
  unsigned item = 0, joint = 0;
  ASSERT_EQ(std::sscanf(r.log.c_str() + spark, "effect spark: item %u of slot 0 started at joint slot %u",
                        &item, &joint),
            2)
      << r.log.substr(spark, 200);
  EXPECT_GE(item, kSparkFirstItem);
  EXPECT_LT(item, kSparkFirstItem + kSparkItemCount);
  const size_t drawn = r.log.find(set, spark);
  ASSERT_NE(drawn, std::string::npos) << r.log;
  unsigned drawnEffects = 0, quads = 0;
  ASSERT_EQ(
      std::sscanf(r.log.c_str() + drawn + set.size(), "%u effects drawn (%u quads)", &drawnEffects, &quads),
      2)
      << r.log.substr(drawn, 200);
  EXPECT_GE(drawnEffects, 1u);
  EXPECT_GT(quads, 0u);
}

// The canvas in the picture of the fight's `frame` (whose hash line names
// the fight): its pixels by their light level, in steps of the red channel
// (none when there is no picture), the level most of them show, and the
// picture's pixels.
struct CanvasLevels {
  std::vector<size_t> byLevel;
  int top = 0;
  size_t pixels = 0;
};
CanvasLevels CanvasLevelsOfTheFight(const Result& r, const std::vector<std::string>& lines,
                                    const fs::path& shots, int frame) {
  if (lines.size() <= size_t(frame)) {
    ADD_FAILURE() << "no hash line of frame " << frame;
    return {};
  }
  EXPECT_NE(lines[size_t(frame)].find(" FightScene "), std::string::npos) << lines[size_t(frame)];
  zorn::testing::RgbaImage image;
  if (!zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frame)).string(), &image)) {
    ADD_FAILURE() << "no picture of frame " << frame << "\n" << r.log;
    return {};
  }
  CanvasLevels c;
  c.byLevel = picture_colours::PixelsOfColourByLevel(image, sample_data::kSampleCanvasColour);
  c.top = int(std::max_element(c.byLevel.begin(), c.byLevel.end()) - c.byLevel.begin());
  c.pixels = size_t(image.width) * image.height;
  return c;
}

// In the fight the fighters cast their shadows on the canvas: the shadow
// maps hold them from the stage light's view and the canvas, drawn with the
// shadow-receiving passes, keeps only the sample's shadow share of its
// light where a fighter stands between it and the light. The canvas's top
// (the light level most of its pixels show) then shows a few hundred
// pixels at that share of its level; a fight whose frames draw no receiving
// pass, or whose maps miss the fighters, shows none at that level.
void ExpectTheFightersCastTheirShadowsOnTheCanvas(const Result& r, const std::vector<std::string>& lines,
                                                  const fs::path& shots) {
  for (int frame : kFightPairShotFrames) {
    SCOPED_TRACE(frame);
    const CanvasLevels canvas = CanvasLevelsOfTheFight(r, lines, shots, frame);
    ASSERT_FALSE(canvas.byLevel.empty());
    const int shaded = int(std::lround(float(canvas.top) * sample_data::kSampleShadowLight));
    size_t inShadow = 0;
    for (int red = shaded - 2; red <= shaded + 2; ++red) inShadow += canvas.byLevel[size_t(red)];
    // A shadow of a fighter's body: a few hundred pixels of shaded canvas,
    // while most of the canvas stays lit.
    EXPECT_GT(inShadow, canvas.pixels / 4000) << frame << " top " << canvas.top;
    EXPECT_GT(canvas.byLevel[size_t(canvas.top)], 10 * inShadow) << frame;
  }
}

// The fighters' glare reaches the picture: the match shows its two fighters
// to the screen effect pass, whose composite lays their glare and
// afterimage over the frame, lightening the canvas beside them. The canvas
// is one flat face, so without the composite none of its pixels is lighter
// than the level most of them show; with it a few hundred are, while most
// of the canvas keeps its level (the glare stays beside the fighters and
// does not tint the frame).
void ExpectTheFightersGlareLightensTheCanvasBesideThemAndNoMore(const Result& r,
                                                                const std::vector<std::string>& lines,
                                                                const fs::path& shots) {
  // Levels (of the red channel) above the canvas's own level that count as
  // lightened: beyond llvmpipe's rounding.
  constexpr int kLighterBy = 4;
  for (int frame : kFightPairShotFrames) {
    SCOPED_TRACE(frame);
    // The glare's light is even in its channels, so a lightened canvas
    // keeps the canvas's hue.
    const CanvasLevels canvas = CanvasLevelsOfTheFight(r, lines, shots, frame);
    ASSERT_FALSE(canvas.byLevel.empty());
    size_t lighter = 0;
    for (int level = canvas.top + kLighterBy; level < 256; ++level) lighter += canvas.byLevel[size_t(level)];
    // A halo around a fighter's body: a few hundred pixels of lightened
    // canvas, while most of the canvas keeps its level.
    EXPECT_GT(lighter, canvas.pixels / 4000) << "top " << canvas.top;
    EXPECT_GT(canvas.byLevel[size_t(canvas.top)], 2 * lighter) << "top " << canvas.top;
  }
}

// The road to the fight drawn by the GPU plug-in in a window on a private X
// server (a shot's frame is written once the plug-in has drawn it), closed
// after its last picture: one run for the checks of what the fight shows.
TEST_F(ScriptedRunTest, TheFightOnTheScreenShowsTheRingTheFightersTheirShadowsAndTheirGlare) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  std::string script = MatchSceneRoadScript(kWholeMatchCloseFrame);
  script.erase(script.rfind(fmt::format("{} close", kWholeMatchCloseFrame)));
  script += fmt::format("{} close\n", kFightPairShotFrames[1] + 10);
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  Result r = RunScript(
      script, dir_ / "hashes.txt", {}, {"--gpu_plugin=xenos"},
      {"SDL_VIDEODRIVER=x11", std::string(zorn::xapi::kScreenshotDirVariable) + "=" + shots.string(),
       std::string(zorn::xapi::kScreenshotFramesVariable) + "=" +
           fmt::format("{},{},{},{}", kFightPairShotFrames[0], kFightHallShotFrame, kFightFightersShotFrame,
                       kFightPairShotFrames[1])});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(dir_ / "hashes.txt"));
  {
    SCOPED_TRACE("the ring's ropes and the fighters through the match camera");
    ExpectTheFightShowsTheRingsRopesAndTheFightersThroughTheMatchCamera(r, lines, shots);
  }
  {
    SCOPED_TRACE("the fighters' shadows on the canvas");
    ExpectTheFightersCastTheirShadowsOnTheCanvas(r, lines, shots);
  }
  {
    SCOPED_TRACE("the fighters' glare beside them");
    ExpectTheFightersGlareLightensTheCanvasBesideThemAndNoMore(r, lines, shots);
  }
}

}  // namespace

namespace {

// At the bell of a round that is not the last both fighters reach a
// round-end state (their stance, or the round-end action a move hands them
// to as it ends), so the round goes to the break without the fight step
// giving up on a fighter, and the rounds follow each other.
void ExpectAtEachBellBothFightersReachARoundEndStateAndTheRoundsFollow(const Result& r,
                                                                       const std::vector<std::string>&,
                                                                       const fs::path&) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("reached no round-end state"), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line :
       {"match flow: step kind 8 -> 9", "match flow: step kind 9 -> 10", "match flow: step kind 10 -> 8",
        "match flow: step kind 8 -> 9", "match flow: step kind 9 -> 18"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
}

}  // namespace

// The fighters' moves: the road to the match, then presses on the player's
// pad while the first round runs. A press of Y (pad button 4) asks the
// navigator's reaction rows for the punch of the fighter's action-id table,
// which the fighter takes from its stance; A (pad button 6) would be its
// kick. The presses come after the round has started (the road's last
// press is the record screen's at frame 4030).
constexpr int kMovesCloseFrame = 4930;
constexpr int kPunchPressFrame = 4630;
std::string FighterMovesScript(const char* button) {
  std::string script = MatchSceneRoadScript(kMovesCloseFrame);
  script.erase(script.rfind(fmt::format("{} close", kMovesCloseFrame)));
  if (button != nullptr)
    script += fmt::format("{} 0 {}\n{} 0\n", kPunchPressFrame, button, kPunchPressFrame + 4);
  script += fmt::format("{} close\n", kMovesCloseFrame);
  return script;
}

std::string ActionChange(int fighter, uint16_t from, uint16_t to) {
  return fmt::format("fighter {}: action {} -> {}", fighter, from, to);
}

// The player's presses: Y turns the fighter from its stance to its punch
// once the round runs, A to its kick (without a press it stays in its
// stance: the computer's punches test below).
TEST_F(ScriptedRunTest, AScriptedPlayersPunchPressTurnsItsFighterFromItsStanceToItsPunch) {
  const std::string anyMove = fmt::format("fighter 0: action {} -> ", sample_data::kSampleStanceAction);
  struct Case {
    const char* button;
    uint16_t move;
  };
  for (const Case& c :
       {Case{"Y", sample_data::kSamplePunchAction}, Case{"A", sample_data::kSampleKickAction}}) {
    SCOPED_TRACE(c.button);
    const fs::path hashes = dir_ / "hashes.txt";
    Result r = RunScript(FighterMovesScript(c.button), hashes, {}, {"--log_level=debug"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
    const size_t round = r.log.find("match flow: step kind 8 -> 9");
    ASSERT_NE(round, std::string::npos) << r.log;
    const std::string move = ActionChange(0, sample_data::kSampleStanceAction, c.move);
    const size_t at = r.log.find(move, round);
    ASSERT_NE(at, std::string::npos) << r.log;
    // One press, one move, and no other in the fight (the introduction's
    // motions come before it).
    EXPECT_EQ(r.log.find(anyMove, round), at) << r.log;
    EXPECT_EQ(r.log.find(anyMove, at + 1), std::string::npos) << r.log;
    EXPECT_EQ(Lines(ReadFile(hashes)).size(), size_t(kMovesCloseFrame + 1));
  }
}

// The road without the player's presses in the fight: the player's fighter
// stays in its stance, while the computer fighter's decided punch is
// played: after the behaviour issues its punch (move 12), its fighter goes
// from its stance to its punch. Its punches end as well: after its first
// decided punch it is back in its stance and punches again from there.
TEST_F(ScriptedRunTest,
       TheComputerFightersDecidedPunchesComeFromItsStanceAgainWhileTheUnpressedPlayerStands) {
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(FighterMovesScript(nullptr), hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const size_t round = r.log.find("match flow: step kind 8 -> 9");
  ASSERT_NE(round, std::string::npos) << r.log;
  {
    SCOPED_TRACE("no press");
    const std::string anyMove = fmt::format("fighter 0: action {} -> ", sample_data::kSampleStanceAction);
    EXPECT_EQ(r.log.find(anyMove, round), std::string::npos) << r.log;
    EXPECT_EQ(Lines(ReadFile(hashes)).size(), size_t(kMovesCloseFrame + 1));
  }
  {
    SCOPED_TRACE("the computer's decided punch");
    const uint16_t punchMove = sample_data::kSampleCmifPunchMove;
    size_t at = round;
    for (const std::string& line :
         {fmt::format("CMIF: fighter 1 issues move {} ", punchMove),
          ActionChange(1, sample_data::kSampleStanceAction, sample_data::kSamplePunchAction)}) {
      at = r.log.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
    }
  }
  {
    SCOPED_TRACE("the computer's punch again");
    const std::string punch =
        ActionChange(1, sample_data::kSampleStanceAction, sample_data::kSamplePunchAction);
    const size_t at = r.log.find(punch, round);
    ASSERT_NE(at, std::string::npos) << r.log;
    EXPECT_NE(r.log.find(punch, at + 1), std::string::npos) << r.log;
  }
}
// A move ends: its motion hands the fighter back to navigation at its last
// key, so the fighter stands in its stance again and a second press of the
// same button throws the same move a second time (each move is taken from
// the stance).
TEST_F(ScriptedRunTest, AfterItsMoveTheFighterIsBackInItsStanceAndASecondPressMovesItAgain) {
  constexpr int kSecondPressFrame = kPunchPressFrame + 150;  // well after the first move's end
  const std::string anyMove = fmt::format("fighter 0: action {} -> ", sample_data::kSampleStanceAction);
  struct Case {
    const char* button;
    uint16_t move;
  };
  for (const Case& c :
       {Case{"Y", sample_data::kSamplePunchAction}, Case{"A", sample_data::kSampleKickAction}}) {
    SCOPED_TRACE(c.button);
    std::string script = FighterMovesScript(c.button);
    script.erase(script.rfind(fmt::format("{} close", kMovesCloseFrame)));
    script += fmt::format("{} 0 {}\n{} 0\n{} close\n", kSecondPressFrame, c.button, kSecondPressFrame + 4,
                          kMovesCloseFrame);
    Result r = RunScript(script, dir_ / "hashes.txt", {}, {"--log_level=debug"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
    const size_t round = r.log.find("match flow: step kind 8 -> 9");
    ASSERT_NE(round, std::string::npos) << r.log;
    const std::string move = ActionChange(0, sample_data::kSampleStanceAction, c.move);
    const size_t first = r.log.find(move, round);
    ASSERT_NE(first, std::string::npos) << r.log;
    const size_t second = r.log.find(move, first + 1);
    ASSERT_NE(second, std::string::npos) << r.log;
    // Two presses, two moves, and no other in the fight (the introduction's
    // motions come before it).
    EXPECT_EQ(r.log.find(anyMove, round), first) << r.log;
    EXPECT_EQ(r.log.find(anyMove, first + 1), second) << r.log;
    EXPECT_EQ(r.log.find(anyMove, second + 1), std::string::npos) << r.log;
  }
}

namespace {

// One fighter's line at the fight's start: where it stands, which way it
// faces, and where its pose put its hips and its leading fist.
struct FighterAtStart {
  float x = 0, y = 0, z = 0, facing = 0, heading = 0;
  float hips[3] = {}, fist[3] = {};
};

std::optional<FighterAtStart> FindFighterAtStart(const std::string& log, int fighter) {
  const std::string key = fmt::format("fight start: fighter {} at (", fighter);
  const size_t at = log.find(key);
  if (at == std::string::npos) return std::nullopt;
  FighterAtStart f;
  const int n = std::sscanf(log.c_str() + at + key.size(),
                            "%f, %f, %f) facing %f heading %f; hips at (%f, %f, %f), fist at (%f, %f, %f)",
                            &f.x, &f.y, &f.z, &f.facing, &f.heading, &f.hips[0], &f.hips[1], &f.hips[2],
                            &f.fist[0], &f.fist[1], &f.fist[2]);
  if (n != 11) return std::nullopt;
  return f;
}

float DistanceXZ(float ax, float az, float bx, float bz) { return std::hypot(ax - bx, az - bz); }

}  // namespace

// The fighters start apart on the placement data's spots, facing each
// other, and their bones are built where they stand: the hips under the
// fighter, the leading fist out in front of it, towards the opponent.
TEST_F(ScriptedRunTest, TheFightersStartApartOnTheirSpotsFacingEachOtherWithTheirBonesWhereTheyStand) {
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(FighterMovesScript(nullptr), hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("placement: 1 records loaded"), std::string::npos) << r.log;
  const std::optional<FighterAtStart> a = FindFighterAtStart(r.log, 0);
  const std::optional<FighterAtStart> b = FindFighterAtStart(r.log, 1);
  ASSERT_TRUE(a.has_value()) << r.log;
  ASSERT_TRUE(b.has_value()) << r.log;
  // On the spots the placement data names: apart across the ring's centre.
  const float start = float(sample_data::kSampleFighterStartZ);
  EXPECT_FLOAT_EQ(a->x, 0.0f);
  EXPECT_FLOAT_EQ(a->z, -start);
  EXPECT_FLOAT_EQ(b->x, 0.0f);
  EXPECT_FLOAT_EQ(b->z, start);
  // Facing each other: the headings half a turn apart, each body turned as
  // its facing.
  const float pi = 3.14159265f;
  EXPECT_NEAR(std::fabs(std::remainder(a->facing - b->facing, 2.0f * pi)), pi, 1e-3f);
  EXPECT_NEAR(std::remainder(a->heading - a->facing, 2.0f * pi), 0.0f, 1e-3f);
  EXPECT_NEAR(std::remainder(b->heading - b->facing, 2.0f * pi), 0.0f, 1e-3f);
  for (const auto& [self, other] : {std::pair{*a, *b}, std::pair{*b, *a}}) {
    // The pose put the hips under the fighter...
    EXPECT_NEAR(self.hips[0], self.x, 0.5f);
    EXPECT_NEAR(self.hips[2], self.z, 0.5f);
    // ...and the fist in front of it, towards the opponent, above the hips
    // (y grows downward).
    const float hipsToOpponent = DistanceXZ(self.hips[0], self.hips[2], other.x, other.z);
    const float fistToOpponent = DistanceXZ(self.fist[0], self.fist[2], other.x, other.z);
    EXPECT_LT(fistToOpponent, hipsToOpponent - sample_data::kSampleArmReach / 2.0f);
    EXPECT_LT(self.fist[1], self.hips[1]);
  }
  EXPECT_EQ(Lines(ReadFile(hashes)).size(), size_t(kMovesCloseFrame + 1));
}

// The fighters' bodies collide from the first round on: a player who holds
// the stick towards the computer's fighter walks into it and pushes it, the
// collision pass names each contact as it begins and ends, and the two never
// come closer than their trunk spheres allow (less the step each may have
// walked since the bodies took their pose).
TEST_F(ScriptedRunTest, AScriptedPlayerWalksIntoTheComputersFighterInTheFirstRoundAndCannotWalkThroughIt) {
  constexpr int kCloseFrame = 6530;
  Result r = RunScript(scripted_roads::StickHeldScript("LX=24000", 0, kCloseFrame), dir_ / "hashes.txt", {},
                       {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const size_t fight = r.log.find("match flow: step kind 8 -> 9");
  ASSERT_NE(fight, std::string::npos) << r.log;
  const size_t firstBreak = r.log.find("match flow: step kind 9 -> 10", fight);
  const size_t touch = r.log.find("bodies: actors 0 and 1 touch at (", fight);
  ASSERT_NE(touch, std::string::npos) << r.log;
  EXPECT_LT(touch, firstBreak) << r.log;  // in the first round
  // The fighters wear their slots' default items: the trunk is item 0's.
  const float trunk = float(sample_data::kSampleBodyShapes[0][0][0].size) * kReflShapeScale;
  const float least = 2.0f * trunk - 2.0f * sample_data::kSampleWalkStep;
  int touches = 0;
  int parts = 0;
  for (const std::string& line : Lines(r.log)) {
    float distance = 0.0f;
    if (const size_t at = line.find("bodies: actors 0 and 1 touch at ("); at != std::string::npos) {
      float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
      ASSERT_EQ(
          std::sscanf(line.c_str() + at, "bodies: actors 0 and 1 touch at (%f, %f) and (%f, %f), %f apart",
                      &x0, &z0, &x1, &z1, &distance),
          5)
          << line;
      EXPECT_NEAR(DistanceXZ(x0, z0, x1, z1), distance, 0.2f) << line;
      ++touches;
    } else if (const size_t at = line.find("bodies: actors 0 and 1 part, "); at != std::string::npos) {
      ASSERT_EQ(std::sscanf(line.c_str() + at, "bodies: actors 0 and 1 part, %f apart", &distance), 1)
          << line;
      ++parts;
    } else {
      continue;
    }
    EXPECT_GE(distance, least) << line;
  }
  EXPECT_GE(touches, 1);
  EXPECT_GE(parts, touches - 1);  // the last contact may last to the close
}

// The ropes hold the fighters in the ring: a player who holds the stick away
// from the computer's fighter through round 1 walks to the ropes and along
// them into a corner, and the collision pass names the stage's hold as it
// begins and, once the stick is let go, as it ends. Wherever the hold had
// the fighter, it stood inside the ropes (the ring's half plus its trunk
// sphere), and out at them.
TEST_F(ScriptedRunTest, AScriptedPlayerWhoWalksAwayFromTheComputersFighterIsHeldByTheRopesInTheFirstRound) {
  constexpr int kStickLetGo = scripted_roads::kMatchFirstPress + 1200;
  constexpr int kCloseFrame = kStickLetGo + 300;
  Result r = RunScript(scripted_roads::StickHeldScript("LX=-24000", kStickLetGo, kCloseFrame),
                       dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  // The first hold comes in the first round: after the fight's start and
  // before its first break.
  const size_t held = r.log.find("stage: actor 0 held at (");
  ASSERT_NE(held, std::string::npos) << r.log;
  EXPECT_LT(r.log.find("match flow: step kind 8 -> 9"), held) << r.log;
  EXPECT_LT(held, r.log.find("match flow: step kind 9 -> 10")) << r.log;
  const float inside = kRingHalfSize + kReflTrunkSphereRadius;
  const float atTheRopes = kRingHalfSize - 2.0f * kReflTrunkSphereRadius;
  int holds = 0;
  int letGo = 0;
  float farthest = 0.0f;
  for (const std::string& line : Lines(r.log)) {
    float x = 0.0f, z = 0.0f;
    if (const size_t at = line.find("stage: actor 0 held at ("); at != std::string::npos) {
      ASSERT_EQ(std::sscanf(line.c_str() + at, "stage: actor 0 held at (%f, %f)", &x, &z), 2) << line;
      ++holds;
    } else if (const size_t at = line.find("stage: actor 0 let go, held at most "); at != std::string::npos) {
      ASSERT_EQ(std::sscanf(line.c_str() + at, "stage: actor 0 let go, held at most %f out on x and %f on z",
                            &x, &z),
                2)
          << line;
      EXPECT_GE(x, 0.0f) << line;
      EXPECT_GE(z, 0.0f) << line;
      ++letGo;
    } else {
      continue;
    }
    EXPECT_LE(std::fabs(x), inside) << line;
    EXPECT_LE(std::fabs(z), inside) << line;
    farthest = std::fmax(farthest, std::fmax(std::fabs(x), std::fabs(z)));
  }
  EXPECT_GE(holds, 1);
  EXPECT_GE(letGo, 1) << r.log;  // the stick let go before the close
  EXPECT_GE(farthest, atTheRopes) << r.log;
}

// --- The fighters' collision bodies from their items ----------------------
// The boot installs the bodies' item records (the boot line names no empty
// hook for them), and each fighter's body is set up from its items: the
// sample's fighters name no items, so both wear every body slot's default
// item, all thirteen item shapes, before the fight starts.
TEST_F(ScriptedRunTest, BothFightersBodiesAreSetUpFromTheirItemsBeforeTheFightStarts) {
  constexpr int kCloseFrame = 6530;
  Result r = RunScript(MatchSceneRoadScript(kCloseFrame), dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const size_t boot = r.log.find("boot: ");
  ASSERT_NE(boot, std::string::npos) << r.log;
  const std::string bootLine = r.log.substr(boot, r.log.find('\n', boot) - boot);
  EXPECT_EQ(bootLine.find("gReflItemRecordHook"), std::string::npos) << bootLine;
  const size_t fight = r.log.find("match flow: step kind 8 -> 9");
  ASSERT_NE(fight, std::string::npos) << r.log;
  for (int actor : {0, 1}) {
    const size_t body =
        r.log.find(fmt::format("bodies: actor {}'s body takes {} of its {} item shapes from its items", actor,
                               kReflShapeDefs - 1, kReflShapeDefs - 1));
    ASSERT_NE(body, std::string::npos) << actor << "\n" << r.log;
    EXPECT_LT(body, fight) << actor;
  }
}

namespace {

// The stage's registry records build its light sets every match: the
// sample stage's records (the spot set's id and the stage objects' default
// key) make two light sets while the stage loads, before the fight, and
// nothing in the match complains of them.
void ExpectEveryMatchBuildsTheStagesLightSetsFromItsRegistryRecords(const Result& r,
                                                                    const std::vector<std::string>&,
                                                                    const fs::path&) {
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const std::string built =
      fmt::format("light sets: {} built from {} records", sample_data::kSampleStageLightSets,
                  sample_data::kSampleStageLightTracks);
  const size_t at = r.log.find(built);
  ASSERT_NE(at, std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(built, at + 1), std::string::npos) << r.log;  // once for the one match
  const size_t fight = r.log.find("match flow: step kind 8 -> 9");
  ASSERT_NE(fight, std::string::npos) << r.log;
  EXPECT_LT(at, fight);
  for (const char* complaint :
       {"stage registry records", "motion bank", "light sets: no room", "'CMOL' channel"})
    EXPECT_EQ(r.log.find(complaint), std::string::npos) << complaint << "\n" << r.log;
}

// The victory's camera event runs the stage effect command with the colour
// code: it builds a 'COBL' colour fade task, a quarter of its frames in and
// three quarters out, once, as the winner is shown.
void ExpectTheVictorysCameraStartsAColourFadeTask(const Result& r, const std::vector<std::string>&,
                                                  const fs::path&) {
  const int frames = sample_data::kSampleStageEffectFrames;
  const std::string fade =
      fmt::format("stage effect: 'COBL' colour fade in {} frames, out in {}", frames / 4, frames * 3 / 4);
  EXPECT_EQ(process_support::CountOf(r.log, fade), 1) << fade << "\n" << r.log;
  process_support::ExpectInOrder(r.log, {"victory: fighter ", fmt::format(" -> {}", kDefaultVictoryAction),
                                         fade, "draws the winner screen"});
}

// The ring's motion starts the ropes' layer motion on each rope's event
// layer as the ring is built; in the match that motion's event track then
// sets the layer's time, sets it again by the scaled command, fades the
// layer out towards its end and hands it to the still motion, in that order,
// as often as the ring's motion starts it.
void ExpectTheRingsMotionRunsTheLayerCommandsOnItsRopes(const Result& r, const std::vector<std::string>&,
                                                        const fs::path&) {
  const auto line = [](uint8_t code) {
    return fmt::format("ATTS: record {} acts on layer 1 of its 'MotS' task", code);
  };
  const std::string start = line(kAttsCodeStartMotion);
  const std::string setTime = line(kAttsCodeSetTime);
  const std::string scaled = line(kAttsCodeSetTimeScaled);
  const std::string fade = line(kAttsCodeFadeOutToEnd);
  const std::string still = line(kAttsCodeStartMotionByte);
  ASSERT_GT(process_support::CountOf(r.log, setTime), 0) << r.log;
  EXPECT_GE(process_support::CountOf(r.log, start), process_support::CountOf(r.log, setTime)) << r.log;
  for (const std::string& next : {scaled, fade, still})
    EXPECT_EQ(process_support::CountOf(r.log, next), process_support::CountOf(r.log, setTime)) << next << "\n"
                                                                                               << r.log;
  process_support::ExpectInOrder(r.log, {start, setTime, scaled, fade, still});
}

// The whole match's presses: the player's presses cut the introduction's
// solo motions short, and the match after the introduction plays to its
// results and back to the front end; the crowd and the fighters' sounds
// played.
void ExpectThePressesCutTheSoloMotionsShortAndTheMatchPlaysToItsResults(const Result& r,
                                                                        const std::vector<std::string>&,
                                                                        const fs::path&) {
  process_support::ExpectInOrder(
      r.log, {"match intro: begun", "match intro: state 1 -> 2 (fighter 1)",
              "match intro: state 2 -> 3 (fighter 2)", "match intro step: state 4 -> 5",
              "match flow: step kind 7 -> 8", "match flow: step kind 17 -> 0", "front end: step 0"});
  if (::testing::Test::HasFatalFailure()) return;
  const int second = process_support::FrameOf(r.log, "match intro: state 1 -> 2 (fighter 1)");
  const int pair = process_support::FrameOf(r.log, "match intro: state 2 -> 3 (fighter 2)");
  // The presses come every kMatchPressEvery frames: each solo motion ends
  // at the next one, sooner than it would run.
  EXPECT_LE(pair - second, scripted_roads::kMatchPressEvery) << r.log;
  EXPECT_LT(pair - second, 2 * int(sample_data::kSampleIntroSoloKeys) - 2) << r.log;
  // The crowd's first loop (the stage's flag byte 0 picks the plain list).
  EXPECT_NE(r.log.find("sound: cue 40117 plays"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("sound: cue 3"), std::string::npos) << r.log;  // a fighter's cue (30000s)
}

// The round break shows the fighter choice screen: it opens as the break
// starts, the player's A (the confirm press) takes the option under the
// cursor, the computer's fighter chooses automatically once its wait is
// over, the screen closes after its closing frames and before round two,
// and each fighter starts round two with the condition its pick gave it.
void ExpectTheBreakShowsTheFighterChoiceScreenAndItsPicksReachRoundTwo(const Result& r,
                                                                       const std::vector<std::string>&,
                                                                       const fs::path&) {
  using process_support::CountOf;
  using process_support::FrameOf;
  const std::string breakLine = "match flow: step kind 9 -> 10";
  const std::string opened = "fighter choice: screen opened";
  const std::string closed = "fighter choice: screen closed";
  ASSERT_EQ(CountOf(r.log, breakLine), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, opened), 1u) << r.log;
  EXPECT_EQ(CountOf(r.log, closed), 1u) << r.log;
  // The player's side is its own; only the computer's is chosen for.
  EXPECT_NE(r.log.find(opened + ", automatic 0 1, 31 seconds"), std::string::npos) << r.log;
  EXPECT_EQ(CountOf(r.log, "fighter choice: fighter 1 chooses automatically"), 1u) << r.log;
  EXPECT_EQ(r.log.find("fighter choice: fighter 0 chooses automatically"), std::string::npos) << r.log;
  process_support::ExpectInOrder(
      r.log, {opened, breakLine, "fighter choice: fighter 0 takes option 0 (confirmed)",
              "fighter choice: fighter 1 takes option ", closed, "match flow: step kind 10 -> 8",
              "match flow: step kind 8 -> 9"});
  if (::testing::Test::HasFatalFailure()) return;
  const int openAt = FrameOf(r.log, opened);
  EXPECT_EQ(openAt, FrameOf(r.log, breakLine)) << r.log;
  const int playerAt = FrameOf(r.log, "fighter choice: fighter 0 takes option ");
  const int computerAt = FrameOf(r.log, "fighter choice: fighter 1 takes option ");
  const int closeAt = FrameOf(r.log, closed);
  // The player's A every kMatchPressEvery frames comes first; the
  // computer's driver presses nothing before its wait is over.
  EXPECT_LE(playerAt - openAt, scripted_roads::kMatchPressEvery) << r.log;
  EXPECT_GE(computerAt - openAt, screens_data::kAutoChoiceWait) << r.log;
  EXPECT_GE(closeAt - std::max(playerAt, computerAt), screens_data::kChoiceFinishFrames) << r.log;
  EXPECT_LT(closeAt, FrameOf(r.log, "match flow: step kind 10 -> 8")) << r.log;
  // Each pick's condition is the one round two starts with.
  const size_t roundTwo = r.log.find("match flow: step kind 10 -> 8");
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    const std::string pick = AfterInLine(r.log, fmt::format("fighter choice: fighter {} takes option ", f));
    const size_t c = pick.find("condition ");
    ASSERT_NE(c, std::string::npos) << pick;
    const std::string condition = pick.substr(c, pick.find(" at frame ") - c);
    const size_t start = r.log.rfind(fmt::format("fight start: fighter {} pose: ", f), roundTwo);
    ASSERT_NE(start, std::string::npos) << r.log;
    ASSERT_GT(start, r.log.find(closed)) << r.log;
    EXPECT_NE(r.log.substr(start, r.log.find('\n', start) - start).find(condition + ", gauge "),
              std::string::npos)
        << condition << "\n"
        << r.log;
  }
}

// The computer's fighter fights: in both rounds it walks in on the player,
// who stands and kicks where it started, its distance falling from move to
// move until it punches within reach, and lands blows.
void ExpectTheComputersFighterClosesInAndLandsBlowsInEachRound(const Result& r,
                                                               const std::vector<std::string>&,
                                                               const fs::path&) {
  computer_fight::ExpectTheComputerClosesInAndLandsBlowsInEveryRound(r.log, 1,
                                                                     size_t(sample_data::kSampleRoundCount));
}

// In the automatic match both fighters are the computer's, and each closes
// in and lands blows in both rounds.
void ExpectBothComputerFightersCloseInAndLandBlowsInEachRound(const Result& r,
                                                              const std::vector<std::string>&,
                                                              const fs::path&) {
  for (int fighter : {0, 1})
    computer_fight::ExpectTheComputerClosesInAndLandsBlowsInEveryRound(
        r.log, fighter, size_t(sample_data::kSampleRoundCount));
}

// The whole-match road of tools/roads/ is this match's script.
void ExpectTheWholeMatchRoadReachesWhatItSays(const Result& r, const std::vector<std::string>&,
                                              const fs::path&) {
  process_support::ExpectTheRoadReachesWhatItSays(r.log, "whole_match", WholeMatchScript());
}

}  // namespace

// ---- The records list ------------------------------------------------------

// The category menu's records list (its seventh row) opens the two-player
// record screen: the player takes the named record and the player's guest
// the sample's first fighter, and the match starts. At its end the results
// offer no reward on the records list, and their first choice starts the
// match's scene again: the scene start sequence runs through its states
// (the arena reset, the fades to black and back, the flow's text step) and
// the fight begins anew.
TEST_F(ScriptedRunTest, TheRecordsListsMatchStartsItsSceneAgainFromTheResults) {
  Result r =
      RunScript(scripted_roads::RecordsListRematchRoad(), dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  size_t at = r.log.find("front end: step 11");
  for (const char* line :
       {"front end: step 14", "front end: step 16", "front end: step 17", "front end: the match starts",
        "match flow: step kind 8 -> 9", "match flow: step kind 19 -> 20", "match flow: step kind 20 -> 13",
        "scene start: state 0 -> 1", "scene start: state 1 -> 2", "scene start: state 3 -> 4",
        "scene start: state 4 -> 5", "scene start: state 5 -> 6", "scene start: state 6 -> 7",
        "scene start: state 7 -> 8", "scene start: state 8 -> 9", "match flow: step kind 13 -> 8",
        "match flow: step kind 8 -> 9"}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  EXPECT_EQ(r.log.find("has no fighter it can choose"), std::string::npos) << r.log;
  // The match went on: the front end did not come back before the close.
  EXPECT_EQ(r.log.find("front end: step", r.log.find("match flow: step kind 20 -> 13")), std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find(fmt::format("Pad script: window close asked after frame {}",
                                   scripted_roads::kRecordsListCloseFrame)),
            std::string::npos)
      << r.log;
}

// ---- The system page ---------------------------------------------------------

// The mode menu's settings row opens the four-item menu; its last item, the
// system page, answers the pad: DOWN walks its three items (and round to
// the first), RIGHT and LEFT on the last item turn its option off and on
// again (the option's line taking the text of each value), B leaves the
// page for the four-item menu; opened again, its option turned off and A
// on that item close the page with the option stored; B then leaves the
// four-item menu for the mode menu.
TEST_F(ScriptedRunTest, TheSystemPageWalksItsItemsTurnsItsOptionAndClosesWithIt) {
  Result r = RunScript(scripted_roads::SystemPageRoad(), dir_ / "hashes.txt", {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
  const std::string on = std::to_string(hmcl_data::kSystemOptionOnText);
  const std::string off = std::to_string(hmcl_data::kSystemOptionOffText);
  const std::vector<std::string> lines = {"player record 0 named \"Q1\"",
                                          "front end: step 9",
                                          "front end: step 23",
                                          "front end: step 24",
                                          "system page: opened on item 0, option 1",
                                          "system page: move 2: item 1, option 1 (text " + on + ")",
                                          "system page: move 2: item 2, option 1 (text " + on + ")",
                                          "system page: move 8: item 2, option 0 (text " + off + ")",
                                          "system page: move 4: item 2, option 1 (text " + on + ")",
                                          "system page: move 2: item 0, option 1 (text " + on + ")",
                                          "system page: left",
                                          "system page: opened on item 0, option 1",
                                          "system page: move 8: item 2, option 0 (text " + off + ")",
                                          "system page: closed with option 0 (stored)",
                                          "front end: step 8",
                                          "front end: step 9"};
  size_t at = 0;
  for (const std::string& line : lines) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The page was left once and closed once; the four-item menu was opened
  // once and left once.
  const auto count = [&r](const std::string& line) {
    size_t n = 0;
    for (size_t p = r.log.find(line); p != std::string::npos; p = r.log.find(line, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("system page: opened"), 2u);
  EXPECT_EQ(count("system page: left"), 1u);
  EXPECT_EQ(count("system page: closed"), 1u);
  EXPECT_EQ(count("front end: step 23"), 1u);
}

// The screens of the scripted road are drawn: under a private X server with
// the GPU plug-in, the picture of a frame on each screen (the logos, the
// notice, the title screen, the new player's shop, the profile menu and
// its keyboard, the mode menu, the category menu and its ladder, the record
// screen) shows more than one flat colour and text in the sample font's
// white or gold ink, where a screen that draws nothing is black.
TEST_F(ScriptedRunTest, TheFrontEndsScreensOnTheScriptedRoadShowTheirContent) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  struct Shot {
    const char* screen;
    int frame;
  };
  // The frames: the sample's logos and notice before the title's presses,
  // the title screen after its press (it stands until the start-up flow has
  // run), and a few frames before each later press of the road (its screen
  // then stands).
  const Shot shots[] = {
      {"dark logo", 200},
      {"notice", 450},
      {"title screen", scripted_roads::kTitlePressFirst + 100},  // shown until the start-up flow ends
      {"shop", scripted_roads::kNamingPresses[0].frame - 50},
      {"profile menu", scripted_roads::kNamingPresses[5].frame - 10},
      {"keyboard", scripted_roads::kNamingPresses[10].frame - 20},
      {"mode menu", scripted_roads::kMatchPresses[0].frame - 40},
      {"category menu", scripted_roads::kMatchPresses[1].frame - 20},
      {"ladder", scripted_roads::kMatchPresses[2].frame - 40},
      {"record screen", scripted_roads::kMatchPresses[4].frame - 40},
  };
  std::string frames;
  for (const Shot& s : shots) frames += (frames.empty() ? "" : ",") + std::to_string(s.frame);
  const fs::path pictures = dir_ / "shots";
  fs::create_directories(pictures);
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendPresses(&script, scripted_roads::kMatchPresses);
  scripted_roads::AppendClose(&script,
                              scripted_roads::kMatchPresses[4].frame + scripted_roads::kPressHoldFrames);
  const fs::path file = dir_ / "script.txt";
  std::ofstream(file) << script;
  const Result r =
      Launch({"--game_data_root=" + SampleData().string(), "--gpu_plugin=xenos"},
             {"SDL_VIDEODRIVER=x11", std::string(zorn::xapi::kPadScriptVariable) + "=" + file.string(),
              std::string(zorn::xapi::kTestClockVariable) + "=" + std::string(zorn::xapi::kFixedClockValue),
              std::string(zorn::xapi::kScreenshotDirVariable) + "=" + pictures.string(),
              std::string(zorn::xapi::kScreenshotFramesVariable) + "=" + frames});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.screen);
    zorn::testing::RgbaImage image;
    ASSERT_TRUE(
        zorn::testing::ReadPngFile((pictures / fmt::format("frame-{:06}.png", s.frame)).string(), &image));
    std::set<uint32_t> colours;
    size_t ink = 0;
    for (size_t p = 0; p + 3 < image.pixels.size(); p += 4) {
      const uint8_t red = image.pixels[p], green = image.pixels[p + 1], blue = image.pixels[p + 2];
      if (colours.size() < 64) colours.insert(uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
      if (red > 200 && green > 160 && (blue > 200 || blue < 120)) ++ink;
    }
    EXPECT_GE(colours.size(), 3u);
    EXPECT_GT(ink, size_t(200)) << "no text";
  }
}

namespace {

// --- twins: one script run twice, byte for byte ---------------------------

// A script run twice on the fixed clock: the boot's seed, every timer and
// every background load land on the same frames, so both runs write the
// same frame-hash file, byte for byte. The second run can put the job
// workers on the game thread (a run's frames must not follow how their
// groups are spread), and the first can log at debug level (the log must
// not change the frames either). A road's other checks are made on its
// first run, at debug level, so that the road runs no more often than its
// twins need; the two-match road's twins run in the second-match test.
struct TwinCase {
  const char* name;
  std::string script;
  int closeFrame;
  bool secondInline = false;             // the second run's job workers run inline
  const char* firstDebugLine = nullptr;  // the first run logs at debug level and holds this line
  const char* sequenceSeen = nullptr;    // a sequence some frame's line names
  const char* lastSequence = nullptr;    // the sequence of the last frame's line
  // Checks made on the first run, which then logs at debug level; each is
  // named in its failures.
  std::vector<NamedRunCheck> firstRunChecks = {};
};

std::vector<TwinCase> TwinCases() {
  // The road into the front end: the title screen, its START (pressed
  // every few frames, so the frame it is taken on shows), the start-up
  // flow, the front end's menus taking A and DOWN, and the new player's
  // screens, whose item set shop loads another set's appearance on a DOWN,
  // opens its question on an A and buys the set on LEFT and A, then hand
  // back to the front end.
  std::string frontEnd;
  for (int f = 10; f < 700; f += 4) frontEnd += fmt::format("{} 0 START\n{} 0\n", f, f + 2);
  frontEnd += "800 0 A\n802 0\n900 0 DOWN\n902 0\n1000 0 A\n1002 0\n";
  // The start-up's two boxes (no saved game yet: create it; it was created).
  scripted_roads::AppendFirstStartBoxPresses(&frontEnd);
  frontEnd += "1300 0 DOWN\n1302 0\n1500 0 A\n1502 0\n1600 0 LEFT\n1602 0\n1700 0 A\n1702 0\n2000 close\n";
  const std::string presses = "0 0 START\n3 0\n6 0 A B\n8 1 UP\n11 0\n14 1 off\n";
  return {
      // A few presses at the title screen.
      {"AShortScript", presses + "60 close\n", 60},
      {"AShortScriptWithJobWorkersInline", presses + "100 close\n", 100, true},
      {"TheRoadIntoTheFrontEnd", frontEnd, 2000, false, "screen set B: command 15", nullptr, "ScreenSetB"},
      // The naming on the keyboard, the save, the front end's menus, the
      // record screen and the match scene's first frames.
      {"TheRoadToTheMatchScene",
       MatchSceneRoadScript(kMatchSceneCloseFrame),
       kMatchSceneCloseFrame,
       false,
       nullptr,
       nullptr,
       "FightScene",
       {{"the chosen opponent's match scene loads",
         &ExpectAScriptedPlayerChoosesAnOpponentAndTheMatchSceneLoads},
        {"the record screen shows both sides' fighters",
         &ExpectTheRecordScreenShowsBothSidesFightersBeforeTheMatch}}},
      {"TheRoadToTheMatchSceneWithJobWorkersInline", MatchSceneRoadScript(kMatchSceneCloseFrame),
       kMatchSceneCloseFrame, true, nullptr, nullptr, "FightScene"},
      // The start gate, both rounds, the break and the judges' cards.
      {"TheMatchAgainstTheComputer",
       WholeMatchScript(),
       kWholeMatchCloseFrame,
       false,
       nullptr,
       "FightScene",
       "Sequence",
       {{"the match runs to the decision and the front end comes back",
         &ExpectAScriptedPlayersMatchAgainstTheComputerRunsToTheDecisionAndTheFrontEndComesBack},
        {"the match is counted in the saved records", &ExpectAScriptedPlayersMatchIsCountedInTheSavedRecords},
        {"both fighters reach a round-end state at each bell",
         &ExpectAtEachBellBothFightersReachARoundEndStateAndTheRoundsFollow},
        {"the stage's light sets are built", &ExpectEveryMatchBuildsTheStagesLightSetsFromItsRegistryRecords},
        {"the whole-match road file", &ExpectTheWholeMatchRoadReachesWhatItSays},
        {"the computer's fighter closes in and lands blows in each round",
         &ExpectTheComputersFighterClosesInAndLandsBlowsInEachRound},
        {"the break's fighter choice screen takes both picks into round two",
         &ExpectTheBreakShowsTheFighterChoiceScreenAndItsPicksReachRoundTwo},
        {"the victory's camera starts a colour fade task", &ExpectTheVictorysCameraStartsAColourFadeTask},
        {"the ring's motion runs the layer commands on its ropes",
         &ExpectTheRingsMotionRunsTheLayerCommandsOnItsRopes},
        {"the presses cut the introduction's solo motions short",
         &ExpectThePressesCutTheSoloMotionsShortAndTheMatchPlaysToItsResults}}},
      // The attract time, the computer's fighting, the rounds, the decision
      // and the return to the title.
      {"TheAutomaticMatch",
       fmt::format("0 0\n{} close\n", kAutomaticMatchCloseFrame),
       kAutomaticMatchCloseFrame,
       false,
       nullptr,
       "FightScene",
       "ScreenTable",
       {{"the automatic match runs to its decision and back to the title",
         &ExpectNobodyPressingStartRunsTheAutomaticMatchToItsDecisionAndBackToTheTitle},
        {"both computer fighters close in and land blows in each round",
         &ExpectBothComputerFightersCloseInAndLandBlowsInEachRound}}},
  };
}

// The case's name in the test's listing, not its bytes.
void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.name; }

// The warnings of drawing that did not fit its command buffer.
constexpr const char* kDroppedCommandRecords = "did not fit their buffer and were dropped";
constexpr const char* kFullEffectBuffer = "effect drawing: the command buffer is full";

class TwinRunTest : public ScriptedRunTest, public ::testing::WithParamInterface<TwinCase> {};

TEST_P(TwinRunTest, TheSameScriptTwiceGivesByteIdenticalFrameHashes) {
  const TwinCase& c = GetParam();
  const fs::path first = dir_ / "first.txt";
  const fs::path second = dir_ / "second.txt";
  const std::vector<std::string> firstFlags = c.firstDebugLine != nullptr || !c.firstRunChecks.empty()
                                                  ? std::vector<std::string>{"--log_level=debug"}
                                                  : std::vector<std::string>{};
  Result a = RunScript(c.script, first, {}, firstFlags);
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  const std::string hashesA = ReadFile(first);
  const std::vector<std::string> lines = Lines(hashesA);
  // Before the second run, which starts again without a saved game.
  for (const NamedRunCheck& check : c.firstRunChecks) {
    SCOPED_TRACE(check.what);
    check.check(a, lines, dir_ / "xdg");
  }
  Result b =
      RunScript(c.script, second, c.secondInline ? std::string(zorn::xapi::kInlineJobWorkersValue) : "");
  ASSERT_EQ(b.exitCode, 0) << b.stderrText;
  EXPECT_EQ(a.log.find("job workers inline"), std::string::npos) << a.log;
  EXPECT_EQ(b.log.find("job workers inline") != std::string::npos, c.secondInline) << b.log;
  // Neither run gave up waiting for background work on the fixed clock,
  // and each worker's drawing fitted its command buffer, inline or not.
  for (const Result* r : {&a, &b}) {
    EXPECT_EQ(r->log.find("fixed clock: background work still pending"), std::string::npos) << r->log;
    EXPECT_EQ(r->log.find(kDroppedCommandRecords), std::string::npos) << r->log;
    EXPECT_EQ(r->log.find(kFullEffectBuffer), std::string::npos) << r->log;
  }
  if (c.firstDebugLine != nullptr) {
    EXPECT_NE(a.log.find(c.firstDebugLine), std::string::npos) << a.log;
  }
  ASSERT_EQ(lines.size(), size_t(c.closeFrame + 1)) << hashesA;
  if (c.sequenceSeen != nullptr) {
    EXPECT_NE(hashesA.find(fmt::format(" {} ", c.sequenceSeen)), std::string::npos);
  }
  if (c.lastSequence != nullptr) {
    EXPECT_NE(lines.back().find(fmt::format(" {} ", c.lastSequence)), std::string::npos) << lines.back();
  }
  process_support::ExpectSameFrameHashes(hashesA, ReadFile(second));
}

INSTANTIATE_TEST_SUITE_P(Roads, TwinRunTest, ::testing::ValuesIn(TwinCases()),
                         [](const ::testing::TestParamInfo<TwinCase>& info) { return info.param.name; });

}  // namespace
