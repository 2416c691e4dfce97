// The profile's screens' item lists on the sample: after the new player
// buys the starting item set, the slot menu's item row opens the list of
// the fighter's place, which lists the set's item there, and A on it opens
// the owned item menu.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
using process_support::ExpectInOrder;
using process_support::RunResult;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 300;
// Frames after the list opened: A on its row, then the run is closed.
constexpr int kPickAfterOpen = 100;
constexpr int kCloseAfterPick = 200;

class SetAItemsTest : public process_support::GameRunFixture {
 protected:
  SetAItemsTest() : GameRunFixture("set_a_items") {}

  RunResult Start(const std::string& script) {
    const fs::path scriptFile = dir_ / "items.pad.txt";
    std::ofstream(scriptFile) << script;
    process_support::GameRun run =
        DebugRunOf(scriptFile, dir_ / "items.log", dir_ / "user", kRunTimeoutSeconds);
    run.stderrFile = dir_ / "items.stderr.txt";
    return process_support::RunGame(run);
  }
};

TEST_F(SetAItemsTest, TheBoughtSetsItemIsListedAndOpensTheOwnedItemMenu) {
  std::string script = scripted_roads::BoughtSetItemListRoad();
  // Counted from the new player's screens' opening again, as the list's.
  const int pick = scripted_roads::kBoughtSetItemListAfter + kPickAfterOpen;
  script += "+" + std::to_string(pick) + " 0 A\n+" + std::to_string(pick + scripted_roads::kPressHoldFrames) +
            " 0\n";
  scripted_roads::AppendCloseAfterWait(&script, pick + kCloseAfterPick);
  const RunResult run = Start(script);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  // The fighter's place holds the set's one item there.
  uint16_t item = 0;
  const fixtures::GameDataPresetRow set = sample_data::SampleItemSets().front();
  for (const fixtures::GameDataPresetMemberRow& m : set.members)
    if (m.slot == sample_data::kSampleFighterCategory) item = m.itemId;
  ASSERT_NE(item, 0);
  const std::string listed = LOGLINE_SET_A_SLOT + std::to_string(sample_data::kSampleFighterCategory) +
                             LOGLINE_SET_A_SLOT_OWNED(1) + std::to_string(item);
  ExpectInOrder(run.log, {LOGLINE_SET_B_COMMAND(15), LOGLINE_SET_A_PANEL(1) " ", listed,
                          LOGLINE_SET_A_PANEL(3) " ", LOGLINE_SET_A_PANEL(9) " "});
}

// The list of a worn place (list slot 8) holds the starting set's item and
// the one bought again in set B; the item action dialog refuses both of
// its options on the item the player wears, equips the other, and sells
// the first once it is free, which leaves the list with the worn one.
TEST_F(SetAItemsTest, TheListSlotsDialogEquipsTheOtherItemAndSellsTheFreedOne) {
  const RunResult run = Start(scripted_roads::ListSlotItemRoad());
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  const std::string item = std::to_string(sample_data::SampleCatalogueItemId(0, 8, 0));
  const std::string list = LOGLINE_SET_A_LIST_SLOT(8);
  // The two entries of the one item, the set's first; the second is the
  // bought one. Their entry numbers are the store's.
  const size_t listed = run.log.find(list + LOGLINE_SET_A_LIST_ORDER(2, 0) + item + "/");
  ASSERT_NE(listed, std::string::npos) << run.log;
  const std::string pair = run.log.substr(
      listed + (list + LOGLINE_SET_A_LIST_ORDER(2, 0)).size(),
      run.log.find(LOGLINE_FRAME_NOTE, listed) - listed - (list + LOGLINE_SET_A_LIST_ORDER(2, 0)).size());
  const size_t space = pair.find(' ');
  ASSERT_NE(space, std::string::npos) << pair;
  const std::string first = pair.substr(item.size() + 1, space - item.size() - 1);
  const std::string second = pair.substr(space + 1 + item.size() + 1);
  ASSERT_NE(first, second);
  // The refused dialog changes nothing: its B brings the same list back.
  ExpectInOrder(
      run.log,
      {LOGLINE_SET_A_PANEL(11) " ", LOGLINE_SET_A_PANEL(14) " ", list + LOGLINE_SET_A_LIST_ORDER(2, 0) + pair,
       LOGLINE_SET_A_PANEL(11) " ", LOGLINE_SET_A_PANEL(14) " ",
       LOGLINE_SET_A_ITEM_ENTRY + second + LOGLINE_SET_A_EQUIPPED(8), LOGLINE_SET_A_PANEL(14) " ",
       LOGLINE_SET_A_ITEM_ENTRY + first + LOGLINE_SET_A_SOLD(8, 0), LOGLINE_SOUND_CUE_START(10009),
       list + LOGLINE_SET_A_LIST_ORDER(1, 0) + item + "/", list + LOGLINE_SET_A_LIST_ORDER(1, 1) + item + "/",
       list + LOGLINE_SET_A_LIST_ORDER(1, 2) + item + "/", LOGLINE_SET_A_PANEL(1) " "});
  const size_t refused = run.log.find(LOGLINE_SET_A_PANEL(14) " ");
  const size_t back = run.log.find(LOGLINE_SET_A_PANEL(11) " ", refused);
  ASSERT_NE(back, std::string::npos);
  const std::string during = run.log.substr(refused, back - refused);
  EXPECT_EQ(during.find("equipped"), std::string::npos) << during;
  EXPECT_EQ(during.find("sold"), std::string::npos) << during;
}

