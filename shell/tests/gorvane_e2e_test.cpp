// Runs the built program as a process: on the sample data the title runs to
// its end at the console's frame rate; bad inputs and start-up failures exit
// with 1 and the exact message; configuration problems are warned once.
#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_b/set_b_data.h"
#include "shell/tests/game_program.h"
#include "shell/tests/scripted_run_test.h"
#include "title/title_data.h"
#include "tools/road_writer/roads.h"

namespace {

// A copy of the program in its own folder `bin` (made here), so that the
// folder can hold the run's configuration file; `bin` is returned.
fs::path ProgramCopyIn(const fs::path& bin) {
  fs::create_directories(bin);
  fs::copy_file(process_support::GameProgram(), bin / "gorvane");
  fs::permissions(bin / "gorvane", fs::perms::owner_all, fs::perm_options::add);
  return bin;
}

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
  // This run keeps the host's clock: its boxes are answered as each opens.
  scripted_roads::AppendFirstStartBoxPresses(&presses);
  std::ofstream(script) << presses << fmt::format("{} close\n", kCloseFrame);
  Result r = Launch({"--game_data_root=" + data.string(), "--log_level=debug"},
                    {std::string(zorn::xapi::kPadScriptVariable) + "=" + script.string()});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.log.find(fmt::format(LOGLINE_TITLE_IMAGE_LOADED "{:08X}", fixtures::kSampleTitleId)),
            std::string::npos)
      << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_WARNING), std::string::npos) << r.log;
  // The record store's tables came from the sample's game-data folder.
  EXPECT_NE(r.log.find(LOGLINE_RECORD_TABLES_LOADED(5, 5)), std::string::npos) << r.log;
  // Past the title screen: the flow request step, the start-up flow (the
  // player's profile read, then the automatic load, which finds no saved
  // game in the fresh user folder and creates one), the end of the chain,
  // then the front end with its services open (step 2): no player record
  // is active yet, so it leaves for the new player's screens (step 7).
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      r.log, {LOGLINE_SCREEN_TABLE_ENTRY(6), LOGLINE_SCREEN_TABLE_ENTRY(7), LOGLINE_STARTUP_FLOW_ENDED(6, 1),
              LOGLINE_SCREEN_TABLE_ENTRY(8), LOGLINE_FRONT_END_STEP(0), LOGLINE_FRONT_END_STEP(2),
              LOGLINE_FRONT_END_STEP(7)}));
  EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(8)), std::string::npos) << r.log;
  EXPECT_GT(SavedGameBytes(), 0);
  // The front end does not end the run: the close does.
  EXPECT_EQ(r.log.find(LOGLINE_GAME_THREAD_SHUT_DOWN_START), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(fmt::format(LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER({}), kCloseFrame)), std::string::npos)
      << r.log;
  // The frames keep the console's refresh at the most (how close to it a
  // loaded machine keeps is bench_game_run's): never faster.
  const int n = kCloseFrame + 1;
  EXPECT_GE(r.seconds, (n - 1) / 60.0) << n << " frames";
}

// A mistyped flag, a value a flag cannot take and a configuration file that
// does not parse are each said once, as a warning naming the flag or the
// file (with the parser's line and column), in the log and on stderr; the
// run goes on with the defaults. The program is copied so that its own
// folder can hold the configuration file.
TEST_F(GorvaneProcessTest, ConfigurationProblemsAreWarnedOnceAndTheRunGoesOn) {
  fs::path data = SampleData();
  const fs::path bin = ProgramCopyIn(dir_ / "bin");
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
    EXPECT_EQ(CountOf(r.log, LOGLINE_CORE_WARNING + w), 1u) << w << "\n" << r.log;
    EXPECT_EQ(CountOf(r.stderrText, LOGLINE_CORE_WARNING + w), 1u) << w << "\n" << r.stderrText;
  }
  EXPECT_EQ(CountOf(r.log, LOGLINE_LOG_WARNING), warnings.size()) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(LOGLINE_WINDOW_CLOSING), std::string::npos) << r.log;
}

