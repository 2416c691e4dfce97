// Runs the built program on damaged copies of the sample's game data, file
// by file as docs/playing.md's table of damaged game data gives them: each
// file emptied, cut to half, overwritten with other bytes or holding
// another data file's bytes. A file the game can do without is named by a
// warning and the whole scripted match is played to its end, the front end
// coming back after it; a file it cannot do without ends the run with 1
// and an error line that names it. No run waits for ever: every one is
// bounded, and the runs go side by side.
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

#include "engine/boot/boot_data.h"
#include "engine/core/log_lines.h"
#include "engine/files/files_data.h"
#include "engine/records/records_data.h"
#include "engine/records/records_game_data.h"
#include "engine/slots/game_data_files.h"
#include "match/navigation/navigation_data.h"
#include "render/services/services_data.h"
#include "screens/services/service_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "title/title_data.h"
#include "tools/sample_data/sample_values.h"
#include "ui/input/input_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::ReadFile;
using process_support::RunResult;

// A run still going after this is stuck (the shell's timeout ends it with
// 124): the whole match takes well under a minute on the fixed clock.
constexpr int kRunTimeoutSeconds = 300;
constexpr int kTimedOut = 124;
constexpr int kRunsSideBySide = 6;
// The naming road ends by the close a little after its last press.
constexpr int kNamingCloseFrame = 2700;

enum class Damage { kEmpty, kHalf, kOtherBytes, kOnlyFirstLine, kMissing, kAnotherFile };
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
    case Damage::kAnotherFile:
      return "another file's bytes";
  }
  return "";
}

struct Case {
  std::string file;  // under the game data folder
  Damage damage;
  std::string named;        // what the log line names (the console path)
  std::string source = {};  // whose bytes another file's are (under the game data folder)
  // The level of the line that names it ("warning", or "error" for a file
  // the game goes on without all the same).
  std::string level = "warning";
  // Runs with an online identity (the content scan reads the downloads).
  bool online = false;
  // Runs the naming road alone (a match cannot be played on the damage).
  bool namingRoad = false;
};

// The cases of each damage for a file, the other file's bytes from `source`.
std::vector<Case> CasesOf(const std::string& file, const std::string& named, const std::string& source,
                          const std::string& level = "warning") {
  std::vector<Case> cases;
  for (const Damage d : {Damage::kEmpty, Damage::kHalf, Damage::kOtherBytes, Damage::kAnotherFile})
    cases.push_back({file, d, named, d == Damage::kAnotherFile ? source : std::string(), level});
  return cases;
}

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
    std::ofstream(root_ / "road.txt") << scripted_roads::WholeMatchScript();
    std::string naming = scripted_roads::NamedPlayerRoad();
    scripted_roads::AppendClose(&naming, kNamingCloseFrame);
    std::ofstream(root_ / "naming.txt") << naming;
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

  static void DamageFile(const fs::path& path, Damage damage, const fs::path& source) {
    if (damage == Damage::kMissing) {
      fs::remove(path);
      return;
    }
    if (damage == Damage::kAnotherFile) {
      fs::copy_file(source, path, fs::copy_options::overwrite_existing);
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
      case Damage::kAnotherFile:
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
    DamageFile(dir / "data" / c.file, c.damage, root_ / "sample" / c.source);
    process_support::GameRun run;
    run.gameData = dir / "data";
    run.scriptFile = root_ / (c.namingRoad ? "naming.txt" : "road.txt");
    run.logFile = dir / "run.log";
    run.timeoutSeconds = kRunTimeoutSeconds;
    run.userData = dir / "user";
    run.environment = {"XDG_DATA_HOME=" + (dir / "xdg").string()};
    if (c.online) run.flags = {"--online_xuid=0x0009000000000101", "--online_name=Alice"};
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

  // Each run ended by its close with 0, one line of its level named its
  // file (none for a file never refused), nothing else was logged as an
  // error, and the whole match was played: the player was named, the
  // match's result counted and the front end's mode menu came back after
  // it.
  static void ExpectTheMatchIsPlayed(const std::vector<Case>& cases, const std::vector<RunResult>& outcomes) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      const RunResult& o = outcomes[i];
      SCOPED_TRACE(c.file + " " + DamageName(c.damage));
      EXPECT_NE(o.exitCode, kTimedOut) << "the run never ended";
      EXPECT_EQ(o.exitCode, 0) << o.log;
      const size_t naming = c.level.empty() ? 0u : 1u;
      if (!c.level.empty())
        EXPECT_EQ(LinesWith(o.log, c.level, "\"" + c.named + "\"").size(), naming) << o.log;
      EXPECT_EQ(LinesWith(o.log, "error", "").size(), c.level == "error" ? 1u : 0u) << o.log;
      process_support::ExpectInOrder(o.log, {kNamedLine, LOGLINE_RECORD_COUNTS_START(0)},
                                     c.file + " " + DamageName(c.damage));
      EXPECT_EQ(process_support::CountOf(o.log, LOGLINE_PAD_SCRIPT_WAITED_FOR "mode_menu"), 2u) << o.log;
    }
  }

  static inline fs::path root_;
  static inline const std::string kNamedLine = LOGLINE_PLAYER_RECORD_NAMED(0, Q1);
};

