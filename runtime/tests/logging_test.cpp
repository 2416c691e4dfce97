/*
 * Checks the log from the ring that captures lines, through categories, levels and files, to the
 * message boxes. The capture sink tests log through an spdlog logger of their own, while the
 * others go through InitLogging and the registered categories. That configuration, the categories
 * and the message box display are shared by the whole process. So a test that changes levels or
 * files ends with a plain InitLogging, and one that sets a display sets it back to null.
 */
#include "runtime/logging.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/cvar.h"
#include "runtime/log_capture_sink.h"

namespace {

using namespace zorn;

// A file that cannot be opened reads as an empty string, so a search in it fails the expectation
// and does not stop the test.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The configuration the tests start from and go back to: level info, no category levels, nothing
// on the console.
LogConfig ConsoleFree(std::string level = "info", std::map<std::string, std::string> categories = {}) {
  LogConfig config = BuildLogConfig(nullptr, level, std::move(categories));
  config.console = false;
  return config;
}

TEST(LogCaptureSinkTest, RingKeeps2048LinesAndOverwritesTheOldest) {
  auto sink = std::make_shared<LogCaptureSink>();
  spdlog::logger logger("ring", sink);
  logger.set_level(spdlog::level::trace);
  for (int i = 0; i < 2049; ++i) logger.info("line {}", i);
  EXPECT_EQ(sink->Count(), 2048u);
  EXPECT_EQ(sink->Total(), 2049u);
  EXPECT_EQ(sink->NextIndex(), 1u);
  std::vector<CapturedLogLine> lines = sink->Snapshot();
  ASSERT_EQ(lines.size(), 2048u);
  EXPECT_EQ(lines.front().message, "line 1");
  EXPECT_EQ(lines.back().message, "line 2048");
  EXPECT_EQ(lines.back().loggerName, "ring");
  EXPECT_EQ(lines.back().level, int(spdlog::level::info));
  logger.warn("more");
  EXPECT_EQ(sink->Count(), 2048u);
  EXPECT_EQ(sink->Total(), 2050u);
  EXPECT_EQ(sink->Snapshot().back().level, int(spdlog::level::warn));
}

TEST(LogCaptureSinkTest, TrailingLineBreaksAreStripped) {
  struct Case {
    const char* message;
    const char* stored;
  };
  // The whole run of \r and \n at the end goes, in whatever order they come; a break inside the
  // text stays. The last case follows a line that is not empty, so it passes only if an empty
  // message is stored as a line too.
  const Case cases[] = {
      {"plain", "plain"}, {"two pairs\r\n\r\n", "two pairs"}, {"mixed\n\r\n\r", "mixed"},
      {"\r\n\n", ""},     {"inner\nline", "inner\nline"},     {"", ""},
  };
  auto sink = std::make_shared<LogCaptureSink>();
  spdlog::logger logger("strip", sink);
  for (const Case& c : cases) {
    logger.info("{}", c.message);
    EXPECT_EQ(sink->Snapshot().back().message, c.stored) << c.message;
  }
}

TEST(LogCaptureSinkTest, StartsEmpty) {
  LogCaptureSink sink;
  EXPECT_EQ(sink.Count(), 0u);
  EXPECT_EQ(sink.Total(), 0u);
  EXPECT_TRUE(sink.Snapshot().empty());
}

TEST(LoggingTest, CategoriesKeepOneIdPerName) {
  LogCategoryId a = RegisterLogCategory("logging_test_a");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(RegisterLogCategory("logging_test_a"), a);
  EXPECT_NE(RegisterLogCategory("logging_test_b"), a);
  ASSERT_NE(GetLoggerRaw(a), nullptr);
  EXPECT_EQ(GetLoggerRaw(a)->name(), "logging_test_a");
  // Id 0 stands for no category, and an id far past those registered gives null as well.
  EXPECT_EQ(GetLoggerRaw(0), nullptr);
  EXPECT_EQ(GetLoggerRaw(100000), nullptr);
}

TEST(LoggingTest, LevelTextsAndCategoryLevels) {
  struct Case {
    const char* text;
    spdlog::level::level_enum level;
  };
  const Case cases[] = {
      {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},  {"info", spdlog::level::info},
      {"warn", spdlog::level::warn},   {"warning", spdlog::level::warn}, {"error", spdlog::level::err},
      {"off", spdlog::level::off},     {"INFO", spdlog::level::info},    {"bogus", spdlog::level::info}};
  // Case does not matter, and a text that names no level falls back to info.
  for (const Case& c : cases) EXPECT_EQ(ParseLogLevel(c.text), c.level) << c.text;

  LogCategoryId plain = RegisterLogCategory("logging_test_plain");
  LogCategoryId tuned = RegisterLogCategory("logging_test_tuned");
  // Both categories were registered before this, so InitLogging has to set the levels of loggers
  // that already exist: the tuned one gets its own, the plain one the general level.
  ASSERT_TRUE(InitLogging(ConsoleFree("warn", {{"logging_test_tuned", "trace"}})));
  EXPECT_EQ(GetLoggerRaw(plain)->level(), spdlog::level::warn);
  EXPECT_EQ(GetLoggerRaw(tuned)->level(), spdlog::level::trace);
  ASSERT_TRUE(InitLogging(ConsoleFree()));
}

TEST(LoggingTest, CategoryLevelsComeFromTheConfigTable) {
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "logging_levels.toml";
  // A level the log does not know, or one that is no text, is left out.
  std::ofstream(path) << "log_level = \"info\"\n[log_categories]\ncore = \"debug\"\ncpu = \"warn\"\n"
                         "gpu = \"shouty\"\nengine = 5\n";
  // The temporary stream above is closed at the end of its statement, so the text is in the file
  // by now. log_level stands outside the table and is not taken for a category.
  auto levels = ParseCategoryLevelsFromConfig(path);
  EXPECT_EQ(levels, (std::map<std::string, std::string>{{"core", "debug"}, {"cpu", "warn"}}));
  EXPECT_TRUE(ParseCategoryLevelsFromConfig(path.string() + ".missing").empty());
}

TEST(LoggingTest, LogFileOrAppLogInTheLogFolder) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "logging_files";
  // A folder left by an earlier run would let the first InitLogging succeed, where the test needs
  // it to fail.
  std::filesystem::remove_all(dir);
  LogCategoryId id = RegisterLogCategory("logging_test_file");