// Flag values a flag does not take (a level that is none, a port out of
// range, an address that is none), configuration values of the wrong type,
// a user folder the saves cannot go to and a log file that cannot be
// written are each said once as a warning, on stderr (and in the log where
// there is one); the run goes on with the defaults.
TEST_F(GorvaneProcessTest, BadFlagValuesAndUnusableFoldersAreWarnedOnceAndTheRunGoesOn) {
  fs::path data = SampleData();
  const fs::path bin = ProgramCopyIn(dir_ / "bin");
  const fs::path config = bin / "gorvane.toml";
  std::ofstream(config) << "log_level = 5\n[Storage]\ngame_data_root = 123\n";
  const fs::path userFile = dir_ / "user_is_a_file";
  std::ofstream(userFile) << "not a folder";
  const std::vector<std::string> warnings = {
      "Flag --log_level=shouty: the value is not one of trace, debug, info, warn, warning, error, critical, "
      "off; log_level stays info",
      "Flag --net_port_base=70000: the value is not a number from 1 to 65535; net_port_base stays 40000",
      "Flag --net_ip=1.2.3: the value is not an IPv4 address (a.b.c.d); net_ip stays ",
      "Flag log_level = 5 in " + config.string() +
          ": the value is not a text in quotes; log_level stays info",
      "Flag game_data_root = 123 in " + config.string() +
          ": the value is not a text in quotes; game_data_root stays ",
      LOGLINE_USER_DATA_FOLDER + userFile.string() + LOGLINE_USER_DATA_NOT_FOLDER,
  };
  const std::vector<std::string> args = {"--game_data_root=" + data.string(), "--log_level=shouty",
                                         "--net_port_base=70000", "--net_ip=1.2.3",
                                         "--user_data_root=" + userFile.string()};
  {
    Result r = Launch(args, {CloseSoonScript()}, (bin / "gorvane").string());
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    for (const std::string& w : warnings) {
      EXPECT_EQ(CountOf(r.log, LOGLINE_CORE_WARNING + w), 1u) << w << "\n" << r.log;
      EXPECT_EQ(CountOf(r.stderrText, LOGLINE_CORE_WARNING + w), 1u) << w << "\n" << r.stderrText;
    }
    EXPECT_EQ(CountOf(r.log, LOGLINE_CORE_WARNING), warnings.size()) << r.log;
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
        LOGLINE_CORE_WARNING LOGLINE_LOG_FILE + blocked.string() + LOGLINE_LOG_FILE_CANNOT_BE_WRITTEN;
    EXPECT_EQ(CountOf(r.stderrText, logWarning), 1u) << r.stderrText;
    EXPECT_NE(r.stderrText.find(LOGLINE_LOG_TO_STDERR_ONLY), std::string::npos) << r.stderrText;
    for (const std::string& w : warnings)
      EXPECT_EQ(CountOf(r.stderrText, LOGLINE_CORE_WARNING + w), 1u) << w << "\n" << r.stderrText;
    EXPECT_NE(r.stderrText.find(LOGLINE_WINDOW_CLOSING), std::string::npos) << r.stderrText;
  }
}

// A configuration file the file system cannot examine (a symlink loop)
// fails start-up before the log is set up: the failure still reaches the
// log file as well as stderr and a box.
TEST_F(GorvaneProcessTest, AnUnreadableConfigurationFileIsReportedInTheLog) {
  const fs::path bin = ProgramCopyIn(dir_ / "bin");
  fs::create_symlink(bin / "gorvane.toml", bin / "gorvane.toml");
  Result r = Launch({}, {}, (bin / "gorvane").string());
  EXPECT_EQ(r.exitCode, 1) << r.stderrText;
  // The box's line on stderr (no display) names the file; the log has it too.
  std::optional<std::string> reason = LineBetween(r.stderrText, LOGLINE_START_UP_FAILED, "");
  ASSERT_TRUE(reason) << r.stderrText;
  EXPECT_NE(reason->find((bin / "gorvane.toml").string()), std::string::npos) << *reason;
  EXPECT_NE(r.log.find(LOGLINE_CORE_ERROR LOGLINE_START_UP_FAILED + *reason), std::string::npos) << r.log;
}

