// The levels a match gives a worn item, on the sample: after the match and
// shop road (the dearer gloves bought with the reward and worn) the player
// fights again; the settlement's growth raises the gloves' level, the
// profile's level dialog shows it with the price of its levels, one page of
// the amount and the money row buy it down to that page's level, and the
// save keeps the level and the money left. A restart on the same user
// folder opens the dialog again on the saved level and asks the saved money.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "screens/set_a/set_a_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace sad = set_a_data;
using process_support::ExpectInOrder;
using process_support::RunResult;
using scripted_roads::ScriptPress;

// The road holds two matches and the shops: under the sanitizers it takes
// a few minutes.
constexpr int kRoadTimeoutSeconds = 800;
constexpr int kRestartTimeoutSeconds = 300;

// The restart: the mode menu's records row, the record chooser's first
// record and its profile, the fighter's place's list, its gloves' owned
// item menu, the level row (the dialog) and its money row (the question);
// closed while the question is open.
constexpr ScriptPress kRestartPresses[] = {
    {1500, "DOWN"}, {1550, "A"},    {1850, "A"}, {2150, "A"},  // record 0's profile
    {2430, "DOWN"}, {2480, "A"},    {2600, "A"},               // the gloves' owned item menu
    {2700, "DOWN"}, {2750, "DOWN"}, {2800, "A"},               // the level dialog
    {2900, "DOWN"}, {2950, "A"}};                              // the money row's question
constexpr int kRestartCloseFrame = 3200;

// The dialog's opening line: its entry, level and the price of all levels.
const std::regex kDialogLine(
    R"(screen set A: level dialog of item entry (\d+) shows level (\d+), amount 0, price (\d+),)");
// The money row's question: the price and the money left, the first two
// figures of its text (the item's name has none; a figure of four digits
// or more has its thousands separated by commas).
const std::regex kQuestionLine(LOGLINE_REQUEST_TEXT() + std::to_string(sad::kLevelMoneyText) +
                               R"( "[^"\d]*(\d[\d,]*)[^"\d]*(\d[\d,]*)[^"\d]*")");
// The purchase: the entry's new level, the price paid and the money left.
const std::regex kBoughtLine(
    R"(screen set A: item entry (\d+) goes to level (\d+) for (\d+) money; money (\d+))");

int32_t Group(const std::smatch& m, size_t i) {
  std::string digits = m[i].str();
  std::erase(digits, ',');
  return std::stoi(digits);
}

class SetALevelsTest : public process_support::GameRunFixture {
 protected:
  SetALevelsTest() : GameRunFixture("set_a_levels") {}

  // The level and the slot / item of saved inventory entry `entry`, and
  // the saved money.
  struct SavedEntry {
    uint16_t slot, itemId, level;
    int32_t money;
  };
  SavedEntry Saved(int32_t entry) const {
    const std::string image = process_support::SavedGameImage(UserData());
    EXPECT_FALSE(image.empty());
    if (image.empty()) return {};
    const auto* store = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock +
                        RecordStoreSectionLayout::kBase;
    const uint8_t* e =
        store + RecordStoreInitLayout::kItemEntries + size_t(entry) * RecordStoreInitLayout::kItemEntrySize;
    return {LoadBE16(e), LoadBE16(e + 2), LoadBE16(e + 4),
            int32_t(LoadBE32(store + RecordStoreInitLayout::kBalance))};
  }
};

TEST_F(SetALevelsTest, TheMatchsLevelsAreBoughtDownAndSaved) {
  const RunResult run = RunNamedScript(scripted_roads::LevelPurchaseScript(), "road", kRoadTimeoutSeconds);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  ExpectInOrder(run.log,
                {LOGLINE_SOUND_CUE_START(10009), LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_SET_A_PANEL(9) " ",
                 LOGLINE_SET_A_LEVEL_DIALOG, LOGLINE_SET_A_PANEL(10) " ", LOGLINE_SOUND_CUE_START(10010),
                 LOGLINE_SET_A_ITEM_ENTRY, LOGLINE_PLAYER_DATA_SAVED});
  std::smatch dialog, question, bought;
  ASSERT_TRUE(std::regex_search(run.log, dialog, kDialogLine)) << run.log;
  ASSERT_TRUE(std::regex_search(run.log, question, kQuestionLine)) << run.log;
  ASSERT_TRUE(std::regex_search(run.log, bought, kBoughtLine)) << run.log;
  const int32_t entry = Group(dialog, 1), level = Group(dialog, 2), wholePrice = Group(dialog, 3);
  // The second match raised the level past the amount's first page, and
  // the dear gloves' levels cost money.
  EXPECT_GT(level, sad::kLevelStep);
  EXPECT_GT(wholePrice, 0);
  // One page forward asks for the page's level: the question's price pays
  // for the levels above it, less than all of them cost, and the purchase
  // takes the gloves there.
  const int32_t price = Group(question, 1), left = Group(question, 2);
  EXPECT_GT(price, 0);
  EXPECT_LT(price, wholePrice);
  EXPECT_EQ(Group(bought, 1), entry);
  EXPECT_EQ(Group(bought, 2), sad::kLevelStep);
  EXPECT_EQ(Group(bought, 3), price);
  EXPECT_EQ(Group(bought, 4), left);

  // The save holds the gloves at the bought level and the money left.
  const SavedEntry saved = Saved(entry);
  EXPECT_EQ(saved.slot, sample_data::kSampleFighterCategory);
  EXPECT_EQ(saved.itemId,
            sample_data::SampleCatalogueItemId(0, int32_t(sample_data::kSampleFighterCategory), 1));
  EXPECT_EQ(saved.level, sad::kLevelStep);
  EXPECT_EQ(saved.money, left);

  // The restart loads them: the dialog opens on the saved level, and the
  // money row's question leaves the saved money less its price.
  std::string restart;
  scripted_roads::AppendTitlePresses(&restart);
  scripted_roads::AppendLoadedBoxPress(&restart);
  scripted_roads::AppendPresses(&restart, kRestartPresses);
  scripted_roads::AppendClose(&restart, kRestartCloseFrame);
  const RunResult again = RunNamedScript(restart, "restart", kRestartTimeoutSeconds);
  ASSERT_EQ(again.exitCode, 0) << again.stderrText;
  EXPECT_EQ(again.log.find(LOGLINE_LOG_ERROR), std::string::npos) << again.log;
  ExpectInOrder(again.log, {LOGLINE_SAVED_RECORD_START(0), LOGLINE_SET_A_PANEL(9) " ",
                            LOGLINE_SET_A_LEVEL_DIALOG, LOGLINE_SET_A_PANEL(10) " "});
  std::smatch reopened, asked;
  ASSERT_TRUE(std::regex_search(again.log, reopened, kDialogLine)) << again.log;
  ASSERT_TRUE(std::regex_search(again.log, asked, kQuestionLine)) << again.log;
  EXPECT_EQ(Group(reopened, 1), entry);
  EXPECT_EQ(Group(reopened, 2), sad::kLevelStep);
  EXPECT_EQ(Group(asked, 1) + Group(asked, 2), left);
  EXPECT_EQ(Group(asked, 1), Group(reopened, 3));
}

}  // namespace