  // A file given by name goes into a folder that is there; none is made
  // for it, and the log goes to stderr only.
  LogConfig named = ConsoleFree();
  named.logFile = (dir / "given.log").string();
  EXPECT_FALSE(InitLogging(named));
  EXPECT_FALSE(std::filesystem::exists(dir));
  EXPECT_NE(LogFileProblem().find("its folder " + dir.string() + " does not exist"), std::string::npos)
      << LogFileProblem();
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(InitLogging(named));
  // A successful InitLogging clears the problem that the failed one left.
  EXPECT_EQ(LogFileProblem(), "");
  ZORN_LOG(id, spdlog::level::info, "to the given file {}", 1);
  // Written lines may still be in a buffer; without the flush the file could be read too early.
  FlushLogging();
  EXPECT_NE(ReadFile(dir / "given.log").find("to the given file 1"), std::string::npos);

  // With a folder in place of a file name, the log is appName plus ".log" in it. Only dir exists
  // here, so InitLogging has to make "logs" itself, unlike the folder of a named file.
  LogConfig folder = ConsoleFree();
  folder.appName = "app";
  folder.logFolder = (dir / "logs").string();
  ASSERT_TRUE(InitLogging(folder));
  EXPECT_EQ(CurrentLogFile(), dir / "logs" / "app.log");
  ZORN_LOG(id, spdlog::level::info, "to the folder");
  FlushLogging();
  EXPECT_NE(ReadFile(dir / "logs" / "app.log").find("to the folder"), std::string::npos);
  ASSERT_TRUE(InitLogging(ConsoleFree()));
}

