// Runs the built program on damaged copies of the sample's game data: each
// main pack, table and index file emptied, cut to half or overwritten with
// other bytes. A file the game can do without is named by a warning and the
// scripted road goes on to the named player; a file it cannot do without
// ends the run with 1 and an error line that names it. No run waits for
// ever: every one is bounded, and the runs go side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log_lines.h"
#include "engine/files/files_data.h"
#include "engine/records/records_data.h"
#include "engine/records/records_game_data.h"
#include "engine/slots/game_data_files.h"
#include "match/navigation/navigation_data.h"
#include "render/services/services_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "title/title_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::ReadFile;
using process_support::RunResult;

// A run still going after this is stuck (the shell's timeout ends it with
// 124): the naming road takes well under a minute on the fixed clock.
constexpr int kRunTimeoutSeconds = 180;
constexpr int kTimedOut = 124;
// The naming road ends by the close a little after its last press.
constexpr int kCloseFrame = 2700;
constexpr int kRunsSideBySide = 6;

enum class Damage { kEmpty, kHalf, kOtherBytes, kOnlyFirstLine, kMissing };
const char* DamageName(Damage d) {
  switch (d) {
    case Damage::kEmpty:
      return "emptied";
    case Damage::kHalf:
      return "cut to half";
    case Damage::kOtherBytes:
      return "other bytes";
    case Damage::kOnlyFirstLine:
      return "only its first line";
    case Damage::kMissing:
      return "missing";
  }
  return "";
}

struct Case {
  std::string file;  // under the game data folder
  Damage damage;
  std::string named;  // what the log line names (the console path)
};

// "game:\a\b" is the game data folder's "a/b".
std::string FileOf(const std::string& consolePath) {
  std::string file = consolePath.substr(consolePath.find('\\') + 1);
  std::replace(file.begin(), file.end(), '\\', '/');
  return file;
}

class DamagedDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = process_support::FreshFolder("damaged_data_" + std::to_string(::getpid()));
    process_support::WriteSampleData(root_ / "sample");
    if (::testing::Test::HasFatalFailure()) return;
    std::string script = scripted_roads::NamedPlayerRoad();
    scripted_roads::AppendClose(&script, kCloseFrame);
    std::ofstream(root_ / "road.txt") << script;
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    if (!::testing::UnitTest::GetInstance()->Failed()) fs::remove_all(root_, ignored);
  }

  // The index files (containers) the sample's list names.
  static std::vector<std::string> IndexFiles() {
    std::vector<std::string> files;
    for (const std::string& line :
         process_support::Lines(ReadFile(root_ / "sample" / FileOf(files_data::kIndexNameListNameAlt))))
      if (!line.empty()) files.push_back(line);
    return files;
  }

  static void DamageFile(const fs::path& path, Damage damage) {
    if (damage == Damage::kMissing) {
      fs::remove(path);
      return;
    }
    const std::string bytes = ReadFile(path);
    std::string damaged;
    switch (damage) {
      case Damage::kEmpty:
        break;
      case Damage::kHalf:
        damaged = bytes.substr(0, bytes.size() / 2);
        break;
      case Damage::kOtherBytes: {
        std::mt19937 random(uint32_t(bytes.size()));
        damaged.resize(std::max<size_t>(bytes.size(), 64));
        for (char& c : damaged) c = char(random());
        break;
      }
      case Damage::kOnlyFirstLine:
        damaged = bytes.substr(0, bytes.find('\n') + 1);
        break;
      case Damage::kMissing:
        break;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
  }

  // One run on a damaged copy of the sample, in its own folder.
  static RunResult Run(const Case& c, size_t number) {
    const fs::path dir = root_ / ("run" + std::to_string(number));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(root_ / "sample", dir / "data", fs::copy_options::recursive);
    DamageFile(dir / "data" / c.file, c.damage);
    process_support::GameRun run;
    run.gameData = dir / "data";
    run.scriptFile = root_ / "road.txt";
    run.logFile = dir / "run.log";
    run.timeoutSeconds = kRunTimeoutSeconds;
    run.userData = dir / "user";
    run.environment = {"XDG_DATA_HOME=" + (dir / "xdg").string()};
    const RunResult o = process_support::RunGame(run);
    std::error_code ignored;
    fs::remove_all(dir / "data", ignored);
    return o;
  }

  // The cases' runs, a few side by side.
  static std::vector<RunResult> RunAll(const std::vector<Case>& cases) {
    std::vector<RunResult> outcomes(cases.size());
    std::atomic<size_t> next{0};
    static std::atomic<size_t> runNumber{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kRunsSideBySide; ++w)
      workers.emplace_back([&] {
        for (size_t i = next++; i < cases.size(); i = next++) outcomes[i] = Run(cases[i], runNumber++);
      });
    for (std::thread& t : workers) t.join();
    return outcomes;
  }

  // The log's lines of the level that hold `part`, letter case aside (the
  // disc's index names its containers in capitals).
  static std::vector<std::string> LinesWith(const std::string& log, const std::string& level,
                                            const std::string& part) {
    auto lower = [](std::string text) {
      for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
      return text;
    };
    std::vector<std::string> found;
    for (const std::string& l : process_support::Lines(log))
      if (l.find("[" + level + "]") != std::string::npos && lower(l).find(lower(part)) != std::string::npos)
        found.push_back(l);
    return found;
  }

  // Each run ended by its close with 0, one warning named its file, no
  // error was logged and the player was named.
  static void ExpectTheRoadGoesOn(const std::vector<Case>& cases, const std::vector<RunResult>& outcomes) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      const RunResult& o = outcomes[i];
      SCOPED_TRACE(c.file + " " + DamageName(c.damage));
      EXPECT_NE(o.exitCode, kTimedOut) << "the run never ended";
      EXPECT_EQ(o.exitCode, 0) << o.log;
      EXPECT_EQ(LinesWith(o.log, "warning", "\"" + c.named + "\"").size(), 1u) << o.log;
      EXPECT_TRUE(LinesWith(o.log, "error", "").empty()) << o.log;
      EXPECT_NE(o.log.find(kNamedLine), std::string::npos) << o.log;
    }
  }

  static inline fs::path root_;
  static inline const std::string kNamedLine = LOGLINE_PLAYER_RECORD_NAMED(0, Q1);
};

