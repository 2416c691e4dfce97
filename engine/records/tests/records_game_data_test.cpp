// The game-data load step on the sample's record files, found through the
// console's game-data root: every table loads, and a missing, oversized or
// malformed file is named once and leaves only its own table out.
#include "engine/records/records_game_data.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/game_root.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/records_data.h"
#include "engine/records/stage_table.h"
#include "engine/records/tests/records_test_heaps.h"
#include "engine/records/unlock_store.h"
#include "runtime/host_roots.h"
#include "runtime/xapi/xfile.h"
#include "tools/fixtures/temp_game_root.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;

class RecordGameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    records_test::EnsureHeaps();
    folder_ = fixtures::MakeTempGameRoot(
        std::string("record_game_data_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        fixtures::GameRootLayout::kGameOnly);
    std::string error;
    ASSERT_TRUE(sample_data::WriteRecordsSample(folder_, error)) << error;
    CreatePlayerRecordStore();
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
    EngineLog().sinks().push_back(sink_);
  }
  void TearDown() override {
    EngineLog().sinks().pop_back();
    DestroyModeTable();
    DestroyUnlockStore();
    LoadStageTable(ByteView());
    DestroyPlayerRecordStore();
    fs::remove_all(folder_);
  }
  fs::path folder_;
  std::ostringstream lines_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

TEST_F(RecordGameDataTest, TheSampleTablesAllLoadAndTheModesCarryTheRoundRules) {
  EXPECT_EQ(GameDataConsolePath(records_data::kModeRulesFile), "game:\\records\\mode_rules.bin");
  EXPECT_EQ(LoadRecordGameData(), 5u);
  EXPECT_EQ(lines_.str().find("warning"), std::string::npos) << lines_.str();
  EXPECT_NE(lines_.str().find("records: 5 of 5 tables loaded from the game data"), std::string::npos)
      << lines_.str();
  EXPECT_EQ(StageCount(), 3);
  EXPECT_EQ(IsStageAvailable(records_data::kLockedStageCode), 0);
  constexpr size_t kMinutes = GameStaticsLayout::kRoundMinutes - GameStaticsLayout::kRules;
  constexpr size_t kRounds = GameStaticsLayout::kRoundCount - GameStaticsLayout::kRules;
  for (int32_t mode = 0; mode < int32_t(sample_data::kSampleModeCount); ++mode) {
    SCOPED_TRACE(mode);
    const uint8_t* rules = GetModeRules(mode);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules[kMinutes], sample_data::kSampleRoundMinutes);
    EXPECT_EQ(rules[kRounds], size_t(mode) == sample_data::kSampleOnlineMode
                                  ? sample_data::kSampleOnlineRoundCount
                                  : sample_data::kSampleRoundCount);
    EXPECT_EQ(rules[GameStaticsLayout::kCountLimit - GameStaticsLayout::kRules],
              sample_data::kSampleCountLimit);
  }
}

// Each fault in turn: the file's table is left out with one line naming the
// file, and the four other tables load. A modes table that is there but
// damaged is the one the boot is told of; a missing one is not.
TEST_F(RecordGameDataTest, AFileThatCannotBeUsedIsNamedOnceAndOnlyItsTableIsLeftOut) {
  struct Case {
    const char* file;
    const char* fault;  // "missing", "large", "short", "past a bound", "positions", "endless"
    const char* message;
    bool damagedModes;  // answered as the damaged modes table
  } cases[] = {
      {records_data::kStageTableFile, "missing", "could not be read", false},
      {records_data::kModeRulesFile, "missing", "could not be read", false},
      {records_data::kModeRulesFile, "large", "could not be read", true},
      {records_data::kModeEntriesFile, "short", "is damaged: its 16 bytes are fewer than the 9728", true},
      {records_data::kModeRulesFile, "past a bound",
       "is damaged: mode 0: its round length is 11 (at most 10)", true},
      // The last mode's bout has a position more than its six slot layouts.
      {records_data::kModeEntriesFile, "positions", "is damaged: mode 134 has 7 positions (from -1 to 6)",
       true},
      // Mode 0 (a bout of two) with no time limit and no count: nothing
      // ends its bouts.
      {records_data::kModeRulesFile, "endless",
       "is damaged: mode 0: its match cannot end: round length 0, round count 2 and no count limit", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.fault);
    std::string error;
    ASSERT_TRUE(sample_data::WriteRecordsSample(folder_, error)) << error;
    const fs::path path = folder_ / c.file;
    const std::string fault = c.fault;
    if (fault == "missing") {
      fs::remove(path);
    } else if (fault == "large") {
      fs::resize_file(path, records_data::kGameDataFileLimit + 1);
    } else if (fault == "short") {
      fs::resize_file(path, 16);
    } else if (fault == "positions") {
      std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(std::streamoff(ModeTableLayout::kFileHeader + 134 * ModeEntryLayout::kSize +
                                ModeEntryLayout::kPositionCount));
      file.put(char(records_data::kMaxModePositions + 1));
    } else if (fault == "endless") {
      std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
      for (size_t offset : {GameStaticsLayout::kRoundMinutes, GameStaticsLayout::kCountLimit}) {
        file.seekp(std::streamoff(ModeTableLayout::kFileHeader + offset - GameStaticsLayout::kRules));
        file.put(0);
      }
    } else {
      // Mode 0's round length, past its bound: a round of hours.
      std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(std::streamoff(ModeTableLayout::kFileHeader + GameStaticsLayout::kRoundMinutes -
                                GameStaticsLayout::kRules));
      file.put(char(records_data::kMaxRoundMinutes + 1));
    }
    lines_.str("");
    std::string damagedModes = "not answered";
    EXPECT_EQ(LoadRecordGameData(&damagedModes), 4u);
    EXPECT_EQ(damagedModes, c.damagedModes ? GameDataConsolePath(c.file) : "");
    EXPECT_NE(lines_.str().find("records: 4 of 5 tables loaded"), std::string::npos) << lines_.str();
    const std::string expected =
        std::string("records: the table file \"") + GameDataConsolePath(c.file) + "\" " + c.message;
    const std::string log = lines_.str();
    const size_t at = log.find(expected);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(expected, at + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("warning", log.find("warning") + 1), std::string::npos) << log;
  }
}

}  // namespace
