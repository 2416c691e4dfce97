// The shops' locked goods through the program, drawn by the "xenos" GPU
// plug-in on a private X server: the new player's trunks' shop lists the
// place's two goods and its two locked items, the locked ones dimmed; A on
// a locked item opens the requirements dialog, whose lines name what the
// item needs and what the player has; neither is bought, the save keeps
// them locked and unowned, and a restart on the same user folder loads that
// save and keeps it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "flow/manager/save_image.h"
#include "flow/service_request.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"
#include "ui/screen_set_b/set_b_data.h"

namespace {

namespace fs = std::filesystem;
namespace sd = sample_data;
namespace sr = scripted_roads;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 600;
// Frames after the shop opens, or a dialog is asked for, that its picture
// is taken (faded in).
constexpr int kSettledFrames = 60;
constexpr int kDialogFrames = 40;
constexpr int kRestartCloseFrame = 2000;
constexpr uint16_t kFreeMark = 0xFFFF;
constexpr int32_t kTrunks = sd::kSampleLockedSlot;
// Below this the whitest texel of a row is the list's own box, no name.
constexpr int kNoInk = 80;

std::string Text(uint32_t id) { return sd::SampleTextOf(id); }

// The player's level in level row `row` of the saved image (the progress
// the level requirements are measured against).
int32_t SavedLevel(const std::string& image, int32_t row) {
  const auto* base = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kSection1 +
                     RecordStoreSectionLayout::kBase;
  return int32_t(LoadBE32(base + RecordStoreInitLayout::kLevelRows +
                          size_t(row) * RecordStoreInitLayout::kLevelRowSize + 4));
}

// The saved flag byte of item `index` (its place in the slot's list) of
// the slot.
uint8_t SavedItemFlags(const std::string& image, int32_t slot, int32_t index) {
  return uint8_t(image[SaveImageLayout::kSection2 + RecordStaticsLayout::kItemFlags +
                       size_t(slot - 1) * RecordStaticsLayout::kItemFlagsPerSlot + size_t(index)]);
}

// The owned entries of (slot, item) in the saved image.
int32_t SavedCopies(const std::string& image, int32_t slot, uint16_t item) {
  const auto* base = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kSection1 +
                     RecordStoreSectionLayout::kBase;
  int32_t copies = 0;
  for (int32_t i = 0; i < RecordStoreInitLayout::kItemEntryCount; ++i) {
    const uint8_t* e =
        base + RecordStoreInitLayout::kItemEntries + size_t(i) * RecordStoreInitLayout::kItemEntrySize;
    if (LoadBE16(e) != kFreeMark && LoadBE16(e) == slot && LoadBE16(e + 2) == item) ++copies;
  }
  return copies;
}

// The requirements dialog's lines of locked item n, as the sample's texts
// make them: a ladder requirement names the ladder, a level requirement
// the level row, the level needed and the player's (`levels`, by row).
std::vector<std::string> RequirementLines(int32_t n, const std::array<int32_t, 5>& levels) {
  const std::array<uint8_t, 6>& needs = sd::kSampleLockedRequirements[n];
  std::vector<std::string> lines;
  if (needs[0] != 0) {
    std::string line = Text(uint32_t(set_b_data::kRequirementLevelFormat));
    line.replace(line.find("%s"), 2, Text(uint32_t(set_b_data::kRequirementLevelFormat + needs[0])));
    lines.push_back(line);
  }
  for (int32_t j = 1; j < set_b_data::kRequirements; ++j) {
    if (needs[size_t(j)] <= 1) continue;
    std::string line = Text(uint32_t(set_b_data::kCountMessageText));
    const std::string values[3] = {Text(uint32_t(set_b_data::kRequirementLineText + j)),
                                   std::to_string(needs[size_t(j)]), std::to_string(levels[size_t(j - 1)])};
    for (int k = 0; k < 3; ++k) {
      const std::string mark = set_b_data::kCountMessagePlaceholders[k];
      line.replace(line.find(mark), mark.size(), values[k]);
    }
    lines.push_back(line);
  }
  return lines;
}

// The whitest ink of the name in row `row` of the shop's list: the
// darkest channel of its brightest texel (a white name is near 255, a
// dimmed one well below).
int WhitestNameInk(const zorn::testing::RgbaImage& image, int32_t row) {
  const uint32_t left = uint32_t(sd::kSampleSetBMainLeft) + 40, right = left + 280;
  const uint32_t top = uint32_t(sd::kSampleSetBTop + sd::kSampleSetBRowHeight * float(row)) + 4;
  const uint32_t bottom = top + uint32_t(sd::kSampleSetBRowHeight) - 12;
  int whitest = 0;
  for (uint32_t y = top; y < bottom; ++y)
    for (uint32_t x = left; x < right; ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
      whitest = std::max(whitest, int(std::min({p[0], p[1], p[2]})));
    }
  return whitest;
}

// The lines of white text on the picture: bands of pixel rows that hold a
// white texel, apart from each other.
int WhiteTextLines(const zorn::testing::RgbaImage& image) {
  int lines = 0;
  bool inLine = false;
  for (uint32_t y = 0; y < image.height; ++y) {
    bool white = false;
    for (uint32_t x = 0; x < image.width && !white; ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
      white = std::min({p[0], p[1], p[2]}) > 200;
    }
    if (white && !inLine) ++lines;
    inLine = white;
  }
  return lines;
}

class LockedShopTest : public process_support::GameRunFixture {
 protected:
  LockedShopTest() : GameRunFixture("gorvane_locked_shop") {}

