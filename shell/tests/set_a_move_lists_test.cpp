// The profile menu's move lists on the sample: after the new player buys the
// starting set, the walk-in list and the stance list list the sample's moves
// of their categories, a move taken in each goes into the player's action
// table (the walk-in with the bow of its lookup key), and leaving the menus
// saves them beside the default table's other moves; the next start loads
// the saved game.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "screens/set_a/set_a_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::ExpectInOrder;
using process_support::RunResult;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 300;
// The second start: the title, the load and its box, the front end.
constexpr int kRestartCloseFrame = 2000;

class SetAMoveListsTest : public process_support::GameRunFixture {
 protected:
  SetAMoveListsTest() : GameRunFixture("set_a_moves") {}

  RunResult Start(const std::string& script, const std::string& name) {
    return RunNamedScript(script, name, kRunTimeoutSeconds);
  }
  std::string SavedImage() const { return process_support::SavedGameImage(UserData()); }

  // Entry k of player record 0's action table in the saved image.
  static uint16_t SavedAction(const std::string& image, int32_t k) {
    const size_t at = SaveImageLayout::kStoreBlock + RecordStoreSectionLayout::kPlayerRecords +
                      PlayerRecordLayout::kExtension + 2 * size_t(k);
    return LoadBE16(reinterpret_cast<const uint8_t*>(image.data()) + at);
  }
};

TEST_F(SetAMoveListsTest, TheMovesTakenOnTheProfilesListsAreSavedWithTheDefaultMoves) {
  const RunResult run = Start(scripted_roads::MoveListRoad(), "lists");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  const sample_data::SampleListedMove* stances = &sample_data::kSampleListedMoves[0];
  const sample_data::SampleListedMove* walkIns = &sample_data::kSampleListedMoves[2];
  const sample_data::SampleListedMove& bow = sample_data::kSampleListedMoves[4];
  auto lists = [](const sample_data::SampleListedMove* m, uint16_t category) {
    return LOGLINE_SET_A_CATEGORY + std::to_string(category) + LOGLINE_SET_A_CATEGORY_LISTS(2) +
           std::to_string(m[0].id) + " " + std::to_string(m[1].id);
  };
  ExpectInOrder(run.log, {LOGLINE_SET_A_PANEL(19) " ", lists(walkIns, sample_data::kSampleWalkInCategory),
                          LOGLINE_SET_A_PANEL(20) LOGLINE_SET_A_PUTS_ITEM + std::to_string(walkIns[1].id) +
                              " (key " + std::to_string(walkIns[1].lookupKey) + ")",
                          LOGLINE_SET_A_PANEL(19) " ", lists(stances, sample_data::kSampleStanceCategory),
                          LOGLINE_SET_A_PANEL(21) LOGLINE_SET_A_PUTS_ITEM + std::to_string(stances[0].id),
                          LOGLINE_SET_A_PANEL(19) " ", LOGLINE_PLAYER_DATA_SAVED});

  const std::string image = SavedImage();
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(SavedAction(image, set_a_data::kKind21KeyEntry), stances[0].id);
  EXPECT_EQ(SavedAction(image, set_a_data::kMotionListKeyEntry), walkIns[1].id);
  // The walk-in's lookup key finds the bow; no move of the other two kinds
  // has it.
  EXPECT_EQ(SavedAction(image, set_a_data::kMotionListExtraEntries[0]), bow.id);
  EXPECT_EQ(SavedAction(image, set_a_data::kMotionListExtraEntries[1]), 0u);
  EXPECT_EQ(SavedAction(image, set_a_data::kMotionListExtraEntries[2]), 0u);
  // The moves not chosen are the default table's: the follow-up, the kick
  // and the jab.
  EXPECT_EQ(SavedAction(image, sample_data::kSampleCrossEntry), sample_data::kSampleCrossAction);
  EXPECT_EQ(SavedAction(image, 2), sample_data::kSampleKickAction);
  EXPECT_EQ(SavedAction(image, sample_data::kSampleJabEntry), sample_data::kSamplePunchAction);

  std::string restart;
  scripted_roads::AppendTitlePresses(&restart);
  scripted_roads::AppendLoadedBoxPress(&restart);
  scripted_roads::AppendClose(&restart, kRestartCloseFrame);
  const RunResult second = Start(restart, "restart");
  EXPECT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(second.log.find(LOGLINE_LOG_ERROR), std::string::npos) << second.log;
  ExpectInOrder(second.log, {LOGLINE_SAVED_RECORD_START(0), LOGLINE_STARTUP_FLOW_ENDED(6, 1)});
  EXPECT_EQ(SavedImage(), image);
}

}  // namespace