// Every thread the title's start-up makes is refused in turn through the
// console stand-in's test hook: the process never aborts or hangs; a thread
// the title cannot run without ends it with its message and exit code 1,
// one it can do without is logged and the title runs on. The sweep ends at
// the first run whose failure was never reached.
TEST_F(GorvaneProcessTest, AThreadTheConsoleCannotCreateEndsTheStartUpWithItsMessage) {
  fs::path data = SampleData();
  const std::string injected = "CreateThread fails with injected error 8";
  const std::string boxStart = LOGLINE_GAME_COULD_NOT_START;
  const std::string boxEnd = LOGLINE_GAME_WILL_CLOSE;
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
      // A sanitizer's report also ends the program with 1, before the log's
      // last lines: stderr holds it.
      EXPECT_NE(r.log.find(LOGLINE_CORE_ERROR LOGLINE_TITLE_EXIT_CODE(1)), std::string::npos)
          << skip << r.log << "\nstderr:\n"
          << r.stderrText;
      EXPECT_EQ(r.log.find(LOGLINE_GAME_THREAD_SHUT_DOWN_START), std::string::npos) << skip;
      // The boot loader, reading through the file service, ends before the
      // title does: it never reads on while the program shuts down.
      const size_t titleEnd = r.log.find(LOGLINE_TITLE_EXIT_CODE(1));
      const size_t loaderLast = r.log.rfind(LOGLINE_BOOT_LOADER);
      if (titleEnd != std::string::npos && loaderLast != std::string::npos)
        EXPECT_LT(loaderLast, titleEnd) << skip << r.log;
    } else {
      EXPECT_EQ(r.exitCode, 0) << skip << "\n" << r.stderrText;
      EXPECT_FALSE(step) << skip << " " << *step;
      EXPECT_NE(r.log.find(LOGLINE_WINDOW_CLOSING), std::string::npos) << skip << r.log;
    }
  }
  const std::set<std::string> expected = {"game thread",        "file service", "boot",
                                          "I/O service thread", "job worker",   LOGLINE_CMIF_MANAGER_THREAD};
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
      {{"--game_data_root=" + file.string()}, "--game_data_root is not a folder: " + file.string()},
      {{"--game_data_root=" + empty.string()},
       LOGLINE_ENTRYPOINT_NOT_FOUND + (empty / "default.xex").string()},
      {{"--game_data_root=" + bad.string()},
       fmt::format("Failed to load XEX (game:\\default.xex): {:08X}", zorn::kStatusInvalidImageFormat)},
      {{"--game_data_root=" + good.string(), "--gpu_plugin=nope"},
       "Failed to load GPU plugin 'nope'. See log for details."},
      {{"--game_data_root=" + loop.string()},
       LOGLINE_START_UP_FAILED "filesystem error: status: Too many levels of symbolic links [" +
           loop.string() + "]"},
      {{"--game_data_root=" + unlaunchable.string()}, "Failed to launch module"},
      {{"--game_data_root=" + good.string()},
       LOGLINE_SDL_VIDEO_NOT_STARTED "gorvane-bogus not available",
       {"SDL_VIDEODRIVER=gorvane-bogus"}},
  };
  for (const Case& c : cases) {
    Result r = Launch(c.args, c.environment);
    EXPECT_EQ(r.exitCode, 1) << c.message;
    // The message box falls back to stderr without a display: the text alone on its line.
    EXPECT_TRUE(HasLine(r.stderrText, c.message)) << c.message << "\n" << r.stderrText;
    EXPECT_NE(r.log.find(LOGLINE_CORE_ERROR + c.message), std::string::npos) << c.message << "\n" << r.log;
  }
}

