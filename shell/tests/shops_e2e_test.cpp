// The shops through the program, drawn by the "xenos" GPU plug-in on a
// private X server: after the starting set, the new player's gloves' shop
// lists the place's two items, the free one is bought twice and the dearer
// one refused for want of money; the gloves' sell list lists the two bought
// copies and one fewer after a sale; the profile's list of the place shows
// the set's copy and the one kept, which is equipped, and its glow drawn
// through the four-texture pass; leaving the menus
// saves it all, and a restart on the same user folder loads that save and
// keeps it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/log_lines.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/record_store_init.h"
#include "runtime/host/tests/golden_image.h"
#include "runtime/host/tests/xvfb_session.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/save_image.h"
#include "screens/set_b/set_b_data.h"
#include "shell/tests/game_run_fixture.h"
#include "shell/tests/picture_colours.h"
#include "shell/tests/save_restart.h"
#include "shell/tests/saved_image.h"
#include "shell/tests/scripted_roads.h"
#include "tools/sample_data/front_end_looks.h"
#include "tools/sample_data/sample_data.h"

namespace {

namespace fs = std::filesystem;
namespace sr = scripted_roads;
using process_support::ExpectInOrder;
using process_support::RunResult;

constexpr int kRunTimeoutSeconds = 600;
// Frames after a list opens that its picture is taken (it has faded in).
constexpr int kSettledFrames = 60;
// The sell list's picture after the sale's press (the list rebuilt).
constexpr int kAfterSaleFrames = 60;
// A drawn colour may be a few levels off the one its pictures make.
constexpr int kColourTolerance = 8;
// The second start: the title, the load and its box, the front end.
constexpr int kRestartCloseFrame = 2000;
constexpr uint16_t kFreeMark = 0xFFFF;
// A new player has no money.
constexpr int32_t kNewPlayerMoney = 0;
// What the sample's gloves are: the fighter's place, its first (free) item.
constexpr int32_t kGloves = sample_data::kSampleFighterCategory;
const uint16_t kFreeGloves = sample_data::SampleCatalogueItemId(0, kGloves, 0);

// The rows a set B item list shows: a row is drawn where its look differs
// from the box behind the list's last row (never filled on this road), at
// a point of the row's right half that no text reaches.
int ShownListRows(const zorn::testing::RgbaImage& image) {
  const uint32_t x = uint32_t(sample_data::kSampleSetBMainLeft + sample_data::kSampleSetBColumnWidth);
  auto at = [&](int32_t row) {
    const uint32_t y =
        uint32_t(sample_data::kSampleSetBTop + sample_data::kSampleSetBRowHeight * float(row)) + 3;
    const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
    return std::vector<uint8_t>(p, p + 3);
  };
  const std::vector<uint8_t> box = at(set_b_data::kListRows - 1);
  int shown = 0;
  for (int32_t row = 0; row < set_b_data::kListRows - 1; ++row)
    if (at(row) != box) ++shown;
  return shown;
}

// The owned entries of a category in the saved image, and the entry index
// player record 0 wears there.
struct SavedPlace {
  std::vector<int32_t> entries;  // indices of the owned item's entries
  int32_t owned = 0;             // every owned entry
  int32_t balance = -1;
  int32_t worn = -1;
};
SavedPlace SavedPlaceOf(const std::string& image, int32_t category, uint16_t item) {
  SavedPlace place;
  const auto* base = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock +
                     RecordStoreSectionLayout::kBase;
  place.balance = int32_t(LoadBE32(base + RecordStoreInitLayout::kBalance));
  for (int32_t i = 0; i < RecordStoreInitLayout::kItemEntryCount; ++i) {
    const uint8_t* e =
        base + RecordStoreInitLayout::kItemEntries + size_t(i) * RecordStoreInitLayout::kItemEntrySize;
    if (LoadBE16(e) == kFreeMark) continue;
    ++place.owned;
    if (LoadBE16(e) == category && LoadBE16(e + 2) == item) place.entries.push_back(i);
  }
  const auto* record = reinterpret_cast<const uint8_t*>(image.data()) + SaveImageLayout::kStoreBlock +
                       RecordStoreSectionLayout::kPlayerRecords;
  place.worn = int32_t(LoadBE16(record + PlayerRecordLayout::kSlotEntries +
                                PlayerRecordLayout::kSlotEntrySize * size_t(category)));
  return place;
}

class ShopsTest : public process_support::SaveRestartFixture {
 protected:
  ShopsTest() : SaveRestartFixture("gorvane_shops") {}

