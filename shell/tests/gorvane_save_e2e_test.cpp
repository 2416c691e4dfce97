// The player is kept: the real program twice (or more) on one user folder.
// A named player and a counted match survive the restart; a save that
// fails or is killed between its steps leaves a save that loads; what a
// kill leaves beside the save is never read, and a save folder without its
// data file is no save, not a start that loops.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/records/item_inventory.h"
#include "engine/records/player_record_services.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/storage/storage_data.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"

namespace {

namespace fs = std::filesystem;
using process_support::ExpectInOrder;
using process_support::ReadFile;
using process_support::RunResult;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 300;
// The second start's run: the title, the start-up flow's load and the
// front end, closed well after the front end has chosen its road.
constexpr int kRestartCloseFrame = 2000;

// The file name of a data-file path format ("%s:\data.bak" gives "data.bak").
std::string DataFileName(const char* format) {
  const std::string f = format;
  return f.substr(f.rfind('\\') + 1);
}

class SaveRestartTest : public process_support::GameRunFixture {
 protected:
  SaveRestartTest() : GameRunFixture("save_e2e") {}

  // The user folder the runs share (kept from run to run).
  fs::path UserData() const { return dir_ / user_; }

  // One scripted run of the program on the sample data and the test's user
  // folder (kept from run to run), with further NAME=value entries.
  RunResult Start(const std::string& script, const std::string& name,
                  const std::vector<std::string>& environment = {}, const fs::path& userData = {}) {
    const fs::path scriptFile = dir_ / (name + ".pad.txt");
    std::ofstream(scriptFile) << script;
    process_support::GameRun run = RunOf(scriptFile, dir_ / (name + ".log"), kRunTimeoutSeconds);
    run.userData = userData.empty() ? UserData() : userData;
    run.environment = environment;
    run.frameHashFile = dir_ / (name + ".hashes.txt");
    run.flags = {"--log_level=debug"};
    run.stderrFile = dir_ / (name + ".stderr.txt");
    return process_support::RunGame(run);
  }

  // The folder of the main save's content; empty when there is none.
  fs::path SaveFolder() const {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(UserData(), ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory() && it->path().filename() == storage_data::kMainSaveFileName) return it->path();
    return {};
  }
  fs::path DataFile(const char* format) const { return SaveFolder() / DataFileName(format); }

  // Every file of the save's folder with its bytes.
  std::map<std::string, std::string> SaveFiles() const {
    std::map<std::string, std::string> files;
    std::error_code ec;
    const fs::path folder = SaveFolder();
    if (folder.empty()) return files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
      if (e.is_regular_file()) files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }

  // The saved image's player record 0 name, or "-" without a save image.
  std::string SavedName() const {
    const std::string image = ReadFile(DataFile(storage_data::kDataFilePathFormat));
    if (image.size() != SaveImageLayout::kSize) return "-";
    const char* record =
        image.data() + SaveImageLayout::kStoreBlock + RecordStoreSectionLayout::kPlayerRecords;
    return std::string(record + PlayerRecordLayout::kInUseByte);
  }
  int32_t SavedCounter(int32_t which) const {
    return process_support::SavedRecordCounter(ReadFile(DataFile(storage_data::kDataFilePathFormat)), which);
  }

  // The title's presses and A on the start-up's boxes: on a sound saved
  // game the one that tells it was loaded, else the question whether to
  // create one and the one that tells it was created.
  static std::string RestartScript(bool savedGame) {
    std::string script;
    scripted_roads::AppendTitlePresses(&script);
    if (savedGame) {
      scripted_roads::AppendLoadedBoxPress(&script);
    } else {
      scripted_roads::AppendFirstStartBoxPresses(&script);
    }
    scripted_roads::AppendClose(&script, kRestartCloseFrame);
    return script;
  }

  // The front end's first choice of road after the start-up: step 8 for a
  // player record in use, step 7 for the new player's screens.
  static std::string FrontEndRoad(const std::string& log) {
    const size_t eight = log.find(LOGLINE_FRONT_END_STEP(8));
    const size_t seven = log.find(LOGLINE_FRONT_END_STEP(7));
    if (eight == std::string::npos && seven == std::string::npos) return "none";
    return eight < seven ? "player in use" : "new player";
  }

  // A copy of the user folder beside it, named `name`.
  void CopyUserData(const std::string& name) const {
    fs::copy(UserData(), dir_ / name, fs::copy_options::recursive);
  }
  // The runs and checks from here on use the user folder `name`.
  void UseUserData(const std::string& name) { user_ = name; }