// On a screen that no one answers (a private X server, a run under a pad
// script), a start-up failure the user could mend still ends the run: its
// box's text goes to stderr on a line of its own and to the log, and the
// program exits with 1 well within the bound, whichever start-up value was
// bad: a test hook's, a flag's, the configuration file's, a folder's, the
// video driver's.
TEST_F(GorvaneProcessTest, AStartUpFailureOnAScreenNoOneAnswersEndsTheRunWithTheMessage) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << xvfb.failure();
  constexpr int kStartUpFailureBoundSeconds = 60;
  launchTimeoutSeconds_ = kStartUpFailureBoundSeconds;
  fs::path good = dir_ / "good";
  ASSERT_TRUE(fixtures::WriteXexFile(good / "default.xex"));
  fs::path loop = dir_ / "loop";
  fs::create_symlink(loop, loop);
  // The configuration file beside a copy of the program names a GPU
  // plug-in that is not there.
  const fs::path bin = ProgramCopyIn(dir_ / "bin");
  std::ofstream(bin / "gorvane.toml") << "[GPU]\ngpu_plugin = \"nope\"\n";
  const std::string shots = std::string(zorn::xapi::kScreenshotDirVariable) + "=" + (dir_ / "shots").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
    std::vector<std::string> environment = {};
    std::string program = process_support::GameProgram();
  };
  const std::vector<Case> cases = {
      {{"--game_data_root=" + good.string()},
       std::string(zorn::xapi::kScreenshotFramesVariable) + "=90,30: frame 30 comes after frame 90",
       {shots, std::string(zorn::xapi::kScreenshotFramesVariable) + "=90,30"}},
      {{}, "--game_data_root was not provided."},
      {{"--game_data_root=" + good.string()},
       "Failed to load GPU plugin 'nope'. See log for details.",
       {},
       (bin / "gorvane").string()},
      {{"--game_data_root=" + loop.string()},
       LOGLINE_START_UP_FAILED "filesystem error: status: Too many levels of symbolic links [" +
           loop.string() + "]"},
      {{"--game_data_root=" + good.string()},
       LOGLINE_SDL_VIDEO_NOT_STARTED "gorvane-bogus not available",
       {"SDL_VIDEODRIVER=gorvane-bogus"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + xvfb.display(),
                                            CloseSoonScript()};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    // The configured program's own plug-in choice stands.
    launchGpuPluginFlag_ = c.program == process_support::GameProgram() ? "--gpu_plugin=" : "";
    Result r = Launch(c.args, environment, c.program);
    EXPECT_EQ(r.exitCode, 1) << c.message << " (" << r.seconds << " s)\n" << r.stderrText;
    EXPECT_TRUE(HasLine(r.stderrText, c.message)) << c.message << "\n" << r.stderrText;
    EXPECT_NE(r.log.find(LOGLINE_CORE_ERROR + c.message), std::string::npos) << c.message << "\n" << r.log;
  }
}

TEST_F(ScriptedRunTest, AScriptThatClosesTheWindowAtFrameNEndsWithExitZero) {
  constexpr int kCloseFrame = 40;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(fmt::format("# a player presses A a while, then closes the window\n"
                                   "0 0\n5 0 A\n9 0 LX=-32768 RT=255\n12 0\n{} close\n",
                                   kCloseFrame),
                       hashes);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.log.find(fmt::format(LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER({}), kCloseFrame)), std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find(LOGLINE_CORE_INFO LOGLINE_WINDOW_CLOSING), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_WARNING), std::string::npos) << r.log;
  // The title would run on by itself: the close ended it.
  EXPECT_EQ(r.log.find(LOGLINE_GAME_THREAD_SHUT_DOWN_START), std::string::npos) << r.log;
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
  EXPECT_NE(r.log.find(LOGLINE_BOOT_FILE_RENDERER_PACK), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(LOGLINE_RESOURCE_TABLE_PUBLISHED), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(LOGLINE_RENDERER_START_UP_PACK), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(fmt::format(LOGLINE_PAD_SCRIPT_CLOSE_ASKED_AFTER({}), kCloseFrame)), std::string::npos)
      << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_GAME_THREAD_SHUT_DOWN_START), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  // The screen table's sequence holds every frame: the title screen is up.
  for (const std::string& line : lines)
    EXPECT_NE(line.find(process_support::SequenceWord(kScreenTableSequenceName)), std::string::npos) << line;
}

