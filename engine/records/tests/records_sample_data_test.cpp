#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/records_data.h"
#include "engine/records/stage_table.h"
#include "engine/records/tests/records_test_heaps.h"
#include "engine/records/unlock_store.h"
#include "tools/sample_data/sample_data.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample game data's record tables load through the real loaders.
TEST(RecordsSampleData, TablesLoadAndAgree) {
  records_test::EnsureHeaps();
  const auto folder =
      std::filesystem::temp_directory_path() / ("gorvane-records-sample-" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(sample_data::WriteRecordsSample(folder, error)) << error;
  CreatePlayerRecordStore();

  EXPECT_TRUE(LoadUnlockIdTable(ByteView(ReadAll(folder / records_data::kUnlockIdTableFile))));
  EXPECT_TRUE(LoadUnlockLinkTable(ByteView(ReadAll(folder / records_data::kUnlockLinkTableFile))));
  EXPECT_TRUE(LoadStageTable(ByteView(ReadAll(folder / records_data::kStageTableFile))));
  EXPECT_TRUE(LoadModeEntries(ByteView(ReadAll(folder / records_data::kModeEntriesFile))));
  EXPECT_TRUE(LoadModeRules(ByteView(ReadAll(folder / records_data::kModeRulesFile))));

  EXPECT_EQ(StageCount(), 3);
  EXPECT_EQ(IsStageAvailable(records_data::kLockedStageCode), 0);
  // The profile's item editing (id 70) is open from the start; the ids
  // between it and the first twenty are not defined, so the flags the game
  // sets on them change nothing and announce nothing.
  EXPECT_EQ(TestIdFlag(70, 1), 1);
  SetIdFlagBits(36, 1);
  EXPECT_EQ(TestIdFlag(36, 1), 0);
  SetIdFlagBits(3, 1);  // the sample links id 3 to the stage's unlock id
  EXPECT_EQ(IsStageAvailable(records_data::kLockedStageCode), 1);
  EXPECT_EQ(IsStageAllowedForMode(3, 1), 0);  // rule 1: stage 3 is not selectable
  EXPECT_EQ(IsStageAllowedForMode(1, 2), 1);  // rule 2: the fixed stage
  EXPECT_EQ(GetModeRules(1)[2], 0x81);
  // The front end's bout (definition 0) seats one participant on each side:
  // two positions, the second on side 1 (its side byte 2).
  EXPECT_EQ(GetModePositionCount(0), 2);
  EXPECT_NE(GetModeSlotWordByte(0, 0), 2);
  EXPECT_EQ(GetModeSlotWordByte(0, 1), 2);

  DestroyModeTable();
  DestroyUnlockStore();
  LoadStageTable(ByteView());
  DestroyPlayerRecordStore();
  std::filesystem::remove_all(folder);
}

}  // namespace