 private:
  std::string user_ = "user";
};

// A save that fails between its steps, as a kill there would stop it: the
// first start's own save and the naming's are made, the match's save fails
// at the injected step (the write, the flush before the renames, the
// rename of the data file to the backup), the log says the new data file
// was not stored, and the next start loads the save that was there before,
// untouched. (A kill between the two renames: the next test.)
// More calls of the step than a run makes after its first saves.
constexpr int kFailedSaveCalls = 1000;
// The saves before the match's: the start-up's and the naming's.
constexpr int kSavesBeforeTheMatch = 2;
// A save's renames: the data file to the backup (tried for the first save
// too, which has no data file yet), the new file over the data file.
constexpr int kRenamesASave = 2;

struct KillPoint {
  const char* api;
  DWORD error;
  const char* step;
  int callsASave;  // calls of the step a save makes
};

// Names the point in test listings (not the record's bytes).
void PrintTo(const KillPoint& k, std::ostream* os) { *os << k.api; }

class SaveKillTest : public SaveRestartTest, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(SaveKillTest, ASaveStoppedBetweenItsStepsLeavesTheSaveBeforeIt) {
  const KillPoint& k = GetParam();
  // The first calls of the step are the start-up's and the naming's saves:
  // they go through; every later one fails (the game asks again after a
  // failed save).
  const std::string inject =
      std::string(zorn::xapi::kInjectErrorsVariable) + "=" +
      fmt::format("{}:{}:{}:{}", k.api, k.error, kFailedSaveCalls, kSavesBeforeTheMatch * k.callsASave);
  const RunResult first = Start(scripted_roads::WholeMatchScript(), "first", {inject});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ExpectInOrder(first.log, {LOGLINE_PLAYER_RECORD_NAMED(0, Q1), LOGLINE_RECORD_COUNTS_START(0),
                            fmt::format(LOGLINE_INJECTED_ERROR({}, {}), k.api, k.error),
                            fmt::format(LOGLINE_SAVE_NOT_STORED_BY({}), k.step)});
  // The naming's save: the player in use, no match counted.
  EXPECT_EQ(SavedName(), "Q1");
  EXPECT_EQ(SavedCounter(0) + SavedCounter(1), 0);
  EXPECT_EQ(SaveFiles().count(DataFileName(storage_data::kNewDataFilePathFormat)), 0u);
  const std::map<std::string, std::string> saved = SaveFiles();

  const RunResult second = Start(RestartScript(true), "second");
  EXPECT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(second.log.find(LOGLINE_LOG_ERROR), std::string::npos) << second.log;
  EXPECT_EQ(second.log.find(LOGLINE_SAVE_NO_DATA_FILE), std::string::npos) << second.log;
  ExpectInOrder(second.log, {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), LOGLINE_STARTUP_FLOW_ENDED(6, 1),
                             LOGLINE_FRONT_END_STEP(8)});
  EXPECT_EQ(FrontEndRoad(second.log), "player in use") << second.log;
  // Loaded as it was: no save replaced it (which would have made a backup).
  EXPECT_EQ(SaveFiles(), saved);
}

INSTANTIATE_TEST_SUITE_P(
    KillPoints, SaveKillTest,
    ::testing::Values(KillPoint{"WriteFile", ERROR_DISK_FULL, "write", 1},
                      KillPoint{"FlushFileBuffers", ERROR_WRITE_FAULT, "flush", 1},
                      KillPoint{"MoveFileExA", ERROR_ACCESS_DENIED, "backup", kRenamesASave}),
    [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.api); });

