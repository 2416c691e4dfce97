// A save killed at any of its file calls never costs the player the sound
// copy: with the data file gone and its backup beside it (the player's one
// save), the game loads the backup, plays a match and saves it, and a kill
// at each file call of that first save (ZORN_TEST_KILL_AT_STORAGE_CALL)
// leaves the backup as it was; the next start loads the new save where the
// kill came after its last rename, else the backup, never a cut file and
// never a damaged save.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/storage/storage_data.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;
using process_support::ReadFile;
using process_support::RunResult;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 300;
// The second start: the title, the load and its box, the front end.
constexpr int kRestartCloseFrame = 2000;
// The kill runs go a few side by side.
constexpr int kRunsSideBySide = 4;
// A storage call number no run reaches: the hook armed, only listing them.
constexpr int kNoKill = 1'000'000;
// The exit code of the shell's timeout whose program a SIGKILL ended.
constexpr int kKilled = 128 + 9;

std::string FileName(const char* format) {
  const std::string f = format;
  return f.substr(f.rfind('\\') + 1);
}

// One storage file call of a run's log: its number and its name.
struct StorageCall {
  int number = 0;
  std::string api;
};

// The storage file calls the log names after `from`.
std::vector<StorageCall> StorageCallsAfter(const std::string& log, size_t from) {
  std::vector<StorageCall> calls;
  const std::string marker = "Test facilities: storage file call ";
  for (size_t at = log.find(marker, from); at != std::string::npos; at = log.find(marker, at + 1)) {
    StorageCall call;
    call.number = std::atoi(log.c_str() + at + marker.size());
    const size_t is = log.find(" is ", at);
    const size_t end = log.find('\n', is);
    call.api = log.substr(is + 4, end - is - 4);
    calls.push_back(call);
  }
  return calls;
}

class SaveKillPointsTest : public process_support::GameRunFixture {
 protected:
  SaveKillPointsTest() : GameRunFixture("save_kill_points") {}

  RunResult Run(const std::string& script, const std::string& name, const fs::path& userData,
                int killAt = 0) const {
    const fs::path scriptFile = dir_ / (name + ".pad.txt");
    std::ofstream(scriptFile) << script;
    process_support::GameRun run =
        DebugRunOf(scriptFile, dir_ / (name + ".log"), userData, kRunTimeoutSeconds);
    run.stderrFile = dir_ / (name + ".stderr.txt");
    if (killAt != 0)
      run.environment = {std::string(zorn::xapi::kKillAtStorageCallVariable) + "=" + std::to_string(killAt)};
    return process_support::RunGame(run);
  }

  // The main save's folder under `userData`.
  static fs::path SaveFolder(const fs::path& userData) {
    return process_support::SavedGameFile(userData).parent_path();
  }

  // The start after the save's kill: the title, the box that tells the
  // save was loaded, the front end.
  static std::string RestartScript() {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendLoadedBoxPress(&script);
    scripted_roads::AppendClose(&script, kRestartCloseFrame);
    return script;
  }

  // From the start that loads the backup to the match's save: the title,
  // the loaded box, the match from the mode menu to the mode menu after it.
  static std::string MatchAfterTheLoadScript() {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    scripted_roads::AppendLoadedBoxPress(&script);
    scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
    scripted_roads::AppendPressedMatchToModeMenu(&script);
    scripted_roads::AppendCloseAfterWait(&script, scripted_roads::kWholeMatchCloseAfter);
    return script;
  }
};

