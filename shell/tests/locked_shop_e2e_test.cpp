// The shops' locked goods through the program, drawn by the "xenos" GPU
// plug-in on a private X server: the new player's trunks' shop lists the
// place's two goods and its two locked items, the locked ones dimmed; A on
// a locked item opens the requirements dialog, whose lines name what the
// item needs and what the player has; neither is bought and the save keeps
// them locked. That save given the level the first one needs (no sample
// road earns levels), the next start announces the item, the shop sells
// it, the profile wears it, and a restart on the same user folder keeps it.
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
#include "engine/core/log_lines.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "engine/records/unlock_notices.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "screens/service_request.h"
#include "screens/set_b/set_b_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/save_restart.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/saved_levels.h"
#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

namespace fs = std::filesystem;
namespace sr = scripted_roads;
using process_support::ExpectInOrder;
using process_support::RunResult;
using process_support::SavedItemCopies;
using process_support::SavedItemFlags;
using process_support::SavedLevel;
using process_support::WithLevel;

constexpr int kRunTimeoutSeconds = 600;
// Frames after the shop opens, or a dialog is asked for, that its picture
// is taken (faded in).
constexpr int kSettledFrames = 60;
constexpr int kDialogFrames = 40;
// The frame the fixed clock ends the purchase road's wait for set B on, on
// the save with the first item's level (after the unlock notice, the mode
// menu and the record chooser): its pictures' frames count from it.
constexpr int kLockedBuySetBFrame = 2274;
constexpr int kRestartCloseFrame = 2000;
// The flags of a run whose arriving package's download finishes during the
// start-up (user 0 signed in online, for whom the content is listed).
const std::string kArrivalFlags = fmt::format(
    "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice --content_arrival_scan={}",
    sr::kContentArrivalScan);
constexpr int32_t kTrunks = sample_data::kSampleLockedSlot;
// Below this the whitest texel of a row is the list's own box, no name.
constexpr int kNoInk = 80;
// The level row the first locked item's level requirement (kind 3) reads.
constexpr int32_t kFirstItemLevelRow = 2;
static_assert(sample_data::kSampleLockedRequirements[0][kFirstItemLevelRow + 1] ==
              sample_data::kSampleLockedLevel);
// An item's flag bits: unlocked (the shops' offered), announced, seen.
constexpr uint8_t kUnlocked = set_b_data::kItemOffered, kAnnounced = 2, kSeen = set_b_data::kItemSeen;

std::string Text(uint32_t id) { return sample_data::SampleTextOf(id); }

// The entry index player record 0 wears in the place.
int32_t SavedWornEntry(const std::string& image, int32_t place) {
  const auto* record = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock +
                       RecordStoreSectionLayout::kPlayerRecords;
  return int32_t(LoadBE16(record + PlayerRecordLayout::kSlotEntries +
                          PlayerRecordLayout::kSlotEntrySize * size_t(place)));
}