TEST(LoggingTest, AddedSinksSeeEveryCategoryUntilLoggingIsReinitialised) {
  ASSERT_TRUE(InitLogging(ConsoleFree()));
  auto sink = std::make_shared<LogCaptureSink>();
  AddSink(sink);
  ZORN_LOG(RegisterLogCategory("logging_test_sink"), spdlog::level::info, "seen");
  // Debug is below the info level of the category, so the line is dropped before it reaches the
  // sink.
  ZORN_LOG(RegisterLogCategory("logging_test_sink"), spdlog::level::debug, "filtered");
  ASSERT_EQ(sink->Count(), 1u);
  EXPECT_EQ(sink->Snapshot()[0].message, "seen");
  // Initialising again drops the added sink from the loggers; the test's own pointer keeps it
  // alive, so its count can still be read.
  ASSERT_TRUE(InitLogging(ConsoleFree()));
  ZORN_LOG(RegisterLogCategory("logging_test_sink"), spdlog::level::info, "after");
  EXPECT_EQ(sink->Count(), 1u);
}

TEST(LoggingTest, LogLevelFlagFollowsRunTimeChanges) {
  ASSERT_TRUE(InitLogging(ConsoleFree()));
  RegisterLogLevelCallback();
  LogCategoryId id = RegisterLogCategory("logging_test_level");
  // Copied before the change, because the flag is shared and has to go back to whatever it held,
  // which need not be info.
  std::string before = *cvar::GetFlagValue("log_level");
  cvar::SetFlagByName("log_level", "error");
  EXPECT_EQ(GetLoggerRaw(id)->level(), spdlog::level::err);
  cvar::SetFlagByName("log_level", before);
  EXPECT_EQ(GetLoggerRaw(id)->level(), ParseLogLevel(before));
}

TEST(LoggingTest, MessageBoxDisplayReceivesTypeAndText) {
  std::vector<std::pair<int, std::string>> boxes;
  SetMessageBoxDisplay([&](int type, std::string_view text) {
    boxes.emplace_back(type, std::string(text));
    return true;
  });
  ShowSimpleMessageBox(kMessageBoxError, "broken");
  // The display holds a reference to the local boxes, so it must be taken away before the test
  // returns.
  SetMessageBoxDisplay(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, 2);
  EXPECT_EQ(boxes[0].second, "broken");
}

// The display shows the boxes; stderr takes what no display showed.
TEST(LoggingTest, MessageBoxesGoToTheDisplayOrStderr) {
  std::vector<std::pair<int, std::string>> shown;
  bool displayShows = true;
  // The answer tells whether the box was shown: true keeps stderr quiet, false sends the text
  // there with a line break. displayShows is captured by reference, so changing it below changes
  // the answer of the display already set.
  SetMessageBoxDisplay([&](int type, std::string_view text) {
    shown.emplace_back(type, std::string(text));
    return displayShows;
  });
  testing::internal::CaptureStderr();
  ShowSimpleMessageBox(kMessageBoxWarning, "shown");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  displayShows = false;
  testing::internal::CaptureStderr();
  ShowSimpleMessageBox(kMessageBoxError, "not shown");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "not shown\n");

  SetMessageBoxDisplay(nullptr);
  testing::internal::CaptureStderr();
  ShowSimpleMessageBox(kMessageBoxInfo, "no display");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no display\n");

  // The display was asked for the first two boxes, even the one it refused; the third came after
  // it was removed.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], std::make_pair(int(kMessageBoxWarning), std::string("shown")));
  EXPECT_EQ(shown[1], std::make_pair(int(kMessageBoxError), std::string("not shown")));
}

}  // namespace