// Files the game cannot play on when they are damaged: the modes (a match
// with no rounds and no clock would never end, one with no fighters in its
// bout is judged 0-0 and saves nothing), the index list that names the
// disc's containers, and the containers themselves. The run ends at
// once with 1; one error line names the file; the player's road is never
// reached.
TEST_F(DamagedDataTest, AFileTheGameCannotDoWithoutEndsTheRunWithAnErrorNamingIt) {
  std::vector<Case> cases;
  // Entries and rules of the right size whose bytes are none: bouts of
  // thousands of positions, rounds of hours.
  for (const char* table : {records_data::kModeRulesFile, records_data::kModeEntriesFile})
    for (const Damage d : {Damage::kEmpty, Damage::kHalf, Damage::kOtherBytes})
      cases.push_back({table, d, GameDataConsolePath(table)});
  // The rule set's record tables: without them the ladder has no opponent.
  for (const Damage d : {Damage::kEmpty, Damage::kHalf, Damage::kOtherBytes})
    cases.push_back(
        {game_data_files::kMemberFiles[0], d, GameDataConsolePath(game_data_files::kMemberFiles[0])});
  for (const Damage d : {Damage::kEmpty, Damage::kHalf, Damage::kOtherBytes, Damage::kOnlyFirstLine})
    cases.push_back({FileOf(files_data::kIndexNameListNameAlt), d, files_data::kIndexNameListNameAlt});
  // A container overwritten beside the good prebuilt image: its own header
  // no longer agrees with the image.
  for (const std::string& container : IndexFiles())
    for (const Damage d : {Damage::kEmpty, Damage::kHalf, Damage::kOtherBytes})
      cases.push_back({container, d, std::string(files_data::kIndexFolderPrefix) + container});
  const std::vector<RunResult> outcomes = RunAll(cases);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const RunResult& o = outcomes[i];
    SCOPED_TRACE(c.file + " " + DamageName(c.damage));
    EXPECT_NE(o.exitCode, kTimedOut) << "the run never ended";
    EXPECT_EQ(o.exitCode, 1) << o.log;
    EXPECT_EQ(LinesWith(o.log, "error", "\"" + c.named + "\"").size(), 1u) << o.log;
    EXPECT_EQ(o.log.find(kNamedLine), std::string::npos);
    // The tables' box (on stderr, with no display) names the file to the
    // player.
    if (c.named.rfind(files_data::kIndexFolderPrefix, 0) != 0 &&
        c.named != files_data::kIndexNameListNameAlt) {
      EXPECT_NE(o.stderrText.find(LOGLINE_GAME_COULD_NOT_START LOGLINE_DAMAGED_DATA_FILE + c.named + ")"),
                std::string::npos)
          << o.stderrText;
    }
  }
}

// Files the game can do without: the boot pack, the prebuilt index image
// (the listed containers are read instead), the placement data (the actors
// take the default spots), the stage lights (none is applied), the unlock
// and stage tables (left out) and the data files read at boot.
// One warning names the damaged file, the run goes on along the scripted
// road (the player is named) and ends by its close.
TEST_F(DamagedDataTest, AFileTheGameCanDoWithoutIsNamedAndTheRoadGoesOn) {
  std::vector<Case> cases;
  std::vector<std::string> named = {kBootFileName, files_data::kIndexImageNameAlt};
  for (const char* file :
       {kPlacementDataFile, game_data_files::kTablesPack, kStageLightFile, records_data::kUnlockIdTableFile,
        records_data::kUnlockLinkTableFile, records_data::kStageTableFile,
        game_data_files::kSlotCatalogueFile, game_data_files::kSlotItemsFile, game_data_files::kMoveTableFile,
        game_data_files::kActionBanksFile, game_data_files::kFighterFigureFile,
        game_data_files::kFighterPartsFile})
    named.push_back(GameDataConsolePath(file));
  for (const std::string& n : named)
    for (const Damage d : {Damage::kEmpty, Damage::kHalf, Damage::kOtherBytes})
      cases.push_back({FileOf(n), d, n});
  ExpectTheRoadGoesOn(cases, RunAll(cases));
}

// A table of the modes that is not there at all is left out as it always
// was: one warning names it and the road goes on (no match is played on it
// here).
TEST_F(DamagedDataTest, AMissingModesTableIsNamedAndTheRoadGoesOn) {
  std::vector<Case> cases;
  for (const char* table : {records_data::kModeRulesFile, records_data::kModeEntriesFile})
    cases.push_back({table, Damage::kMissing, GameDataConsolePath(table)});
  ExpectTheRoadGoesOn(cases, RunAll(cases));
}

}  // namespace