// The player names the record "Q1" and plays a match, once: the checks of
// the restart run on that save, those of what a kill leaves on a copy.
TEST_F(SaveRestartTest, ANamedPlayerAndACountedMatchSurviveTheRestartAndAKilledSaveIsNeverTaken) {
  const RunResult first = Start(scripted_roads::WholeMatchScript(), "first");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  // The killed save's checks change the save: theirs is a copy.
  CopyUserData("user_killed");
  // The player names the record "Q1" and plays a match: the next start loads
  // that save (the log names the record in use), the front end skips the new
  // player's screens, the save stays as it was, and the frame hash of the
  // loaded front end differs from a fresh user folder's at the same frame.
  const auto survives = [&] {
    ASSERT_NE(first.log.find(LOGLINE_PLAYER_RECORD_NAMED(0, Q1)), std::string::npos) << first.log;
    ASSERT_FALSE(state_records::Where(first.state, state_records::kind::kRecord, "record", "0").empty())
        << state_records::Text(first.state);
    ASSERT_EQ(SavedName(), "Q1");
    const int32_t wins = SavedCounter(0), losses = SavedCounter(1);
    EXPECT_EQ(wins + losses, 1);
    // The first save made the content; the naming's and the match's saves
    // replaced it, and the one before the last is the backup.
    const std::map<std::string, std::string> saved = SaveFiles();
    EXPECT_EQ(saved.count(DataFileName(storage_data::kBackupDataFilePathFormat)), 1u);
    EXPECT_EQ(saved.count(DataFileName(storage_data::kNewDataFilePathFormat)), 0u);

    const RunResult second = Start(RestartScript(true), "second");
    EXPECT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_EQ(second.log.find(LOGLINE_LOG_ERROR), std::string::npos) << second.log;
    ExpectInOrder(second.log, {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), LOGLINE_STARTUP_FLOW_ENDED(6, 1),
                               LOGLINE_FRONT_END_STEP(8)});
    EXPECT_EQ(FrontEndRoad(second.log), "player in use") << second.log;
    EXPECT_EQ(second.log.find(LOGLINE_SET_B_START), std::string::npos) << second.log;
    EXPECT_EQ(second.log.find(LOGLINE_SAVE_NO_DATA_FILE), std::string::npos) << second.log;
    // Nothing replaced the loaded save.
    EXPECT_EQ(SaveFiles(), saved);
    EXPECT_EQ(SavedName(), "Q1");
    EXPECT_EQ(SavedCounter(0), wins);
    EXPECT_EQ(SavedCounter(1), losses);

    // A fresh user folder on the same script: its front end is the new
    // player's, and its hash lines differ once the save is loaded.
    const RunResult fresh = Start(RestartScript(false), "fresh", {}, dir_ / "fresh_user");
    EXPECT_EQ(FrontEndRoad(fresh.log), "new player") << fresh.log;
    ASSERT_EQ(second.frameHashLines.size(), size_t(kRestartCloseFrame + 1));
    ASSERT_EQ(fresh.frameHashLines.size(), second.frameHashLines.size());
    EXPECT_NE(second.frameHashLines.back(), fresh.frameHashLines.back());
  };
  // What a real kill leaves: during a save, its new file half written beside
  // the data file, which the next start never reads; between the save's
  // renames, its new file beside the backup and no data file, which the next
  // start renames into place and loads; during the very first save, a save
  // folder with its new file alone, which the next start takes as no saved
  // game (said once) and replaces with a new save instead of looping.
  const auto killed = [&] {
    ASSERT_EQ(SavedName(), "Q1");
    const std::string image = ReadFile(DataFile(storage_data::kDataFilePathFormat));
    const std::string before = ReadFile(DataFile(storage_data::kBackupDataFilePathFormat));
    std::ofstream(DataFile(storage_data::kNewDataFilePathFormat), std::ios::binary)
        << image.substr(0, image.size() / 2);

    const RunResult second = Start(RestartScript(true), "killed_second");
    EXPECT_EQ(second.exitCode, 0) << second.stderrText;
    ExpectInOrder(second.log, {LOGLINE_SAVED_RECORD_IN_USE(0, Q1), LOGLINE_FRONT_END_STEP(8)});
    EXPECT_EQ(ReadFile(DataFile(storage_data::kDataFilePathFormat)), image);

    // Between the renames: the naming's save is the backup, the match's the
    // new file.
    fs::remove(DataFile(storage_data::kNewDataFilePathFormat));
    fs::rename(DataFile(storage_data::kDataFilePathFormat), DataFile(storage_data::kNewDataFilePathFormat));
    std::ofstream(DataFile(storage_data::kBackupDataFilePathFormat), std::ios::binary | std::ios::trunc)
        << before;
    const RunResult between = Start(RestartScript(true), "killed_between");
    EXPECT_EQ(between.exitCode, 0) << between.stderrText;
    EXPECT_EQ(between.log.find(LOGLINE_LOG_ERROR), std::string::npos) << between.log;
    ExpectInOrder(between.log, {LOGLINE_SAVE_ROTATION_FINISHED, LOGLINE_SAVED_RECORD_IN_USE(0, Q1),
                                LOGLINE_FRONT_END_STEP(8)});
    EXPECT_EQ(ReadFile(DataFile(storage_data::kDataFilePathFormat)), image);
    EXPECT_EQ(ReadFile(DataFile(storage_data::kBackupDataFilePathFormat)), before);
    EXPECT_EQ(SaveFiles().count(DataFileName(storage_data::kNewDataFilePathFormat)), 0u);
    EXPECT_EQ(SavedCounter(0) + SavedCounter(1), 1);

    // The very first save killed: only its new file is there.
    fs::remove(DataFile(storage_data::kDataFilePathFormat));
    fs::remove(DataFile(storage_data::kBackupDataFilePathFormat));
    std::ofstream(DataFile(storage_data::kNewDataFilePathFormat), std::ios::binary)
        << image.substr(0, image.size() / 2);
    const RunResult third = Start(RestartScript(false), "killed_third");
    EXPECT_EQ(third.exitCode, 0) << third.stderrText;
    EXPECT_EQ(third.log.find(LOGLINE_LOG_ERROR), std::string::npos) << third.log;
    EXPECT_EQ(process_support::CountOf(third.log, LOGLINE_SAVE_NO_DATA_FILE), 1u) << third.log;
    ExpectInOrder(third.log,
                  {LOGLINE_SAVE_CONTENT(gorvane.sav) LOGLINE_SAVE_NO_DATA_FILE LOGLINE_SAVE_TAKEN_AS_NONE,
                   LOGLINE_STARTUP_FLOW_ENDED(6, 1), LOGLINE_FRONT_END_STEP(2)});
    EXPECT_EQ(FrontEndRoad(third.log), "new player") << third.log;
    // A new save took its place.
    EXPECT_EQ(ReadFile(DataFile(storage_data::kDataFilePathFormat)).size(), SaveImageLayout::kSize);
    EXPECT_EQ(SavedName(), "");
  };
  {
    SCOPED_TRACE("the restart");
    survives();
  }
  {
    SCOPED_TRACE("what a killed save leaves");
    UseUserData("user_killed");
    killed();
  }
}

}  // namespace