  // The road `script` drawn on `display`, taking the pictures of
  // `shotFrames` ("N,M,..."; none when empty): it ends by itself with no
  // error.
  void RunOnScreen(const std::string& script, const std::string& display, const std::string& shotFrames,
                   RunResult* result) const {
    const fs::path file = dir_ / "road.txt";
    std::ofstream(file) << script;
    *result = process_support::RunGame(ScreenRunOf(file, display, kRunTimeoutSeconds, shotFrames));
    ASSERT_EQ(result->exitCode, 0) << result->log;
    EXPECT_EQ(result->log.find(LOGLINE_LOG_ERROR), std::string::npos) << result->log;
  }

  // The saved image (empty when there is none of the right size).
  std::string SavedImage() const { return process_support::SavedGameImage(UserData()); }

  // Where the shop road's waits for the new player's screens' opening again
  // and for the profile's screens after set B's save end, from a run of the
  // road without a screen up to the second (a folder of its own): the
  // frames its panels count from, for the pictures taken before the drawn
  // run's end.
  struct ShopRoadWaits {
    int setB = -1;
    int setA = -1;
  };
  ShopRoadWaits ShopRoadWaitEnds() const {
    std::string script = sr::ShopRoadScript();
    const std::string setA = std::string(sr::kSetAWait) + "\n";
    script = script.substr(0, script.find(setA) + setA.size());
    scripted_roads::AppendCloseAfterWait(&script, 1);
    const fs::path file = dir_ / "waits.txt";
    std::ofstream(file) << script;
    process_support::GameRun run =
        DebugRunOf(file, dir_ / "waits.log", dir_ / "waits_user", kRunTimeoutSeconds);
    const RunResult r = process_support::RunGame(run);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    return {process_support::LastWaitEnd(r.log, "set_b"), process_support::LastWaitEnd(r.log, "set_a")};
  }
};

// The menu opens on the way to the sell list: pictures every few frames
// before the sell list opens, the menu's the first one after it settled.
constexpr int kOwnedMenuShotEvery = 10, kOwnedMenuShotWindow = 200;
std::string OwnedMenuShotFrames(int sellFrame) {
  return process_support::FramesEvery(sellFrame - kOwnedMenuShotWindow, kOwnedMenuShotEvery, sellFrame);
}

// The owned items' category menu of set B (the entry menu's second
// category row) shows its six rows in its own box, each lit behind its
// label, and nothing of the item lists beside it.
void ExpectTheOwnedItemsMenuShowsItsRowsClearOfTheLists(const RunResult& r, const fs::path& shots,
                                                        int sellFrame) {
  const std::string opens =
      fmt::format(LOGLINE_SET_B_PANEL({}) LOGLINE_FRAME_NOTE, set_b_data::kOwnedMenuKind);
  const size_t at = r.log.find(opens);
  ASSERT_NE(at, std::string::npos) << r.log;
  const int opened = std::atoi(r.log.c_str() + at + opens.size());
  const int first = sellFrame - kOwnedMenuShotWindow;
  ASSERT_GE(opened, first) << r.log;
  const int shot = first + (opened + kSettledFrames - first + kOwnedMenuShotEvery - 1) / kOwnedMenuShotEvery *
                               kOwnedMenuShotEvery;
  ASSERT_LT(shot, sellFrame) << r.log;
  zorn::testing::RgbaImage image;
  ASSERT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", shot)).string(), &image));

  auto rgb = [](fixtures::SceneColour c) {
    auto channel = [](float v) { return int(v * 255.0f + 0.5f); };
    return std::array<int, 3>{channel(c.r), channel(c.g), channel(c.b)};
  };
  auto near = [&](uint32_t x, uint32_t y, std::array<int, 3> c) {
    const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
    for (int k = 0; k < 3; ++k)
      if (std::abs(int(p[k]) - c[k]) > 2) return false;
    return true;
  };
  const auto row = rgb(sample_data::looks::kRow), ink = rgb(sample_data::looks::kInk);
  const auto panel = rgb(sample_data::looks::kPanel), lit = rgb(sample_data::looks::kRowSelected);
  const uint32_t left = uint32_t(sample_data::kSampleSetBMainLeft);
  const uint32_t width = uint32_t(sample_data::kSampleSetBColumnWidth);
  // The inner band of row i (clear of the gap between rows).
  const uint32_t band = uint32_t(sample_data::kSampleSetBRowHeight) / 2;
  auto rowTop = [&](int32_t i) {
    return uint32_t(sample_data::kSampleSetBTop + sample_data::kSampleSetBRowHeight * float(i)) + band / 4;
  };
  struct Count {
    size_t row = 0, ink = 0;
  };
  auto countRow = [&](int32_t i) {
    Count n;
    for (uint32_t y = rowTop(i); y < rowTop(i) + band; ++y)
      for (uint32_t x = left; x < left + width; ++x) {
        n.row += near(x, y, row) ? 1 : 0;
        n.ink += near(x, y, ink) ? 1 : 0;
      }
    return n;
  };
  const size_t area = size_t(band) * width;
  int offCursor = 0;
  for (int32_t i = 0; i < set_b_data::kOwnedMenu.mainCount; ++i) {
    const Count n = countRow(i);
    // Every row carries its label's ink; all but the cursor's are in the
    // row look, the cursor's is lit.
    EXPECT_GT(n.ink, size_t(band)) << "row " << i << " of frame " << shot;
    if (n.row > area / 2) ++offCursor;
  }
  EXPECT_EQ(offCursor, set_b_data::kOwnedMenu.mainCount - 1) << "frame " << shot;
  // Below the last row no row is drawn.
  EXPECT_LT(countRow(set_b_data::kOwnedMenu.mainCount + 1).row, area / 10) << "frame " << shot;
  // Beside the menu's column, where the lists' rows and boxes reach, the
  // lists draw nothing.
  size_t beside = 0;
  const uint32_t from = left + width + 40, to = from + 120;
  for (int32_t i = 0; i < set_b_data::kOwnedMenu.mainCount; ++i)
    for (uint32_t y = rowTop(i); y < rowTop(i) + band; ++y)
      for (uint32_t x = from; x < to; ++x)
        beside += near(x, y, row) || near(x, y, panel) || near(x, y, lit) ? 1 : 0;
  EXPECT_EQ(beside, 0u) << "frame " << shot;
}

// The profile's place list shows its glow, an entry of set A's special
// binding, which the set's scene has all four pictures of: the four-texture
// pass fills the glow's rectangle, centred on its place, with the first
// picture's red, the second's green and the third's blue, tinted by the
// fourth; none of the four shows alone.
void ExpectTheGlowShowsItsFourPictures(const fs::path& shots, int frame, const std::string& log) {
  zorn::testing::RgbaImage image;
  ASSERT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frame)).string(), &image))
      << log;
  auto channel = [](int k, int shift) { return int(sample_data::kSampleSetAGlowColours[k] >> shift & 0xFF); };
  auto tinted = [&](int k, int shift) {
    return int(std::lround(channel(k, shift) * channel(3, shift) / 255.0));
  };
  const int glow[3] = {tinted(0, 16), tinted(1, 8), tinted(2, 0)};
  const int w = int(sample_data::kSampleGlowShownWidth), h = int(sample_data::kSampleGlowShownHeight);
  const int x = int(sample_data::kSampleSetAGlowX) - w / 2, y = int(sample_data::kSampleSetAGlowY) - h / 2;
  const picture_colours::ColourBox box = picture_colours::PixelsNearColour(
      image, glow, kColourTolerance, 0, 0, int(image.width), int(image.height));
  ASSERT_GT(box.count, 0u) << "no glow at frame " << frame;
  EXPECT_NEAR(box.x0, x, 1);
  EXPECT_NEAR(box.y0, y, 1);
  EXPECT_NEAR(box.x1, x + w, 1);
  EXPECT_NEAR(box.y1, y + h, 1);
  EXPECT_EQ(
      picture_colours::PixelsNearColour(image, glow, kColourTolerance, x + 1, y + 1, x + w - 1, y + h - 1)
          .count,
      size_t(w - 2) * size_t(h - 2));
  for (int k = 0; k < 4; ++k) {
    const int alone[3] = {channel(k, 16), channel(k, 8), channel(k, 0)};
    EXPECT_EQ(picture_colours::PixelsNearColour(image, alone, kColourTolerance, 0, 0, int(image.width),
                                                int(image.height))
                  .count,
              0u)
        << "picture " << k;
  }
}