TEST_F(ScriptedRunTest, AnUnknownJobWorkersValueIsNamedAndTheRunExitsNonZero) {
  Result r = RunScript("10 close\n", dir_ / "hashes.txt", "three");
  const std::string message = std::string(zorn::xapi::kJobWorkersVariable) + "=three: the only value is \"" +
                              std::string(zorn::xapi::kInlineJobWorkersValue) + "\"";
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(HasLine(r.stderrText, message)) << message << "\n" << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_TITLE_IMAGE_LOADED), std::string::npos) << r.log;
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
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_WARNING), std::string::npos) << r.log;
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      r.log,
      {LOGLINE_ACTION_BANKS_LOADED(1, 6), LOGLINE_DATA_FILES_LOADED(13, 13), LOGLINE_STARTUP_FLOW_ENDED(6, 1),
       LOGLINE_SCREEN_TABLE_ENTRY(8),     LOGLINE_FRONT_END_STEP(0),         LOGLINE_FRONT_END_STEP(1),
       LOGLINE_FRONT_END_STEP(2),         LOGLINE_FRONT_END_STEP(6),         LOGLINE_FRONT_END_STEP(7),
       LOGLINE_FRONT_END_STEP(25),        LOGLINE_SET_B_COMMAND(1),          LOGLINE_SET_B_COMMAND(2),
       LOGLINE_SET_B_COMMAND(3),          LOGLINE_SET_B_COMMAND(4),          LOGLINE_SET_B_COMMAND(5),
       LOGLINE_SET_B_COMMAND(6),          LOGLINE_SET_B_COMMAND(7),          LOGLINE_SET_B_PANEL(15),
       LOGLINE_SET_B_COMMAND(8),          LOGLINE_SET_B_COMMAND(9),          LOGLINE_SET_B_COMMAND(14),
       LOGLINE_SET_B_COMMAND(11),         LOGLINE_SET_B_COMMAND(12),         LOGLINE_SET_B_COMMAND(15),
       LOGLINE_FRONT_END_STEP(0),         LOGLINE_FRONT_END_STEP(7),         LOGLINE_FRONT_END_STEP(25)}));
  // The new player's appearance found every item pack it names.
  EXPECT_EQ(r.log.find(LOGLINE_FILE_NOT_READ), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_SET_A_NONE_MADE), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_GAME_THREAD_SHUT_DOWN_START), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  size_t title = 0;
  while (title < lines.size() &&
         lines[title].find(process_support::SequenceWord(kScreenTableSequenceName)) != std::string::npos)
    ++title;
  EXPECT_GT(title, 600u);
  EXPECT_LT(title, 1500u);
  for (size_t i = title; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].find(process_support::SequenceWord(kScreenTableSequenceName)), std::string::npos)
        << lines[i];
  // The front end handed over to the new player's screens, which hold the
  // rest of the run.
  EXPECT_NE(lines.back().find(process_support::SequenceWord(set_b_data::kSceneName)), std::string::npos)
      << lines.back();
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
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_WARNING), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line : {LOGLINE_FRONT_END_STEP(7),
                           LOGLINE_FRONT_END_STEP(25),
                           LOGLINE_SET_B_PANEL(15),
                           LOGLINE_SET_B_PANEL(2),
                           LOGLINE_SET_B_PANEL(0),
                           LOGLINE_SET_B_COMMAND(15),
                           LOGLINE_SET_A_STATE(1),
                           LOGLINE_SET_A_PANEL(0),
                           LOGLINE_SET_A_PANEL(1),
                           LOGLINE_SET_A_PANEL(19),
                           LOGLINE_TEXT_ENTRY_ACCEPTED(Q1),
                           LOGLINE_SET_A_PANEL(1),
                           LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
                           LOGLINE_SET_A_STATE(10),
                           LOGLINE_SET_A_STATE(15),
                           LOGLINE_FRONT_END_STEP(0),
                           LOGLINE_FRONT_END_STEP(1),
                           LOGLINE_FRONT_END_STEP(2),
                           LOGLINE_FRONT_END_STEP(6),
                           LOGLINE_FRONT_END_STEP(8),
                           LOGLINE_FRONT_END_STEP(9)}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // Named once, and never back to the new player's screens.
  const size_t named = r.log.find(LOGLINE_PLAYER_RECORD_NAMED_START(0));
  EXPECT_EQ(r.log.find(LOGLINE_PLAYER_RECORD_NAMED_START(0), named + 1), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(7), r.log.find(LOGLINE_SET_A_STATE(15))), std::string::npos)
      << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_SET_A_NONE_MADE), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(kCloseFrame + 1));
  // The front end holds the rest of the run, at its mode menu.
  for (const char* set : {set_a_data::kSceneName, set_b_data::kSceneName})
    EXPECT_EQ(lines.back().find(process_support::SequenceWord(set)), std::string::npos) << lines.back();
}