// Files the game cannot play on when they are damaged: the modes (a match
// that could never end, one with no fighters in its bout is judged 0-0 and
// saves nothing), the rule set's record tables (the ladder's opponents),
// the index list that names the disc's containers, and the containers
// themselves. The run ends at once with 1; one error line names the file;
// the player's road is never reached.
TEST_F(DamagedDataTest, AFileTheGameCannotDoWithoutEndsTheRunWithAnErrorNamingIt) {
  std::vector<Case> cases;
  // Entries and rules of the right size whose bytes are none: bouts of
  // thousands of positions, rounds of hours; and each the other's bytes,
  // too short for the entries or rules a match could never end by.
  const char* records = game_data_files::kMemberFiles[0];
  for (const auto& [file, source] : {std::pair{records_data::kModeRulesFile, records_data::kModeEntriesFile},
                                     std::pair{records_data::kModeEntriesFile, records_data::kModeRulesFile},
                                     std::pair{records, game_data_files::kMemberFiles[2]}})
    for (Case c : CasesOf(file, GameDataConsolePath(file), source)) cases.push_back(c);
  const std::string list = FileOf(files_data::kIndexNameListNameAlt);
  for (Case c : CasesOf(list, files_data::kIndexNameListNameAlt, FileOf(files_data::kIndexImageNameAlt)))
    cases.push_back(c);
  cases.push_back({list, Damage::kOnlyFirstLine, files_data::kIndexNameListNameAlt});
  // A container overwritten beside the good prebuilt image: its own header
  // no longer agrees with the image (the other container's bytes neither).
  const std::vector<std::string> containers = IndexFiles();
  for (size_t i = 0; i < containers.size(); ++i)
    for (Case c : CasesOf(containers[i], std::string(files_data::kIndexFolderPrefix) + containers[i],
                          containers[(i + 1) % containers.size()]))
      cases.push_back(c);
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

// Files the game can do without, each with another file's bytes a sound
// file of the other's kind where there is one: one line names the damaged
// file, and the whole match is played to its end. The boot pack (the
// renderer starts without it), the prebuilt index image (the listed
// containers are read instead), the placement data (the actors take the
// default spots), the stage lights (none is applied), the vibration
// patterns (no pad vibrates) and the streaming wave bank (the sound banks
// are skipped, said by an error line).
TEST_F(DamagedDataTest, ABootFileTheGameCanDoWithoutIsNamedAndTheMatchIsPlayed) {
  std::vector<Case> cases;
  const auto add = [&](const std::vector<Case>& more) {
    cases.insert(cases.end(), more.begin(), more.end());
  };
  add(CasesOf(FileOf(kBootFileName), kBootFileName, "frontend.pak"));
  add(CasesOf(FileOf(files_data::kIndexImageNameAlt), files_data::kIndexImageNameAlt,
              game_data_files::kFighterFigureFile));
  add(CasesOf(kPlacementDataFile, GameDataConsolePath(kPlacementDataFile), kStageLightFile));
  add(CasesOf(kStageLightFile, GameDataConsolePath(kStageLightFile), input_data::kVibrationPackFile));
  add(CasesOf(input_data::kVibrationPackFile, GameDataConsolePath(input_data::kVibrationPackFile),
              kStageLightFile));
  add(CasesOf(FileOf(boot_data::kStreamingWaveBankPath), boot_data::kStreamingWaveBankPath,
              FileOf(kBootFileName), "error"));
  ExpectTheMatchIsPlayed(cases, RunAll(cases));
}

// The record store's tables (left out) and the tables pack with its member
// files: one warning names the file, and the match is played.
TEST_F(DamagedDataTest, ATableFileTheGameCanDoWithoutIsNamedAndTheMatchIsPlayed) {
  using namespace game_data_files;
  std::vector<Case> cases;
  for (const auto& [file, source] :
       {std::pair{records_data::kUnlockIdTableFile, records_data::kUnlockLinkTableFile},
        std::pair{records_data::kUnlockLinkTableFile, records_data::kStageTableFile},
        std::pair{records_data::kStageTableFile, records_data::kUnlockIdTableFile},
        std::pair{kTablesPack, kSlotCatalogueFile}, std::pair{kMemberFiles[2], kMemberFiles[0]},
        std::pair{kMemberFiles[3], kMemberFiles[5]}, std::pair{kMemberFiles[4], kMemberFiles[2]},
        std::pair{kMemberFiles[5], kMemberFiles[2]}})
    for (Case c : CasesOf(file, GameDataConsolePath(file), source)) {
      // The sample's pair-key records are no bytes: emptied or cut, they
      // are as they were.
      if (std::string(file) == kMemberFiles[3] && (c.damage == Damage::kEmpty || c.damage == Damage::kHalf))
        continue;
      cases.push_back(c);
    }
  // The stage records are a block of bytes whose readers bound each read:
  // nothing refuses them, and nothing is said.
  for (Case c : CasesOf(kMemberFiles[1], GameDataConsolePath(kMemberFiles[1]), kMemberFiles[2], "")) {
    if (c.damage == Damage::kEmpty || c.damage == Damage::kHalf) continue;  // the sample's are no bytes
    cases.push_back(c);
  }
  ExpectTheMatchIsPlayed(cases, RunAll(cases));
}

// The data files of the fighters and their items read at boot: one warning
// names the file, and the match is played.
TEST_F(DamagedDataTest, AFighterDataFileTheGameCanDoWithoutIsNamedAndTheMatchIsPlayed) {
  using namespace game_data_files;
  std::vector<Case> cases;
  for (const auto& [file, source] :
       {std::pair{kSlotCatalogueFile, kSlotItemsFile}, std::pair{kSlotItemsFile, kSlotCatalogueFile},
        std::pair{kMoveTableFile, kActionBanksFile}, std::pair{kActionBanksFile, kMoveTableFile},
        std::pair{kFighterFigureFile, "index_alt.img"}, std::pair{kFighterPartsFile, kTablesPack}})
    for (Case c : CasesOf(file, GameDataConsolePath(file), source)) cases.push_back(c);
  ExpectTheMatchIsPlayed(cases, RunAll(cases));
}

// A downloaded package's catalog, read by the content scan for a player
// signed in online: one warning names the package (each later scan only
// notes it), the package is skipped and the match is played.
TEST_F(DamagedDataTest, ADamagedDownloadedCatalogIsNamedOnceAndTheMatchIsPlayed) {
  // The package's folder: the content type's (marketplace content, 2).
  const std::string catalog = std::string(sample_data::kSampleDownloadsFolder) + "/00000002/" +
                              sample_data::kSampleContentPackage + "/" + kContentCatalogFileName;
  std::vector<Case> cases;
  // The warning names the package, not a path of the game data: it is
  // counted below.
  for (Case c : CasesOf(catalog, "", "title_storage/title_news.bin", "")) {
    c.online = true;
    cases.push_back(c);
  }
  const std::vector<RunResult> outcomes = RunAll(cases);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(DamageName(cases[i].damage));
    EXPECT_EQ(LinesWith(outcomes[i].log, "warning",
                        LOGLINE_CONTENT_PACKAGE(
                            SAMPLE_PACK) "dlc1:\\catalog.dlcc): " LOGLINE_CONTENT_CATALOG_SKIPPED)
                  .size(),
              1u)
        << outcomes[i].log;
  }
  ExpectTheMatchIsPlayed(cases, outcomes);
}

// A table of the modes that is not there at all is left out as it always
// was: one warning names it and the road goes on to the named player (no
// match is played on it here: without its rules none could end).
TEST_F(DamagedDataTest, AMissingModesTableIsNamedAndTheRoadGoesOn) {
  std::vector<Case> cases;
  for (const char* table : {records_data::kModeRulesFile, records_data::kModeEntriesFile}) {
    Case c{table, Damage::kMissing, GameDataConsolePath(table)};
    c.namingRoad = true;
    cases.push_back(c);
  }
  const std::vector<RunResult> outcomes = RunAll(cases);
  for (size_t i = 0; i < cases.size(); ++i) {
    const RunResult& o = outcomes[i];
    SCOPED_TRACE(cases[i].file);
    EXPECT_EQ(o.exitCode, 0) << o.log;
    EXPECT_EQ(LinesWith(o.log, "warning", "\"" + cases[i].named + "\"").size(), 1u) << o.log;
    EXPECT_TRUE(LinesWith(o.log, "error", "").empty()) << o.log;
    EXPECT_NE(o.log.find(kNamedLine), std::string::npos) << o.log;
  }
}

}  // namespace
