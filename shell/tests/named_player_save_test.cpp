// Naming the player saves: the real program names the new player on the
// profile menu's keyboard, backs out of the menus and is closed before any
// match; the next start on the same user folder loads the name (the save's
// records hold it as typed, the front end skips the new player's screens).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/records/item_inventory.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "engine/records/state_records.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "screens/set_a/set_a_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace fs = std::filesystem;
using process_support::ExpectInOrder;
using process_support::RunResult;
using scripted_roads::ScriptPress;

// A run that takes longer is stuck (the shell's timeout ends it with 124).
constexpr int kRunTimeoutSeconds = 300;
// Frames between the presses on the keyboard, as on the named road.
constexpr int kKeyPressEvery = 50;
// The first press on the keyboard, after it opened: the named road's (from
// the new player's screens' taking presses, as all of this road's presses).
constexpr int kFirstKeyPress = scripted_roads::kNamingPresses[6].frame;
// After the keyboard took the name: the profile menu, then the slot menu
// are left (each B), and the run waits past the save's notices and boxes
// for the front end's mode menu and is closed a little after it, before
// any match.
constexpr int kBackOutAfterDone = 100;
constexpr int kCloseAfterModeMenu = 200;
// The run's log names the wait's end.
constexpr const char* kModeMenuWaited = "waited for mode_menu until frame ";
// The second start: the title, the load and its box, the front end.
constexpr int kRestartCloseFrame = 2000;

// The keys that type a name on the keyboard's grid (the cursor starts on
// the top row's first key, "1"; the row below starts Q W E), then the ones
// that reach the top row's right end, which takes the name.
struct TypedName {
  const char* name;
  std::vector<const char*> keys;
};

const TypedName kTypedNames[] = {
    {"QW", {"DOWN", "A", "RIGHT", "A", "UP", "LEFT", "LEFT", "A"}},
    {"QWE", {"DOWN", "A", "RIGHT", "A", "RIGHT", "A", "UP", "LEFT", "LEFT", "LEFT", "A"}},
    {"Q1", {"DOWN", "A", "UP", "A", "LEFT", "A"}},
};

void PrintTo(const TypedName& t, std::ostream* os) { *os << t.name; }

// From the title through the start-up's boxes and the new player's screens
// to the profile menu's keyboard, the name typed, then back out of the
// menus; closed before any match. With `reopen`, the profile menu is opened
// again from the slot menu (its cursor is still on the profile's row)
// before both menus are left.
std::string NamingScript(const TypedName& typed, bool reopen = false) {
  std::string script;
  scripted_roads::AppendTitlePresses(&script);
  scripted_roads::AppendFirstStartBoxPresses(&script);
  scripted_roads::AppendWait(&script, scripted_roads::kSetBWait);
  const auto press = [&script](int frame, const char* button) {
    script += "+" + std::to_string(frame) + " 0 " + button + "\n+" +
              std::to_string(frame + scripted_roads::kPressHoldFrames) + " 0\n";
  };
  // The named road's presses up to the keyboard (the new player's screens
  // left, the profile menu and its keyboard opened).
  for (const ScriptPress& p : scripted_roads::kNamingPresses)
    if (p.frame < kFirstKeyPress) press(p.frame, p.button);
  int frame = kFirstKeyPress;
  for (const char* key : typed.keys) {
    press(frame, key);
    frame += kKeyPressEvery;
  }
  const int firstBack = frame - kKeyPressEvery + kBackOutAfterDone;
  std::vector<ScriptPress> back = {{firstBack, "B"}};
  if (reopen) back.push_back({firstBack + kBackOutAfterDone, "A"});
  if (reopen) back.push_back({firstBack + 2 * kBackOutAfterDone, "B"});
  back.push_back({back.back().frame + kBackOutAfterDone, "B"});
  for (const ScriptPress& p : back) press(p.frame, p.button);
  scripted_roads::AppendWait(&script, scripted_roads::kModeMenuWait);
  scripted_roads::AppendCloseAfterWait(&script, kCloseAfterModeMenu);
  return script;
}

// The second start: the title and A on the box that tells the saved game
// was loaded.
std::string RestartScript() {
  std::string script;
  scripted_roads::AppendTitlePresses(&script);
  scripted_roads::AppendLoadedBoxPress(&script);
  scripted_roads::AppendClose(&script, kRestartCloseFrame);
  return script;
}

class NamedPlayerSaveTest : public process_support::GameRunFixture,
                            public ::testing::WithParamInterface<TypedName> {
 protected:
  NamedPlayerSaveTest() : GameRunFixture("named_save") {}

  RunResult Start(const std::string& script, const std::string& name) {
    return RunNamedScript(script, name, kRunTimeoutSeconds);
  }

  // The saved image (empty when there is none of the right size).
  std::string SavedImage() const { return process_support::SavedGameImage(UserData()); }

  // Player record 0's whole name field in the saved image.
  static std::string SavedNameField(const std::string& image) {
    return image.substr(SaveImageLayout::kStoreBlock + RecordStoreSectionLayout::kPlayerRecords +
                            PlayerRecordLayout::kInUseByte,
                        IdRecordLayout::kNameSize);
  }
};