// The requirements dialog's lines of locked item n, as the sample's texts
// make them: a ladder requirement names the ladder, a level requirement
// the level row, the level needed and the player's (`levels`, by row).
std::vector<std::string> RequirementLines(int32_t n, const std::array<int32_t, 5>& levels) {
  const std::array<uint8_t, 6>& needs = sample_data::kSampleLockedRequirements[n];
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

// The ink of the name in row `row` of the shop's list, over its texels:
// the whitest (the darkest channel of its brightest texel; a white name is
// near 255, a dimmed one well below) or the brightest (its brightest
// channel; a tinted name is bright in its own channel, a dimmed one is not).
enum class Ink { kWhitest, kBrightest };
int NameInk(const zorn::testing::RgbaImage& image, int32_t row, Ink ink = Ink::kWhitest) {
  const uint32_t left = uint32_t(sample_data::kSampleSetBMainLeft) + 40, right = left + 280;
  const uint32_t top =
      uint32_t(sample_data::kSampleSetBTop + sample_data::kSampleSetBRowHeight * float(row)) + 4;
  const uint32_t bottom = top + uint32_t(sample_data::kSampleSetBRowHeight) - 12;
  int most = 0;
  for (uint32_t y = top; y < bottom; ++y)
    for (uint32_t x = left; x < right; ++x) {
      const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
      most = std::max(
          most, int(ink == Ink::kWhitest ? std::min({p[0], p[1], p[2]}) : std::max({p[0], p[1], p[2]})));
    }
  return most;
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

class LockedShopTest : public process_support::SaveRestartFixture {
 protected:
  LockedShopTest() : SaveRestartFixture("gorvane_locked_shop") {}
};

TEST_F(LockedShopTest, ALockedItemsDialogNamesWhatItNeedsAndOnceThePlayerHasItItIsAnnouncedBoughtAndKept) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  // The road's frames on the fixed clock: set B's, and the shop's panel and
  // the dialogs' A's after it.
  const int setB = road_writer::NewPlayerScreensFrame({});  // no online identity
  const int panelFrame = setB + sr::kTrunksShopPanelAfter;
  const int dialogPresses[] = {setB + sr::kLockedDialogPresses[0], setB + sr::kLockedDialogPresses[1]};
  const int frames[] = {panelFrame + kSettledFrames, dialogPresses[0] + kDialogFrames,
                        dialogPresses[1] + kDialogFrames};
  const fs::path file = dir_ / "road.txt";
  std::ofstream(file) << sr::LockedShopRoad();
  const RunResult r = process_support::RunGame(ScreenRunOf(
      file, xvfb.display(), kRunTimeoutSeconds, fmt::format("{},{},{}", frames[0], frames[1], frames[2])));
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;

  const std::string image = process_support::SavedGameImage(UserData());
  ASSERT_FALSE(image.empty()) << r.log;
  std::array<int32_t, 5> levels{};
  for (int32_t row = 0; row < 5; ++row) levels[size_t(row)] = SavedLevel(image, row);

  // Each locked item's dialog, with its lines in order.
  std::vector<std::string> expected = {
      fmt::format(LOGLINE_SET_B_PANEL(3) LOGLINE_FRAME_NOTE "{}", panelFrame)};
  for (int32_t n = 0; n < sample_data::kSampleLockedItems; ++n) {
    std::string shown = Text(uint32_t(set_b_data::kRequirementsText));
    shown = shown.substr(0, shown.find('\n'));
    for (const std::string& line : RequirementLines(n, levels)) shown += " " + line;
    expected.push_back(fmt::format(LOGLINE_REQUEST_HUB_SAYS_START({}, {}) "{}", kServiceSpecialPanel,
                                   set_b_data::kRequirementsText, shown));
    expected.push_back(fmt::format("at frame {}", dialogPresses[n]));
  }
  expected.push_back(LOGLINE_PLAYER_DATA_SAVED);
  ExpectInOrder(r.log, expected);
  // The level the first one needs is above the player's: it stays locked.
  EXPECT_LT(levels[2], int32_t(sample_data::kSampleLockedLevel));

  // The shop lists the two goods and the two locked items, the locked
  // items' names dimmed beside the second good's (the first is under the
  // cursor); each dialog shows its text's first line and its item's lines.
  zorn::testing::RgbaImage pictures[3];
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(zorn::testing::ReadPngFile((Shots() / fmt::format("frame-{:06}.png", frames[i])).string(),
                                           &pictures[i]))
        << r.log;
  const int good = NameInk(pictures[0], 1);
  EXPECT_GT(good, 200);
  for (int32_t n = 0; n < sample_data::kSampleLockedItems; ++n) {
    const int locked = NameInk(pictures[0], sample_data::kSampleCatalogueItemsPerCell + n);
    EXPECT_GT(locked, kNoInk) << "locked item " << n << " is listed";
    EXPECT_LT(locked, good - 40) << "locked item " << n << " is dimmed";
  }
  EXPECT_LT(NameInk(pictures[0], sample_data::kSampleCatalogueItemsPerCell + sample_data::kSampleLockedItems),
            kNoInk);
  for (int32_t n = 0; n < sample_data::kSampleLockedItems; ++n)
    EXPECT_EQ(WhiteTextLines(pictures[1 + n]), 1 + int(RequirementLines(n, levels).size())) << n;

  // Neither locked item was bought, and neither is unlocked or seen.
  for (int32_t n = 0; n < sample_data::kSampleLockedItems; ++n) {
    EXPECT_TRUE(SavedItemCopies(image, kTrunks, sample_data::SampleLockedItemId(n)).empty()) << n;
    EXPECT_EQ(SavedItemFlags(image, kTrunks, sample_data::kSampleCatalogueItemsPerCell + n), 0) << n;
  }

  if (!RestartOnTheSave(kRestartCloseFrame, kRunTimeoutSeconds)) return;
  EXPECT_EQ(process_support::SavedGameImage(UserData()), image);

  // The player has the first item's level now: the next start announces
  // it, the shop offers it (its name no longer dimmed as the second's is),
  // it is bought at its price and worn, and the save keeps it.
  const fs::path save = process_support::SavedGameFile(UserData());
  ASSERT_FALSE(save.empty());
  const std::vector<uint8_t> progressed =
      WithLevel(image, kFirstItemLevelRow, sample_data::kSampleLockedLevel);
  std::ofstream(save, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(progressed.data()), std::streamsize(progressed.size()));
  // The shop's picture, picked before the run: set B's wait ends on
  // kLockedBuySetBFrame on the fixed clock (checked below).
  const int shopFrame = kLockedBuySetBFrame + sr::kLockedBuyShopPanelAfter + kSettledFrames;
  const fs::path buyFile = dir_ / "buy.txt";
  std::ofstream(buyFile) << sr::LockedBuyRoad();
  process_support::GameRun buy =
      ScreenRunOf(buyFile, xvfb.display(), kRunTimeoutSeconds, std::to_string(shopFrame));
  buy.logFile = dir_ / "buy.log";
  const RunResult b = process_support::RunGame(buy);
  ASSERT_EQ(b.exitCode, 0) << b.log;
  EXPECT_EQ(b.log.find(LOGLINE_LOG_ERROR), std::string::npos) << b.log;
  const std::string first = Text(sample_data::kSampleLockedItemNameTexts);
  const std::string price =
      std::to_string(sample_data::SampleItemPrice(kTrunks, sample_data::kSampleCatalogueItemsPerCell));
  const int buySetB = process_support::LastWaitEnd(b.log, "set_b");
  ASSERT_EQ(buySetB, kLockedBuySetBFrame) << b.log;
  ExpectInOrder(
      b.log,
      {fmt::format(LOGLINE_REQUEST_HUB_SAYS_START({}, {}), kUnlockNoticeKind, kItemUnlockNoticeTextId), first,
       LOGLINE_FRONT_END_STEP(9),
       fmt::format(LOGLINE_SET_B_PANEL(3) LOGLINE_FRAME_NOTE "{}", buySetB + sr::kLockedBuyShopPanelAfter),
       fmt::format("text {} \"BUY {}?", set_b_data::kBuyText, first), fmt::format("PRICE {}", price),
       fmt::format(LOGLINE_SOUND_CUE_START({}), set_b_data::kTradeCue),
       fmt::format(LOGLINE_SET_A_SLOT_LISTS({}, 1, {}), kTrunks, sample_data::SampleLockedItemId(0)),
       fmt::format(LOGLINE_SOUND_CUE_START({}), set_b_data::kEquipCue), LOGLINE_PLAYER_DATA_SAVED});
  zorn::testing::RgbaImage shop;
  ASSERT_TRUE(
      zorn::testing::ReadPngFile((Shots() / fmt::format("frame-{:06}.png", shopFrame)).string(), &shop));
  EXPECT_GT(NameInk(shop, sample_data::kSampleCatalogueItemsPerCell, Ink::kBrightest),
            NameInk(shop, sample_data::kSampleCatalogueItemsPerCell + 1, Ink::kBrightest) + 40);

  const std::string bought = process_support::SavedGameImage(UserData());
  ASSERT_FALSE(bought.empty());
  const std::vector<int32_t> copies = SavedItemCopies(bought, kTrunks, sample_data::SampleLockedItemId(0));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(SavedWornEntry(bought, kTrunks), copies[0]);
  EXPECT_EQ(SavedLevel(bought, kFirstItemLevelRow), sample_data::kSampleLockedLevel);
  // Unlocked, announced and seen; the second still locked and unowned.
  EXPECT_EQ(SavedItemFlags(bought, kTrunks, sample_data::kSampleCatalogueItemsPerCell),
            kUnlocked | kAnnounced | kSeen);
  EXPECT_EQ(SavedItemFlags(bought, kTrunks, sample_data::kSampleCatalogueItemsPerCell + 1), 0);
  EXPECT_TRUE(SavedItemCopies(bought, kTrunks, sample_data::SampleLockedItemId(1)).empty());

  if (!RestartOnTheSave(kRestartCloseFrame, kRunTimeoutSeconds)) return;
  EXPECT_EQ(process_support::SavedGameImage(UserData()), bought);
}

// Downloaded content unlocking one of them: with the arriving package's
// download finished during the start-up (its catalog makes the first
// locked item available and only lists the second), the new player's
// trunks' shop draws the first locked item's name as bright as a good's
// and the second's still dimmed.
TEST_F(LockedShopTest, ADownloadedPackageLightsTheItemItUnlocksInTheShop) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const int panelFrame = road_writer::NewPlayerScreensFrame(kArrivalFlags) + sr::kTrunksShopPanelAfter;
  const int shopFrame = panelFrame + kSettledFrames;
  const fs::path file = dir_ / "content_shop.txt";
  std::ofstream(file) << road_writer::AnchoredToWaits(sr::ContentShopRoad(), kArrivalFlags);
  process_support::GameRun run =
      ScreenRunOf(file, xvfb.display(), kRunTimeoutSeconds, std::to_string(shopFrame));
  run.flags = process_support::Words(kArrivalFlags);
  const RunResult r = process_support::RunGame(run);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  ExpectInOrder(r.log,
                {fmt::format(LOGLINE_CONTENT_DOWNLOAD_FINISHED({}), sample_data::kSampleArrivingPackage),
                 fmt::format(LOGLINE_SET_B_PANEL(3) LOGLINE_FRAME_NOTE "{}", panelFrame)});
  zorn::testing::RgbaImage shop;
  ASSERT_TRUE(
      zorn::testing::ReadPngFile((Shots() / fmt::format("frame-{:06}.png", shopFrame)).string(), &shop))
      << r.log;
  const int good = NameInk(shop, 1);
  const int offered = NameInk(shop, sample_data::kSampleCatalogueItemsPerCell);
  const int listed = NameInk(shop, sample_data::kSampleCatalogueItemsPerCell + 1);
  EXPECT_GT(good, 200);
  EXPECT_GT(offered, good - 40) << "the unlocked item is drawn as a good";
  EXPECT_GT(listed, kNoInk) << "the listed item is in the list";
  EXPECT_LT(listed, good - 40) << "the listed item is still dimmed";
}

}  // namespace
