// The fixture of the tests that run `gorvane` as a child process: a fresh
// folder of the test's own with the sample data written in it, removed when
// the test passes, and one scripted run of the program on it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/process_support.h"

namespace process_support {

// The times `part` stands in `text`, the ones that overlap aside.
inline size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The log holds `lines` in order.
inline void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

// A fresh, empty folder `name` in the tests' temporary folder.
inline std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The project's sample game data written to `to`.
inline void WriteSampleData(const std::filesystem::path& to) {
  const std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote(to.string());
  ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate + " >/dev/null").c_str()), 0);
}

// One run of the program: under its pad script on the fixed clock, with
// SDL's offscreen video and no sound unless a display is given, without the
// GPU plug-in unless one is named, ended by the shell's timeout (124) when it
// takes longer.
struct GameRun {
  std::filesystem::path gameData;
  std::filesystem::path scriptFile;
  std::filesystem::path logFile;
  int timeoutSeconds = 0;
  // Empty: the program's own default folder.
  std::filesystem::path userData;
  // Further command-line flags (e.g. "--log_level=debug").
  std::vector<std::string> flags;
  // Further NAME=value entries of the environment.
  std::vector<std::string> environment;
  // When set, the frame-hash file the run writes, read back as its lines.
  std::filesystem::path frameHashFile;
  // When set, the file the run's standard error goes to (read back).
  std::filesystem::path stderrFile;
  // An X display to draw on instead of SDL's offscreen driver.
  std::string display;
  std::string gpuPlugin;
};

struct RunResult {
  int exitCode = -1;  // -1 when the run did not exit by itself
  std::string log;
  std::string stderrText;
  std::vector<std::string> frameHashLines;
};

inline RunResult RunGame(const GameRun& run) {
  EXPECT_GT(run.timeoutSeconds, 0) << "a run needs its bound";
  // A relative path would land in the test's working folder, shared by all.
  EXPECT_TRUE(run.logFile.is_absolute() && run.scriptFile.is_absolute()) << run.logFile;
  std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
  if (run.display.empty()) {
    environment.push_back("SDL_VIDEODRIVER=offscreen");
  } else {
    environment.push_back("SDL_VIDEODRIVER=x11");
    environment.push_back("DISPLAY=" + run.display);
  }
  environment.push_back(std::string(zorn::xapi::kPadScriptVariable) + "=" + run.scriptFile.string());
  environment.push_back(std::string(zorn::xapi::kTestClockVariable) + "=" +
                        std::string(zorn::xapi::kFixedClockValue));
  if (!run.frameHashFile.empty())
    environment.push_back(std::string(zorn::xapi::kFrameHashVariable) + "=" + run.frameHashFile.string());
  environment.insert(environment.end(), run.environment.begin(), run.environment.end());

  std::string command = "env";
  for (const std::string& e : environment) command += " " + Quote(e);
  command += " timeout " + std::to_string(run.timeoutSeconds) + " " + Quote(GORVANE_PROGRAM) +
             " --gpu_plugin=" + Quote(run.gpuPlugin) + " --game_data_root=" + Quote(run.gameData.string());
  if (!run.userData.empty()) command += " --user_data_root=" + Quote(run.userData.string());
  command += " --log_file=" + Quote(run.logFile.string());
  for (const std::string& f : run.flags) command += " " + Quote(f);
  command += " </dev/null >/dev/null 2>" +
             (run.stderrFile.empty() ? std::string("&1") : Quote(run.stderrFile.string()));

  const int status = std::system(command.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.log = ReadFile(run.logFile);
  if (!run.stderrFile.empty()) r.stderrText = ReadFile(run.stderrFile);
  if (!run.frameHashFile.empty()) r.frameHashLines = Lines(ReadFile(run.frameHashFile));
  return r;
}

// A test's own folder, named by `prefix`, the test's name and the process id
// (which keeps runs of the same test in other checkouts apart), with the
// sample data in its "sample"; a passing test leaves nothing behind, a
// failing one keeps its files.
class GameRunFixture : public ::testing::Test {
 protected:
  explicit GameRunFixture(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    // A parameterised test's name holds a '/'.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = FreshFolder(prefix_ + "_" + name + "_" + std::to_string(::getpid()));
    WriteSampleData(SampleData());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path SampleData() const { return dir_ / "sample"; }

  // A run on the sample data with the script file and the log file.
  GameRun RunOf(const std::filesystem::path& scriptFile, const std::filesystem::path& logFile,
                int timeoutSeconds) const {
    GameRun run;
    run.gameData = SampleData();
    run.scriptFile = scriptFile;
    run.logFile = logFile;
    run.timeoutSeconds = timeoutSeconds;
    return run;
  }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace process_support