  bool RestartOnTheSave() const {
    std::string restart;
    sr::AppendTitlePresses(&restart);
    sr::AppendLoadedBoxPress(&restart);
    sr::AppendClose(&restart, kRestartCloseFrame);
    const fs::path restartScript = dir_ / "restart.txt";
    std::ofstream(restartScript) << restart;
    process_support::GameRun second = RunOf(restartScript, dir_ / "restart.log", kRunTimeoutSeconds);
    second.userData = UserData();
    second.flags = {"--log_level=debug"};
    const RunResult again = process_support::RunGame(second);
    EXPECT_EQ(again.exitCode, 0) << again.log;
    if (again.exitCode != 0) return false;
    EXPECT_EQ(again.log.find("[error]"), std::string::npos) << again.log;
    ExpectInOrder(again.log, {"saved game: player record 0 ", "\" is in use", "front end: step 8"});
    return true;
  }
};

TEST_F(LockedShopTest, ALockedItemsRequirementsDialogNamesWhatItNeedsAndTheSaveKeepsItLocked) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const int frames[] = {sr::kLockedShopPanelFrame + kSettledFrames,
                        sr::kLockedDialogPresses[0] + kDialogFrames,
                        sr::kLockedDialogPresses[1] + kDialogFrames};
  const fs::path file = dir_ / "road.txt";
  std::ofstream(file) << sr::LockedShopRoad();
  const RunResult r = process_support::RunGame(ScreenRunOf(
      file, xvfb.display(), kRunTimeoutSeconds, fmt::format("{},{},{}", frames[0], frames[1], frames[2])));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;

  const std::string image = process_support::SavedGameImage(UserData());
  ASSERT_FALSE(image.empty()) << r.log;
  std::array<int32_t, 5> levels{};
  for (int32_t row = 0; row < 5; ++row) levels[size_t(row)] = SavedLevel(image, row);

  // Each locked item's dialog, with its lines in order.
  std::vector<std::string> expected = {
      fmt::format("screen set B: panel kind 3 at frame {}", sr::kLockedShopPanelFrame)};
  for (int32_t n = 0; n < sd::kSampleLockedItems; ++n) {
    std::string shown = Text(uint32_t(set_b_data::kRequirementsText));
    shown = shown.substr(0, shown.find('\n'));
    for (const std::string& line : RequirementLines(n, levels)) shown += " " + line;
    expected.push_back(fmt::format("request hub: kind {} text {} \"{}", kServiceSpecialPanel,
                                   set_b_data::kRequirementsText, shown));
    expected.push_back(fmt::format("at frame {}", sr::kLockedDialogPresses[n]));
  }
  expected.push_back("player data flow: the player's data were saved");
  ExpectInOrder(r.log, expected);
  // The level the first one needs is above the player's: it stays locked.
  EXPECT_LT(levels[2], int32_t(sd::kSampleLockedLevel));

  // The shop lists the two goods and the two locked items, the locked
  // items' names dimmed beside the second good's (the first is under the
  // cursor); each dialog shows its text's first line and its item's lines.
  zorn::testing::RgbaImage pictures[3];
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(zorn::testing::ReadPngFile((Shots() / fmt::format("frame-{:06}.png", frames[i])).string(),
                                           &pictures[i]))
        << r.log;
  const int good = WhitestNameInk(pictures[0], 1);
  EXPECT_GT(good, 200);
  for (int32_t n = 0; n < sd::kSampleLockedItems; ++n) {
    const int locked = WhitestNameInk(pictures[0], sd::kSampleCatalogueItemsPerCell + n);
    EXPECT_GT(locked, kNoInk) << "locked item " << n << " is listed";
    EXPECT_LT(locked, good - 40) << "locked item " << n << " is dimmed";
  }
  EXPECT_LT(WhitestNameInk(pictures[0], sd::kSampleCatalogueItemsPerCell + sd::kSampleLockedItems), kNoInk);
  for (int32_t n = 0; n < sd::kSampleLockedItems; ++n)
    EXPECT_EQ(WhiteTextLines(pictures[1 + n]), 1 + int(RequirementLines(n, levels).size())) << n;

  // Neither locked item was bought, and neither is unlocked or seen.
  for (int32_t n = 0; n < sd::kSampleLockedItems; ++n) {
    EXPECT_EQ(SavedCopies(image, kTrunks, sd::SampleLockedItemId(n)), 0) << n;
    EXPECT_EQ(SavedItemFlags(image, kTrunks, sd::kSampleCatalogueItemsPerCell + n), 0) << n;
  }

  if (!RestartOnTheSave()) return;
  EXPECT_EQ(process_support::SavedGameImage(UserData()), image);
}

}  // namespace
