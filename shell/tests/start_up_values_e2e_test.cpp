// Every value the start-up reads (flags, the environment's test hooks, the
// configuration file, the words of the command line, the folders the flags
// name) through the program: a value it cannot take is said once, as one
// warning naming it (the run goes on without it), or refused with exit
// code 1 and a message naming it.
#include "engine/core/log_lines.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_program.h"
#include "shell/tests/scripted_run_test.h"

namespace {

struct ValueCase {
  const char* what;
  std::vector<std::string> args;
  std::vector<std::string> environment;
  // The configuration file beside the program: its text, or a folder in
  // its place when `configFolder`.
  std::string config;
  bool configFolder = false;
  std::string said;      // the one warning (or, refused, the error) that names the value
  bool refused = false;  // the start-up ends with 1
};

class StartUpValuesTest : public GorvaneProcessTest {
 protected:
  // The program in its own folder, so that the folder can hold the
  // configuration file.
  fs::path Program() {
    const fs::path bin = dir_ / "bin";
    if (!fs::exists(bin / "gorvane")) {
      fs::create_directories(bin);
      fs::copy_file(process_support::GameProgram(), bin / "gorvane");
    }
    return bin;
  }

  Result Run(const ValueCase& c) {
    const fs::path bin = Program();
    const fs::path config = bin / "gorvane.toml";
    fs::remove_all(config);
    if (c.configFolder)
      fs::create_directories(config);
    else if (!c.config.empty())
      std::ofstream(config) << c.config;
    const fs::path script = dir_ / "close.txt";
    std::ofstream(script) << "30 close\n";
    std::vector<std::string> environment = {
        std::string(zorn::xapi::kPadScriptVariable) + "=" + script.string(),
        std::string(zorn::xapi::kTestClockVariable) + "=fixed"};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    std::vector<std::string> args = {"--game_data_root=" + data_.string(),
                                     "--user_data_root=" + (dir_ / "user").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    return Launch(args, environment, (bin / "gorvane").string());
  }

  fs::path data_;
};

TEST_F(StartUpValuesTest, EachValueThatCannotBeTakenIsWarnedOnceOrRefused) {
  data_ = SampleData();
  const std::string config = (dir_ / "bin" / "gorvane.toml").string();
  const std::string missingLogFolder = (dir_ / "no_such_folder" / "logs").string();
  const std::vector<ValueCase> cases = {
      {"a broker script that is none",
       {"--broker_script_fail=garbage"},
       {},
       "",
       false,
       "Flag --broker_script_fail=garbage: the value is not empty or COUNT,CODE,KIND[,AT[,NTH]][,own]; "
       "broker_script_fail stays "},
      {"privileges that are no numbers",
       {"--online_denied_privileges=abc,,-1"},
       {},
       "",
       false,
       "Flag --online_denied_privileges=abc,,-1: the value is not privilege numbers from 0 to 255 separated "
       "by "
       "commas; online_denied_privileges stays "},
      {"a word that is no flag",
       {"words"},
       {},
       "",
       false,
       "Argument \"words\" is no flag (flags are given as --name=VALUE) and is ignored"},
      {"a flag without its value",
       {"--fullscreen"},
       {},
       "",
       false,
       "Flag --fullscreen has no value (flags are given as --fullscreen=VALUE) and is ignored"},
      {"a cache folder that cannot be made",
       {"--cache_root=/proc/nope"},
       {},
       "",
       false,
       LOGLINE_CACHE_FOLDER "/proc/nope" LOGLINE_FOLDER_CANNOT_BE_WRITTEN},
      {"a user folder that cannot be made",
       {"--user_data_root=/proc/nope"},
       {},
       "",
       false,
       LOGLINE_USER_DATA_FOLDER "/proc/nope" LOGLINE_FOLDER_CANNOT_BE_WRITTEN},
      {"an update folder that is not there",
       {"--update_data_root=/nonexistent"},
       {},
       "",
       false,
       LOGLINE_UPDATE_DATA_FOLDER "/nonexistent does not exist" LOGLINE_FOLDER_NOT_USED},
      {"an injected error that is none",
       {},
       {std::string(zorn::xapi::kInjectErrorsVariable) + "=garbage:::"},
       "",
       false,
       std::string(zorn::xapi::kInjectErrorsVariable) + "=garbage:::: the entry \"garbage:::\" is not",
       true},
      {"an array where a flag takes a switch",
       {},
       {},
       "[GPU]\nvsync = [1, 2]\n",
       false,
       "Flag vsync = [ 1, 2 ] in " + config + ": the value is not true or false; vsync stays false"},
      {"a log category's level that is none",
       {},
       {},
       "[log_categories]\ncore = \"shouty\"\n",
       false,
       "Log category core = \"shouty\" in " + config + ": the level is not one of trace,"},
      {"a log category's level that is no text",
       {},
       {},
       "[log_categories]\nengine = 5\n",
       false,
       "Log category engine = 5 in " + config + ": the level is not one of trace,"},
      {"a configuration file that is a folder",
       {},
       {},
       "",
       true,
       "Configuration file " + config + " cannot be read (it is a folder); its flags are ignored"},
      {"a date where a flag takes a text",
       {},
       {},
       "log_level = 1979-05-27T07:32:00Z\n",
       false,
       "Flag log_level = 1979-05-27T07:32:00Z in " + config + ": the value is not a text in quotes"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Run(c);
    if (c.refused) {
      EXPECT_EQ(r.exitCode, 1) << r.stderrText;
      EXPECT_EQ(CountOf(r.log, LOGLINE_CORE_ERROR + c.said), 1u) << r.log;
      EXPECT_EQ(CountOf(r.log, LOGLINE_LOG_WARNING), 0u) << r.log;
      continue;
    }
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(CountOf(r.log, LOGLINE_CORE_WARNING + c.said), 1u) << c.said << "\n" << r.log;
    EXPECT_EQ(CountOf(r.log, LOGLINE_LOG_WARNING), 1u) << r.log;
    EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  }
  // A log file whose folder is not there: said on stderr, where the log
  // then goes, and no folder is made for it.
  ValueCase logFile;
  logFile.what = "a log file in a folder that is not there";
  logFile.args = {"--log_file=" + missingLogFolder + "/x.log"};
  const Result r = Run(logFile);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(CountOf(r.stderrText, LOGLINE_CORE_WARNING LOGLINE_LOG_FILE + missingLogFolder + "/x.log" +
                                      LOGLINE_LOG_FILE_CANNOT_BE_WRITTEN),
            1u)
      << r.stderrText;
  EXPECT_FALSE(fs::exists(dir_ / "no_such_folder"));
}

// A log file that takes no byte (/dev/full is a full disk that never
// fills up): the run is not taken down by it. The first refusal is said
// once on stderr, the log goes on there, and the program closes normally.
TEST_F(StartUpValuesTest, ALogFileThatRefusesItsBytesIsSaidOnceAndTheRunGoesOn) {
  data_ = SampleData();
  ValueCase full;
  full.what = "a log file on a full disk";
  full.args = {"--log_file=/dev/full", "--log_level=debug"};
  const Result r = Run(full);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(CountOf(r.stderrText, LOGLINE_LOG_FILE "/dev/full" LOGLINE_LOG_FILE_CANNOT_BE_WRITTEN), 1u)
      << r.stderrText;
  // The log went on to stderr after the refusal: the close is there.
  EXPECT_NE(r.stderrText.find(LOGLINE_TITLE_TERMINATED), std::string::npos) << r.stderrText;
}

}  // namespace
