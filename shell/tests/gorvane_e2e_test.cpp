// Runs the built program as a process: on the sample data the title runs to
// its end; bad inputs exit with 1 and the exact message.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/status.h"
#include "tools/fixtures/xex_writer.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int exitCode = -1;
  std::string stderrText;
  std::string log;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class GorvaneProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("e2e_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  Result Launch(const std::vector<std::string>& args) {
    fs::path err = dir_ / "stderr.txt";
    fs::path log = dir_ / "game.log";
    std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                          std::string("XDG_DATA_HOME=") + Quote((dir_ / "xdg").string()) + " " +
                          Quote(GORVANE_PROGRAM) + " --gpu_plugin= --log_file=" + Quote(log.string());
    for (const std::string& a : args) command += " " + Quote(a);
    command += " </dev/null >/dev/null 2>" + Quote(err.string());
    int status = std::system(command.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.stderrText = ReadFile(err);
    r.log = ReadFile(log);
    return r;
  }

  static bool HasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
      if (l == line) return true;
    return false;
  }

  fs::path dir_;
};

TEST_F(GorvaneProcessTest, SampleDataRunsTheTitleToItsEnd) {
  fs::path data = dir_ / "sample";
  std::string generate = Quote(SAMPLE_DATA_PROGRAM) + " " + Quote(data.string());
  ASSERT_EQ(std::system(("ASAN_OPTIONS=detect_leaks=0 " + generate).c_str()), 0);
  ASSERT_TRUE(fs::is_regular_file(data / "default.xex"));
  Result r = Launch({"--game_data_root=" + data.string()});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.log.find("[core] [info] Execution complete"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(fmt::format("title {:08X}", fixtures::kSampleTitleId)), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;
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
  struct Case {
    std::vector<std::string> args;
    std::string message;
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
  };
  for (const Case& c : cases) {
    Result r = Launch(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.message;
    // The message box falls back to stderr without a display: the text alone on its line.
    EXPECT_TRUE(HasLine(r.stderrText, c.message)) << c.message << "\n" << r.stderrText;
    EXPECT_NE(r.log.find("[core] [error] " + c.message), std::string::npos) << c.message << "\n" << r.log;
  }
}

}  // namespace