// The shop road drawn, once for both: its trades reach the lists, the save
// and a restart, and the owned items' menu on the way stands clear of the
// lists.
TEST_F(ShopsTest, TheShopRoadsTradesReachTheListsTheSaveAndARestartAndTheOwnedItemsMenuItsOwnBox) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  const ShopRoadWaits waits = ShopRoadWaitEnds();
  ASSERT_GT(waits.setB, 0);
  ASSERT_GT(waits.setA, waits.setB);
  const int shop = waits.setB + sr::kShopRoadPanels[0].after;
  const int sell = waits.setB + sr::kShopRoadPanels[1].after;
  const int place = waits.setA + sr::kShopRoadPanels[2].after;
  // The sale: the sell list's question answered yes (LEFT, then A), shifted.
  int sale = 0;
  bool yes = false;
  for (const scripted_roads::ScriptPress& p : sr::kShopRoadPresses) {
    const int frame = waits.setB + p.frame;
    if (frame <= sell || sale != 0) continue;
    if (std::string(p.button) == "LEFT") yes = true;
    if (yes && std::string(p.button) == "A") sale = frame;
  }
  ASSERT_GT(sale, 0);
  const int frames[] = {shop + kSettledFrames, sell + kSettledFrames, sale + kAfterSaleFrames,
                        place + kSettledFrames};
  const fs::path shots = Shots();
  fs::create_directories(shots);
  RunResult r;
  // The pictures' frames go in order: the owned items' menu opens between
  // the shop's and the sell list's.
  ASSERT_NO_FATAL_FAILURE(RunOnScreen(
      sr::ShopRoadScript(), xvfb.display(),
      fmt::format("{},{},{},{},{}", frames[0], OwnedMenuShotFrames(sell), frames[1], frames[2], frames[3]),
      &r));
  {
    SCOPED_TRACE("the owned items menu");
    ExpectTheOwnedItemsMenuShowsItsRowsClearOfTheLists(r, shots, sell);
  }
  const std::string trade = fmt::format(LOGLINE_SOUND_CUE_START({}), set_b_data::kTradeCue);
  ExpectInOrder(
      r.log,
      {fmt::format(LOGLINE_SET_B_PANEL({}) LOGLINE_FRAME_NOTE "{}", sr::kShopRoadPanels[0].kind, shop), trade,
       trade, fmt::format(LOGLINE_SET_B_PANEL({}) LOGLINE_FRAME_NOTE "{}", sr::kShopRoadPanels[1].kind, sell),
       trade, fmt::format(LOGLINE_SET_A_SLOT_LISTS({}, 2, {} {}), kGloves, kFreeGloves, kFreeGloves),
       fmt::format(LOGLINE_SET_A_PANEL({}) LOGLINE_FRAME_NOTE "{}", sr::kShopRoadPanels[2].kind, place),
       fmt::format(LOGLINE_SOUND_CUE_START({}), set_b_data::kEquipCue), LOGLINE_PLAYER_DATA_SAVED});
  // The shop lists the place's items; the sell list the two bought copies
  // (the worn one is not for sale), then one.
  zorn::testing::RgbaImage pictures[3];
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(zorn::testing::ReadPngFile((shots / fmt::format("frame-{:06}.png", frames[i])).string(),
                                           &pictures[i]))
        << r.log;
  EXPECT_EQ(ShownListRows(pictures[0]), sample_data::kSampleCatalogueItemsPerCell);
  EXPECT_EQ(ShownListRows(pictures[1]), 2);
  EXPECT_EQ(ShownListRows(pictures[2]), 1);
  {
    SCOPED_TRACE("the place list's glow");
    ExpectTheGlowShowsItsFourPictures(shots, frames[3], r.log);
  }

  // The save: the set's ten items and the one bought copy kept, two of the
  // free gloves, the kept copy worn; the free items cost nothing, so the
  // new player's money is what it was.
  const std::string image = SavedImage();
  ASSERT_FALSE(image.empty());
  const SavedPlace saved = SavedPlaceOf(image, kGloves, kFreeGloves);
  EXPECT_EQ(saved.owned, sample_data::kSampleCatalogueLastSlot - sample_data::kSampleCatalogueFirstSlot + 2);
  ASSERT_EQ(saved.entries.size(), 2u);
  EXPECT_EQ(saved.worn, saved.entries[1]);
  EXPECT_EQ(saved.balance, kNewPlayerMoney - 2 * sample_data::SampleItemPrice(kGloves, 0));

  // A restart on the same folder loads the save and keeps it.
  if (!RestartOnTheSave(kRestartCloseFrame, kRunTimeoutSeconds)) return;
  EXPECT_EQ(SavedImage(), image);
}