TEST_F(SaveKillPointsTest, AKillAtEveryFileCallOfTheFirstSaveAfterAMissingDataFileKeepsTheBackup) {
  // The named player's match: the match's save is the data file, the
  // naming's its backup. The data file goes: the backup is the save.
  const fs::path prepared = dir_ / "prepared";
  const RunResult first = Run(scripted_roads::WholeMatchScript(), "first", prepared);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const fs::path folder = SaveFolder(prepared);
  ASSERT_FALSE(folder.empty());
  const fs::path data = folder / FileName(storage_data::kDataFilePathFormat);
  const fs::path backup = folder / FileName(storage_data::kBackupDataFilePathFormat);
  const fs::path fresh = folder / FileName(storage_data::kNewDataFilePathFormat);
  ASSERT_TRUE(fs::remove(data));
  const std::string backupImage = ReadFile(backup);
  ASSERT_TRUE(IsWholeSaveImage(reinterpret_cast<const uint8_t*>(backupImage.data()), backupImage.size()));
  ASSERT_EQ(process_support::SavedRecordCounter(backupImage, 0) +
                process_support::SavedRecordCounter(backupImage, 1),
            0);

  // The road once whole, its storage calls listed: those after the match's
  // result are its save's.
  const std::string road = MatchAfterTheLoadScript();
  const fs::path listed = dir_ / "listed";
  fs::copy(prepared, listed, fs::copy_options::recursive);
  const RunResult whole = Run(road, "listed", listed, kNoKill);
  ASSERT_EQ(whole.exitCode, 0) << whole.stderrText;
  const size_t counted = whole.log.find(LOGLINE_RECORD_COUNTS_START(0));
  ASSERT_NE(counted, std::string::npos) << whole.log;
  const std::vector<StorageCall> calls = StorageCallsAfter(whole.log, counted);
  // The new file made, written, flushed and closed, then the renames.
  ASSERT_GE(calls.size(), 6u) << whole.log;
  EXPECT_EQ(calls.front().api, "CreateFileA");
  EXPECT_EQ(calls.back().api, "MoveFileExA");
  EXPECT_EQ(ReadFile(SaveFolder(listed) / backup.filename()), backupImage);

  std::vector<RunResult> killed(calls.size()), restarted(calls.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kRunsSideBySide; ++w)
    workers.emplace_back([&] {
      for (size_t i = next++; i < calls.size(); i = next++) {
        const std::string name = "kill" + std::to_string(calls[i].number);
        const fs::path user = dir_ / name;
        fs::copy(prepared, user, fs::copy_options::recursive);
        killed[i] = Run(road, name, user, calls[i].number);
        restarted[i] = Run(RestartScript(), name + "_restart", user);
      }
    });
  for (std::thread& t : workers) t.join();

  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("killed at storage call " + std::to_string(calls[i].number) + " (" + calls[i].api + ")");
    EXPECT_EQ(killed[i].exitCode, kKilled) << killed[i].stderrText;
    EXPECT_NE(killed[i].log.find(LOGLINE_TEST_KILLED_AT_STORAGE_CALL + std::to_string(calls[i].number)),
              std::string::npos)
        << killed[i].log;
    const RunResult& r = restarted[i];
    const fs::path user = dir_ / ("kill" + std::to_string(calls[i].number));
    const fs::path userFolder = SaveFolder(user);
    const fs::path userData = userFolder / data.filename();
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(LOGLINE_SAVE_REFUSED), std::string::npos) << r.log;
    process_support::ExpectInOrder(r.log, {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), LOGLINE_FRONT_END_STEP(8)});
    // The backup is the player's sound copy still; nothing is left beside.
    EXPECT_EQ(ReadFile(userFolder / backup.filename()), backupImage);
    EXPECT_FALSE(fs::exists(userFolder / fresh.filename()));
    if (fs::exists(userData)) {
      // The kill came after the save's last rename, or between its flush
      // and it: the match's save, whole, is what the start loaded.
      const std::string image = ReadFile(userData);
      EXPECT_TRUE(IsWholeSaveImage(reinterpret_cast<const uint8_t*>(image.data()), image.size()));
      EXPECT_EQ(process_support::SavedRecordCounter(image, 0) + process_support::SavedRecordCounter(image, 1),
                1);
      EXPECT_EQ(r.log.find(LOGLINE_SAVE_BACKUP_READ(data.bak)), std::string::npos) << r.log;
    } else {
      EXPECT_NE(r.log.find(LOGLINE_SAVE_BACKUP_READ(data.bak)), std::string::npos) << r.log;
    }
  }
  // The kill before the new file's write leaves an empty one: the start
  // after it names it cut and reads the backup.
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].api == "WriteFile")
      EXPECT_NE(restarted[i].log.find(LOGLINE_SAVE_NEW_FILE_CUT), std::string::npos) << restarted[i].log;
}

}  // namespace