// The name typed is saved when the player backs out of the menus, with no
// match played: the saved image holds it as typed and nothing after it (no
// letter of another name), player record 0's state record passes the load's
// check, and the next start loads it and leaves out the new player's
// screens.
TEST_P(NamedPlayerSaveTest, BackingOutOfTheMenusSavesTheNameAsTyped) {
  const TypedName& typed = GetParam();
  const RunResult first = Start(NamingScript(typed), "first");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const std::string named = fmt::format(LOGLINE_PLAYER_RECORD_NAMED(0, {}), typed.name);
  // The save let the front end on to its mode menu.
  ExpectInOrder(first.log, {named, LOGLINE_PLAYER_DATA_SAVED, kModeMenuWaited});
  // No match was played.
  EXPECT_TRUE(state_records::Of(first.state, state_records::kind::kRecord).empty())
      << state_records::Text(first.state);

  const std::string image = SavedImage();
  ASSERT_FALSE(image.empty());
  const std::string field = SavedNameField(image);
  EXPECT_EQ(field, std::string(typed.name) + std::string(field.size() - std::strlen(typed.name), '\0'));
  const auto* state = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock +
                      RecordStoreSectionLayout::kStateRecords;
  EXPECT_NE(CheckPlayerStateRecord(state), 0);

  const RunResult second = Start(RestartScript(), "second");
  EXPECT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(second.log.find(LOGLINE_LOG_ERROR), std::string::npos) << second.log;
  ExpectInOrder(second.log, {fmt::format(LOGLINE_SAVED_RECORD_IN_USE(0, {}), typed.name),
                             LOGLINE_STARTUP_FLOW_ENDED(6, 1), LOGLINE_FRONT_END_STEP(8)});
  const size_t newPlayer = second.log.find(LOGLINE_FRONT_END_STEP(7));
  EXPECT_TRUE(newPlayer == std::string::npos || newPlayer > second.log.find(LOGLINE_FRONT_END_STEP(8)))
      << second.log;
  // The second start saved nothing over it.
  EXPECT_EQ(SavedImage(), image);
}

// The name typed, then the profile menu opened again before the new
// player's record is in use: the menu puts the default name of player
// record 0 (a text of the game data) in place of the typed one, shows it,
// and backing out of the menus saves it.
class ReopenedProfileTest : public NamedPlayerSaveTest {};

TEST_F(ReopenedProfileTest, ReopeningTheProfileMenuOfANewPlayerPutsTheDefaultName) {
  const RunResult run = Start(NamingScript(kTypedNames[2], true), "reopened");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string defaultName = sample_data::SampleTextOf(uint32_t(set_a_data::kDefaultPlayerNames));
  ASSERT_FALSE(defaultName.empty());
  // The profile menu twice, the slot menu between.
  ExpectInOrder(run.log, {LOGLINE_SET_A_PANEL(19), LOGLINE_SET_A_PANEL(1) " ", LOGLINE_SET_A_PANEL(19),
                          fmt::format(LOGLINE_PLAYER_RECORD_NAMED(0, {}), defaultName),
                          LOGLINE_PLAYER_DATA_SAVED, kModeMenuWaited});
  EXPECT_EQ(run.log.find(LOGLINE_PLAYER_RECORD_NAMED(0, Q1)), std::string::npos) << run.log;
  const std::string image = SavedImage();
  ASSERT_FALSE(image.empty());
  const std::string field = SavedNameField(image);
  EXPECT_EQ(field, defaultName + std::string(field.size() - defaultName.size(), '\0'));
}

INSTANTIATE_TEST_SUITE_P(Names, NamedPlayerSaveTest, ::testing::ValuesIn(kTypedNames),
                         [](const ::testing::TestParamInfo<TypedName>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// The player buys the starting item set on the new player's screens, then
// is saved from the profile's screens: the save's owned items are the set's,
// one per slot the set names, with the set's item ids.
class BoughtSetSaveTest : public NamedPlayerSaveTest {};

TEST_F(BoughtSetSaveTest, BuyingTheStartingSetPutsItsItemsInTheSave) {
  std::string script = scripted_roads::BoughtStartingSetRoad();
  // Closed soon after the mode menu the save leads to takes presses.
  scripted_roads::AppendCloseAfterWait(&script, 75);
  const RunResult run = Start(script, "bought");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(run.log.find(LOGLINE_LOG_ERROR), std::string::npos) << run.log;
  ExpectInOrder(run.log, {LOGLINE_SET_B_PANEL(15), LOGLINE_SET_B_COMMAND(15), LOGLINE_SET_B_PANEL(15),
                          LOGLINE_SET_A_PANEL(19), LOGLINE_PLAYER_DATA_SAVED});
  const std::string image = SavedImage();
  ASSERT_FALSE(image.empty());
  std::vector<std::pair<uint16_t, uint16_t>> owned;
  const auto* entries = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock +
                        RecordStoreSectionLayout::kBase + RecordStoreInitLayout::kItemEntries;
  for (int32_t i = 0; i < RecordStoreInitLayout::kItemEntryCount; ++i) {
    const uint8_t* e = entries + size_t(i) * RecordStoreInitLayout::kItemEntrySize;
    if (LoadBE16(e) != kInventoryFreeMark) owned.emplace_back(LoadBE16(e), LoadBE16(e + 2));
  }
  const fixtures::GameDataPresetRow set = sample_data::SampleItemSets().front();
  std::vector<std::pair<uint16_t, uint16_t>> expected;
  for (const fixtures::GameDataPresetMemberRow& m : set.members) expected.emplace_back(m.slot, m.itemId);
  EXPECT_EQ(owned, expected);
}

}  // namespace