// The colour editor's log text of a preset colour: red, green and blue.
std::string PresetText(uint32_t row, uint32_t column) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X",
                unsigned(sample_data::SamplePresetColour(row, column) & 0xFFFFFFu));
  return text;
}

TEST_F(SetAItemsTest, TheEditRowPutsThePartsEntriesAndAPresetColourOnTheFighter) {
  const RunResult run = Start(scripted_roads::EditItemRoad());
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  // Every entry the list puts on the part has its packs in the sample.
  EXPECT_EQ(run.log.find(LOGLINE_FILE_NOT_READ), std::string::npos) << run.log;
  const int slot = int(sample_data::kSampleSkinCategory);
  const std::string part = LOGLINE_SET_A_INTO_PART(0) + std::to_string(slot);
  const std::string first = std::to_string(sample_data::SampleCatalogueItemId(1, slot, 0));
  const std::string second = std::to_string(sample_data::kSampleSkinLayerId);
  // The entry list's part is the sub-item's (edit mode 2).
  const std::string colour =
      LOGLINE_SET_A_COLOUR_EDIT(0) + std::to_string(slot) + LOGLINE_SET_A_COLOUR_MODE(2);
  // The panels' frames count from the new player's screens' opening again.
  const int reopened = process_support::LastWaitEnd(run.log, "set_b");
  ASSERT_GT(reopened, 0) << run.log;
  std::vector<std::string> expected;
  for (const scripted_roads::ScreenPanel& p : scripted_roads::kEditItemPanels) {
    expected.push_back(
        fmt::format(LOGLINE_SET_A_PANEL({}) LOGLINE_FRAME_NOTE "{}", p.kind, reopened + p.after));
    if (p.kind == 18 && expected.size() == 4) {
      // The list applies its first entry at once, then the second after the
      // cursor's move: the skin loses its layer and takes the second's.
      expected.push_back(LOGLINE_SET_A_ENTRY_LIST + first + part);
      expected.push_back(LOGLINE_SKIN_PAINTED_LAYERS(0, 256, 256, 0));
      expected.push_back(LOGLINE_SET_A_ENTRY_LIST + second + part);
      expected.push_back(LOGLINE_SKIN_PAINTED_LAYERS(0, 256, 256, 1));
    }
    if (p.kind == 17) {
      // The preset row shows the mode's first preset, the move the next.
      expected.push_back(colour + PresetText(2, 0) + " at frame");
      expected.push_back(colour + PresetText(2, 1) + " at frame");
    }
  }
  ExpectInOrder(run.log, expected);
}

// An owned item with two parts: its edit row opens the part menu, which
// offers the two parts; the second opens the edit mode menu, whose back
// returns to the part menu (the item has more than one part), and the
// part menu's back to the owned item menu.
TEST_F(SetAItemsTest, AnItemWithTwoPartsOpensThePartMenuAndComesBackToIt) {
  const RunResult run = Start(scripted_roads::PartMenuRoad());
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  const std::string offers = LOGLINE_SET_A_PART_MENU + std::to_string(sample_data::kSamplePartsItemSlot) +
                             LOGLINE_SET_A_PART_MENU_OFFERS +
                             std::to_string(sample_data::kSamplePartsItemParts) + " rows: 0 1 at frame ";
  // The panels' frames count from the new player's screens' opening again.
  const int reopened = process_support::LastWaitEnd(run.log, "set_b");
  ASSERT_GT(reopened, 0) << run.log;
  std::vector<std::string> expected;
  for (const scripted_roads::ScreenPanel& p : scripted_roads::kPartMenuPanels) {
    // The menu names its rows as it is made, before the panel is logged.
    if (p.kind == 16) expected.push_back(offers);
    // The second row's part is the item's part number 2, its second slot.
    if (p.kind == 15) expected.push_back(LOGLINE_SET_A_PART_MENU_TAKES(1, 1) LOGLINE_FRAME_NOTE);
    expected.push_back(LOGLINE_SET_A_PANEL() + std::to_string(p.kind) + LOGLINE_FRAME_NOTE +
                       std::to_string(reopened + p.after));
  }
  ExpectInOrder(run.log, expected);
}

}  // namespace