// A won match's reward buys the dear gloves in the named player's own shop
// of set B (the record chooser's last row); equipping them in the profile
// saves the player; a restart on the same folder keeps the balance less
// the price and the gloves owned and worn.
TEST_F(ShopsTest, AWonMatchsRewardBuysTheDearGlovesAndTheSaveKeepsThemAfterARestart) {
  zorn::testing::XvfbSession xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "no X server for window tests: " << xvfb.failure();
  RunResult r;
  ASSERT_NO_FATAL_FAILURE(RunOnScreen(sr::MatchShopScript(), xvfb.display(), {}, &r));
  const uint16_t dearGloves = sample_data::SampleCatalogueItemId(0, kGloves, 1);
  ExpectInOrder(r.log, {LOGLINE_MATCH_FLOW_STEP(17, 0), LOGLINE_RECORD_CHOOSER_TAKEN(record, 7),
                        fmt::format(LOGLINE_SET_B_PANEL({}) " at frame", sr::kShopRoadPanels[0].kind),
                        fmt::format(LOGLINE_SOUND_CUE_START({}), set_b_data::kTradeCue),
                        fmt::format(LOGLINE_SET_A_SLOT_LISTS({}, 1, {}), kGloves, dearGloves),
                        fmt::format(LOGLINE_SOUND_CUE_START({}), set_b_data::kEquipCue),
                        LOGLINE_PLAYER_DATA_SAVED, LOGLINE_FRONT_END_STEP(9)});

  const std::string image = SavedImage();
  ASSERT_FALSE(image.empty());
  const SavedPlace saved = SavedPlaceOf(image, kGloves, dearGloves);
  EXPECT_EQ(saved.balance, sample_data::kSampleWinReward - sample_data::SampleItemPrice(kGloves, 1));
  ASSERT_EQ(saved.entries.size(), 1u);
  EXPECT_EQ(saved.owned, 1);
  EXPECT_EQ(saved.worn, saved.entries[0]);

  if (!RestartOnTheSave(kRestartCloseFrame, kRunTimeoutSeconds)) return;
  const SavedPlace kept = SavedPlaceOf(SavedImage(), kGloves, dearGloves);
  EXPECT_EQ(kept.balance, saved.balance);
  EXPECT_EQ(kept.entries, saved.entries);
  EXPECT_EQ(kept.worn, saved.worn);
}