// The roads' A presses every few frames run until the wait for the mode
// menu ends, and the wait releases the pad: the menu takes no A pressed
// before it takes presses, even one pressed on the frame it shows on and
// held on into its first frames; an A pressed once it takes them opens the
// category menu.
TEST_F(ScriptedRunTest, TheModeMenuTakesNoAPressedBeforeItTakesPresses) {
  // The frame the menu takes presses on after the naming, on the fixed
  // clock (the writer knows where it ends the wait): the wait ends on the
  // next.
  const int shows =
      road_writer::LastFixedClockWaitEnd(NamedPlayerRoad() + scripted_roads::kModeMenuWait + "\n", "") - 1;
  ASSERT_GT(shows, 0);
  struct Case {
    int press;
    bool taken;
  };
  for (const Case c :
       {Case{shows - 3, false}, Case{shows - 1, false}, Case{shows, false}, Case{shows + 1, true}}) {
    SCOPED_TRACE(fmt::format("A at frame {}", c.press));
    std::string script = NamedPlayerRoad();
    const ScriptPress press[] = {{c.press, "A"}};
    AppendPresses(&script, press);
    script += std::string(scripted_roads::kModeMenuWait) + "\n+200 close\n";
    Result r = RunScript(script, dir_ / "hashes.txt", {}, {"--log_level=debug"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // The menu took presses no sooner than the fixed clock has it do (the
    // wait ends then, or once the script's press is released, if later), so
    // the press came before it or once it took them, as the case means.
    const int menu = process_support::LastWaitEnd(r.log, "mode_menu");
    ASSERT_GE(menu, shows + 1) << r.log;
    EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(10)) != std::string::npos, c.taken) << r.log;
  }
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
    EXPECT_NE(r.log.find(LOGLINE_CORE_ERROR + message), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(LOGLINE_TITLE_IMAGE_LOADED), std::string::npos) << r.log;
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
  // Counted from the mode menu's taking presses.
  constexpr int kCloseAfter = 575;
  // The choice's press, then B on the shown message and B on the menu.
  constexpr int kChoiceAfter = std::end(scripted_roads::kOnlineChoicePresses)[-1].frame;
  constexpr ScriptPress kAfterPresses[] = {{kChoiceAfter + 100, "B"}, {kChoiceAfter + 200, "B"}};
  // A press is answered within a few frames (the panel's own open and
  // close fades run between).
  constexpr int kAnswerBoundFrames = 30;
  std::string script = scripted_roads::NamedPlayerRoad();
  scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
  scripted_roads::AppendPressesAfterWait(&script, scripted_roads::kOnlineChoicePresses);
  scripted_roads::AppendPressesAfterWait(&script, kAfterPresses);
  scripted_roads::AppendCloseAfterWait(&script, kCloseAfter);
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(script, hashes, {}, {"--log_level=debug"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  // The frames the run gave the presses, from its mode menu's wait.
  const int modeMenu = process_support::LastWaitEnd(r.log, "mode_menu");
  ASSERT_GE(modeMenu, 0) << r.log;
  const int choiceFrame = modeMenu + kChoiceAfter;
  size_t at = 0;
  for (const char* line : {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PLAYER_RECORD_NAMED(0, Q1),
                           LOGLINE_FRONT_END_STEP(8), LOGLINE_FRONT_END_STEP(9)}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The hub's line for a request: its laid-out text and the frame it came.
  const auto requestFrame = [&r](int32_t kind, int32_t textId, size_t from) -> std::pair<size_t, int> {
    const std::string head = fmt::format(LOGLINE_REQUEST_HUB_SAYS({}, {}, {}), kind, textId,
                                         sample_data::SampleTextOf(uint32_t(textId)));
    const size_t found = r.log.find(head, from);
    if (found == std::string::npos) return {found, -1};
    const size_t frameAt = r.log.find(LOGLINE_FRAME_NOTE, found);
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
  EXPECT_NE(r.log.find(LOGLINE_REQUEST_WAIT_MODE(0), message), std::string::npos);
  // ... and once B closed it, the mode menu answers the next B with its
  // back question.
  const auto [question, questionFrame] = requestFrame(kServiceQuestion, hmcl_data::kItemBackText, message);
  ASSERT_NE(question, std::string::npos) << r.log;
  EXPECT_GE(questionFrame, modeMenu + kAfterPresses[1].frame);
  EXPECT_LE(questionFrame, modeMenu + kAfterPresses[1].frame + kAnswerBoundFrames);
  // The choice leaves neither the mode menu nor the front end.
  EXPECT_EQ(r.log.find(LOGLINE_FRONT_END_STEP(), at + 1), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_ONLINE_SCREEN_START), std::string::npos) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(modeMenu + kCloseAfter + 1));
  for (const char* set : {set_a_data::kSceneName, set_b_data::kSceneName})
    EXPECT_EQ(lines.back().find(process_support::SequenceWord(set)), std::string::npos) << lines.back();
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
  // Counted from the mode menu's taking presses.
  constexpr int kCloseAfter = 575;
  const fs::path hashes = dir_ / "hashes.txt";
  Result r = RunScript(OnlineChoiceScript(kCloseAfter), hashes, {}, kOnlineIdentityFlags);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  ASSERT_NO_FATAL_FAILURE(process_support::ExpectInOrder(
      r.log, {LOGLINE_ONLINE_LIBRARY_RUNNING, LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9),
              LOGLINE_ONLINE_SCREEN_OPENED(2)}));
  EXPECT_EQ(r.log.find(LOGLINE_ONLINE_SCREEN(6)), std::string::npos) << r.log;
  const int modeMenu = process_support::LastWaitEnd(r.log, "mode_menu");
  ASSERT_GE(modeMenu, 0) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(modeMenu + kCloseAfter + 1));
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
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  size_t at = 0;
  for (const char* line :
       {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_FRONT_END_STEP(9), LOGLINE_ONLINE_SCREEN_OPENED(6),
        LOGLINE_ONLINE_LAYER_REQUEST_FAILED(17, 0),
        LOGLINE_REQUEST_TEXT_ID(30200) "\"THE ONLINE SERVICE COULD NOT DO THIS. TRY AGAIN LATER.\"",
        LOGLINE_ONLINE_SCREEN_STATE(6, 2, 8), LOGLINE_ONLINE_SCREEN_IN_STATE(6, 4),
        LOGLINE_ONLINE_SCREEN_OPENED(2), LOGLINE_ONLINE_SCREEN_STATE(2, 2, 10)}) {
    at = r.log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
  }
  // The start-up passed the launch kind's step once: the online kind ends it
  // with the second outcome, and the host activity follows.
  ASSERT_NO_FATAL_FAILURE(
      process_support::ExpectInOrder(r.log, {LOGLINE_SCREEN_TABLE_ENTRY(11), LOGLINE_LAUNCH_STATE_ENDS(2, 4),
                                             LOGLINE_SCREEN_TABLE_ENTRY(10), LOGLINE_SCREEN_TABLE_ENTRY(8)}));
  EXPECT_EQ(process_support::CountOf(r.log, LOGLINE_LAUNCH_STATE_START), 1u) << r.log;
  // The notice shows once: the online menu does not show it again.
  EXPECT_EQ(process_support::CountOf(r.log, LOGLINE_REQUEST_TEXT_ID(30200)), 1u) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_ONLINE_SCREEN_IN_STATE(2, ), at + 1), std::string::npos) << r.log;
  // The road closed counted from the online menu's taking presses again.
  const int menuBack = process_support::LastWaitEnd(r.log, "online_menu_opened");
  ASSERT_GT(menuBack, 0) << r.log;
  const std::vector<std::string> lines = Lines(ReadFile(hashes));
  ASSERT_EQ(lines.size(), size_t(menuBack + scripted_roads::kLookUpFailedCloseAfter + 1));
}

// --- the automatic match: the title's attract path -------------------------

}  // namespace