// A purchase in set B is saved as the set is left: the player closes the
// game in the profile's screens that follow, before any other save, and a
// restart on the same folder finds the bought gloves beside the starting
// set's, as the shop's question says.
TEST_F(ShopsTest, ASetBPurchaseIsSavedAsTheSetIsLeftAndARestartAfterACloseFindsIt) {
  const RunResult r = RunScript(sr::SetBExitSaveScript(), kRunTimeoutSeconds);
  ASSERT_EQ(r.exitCode, 0) << r.log;
  EXPECT_EQ(r.log.find(LOGLINE_LOG_ERROR), std::string::npos) << r.log;
  const std::string question = fmt::format(LOGLINE_REQUEST_HUB_TEXT_START(2, {}), set_b_data::kBuyText);
  const std::string saved = LOGLINE_PLAYER_DATA_SAVED;
  ExpectInOrder(r.log, {fmt::format(LOGLINE_SET_B_PANEL({}) " at frame", sr::kShopRoadPanels[0].kind),
                        question + "\"BUY PLAIN GLOVES? YOU OWN 1.",
                        fmt::format(LOGLINE_SOUND_CUE_START({}), set_b_data::kTradeCue),
                        LOGLINE_SET_B_LEFT_CHANGED(starts), saved, LOGLINE_SET_A_PANEL(0) " at frame",
                        LOGLINE_PAD_SCRIPT_CLOSE_ASKED});
  // One save only, the set's own.
  EXPECT_EQ(r.log.find(saved, r.log.find(saved) + 1), std::string::npos) << r.log;

  const std::string image = SavedImage();
  ASSERT_FALSE(image.empty());
  const SavedPlace place = SavedPlaceOf(image, kGloves, kFreeGloves);
  EXPECT_EQ(place.owned, sample_data::kSampleCatalogueLastSlot - sample_data::kSampleCatalogueFirstSlot + 2);
  EXPECT_EQ(place.entries.size(), 2u);

  // The record has no name yet, so the restart opens the new player's
  // screens again, on the saved inventory.
  std::ofstream(dir_ / "restart.txt") << sr::SetBRestartShopScript();
  process_support::GameRun second = RunOf(dir_ / "restart.txt", dir_ / "restart.log", kRunTimeoutSeconds);
  second.userData = UserData();
  second.flags = {"--log_level=debug"};
  const RunResult again = process_support::RunGame(second);
  ASSERT_EQ(again.exitCode, 0) << again.log;
  EXPECT_EQ(again.log.find(LOGLINE_LOG_ERROR), std::string::npos) << again.log;
  ExpectInOrder(again.log, {"\"THE SAVED GAME WAS LOADED.\"",
                            fmt::format(LOGLINE_SET_B_PANEL({}) " at frame", sr::kShopRoadPanels[0].kind),
                            question + "\"BUY PLAIN GLOVES? YOU OWN 2."});
}

}  // namespace
